#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** An invisible full-size layer behind an overlay panel: it paints nothing, leaves the
    content beneath visible, and calls back on every mouse press on it (the overlays close
    themselves). Message thread. */
class PanelBackdrop : public juce::Component
{
public:
    PanelBackdrop() = default;
    ~PanelBackdrop() override;

    /** Called on every mouse-button press on the backdrop. */
    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelBackdrop)
};

/** A new, empty backdrop. */
std::unique_ptr<PanelBackdrop> makePanelBackdrop();

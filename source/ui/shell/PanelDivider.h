#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The thin handle between the active view and the meter column. Dragging it reports the
    horizontal movement of each drag step to the editor, which resizes the column; it shows
    hovered and dragged in the trace colour. Message thread. */
class PanelDivider : public juce::Component
{
public:
    PanelDivider() = default;
    ~PanelDivider() override;

    /** Receives (previous x − current x) of each drag step in logical screen pixels: a drag
        to the left gives a positive value. */
    std::function<void (float)> onDrag;

    /** Called when a drag begins (the mouse press), before its first `onDrag`. */
    std::function<void()> onDragStart;

    bool isHovered() const noexcept { return hovered; }
    bool isDragging() const noexcept { return dragging; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    float lastX = 0.0f;
    bool hovered = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelDivider)
};

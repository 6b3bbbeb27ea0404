#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The full-window notice shown while a file is dragged over the editor: the window dimmed,
    an accent frame inset by 6 pixels and the text in the middle. It ignores the mouse, so it
    never blocks the drop target or anything beneath it. Message thread. */
class DropOverlay : public juce::Component
{
public:
    DropOverlay();
    ~DropOverlay() override;

    void paint (juce::Graphics& g) override;

    /** The notice, "Drop to load as reference" in the editor. */
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropOverlay)
};

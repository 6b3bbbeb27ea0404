#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A one-pixel vertical rule in the theme's outline colour between groups of controls. It
    stops `verticalInset` short of the top and bottom, sits in the middle of the width left
    by `horizontalInset` on each side, and lets mouse clicks through to what lies below.
    Message thread. */
class VerticalDivider : public juce::Component
{
public:
    VerticalDivider (float verticalInset = 8.0f, float horizontalInset = 4.0f);

    void paint (juce::Graphics& g) override;

    const float verticalInset;
    const float horizontalInset;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalDivider)
};

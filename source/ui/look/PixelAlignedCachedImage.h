#pragma once
// Temporary stand-in until the look lands on main; removed before merging it.
#include <juce_gui_basics/juce_gui_basics.h>
inline void setPixelAlignedCaching (juce::Component& component, bool enable)
{
    component.setBufferedToImage (enable);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modifier keys that key and mouse tests hold down. */
namespace Modifiers
{
inline const juce::ModifierKeys none;
inline const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
inline const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
inline const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
} // namespace Modifiers

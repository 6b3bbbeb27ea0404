/*
 * Builds the item lists of the two test-signal choice parameters once, as function-local statics,
 * and returns the same array on every call.
 */
#include "core/TestSignalChoices.h"

namespace TestSignalChoices
{
const juce::StringArray& types()
{
    static const juce::StringArray list {"Sine", "Sweep", "White Noise", "Pink Noise", "Silence"};
    return list;
}

const juce::StringArray& stereoModes()
{
    static const juce::StringArray list {"Mono",   "Anti-Phase",   "L Only",
                                         "R Only", "Decorrelated", "Quadrature"};
    return list;
}
} // namespace TestSignalChoices

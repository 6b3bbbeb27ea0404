#pragma once

#include <juce_core/juce_core.h>

/** The item texts of the two test-signal choice parameters ("testSignalType" and
    "testSignalStereoMode"), shared by the parameter layout and the calibration panel's boxes.

    Stored sessions and presets keep the chosen item's index, so the order and the texts never
    change: index i of `types` is `TestSignalGenerator::Type` i and index i of `stereoModes` is
    `TestSignalGenerator::StereoMode` i. Built once on first use (thread-safe); any thread.
*/
namespace TestSignalChoices
{
/** "Sine", "Sweep", "White Noise", "Pink Noise", "Silence". */
const juce::StringArray& types();

/** "Mono", "Anti-Phase", "L Only", "R Only", "Decorrelated", "Quadrature". */
const juce::StringArray& stereoModes();
} // namespace TestSignalChoices

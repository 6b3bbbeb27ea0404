#pragma once

#include "core/Setting.h"
#include "core/SettingsKeys.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <juce_data_structures/juce_data_structures.h>

/*  The spectrum view's persisted display settings (level and frequency range, the current
    theme's trace colours, display options, guide lines), moved between the per-user settings
    file and the view's settings interfaces in one store access each way. The analysis (FFT
    size, overlap, smoothing, decay, slope) is not among them: the editor's display model holds
    the user's choice, stores it as it is made and hands the view a project's. Message thread.
*/

/** The spectrum display keys, with the defaults and limits that `loadSpectrumSettings` applies
    to stored values, and the analysis keys the display model reads and stores. Values that do
    not read as their type count as absent. */
namespace SpectrumKeys
{
inline const Setting<float> minDb {"minDb", -90.0f, ClampRange {-120.0f, -12.0f}};
inline const Setting<float> maxDb {"maxDb", 3.0f, ClampRange {-24.0f, 12.0f}};
inline const Setting<float> minFreq {"minFreq", 20.0f, ClampRange {1.0f, 200.0f}};
inline const Setting<float> maxFreq {"maxFreq", 20000.0f};
inline const Setting<bool> followNyquist {"followNyquist", true};
// The analysis keys are the display model's (see `DisplayValues`), declared with the others.
inline const Setting<int>& smoothingMode = SettingsKeys::smoothingMode;
inline const Setting<int>& fftOrder = SettingsKeys::fftOrder;
inline const Setting<int>& overlapFactor = SettingsKeys::overlapFactor;
inline const Setting<float>& curveDecay = SettingsKeys::curveDecay;
inline const Setting<float>& slopeDb = SettingsKeys::slopeDb;
/** A stored value outside 0..2 (or no integer) gives 0. */
inline const Setting<int> fillMode {"fillMode", 0, ValidRange {0, 2}};
/** Older form of "fillMode" (true for 2), read only without it and never written. */
inline const Setting<bool> solidFill {"solidFill", false};
inline const Setting<bool> showTooltip {"showTooltip", true};
inline const Setting<bool> interpolation {"interpolation", false};
inline const Setting<bool> curveSimplify {"curveSimplify", false};
/** 1 linear, every other value logarithmic. */
inline const Setting<int> frequencyScale {"frequencyScale", 0};
inline const Setting<int> refLineCount {"refLineCount", 4, ClampRange {0, 6}};

/** The fields of guide line `index` (0..5): "refLine" + index + "Enabled", and so on. */
Setting<bool> lineEnabled (int index);
Setting<float> lineSlope (int index);
Setting<float> lineAnchorDb (int index);
Setting<juce::Colour> lineColour (int index);
Setting<juce::String> lineLabel (int index);
} // namespace SpectrumKeys

/** Every spectrum key but the trace colours (kept per theme under `themedColourKey`): those
    `saveSpectrumSettings` writes or removes (the ranges, the display options, the guide-line
    count and the five fields of all six guide lines) and the analysis keys. */
juce::StringArray spectrumSettingsKeys();

/** Writes every spectrum key from the view but the analysis ones and saves the file once, only
    when a value changed. Guide-line keys of lines beyond the count are removed; a trace colour
    equal to the current theme's palette colour removes its key. Nothing when the store is
    unavailable. */
void saveSpectrumSettings (const ISpectrumDisplaySettings& settings);

/** Applies every stored spectrum key but the analysis ones to the view. A stored value that is
    not a number (or not an integer, or not a flag) where one is expected counts as absent, and
    out-of-range values are clamped (the level bounds to -120..-12 and -24..12 dB, the lowest
    frequency to 1..200 Hz, the fill mode to 0..2, the guide-line count to 0..6). Nothing when
    the store is unavailable. */
void loadSpectrumSettings (ISpectrumDisplaySettings& settings);

/*
 * Defines every display value declared in the header as a positional aggregate. The fields run in
 * order: slot, own default, limit, low, high, tree property, settings key, tree reading, choices
 * and count. Trailing fields left out keep their member defaults: no tree property, no key, the
 * value's own reading and no choices. A declaration with a key takes its default from that key, so
 * its own default is written as {} and never read. Values with neither a tree property nor a key
 * are only held by the editor: store does nothing and readStored gives nothing.
 */
#include "core/DisplayValues.h"

#include "analysis/SpectrumLimits.h"
#include "core/DisplayStateIds.h"
#include "core/SettingsKeys.h"

// Constant-initialised, so that every other file's static initialisation may use them.
namespace DisplayValues
{
using Id = DisplayValueId;
namespace Tree = DisplayStateIds;
// These are short aliases so that each declaration fits on a line or two.
constexpr auto clamp = DisplayLimit::clamp;
constexpr auto validElseDefault = DisplayLimit::validElseDefault;
constexpr auto validElseKeep = DisplayLimit::validElseKeep;
constexpr auto none = DisplayLimit::none;

// Flags use the limit none, so their low and high stay {} and are never compared.
const DisplayValue<bool> primaryVisible {Id::primaryVisible, true, none, {}, {}, &Tree::primaryVisible};
const DisplayValue<bool> secondaryVisible {Id::secondaryVisible, true, none, {}, {}, &Tree::secondaryVisible};
const DisplayValue<bool> ghostVisible {Id::ghostVisible, true, none, {}, {}, &Tree::ghostVisible};
const DisplayValue<bool> infinitePeak {Id::infinitePeak, false, none, {}, {}, &Tree::infinitePeak};
// The limit and the tree reading differ here. A tree's 7 is clamped to 3, while 7 offered any
// other way gives the default 0.
const DisplayValue<int> channelMode {Id::channelMode,    0,       validElseDefault,    0, 3,
                                     &Tree::channelMode, nullptr, TreeReading::clamped};
const DisplayValue<int> viewMode {Id::viewMode, 0, validElseDefault, 0, 2, &Tree::viewMode};
// This has no tree property and no key, so it is neither saved with the plug-in nor kept for the
// next window.
const DisplayValue<bool> frozen {Id::frozen, false};
const DisplayValue<bool> referencePanelShown {Id::referencePanelShown, false, none, {}, {},
                                              &Tree::refPanelVisible};
const DisplayValue<int> verticalScale {Id::verticalScale, 1, clamp, 0, 4, &Tree::vScale};
const DisplayValue<int> syncMode {Id::syncMode, 0, clamp, 0, 1, &Tree::scopeSync};
const DisplayValue<int> freeWindow {Id::freeWindow, 1, clamp, 0, 5, &Tree::scopeFreeWindow};
const DisplayValue<int> timeDivision {Id::timeDivision, 2, clamp, 0, 7, &Tree::timeDivision};
const DisplayValue<bool> spectralColouring {Id::spectralColouring,  false, none, {}, {},
                                            &Tree::spectralColoring};
const DisplayValue<int> waterfallFftSize {Id::waterfallFftSize, 1, clamp, 0, 2, &Tree::wtfFftIndex};
const DisplayValue<int> waterfallScrollSpeed {Id::waterfallScrollSpeed, 2, clamp, 0, 3,
                                              &Tree::wtfScrollSpeed};
const DisplayValue<bool> waterfallSharpen {Id::waterfallSharpen, true, none, {}, {}, &Tree::wtfReassign};
const DisplayValue<int> waterfallColourScheme {Id::waterfallColourScheme, 0, clamp, 0, 3,
                                               &Tree::wtfColorScheme};
// The own default {} is 0 but is never used, because defaultValue returns the key's default while
// setting is non-null.
const DisplayValue<int> fftOrder {Id::fftOrder,
                                  {},
                                  clamp,
                                  SpectrumLimits::minFftOrder,
                                  SpectrumLimits::maxFftOrder,
                                  &Tree::fftOrder,
                                  &SettingsKeys::fftOrder};
// A tree value not found exactly in overlapChoices gives the key's default. The choices pointer
// refers to the header's constexpr array, which lives for the whole program.
const DisplayValue<int> overlapFactor {Id::overlapFactor,
                                       {},
                                       clamp,
                                       SpectrumLimits::minOverlap,
                                       SpectrumLimits::maxOverlap,
                                       &Tree::overlapFactor,
                                       &SettingsKeys::overlapFactor,
                                       TreeReading::nearestChoiceOr,
                                       overlapChoices.data(),
                                       overlapChoices.size()};
// Float values are clamped, and non-finite ones never replace the held value.
const DisplayValue<float> curveDecay {Id::curveDecay,
                                      {},
                                      clamp,
                                      SpectrumLimits::minDecay,
                                      SpectrumLimits::maxDecay,
                                      &Tree::curveDecay,
                                      &SettingsKeys::curveDecay};
// The range is symmetric around 0, for example -max..+max dB per octave.
const DisplayValue<float> slope {Id::slope,
                                 {},
                                 clamp,
                                 -SpectrumLimits::maxSlopeDbPerOctave,
                                 SpectrumLimits::maxSlopeDbPerOctave,
                                 &Tree::slope,
                                 &SettingsKeys::slopeDb};
// A control offering a mode above numSmoothingModes - 1 leaves the current mode in place. A tree's
// out-of-range mode is clamped to the nearest end instead.
const DisplayValue<int> smoothingMode {Id::smoothingMode,
                                       {},
                                       validElseKeep,
                                       0,
                                       SpectrumLimits::numSmoothingModes - 1,
                                       &Tree::smoothing,
                                       &SettingsKeys::smoothingMode,
                                       TreeReading::clamped};
// This is a MeterColumn from 0 to 2, and anything outside gives 0 (none). It has no tree property
// and no key.
const DisplayValue<int> meterColumn {Id::meterColumn, 0, validElseDefault, 0, 2};
const DisplayValue<bool> compact {Id::compact, false};
const DisplayValue<bool> performanceShown {Id::performanceShown, false};
// This group has no tree property, so these values travel only through the settings file. Their
// defaults come from their keys.
const DisplayValue<bool> scopeSplitView {Id::scopeSplitView,      {}, none, {}, {}, nullptr,
                                         &SettingsKeys::splitView};
const DisplayValue<bool> spectrumSplit {Id::spectrumSplit,           {}, none, {}, {}, nullptr,
                                        &SettingsKeys::splitSpectrum};
// Brightness is clamped to 0..2, so 3.5 gives 2.
const DisplayValue<float> brightness {
    Id::brightness, {}, clamp, 0.0f, 2.0f, nullptr, &SettingsKeys::displayBrightness};
const DisplayValue<bool> bandHints {Id::bandHints, {}, none, {}, {}, nullptr, &SettingsKeys::bandHints};
const DisplayValue<bool> pianoKeyboard {Id::pianoKeyboard,           {}, none, {}, {}, nullptr,
                                        &SettingsKeys::pianoKeyboard};
const DisplayValue<bool> highDpiSpectrum {Id::highDpiSpectrum,           {}, none, {}, {}, nullptr,
                                          &SettingsKeys::highDpiSpectrum};
const DisplayValue<bool> scopeDbCursor {Id::scopeDbCursor,           {}, none, {}, {}, nullptr,
                                        &SettingsKeys::scopeDbCursor};
// This is not in the tree and has no key. The editor sets it from the processor instead.
const DisplayValue<bool> referenceAvailable {Id::referenceAvailable, false};
} // namespace DisplayValues

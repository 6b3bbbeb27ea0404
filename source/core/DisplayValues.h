#pragma once

#include "analysis/SpectrumLimits.h"
#include "core/DisplayStateIds.h"
#include "core/DisplayValue.h"
#include "core/SettingsKeys.h"

/** What the column beside the view shows: at most one meter panel. */
enum class MeterColumn
{
    none,
    loudness,
    stereo
};

/** Every display toggle and choice of the editor, each declared once: its type, default and
    limits, the "Display" tree property it travels under with the plug-in state and presets,
    and the settings key that keeps it for the user's next window. The editor's `DisplayState`
    holds one value per declaration; its accessors, clamps, defaults, snapshot, the tree's
    reading and writing and the settings' loading and storing all come from here, and so do the
    constants of the views, pills and settings that show the same values. */
namespace DisplayValues
{
using Id = DisplayValueId;
namespace Tree = DisplayStateIds;
constexpr auto clamp = DisplayLimit::clamp;
constexpr auto validElseDefault = DisplayLimit::validElseDefault;
constexpr auto validElseKeep = DisplayLimit::validElseKeep;
constexpr auto none = DisplayLimit::none;

/** The overlap factors the hint bar offers; a tree's other factor reads as the default (4). */
inline constexpr int overlapChoices[] {2, 4, 8, 16, 32, 64};

// The footer's traces and toggles
inline const DisplayValue<bool> primaryVisible {Id::primaryVisible, true, none, {}, {}, &Tree::primaryVisible};
inline const DisplayValue<bool> secondaryVisible {Id::secondaryVisible, true, none, {}, {}, &Tree::secondaryVisible};
inline const DisplayValue<bool> ghostVisible {Id::ghostVisible, true, none, {}, {}, &Tree::ghostVisible};
inline const DisplayValue<bool> infinitePeak {Id::infinitePeak, false, none, {}, {}, &Tree::infinitePeak};
/** `ChannelMode` 0..3; a tree's value outside is clamped, any other way in gives 0. */
inline const DisplayValue<int> channelMode {Id::channelMode, 0,       validElseDefault, 0, 3, &Tree::channelMode,
                                            nullptr,        TreeReading::clamped};
/** `ViewMode`: 1 oscilloscope, 2 waterfall, anything else the spectrum. */
inline const DisplayValue<int> viewMode {Id::viewMode, 0, validElseDefault, 0, 2, &Tree::viewMode};
inline const DisplayValue<bool> frozen {Id::frozen, false};
inline const DisplayValue<bool> referencePanelShown {Id::referencePanelShown, false, none, {}, {}, &Tree::refPanelVisible};

// The oscilloscope's pills, by index: vertical scale x0.5 .. x5, sync host or free, time
// division "1/16" .. "8bar", free window "200ms" .. "10s"
inline const DisplayValue<int> verticalScale {Id::verticalScale, 1, clamp, 0, 4, &Tree::vScale};
inline const DisplayValue<int> syncMode {Id::syncMode, 0, clamp, 0, 1, &Tree::scopeSync};
inline const DisplayValue<int> freeWindow {Id::freeWindow, 1, clamp, 0, 5, &Tree::scopeFreeWindow};
inline const DisplayValue<int> timeDivision {Id::timeDivision, 2, clamp, 0, 7, &Tree::timeDivision};
inline const DisplayValue<bool> spectralColouring {Id::spectralColouring, false, none, {}, {}, &Tree::spectralColoring};

// The waterfall's pills, by index: FFT size 2k .. 8k, rows per second 30 .. 240, colour map
inline const DisplayValue<int> waterfallFftSize {Id::waterfallFftSize, 1, clamp, 0, 2, &Tree::wtfFftIndex};
inline const DisplayValue<int> waterfallScrollSpeed {Id::waterfallScrollSpeed, 2, clamp, 0, 3, &Tree::wtfScrollSpeed};
inline const DisplayValue<bool> waterfallSharpen {Id::waterfallSharpen, true, none, {}, {}, &Tree::wtfReassign};
inline const DisplayValue<int> waterfallColourScheme {Id::waterfallColourScheme, 0, clamp, 0, 3, &Tree::wtfColorScheme};

// The spectrum's analysis: with a project in its tree, with the user in the settings file
inline const DisplayValue<int> fftOrder {Id::fftOrder,
                                         {},
                                         clamp,
                                         SpectrumLimits::minFftOrder,
                                         SpectrumLimits::maxFftOrder,
                                         &Tree::fftOrder,
                                         &SettingsKeys::fftOrder};
inline const DisplayValue<int> overlapFactor {Id::overlapFactor,
                                              {},
                                              clamp,
                                              SpectrumLimits::minOverlap,
                                              SpectrumLimits::maxOverlap,
                                              &Tree::overlapFactor,
                                              &SettingsKeys::overlapFactor,
                                              TreeReading::nearestChoiceOr,
                                              overlapChoices,
                                              std::size (overlapChoices)};
inline const DisplayValue<float> curveDecay {Id::curveDecay,         {},
                                             clamp,                  SpectrumLimits::minDecay,
                                             SpectrumLimits::maxDecay, &Tree::curveDecay,
                                             &SettingsKeys::curveDecay};
inline const DisplayValue<float> slope {Id::slope,
                                        {},
                                        clamp,
                                        -SpectrumLimits::maxSlopeDbPerOctave,
                                        SpectrumLimits::maxSlopeDbPerOctave,
                                        &Tree::slope,
                                        &SettingsKeys::slopeDb};
/** A mode outside 0..3 leaves the mode as it is; a tree's is clamped. */
inline const DisplayValue<int> smoothingMode {Id::smoothingMode,
                                              {},
                                              validElseKeep,
                                              0,
                                              SpectrumLimits::numSmoothingModes - 1,
                                              &Tree::smoothing,
                                              &SettingsKeys::smoothingMode,
                                              TreeReading::clamped};

// The window's layout
/** A `MeterColumn`. */
inline const DisplayValue<int> meterColumn {Id::meterColumn, 0, validElseDefault, 0, 2};
inline const DisplayValue<bool> compact {Id::compact, false};
inline const DisplayValue<bool> performanceShown {Id::performanceShown, false};

// The view options of the Display and System pages, kept in the settings file
inline const DisplayValue<bool> scopeSplitView {Id::scopeSplitView, {}, none, {}, {}, nullptr, &SettingsKeys::splitView};
inline const DisplayValue<bool> spectrumSplit {Id::spectrumSplit, {}, none, {}, {}, nullptr, &SettingsKeys::splitSpectrum};
inline const DisplayValue<float> brightness {Id::brightness, {}, clamp, 0.0f, 2.0f, nullptr,
                                             &SettingsKeys::displayBrightness};
inline const DisplayValue<bool> bandHints {Id::bandHints, {}, none, {}, {}, nullptr, &SettingsKeys::bandHints};
inline const DisplayValue<bool> pianoKeyboard {Id::pianoKeyboard, {}, none, {}, {}, nullptr, &SettingsKeys::pianoKeyboard};
inline const DisplayValue<bool> highDpiSpectrum {Id::highDpiSpectrum, {}, none, {}, {}, nullptr,
                                                 &SettingsKeys::highDpiSpectrum};
inline const DisplayValue<bool> scopeDbCursor {Id::scopeDbCursor, {}, none, {}, {}, nullptr, &SettingsKeys::scopeDbCursor};

/** Whether the processor has a reference signal now (the editor polls it): neither stored nor
    saved, but the views and the footer follow it as they follow the others. */
inline const DisplayValue<bool> referenceAvailable {Id::referenceAvailable, false};

/** Calls `visit` with every declaration, in `DisplayValueId` order (the order a snapshot
    restores the values and a "Display" tree is applied). */
template <typename Visitor> void forEach (Visitor&& visit)
{
    visit (primaryVisible);
    visit (secondaryVisible);
    visit (ghostVisible);
    visit (infinitePeak);
    visit (channelMode);
    visit (viewMode);
    visit (verticalScale);
    visit (syncMode);
    visit (freeWindow);
    visit (timeDivision);
    visit (spectralColouring);
    visit (waterfallFftSize);
    visit (waterfallScrollSpeed);
    visit (waterfallSharpen);
    visit (waterfallColourScheme);
    visit (fftOrder);
    visit (overlapFactor);
    visit (curveDecay);
    visit (slope);
    visit (smoothingMode);
    visit (referencePanelShown);
    visit (frozen);
    visit (meterColumn);
    visit (scopeSplitView);
    visit (spectrumSplit);
    visit (brightness);
    visit (bandHints);
    visit (pianoKeyboard);
    visit (highDpiSpectrum);
    visit (scopeDbCursor);
    visit (compact);
    visit (performanceShown);
    visit (referenceAvailable);
}
} // namespace DisplayValues

#pragma once

#include "core/DisplayValue.h"

#include <array>
#include <iterator>

/** What the column beside the view shows: at most one meter panel. */
enum class MeterColumn
{
    none,
    loudness,
    stereo
};

/** Every display toggle and choice of the editor, each declared once (in DisplayValues.cpp): its
    type, default and limits, the "Display" tree property it travels under with the plug-in
    state and presets, and the settings key that keeps it for the user's next window. The
    editor's `DisplayState` holds one value per declaration; its accessors, clamps, defaults,
    snapshot, the tree's reading and writing and the settings' loading and storing all come from
    here, and so do the constants of the views, pills and settings that show the same values. */
namespace DisplayValues
{
/** The overlap factors the hint bar offers; a tree's other factor reads as the default (4). */
inline constexpr std::array<int, 6> overlapChoices {2, 4, 8, 16, 32, 64};

// The footer's traces and toggles
extern const DisplayValue<bool> primaryVisible;
extern const DisplayValue<bool> secondaryVisible;
extern const DisplayValue<bool> ghostVisible;
extern const DisplayValue<bool> infinitePeak;
/** `ChannelMode` 0..3; a tree's value outside is clamped, any other way in gives 0. */
extern const DisplayValue<int> channelMode;
/** `ViewMode`: 1 oscilloscope, 2 waterfall, anything else the spectrum. */ extern const DisplayValue<int>
    viewMode;
extern const DisplayValue<bool> frozen;
extern const DisplayValue<bool> referencePanelShown;

// The oscilloscope's pills, by index: vertical scale x0.5 .. x5, sync host or free, time
// division "1/16" .. "8bar", free window "200ms" .. "10s"
extern const DisplayValue<int> verticalScale;
extern const DisplayValue<int> syncMode;
extern const DisplayValue<int> freeWindow;
extern const DisplayValue<int> timeDivision;
extern const DisplayValue<bool> spectralColouring;

// The waterfall's pills, by index: FFT size 2k .. 8k, rows per second 30 .. 240, colour map
extern const DisplayValue<int> waterfallFftSize;
extern const DisplayValue<int> waterfallScrollSpeed;
extern const DisplayValue<bool> waterfallSharpen;
extern const DisplayValue<int> waterfallColourScheme;

// The spectrum's analysis: with a project in its tree, with the user in the settings file
extern const DisplayValue<int> fftOrder;
extern const DisplayValue<int> overlapFactor;
extern const DisplayValue<float> curveDecay;
extern const DisplayValue<float> slope;
/** A mode outside 0..3 leaves the mode as it is; a tree's is clamped. */
extern const DisplayValue<int> smoothingMode;

// The window's layout
/** A `MeterColumn`. */
extern const DisplayValue<int> meterColumn;
extern const DisplayValue<bool> compact;
extern const DisplayValue<bool> performanceShown;

// The view options of the Display and System pages, kept in the settings file
extern const DisplayValue<bool> scopeSplitView;
extern const DisplayValue<bool> spectrumSplit;
extern const DisplayValue<float> brightness;
extern const DisplayValue<bool> bandHints;
extern const DisplayValue<bool> pianoKeyboard;
extern const DisplayValue<bool> highDpiSpectrum;
extern const DisplayValue<bool> scopeDbCursor;

/** Whether the processor has a reference signal now (the editor polls it): neither stored nor
    saved, but the views and the footer follow it as they follow the others. */
extern const DisplayValue<bool> referenceAvailable;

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

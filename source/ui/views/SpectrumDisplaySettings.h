#pragma once

#include "analysis/SpectrumLimits.h"
#include "ui/views/ReferenceLineSet.h"

#include <juce_graphics/juce_graphics.h>

/** The spectrum view's display values as one plain value: level and frequency range, the
    four trace colours, the analysis settings, the display options and the guide lines.

    The view keeps its values in one of these (`SpectrumAnalyzer::getDisplaySettings`), so a
    preference page takes a copy when it opens and puts it back for Cancel in one call
    (`ISpectrumDisplaySettings::applyDisplaySettings`), and the settings reader and writer move
    one of these to and from the settings file. The values read from a view are after its
    clamps; the defaults are the view's initial values.
*/
struct SpectrumDisplaySettings
{
    // Level and frequency range (IRangeSettings)
    float minDb = -90.0f;          ///< lower end of the level range, also the analysis floor, dB
    float maxDb = 3.0f;            ///< upper end of the level range, dB; at least minDb + 1
    float minFrequency = 20.0f;    ///< lowest frequency shown, Hz; at least 1
    float maxFrequency = 20000.0f; ///< highest frequency as requested, Hz (the top shown may differ)
    bool followNyquist = true;     ///< the axis ends at half the sample rate instead

    // Trace colours (IColorSettings): primary, secondary, reference primary and secondary
    juce::Colour midColour, sideColour, refMidColour, refSideColour;

    // Analysis (IFftSettings)
    int fftOrder = SpectrumLimits::defaultFftOrder;     ///< FFT size 1 << order, 8..16
    int overlapFactor = SpectrumLimits::defaultOverlap; ///< frames per FFT length, 2..64
    int smoothingMode = 0;                              ///< 0 off, 1 1/3, 2 1/6, 3 1/12 octave
    float curveDecay = SpectrumLimits::defaultDecay;    ///< release ballistics, 0..1
    float slopeDbPerOct = 0.0f;                         ///< display tilt around 1 kHz, -9..9 dB per octave

    // Display options (ISpectrumDisplaySettings; the high-resolution drawing, the brightness and
    // the split layout through ISpectrumControls)
    int fillMode = 0;                  ///< 0 none, 1 faded, 2 solid (others draw no fill)
    bool highDpi = true;               ///< curves at the display's physical resolution
    bool showTooltip = true;           ///< the value box of the hover readout
    bool interpolation = false;        ///< the display glides between frames
    bool curveSimplify = false;        ///< curve paths thinned to a 1-pixel tolerance
    float brightness = 1.0f;           ///< trace brightness, 0..2
    bool linearFrequencyScale = false; ///< linear instead of logarithmic frequency axis
    bool splitSpectrum = false;        ///< primary in the upper half, secondary in the lower

    // Guide lines (IReferenceLineSettings)
    ReferenceLineSet referenceLines = ReferenceLineSet::makeDefaultSet();

    /** Every default, with the current theme's trace colours. Message thread. */
    static SpectrumDisplaySettings makeDefault();
};

/** Equal in every value (guide lines: the count and the lines in use). */
bool operator== (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b);
bool operator!= (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b);

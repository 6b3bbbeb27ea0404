/*
 * Builds the default display settings and compares two of them member by member. Equality goes
 * through one tuple of references, so only the fields listed in tied take part in == and !=.
 */
#include "ui/views/SpectrumDisplaySettings.h"

#include "ui/look/Theme.h"

#include <tuple>

namespace
{
// std::tie makes a tuple of references; tuple == compares the elements in order and stops at the
// first difference.
auto tied (const SpectrumDisplaySettings& s)
{
    return std::tie (s.minDb, s.maxDb, s.minFrequency, s.maxFrequency, s.followNyquist, s.midColour,
                     s.sideColour, s.refMidColour, s.refSideColour, s.fftOrder, s.overlapFactor,
                     s.smoothingMode, s.curveDecay, s.slopeDbPerOct, s.fillMode, s.highDpi, s.showTooltip,
                     s.interpolation, s.curveSimplify, s.brightness, s.linearFrequencyScale, s.splitSpectrum,
                     s.referenceLines);
}
} // namespace

SpectrumDisplaySettings SpectrumDisplaySettings::makeDefault()
{
    SpectrumDisplaySettings settings;
    // Only the four colours depend on the theme; every other default comes from the member
    // initialisers.
    settings.midColour = juce::Colour (Theme::primaryTrace);
    settings.sideColour = juce::Colour (Theme::secondaryTrace);
    settings.refMidColour = juce::Colour (Theme::referencePrimaryTrace);
    settings.refSideColour = juce::Colour (Theme::referenceSecondaryTrace);
    return settings;
}

bool operator== (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b)
{
    return tied (a) == tied (b);
}

bool operator!= (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b)
{
    return !(a == b);
}

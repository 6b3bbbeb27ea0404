/*
 * Stores and restores the spectrum view's settings: level and frequency ranges, trace colours,
 * display options, and up to six guide lines, each guide-line field under a key built from its
 * index. loadSpectrumSettings opens the store once and applies ranges, colours, display options
 * and guide lines, in that order, through the settings object's setters. saveSpectrumSettings
 * writes the same groups back and flushes the file under its lock. Stored values are applied only
 * when well-formed. Files without a line count or without a fill mode are mapped onto the current
 * settings. spectrumSettingsKeys lists the key names of the spectrum settings and of every
 * guide-line slot.
 */
#include "ui/preferences/SpectrumSettings.h"

#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/look/Theme.h"
#include "ui/views/StoredTraceColours.h"

namespace
{
juce::String lineKey (int index, const char* field)
{
    // Index 2 with field "Slope" gives "refLine2Slope".
    return "refLine" + juce::String (index) + field;
}
} // namespace

// Each line setting pairs its key with a default: off, slope 0, anchor 0 dB, a default-constructed
// Colour, or an empty label.
Setting<bool> SpectrumKeys::lineEnabled (int index)
{
    return {lineKey (index, "Enabled"), false};
}

Setting<float> SpectrumKeys::lineSlope (int index)
{
    return {lineKey (index, "Slope"), 0.0f};
}

Setting<float> SpectrumKeys::lineAnchorDb (int index)
{
    return {lineKey (index, "AnchorDb"), 0.0f};
}

Setting<juce::Colour> SpectrumKeys::lineColour (int index)
{
    return {lineKey (index, "Colour"), juce::Colour()};
}

Setting<juce::String> SpectrumKeys::lineLabel (int index)
{
    return {lineKey (index, "Label"), {}};
}

namespace
{
namespace Key = SpectrumKeys;

constexpr int maxGuideLines = 6;
constexpr int linesOfOlderFiles = 4;
// Slopes that files of an earlier version meant for the four default lines they did not store.
constexpr float olderDefaultSlopes[linesOfOlderFiles] = {0.0f, -3.0f, -4.5f, -6.0f};

// Stored values are taken only when they have the key's type (`readIfWellFormed`): a
// hand-edited or damaged file must not turn into a transparent trace, a NaN range or a zero
// FFT size.

//==============================================================================
void loadRanges (juce::PropertiesFile& file, ISpectrumDisplaySettings& settings)
{
    // The max is read only when a well-formed min exists, and a missing or bad max then takes its
    // default. A bad min skips the whole range and leaves the settings' current range; frequency
    // follows the same rule.
    if (const auto minDb = Key::minDb.readIfWellFormed (file))
    {
        settings.setLevelRange (*minDb,
                                Key::maxDb.readIfWellFormed (file).value_or (Key::maxDb.defaultValue));
    }

    if (const auto minFreq = Key::minFreq.readIfWellFormed (file))
        settings.setFrequencyRange (
            *minFreq, Key::maxFreq.readIfWellFormed (file).value_or (Key::maxFreq.defaultValue));

    // followNyquist is always set, to its default when the key is missing or malformed.
    settings.setFollowNyquist (
        Key::followNyquist.readIfWellFormed (file).value_or (Key::followNyquist.defaultValue));
}

void loadDisplayOptions (juce::PropertiesFile& file, ISpectrumDisplaySettings& settings)
{
    // A stored fillMode wins, taking its default if malformed. Otherwise a well-formed solidFill
    // maps true to mode 2 and false to mode 0; with neither key the fill mode is untouched.
    if (Key::fillMode.isStoredIn (file))
    {
        settings.setFillMode (Key::fillMode.readIfWellFormed (file).value_or (Key::fillMode.defaultValue));
    }
    else if (const auto solid = Key::solidFill.readIfWellFormed (file))
    {
        settings.setFillMode (*solid ? 2 : 0);
    }

    if (const auto show = Key::showTooltip.readIfWellFormed (file))
        settings.setShowTooltip (*show);
    if (const auto glide = Key::interpolation.readIfWellFormed (file))
        settings.setInterpolation (*glide);
    if (const auto simplify = Key::curveSimplify.readIfWellFormed (file))
        settings.setCurveSimplify (*simplify);
    if (const auto scale = Key::frequencyScale.readIfWellFormed (file))
        settings.setLinearFrequencyScale (*scale == 1);
}

void loadGuideLines (juce::PropertiesFile& file, IReferenceLineSettings& lines)
{
    const auto storedCount = Key::refLineCount.readIfWellFormed (file);
    auto count = linesOfOlderFiles;

    if (storedCount)
    {
        count = *storedCount;
        lines.setLineCount (count);
    }
    else if (Key::lineEnabled (0).isStoredIn (file))
    {
        // An earlier version stored lines but no count.
        lines.setLineCount (count);
    }

    for (int i = 0; i < count; ++i)
    {
        if (const auto slope = Key::lineSlope (i).readIfWellFormed (file))
            lines.setLineSlope (i, *slope);
        else if (!storedCount && i < linesOfOlderFiles)
            lines.setLineSlope (i, olderDefaultSlopes[i]);

        if (const auto enabled = Key::lineEnabled (i).readIfWellFormed (file))
            lines.setLineEnabled (i, *enabled);
        if (const auto anchor = Key::lineAnchorDb (i).readIfWellFormed (file))
            lines.setLineAnchorDb (i, *anchor);
        if (const auto colour = Key::lineColour (i).readIfWellFormed (file))
            lines.setLineColour (i, *colour);
        if (const auto label = Key::lineLabel (i).readIfWellFormed (file))
            lines.setLineLabel (i, *label);
    }
}

//==============================================================================
void saveGuideLines (juce::PropertiesFile& file, const IReferenceLineSettings& lines)
{
    const auto count = lines.getLineCount();
    Key::refLineCount.write (file, count);

    for (int i = 0; i < maxGuideLines; ++i)
    {
        if (i < count)
        {
            Key::lineEnabled (i).write (file, lines.isLineEnabled (i));
            Key::lineSlope (i).write (file, lines.getLineSlope (i));
            Key::lineAnchorDb (i).write (file, lines.getLineAnchorDb (i));
            Key::lineColour (i).write (file, lines.getLineColour (i));
            Key::lineLabel (i).write (file, lines.getLineLabel (i));
        }
        else
        {
            Key::lineEnabled (i).remove (file);
            Key::lineSlope (i).remove (file);
            Key::lineAnchorDb (i).remove (file);
            Key::lineColour (i).remove (file);
            Key::lineLabel (i).remove (file);
        }
    }
}
} // namespace

juce::StringArray spectrumSettingsKeys()
{
    juce::StringArray keys;
    for (const auto* key :
         {&Key::minDb.key, &Key::maxDb.key, &Key::minFreq.key, &Key::maxFreq.key, &Key::followNyquist.key,
          &Key::smoothingMode.key, &Key::fftOrder.key, &Key::overlapFactor.key, &Key::curveDecay.key,
          &Key::slopeDb.key, &Key::fillMode.key, &Key::showTooltip.key, &Key::interpolation.key,
          &Key::curveSimplify.key, &Key::frequencyScale.key, &Key::refLineCount.key})
        keys.add (*key);

    // All five fields of all six slots are listed, whatever the current line count.
    for (int i = 0; i < maxGuideLines; ++i)
        for (const auto& key : {Key::lineEnabled (i).key, Key::lineSlope (i).key, Key::lineAnchorDb (i).key,
                                Key::lineColour (i).key, Key::lineLabel (i).key})
            keys.add (key);

    return keys;
}

void saveSpectrumSettings (const ISpectrumDisplaySettings& settings)
{
    auto access = SettingsStore::open();
    if (!access)
        return;

    auto& file = *access.get();
    // Ranges and display options are written unconditionally. Trace colours go through
    // saveThemedColour against the current theme's palette, so a colour equal to the palette drops
    // its key.
    Key::minDb.write (file, settings.getMinDb());
    Key::maxDb.write (file, settings.getMaxDb());
    Key::minFreq.write (file, settings.getMinFrequency());
    Key::maxFreq.write (file, settings.getMaxFrequency());
    Key::followNyquist.write (file, settings.getFollowNyquist());

    const auto theme = Theme::currentThemeId;
    const auto& palette = Theme::getPalette (theme);
    saveThemedColour (file, theme, SettingsKeys::midColour, settings.getMidColour(),
                      juce::Colour (palette.primaryTrace));
    saveThemedColour (file, theme, SettingsKeys::sideColour, settings.getSideColour(),
                      juce::Colour (palette.secondaryTrace));
    saveThemedColour (file, theme, SettingsKeys::refMidColour, settings.getRefMidColour(),
                      juce::Colour (palette.referencePrimaryTrace));
    saveThemedColour (file, theme, SettingsKeys::refSideColour, settings.getRefSideColour(),
                      juce::Colour (palette.referenceSecondaryTrace));

    Key::fillMode.write (file, settings.getFillMode());
    Key::showTooltip.write (file, settings.getShowTooltip());
    Key::interpolation.write (file, settings.getInterpolation());
    Key::curveSimplify.write (file, settings.getCurveSimplify());
    Key::frequencyScale.write (file, settings.getLinearFrequencyScale() ? 1 : 0);

    // The settings object is passed again, here as the source of the guide lines.
    saveGuideLines (file, settings);

    // The flush runs under the file's lock, after every key has been set.
    const juce::ScopedLock lock (file.getLock());
    file.saveIfNeeded();
}

void loadSpectrumSettings (ISpectrumDisplaySettings& settings)
{
    auto access = SettingsStore::open();
    if (!access)
        return;

    auto& file = *access.get();
    loadRanges (file, settings);
    // Only the current theme's colour overrides are read; traces without one keep their present
    // colours.
    loadTraceColours (file, settings);
    loadDisplayOptions (file, settings);
    loadGuideLines (file, settings);
}

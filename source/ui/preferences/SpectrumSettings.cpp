#include "ui/preferences/SpectrumSettings.h"

#include "ui/preferences/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/look/Theme.h"

#include <optional>

namespace
{
namespace Key
{
constexpr const char* minDb = "minDb";
constexpr const char* maxDb = "maxDb";
constexpr const char* minFreq = "minFreq";
constexpr const char* maxFreq = "maxFreq";
constexpr const char* followNyquist = "followNyquist";
constexpr const char* smoothingMode = "smoothingMode";
constexpr const char* fftOrder = "fftOrder";
constexpr const char* overlapFactor = "overlapFactor";
constexpr const char* curveDecay = "curveDecay";
constexpr const char* slopeDb = "slopeDb";
constexpr const char* fillMode = "fillMode";
constexpr const char* solidFill = "solidFill";
constexpr const char* showTooltip = "showTooltip";
constexpr const char* interpolation = "interpolation";
constexpr const char* curveSimplify = "curveSimplify";
constexpr const char* frequencyScale = "frequencyScale";
constexpr const char* refLineCount = "refLineCount";
} // namespace Key

constexpr int maxGuideLines = 6;
constexpr int linesOfOlderFiles = 4;
// Slopes that files of an earlier version meant for the four default lines they did not store.
constexpr float olderDefaultSlopes[linesOfOlderFiles] = {0.0f, -3.0f, -4.5f, -6.0f};

juce::String lineKey (int index, const char* field)
{
    return "refLine" + juce::String (index) + field;
}

//==============================================================================
// Readers that take a stored value only when it has the key's type: a hand-edited or
// damaged file must not turn into a transparent trace, a NaN range or a zero FFT size.

std::optional<juce::String> readText (const juce::PropertiesFile& file, const juce::String& key)
{
    if (!file.containsKey (key))
        return std::nullopt;
    return file.getValue (key);
}

std::optional<double> readNumber (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto text = readText (file, key);
    if (!text)
        return std::nullopt;

    const auto trimmed = text->trim();
    if (!trimmed.containsAnyOf ("0123456789") || !trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

std::optional<juce::int64> readInteger (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto text = readText (file, key);
    if (!text)
        return std::nullopt;

    const auto trimmed = text->trim();
    const auto digits =
        trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;
    if (digits.isEmpty() || digits.length() > 12 || !digits.containsOnly ("0123456789"))
        return std::nullopt;
    return trimmed.getLargeIntValue();
}

std::optional<int> readInt (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto value = readInteger (file, key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int> (*value);
}

std::optional<bool> readFlag (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto text = readText (file, key);
    if (!text)
        return std::nullopt;

    const auto trimmed = text->trim();
    if (trimmed == "1" || trimmed.equalsIgnoreCase ("true"))
        return true;
    if (trimmed == "0" || trimmed.equalsIgnoreCase ("false"))
        return false;
    return std::nullopt;
}

/** An ARGB word: stored as an int (opaque colours negative) or, by older writers, unsigned. */
std::optional<juce::Colour> readColour (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto value = readInteger (file, key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > 0xffffffffLL)
        return std::nullopt;
    return juce::Colour (static_cast<juce::uint32> (*value));
}

std::optional<float> readFloat (const juce::PropertiesFile& file, const juce::String& key)
{
    const auto value = readNumber (file, key);
    if (!value || std::abs (*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float> (*value);
}

//==============================================================================
void loadRanges (juce::PropertiesFile& file, ISpectrumDisplaySettings& settings)
{
    if (const auto minDb = readFloat (file, Key::minDb))
    {
        const auto maxDb = readFloat (file, Key::maxDb).value_or (3.0f);
        settings.setLevelRange (std::clamp (*minDb, -120.0f, -12.0f), std::clamp (maxDb, -24.0f, 12.0f));
    }

    if (const auto minFreq = readFloat (file, Key::minFreq))
        settings.setFrequencyRange (std::clamp (*minFreq, 1.0f, 200.0f),
                                    readFloat (file, Key::maxFreq).value_or (20000.0f));

    settings.setFollowNyquist (readFlag (file, Key::followNyquist).value_or (true));
}

void loadAnalysis (juce::PropertiesFile& file, IFftSettings& fft)
{
    if (const auto mode = readInt (file, Key::smoothingMode); mode && *mode >= 0 && *mode <= 3)
        fft.setSmoothingMode (*mode);
    if (const auto order = readInt (file, Key::fftOrder))
        fft.setFftOrder (std::clamp (*order, 8, 16));
    if (const auto overlap = readInt (file, Key::overlapFactor))
        fft.setOverlapFactor (*overlap);
    if (const auto decay = readFloat (file, Key::curveDecay))
        fft.setCurveDecay (*decay);
    if (const auto slope = readFloat (file, Key::slopeDb))
        fft.setSlope (*slope);
}

void loadDisplayOptions (juce::PropertiesFile& file, ISpectrumDisplaySettings& settings)
{
    if (file.containsKey (Key::fillMode))
    {
        const auto mode = readInt (file, Key::fillMode).value_or (0);
        settings.setFillMode (mode >= 0 && mode <= 2 ? mode : 0);
    }
    else if (const auto solid = readFlag (file, Key::solidFill))
    {
        settings.setFillMode (*solid ? 2 : 0);
    }

    if (const auto show = readFlag (file, Key::showTooltip))
        settings.setShowTooltip (*show);
    if (const auto glide = readFlag (file, Key::interpolation))
        settings.setInterpolation (*glide);
    if (const auto simplify = readFlag (file, Key::curveSimplify))
        settings.setCurveSimplify (*simplify);
    if (const auto scale = readInt (file, Key::frequencyScale))
        settings.setLinearFrequencyScale (*scale == 1);
}

void loadGuideLines (juce::PropertiesFile& file, IReferenceLineSettings& lines)
{
    const auto storedCount = readInt (file, Key::refLineCount);
    auto count = linesOfOlderFiles;

    if (storedCount)
    {
        count = std::clamp (*storedCount, 0, maxGuideLines);
        lines.setLineCount (count);
    }
    else if (file.containsKey (lineKey (0, "Enabled")))
    {
        // An earlier version stored lines but no count.
        lines.setLineCount (count);
    }

    for (int i = 0; i < count; ++i)
    {
        if (const auto slope = readFloat (file, lineKey (i, "Slope")))
            lines.setLineSlope (i, *slope);
        else if (!storedCount && i < linesOfOlderFiles)
            lines.setLineSlope (i, olderDefaultSlopes[i]);

        if (const auto enabled = readFlag (file, lineKey (i, "Enabled")))
            lines.setLineEnabled (i, *enabled);
        if (const auto anchor = readFloat (file, lineKey (i, "AnchorDb")))
            lines.setLineAnchorDb (i, *anchor);
        if (const auto colour = readColour (file, lineKey (i, "Colour")))
            lines.setLineColour (i, *colour);
        if (const auto label = readText (file, lineKey (i, "Label")))
            lines.setLineLabel (i, *label);
    }
}

//==============================================================================
void saveGuideLines (juce::PropertiesFile& file, const IReferenceLineSettings& lines)
{
    const auto count = lines.getLineCount();
    file.setValue (Key::refLineCount, count);

    for (int i = 0; i < maxGuideLines; ++i)
    {
        if (i < count)
        {
            file.setValue (lineKey (i, "Enabled"), lines.isLineEnabled (i));
            file.setValue (lineKey (i, "Slope"), static_cast<double> (lines.getLineSlope (i)));
            file.setValue (lineKey (i, "AnchorDb"), static_cast<double> (lines.getLineAnchorDb (i)));
            file.setValue (lineKey (i, "Colour"), static_cast<int> (lines.getLineColour (i).getARGB()));
            file.setValue (lineKey (i, "Label"), lines.getLineLabel (i));
        }
        else
        {
            for (const auto* field : {"Enabled", "Slope", "AnchorDb", "Colour", "Label"})
                file.removeValue (lineKey (i, field));
        }
    }
}
} // namespace

void loadTraceColours (juce::PropertiesFile& file, IColorSettings& colours)
{
    const auto theme = Theme::currentThemeId;
    auto load = [&] (const char* baseName, void (IColorSettings::*setter) (juce::Colour))
    {
        if (const auto colour = readColour (file, themedColourKey (baseName, theme)))
            (colours.*setter) (*colour);
    };
    load (SettingsKeys::midColour, &IColorSettings::setMidColour);
    load (SettingsKeys::sideColour, &IColorSettings::setSideColour);
    load (SettingsKeys::refMidColour, &IColorSettings::setRefMidColour);
    load (SettingsKeys::refSideColour, &IColorSettings::setRefSideColour);
}

void saveSpectrumSettings (const ISpectrumDisplaySettings& settings)
{
    auto access = SettingsStore::open();
    if (!access)
        return;

    auto& file = *access.get();
    file.setValue (Key::minDb, static_cast<double> (settings.getMinDb()));
    file.setValue (Key::maxDb, static_cast<double> (settings.getMaxDb()));
    file.setValue (Key::minFreq, static_cast<double> (settings.getMinFrequency()));
    file.setValue (Key::maxFreq, static_cast<double> (settings.getMaxFrequency()));
    file.setValue (Key::followNyquist, settings.getFollowNyquist());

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

    file.setValue (Key::smoothingMode, settings.getSmoothingMode());
    file.setValue (Key::fftOrder, settings.getFftOrder());
    file.setValue (Key::overlapFactor, settings.getOverlapFactor());
    file.setValue (Key::curveDecay, static_cast<double> (settings.getCurveDecay()));
    file.setValue (Key::slopeDb, static_cast<double> (settings.getSlope()));
    file.setValue (Key::fillMode, settings.getFillMode());
    file.setValue (Key::showTooltip, settings.getShowTooltip());
    file.setValue (Key::interpolation, settings.getInterpolation());
    file.setValue (Key::curveSimplify, settings.getCurveSimplify());
    file.setValue (Key::frequencyScale, settings.getLinearFrequencyScale() ? 1 : 0);

    saveGuideLines (file, settings);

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
    loadTraceColours (file, settings);
    loadAnalysis (file, settings);
    loadDisplayOptions (file, settings);
    loadGuideLines (file, settings);
}

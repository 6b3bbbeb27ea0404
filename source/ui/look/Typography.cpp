/*
 * Supplies the interface's fonts. Three embedded weights are loaded lazily into function-local
 * statics, and `pickWeight` maps a font's bold flag or "Light" style to one of them. The
 * monospaced family name is resolved once from the installed families. `fontOf` and
 * `fontOfTypeface` hide the differences between font construction in JUCE 7 and JUCE 8, and the
 * make-functions build on them; only the bold and light variants apply `Theme::textScale`.
 */
#include "ui/look/Typography.h"

#include "BinaryData.h"
#include "ui/look/Theme.h"

namespace Typography
{
namespace
{
juce::Typeface::Ptr loadEmbeddedTypeface (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    // A missing or empty resource yields a null typeface; `pickWeight` then falls back to Regular,
    // and a null Regular is returned unchanged.
    if (data == nullptr || size <= 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
} // namespace

juce::Typeface::Ptr getRegularTypeface()
{
    // The static is initialised on the first call only, so the resource is parsed at most once per
    // process.
    static const auto face = loadEmbeddedTypeface ("JetBrainsMonoRegular_ttf");
    return face;
}

juce::Typeface::Ptr getBoldTypeface()
{
    static const auto face = loadEmbeddedTypeface ("JetBrainsMonoBold_ttf");
    return face;
}

juce::Typeface::Ptr getLightTypeface()
{
    static const auto face = loadEmbeddedTypeface ("JetBrainsMonoLight_ttf");
    return face;
}

juce::Typeface::Ptr pickWeight (const juce::Font& font, juce::Typeface::Ptr regular, juce::Typeface::Ptr bold,
                                juce::Typeface::Ptr light)
{
    juce::Typeface::Ptr picked;

    // The bold flag wins over a "Light" style. A picked weight that failed to load falls back to
    // `regular`.
    if (font.isBold())
        picked = bold;
    else if (font.getTypefaceStyle().contains ("Light"))
        picked = light;

    return picked != nullptr ? picked : regular;
}

juce::Typeface::Ptr getEmbeddedTypefaceForFont (const juce::Font& font)
{
    return pickWeight (font, getRegularTypeface(), getBoldTypeface(), getLightTypeface());
}

juce::String pickMonospaceFamily (const juce::StringArray& installedFamilies)
{
    // The first entry found in the installed list wins, so this order is the preference order.
    static const char* const preferred[] {"JetBrains Mono",   "Menlo",           "SF Mono", "Consolas",
                                          "DejaVu Sans Mono", "Liberation Mono", "Monaco",  "Courier New"};

    for (const auto* family : preferred)
        if (installedFamilies.contains (family))
            return family;

    return juce::Font::getDefaultMonospacedFontName();
}

juce::String getMonospaceFamilyName()
{
    // Enumerating the installed families is done once; later calls return the cached name.
    static const auto name = pickMonospaceFamily (juce::Font::findAllTypefaceNames());
    return name;
}

juce::Font fontOf (const juce::String& family, float height, int styleFlags)
{
#if JUCE_MAJOR_VERSION >= 8
    const juce::FontOptions options (height, styleFlags);
    // An empty family leaves the options' default name in place instead of naming an empty family.
    return juce::Font (family.isEmpty() ? options : options.withName (family));
#else
    return family.isEmpty() ? juce::Font (height, styleFlags) : juce::Font (family, height, styleFlags);
#endif
}

juce::Font fontOfTypeface (juce::Typeface::Ptr typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

float stringWidth (const juce::Font& font, const juce::String& text)
{
    // The font's own measure is deprecated from JUCE 8.0.2, which measures a laid-out line instead.
#if JUCE_VERSION >= 0x080002
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}

juce::Font makeFont (float height)
{
    // The family name is set after construction, and the height is used as given, without the text
    // scale.
    auto font = fontOf ({}, height, juce::Font::plain);
    font.setTypefaceName (getMonospaceFamilyName());
    return font;
}

juce::Font makeBoldFont (float height)
{
    // The scale is applied here, before `makeFont`. For example, a height of 12 at a scale of 1.3
    // gives a 15.6-pixel bold font.
    auto font = makeFont (height * Theme::textScale);
    font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);
    return font;
}

juce::Font makeLightFont (float height)
{
    auto font = makeFont (height * Theme::textScale);
    font.setTypefaceStyle ("Light");
    return font;
}
} // namespace Typography

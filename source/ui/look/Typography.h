#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one typeface of the interface, JetBrains Mono, carried in the resource table in
    three weights, and the font factories every component draws its text with.

    The typefaces are made once from the resources on first use and kept until the
    process ends. Fonts name an installed monospaced family; while the program's look and
    feel is the default one, the framework asks it for every font's typeface and gets the
    embedded weight, so the family name matters only when no font is embedded.
    Message thread (the statics are initialised thread-safely, then only read).
*/
namespace Typography
{
/** The embedded Regular, Bold and Light faces; null when the resource is missing or empty. */
juce::Typeface::Ptr getRegularTypeface();
juce::Typeface::Ptr getBoldTypeface();
juce::Typeface::Ptr getLightTypeface();

/** The embedded weight for a font: Bold for a bold font, Light for a font whose typeface
    style contains "Light" (case-sensitive), Regular otherwise; Regular when the picked
    weight is missing. Null only when Regular is missing too. */
juce::Typeface::Ptr getEmbeddedTypefaceForFont (const juce::Font& font);

/** The weight-picking rule of `getEmbeddedTypefaceForFont` over given faces. */
juce::Typeface::Ptr pickWeight (const juce::Font& font, juce::Typeface::Ptr regular, juce::Typeface::Ptr bold,
                                juce::Typeface::Ptr light);

/** The first installed family of the preferred monospaced list (exact, case-sensitive
    match), or the framework's default monospaced placeholder when none is installed.
    Looked up once. */
juce::String getMonospaceFamilyName();

/** The preference rule of `getMonospaceFamilyName` over a list of installed families. */
juce::String pickMonospaceFamily (const juce::StringArray& installedFamilies);

/** A font of `family` (empty: the framework's default sans-serif family) of exactly `height`
    logical pixels with the framework's style flags (`juce::Font::plain`, `bold`, `italic`).
    JUCE 8 builds fonts from `juce::FontOptions` and deprecates the older constructors, which
    are all JUCE 7 has: every font the product makes from a family or a typeface comes from
    here or `fontOfTypeface`. */
juce::Font fontOf (const juce::String& family, float height, int styleFlags = juce::Font::plain);

/** A font set in `typeface` at exactly `height` logical pixels. */
juce::Font fontOfTypeface (juce::Typeface::Ptr typeface, float height);

/** The width of `text` laid out on one line in `font`, in logical pixels (fractional). */
float stringWidth (const juce::Font& font, const juce::String& text);

/** A plain font of exactly `height` logical pixels (not multiplied by the text scale). */
juce::Font makeFont (float height);

/** A bold font of `height` × `Theme::textScale`. */
juce::Font makeBoldFont (float height);

/** A font of `height` × `Theme::textScale` with the typeface style "Light". */
juce::Font makeLightFont (float height);
} // namespace Typography

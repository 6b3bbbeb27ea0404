/*
 * Checks the font layer through its public functions. The embedded resource table is looked up by
 * exact name, and each of the three embedded faces is handed out as one shared instance.
 * pickWeight maps a font's bold flag and style onto those faces, with regular as the fallback.
 * pickMonospaceFamily is fed made-up installed lists, so its preference order is checked without
 * depending on the machine's fonts. The factory test changes the global text scale inside
 * ScopedThemeState, and the last test holds the shared look-and-feel so that fonts resolve to the
 * embedded faces.
 */
#include "BinaryData.h"
#include "ScopedThemeState.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

namespace
{
// Builds a font with the product's factory and then forces its style string, so the weight tests
// can try styles the factories never produce. The 14-point height plays no part in any check.
juce::Font fontWithStyle (const juce::String& style)
{
    auto font = Typography::makeFont (14.0f);
    font.setTypefaceStyle (style);
    return font;
}
} // namespace

// Both loops start size at -1, so a lookup only passes if it writes the size itself: a positive
// size on a hit and 0 on a miss.
TEST (Typography, ResourceLookupIsByExactName)
{
    for (const auto* name : {"JetBrainsMonoRegular_ttf", "JetBrainsMonoBold_ttf", "JetBrainsMonoLight_ttf",
                             "README_md", "logoicon_svg"})
    {
        int size = -1;
        EXPECT_NE (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }

    // Every name here must miss: wrong letter case, a hyphenated name with a dot, an empty name
    // and a null pointer.
    for (const auto* name : {"jetbrainsmonoregular_ttf", "JETBRAINSMONOBOLD_TTF", "JetBrainsMono-Regular.ttf",
                             "", static_cast<const char*> (nullptr)})
    {
        int size = -1;
        // A null const char* cannot be streamed into the failure message, so that case is printed
        // as (null).
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0);
    }
}

TEST (Typography, EmbeddedFacesAreTheThreeJetBrainsMonoWeights)
{
    const auto regular = Typography::getRegularTypeface();
    const auto bold = Typography::getBoldTypeface();
    const auto light = Typography::getLightTypeface();

    // ASSERT rather than EXPECT, because the checks below dereference the faces and a null one
    // would crash the run.
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    ASSERT_NE (light, nullptr);

    // Only the regular face's family name is checked; the three faces are told apart by style
    // alone.
    EXPECT_EQ (regular->getName(), "JetBrains Mono");
    EXPECT_EQ (regular->getStyle(), "Regular");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_EQ (light->getStyle(), "Light");

    // Made once: every call hands out the same face.
    EXPECT_EQ (Typography::getRegularTypeface(), regular);
}

TEST (Typography, WeightFollowsBoldFlagAndLightStyleWithRegularAsFallback)
{
    const auto regular = Typography::getRegularTypeface();
    const auto bold = Typography::getBoldTypeface();
    const auto light = Typography::getLightTypeface();

    // Each case carries its own regular, bold and light pointers, so a missing face is simulated
    // with nullptr without touching the real embedded set.
    struct Case
    {
        const char* what;
        juce::Font font;
        juce::Typeface::Ptr regular, bold, light, expected;
    };
    // The light match is case-sensitive yet accepts ExtraLight, so lower-case "light" falls back
    // to regular. Italic has no face of its own and also gets regular. A missing bold falls back
    // to regular, not light, and with nothing embedded the result is nullptr.
    const Case cases[] {
        {"plain", fontWithStyle ("Regular"), regular, bold, light, regular},
        {"bold", Typography::makeFont (14.0f).boldened(), regular, bold, light, bold},
        {"light", fontWithStyle ("Light"), regular, bold, light, light},
        {"extra light", fontWithStyle ("ExtraLight"), regular, bold, light, light},
        {"light, lower case", fontWithStyle ("light"), regular, bold, light, regular},
        {"italic", fontWithStyle ("Italic"), regular, bold, light, regular},
        {"bold italic", fontWithStyle ("Bold Italic"), regular, bold, light, bold},
        {"light missing", fontWithStyle ("Light"), regular, bold, nullptr, regular},
        {"bold missing", Typography::makeFont (14.0f).boldened(), regular, nullptr, light, regular},
        {"nothing embedded", fontWithStyle ("Light"), nullptr, nullptr, nullptr, nullptr},
    };

    for (const auto& c : cases)
        EXPECT_EQ (Typography::pickWeight (c.font, c.regular, c.bold, c.light), c.expected) << c.what;

    // getEmbeddedTypefaceForFont works on the real embedded faces and must agree with pickWeight
    // for a Light-styled font.
    EXPECT_EQ (Typography::getEmbeddedTypefaceForFont (fontWithStyle ("Light")), light);
}

TEST (Typography, MonospaceFamilyIsFirstInstalledOfThePreferredList)
{
    struct Case
    {
        juce::StringArray installed;
        juce::String expected;
    };
    // The winner is decided by the product's own preference order, not by the order of the
    // installed list. In the first case Courier New and DejaVu Sans Mono come before Menlo, yet
    // Menlo wins. With no listed family installed, or an empty list, the platform's default
    // monospace name is returned.
    const Case cases[] {
        {{"Arial", "Courier New", "DejaVu Sans Mono", "Menlo"}, "Menlo"},
        {{"Liberation Mono", "DejaVu Sans Mono"}, "DejaVu Sans Mono"},
        {{"jetbrains mono", "Courier New"}, "Courier New"}, // the match is case-sensitive
        {{"JetBrains Mono NL", "Monaco"}, "Monaco"},        // and exact
        {{"Arial", "Helvetica"}, juce::Font::getDefaultMonospacedFontName()},
        {{}, juce::Font::getDefaultMonospacedFontName()},
    };

    for (const auto& c : cases)
        EXPECT_EQ (Typography::pickMonospaceFamily (c.installed), c.expected)
            << c.installed.joinIntoString (", ");

    // The build machine installs the font package, so the installed family is found too.
    EXPECT_EQ (Typography::getMonospaceFamilyName(), "JetBrains Mono");
}

TEST (Typography, FactoriesScaleBoldAndLightButNotPlainHeights)
{
    // setTextScale changes static theme state, so this guard puts that state back when the test
    // ends.
    ScopedThemeState restoreTheme;

    // Text scales outside 1.0..1.3 are clamped by the theme before the factories see them.
    const std::pair<float, float> scales[] {
        {0.8f, 1.0f}, {1.0f, 1.0f}, {1.15f, 1.15f}, {1.3f, 1.3f}, {1.5f, 1.3f}};

    for (const auto& [requested, applied] : scales)
    {
        Theme::setTextScale (requested);

        const auto plain = Typography::makeFont (12.0f);
        EXPECT_FLOAT_EQ (plain.getHeight(), 12.0f) << requested;
        EXPECT_FALSE (plain.isBold());
        EXPECT_EQ (plain.getTypefaceName(), Typography::getMonospaceFamilyName());

        const auto bold = Typography::makeBoldFont (12.0f);
        // EXPECT_NEAR rather than an exact compare, because products such as 12 × 1.15 are not
        // exact in float.
        EXPECT_NEAR (bold.getHeight(), 12.0f * applied, 1.0e-4f) << requested;
        EXPECT_TRUE (bold.isBold());

        const auto light = Typography::makeLightFont (12.0f);
        EXPECT_NEAR (light.getHeight(), 12.0f * applied, 1.0e-4f) << requested;
        EXPECT_EQ (light.getTypefaceStyle(), "Light");
        EXPECT_FALSE (light.isBold());
    }
}

TEST (Typography, FontsRenderInTheEmbeddedWeightWhileTheLookAndFeelIsInstalled)
{
    // Keeps the product's look-and-feel installed for the test. Typeface pointers are compared, so
    // each factory must resolve to the very same face object the getters return.
    const auto holder = getSharedLnfHolder();

    EXPECT_EQ (Typography::makeFont (13.0f).getTypefacePtr(), Typography::getRegularTypeface());
    EXPECT_EQ (Typography::makeBoldFont (13.0f).getTypefacePtr(), Typography::getBoldTypeface());
    EXPECT_EQ (Typography::makeLightFont (13.0f).getTypefacePtr(), Typography::getLightTypeface());
    // An Italic style has no embedded face and resolves to the regular one, as pickWeight does.
    EXPECT_EQ (fontWithStyle ("Italic").getTypefacePtr(), Typography::getRegularTypeface());

    // Whatever family a component asks for, it gets the embedded face.
    EXPECT_EQ (Typography::fontOf ("Liberation Serif", 15.0f, juce::Font::bold).getTypefacePtr(),
               Typography::getBoldTypeface());
}

/*
 * Checks Theme's fixed palette table, the static colour slots that applyTheme fills from it, the
 * clamping of the text scale, the meter colour fallback and the theme order shown in preferences.
 * Tests that change the global theme hold a ScopedThemeState, which restores it at scope end, so
 * the first test sees the startup state whatever order the tests run in. slotsOf and
 * currentColours list the same 20 colours in the same order, so a whole palette and the live state
 * compare as one array.
 */
#include "ScopedThemeState.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
using Colours = std::array<juce::uint32, 20>;

// The order here must match currentColours slot for slot; otherwise the array comparisons would
// pair up different colours.
Colours slotsOf (const Theme::Palette& p)
{
    return {p.background,
            p.surface,
            p.grid,
            p.outline,
            p.plotFrame,
            p.primaryTrace,
            p.secondaryTrace,
            p.accent,
            p.referencePrimaryTrace,
            p.referenceSecondaryTrace,
            p.textBright,
            p.text,
            p.textDim,
            p.buttonText,
            p.buttonFill,
            p.headingText,
            p.swatchOutline,
            p.spectrumHighlight,
            p.gridLabel,
            p.meterGood};
}

// Reads the live static colours that applyTheme writes, in the same order as slotsOf.
Colours currentColours()
{
    return {Theme::background,
            Theme::surface,
            Theme::grid,
            Theme::outline,
            Theme::plotFrame,
            Theme::primaryTrace,
            Theme::secondaryTrace,
            Theme::accent,
            Theme::referencePrimaryTrace,
            Theme::referenceSecondaryTrace,
            Theme::textBright,
            Theme::text,
            Theme::textDim,
            Theme::buttonText,
            Theme::buttonFill,
            Theme::headingText,
            Theme::swatchOutline,
            Theme::spectrumHighlight,
            Theme::gridLabel,
            Theme::meterGood};
}
} // namespace

TEST (Theme, BeforeAnyCallTheStateIsBalancedAtScaleOne)
{
    // Every test that changes the theme restores it, so this holds in any test order.
    EXPECT_EQ (Theme::currentThemeId, 2);
    EXPECT_EQ (Theme::background, 0xFF1A1C24u);
    EXPECT_EQ (Theme::meterGood, 0u);
    EXPECT_EQ (Theme::textScale, 1.0f);
    // Comparing all 20 slots shows that the startup state is the balanced palette in full, not
    // just its background.
    EXPECT_EQ (currentColours(), slotsOf (Theme::getPalette (Theme::balanced)));
}

TEST (Theme, EachIdHasItsOwnPaletteNameAndSkin)
{
    // A few slots per column are enough to catch a palette entered under the wrong id or
    // a row shifted by one slot.
    struct Case
    {
        ThemeId id;
        const char* name;
        juce::uint32 background, primaryTrace, gridLabel, meterGood;
        const char* skin;
    };
    // Ids 0 to 2 have no skin and a zero meterGood; ids 3 to 9 each name a skin and set their own
    // meterGood.
    const Case cases[] {
        {0, "Dark", 0xFF0D0F0D, 0xFF3DCC6E, 0xFF807820, 0x00000000, ""},
        {1, "Light", 0xFFFFFFFF, 0xFF165B33, 0xFF6E747F, 0x00000000, ""},
        {2, "Balanced", 0xFF1A1C24, 0xFF45B97C, 0xFF807820, 0x00000000, ""},
        {3, "Halloween", 0xFF0E0A12, 0xFFFF7A1A, 0xFF9A6A2A, 0xFF9BE33C, "halloweenbg_svg"},
        {4, "Merry Christmas", 0xFF0A1410, 0xFFE8323C, 0xFF8A7A3A, 0xFF4CC56A, "christmasbg_svg"},
        {5, "Techno", 0xFF0A0A0B, 0xFF39FF14, 0xFF5F7A3A, 0xFF39FF14, "technobg_svg"},
        {6, "DnB", 0xFF0B0D0A, 0xFFFFB000, 0xFF7F6A2A, 0xFF00FF9C, "dnbbg_svg"},
        {7, "Hip-Hop", 0xFF121014, 0xFFFFC531, 0xFF8A7430, 0xFFB86BFF, "hiphopbg_svg"},
        {8, "SynthWave", 0xFF120822, 0xFFFF2FB9, 0xFF8A5A9A, 0xFF00F0FF, "synthwavebg_svg"},
        {9, "Corvalune", 0xFF0B0910, 0xFFC4A6FF, 0xFF6E6E74, 0xFFC4A6FF, "corvalunebg_svg"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = Theme::getPalette (c.id);
        EXPECT_EQ (Theme::getName (c.id), c.name);
        EXPECT_EQ (Theme::getSkinBackgroundName (c.id), c.skin);
        EXPECT_EQ (p.background, c.background);
        EXPECT_EQ (p.primaryTrace, c.primaryTrace);
        EXPECT_EQ (p.gridLabel, c.gridLabel);
        EXPECT_EQ (p.meterGood, c.meterGood);
    }
}

TEST (Theme, EveryPaletteKeepsTheSharedRelations)
{
    // Walks every id from 0 to numThemes - 1.
    for (ThemeId id = 0; id < Theme::numThemes; ++id)
    {
        SCOPED_TRACE (Theme::getName (id));
        const auto& p = Theme::getPalette (id);
        EXPECT_EQ (p.buttonFill, p.background);
        // headingText keeps the RGB of textBright and replaces only the alpha byte, so a
        // textBright of 0xFF123456 would need a headingText of 0xCC123456.
        EXPECT_EQ (p.headingText, (p.textBright & 0x00FFFFFFu) | 0xCC000000u);
        // Only the top byte is fixed here; the RGB of these two slots may differ per theme.
        EXPECT_EQ (p.swatchOutline >> 24, 0xB3u);
        EXPECT_EQ (p.spectrumHighlight >> 24, 0xB3u);

        // Comparing only with lower ids checks each pair once, and it catches two ids that share
        // the same palette.
        for (ThemeId other = 0; other < id; ++other)
            EXPECT_NE (slotsOf (p), slotsOf (Theme::getPalette (other))) << "same as id " << other;
    }
}

TEST (Theme, IdsOutsideOneToNineGiveTheDarkPalette)
{
    // Addresses are compared, so every out-of-range id must return the very same dark palette
    // object, not a copy with equal values.
    const auto* dark = &Theme::getPalette (Theme::dark);

    // The list covers dark's own id 0, a negative id, ids just past the range and both int
    // extremes.
    for (int id : {0, -1, 10, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ (&Theme::getPalette (id), dark) << id;

    // An id inside the range still gets its own palette here.
    EXPECT_EQ (Theme::getPalette (2).background, 0xFF1A1C24u);
    EXPECT_EQ (Theme::getSkinBackgroundName (12), "");
}

TEST (Theme, ApplyThemeCopiesEveryColourAndStoresTheIdUnchanged)
{
    // Restores the theme and the id when the test ends, whatever it applied last.
    ScopedThemeState restore;

    // Includes 12 and -1 to show that out-of-range ids are stored as given even though their
    // colours come from dark.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, -1})
    {
        Theme::applyTheme (id);
        EXPECT_EQ (Theme::currentThemeId, id);
        EXPECT_EQ (currentColours(), slotsOf (Theme::getPalette (id))) << id;
    }

    Theme::applyTheme (12);
    // Out-of-range ids load the dark colours into the live slots.
    EXPECT_EQ (Theme::background, Theme::getPalette (Theme::dark).background);
}

TEST (Theme, TextScaleIsKeptWithinOneToOnePointThree)
{
    ScopedThemeState restore;
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Pairs of input and expected scale: values below 1 and all non-finite values, NaN included,
    // give 1.0; values above 1.3 give 1.3; 1.0, 1.15 and 1.3 are kept exactly.
    const std::pair<float, float> cases[] {
        {inf, 1.0f},        {-inf, 1.0f},   {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {0.5f, 1.0f},       {0.0f, 1.0f},   {-2.0f, 1.0f},
        {1.0f, 1.0f},       {1.15f, 1.15f}, {1.3f, 1.3f},
        {1.3000001f, 1.3f}, {2.0f, 1.3f},   {std::numeric_limits<float>::max(), 1.3f},
    };

    for (const auto& [in, expected] : cases)
    {
        // Resetting to 1.2 before each case makes a call that leaves the scale untouched fail,
        // instead of passing on the value left by the last case.
        Theme::setTextScale (1.2f); // a value that none of the cases expects
        Theme::setTextScale (in);
        EXPECT_EQ (Theme::textScale, expected) << in;
    }
}

TEST (Theme, MeterGoodFallsBackToTheBuiltInGreenOnlyWhereTheThemeSetsNone)
{
    ScopedThemeState restore;

    for (ThemeId id = 0; id < Theme::numThemes; ++id)
    {
        Theme::applyTheme (id);
        // Ids up to balanced (0, 1 and 2) set meterGood to 0 in their palettes, so they expect the
        // built-in 0xFF2EA862; every later id expects its palette's own value.
        const auto expected = id <= Theme::balanced ? 0xFF2EA862u : Theme::getPalette (id).meterGood;
        EXPECT_EQ (Theme::meterGoodColour().getARGB(), expected) << id;
    }
}

TEST (Theme, PreferencesListEveryThemeOnceBalancedFirst)
{
    const auto& order = Theme::getDisplayOrder();
    // Balanced comes first, then the other ids in ascending order; comparing the whole array fails
    // on any missing, repeated or misplaced id.
    const std::array<ThemeId, 10> expected {2, 0, 1, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ (order, expected);
}

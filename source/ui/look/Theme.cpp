/*
 * Holds a fixed palette, a name and a skin background name for each theme id, the order in which
 * themes are listed, and the process-wide colour and text-scale globals that painting code reads.
 * `applyTheme` copies one palette into those globals. Look and feel code, such as
 * `TessarinLookAndFeel::applyThemeColours`, reads them afterwards, so it must run after the theme
 * is applied. `getPalette` and `getName` map an id outside 1 to numThemes - 1 to Dark.
 * `getSkinBackgroundName` range-checks on its own and gives an empty name outside the table.
 * `setTextScale` clamps the shared scale.
 */
#include "ui/look/Theme.h"

#include <cmath>

namespace Theme
{
namespace
{
// Five slots per row keep the palette columns readable.
// clang-format off
constexpr std::array<Palette, numThemes> palettes {
    // 0 Dark
    Palette { 0xFF0D0F0Du, 0xFF111411u, 0xFF1A1F1Au, 0xFF2A2D2Bu, 0xFF1E221Eu,
              0xFF3DCC6Eu, 0xFFFFFF00u, 0xFF1E6ECCu, 0xFF4499FFu, 0xFFFF66AAu,
              0xFFFFFFFFu, 0xFFE0E0E0u, 0xFF556055u, 0xFF666666u, 0xFF0D0F0Du,
              0xCCFFFFFFu, 0xB3FFFFFFu, 0xB3FFB6C1u, 0xFF807820u, 0x00000000u },
    // 1 Light
    Palette { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFB6B3ACu, 0xFF9C988Fu, 0xFFAAA69Eu,
              0xFF165B33u, 0xFF885810u, 0xFF1E5A8Eu, 0xFF236F9Eu, 0xFFA53C80u,
              0xFF15181Du, 0xFF2C313Au, 0xFF5C626Du, 0xFF888E99u, 0xFFFFFFFFu,
              0xCC15181Du, 0xB32C313Au, 0xB3D47896u, 0xFF6E747Fu, 0x00000000u },
    // 2 Balanced
    Palette { 0xFF1A1C24u, 0xFF2C3038u, 0xFF363C46u, 0xFF474E58u, 0xFF3C4450u,
              0xFF45B97Cu, 0xFFCF9A3Du, 0xFF4C8BD8u, 0xFF5EA9F2u, 0xFFE075ACu,
              0xFFF4F7FAu, 0xFFD2DAE4u, 0xFF8893A0u, 0xFF93A0AFu, 0xFF1A1C24u,
              0xCCF4F7FAu, 0xB3F4F7FAu, 0xB3FFB3C7u, 0xFF807820u, 0x00000000u },
    // 3 Halloween
    Palette { 0xFF0E0A12u, 0xFF1A1220u, 0xFF2A1D30u, 0xFF3D2A40u, 0xFF2E2034u,
              0xFFFF7A1Au, 0xFF9BE33Cu, 0xFF9B4DFFu, 0xFFB8C4FFu, 0xFFE04A6Au,
              0xFFFFF3E6u, 0xFFE8D5C4u, 0xFF8A7590u, 0xFF7A6680u, 0xFF0E0A12u,
              0xCCFFF3E6u, 0xB3FFF3E6u, 0xB3FFA040u, 0xFF9A6A2Au, 0xFF9BE33Cu },
    // 4 Merry Christmas
    Palette { 0xFF0A1410u, 0xFF12201Au, 0xFF1C3026u, 0xFF2C4A3Au, 0xFF213A2Eu,
              0xFFE8323Cu, 0xFFF2C14Eu, 0xFF6EC6FFu, 0xFFCFE8FFu, 0xFF4CC56Au,
              0xFFF5FAFFu, 0xFFDCE8E2u, 0xFF7E968Au, 0xFF6E8679u, 0xFF0A1410u,
              0xCCF5FAFFu, 0xB3F5FAFFu, 0xB3FFD27Au, 0xFF8A7A3Au, 0xFF4CC56Au },
    // 5 Techno
    Palette { 0xFF0A0A0Bu, 0xFF131315u, 0xFF1E1E22u, 0xFF2E2E34u, 0xFF232328u,
              0xFF39FF14u, 0xFF00E5FFu, 0xFFB026FFu, 0xFFE0E0E0u, 0xFFFF2E63u,
              0xFFF2F2F2u, 0xFFD0D0D4u, 0xFF6E6E78u, 0xFF5E5E68u, 0xFF0A0A0Bu,
              0xCCF2F2F2u, 0xB3F2F2F2u, 0xB3B6FF9Au, 0xFF5F7A3Au, 0xFF39FF14u },
    // 6 DnB
    Palette { 0xFF0B0D0Au, 0xFF141812u, 0xFF1F261Cu, 0xFF2F3A2Au, 0xFF242C20u,
              0xFFFFB000u, 0xFF00FF9Cu, 0xFFFF3D00u, 0xFF9AE6FFu, 0xFFFF5FA2u,
              0xFFF4F7EEu, 0xFFD6DDCCu, 0xFF7A8670u, 0xFF6A7660u, 0xFF0B0D0Au,
              0xCCF4F7EEu, 0xB3F4F7EEu, 0xB3FFD27Au, 0xFF7F6A2Au, 0xFF00FF9Cu },
    // 7 Hip-Hop
    Palette { 0xFF121014u, 0xFF1C1820u, 0xFF2A2430u, 0xFF3D3444u, 0xFF302838u,
              0xFFFFC531u, 0xFFB86BFFu, 0xFF3FA9F5u, 0xFFF0E6D2u, 0xFFFF6B6Bu,
              0xFFFBF7F0u, 0xFFE4DCCFu, 0xFF8C8090u, 0xFF7A7080u, 0xFF121014u,
              0xCCFBF7F0u, 0xB3FBF7F0u, 0xB3FFD98Au, 0xFF8A7430u, 0xFFB86BFFu },
    // 8 SynthWave
    Palette { 0xFF120822u, 0xFF1C0F33u, 0xFF2B1A4Au, 0xFF43296Bu, 0xFF331F57u,
              0xFFFF2FB9u, 0xFF00F0FFu, 0xFFFF9E2Cu, 0xFFB8A6FFu, 0xFFFFE45Eu,
              0xFFFDF2FFu, 0xFFE6D6F2u, 0xFF8E7AA8u, 0xFF7D6A98u, 0xFF120822u,
              0xCCFDF2FFu, 0xB3FDF2FFu, 0xB3FF9EE0u, 0xFF8A5A9Au, 0xFF00F0FFu },
    // 9 Corvalune
    Palette { 0xFF0B0910u, 0xFF15121Cu, 0xFF221D2Cu, 0xFF362F44u, 0xFF2A2436u,
              0xFFC4A6FFu, 0xFFF0EAFFu, 0xFFAE8BFFu, 0xFFBDBDC4u, 0xFFFF4D5Eu,
              0xFFFFFFFFu, 0xFFDCDCDEu, 0xFF75757Cu, 0xFF66666Cu, 0xFF0B0910u,
              0xCCFFFFFFu, 0xB3FFFFFFu, 0xB3D2C4FFu, 0xFF6E6E74u, 0xFFC4A6FFu },
};
// clang-format on

const char* const names[numThemes] {"Dark",   "Light", "Balanced", "Halloween", "Merry Christmas",
                                    "Techno", "DnB",   "Hip-Hop",  "SynthWave", "Corvalune"};

// Indexed by theme id, like `palettes` and `names`; the first three themes have no skin
// background.
const char* const skinBackgrounds[numThemes] {"",
                                              "",
                                              "",
                                              "halloweenbg_svg",
                                              "christmasbg_svg",
                                              "technobg_svg",
                                              "dnbbg_svg",
                                              "hiphopbg_svg",
                                              "synthwavebg_svg",
                                              "corvalunebg_svg"};

// The listing order differs from the id order: Balanced comes first, while the tables above stay
// indexed by id.
constexpr std::array<ThemeId, numThemes> displayOrder {
    balanced, dark, light, halloween, merryChristmas, techno, drumAndBass, hipHop, synthWave, corvalune};

// For example, 3 resolves to Halloween, while -1 and numThemes both resolve to Dark.
constexpr int resolvedIndex (int id) noexcept
{
    return (id >= 1 && id < numThemes) ? id : dark;
}

constexpr const Palette& initial = palettes[(size_t) balanced];
} // namespace

// Constant-initialised from the Balanced palette, so a component that paints before any
// theme is applied (even during static initialisation elsewhere) sees Balanced.
int currentThemeId = balanced;
// Until `setTextScale` is called, text is drawn at the smallest scale.
float textScale = minTextScale;

juce::uint32 background = initial.background, surface = initial.surface, grid = initial.grid,
             outline = initial.outline, plotFrame = initial.plotFrame;
juce::uint32 primaryTrace = initial.primaryTrace, secondaryTrace = initial.secondaryTrace,
             accent = initial.accent, referencePrimaryTrace = initial.referencePrimaryTrace,
             referenceSecondaryTrace = initial.referenceSecondaryTrace;
juce::uint32 textBright = initial.textBright, text = initial.text, textDim = initial.textDim,
             buttonText = initial.buttonText, buttonFill = initial.buttonFill;
juce::uint32 headingText = initial.headingText, swatchOutline = initial.swatchOutline,
             spectrumHighlight = initial.spectrumHighlight, gridLabel = initial.gridLabel,
             meterGood = initial.meterGood;

// The returned reference points into a constexpr table, so it stays valid for the life of the
// process.
const Palette& getPalette (int id) noexcept
{
    return palettes[(size_t) resolvedIndex (id)];
}

juce::String getName (int id)
{
    return names[resolvedIndex (id)];
}

// Ids from 0 to numThemes - 1 index the table directly; any other id gets an empty name.
juce::String getSkinBackgroundName (int id)
{
    return (id >= 0 && id < numThemes) ? skinBackgrounds[id] : "";
}

const std::array<ThemeId, numThemes>& getDisplayOrder() noexcept
{
    return displayOrder;
}

// An out-of-range id gets Dark's colours from `getPalette`, but it is stored as given in
// `currentThemeId`.
void applyTheme (int id) noexcept
{
    const auto& p = getPalette (id);
    currentThemeId = id;

    background = p.background;
    surface = p.surface;
    grid = p.grid;
    outline = p.outline;
    plotFrame = p.plotFrame;
    primaryTrace = p.primaryTrace;
    secondaryTrace = p.secondaryTrace;
    accent = p.accent;
    referencePrimaryTrace = p.referencePrimaryTrace;
    referenceSecondaryTrace = p.referenceSecondaryTrace;
    textBright = p.textBright;
    text = p.text;
    textDim = p.textDim;
    buttonText = p.buttonText;
    buttonFill = p.buttonFill;
    headingText = p.headingText;
    swatchOutline = p.swatchOutline;
    spectrumHighlight = p.spectrumHighlight;
    gridLabel = p.gridLabel;
    meterGood = p.meterGood;
}

// A non-finite scale is caught before `jlimit`, because comparisons with NaN would not clamp it.
// Any finite scale is held between minTextScale and maxTextScale.
void setTextScale (float scale) noexcept
{
    if (!std::isfinite (scale))
        textScale = minTextScale;
    else
        textScale = juce::jlimit (minTextScale, maxTextScale, scale);
}

juce::Colour meterGoodColour() noexcept
{
    // A zero meterGood falls back to `builtInMeterGood`, so a palette may leave that slot zero.
    return juce::Colour (meterGood != 0 ? meterGood : builtInMeterGood);
}
} // namespace Theme

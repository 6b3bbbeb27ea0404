#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** A colour theme's id: 0..9, stored as the "uiTheme" setting. Any int is accepted where
    a theme is applied; ids outside 0..9 fall back to the Dark palette. */
using ThemeId = int;

/** The process-wide colour theme and text scale shared by every editor window.

    Plain data with no owner: applying a theme copies one constant palette into the
    current colours, which components read at paint time or copy when re-themed. All of
    it is read and written on the message thread only.
*/
namespace Theme
{
constexpr ThemeId dark = 0;
constexpr ThemeId light = 1;
constexpr ThemeId balanced = 2;
constexpr ThemeId halloween = 3;
constexpr ThemeId merryChristmas = 4;
constexpr ThemeId techno = 5;
constexpr ThemeId drumAndBass = 6;
constexpr ThemeId hipHop = 7;
constexpr ThemeId synthWave = 8;
constexpr ThemeId corvalune = 9;

constexpr int numThemes = 10;
constexpr ThemeId defaultThemeId = balanced;

constexpr float minTextScale = 1.0f;
constexpr float maxTextScale = 1.3f;

/** The in-range loudness colour used when a theme leaves `meterGood` at 0. */
constexpr juce::uint32 builtInMeterGood = 0xFF2EA862u;

/** Twenty ARGB colours (alpha in the top byte), one per role, in the stored slot order. */
struct Palette
{
    juce::uint32 background, surface, grid, outline, plotFrame;
    juce::uint32 primaryTrace, secondaryTrace, accent, referencePrimaryTrace, referenceSecondaryTrace;
    juce::uint32 textBright, text, textDim, buttonText, buttonFill;
    juce::uint32 headingText, swatchOutline, spectrumHighlight, gridLabel;
    /** 0 means "no theme colour": readers use `builtInMeterGood`. */
    juce::uint32 meterGood;
};

/** The constant palette of an id; 0 and every id outside 1..9 give Dark. Any thread. */
const Palette& getPalette (int id) noexcept;

/** Display name of a theme ("Dark", "Merry Christmas", ...); ids outside 0..9 give the
    name of the palette they fall back to. Any thread. */
juce::String getName (int id);

/** Resource name of the theme's built-in skin background, empty for Dark, Light and
    Balanced and for ids outside 0..9. Any thread. */
juce::String getSkinBackgroundName (int id);

/** The order in which the preferences list the themes (not the id order). */
const std::array<ThemeId, numThemes>& getDisplayOrder() noexcept;

/** Stores the id unchanged as `currentThemeId` and copies its palette (as `getPalette`
    resolves it) into the current colours. Notifies and repaints nothing: the caller
    re-themes its components afterwards. Message thread. */
void applyTheme (int id) noexcept;

/** Sets `textScale`: infinite or NaN give 1.0; the value is clamped to 1.0..1.3.
    Notifies nothing. Message thread. */
void setTextScale (float scale) noexcept;

/** The current `meterGood`, or the built-in green when the theme sets none. Message thread. */
juce::Colour meterGoodColour() noexcept;

/** The id last applied; `balanced` before the first `applyTheme`. Message thread. */
extern int currentThemeId;

/** Font height factor, always within 1.0..1.3; 1.0 until `setTextScale`. Message thread. */
extern float textScale;

// The current colours, named like the palette slots; Balanced until a theme is applied.
extern juce::uint32 background, surface, grid, outline, plotFrame;
extern juce::uint32 primaryTrace, secondaryTrace, accent, referencePrimaryTrace, referenceSecondaryTrace;
extern juce::uint32 textBright, text, textDim, buttonText, buttonFill;
extern juce::uint32 headingText, swatchOutline, spectrumHighlight, gridLabel, meterGood;
} // namespace Theme

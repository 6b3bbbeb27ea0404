#pragma once

#include <juce_graphics/juce_graphics.h>

/** The moving parts of the event themes' background pictures (themes 3 to 9), drawn over
    the picture in its 1600 x 900 design canvas: bats, snow and garland lights, laser fan
    and strobe, colour fields with beat sweeps and glitches, lit windows and a turning
    record, sun flash and neon floor, and the orbiting mark with dust and mud.

    Pure functions of theme, time and opacity: particles are placed by `hash01` each frame
    instead of being stored. The one exception is the DnB colour-field layer, a small image
    shared by every caller and re-rendered at most 30 times a second, which a caller may also
    draw into a picture of its own (colourField). The caller supplies the transform from the
    design canvas to its device. Message thread.
*/
namespace SkinAnimations
{
/** Width and height of the design canvas, in its own units. */
constexpr float canvasWidth = 1600.0f;
constexpr float canvasHeight = 900.0f;

/** What a caller that drew part of the overlay itself wants of the rest. */
struct PaintOptions
{
    /** The DnB colour field is already in the caller's picture (see colourField). */
    bool colourFieldDrawn = false;

    /** A veil of `veilColour` at `veilAlpha` that the caller laid over the picture before the
        overlay instead of over both afterwards: every colour of the overlay (and every pixel
        of the DnB layer it draws) is mixed with the veil's colour as the veil would have mixed
        it, so that the result is the same within rounding. Alpha 0: no veil. */
    juce::Colour veilColour;
    juce::uint8 veilAlpha = 0;
};

/** Draws the overlay of `themeId` at `timeSeconds` (taken modulo one day) with every alpha
    multiplied by `opacity`; nothing for opacity <= 0 or a theme without animation. */
void paint (juce::Graphics& g, int themeId, double timeSeconds, float opacity, PaintOptions options = {});

/** The DnB colour field as the overlay draws it at that time and opacity: its layer smoothly
    enlarged to half the design canvas, to be drawn stretched over the whole canvas before the
    rest of the overlay. With a `veil` colour of an alpha above 0, its pixels are mixed with the
    veil's colour as that veil over them would mix them (see PaintOptions). `image` is null for
    any other theme or an opacity <= 0; `generation` changes whenever the field is drawn anew (at
    most 30 times a second) or mixed with another veil. */
struct ColourField
{
    const juce::Image* image = nullptr;
    juce::uint32 generation = 0;
};
ColourField colourField (int themeId, double timeSeconds, float opacity, juce::Colour veil = {});

/** True for the event themes 3 to 9. */
bool isAnimatedTheme (int themeId) noexcept;

/** True where the overlay lies over the whole canvas at every moment (the DnB colour field):
    every pixel under it may change at each step. */
bool coversWholeCanvas (int themeId) noexcept;

/** A hash of x to [0, 1) (one PCG step with its RXS-M-XS output) that places and varies
    the particles. */
float hash01 (juce::uint32 x) noexcept;

/** fmod (a, m) moved into 0..m. */
float wrap (float a, float m) noexcept;

/** Per-theme overlays, `tau` in seconds within the day. */
void paintHalloween (juce::Graphics& g, float tau, float opacity);
void paintChristmas (juce::Graphics& g, float tau, float opacity);
void paintTechno (juce::Graphics& g, float tau, float opacity);
void paintDnB (juce::Graphics& g, float tau, float opacity, PaintOptions options = {});
void paintHipHop (juce::Graphics& g, float tau, float opacity);
void paintSynthWave (juce::Graphics& g, float tau, float opacity);
void paintCorvalune (juce::Graphics& g, float tau, float opacity);

/** Drops the DnB colour-field layer (made again on the next DnB paint). */
void releaseResources();
} // namespace SkinAnimations

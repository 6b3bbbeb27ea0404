/*
 * Draws the animated overlay of each seasonal or genre theme, in canvas units, from a time in
 * seconds and an opacity. `paint` stores the caller's veil in the file-wide `underlaidVeil`,
 * dispatches on the theme id and clears the veil on return. Every colour goes through `rgb`, which
 * mixes in that veil. The drum-and-bass theme also keeps one process-wide low-resolution
 * colour-field layer, redrawn at most about 30 times a second, plus cached smoothed and veiled
 * copies keyed by a generation count. `colourField` hands the smoothed copy to a caller that draws
 * it itself, and `releaseResources` drops the images but keeps the count.
 */
#include "ui/look/SkinAnimations.h"

#include "ui/look/FastPaths.h"
#include "ui/look/SmoothResampler.h"
#include "ui/look/Theme.h"

#include <cmath>
#include <utility>

namespace SkinAnimations
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// Times are wrapped to a day before they become floats, so the float time stays small enough to
// keep sub-frame precision; animations jump once at each wrap.
constexpr double secondsPerDay = 86400.0;

/** An alpha fraction as a byte: clamped to 0..1, rounded. */
juce::uint8 alphaByte (float fraction) noexcept
{
    // Written as a negated comparison so that NaN and negative fractions both give 0; for example
    // 0.5 gives roundToInt (127.5) = 128.
    if (!(fraction > 0.0f))
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (255.0f * fraction);
}

/** The veil the caller laid under the overlay (PaintOptions), for as long as a paint runs.
    Message thread, as every paint. */
struct UnderlaidVeil
{
    juce::uint8 red = 0, green = 0, blue = 0, alpha = 0;

    /** A colour component as the veil over it makes it: mixed towards the veil's by alpha. */
    juce::uint8 mix (juce::uint8 component, juce::uint8 veilComponent) const noexcept
    {
        // The +127 rounds to nearest; at alpha 0 a component of 200 stays (200 * 255 + 127) / 255
        // = 200, and at alpha 255 it becomes the veil's component.
        return (juce::uint8) ((component * (255 - alpha) + veilComponent * alpha + 127) / 255);
    }

    bool operator== (const UnderlaidVeil& other) const noexcept
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
};

// All zero means no veil; `paint` and `colourField` set it only for the length of their work and
// reset it to zero afterwards.
UnderlaidVeil underlaidVeil;

/** A 24-bit RGB colour with a computed alpha (mixed with an underlaid veil's colour). */
juce::Colour rgb (juce::uint32 colour, float alpha) noexcept
{
    // Forced opaque first so the components read back are exactly the 24-bit colour given; the
    // computed alpha replaces the full one at the end.
    auto c = juce::Colour (colour | 0xFF000000u);
    if (underlaidVeil.alpha != 0)
        c = juce::Colour (underlaidVeil.mix (c.getRed(), underlaidVeil.red),
                          underlaidVeil.mix (c.getGreen(), underlaidVeil.green),
                          underlaidVeil.mix (c.getBlue(), underlaidVeil.blue));
    return c.withAlpha (alphaByte (alpha));
}

/** A premultiplied image with every pixel mixed as `rgb` mixes colours under a veil: a colour
    c at alpha a (stored c a) becomes (c + (veil - c) v) a. */
void veilPixels (const juce::Image& source, juce::Image& target)
{
    // Reallocated only when missing or of another size, so the veiled copy is reused from one
    // layer generation to the next; the loop steps four bytes a pixel in both images, as the ARGB
    // layer stores them.
    if (!target.isValid() || target.getBounds() != source.getBounds())
        target = juce::Image (juce::Image::ARGB, source.getWidth(), source.getHeight(), false,
                              juce::SoftwareImageType());

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
    const auto& v = underlaidVeil;
    // `keep` is the share of the pixel's own colour left under the veil.
    const auto keep = 255 - v.alpha;
    for (int y = 0; y < from.height; ++y)
    {
        const auto* in = from.getLinePointer (y);
        auto* out = to.getLinePointer (y);
        for (int x = 0; x < from.width; ++x, in += 4, out += 4)
        {
            const auto a = in[juce::PixelARGB::indexA];
            const auto veiled = [&] (int index, juce::uint8 veilComponent)
            { return (juce::uint8) ((in[index] * keep + veilComponent * v.alpha * a / 255 + 127) / 255); };
            out[juce::PixelARGB::indexA] = a;
            out[juce::PixelARGB::indexR] = veiled (juce::PixelARGB::indexR, v.red);
            out[juce::PixelARGB::indexG] = veiled (juce::PixelARGB::indexG, v.green);
            out[juce::PixelARGB::indexB] = veiled (juce::PixelARGB::indexB, v.blue);
        }
    }
}

/** The particle property (k, j) of element i. */
float r (int i, juce::uint32 k, juce::uint32 j) noexcept
{
    // Deterministic, so each particle keeps the same value for a given (k, j) from frame to frame;
    // the result is in 0..1 as `hash01` returns it.
    return hash01 (k * (juce::uint32) i + j);
}

//==============================================================================
// Halloween

struct Bat
{
    // x0 is where the bat starts along its wrapped path, y0 its mean height, speed in units per
    // second, size scales its span (30 units at 1.0), phase offsets both its bobbing and its
    // flapping.
    float x0, y0, speed, size, phase;
};

constexpr Bat bats[] {{100, 300, 34, 1.0f, 0},
                      {700, 140, 26, 0.7f, 1.7f},
                      {1300, 360, 30, 0.85f, 3.1f},
                      {1000, 220, 22, 0.6f, 4.4f}};

// x, y is the body's centre, v the span of one wing and top the height of the wingtips, which
// `paintHalloween` raises and lowers to flap.
juce::Path makeBat (float x, float y, float v, float top)
{
    juce::Path path;
    // The body is an ellipse 0.36 v wide and 0.3 v tall, centred a little below the wing roots.
    path.addEllipse (x - 0.18f * v, y - 0.12f * v, 0.36f * v, 0.3f * v);

    // side -1 is the left wing, +1 the right; w flips every horizontal offset.
    for (auto side : {-1.0f, 1.0f})
    {
        const auto w = side * v;
        // The outline: start, then (control, end) of three quadratic segments.
        const juce::Point<float> points[] {{x, y},
                                           {x + 0.5f * w, top},
                                           {x + 1.1f * w, top + 0.1f * v},
                                           {x + 0.7f * w, y + 0.05f * v},
                                           {x + 0.45f * w, y + 0.15f * v},
                                           {x + 0.25f * w, y + 0.02f * v},
                                           {x, y + 0.1f * v}};

        // Mirrored, the left wing would turn against the body, and the non-zero fill would cut
        // a hole where they overlap; traced backwards it turns like the body and the right wing.
        if (side < 0.0f)
        {
            path.startNewSubPath (points[6]);
            path.quadraticTo (points[5], points[4]);
            path.quadraticTo (points[3], points[2]);
            path.quadraticTo (points[1], points[0]);
        }
        else
        {
            path.startNewSubPath (points[0]);
            path.quadraticTo (points[1], points[2]);
            path.quadraticTo (points[3], points[4]);
            path.quadraticTo (points[5], points[6]);
        }
        // Closing returns each wing's outline to its start on the body's centre line.
        path.closeSubPath();
    }

    return path;
}

//==============================================================================
// Merry Christmas

struct Light
{
    float x, y;
    juce::uint32 colour;
};

// Colours are 24-bit RGB; `rgb` gives each light its alpha when drawn.
constexpr Light garland[] {{1010, 620, 0xFF4A50}, {1060, 600, 0xFFD66B}, {1095, 625, 0x7FD0FF},
                           {975, 705, 0xFFD66B},  {1030, 690, 0x7FD0FF}, {1090, 680, 0xFF4A50},
                           {1130, 705, 0xFFD66B}, {945, 790, 0xFF4A50},  {1000, 775, 0xFFD66B},
                           {1060, 765, 0xFF4A50}, {1115, 775, 0x7FD0FF}, {1160, 795, 0xFFD66B}};

// The number of flakes `paintChristmas` places by `r (i, …)`, each with its own size, speed, drift
// and alpha.
constexpr int numSnowflakes = 70;

//==============================================================================
// Techno

constexpr juce::Point<float> rigOrigin {800.0f, 40.0f};
// Long enough for a beam from the rig to run past the canvas edges at the angles `paintTechno`
// uses.
constexpr float beamLength = 1300.0f;

void drawBeam (juce::Graphics& g, float angle, float width)
{
    // The angle is measured from straight down: 0 points down, positive angles swing towards +x.
    g.drawLine (rigOrigin.x, rigOrigin.y, rigOrigin.x + beamLength * std::sin (angle),
                rigOrigin.y + beamLength * std::cos (angle), width);
}

/** The strobe: four flashes 0.4 s apart from 8 s into every 12 s, each decaying in 0.06 s. */
float strobe (float tau)
{
    // For example tau 8.5 gives p 0.5, the second flash 0.1 s old, and exp (-0.1 / 0.06) ≈ 0.19;
    // at p 1.6 (tau 9.6) the window has closed and the strobe is 0.
    const auto p = wrap (tau, 12.0f) - 8.0f;
    return (p >= 0.0f && p < 1.6f) ? std::exp (-wrap (p, 0.4f) / 0.06f) : 0.0f;
}

//==============================================================================
// DnB

struct FieldBlob
{
    juce::uint32 colour;
    // x, y is the blob's mean centre, ax, ay how far it swings, tx, ty the periods of those swings
    // in seconds, radius its size, alphaFactor its centre alpha before opacity, and sway its share
    // of the drift common to all blobs.
    float x, y, ax, ay, tx, ty, radius, alphaFactor, sway;
};

constexpr FieldBlob colourFields[] {{0x0F6B3A, 1300, 220, 220, 160, 25, 21, 820, 0.45f, 0.25f},
                                    {0x00A6B4, 700, 160, 300, 120, 23, 19, 760, 0.38f, 0.3f},
                                    {0xFF5A1F, 260, 760, 240, 160, 21, 24, 700, 0.36f, 0.35f},
                                    {0xFFB000, 420, 320, 320, 200, 17, 22, 560, 0.55f, 0.8f},
                                    {0x00FF9C, 1150, 580, 300, 220, 19, 15, 520, 0.48f, 0.9f},
                                    {0xFFB000, 1350, 760, 220, 140, 16, 20, 420, 0.4f, 0.85f}};

// Glows take these colours in turn, by index modulo 3.
constexpr juce::uint32 glowColours[] {0x00FF9C, 0xFFB000, 0xFFD27A};
constexpr int numGlows = 10;

constexpr int layerWidth = 240;
constexpr int layerHeight = 135;
constexpr float barSeconds = 1.3793104f;
// Exactly four times `barSeconds`; `paintDnB` numbers groups by floor (tau / groupSeconds).
constexpr float groupSeconds = 5.5172415f; // four bars

enum class Beat
{
    // A hit draws glitch slices of the colour-field layer; a sweep draws a band crossing the
    // canvas.
    hit,
    sweep
};

struct BeatEntry
{
    float offsetBars;
    Beat kind;
};

// Offsets are in bars from the start of a group: two hits and two sweeps per group.
constexpr BeatEntry beatPattern[] {
    {0.0f, Beat::hit}, {1.0f, Beat::sweep}, {2.5f, Beat::hit}, {3.0f, Beat::sweep}};

constexpr juce::uint32 dnbGreen = 0x00FF9C;
constexpr juce::uint32 dnbAmber = 0xFFB000;

/** The process-wide colour-field layer and the time and opacity it was last drawn for. */
struct ColourFieldLayer
{
    // An ARGB image of layerWidth by layerHeight, allocated on the first update; time and opacity
    // start at -1 so the first update draws it.
    juce::Image image;
    float time = -1.0f;
    float opacity = -1.0f;
    // Counts redraws; it only grows, and it is what the cached copies below are compared with.
    juce::uint32 generation = 0;

    // The layer smoothly enlarged to half the canvas, made when first asked for after the layer
    // changed: plain, or with its pixels mixed with an underlaid veil's colour (then also the
    // layer itself, for the glitch slices).
    juce::Image smoothed, veiledImage, veiledSmoothed;
    juce::uint32 smoothedGeneration = 0, veiledGeneration = 0, veiledSmoothedGeneration = 0;
    // The veil the two veiled copies were mixed with; a different veil makes both stale.
    UnderlaidVeil veiledWith;
};

constexpr int smoothedWidth = 800;
constexpr int smoothedHeight = 450;

ColourFieldLayer& colourFieldLayer()
{
    // A function-local static: created on first use and shared by every paint and by
    // `colourField`.
    static ColourFieldLayer layer;
    return layer;
}

/** A radial glow given in canvas units, drawn `scale` times as large. */
void fillRadialGlow (juce::Graphics& g, float cx, float cy, float radius, juce::ColourGradient gradient,
                     float scale = 1.0f)
{
    // Only the geometry scales; the gradient's colours and stops stay as given.
    gradient.point1 *= scale;
    gradient.point2 *= scale;
    g.setGradientFill (gradient);
    g.fillEllipse (scale * (cx - radius), scale * (cy - radius), scale * 2.0f * radius,
                   scale * 2.0f * radius);
}

// The layer is the canvas at one scale on both axes (240 / 1600 = 135 / 900).
constexpr float layerScale = (float) layerWidth / canvasWidth;
static_assert (layerWidth * 900 == layerHeight * 1600, "the layer keeps the canvas's proportions");

void renderColourFields (juce::Image& image, float tau, float opacity)
{
    // The glows are placed in the layer's pixels rather than through a scaling context: the
    // framework then fills a radial gradient without transforming every pixel back.
    image.clear (image.getBounds());
    juce::Graphics g (image);

    // With e = 2π tau, sin (e / 19) repeats every 19 s; gx, gy is a slow drift shared by every
    // blob and glow.
    const auto e = twoPi * tau;
    const auto gx = 180.0f * std::sin (e / 19.0f);
    const auto gy = 100.0f * std::sin (e / 27.0f + 0.9f);

    for (int q = 0; q < (int) std::size (colourFields); ++q)
    {
        const auto& f = colourFields[q];
        // h offsets each blob's phase so no two move in step.
        const auto h = 1.7f * (float) q;
        const auto cx = f.x + f.ax * std::sin (e / f.tx + h) + f.sway * gx;
        const auto cy = f.y + f.ay * std::sin (e / f.ty + 0.6f * h) + f.sway * gy;
        // The radius breathes by up to 12 % either way.
        const auto radius = f.radius * (1.0f + 0.12f * std::sin (e / (0.7f * f.tx) + h));

        // Full alpha (alphaFactor times opacity) at the centre, 0.45 of it at 0.45 of the radius,
        // transparent at the edge.
        juce::ColourGradient gradient (rgb (f.colour, f.alphaFactor * opacity), cx, cy, rgb (f.colour, 0.0f),
                                       cx + radius, cy, true);
        gradient.addColour (0.45, rgb (f.colour, 0.45f * f.alphaFactor * opacity));
        fillRadialGlow (g, cx, cy, radius, gradient, layerScale);
    }

    for (int i = 0; i < numGlows; ++i)
    {
        // Glow radii lie in 50..120 units.
        const auto m = 50.0f + 70.0f * r (i, 7, 3);
        // Positions wrap over the canvas plus 4 m, then shift by 2 m, so a glow leaves wholly past
        // one edge before it enters at the other: with m 100 its centre runs from -200 to the
        // width plus 200.
        const auto w = canvasWidth + 4.0f * m;
        const auto h = canvasHeight + 4.0f * m;
        const auto cx =
            wrap (w * r (i, 3, 1) + 60.0f * (r (i, 11, 5) - 0.5f) * tau + 2.2f * gx, w) - 2.0f * m;
        const auto cy =
            wrap (h * r (i, 5, 2) + 30.0f * (r (i, 13, 9) - 0.5f) * tau + 2.2f * gy, h) - 2.0f * m;
        const auto colour = glowColours[i % 3];

        fillRadialGlow (g, cx, cy, m,
                        juce::ColourGradient (rgb (colour, (0.3f + 0.25f * r (i, 17, 4)) * opacity), cx, cy,
                                              rgb (colour, 0.0f), cx + m, cy, true),
                        layerScale);
    }
}

void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    // Stretch to fit maps the whole image onto the area, ignoring its proportions.
    g.drawImageTransformed (image, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                       .getTransformToFit (image.getBounds().toFloat(), area));
}

void drawSweepBand (juce::Graphics& g, float age, bool downward, float duration, juce::uint32 colour,
                    float opacity)
{
    // A band lasts `duration` seconds and draws nothing after.
    if (age >= duration)
        return;

    // f runs from 1 to 0 over the band's life; downward the line sits at H (1 - f²), upward at H
    // f², both fastest at the start; for example halfway through, f 0.5, a downward band is three
    // quarters of the way down.
    const auto f = 1.0f - age / duration;
    // k dims the band to 0.4 of its brightness by the end.
    const auto k = 1.0f - 0.6f * age / duration;
    const auto y = downward ? canvasHeight * (1.0f - f * f) : canvasHeight * f * f;
    // The 160-unit tail trails behind the line, fading from the colour at the line to transparent.
    const auto tail = downward ? y - 160.0f : y + 160.0f;

    g.setGradientFill (juce::ColourGradient (rgb (colour, 0.3f * k * opacity), 0.0f, y, rgb (colour, 0.0f),
                                             0.0f, tail, false));
    // jmin puts the rectangle's top at whichever of line and tail is higher.
    g.fillRect (0.0f, juce::jmin (y, tail), canvasWidth, 160.0f);

    // A bright 3-unit core over a wider 10-unit coloured stripe, both fading with k.
    g.setColour (rgb (0xFFFFFF, 0.85f * k * opacity));
    g.fillRect (0.0f, y - 1.5f, canvasWidth, 3.0f);
    g.setColour (rgb (colour, 0.5f * k * opacity));
    g.fillRect (0.0f, y - 5.0f, canvasWidth, 10.0f);
}

/** Smoothly enlarges the layer to half the canvas. */
void smoothLayer (const juce::Image& layer, juce::Image& smoothed)
{
    // Allocated once at the fixed smoothed size and reused for every later enlargement.
    if (!smoothed.isValid())
        smoothed =
            juce::Image (juce::Image::ARGB, smoothedWidth, smoothedHeight, true, juce::SoftwareImageType());

    // Made once for every picture that shows this frame; each then only enlarges it further,
    // which on a blur this soft shows no steps.
    if (FastPaths::uses (FastPaths::smoothStretch))
    {
        SmoothResampler::stretch (layer, smoothed);
    }
    else
    {
        // Cleared first because drawing an image blends it over what is already there.
        smoothed.clear (smoothed.getBounds());
        juce::Graphics g (smoothed);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (layer, smoothed.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
}

/** The layer's image (or its smooth enlargement) as the overlay draws it: mixed with the veil's
    colour while a veil lies under the overlay. Each is made when first asked for after the
    layer or the veil changed. */
const juce::Image& layerAsDrawn (bool smoothed)
{
    auto& layer = colourFieldLayer();
    // Before the first update or after `releaseResources` the invalid layer is returned as it is,
    // and callers check it.
    if (!layer.image.isValid())
        return layer.image;

    if (underlaidVeil.alpha == 0)
    {
        if (!smoothed)
            return layer.image;
        // Rebuilt only when the layer was redrawn since the last enlargement, so several paints in
        // one frame share one enlargement.
        if (layer.smoothedGeneration != layer.generation || !layer.smoothed.isValid())
        {
            smoothLayer (layer.image, layer.smoothed);
            layer.smoothedGeneration = layer.generation;
        }
        return layer.smoothed;
    }

    if (!(layer.veiledWith == underlaidVeil))
    {
        layer.veiledWith = underlaidVeil;
        // Zero differs from any generation the layer has once drawn, so both veiled copies are
        // remade with the new veil.
        layer.veiledGeneration = layer.veiledSmoothedGeneration = 0;
    }

    if (layer.veiledGeneration != layer.generation || !layer.veiledImage.isValid())
    {
        veilPixels (layer.image, layer.veiledImage);
        layer.veiledGeneration = layer.generation;
    }
    if (!smoothed)
        return layer.veiledImage;

    // The smooth enlargement is a weighted sum of neighbours, so enlarging the veiled layer is
    // veiling the enlarged one.
    if (layer.veiledSmoothedGeneration != layer.generation || !layer.veiledSmoothed.isValid())
    {
        smoothLayer (layer.veiledImage, layer.veiledSmoothed);
        layer.veiledSmoothedGeneration = layer.generation;
    }
    return layer.veiledSmoothed;
}

void drawGlitchSlices (juce::Graphics& g, float age, int number, int count, float duration, float amplitude,
                       float opacity)
{
    const auto& layer = layerAsDrawn (false);

    if (age >= duration || !layer.isValid() || count <= 0)
        return;

    const auto f = 1.0f - age / duration;
    // sy converts canvas heights into layer rows.
    const auto sy = (float) layer.getHeight() / canvasHeight;

    for (int j = 0; j < count; ++j)
    {
        // Seeded by the hit's number and the slice index, so each slice keeps its place, height
        // and shift for the whole of its burst.
        auto q = [&] (juce::uint32 v)
        { return hash01 (41u * (juce::uint32) number + 13u * (juce::uint32) j + v); };
        // Slices are 14..84 units high, start 40..820 units down and shift by up to `amplitude`
        // either way.
        const auto h = 14.0f + 70.0f * q (2);
        const auto shift = 2.0f * amplitude * (q (3) - 0.5f);
        const auto y = 40.0f + 780.0f * q (1);

        {
            juce::Graphics::ScopedSaveState state (g);
            // The clip confines the shifted copy to the slice's own band of the canvas; opacity f
            // fades it out over the burst.
            g.reduceClipRegion (0, juce::roundToInt (y), (int) canvasWidth, juce::roundToInt (h));
            g.setOpacity (f);
            // The layer rows under the slice, at least one, kept within the layer so a slice near
            // an edge still finds rows.
            const auto rows = juce::Rectangle<int> (0, juce::roundToInt (y * sy), layer.getWidth(),
                                                    juce::jmax (1, juce::roundToInt (h * sy)))
                                  .getIntersection (layer.getBounds());
            if (!rows.isEmpty())
                drawStretched (g, layer.getClippedImage (rows), {shift, y, canvasWidth, h});
        }

        // A tint, offset by half the shift, in green or amber by the slice's hash.
        g.setColour (rgb (q (4) > 0.5f ? dnbGreen : dnbAmber, 0.18f * f * opacity));
        g.fillRect (0.5f * shift, y, canvasWidth, h);

        // Amber along the slice's top edge, green along its bottom.
        g.setColour (rgb (dnbAmber, 0.7f * f * opacity));
        g.fillRect (0.0f, y, canvasWidth, 2.0f);
        g.setColour (rgb (dnbGreen, 0.7f * f * opacity));
        g.fillRect (0.0f, y + h - 2.0f, canvasWidth, 2.0f);
    }
}

void drawBeatGroup (juce::Graphics& g, int n, float tau, float opacity)
{
    const auto start = (float) n * groupSeconds;
    // Kept in 0..7 for negative n too: n -1 gives (-1 + 8) % 8 = 7.
    const auto bar = ((n % 8) + 8) % 8;
    // Sweeps are counted before the age test, so whether a sweep is the first or second of its
    // group, and so its direction and colour, is fixed by the pattern, not by the time.
    int sweeps = 0;

    for (int index = 0; index < (int) std::size (beatPattern); ++index)
    {
        const auto& entry = beatPattern[index];
        const auto age = tau - (start + entry.offsetBars * barSeconds);

        if (entry.kind == Beat::sweep)
            ++sweeps;

        if (age < 0.0f)
            continue;

        if (entry.kind == Beat::sweep)
        {
            // The first sweep of a group runs downward in green, the second upward in amber.
            const auto odd = (sweeps % 2) == 1;
            drawSweepBand (g, age, odd, 0.5f, odd ? dnbGreen : dnbAmber, opacity);
        }
        else
        {
            // Only the first hit of every eighth group is a big burst: 9 slices for 0.35 s
            // shifting up to 90 units, against 3 slices for 0.16 s up to 45.
            const auto big = bar == 0 && index == 0;
            // The pattern has fewer than eight entries, so 8 n + index is distinct for every hit
            // and seeds its slices differently.
            drawGlitchSlices (g, age, 8 * n + index, big ? 9 : 3, big ? 0.35f : 0.16f, big ? 90.0f : 45.0f,
                              opacity);
        }
    }

    // Every eighth group also opens with a pair of sweeps, one down in green and one up in amber.
    if (bar == 0 && tau - start >= 0.0f)
    {
        drawSweepBand (g, tau - start, true, 0.45f, dnbGreen, opacity);
        drawSweepBand (g, tau - start, false, 0.45f, dnbAmber, opacity);
    }
}

/** The shared layer, drawn anew when the time moved by 1/30 s or more or the opacity changed. */
ColourFieldLayer& updatedColourFieldLayer (float tau, float opacity)
{
    auto& layer = colourFieldLayer();

    if (!layer.image.isValid())
        layer.image =
            juce::Image (juce::Image::ARGB, layerWidth, layerHeight, true, juce::SoftwareImageType());

    // The absolute difference also redraws when the time jumps backwards, as at the daily wrap.
    if (std::abs (tau - layer.time) >= 1.0f / 30.0f || opacity != layer.opacity)
    {
        // Every paint shares the layer, veiled or not: it is drawn without the veil of the paint
        // that happens to draw it, which layerAsDrawn mixes in for those that lay one under.
        const auto veil = std::exchange (underlaidVeil, {});
        renderColourFields (layer.image, tau, opacity);
        underlaidVeil = veil;
        layer.time = tau;
        layer.opacity = opacity;
        // Bumping the generation makes every cached copy stale.
        ++layer.generation;
    }

    return layer;
}

//==============================================================================
// Hip-Hop

struct Window
{
    float x, y;
    juce::uint32 colour;
};

constexpr juce::uint32 amber = 0xFFC531;
constexpr juce::uint32 violet = 0xB86BFF;

// Each window is an 8 by 10 rectangle lit on its own cycle in `paintHipHop`.
constexpr Window windows[] {{105, 340, amber},  {125, 380, amber},   {290, 290, amber},  {315, 350, amber},
                            {490, 330, amber},  {690, 250, amber},   {720, 310, amber},  {700, 400, amber},
                            {890, 300, amber},  {1090, 270, amber},  {1120, 340, amber}, {1290, 330, amber},
                            {1500, 360, amber}, {1540, 420, amber},  {380, 390, violet}, {790, 370, violet},
                            {980, 420, violet}, {1190, 380, violet}, {1380, 430, violet}};

constexpr juce::Point<float> recordCentre {1240.0f, 760.0f};
constexpr float recordHighlightRadius = 88.0f;

//==============================================================================
// SynthWave

constexpr juce::Point<float> sunCentre {800.0f, 420.0f};
// Each pair is the top and the height of a band cut out of the sun's disc.
constexpr int sunStripes[][2] {{440, 6}, {470, 9}, {500, 12}, {532, 15}, {566, 18}, {600, 40}};

float flashEnvelope (float tau)
{
    const auto p = wrap (tau, 10.0f);
    // A 10 s cycle: a linear rise over 0.15 s, then exponential decay with a 0.8 s time constant;
    // for example 0.95 s in it is exp (-1) ≈ 0.37, and it falls below the 0.01 `paintSynthWave`
    // draws at after about 3.8 s.
    return p < 0.15f ? p / 0.15f : std::exp (-(p - 0.15f) / 0.8f);
}

//==============================================================================
// Corvalune

constexpr juce::Point<float> markCentre {800.0f, 450.0f};

struct Bar
{
    // x0 and x1 are the bar's top corners, yTop and yBottom its top and bottom, all relative to
    // the mark's centre before `markPoint` scales them.
    float x0, x1, yTop, yBottom;
};

constexpr Bar markBars[] {
    {-78, 110, -125, -72}, {-118, 200, -60, -7}, {-160, 158, 8, 60}, {-70, 112, 73, 125}};

struct MudDrop
{
    float x, y, size, period, phase;
};

// size is the drop's width, period the seconds of its cycle and phase a time offset into it.
constexpr MudDrop mudDrops[] {
    {1040, 760, 9, 5.5f, 0}, {975, 805, 7, 7, 2.1f}, {1088, 685, 6, 6.3f, 4}, {1010, 752, 5, 8.2f, 1.2f}};

juce::Point<float> markPoint (float u, float v)
{
    // Mark units are scaled by 1.2 about the mark's centre.
    return {markCentre.x + 1.2f * u, markCentre.y + 1.2f * v};
}

juce::Path makeBarsPath()
{
    // Each bar slants: its foot sits 37 units left of its head.
    juce::Path path;
    for (const auto& bar : markBars)
    {
        path.startNewSubPath (markPoint (bar.x0, bar.yTop));
        path.lineTo (markPoint (bar.x1, bar.yTop));
        path.lineTo (markPoint (bar.x1 - 37.0f, bar.yBottom));
        path.lineTo (markPoint (bar.x0 - 37.0f, bar.yBottom));
        path.closeSubPath();
    }
    return path;
}

void drawOrbitRing (juce::Graphics& g, float radius, int arcs, float arcLength, float start, float width,
                    float alpha)
{
    juce::Path ring;
    for (int j = 0; j < arcs; ++j)
    {
        // Arcs start evenly spaced round the ring, turned together by `start`; arcLength is in
        // radians.
        const auto from = twoPi * (float) j / (float) arcs + start;
        // Each arc begins a new sub-path, so the stroke leaves gaps between them.
        ring.addCentredArc (markCentre.x, markCentre.y, radius, radius, 0.0f, from, from + arcLength, true);
    }

    g.setColour (rgb (0xFFFFFF, alpha));
    g.strokePath (ring,
                  juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawMudDrips (juce::Graphics& g, float tau, float opacity)
{
    constexpr juce::uint32 mud = 0x3E2A72;
    constexpr float fallSeconds = 0.7f;

    for (const auto& drop : mudDrops)
    {
        // Each drop grows for all but the last 0.7 s of its period, then falls; with period 5.5 it
        // grows for 4.8 s.
        const auto p = wrap (tau + drop.phase, drop.period);
        const auto growSeconds = drop.period - fallSeconds;

        if (p < growSeconds)
        {
            const auto q = p / growSeconds;
            // While it grows the drop widens from 0.3 to 0.85 of its size and stretches downward.
            const auto h = drop.size * (0.3f + 0.55f * q);
            g.setColour (rgb (mud, opacity));
            g.fillEllipse (drop.x - h, drop.y - 0.6f * h, 2.0f * h, 2.0f * h * (1.0f + 0.4f * q));
        }
        else
        {
            // While it falls it drops 260 units along fall², fading as 1 - fall².
            const auto fall = (p - growSeconds) / fallSeconds;
            const auto e = 0.8f * drop.size;
            g.setColour (rgb (mud, (1.0f - fall * fall) * opacity));
            g.fillEllipse (drop.x - 0.8f * e, drop.y + 260.0f * fall * fall, 1.6f * e,
                           e * (2.0f + 1.5f * fall));
        }
    }
}
} // namespace

//==============================================================================
float hash01 (juce::uint32 x) noexcept
{
    // Unsigned arithmetic wraps modulo 2^32, so every input gives a defined result.
    const juce::uint32 state = x * 747796405u + 2891336453u;
    const juce::uint32 word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    // 24 bits over 2^24 lies in 0..1 with 1 excluded, and every such value is exact in a float.
    return (float) (((word >> 22u) ^ word) & 0xFFFFFFu) / 16777216.0f;
}

float wrap (float a, float m) noexcept
{
    const auto result = std::fmod (a, m);
    // fmod keeps the sign of a, so a negative remainder is moved up by m: wrap (-1, 12) gives 11.
    return result < 0.0f ? result + m : result;
}

bool isAnimatedTheme (int themeId) noexcept
{
    // Every id from halloween to corvalune inclusive counts as animated.
    return themeId >= Theme::halloween && themeId <= Theme::corvalune;
}

bool coversWholeCanvas (int themeId) noexcept
{
    // Only drum and bass draws over the whole canvas, with its colour field.
    return themeId == Theme::drumAndBass;
}

void paint (juce::Graphics& g, int themeId, double timeSeconds, float opacity, PaintOptions options)
{
    // Negated so that NaN draws nothing too.
    if (!(opacity > 0.0f))
        return;

    const auto tau = (float) std::fmod (timeSeconds, secondsPerDay);

    // Every colour of this paint is mixed with the underlaid veil's, and no other paint's.
    const auto veil = options.veilColour;
    // The veil's alpha comes from the options, not from the veil colour's own alpha.
    underlaidVeil = {veil.getRed(), veil.getGreen(), veil.getBlue(), options.veilAlpha};
    // The destructor clears the veil on every way out of this paint, so colours made outside a
    // paint are never mixed.
    const struct Restore
    {
        ~Restore() { underlaidVeil = {}; }
    } restore;

    switch (themeId)
    {
        case Theme::halloween:
            paintHalloween (g, tau, opacity);
            break;
        case Theme::merryChristmas:
            paintChristmas (g, tau, opacity);
            break;
        case Theme::techno:
            paintTechno (g, tau, opacity);
            break;
        case Theme::drumAndBass:
            paintDnB (g, tau, opacity, options);
            break;
        case Theme::hipHop:
            paintHipHop (g, tau, opacity);
            break;
        case Theme::synthWave:
            paintSynthWave (g, tau, opacity);
            break;
        case Theme::corvalune:
            paintCorvalune (g, tau, opacity);
            break;
        // Any other id draws nothing.
        default:
            break;
    }
}

void paintHalloween (juce::Graphics& g, float tau, float opacity)
{
    // The moon glow pulses on a 9 s cycle between 0.1 and 0.2 of the opacity.
    const auto moonPulse = 0.5f + 0.5f * std::sin (twoPi * tau / 9.0f);
    g.setColour (rgb (0xFFB347, opacity * (0.1f + 0.1f * moonPulse)));
    g.fillEllipse (1010.0f, 10.0f, 380.0f, 380.0f);

    // One colour for every bat, set once before the loop.
    g.setColour (rgb (0x0A0610, 0.95f * opacity));

    for (const auto& bat : bats)
    {
        // Bats fly to the right and re-enter at x = -150.
        const auto x = wrap (bat.speed * tau + bat.x0, 1900.0f) - 150.0f;
        const auto y = bat.y0 + 28.0f * std::sin (0.6f * tau + bat.phase);
        const auto v = 30.0f * bat.size;
        // flap runs from 0.35 to 1, twice per cycle of the sine, raising the wingtips 0.21 v to
        // 0.6 v above the body.
        const auto flap = 0.35f + 0.65f * std::abs (std::sin (2.4f * tau + bat.phase));
        g.fillPath (makeBat (x, y, v, y - 0.6f * v * flap));
    }
}

void paintChristmas (juce::Graphics& g, float tau, float opacity)
{
    for (int i = 0; i < numSnowflakes; ++i)
    {
        const auto radius = 1.5f + 2.5f * r (i, 11, 3);
        const auto fallSpeed = 14.0f + 26.0f * r (i, 7, 5);
        // Flakes fall 14..40 units a second and wrap over 960 units, starting 30 above the top so
        // each enters from out of sight.
        const auto y = wrap (fallSpeed * tau + 960.0f * r (i, 3, 2), 960.0f) - 30.0f;
        const auto drift =
            (8.0f + 22.0f * r (i, 13, 9)) * std::sin ((0.3f + 0.4f * r (i, 1, 0)) * tau + (float) i);
        const auto x = canvasWidth * r (i, 3, 1) + drift;

        g.setColour (rgb (0xFFFFFF, (0.45f + 0.45f * r (i, 17, 0)) * opacity));
        g.fillEllipse (x - radius, y - radius, 2.0f * radius, 2.0f * radius);
    }

    for (int c = 0; c < (int) std::size (garland); ++c)
    {
        const auto& light = garland[c];
        // Each light twinkles on the same rhythm, offset by its index.
        const auto twinkle = 0.5f + 0.5f * std::sin (1.9f * (float) c + 1.3f * tau);
        g.setColour (rgb (light.colour, 0.85f * twinkle * opacity));
        g.fillEllipse (light.x - 5.0f, light.y - 5.0f, 10.0f, 10.0f);
    }
}

void paintTechno (juce::Graphics& g, float tau, float opacity)
{
    const auto s = strobe (tau);
    // At the peak of a flash the beams are 2.2 times as bright and 3.5 units wide instead of 2.
    const auto k = 1.0f + 1.2f * s;
    const auto width = 2.0f + 1.5f * s;

    g.setColour (rgb (0x39FF14, 0.35f * k * opacity));
    // Eight green beams 0.3 rad apart, swaying together by up to 0.22 rad over 16 s.
    for (int i = 0; i < 8; ++i)
        drawBeam (g, 0.3f * (float) i - 1.05f + 0.22f * std::sin (twoPi * tau / 16.0f), width);

    g.setColour (rgb (0x00E5FF, 0.25f * k * opacity));
    // Four cyan beams 0.6 rad apart, swaying on their own 21 s cycle.
    for (int j = 0; j < 4; ++j)
        drawBeam (g, 0.6f * (float) j - 0.9f + 0.22f * std::sin (twoPi * tau / 21.0f + 2.0f), width);

    if (s > 0.01f)
    {
        g.setColour (rgb (0xF2FBFF, 0.6f * s * opacity));
        g.fillEllipse (730.0f, -10.0f, 140.0f, 100.0f);
        // The wash over the whole canvas reaches an alpha of at most 0.09.
        g.setColour (rgb (0xE8F4FF, juce::jmin (0.25f * opacity, 0.09f) * s));
        g.fillRect (0.0f, 0.0f, canvasWidth, canvasHeight);
    }
}

ColourField colourField (int themeId, double timeSeconds, float opacity, juce::Colour veil)
{
    // Any other theme, or no opacity, gives an empty field.
    if (themeId != Theme::drumAndBass || !(opacity > 0.0f))
        return {};

    const auto tau = (float) std::fmod (timeSeconds, secondsPerDay);
    auto& layer = updatedColourFieldLayer (tau, opacity);
    // Unlike `paint`, the veil's alpha here is the colour's own.
    underlaidVeil = {veil.getRed(), veil.getGreen(), veil.getBlue(), veil.getAlpha()};
    const auto& smoothed = layerAsDrawn (true);
    // Reset at once, so the veil of this call reaches no paint.
    underlaidVeil = {};
    // The generation tells the field's pixels apart: the layer's, with the veil it was mixed with.
    return {&smoothed, layer.generation * 256u + veil.getAlpha()};
}

void paintDnB (juce::Graphics& g, float tau, float opacity, PaintOptions options)
{
    // Updated even when the caller drew the field, since the glitch slices read the layer.
    updatedColourFieldLayer (tau, opacity);

    // Drawn here only when the caller has not already drawn the field from `colourField`.
    if (!options.colourFieldDrawn)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        drawStretched (g, layerAsDrawn (true), {0.0f, 0.0f, canvasWidth, canvasHeight});
    }

    // Two groups, so that an effect begun at the end of the last one finishes.
    const auto group = (int) std::floor (tau / groupSeconds);
    // group - 1 may be -1 near tau 0; `drawBeatGroup` handles negative numbers.
    for (int n = group - 1; n <= group; ++n)
        drawBeatGroup (g, n, tau, opacity);
}

void paintHipHop (juce::Graphics& g, float tau, float opacity)
{
    for (int b = 0; b < (int) std::size (windows); ++b)
    {
        // Each window gets a period of 5..11 s and a phase from its index.
        const auto period = 5.0f + 6.0f * hash01 (5u * (juce::uint32) b + 1u);
        const auto cycle = wrap (hash01 (9u * (juce::uint32) b + 4u) + tau / period, 1.0f);

        if (cycle < 0.78f)
        {
            // A window is lit for 78 % of its cycle, fading in and out over the first and last
            // 1/12 of the cycle; for example cycle 0.04 gives 12 * 0.04 = 0.48.
            const auto fade = juce::jmin (1.0f, 12.0f * juce::jmin (cycle, 0.78f - cycle));
            g.setColour (rgb (windows[b].colour, fade * 0.6f * opacity));
            g.fillRect (windows[b].x, windows[b].y, 8.0f, 10.0f);
        }
    }

    juce::Path highlights;
    // Two 0.6 rad highlights on opposite sides of the record, turning 0.6 rad a second.
    for (auto start : {0.6f * tau, 0.6f * tau + pi})
        highlights.addCentredArc (recordCentre.x, recordCentre.y, recordHighlightRadius,
                                  recordHighlightRadius, 0.0f, start, start + 0.6f, true);

    g.setColour (rgb (0xF0E6D2, 0.3f * opacity));
    g.strokePath (highlights,
                  juce::PathStrokeType (6.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintSynthWave (juce::Graphics& g, float tau, float opacity)
{
    // The halo pulses on an 8 s cycle.
    const auto halo = 0.5f + 0.5f * std::sin (twoPi * tau / 8.0f);
    g.setColour (rgb (0xFF2FB9, opacity * (0.08f + 0.1f * halo)));
    g.fillEllipse (540.0f, 160.0f, 520.0f, 520.0f);

    const auto flash = flashEnvelope (tau);

    if (flash > 0.01f)
    {
        // The glow's radius swells from 210 to 450 units with the flash.
        const auto glow = 210.0f + 240.0f * flash;
        fillRadialGlow (g, sunCentre.x, sunCentre.y, glow,
                        juce::ColourGradient (rgb (0xFFE45E, 0.45f * flash * opacity), sunCentre,
                                              rgb (0xFF2FB9, 0.0f), sunCentre.translated (glow, 0.0f), true));

        {
            juce::Graphics::ScopedSaveState state (g);
            // Each band cut out of the clip leaves a gap across the sun's disc drawn next.
            for (const auto& stripe : sunStripes)
                g.excludeClipRegion ({580, stripe[0], 440, stripe[1]});

            g.setColour (rgb (0xFFF6C8, 0.55f * flash * opacity));
            g.fillEllipse (590.0f, 210.0f, 420.0f, 420.0f);
        }

        // A horizontal flare 500..1400 units wide across the sun's middle, with a thinner pink
        // line below it.
        const auto flare = 500.0f + 900.0f * flash;
        g.setGradientFill (juce::ColourGradient (rgb (0xFFF6C8, 0.6f * flash * opacity), sunCentre,
                                                 rgb (0x00F0FF, 0.0f),
                                                 sunCentre.translated (0.5f * flare, 0.0f), true));
        g.fillRect (sunCentre.x - 0.5f * flare, 416.0f, flare, 8.0f);

        g.setColour (rgb (0xFF2FB9, 0.35f * flash * opacity));
        g.fillRect (sunCentre.x - 0.35f * flare, 430.0f, 0.7f * flare, 3.0f);
    }

    // The floor lines come from the horizon (y 600) to the bottom edge in 20 s, spreading
    // apart as they come closer.
    for (int i = 0; i < 9; ++i)
    {
        // Nine lines evenly spaced in p, each advancing 0.05 a second; nearer lines are also
        // brighter and thicker.
        const auto p = wrap ((float) i / 9.0f + 0.05f * tau, 1.0f);
        const auto y = 600.0f + 300.0f * std::pow (p, 2.2f);
        g.setColour (rgb (0xFF2FB9, (0.25f + 0.45f * p) * opacity));
        g.drawLine (0.0f, y, canvasWidth, y, 1.5f + 1.5f * p);
    }
}

void paintCorvalune (juce::Graphics& g, float tau, float opacity)
{
    for (int i = 0; i < 45; ++i)
    {
        // 45 motes rise at 6..20 units a second, wrapping over 940 units so they run from 920 up
        // to -20.
        const auto y = 920.0f - wrap (940.0f * r (i, 3, 4) + (6.0f + 14.0f * r (i, 7, 2)) * tau, 940.0f);
        const auto x = canvasWidth * r (i, 11, 6) + 12.0f * std::sin (1.3f * (float) i + 0.4f * tau);
        const auto radius = 1.0f + 2.2f * r (i, 5, 1);
        g.setColour (rgb (0xDCD0FF, (0.15f + 0.3f * r (i, 13, 8)) * opacity));
        g.fillEllipse (x - radius, y - radius, 2.0f * radius, 2.0f * radius);
    }

    // A ring sent out every 4 s for 2.6 s, growing from 333.6 to 753.6 units with an easing-out
    // curve while it fades and thins.
    const auto pulse = wrap (tau, 4.0f);
    if (pulse < 2.6f)
    {
        const auto k = 1.0f - pulse / 2.6f;
        const auto radius = 333.6f + 420.0f * (1.0f - k * k);
        g.setColour (rgb (0xFFFFFF, 0.28f * k * opacity));
        g.drawEllipse (markCentre.x - radius, markCentre.y - radius, 2.0f * radius, 2.0f * radius,
                       2.0f + 4.0f * k);
    }

    // The two rings turn in opposite directions, every 24 s and every 37 s.
    drawOrbitRing (g, 363.6f, 3, 0.9f, twoPi * tau / 24.0f, 3.0f, 0.45f * opacity);
    drawOrbitRing (g, 385.6f, 5, 0.35f, -twoPi * tau / 37.0f, 1.5f, 0.3f * opacity);

    // A sheen every 7 s for 1.8 s: a lavender band sweeping from x 480 to 1120 inside the bars
    // only, transparent 90 units either side and brightest at its centre, rising and falling with
    // sin (π q).
    const auto sheen = wrap (tau, 7.0f);
    if (sheen < 1.8f)
    {
        const auto q = sheen / 1.8f;
        const auto sx = 480.0f + 640.0f * q;
        const auto lavender = juce::uint32 (0xC4A6FF);

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (makeBarsPath());
        juce::ColourGradient gradient (rgb (lavender, 0.0f), sx - 90.0f, 450.0f, rgb (lavender, 0.0f),
                                       sx + 90.0f, 450.0f, false);
        gradient.addColour (0.5, rgb (lavender, 0.75f * std::sin (pi * q) * opacity));
        g.setGradientFill (gradient);
        g.fillRect (400.0f, 250.0f, 800.0f, 400.0f);
    }

    drawMudDrips (g, tau, opacity);
}

void releaseResources()
{
    // The count goes on, so that a field made after the release never passes for an older one.
    auto& layer = colourFieldLayer();
    const auto generation = layer.generation;
    // Drops the images; the next update allocates and draws the layer anew.
    layer = {};
    layer.generation = generation;
}
} // namespace SkinAnimations

#pragma once

#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <cmath>
#include <functional>

/** Probes for pictures of the spectrum view: whether a region shows a colour as the view draws
    it over its background, and where. Regions are given in view units and looked at in the
    pixels of an image painted at a scale. Message thread. */
namespace SpectrumRenderProbes
{
/** A region given in view units, in the pixels of an image painted at `scale`. */
inline juce::Rectangle<int> spectrumPixels (juce::Rectangle<float> area, float scale)
{
    return (area * scale).getSmallestIntegerContainer();
}

/** The pixel is `colour` as drawn over `background`, at least `least` of the way there: its
    difference from the background points the way the colour's does (a line or a glyph covering
    a pixel in part keeps that direction) and is at least `least` as long. Tells apart colours
    of one family (a trace and its held peak, lightened) that a plain distance cannot. */
inline bool spectrumPixelShows (juce::Colour pixel, juce::Colour background, juce::Colour colour,
                                float least = 0.45f)
{
    const float toColour[] {(float) colour.getRed() - background.getRed(),
                            (float) colour.getGreen() - background.getGreen(),
                            (float) colour.getBlue() - background.getBlue()};
    const float toPixel[] {(float) pixel.getRed() - background.getRed(),
                           (float) pixel.getGreen() - background.getGreen(),
                           (float) pixel.getBlue() - background.getBlue()};
    float cc = 0.0f, pp = 0.0f, cp = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        cc += toColour[i] * toColour[i];
        pp += toPixel[i] * toPixel[i];
        cp += toColour[i] * toPixel[i];
    }
    if (cc < 16.0f * 16.0f || cp <= 0.0f)
        return false;
    const auto ratio = std::sqrt (pp / cc);
    return cp / std::sqrt (cc * pp) >= 0.99f && ratio >= least && ratio <= 1.2f;
}

/** Some pixel of the region shows `colour` over `background` (`spectrumPixelShows`). */
inline bool spectrumShows (const juce::Image& image, juce::Rectangle<int> region, juce::Colour background,
                           juce::Colour colour, float least = 0.45f)
{
    bool found = false;
    PixelProbes::forEachPixel (image, region,
                               [&] (int, int, juce::Colour pixel)
                               { found = found || spectrumPixelShows (pixel, background, colour, least); });
    return found;
}

struct SpectrumRingCount
{
    int pixels = 0, showing = 0;
};

/** Of the pixels whose centres lie `inner` to `outer` view units from `centre`, how many there are
    and how many show `colour` over `background` at least `least` of the way. */
inline SpectrumRingCount spectrumRingShows (const juce::Image& image, float scale, juce::Point<float> centre,
                                            float inner, float outer, juce::Colour background,
                                            juce::Colour colour, float least)
{
    SpectrumRingCount count;
    const auto around = juce::Rectangle<float> (2.0f * outer, 2.0f * outer).withCentre (centre);
    PixelProbes::forEachPixel (
        image, spectrumPixels (around.expanded (1.0f), scale),
        [&] (int x, int y, juce::Colour pixel)
        {
            const auto r = juce::Point<float> (((float) x + 0.5f) / scale, ((float) y + 0.5f) / scale)
                               .getDistanceFrom (centre);
            if (r < inner || r > outer)
                return;
            ++count.pixels;
            count.showing += spectrumPixelShows (pixel, background, colour, least) ? 1 : 0;
        });
    return count;
}

/** The topmost row, in view units, from `top` down in which the columns within 2 units of `x`
    show `colour` at least 0.6 of the way: on a light background a trace's held peak (the trace
    lightened) lies the same way as the trace, a little under half as far. -1 when none does. */
inline float spectrumTopmostRow (const juce::Image& image, float scale, float x, float top,
                                 juce::Colour background, juce::Colour colour)
{
    const auto columns =
        spectrumPixels ({x - 2.0f, top, 4.0f, (float) image.getHeight() / scale - top}, scale)
            .getIntersection (image.getBounds());
    for (int y = columns.getY(); y < columns.getBottom(); ++y)
        if (spectrumShows (image, columns.withY (y).withHeight (1), background, colour, 0.6f))
            return (float) y / scale;
    return -1.0f;
}

/** Paints the view in the Dark and the Light theme at scales 1 and 2 and hands each picture to
    `check` with its scale. */
inline void forEachSpectrumPicture (SpectrumAnalyzer& view,
                                    const std::function<void (const juce::Image&, float)>& check)
{
    ComponentRender::forEachThemedPaint (
        view, [&view] { view.applyThemeColours(); }, {1.0f, 2.0f},
        [&] (const juce::String& variant, const juce::Image& image)
        {
            SCOPED_TRACE (variant.toStdString());
            check (image, (float) image.getWidth() / (float) view.getWidth());
        });
}
} // namespace SpectrumRenderProbes

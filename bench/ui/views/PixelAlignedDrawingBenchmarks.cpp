#include "ui/views/PixelAlignedDrawing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
/** A noisy spectrum-like curve across a 1600 x 900 plot, cut into the pieces that reach each
    256-pixel strip at scale 2 (and 4 units beyond), as the spectrum strokes its curves: lines
    and quadratic pieces, denser to the right, with spikes and falling slopes. */
struct StripedCurve
{
    static constexpr float scale = 2.0f;
    static constexpr int stripPixels = 256;

    std::vector<juce::Path> strips;
    std::vector<juce::Rectangle<int>> clips;

    StripedCurve()
    {
        juce::Random random (3);
        std::vector<juce::Point<float>> points;
        for (float x = 0.0f; x < 1600.0f; x += 0.4f + 3.0f * (1.0f - x / 1600.0f))
        {
            const auto spike = random.nextInt (60) == 0 ? -80.0f * random.nextFloat() : 0.0f;
            points.push_back ({x, 250.0f + 0.3f * x + 12.0f * random.nextFloat() + spike});
        }

        for (int left = 0; left < (int) (1600.0f * scale); left += stripPixels)
        {
            const auto from = (float) left / scale - 4.0f, to = (float) (left + stripPixels) / scale + 4.0f;
            juce::Path strip;
            for (size_t i = 1; i < points.size(); ++i)
            {
                if (points[i].x < from || points[i - 1].x > to)
                    continue;
                if (strip.isEmpty())
                    strip.startNewSubPath (points[i - 1]);
                if (i % 3 == 0)
                    strip.quadraticTo ((points[i - 1] + points[i]) * 0.5f + juce::Point<float> (0.0f, -2.0f),
                                       points[i]);
                else
                    strip.lineTo (points[i]);
            }
            const auto rows = strip.getBoundsTransformed (juce::AffineTransform::scale (scale))
                                  .getSmallestIntegerContainer()
                                  .expanded (0, 10);
            strips.push_back (strip);
            clips.push_back (juce::Rectangle<int> (left, rows.getY(), stripPixels, rows.getHeight()));
        }
    }
};
} // namespace

// One curve of the spectrum stroked strip by strip into its 3200 x 1800 RGB layer (scale 2: two
// passes right, one down), one pixel wide and translucent, as each new frame strokes it.
static void BM_PixelAlignedDrawing_StrokeCurveStrips (benchmark::State& state)
{
    const StripedCurve curve;
    juce::Image layer (juce::Image::RGB, 3200, 1800, true);
    const auto colour = juce::Colour (0xcc7fd0ff);
    const auto toPixels = juce::AffineTransform::scale (StripedCurve::scale);
    for (auto _ : state)
    {
        for (size_t i = 0; i < curve.strips.size(); ++i)
            strokePathPixelAligned (layer, curve.clips[i], toPixels, curve.strips[i], colour, {}, 1.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PixelAlignedDrawing_StrokeCurveStrips)->Unit (benchmark::kMicrosecond);

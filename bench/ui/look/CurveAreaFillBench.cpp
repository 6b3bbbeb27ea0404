#include "ui/look/CurveAreaFill.h"

#include <benchmark/benchmark.h>

namespace
{
/** A noisy spectrum-like curve across a 1600 x 900 plot, at scale 2. */
juce::Path noisyCurve()
{
    juce::Random random (5);
    juce::Path path;
    path.startNewSubPath (0.0f, 300.0f);
    for (int i = 1; i <= 1200; ++i)
        path.lineTo (1600.0f * (float) i / 1200.0f, 200.0f + 0.3f * (float) i + 30.0f * random.nextFloat());
    return path;
}
} // namespace

// One area fill under the curve, in one colour (0) or a colour a row (1), blended over the
// curves layer as each new frame does.
static void BM_CurveAreaFill_Fill (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 3200, 1800, true);
    CurveAreaFill fill;
    fill.setCurve (noisyCurve(), juce::AffineTransform::scale (2.0f), 1700.0f, image.getBounds());
    const auto colour = juce::Colour (0x5040a0ff);
    const auto rowColour = [&] (int row)
    { return colour.withMultipliedAlpha ((float) row / 1800.0f).getPixelARGB(); };
    const auto perRow = state.range (0) != 0;
    for (auto _ : state)
    {
        if (perRow)
            fill.fill (image, rowColour);
        else
            fill.fill (image, colour);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_CurveAreaFill_Fill)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

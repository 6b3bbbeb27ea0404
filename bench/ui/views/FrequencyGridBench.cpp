#include "ui/look/Theme.h"
#include "ui/views/FrequencyGrid.h"
#include "ui/views/PixelAlignedDrawing.h"

#include <benchmark/benchmark.h>

namespace
{
/** The spectrum view's grid at 1600 x 900 with every part switched on. */
GridContext makeFullContext()
{
    GridContext context;
    context.plot = {40.0f, 24.0f, 1600.0f - 62.0f, 900.0f - 50.0f - 16.0f};
    context.axis.setFrequencyRange (20.0f, 20000.0f);
    context.axis.minDb = -90.0f;
    context.axis.maxDb = 3.0f;
    context.bandHints = true;
    context.auditionedBand = 3;
    context.pianoStripHeight = 16;
    context.applyThemeColours();
    return context;
}
} // namespace

// Rebuilding the cached grid: done only when it is stale (size, scale, range, theme...).
static void BM_FrequencyGrid_RenderImage (benchmark::State& state)
{
    auto context = makeFullContext();
    context.split = state.range (0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (renderGridImage (context, 1600.0f, 900.0f, 2.0f, {0.5f, 0.0f}));
}
BENCHMARK (BM_FrequencyGrid_RenderImage)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// What every paint pays for the grid once it is cached: one image drawn back.
static void BM_FrequencyGrid_DrawCachedImage (benchmark::State& state)
{
    const auto grid = renderGridImage (makeFullContext(), 1600.0f, 900.0f, 2.0f, {});
    juce::Image screen (juce::Image::ARGB, 3200, 1800, true);
    juce::Graphics g (screen);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    for (auto _ : state)
        drawImageRegion (g, grid, 0, 0, 1600, 900);
}
BENCHMARK (BM_FrequencyGrid_DrawCachedImage)->Unit (benchmark::kMillisecond);

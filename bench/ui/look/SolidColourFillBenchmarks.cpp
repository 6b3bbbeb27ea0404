#include "ui/look/SolidColourFill.h"

#include <benchmark/benchmark.h>

namespace
{
/** A translucent colour over a whole 1600 x 900 window, as the animated skin's veil: through
    SolidColourFill (argument 1) or the framework's own fillRect (0), into an RGB or an ARGB
    target. The framework blends every pixel on its own. */
void fillWindow (benchmark::State& state, juce::Image::PixelFormat format)
{
    const auto ours = state.range (0) != 0;
    juce::Image target (format, 1600, 900, true);
    juce::Graphics g (target);
    g.setColour (juce::Colour (0x1a141820));
    const juce::Rectangle<float> window (0.0f, 0.0f, 1600.0f, 900.0f);

    for (auto _ : state)
    {
        if (ours)
            SolidColourFill::fillRect (g, window);
        else
            g.fillRect (window);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 1600 * 900);
}

void BM_SolidColourFill_WindowRGB (benchmark::State& state)
{
    fillWindow (state, juce::Image::RGB);
}

void BM_SolidColourFill_WindowARGB (benchmark::State& state)
{
    fillWindow (state, juce::Image::ARGB);
}

BENCHMARK (BM_SolidColourFill_WindowRGB)->ArgName ("ours")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SolidColourFill_WindowARGB)->ArgName ("ours")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace

#include "ui/look/NearestResampler.h"

#include <benchmark/benchmark.h>

namespace
{
/** The DnB colour field as it is enlarged over a 1600x900 window at scale 1: an 800x450
    translucent field, scaled by 2.12 at a sub-pixel offset that moves every frame, over an RGB
    window. Our drawing beside the framework's own (`framework` 1); the same pixels. */
void BM_NearestResampler_DnbField (benchmark::State& state)
{
    const auto framework = state.range (0) != 0;

    juce::Image field (juce::Image::ARGB, 800, 450, true);
    {
        juce::Graphics g (field);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange.withAlpha (0.4f), 300.0f, 200.0f,
                                                 juce::Colours::teal.withAlpha (0.1f), 800.0f, 0.0f, true));
        g.fillAll();
    }

    juce::Image window (juce::Image::RGB, 1600, 900, false);
    window.clear (window.getBounds(), juce::Colours::darkslategrey);
    juce::Graphics g (window);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    int frame = 0;
    for (auto _ : state)
    {
        const auto drift = 0.01f * (float) (frame++ % 97);
        const auto placement =
            juce::AffineTransform::scale (2.12f).translated (-48.0f + drift, -27.0f - drift);
        if (framework)
            g.drawImageTransformed (field, placement);
        else
            NearestResampler::drawTransformed (g, field, placement);
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_NearestResampler_DnbField)
    ->ArgName ("framework")
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMicrosecond);
} // namespace

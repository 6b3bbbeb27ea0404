#include "ui/look/SkinScene.h"

#include <cmath>

namespace
{
// The picture is this much larger than the content root, so that its drift never uncovers an
// edge.
constexpr float driftOversize = 1.06f;
} // namespace

juce::Rectangle<float> SkinScene::driftedPlacement (juce::Rectangle<float> rootArea, double time)
{
    const auto tau = (float) time;
    const auto w = rootArea.getWidth(), h = rootArea.getHeight();
    const auto W = driftOversize * w, H = driftOversize * h;
    return {rootArea.getX() + (w - W) * 0.5f +
                std::sin (juce::MathConstants<float>::twoPi * tau / 47.0f) * (W - w) * 0.5f,
            rootArea.getY() + (h - H) * 0.5f +
                std::sin (juce::MathConstants<float>::twoPi * tau / 61.0f + 1.0f) * (H - h) * 0.5f,
            W, H};
}

juce::uint8 SkinScene::veilAlpha (double time)
{
    // A veil of the theme background breathes over the picture, up to 10 % every 14 s.
    const auto veil =
        (0.5f * std::sin (juce::MathConstants<float>::twoPi * (float) time / 14.0f) + 0.5f) * 0.1f;
    return veil > 0.0f ? (juce::uint8) juce::roundToInt (255.0f * veil) : (juce::uint8) 0;
}

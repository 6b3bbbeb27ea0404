/*
 * Tests CrtEffect, which restyles an image in place as green phosphor with a vignette, scan lines
 * and a flickering gain for each frame, all scaled by a strength. Expected levels are rebuilt from
 * whiteLevel, the vignette formula and the gain read back through getLastFrameGain. Two effects
 * given the same noise seed produce matching frames. Each applied frame advances the frame
 * counter, and reset together with a reseed repeats the gains.
 */
#include "ui/look/CrtEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int crtImageSize = 100; // centre (50, 50) on an even row

// The image is created uncleared, then cleared to the colour, so every pixel holds exactly that
// colour.
juce::Image makeFilled (juce::Colour colour, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    juce::Image image (format, crtImageSize, crtImageSize, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The phosphor level of a white pixel before the vignette and scan lines: the contrast
    curve saturates at 1.3 x 255. */
constexpr float whiteLevel = 1.3f * 255.0f;
} // namespace

TEST (CrtEffect, FullStrengthTurnsWhiteIntoPhosphorGreenWithVignetteAndScanLines)
{
    CrtEffect crt;
    crt.setNoiseSeed (1);
    auto image = makeFilled (juce::Colours::white);
    crt.apply (image, 1.0f);
    const auto gain = crt.getLastFrameGain();
    ASSERT_GT (gain, 0.79f);
    ASSERT_LE (gain, 1.0f);

    struct Probe
    {
        int x, y;
        float vignette; // 1 - 0.55 (dx^2 + dy^2) / (cx^2 + cy^2)
        float scan;
    };
    // With cx = cy = 50, cx² + cy² is 5000. The corner (0,0) gives 1 - 0.55 = 0.45. Row 51 is one
    // step off centre, giving 1 - 0.55/5000, and takes the 0.9 scan factor of an odd row. (0,50)
    // gives 2500/5000, so 1 - 0.55 × 0.5.
    for (auto p : {Probe {50, 50, 1.0f, 1.0f}, Probe {0, 0, 0.45f, 1.0f},
                   Probe {50, 51, 1.0f - 0.55f / 5000.0f, 0.9f}, Probe {0, 50, 1.0f - 0.55f * 0.5f, 1.0f}})
    {
        const auto level = p.vignette * p.scan * gain * whiteLevel;
        const auto pixel = image.getPixelAt (p.x, p.y);
        // Red is 0.3 and blue 0.45 of the green level; each is clamped at 255 and floored, within
        // one step.
        EXPECT_NEAR (pixel.getRed(), std::floor (std::min (0.3f * level, 255.0f)), 1.0f) << p.x << "," << p.y;
        EXPECT_NEAR (pixel.getGreen(), std::floor (std::min (level, 255.0f)), 1.0f) << p.x << "," << p.y;
        EXPECT_NEAR (pixel.getBlue(), std::floor (std::min (0.45f * level, 255.0f)), 1.0f)
            << p.x << "," << p.y;
        EXPECT_EQ (pixel.getAlpha(), 255);
    }
}

TEST (CrtEffect, PartialStrengthMovesEachComponentTowardItsTarget)
{
    CrtEffect full, half;
    full.setNoiseSeed (9);
    half.setNoiseSeed (9);
    const auto source = juce::Colour (200, 40, 120);
    auto target = makeFilled (source);
    auto blended = makeFilled (source);

    full.apply (target, 1.0f);
    half.apply (blended, 0.5f);

    // The half-strength frame has its own gain; compare at a point where the target is below
    // saturation and scale its target by the gain ratio.
    const auto ratio = half.getLastFrameGain() / full.getLastFrameGain();
    const auto t = target.getPixelAt (10, 10);
    const auto b = blended.getPixelAt (10, 10);
    // Each component moves half the way from the source toward the full-strength target, rescaled
    // by the gain ratio. For red, that is 200 + (t × ratio - 200) × 0.5.
    EXPECT_NEAR (b.getRed(), (200 + (t.getRed() * ratio - 200) * 0.5f), 1.5f);
    EXPECT_NEAR (b.getGreen(), (40 + (t.getGreen() * ratio - 40) * 0.5f), 1.5f);
    EXPECT_NEAR (b.getBlue(), (120 + (t.getBlue() * ratio - 120) * 0.5f), 1.5f);
}

TEST (CrtEffect, ZeroStrengthAndEmptyImagesAreLeftAlone)
{
    CrtEffect crt;
    auto image = makeFilled (juce::Colours::orange);
    // Zero and negative strengths, like a null image, leave pixels alone and count no frame.
    crt.apply (image, 0.0f);
    crt.apply (image, -1.0f);
    juce::Image null;
    crt.apply (null, 1.0f);
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colours::orange);
    EXPECT_EQ (crt.getFrameCounter(), 0);
}

TEST (CrtEffect, KeepsAlphaAndWorksOnOpaqueImages)
{
    CrtEffect crt;
    auto transparent = makeFilled (juce::Colours::transparentBlack);
    crt.apply (transparent, 1.0f);
    // A transparent pixel stays all zero, colour included.
    EXPECT_EQ (transparent.getPixelAt (50, 50).getARGB(), 0u);

    auto translucent = makeFilled (juce::Colours::white.withAlpha ((juce::uint8) 128));
    crt.apply (translucent, 1.0f);
    EXPECT_EQ (translucent.getPixelAt (50, 50).getAlpha(), 128);

    auto rgb = makeFilled (juce::Colours::white, juce::Image::RGB);
    crt.apply (rgb, 1.0f);
    EXPECT_EQ (rgb.getPixelAt (50, 50).getGreen(), 255);
    // At the centre, vignette and scan are 1 and the gain is at most 1, so red is at most
    // floor(0.3 × 331.5) = 99, under 110.
    EXPECT_LT (rgb.getPixelAt (50, 50).getRed(), 110);
}

TEST (CrtEffect, FlickerRestartsWithTheFrameCount)
{
    CrtEffect crt;
    auto image = makeFilled (juce::Colours::black);
    for (int i = 0; i < 5; ++i)
        crt.apply (image, 1.0f);
    EXPECT_EQ (crt.getFrameCounter(), 5);

    // Same seed after a reset: the same frame gains again.
    crt.reset();
    crt.setNoiseSeed (3);
    crt.apply (image, 1.0f);
    const auto first = crt.getLastFrameGain();
    crt.reset();
    crt.setNoiseSeed (3);
    crt.apply (image, 1.0f);
    // After a reset, one applied frame counts as 1 again.
    EXPECT_EQ (crt.getFrameCounter(), 1);
    EXPECT_EQ (crt.getLastFrameGain(), first);
    // With flicker at 0.5 + 0.5 × sin 0.55 (about 0.76), the gain may be at most about 0.90, with
    // a small float margin.
    const auto flicker = 0.5f + 0.5f * std::sin (0.55f);
    EXPECT_LE (first, 1.0f - 0.13f * flicker + 1.0e-6f);
}

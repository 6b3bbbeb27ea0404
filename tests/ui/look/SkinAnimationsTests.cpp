/*
 * Paints SkinAnimations overlays alone onto a transparent 1600 x 900 canvas through overlayAt,
 * then probes alpha at chosen points for each animated theme at chosen times. Most expected values
 * are recomputed in the test from the same formulas. Further tests check hash01 against reference
 * values and its range, which theme IDs animate, and that time wraps after 86400 s. The last test
 * checks that each event theme's background resource is an XML drawing whose content area is the
 * design canvas.
 */
#include "BinaryData.h"
#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** The overlay alone, on a transparent canvas of the design size. */
juce::Image overlayAt (int themeId, double time, float opacity = 1.0f)
{
    // The image is created cleared, so any nonzero alpha comes from the overlay itself.
    juce::Image image (juce::Image::ARGB, 1600, 900, true);
    juce::Graphics g (image);
    SkinAnimations::paint (g, themeId, time, opacity);
    return image;
}

// Only every second pixel in each direction is read, a quarter of the canvas, so a mark one pixel
// wide on odd rows or columns would not be seen.
bool isEmpty (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; y += 2)
        for (int x = 0; x < pixels.width; x += 2)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
                return false;
    return true;
}

} // namespace

TEST (SkinAnimations, Hash01MatchesItsReferenceValues)
{
    // Reference values of the PCG hash, worked out independently, as multiples of 2^-24.
    const std::pair<juce::uint32, double> cases[] {
        {0u, 12267490},    {1u, 12511804},          {2u, 8309896},         {7u, 6754844},
        {12345u, 6204686}, {0x80000000u, 13051462}, {0xFFFFFFFFu, 2771202}};

    for (const auto& [x, expected] : cases)
        EXPECT_EQ ((double) SkinAnimations::hash01 (x) * 16777216.0, expected) << x;

    for (juce::uint32 x = 0; x < 5000; x += 7)
    {
        // Multiplying by 2654435761 wraps modulo 2^32, which spreads the small stepping inputs
        // across the whole 32-bit range before the [0, 1) range check.
        const auto value = SkinAnimations::hash01 (x * 2654435761u);
        EXPECT_GE (value, 0.0f);
        EXPECT_LT (value, 1.0f);
    }
}

TEST (SkinAnimations, NothingIsDrawnAtZeroOpacityOrForThemesWithoutAnimation)
{
    // Every ID from 3 to 9 must animate, draw nothing at opacity 0 and draw something at 0.35.
    for (int themeId = 3; themeId <= 9; ++themeId)
    {
        EXPECT_TRUE (SkinAnimations::isAnimatedTheme (themeId));
        EXPECT_TRUE (isEmpty (overlayAt (themeId, 12.5, 0.0f))) << themeId;
        EXPECT_FALSE (isEmpty (overlayAt (themeId, 12.5, 0.35f))) << themeId;
    }

    // IDs on both sides of that range, including -1 and 10, draw nothing even at full opacity.
    for (int themeId : {-1, 0, 1, 2, 10})
    {
        EXPECT_FALSE (SkinAnimations::isAnimatedTheme (themeId));
        EXPECT_TRUE (isEmpty (overlayAt (themeId, 12.5))) << themeId;
    }
}

TEST (SkinAnimations, FirstFramesAndFlashes)
{
    // Techno: no strobe at time 0 (it starts 8 s into every 12 s); at the first flash the
    // whole canvas lights up, also far from every beam.
    EXPECT_EQ (overlayAt (Theme::techno, 0.0).getPixelAt (10, 890).getAlpha(), 0);
    EXPECT_GT (overlayAt (Theme::techno, 8.001).getPixelAt (10, 890).getAlpha(), 0);

    // SynthWave: at time 0 the flash has not begun, so the sun's centre shows only the halo
    // (alpha 0.08 + 0.1 × 0.5); at its peak the striped sun is lit.
    EXPECT_EQ (overlayAt (Theme::synthWave, 0.0).getPixelAt (800, 420).getAlpha(), 33);
    EXPECT_GT (overlayAt (Theme::synthWave, 0.15).getPixelAt (800, 420).getAlpha(), 200);

    // Corvalune: the pulse ring starts on the mark's rim, 333.6 from its centre.
    const auto corvalune = overlayAt (Theme::corvalune, 0.0);
    // 334 is the rim's 333.6 rounded. 360 lies beyond the ring at time 0, so that pixel stays
    // clear.
    EXPECT_NEAR (corvalune.getPixelAt (800, 450 - 334).getAlpha(), 71, 12);
    EXPECT_EQ (corvalune.getPixelAt (800, 450 - 360).getAlpha(), 0);

    // DnB: the first beat of a group sweeps in from the top and the bottom edge at once.
    const auto dnb = overlayAt (Theme::drumAndBass, 0.0);
    // The test expects the top-edge pixel at 0 s to be brighter than the same pixel at 0.6 s.
    const auto layerOnly = overlayAt (Theme::drumAndBass, 0.6);
    EXPECT_GT (dnb.getPixelAt (800, 2).getAlpha(), layerOnly.getPixelAt (800, 2).getAlpha());
}

TEST (SkinAnimations, TimeWrapsOnceADay)
{
    // sameImages compares the two frames, one day apart, for equality.
    for (int themeId : {Theme::halloween, Theme::merryChristmas, Theme::synthWave, Theme::corvalune})
        EXPECT_TRUE (
            PixelProbes::sameImages (overlayAt (themeId, 1234.5), overlayAt (themeId, 1234.5 + 86400.0)))
            << themeId;
}

TEST (SkinAnimations, EventScenesAtTheirLiveliestMoments)
{
    // Alpha bytes as the overlays compute them.
    const auto alpha = [] (double x)
    { return x <= 0.0 ? 0 : (x >= 1.0 ? 255 : juce::roundToInt (255.0 * x)); };
    const auto alphaAt = [] (const juce::Image& image, int x, int y)
    { return (int) image.getPixelAt (x, y).getAlpha(); };

    {
        SCOPED_TRACE ("Halloween at 3.3 s: bat 0 flies at x 62, y 326 in its near-black");
        const auto image = overlayAt (Theme::halloween, 3.3);
        const auto bat = image.getPixelAt (62, 326);
        EXPECT_NEAR (bat.getAlpha(), alpha (0.95), 3);
        // The 0xF0F0F0 mask keeps the high four bits of each colour channel, so every channel must
        // be below 16: near-black.
        EXPECT_EQ (bat.withAlpha ((juce::uint8) 255).getARGB() & 0xF0F0F0u, 0x000000u) << "0x0A0610";
        EXPECT_EQ (alphaAt (image, 62, 250), 0) << "nothing above the bat";
    }
    {
        SCOPED_TRACE ("Christmas at 2.5 s: each garland light at its own twinkle");
        const auto image = overlayAt (Theme::merryChristmas, 2.5);
        const std::pair<int, int> lights[] {{1010, 620}, {1060, 600}, {1095, 625}, {975, 705}};
        for (int c = 0; c < 4; ++c)
        {
            // For light 0, sin(3.25) is about -0.108, giving 0.85 × 0.446 ≈ 0.379, which is alpha
            // 97.
            EXPECT_NEAR (alphaAt (image, lights[c].first, lights[c].second),
                         alpha (0.85 * (0.5 + 0.5 * std::sin (1.9 * c + 1.3 * 2.5))), 3)
                << "light " << c;
        }
    }
    {
        SCOPED_TRACE ("Techno at 8.02 s: the first strobe flash lights the whole canvas");
        const auto image = overlayAt (Theme::techno, 8.02);
        // exp(-1/3) is about 0.717, so the corner expects 0.09 × 0.717 ≈ 0.0645, which is alpha
        // 16.
        const auto strobe = std::exp (-0.02 / 0.06);
        EXPECT_NEAR (alphaAt (image, 10, 890), alpha (0.09 * strobe), 2);
        EXPECT_GT (alphaAt (image, 800, 30), alpha (0.6 * strobe) - 3)
            << "the bright spot at the beams' origin";
    }
    {
        SCOPED_TRACE ("Hip-Hop at 6.6 s: each window lit or dark by its own cycle");
        const auto image = overlayAt (Theme::hipHop, 6.6);
        const std::pair<int, int> windows[] {{105, 340}, {125, 380}, {290, 290}, {315, 350}, {490, 330},
                                             {690, 250}, {720, 310}, {700, 400}, {890, 300}, {1090, 270}};
        for (juce::uint32 b = 0; b < 10; ++b)
        {
            // Each window has a phase offset from hash01(9b + 4) and a period of 5 to 11 s from
            // hash01(5b + 1). The phase plus elapsed periods is wrapped into [0, 1).
            const auto cycle = std::fmod (SkinAnimations::hash01 (9 * b + 4) +
                                              6.6f / (5.0f + 6.0f * SkinAnimations::hash01 (5 * b + 1)),
                                          1.0f);
            // Windows are lit for cycle below 0.78, ramping with slope 12 at both ends up to alpha
            // 0.6, and dark for the rest. For example, cycle 0.05 gives 0.6 × 0.6 = 0.36, which is
            // alpha 92.
            const auto expected =
                cycle < 0.78f ? alpha (juce::jmin (1.0f, 12.0f * juce::jmin (cycle, 0.78f - cycle)) * 0.6)
                              : 0;
            // Each probe sits 4 right and 5 down from the window's listed point.
            EXPECT_NEAR (alphaAt (image, windows[b].first + 4, windows[b].second + 5), expected, 3)
                << "window " << b;
        }
    }
    {
        SCOPED_TRACE ("SynthWave at 10.3 s: the flash lights a sun cut by its stripes");
        const auto image = overlayAt (Theme::synthWave, 10.3);
        // A stripe counts as cut out when its alpha is more than 40 below that of the lit sun
        // beside it.
        EXPECT_LT (alphaAt (image, 800, 443) + 40, alphaAt (image, 800, 455)) << "stripe 440..446 is cut out";
        EXPECT_LT (alphaAt (image, 800, 615) + 40, alphaAt (image, 800, 590)) << "stripe 600..640 is cut out";
    }
    {
        SCOPED_TRACE ("Corvalune at 0.9 s: the pulse ring has grown and the sheen crosses the bars");
        const auto image = overlayAt (Theme::corvalune, 0.9);
        // k ≈ 0.654, so the radius is about 333.6 + 240.4 = 574.0. The probe is then at x 1374,
        // expecting 0.28k ≈ 0.183, which is alpha 47.
        const auto k = 1.0 - 0.9 / 2.6;
        const auto radius = 333.6 + 420.0 * (1.0 - k * k);
        EXPECT_NEAR (alphaAt (image, juce::roundToInt (800.0 + radius), 450), alpha (0.28 * k), 8);
        EXPECT_NEAR (alphaAt (image, 800, 410), alpha (0.75), 8) << "the sheen's peak on the second bar";
        EXPECT_EQ (alphaAt (image, 800, 450), 0) << "between the bars the sheen is clipped away";
    }
}

TEST (SkinAnimations, EveryEventThemeCarriesItsPictureOnTheDesignCanvas)
{
    // The loop takes every ID from halloween to corvalune in turn as an event theme.
    for (int themeId = Theme::halloween; themeId <= Theme::corvalune; ++themeId)
    {
        int size = 0;
        const auto name = Theme::getSkinBackgroundName (themeId);
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << name;

        const juce::String text (juce::CharPointer_UTF8 (data), (size_t) size);
        EXPECT_TRUE (text.startsWith ("<?xml")) << name;
        // The resource text must use CRLF line endings.
        EXPECT_TRUE (text.contains ("\r\n")) << name;

        auto picture = juce::Drawable::createFromImageData (data, (size_t) size);
        auto* composite = dynamic_cast<juce::DrawableComposite*> (picture.get());
        ASSERT_NE (composite, nullptr) << name;
        // Each picture must be a DrawableComposite whose content area is exactly the 1600 x 900
        // design canvas that the overlays paint on.
        EXPECT_EQ (composite->getContentArea(), juce::Rectangle<float> (0, 0, 1600, 900)) << name;
    }
}

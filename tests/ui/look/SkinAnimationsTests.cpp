#include "BinaryData.h"
#include "ComponentRender.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** The overlay alone, on a transparent canvas of the design size. */
juce::Image overlayAt (int themeId, double time, float opacity = 1.0f)
{
    juce::Image image (juce::Image::ARGB, 1600, 900, true);
    juce::Graphics g (image);
    SkinAnimations::paint (g, themeId, time, opacity);
    return image;
}

bool isEmpty (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; y += 2)
        for (int x = 0; x < pixels.width; x += 2)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
                return false;
    return true;
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pa.height; ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y),
                         (size_t) (pa.width * pa.pixelStride)) != 0)
            return false;
    return true;
}

/** A theme's built-in picture with its overlay at a time, as the window shows it at full
    opacity, at half the design size. */
juce::Image sceneAt (int themeId, double time)
{
    int size = 0;
    const auto* data =
        BinaryData::getNamedResource (Theme::getSkinBackgroundName (themeId).toRawUTF8(), size);
    auto picture = juce::Drawable::createFromImageData (data, (size_t) size);

    juce::Image image (juce::Image::RGB, 800, 450, false);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (Theme::getPalette (themeId).background));
    g.addTransform (juce::AffineTransform::scale (0.5f));
    picture->draw (g, 1.0f);
    SkinAnimations::paint (g, themeId, time, 1.0f);
    return image;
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
        const auto value = SkinAnimations::hash01 (x * 2654435761u);
        EXPECT_GE (value, 0.0f);
        EXPECT_LT (value, 1.0f);
    }
}

TEST (SkinAnimations, NothingIsDrawnAtZeroOpacityOrForThemesWithoutAnimation)
{
    for (int themeId = 3; themeId <= 9; ++themeId)
    {
        EXPECT_TRUE (SkinAnimations::isAnimatedTheme (themeId));
        EXPECT_TRUE (isEmpty (overlayAt (themeId, 12.5, 0.0f))) << themeId;
        EXPECT_FALSE (isEmpty (overlayAt (themeId, 12.5, 0.35f))) << themeId;
    }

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
    EXPECT_NEAR (corvalune.getPixelAt (800, 450 - 334).getAlpha(), 71, 12);
    EXPECT_EQ (corvalune.getPixelAt (800, 450 - 360).getAlpha(), 0);

    // DnB: the first beat of a group sweeps in from the top and the bottom edge at once.
    const auto dnb = overlayAt (Theme::drumAndBass, 0.0);
    const auto layerOnly = overlayAt (Theme::drumAndBass, 0.6);
    EXPECT_GT (dnb.getPixelAt (800, 2).getAlpha(), layerOnly.getPixelAt (800, 2).getAlpha());
}

TEST (SkinAnimations, TimeWrapsOnceADay)
{
    for (int themeId : {Theme::halloween, Theme::merryChristmas, Theme::synthWave, Theme::corvalune})
        EXPECT_TRUE (sameImages (overlayAt (themeId, 1234.5), overlayAt (themeId, 1234.5 + 86400.0)))
            << themeId;
}

TEST (SkinAnimations, EventThemeScenesAtThreeTimes)
{
    struct Scene
    {
        int themeId;
        const char* name;
        double liveliest; // a moment when the theme's events show: strobe, flash, beat...
    };
    const Scene scenes[] {{Theme::halloween, "halloween", 3.3}, {Theme::merryChristmas, "christmas", 2.5},
                          {Theme::techno, "techno", 8.02},      {Theme::drumAndBass, "dnb", 5.6},
                          {Theme::hipHop, "hiphop", 6.6},       {Theme::synthWave, "synthwave", 10.3},
                          {Theme::corvalune, "corvalune", 0.9}};

    // Time 0 is also the frozen frame shown with animation off; 41.3 s is an ordinary moment.
    for (const auto& scene : scenes)
        for (auto time : {0.0, scene.liveliest, 41.3})
            ComponentRender::writePng (sceneAt (scene.themeId, time), juce::String ("skin-scene-") +
                                                                          scene.name + "-t" +
                                                                          juce::String (time, 2));
}

TEST (SkinAnimations, EveryEventThemeCarriesItsPictureOnTheDesignCanvas)
{
    for (int themeId = Theme::halloween; themeId <= Theme::corvalune; ++themeId)
    {
        int size = 0;
        const auto name = Theme::getSkinBackgroundName (themeId);
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << name;

        const juce::String text (juce::CharPointer_UTF8 (data), (size_t) size);
        EXPECT_TRUE (text.startsWith ("<?xml")) << name;
        EXPECT_TRUE (text.contains ("\r\n")) << name;

        auto picture = juce::Drawable::createFromImageData (data, (size_t) size);
        auto* composite = dynamic_cast<juce::DrawableComposite*> (picture.get());
        ASSERT_NE (composite, nullptr) << name;
        EXPECT_EQ (composite->getContentArea(), juce::Rectangle<float> (0, 0, 1600, 900)) << name;
    }
}

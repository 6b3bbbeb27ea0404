/*
 * Checks that the stereo and loudness meter panels paint every pixel they cover, which is what
 * their opaque flag promises. Each panel is painted twice at scales 1 and 2, once over magenta and
 * once over lime, and any pixel that differs between the two images counts as a gap. The whole
 * check runs once over the theme's flat background and once over a background picture.
 */
#include "FakeLufsSource.h"
#include "ScopedSkinPicture.h"
#include "ScopedThemeState.h"
#include "ui/meters/LufsMeterPanel.h"
#include "ui/meters/StereoMeteringPanel.h"

#include <gtest/gtest.h>

#include <cmath>

// The meter panels say they are opaque, so the editor draws nothing behind them for their many
// repaints. That holds only if each paint covers every pixel of the panel: painted over two
// different colours, the pictures must be the same.
namespace
{
// The image is cleared, filled with the colour underneath, and then the component is drawn through
// a scale transform. At scale 2, a 180 x 484 panel gives a 360 x 968 image.
juce::Image paintOver (juce::Component& component, juce::Colour underneath, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (underneath);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

// Returns 0 only when the two paintings agree pixel by pixel, so nothing of either background
// shows through.
int pixelsShowingWhatIsBehind (juce::Component& component, float scale)
{
    const auto overMagenta = paintOver (component, juce::Colours::magenta, scale);
    const auto overGreen = paintOver (component, juce::Colours::lime, scale);
    int showing = 0;
    for (int y = 0; y < overGreen.getHeight(); ++y)
        for (int x = 0; x < overGreen.getWidth(); ++x)
            showing += overMagenta.getPixelAt (x, y) != overGreen.getPixelAt (x, y) ? 1 : 0;
    return showing;
}
} // namespace

TEST (MeterPanelOpacity, EveryPaintCoversTheWholePanel)
{
    for (const bool picture : {false, true})
    {
        SCOPED_TRACE (picture ? "over a background picture" : "over the flat background");
        ScopedThemeState theme;
        // The skin picture is made only on the second pass. It is destroyed at the end of that
        // iteration, before the theme state declared above it.
        std::unique_ptr<ScopedSkinPicture> skin;
        if (picture)
            skin = std::make_unique<ScopedSkinPicture>();

        StereoMeteringPanel stereo;
        stereo.setBounds (0, 0, 180, 484);
        stereo.setVisible (true);
        stereo.setSampleRate (48000.0);
        juce::AudioBuffer<float> block (2, 768);
        // The sample index i keeps counting across blocks, so the 40 blocks of 768 samples join
        // into one continuous sine.
        for (int tick = 0, i = 0; tick < 40; ++tick)
        {
            for (int n = 0; n < block.getNumSamples(); ++n, ++i)
            {
                // A step of 0.05 rad per sample puts a full cycle about every 126 samples. The
                // right channel carries the same wave at 0.3 of its level.
                const auto v = 0.5f * (float) std::sin (0.05 * i);
                block.setSample (0, n, v);
                block.setSample (1, n, 0.3f * v);
            }
            stereo.pushAudio (block);
            stereo.timerCallback();
        }

        FakeLufsSource source;
        LufsMeterPanel loudness (source);
        loudness.setBounds (0, 0, 180, 484);
        loudness.setVisible (true);

        for (auto* panel : std::initializer_list<juce::Component*> {&stereo, &loudness})
        {
            EXPECT_TRUE (panel->isOpaque());
            for (const float scale : {1.0f, 2.0f})
                EXPECT_EQ (pixelsShowingWhatIsBehind (*panel, scale), 0) << scale;
        }
    }
}

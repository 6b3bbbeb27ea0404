#pragma once

#include "SpectrumAnalyzerTestSupport.h"
#include "SpectrumBackdropPreview.h"
#include "WaterfallViewTestSupport.h"

#include "ComponentRender.h"
#include "ScopedThemeState.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <functional>

/** The pictures of the spectrum view, its backdrop pieces and the waterfall that exist to be
    looked at (the render tests assert what the pictures must show). Each scene is painted in
    the Dark and the Light theme at display scales 1 and 2 and handed to `write` with a name
    such as "spectrum-fill1-dark@2x". Message thread. */
namespace SpectrumGallery
{
using WriteImage = std::function<void (const juce::Image& image, const juce::String& name)>;

inline juce::String scaleSuffix (float scale)
{
    return "@" + juce::String (scale, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + "x";
}

/** The component in both themes at both scales; `retheme` runs after each theme change. */
inline void writeThemed (juce::Component& component, const juce::String& name, const WriteImage& write,
                         const std::function<void()>& retheme,
                         std::initializer_list<float> scales = {1.0f, 2.0f})
{
    ScopedThemeState restoreTheme;
    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        Theme::applyTheme (themeId);
        retheme();
        for (auto scale : scales)
            write (ComponentRender::paint (component, scale), name + "-" + themeName + scaleSuffix (scale));
    }
}

//==============================================================================
/** Pink noise, mostly alike on both channels so that the side curve lies below the mid one,
    run until the curves have settled. */
inline void feedPinkNoise (SpectrumViewTest::ViewFixture& f, float gain = 0.5f)
{
    const auto [left, right] = SpectrumViewTest::stereoPinkNoise (1, gain, 0.7f);
    f.feed (f.ticksToSettle() + 20, left, right);
}

inline void writeSpectrum (SpectrumAnalyzer& view, const juce::String& name, const WriteImage& write)
{
    writeThemed (view, "spectrum-" + name, write, [&view] { view.applyThemeColours(); });
}

inline void renderSpectrumScenes (const WriteImage& write)
{
    using namespace SpectrumViewTest;

    {
        ViewFixture f;
        feedPinkNoise (f);
        for (const int mode : {0, 1, 2})
        {
            f.view.setFillMode (mode);
            writeSpectrum (f.view, "fill" + juce::String (mode), write);
        }

        // Brightness scales the fill and stroke alphas; the layer without high-DPI drawing is
        // rendered at scale 1 and enlarged.
        f.view.setBrightness (0.5f);
        writeSpectrum (f.view, "fill2-brightness50", write);
        f.view.setBrightness (2.0f);
        writeSpectrum (f.view, "fill2-brightness200", write);
        f.view.setBrightness (1.0f);
        f.view.setHighDpi (false);
        writeSpectrum (f.view, "fill2-lowdpi", write);
    }

    {
        ViewFixture f;
        f.view.setInfinitePeak (true);
        f.view.setGhostVisible (true);
        f.view.setGhostActive (true);
        const auto [referenceLeft, referenceRight] = stereoPinkNoise (3, 0.3f, 0.3f);
        f.feedReference (f.ticksToSettle() + 20, referenceLeft, referenceRight);
        feedPinkNoise (f);
        // Quieter now: the held peaks stand above the curves.
        feedPinkNoise (f, 0.15f);

        f.view.setFillMode (1);
        writeSpectrum (f.view, "reference-peakhold", write);

        // The user hears the reference: the mark at the plot's top.
        f.view.setListeningToReference (true);
        writeSpectrum (f.view, "reference-listening", write);
        f.view.setListeningToReference (false);

        for (int line = 0; line < 4; ++line)
            f.view.setLineEnabled (line, true);
        writeSpectrum (f.view, "guidelines", write);

        f.view.setSplitSpectrum (true);
        writeSpectrum (f.view, "split", write);

        // Guide lines at the bottom, the reference on top.
        f.view.setSplitSpectrum (false);
        f.view.setFillMode (2);
        f.view.getDrawOrder().set ({4, 3, 2, 1, 0});
        writeSpectrum (f.view, "order-reversed", write);
    }

    {
        ViewFixture f;
        feedPinkNoise (f);
        f.view.setFillMode (2);
        f.view.setPianoKeyboard (true);
        const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);
        const auto& axis = Access::axis (f.view);
        auto at = [&] (float hz, float fraction)
        {
            return juce::Point<float> (plot.getX() + axis.frequencyToX (hz, plot.getWidth()),
                                       plot.getY() + fraction * plot.getHeight());
        };

        SyntheticMouse::move (f.view, at (440.0f, 0.35f));
        writeSpectrum (f.view, "hover-piano", write);

        SyntheticMouse::down (f.view, at (200.0f, 0.4f));
        SyntheticMouse::drag (f.view, at (3000.0f, 0.5f));
        writeSpectrum (f.view, "measuring", write);
        SyntheticMouse::up (f.view, at (3000.0f, 0.5f));

        f.view.mouseDown (
            SyntheticMouse::event (f.view, {plot.getX() + axis.frequencyToX (150.0f, plot.getWidth()), 10.0f},
                                   juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        f.view.mouseDown (SyntheticMouse::event (
            f.view, at (2500.0f, 0.3f), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        writeSpectrum (f.view, "audition-notch", write);
    }
}

/** SynthWave's built-in picture behind the spectrum view: the plot shows it between the grid
    lines. */
inline void renderSpectrumSkinScene (const WriteImage& write)
{
    using namespace SpectrumViewTest;

    auto& skin = SkinBackground::instance();
    const auto savedMode = skin.getMode();
    const auto savedPath = skin.getPath();
    const auto savedOpacity = skin.getOpacity();
    const auto savedAnimate = skin.getAnimate();
    ScopedThemeState theme;
    Theme::applyTheme (Theme::synthWave);
    skin.setBackground (SkinBackground::themeDefault, {}, 0.6f);
    skin.setAnimate (false);

    {
        ViewFixture f;
        f.view.applyThemeColours();
        feedPinkNoise (f);
        f.view.setFillMode (1);
        for (auto scale : {1.0f, 2.0f})
            write (ComponentRender::paint (f.view, scale), "spectrum-skin-synthwave" + scaleSuffix (scale));
    }

    skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
    skin.setAnimate (savedAnimate);
    skin.releaseResources();
}

//==============================================================================
/** The shared grid, band strip, piano keys, guide lines and every overlay at once, split and
    not, at two sizes; and the CRT effect at full strength. */
inline void renderBackdropScenes (const WriteImage& write)
{
    for (const bool split : {false, true})
        for (const auto& [width, height] : {std::pair {1600, 900}, std::pair {800, 450}})
        {
            SpectrumBackdropPreview preview (split);
            preview.setSize (width, height);
            const auto name = juce::String ("spectrum-backdrop-") + (split ? "split-" : "") +
                              juce::String (width) + "x" + juce::String (height);
            writeThemed (preview, name, write, [&preview] { preview.applyThemeColours(); });
        }

    SpectrumBackdropPreview preview (false);
    preview.setSize (800, 450);
    preview.setCrtEffect (true);
    for (int tick = 0; tick < 20; ++tick)
        preview.timerCallback();
    writeThemed (preview, "spectrum-backdrop-crt-800x450", write, [&preview] { preview.applyThemeColours(); },
                 {1.0f});
}

//==============================================================================
inline TestSignalGenerator makeWaterfallSignal (int type)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    generator.active = true;
    generator.type = type;
    generator.levelDb = -12.0f;
    generator.sweepSecondsPerDecade = 2.0f; // 20 Hz .. 20 kHz in 6 s: the whole history
    return generator;
}

inline void moveMouseOver (WaterfallView& view, juce::Point<float> position)
{
    view.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, &view, &view, juce::Time(), position,
                                      juce::Time(), 0, false));
}

/** SynthWave's picture (held still) around the opaque history. */
inline void renderWaterfallSkinScene (const WriteImage& write)
{
    auto& skin = SkinBackground::instance();
    const auto savedMode = skin.getMode();
    const auto savedPath = skin.getPath();
    const auto savedOpacity = skin.getOpacity();
    const auto savedAnimate = skin.getAnimate();
    ScopedThemeState theme;
    Theme::applyTheme (Theme::synthWave);
    skin.setBackground (SkinBackground::themeDefault, {}, savedOpacity);
    skin.setAnimate (false);

    {
        WaterfallDriver driver (1200, 700);
        driver.view.applyThemeColours();
        auto sweep = makeWaterfallSignal (TestSignalGenerator::sweep);
        driver.feedGenerator (sweep, 3.0);
        write (ComponentRender::paint (driver.view, 1.0f), "waterfall-skin-synthwave@1x");
    }

    skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
    skin.setAnimate (savedAnimate);
    skin.releaseResources();
}

/** A sweep and pink noise in every colour map, the reference strip with the readout, and
    SynthWave's picture around the history. */
inline void renderWaterfallScenes (const WriteImage& write)
{
    const char* const mapNames[] = {"jet", "fire", "virid", "mono"};
    ScopedThemeState restoreTheme;

    for (auto [signal, type] : {std::pair {"sweep", int (TestSignalGenerator::sweep)},
                                std::pair {"pink", int (TestSignalGenerator::pinkNoise)}})
        for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
            for (auto scale : {1.0f, 2.0f})
            {
                Theme::applyTheme (themeId);
                WaterfallDriver driver (1600, 900, 48000.0, scale);
                driver.view.applyThemeColours();
                auto generator = makeWaterfallSignal (type);
                driver.feedGenerator (generator, 7.5);
                moveMouseOver (driver.view, {900.0f, 420.0f});

                for (int map = 0; map < 4; ++map)
                {
                    driver.view.setColourMap (map);
                    write (ComponentRender::paint (driver.view, scale), juce::String ("waterfall-") + signal +
                                                                            "-" + mapNames[map] + "-" +
                                                                            themeName + scaleSuffix (scale));
                }
            }

    for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
        for (auto scale : {1.0f, 2.0f})
        {
            Theme::applyTheme (themeId);
            WaterfallDriver driver (1600, 900, 48000.0, scale);
            driver.view.applyThemeColours();
            driver.view.setGhostVisible (true);
            driver.view.setGhostActive (true);
            driver.view.setColourMap (WaterfallView::fire);

            auto sweep = makeWaterfallSignal (TestSignalGenerator::sweep);
            auto pink = makeWaterfallSignal (TestSignalGenerator::pinkNoise);
            juce::AudioBuffer<float> reference (2, driver.blockSize());
            for (int i = 0; i < 300; ++i)
            {
                pink.render (reference);
                driver.view.pushGhostAudio (reference);
                driver.feedGenerator (sweep, 0.016);
            }

            moveMouseOver (driver.view, {1500.0f, 100.0f}); // near the right edge: box to the left
            write (ComponentRender::paint (driver.view, scale),
                   juce::String ("waterfall-reference-") + themeName + scaleSuffix (scale));
        }

    renderWaterfallSkinScene (write);
}

/** Every scene of this file. */
inline void renderAll (const WriteImage& write)
{
    renderSpectrumScenes (write);
    renderSpectrumSkinScene (write);
    renderBackdropScenes (write);
    renderWaterfallScenes (write);
}
} // namespace SpectrumGallery

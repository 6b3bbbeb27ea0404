#include "ui/views/OscilloscopeView.h"

#include "ComponentRender.h"
#include "ScopedThemeState.h"
#include "TemporaryHome.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// Headless pictures of the oscilloscope at 1600 x 900, scales 1 and 2, dark and light, written
// under <build>/test-renders/ to be looked at. The probes check only what a colour rule fixes.
namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

float decay (int sampleInBurst, double seconds)
{
    return (float) std::exp (-sampleInBurst / (seconds * rate));
}

class ScopeRenderRig
{
public:
    ScopeRenderRig()
    {
        view = std::make_unique<OscilloscopeView>();
        view->stopTimer();
        view->setVisible (true);
        view->setBounds (0, 0, 1600, 900);
        view->setSampleRate (rate);
        view->timerCallback();
    }

    /** Feeds `seconds` of the generator (left, right, reference) in 16 ms ticks. */
    void feed (double seconds, const std::function<std::array<float, 3> (int)>& generator,
               const std::function<ScopeTransport::State (int)>& transportAt = {})
    {
        const auto blockSize = 768;
        juce::AudioBuffer<float> main (2, blockSize), reference (2, blockSize);
        for (int tick = 0; tick < (int) (seconds * rate / blockSize); ++tick)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = generator (position + i);
                main.setSample (0, i, v[0]);
                main.setSample (1, i, v[1]);
                reference.setSample (0, i, v[2]);
                reference.setSample (1, i, v[2]);
            }
            position += blockSize;
            view->pushAudio (main);
            view->pushGhostAudio (reference);
            if (transportAt)
            {
                const auto t = transportAt (position);
                view->setTransportInfo (t.ppqPosition, t.playing, t.loopLengthPpq, t.loopStartPpq);
            }
            view->timerCallback();
        }
    }

    void writeSet (const juce::String& name)
    {
        ComponentRender::writeThemedSet (*view, name,
                                         [this]
                                         {
                                             view->applyThemeColours();
                                             view->primaryColour = juce::Colour (Theme::primaryTrace);
                                             view->secondaryColour = juce::Colour (Theme::secondaryTrace);
                                             view->needsRender = true;
                                         });
    }

    TemporaryHome home;
    ScopedThemeState themeState;
    std::unique_ptr<OscilloscopeView> view;
    int position = 0;
};

/** Kick on every beat and hats on the eighths at 120 bpm, as in a drum loop. */
float drums (int i, juce::Random& random)
{
    const auto beat = (int) (rate / 2.0);
    const auto inBeat = i % beat, inEighth = i % (beat / 2);
    const auto kick = 0.9f * decay (inBeat, 0.09) *
                      (float) std::sin (twoPi * (55.0 + 90.0 * decay (inBeat, 0.02)) * inBeat / rate);
    const auto hat = 0.3f * decay (inEighth, 0.015) * (random.nextFloat() * 2.0f - 1.0f);
    return kick + hat;
}

/** Alternating passages: bass, a bright noise burst, a mid tone. */
float passages (int i, juce::Random& random)
{
    const auto part = (i / 12000) % 3;
    if (part == 0)
        return 0.7f * (float) std::sin (twoPi * 50.0 * i / rate);
    if (part == 1)
        return 0.35f * (random.nextFloat() * 2.0f - 1.0f) * (float) std::sin (twoPi * 9000.0 * i / rate);
    return 0.5f * (float) std::sin (twoPi * 900.0 * i / rate);
}

/** Hue of the most saturated pixel of a column, -1 when the column has none. */
float dominantHue (const juce::Image& image, int x)
{
    auto best = 0.3f, hue = -1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt (x, y);
        if (c.getSaturation() > best && c.getBrightness() > 0.3f)
        {
            best = c.getSaturation();
            hue = c.getHue();
        }
    }
    return hue;
}
} // namespace

TEST (OscilloscopeViewRender, SineInMidSide)
{
    ScopeRenderRig rig;
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (0); // 200 ms
    rig.feed (0.3,
              [] (int i)
              {
                  const auto x = (float) std::sin (twoPi * 50.0 * i / rate);
                  return std::array<float, 3> {0.8f * x, 0.5f * x, 0.0f};
              });
    const auto plot = rig.view->getPlotBounds();
    rig.view->mouseMove (juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {plot.getX() + 300.0f, plot.getY() + 150.0f}, {},
        1.0f, 0, 0, 0, 0, rig.view.get(), rig.view.get(), juce::Time(), {}, juce::Time(), 1, false));
    rig.writeSet ("scope-sine");

    // The play cursor is a white line at the write position.
    const auto image = ComponentRender::paint (*rig.view);
    const auto cursorX =
        (int) (plot.getX() + (float) rig.view->getCapture().getWritePosition() /
                                 (float) rig.view->getCapture().getCaptureLength() * plot.getWidth());
    const auto pixel = image.getPixelAt (cursorX, (int) plot.getY() + 5);
    EXPECT_GT (pixel.getBrightness(), 0.6f);
    EXPECT_LT (pixel.getSaturation(), 0.2f);
}

TEST (OscilloscopeViewRender, DrumBurstsInHostSyncWithReferenceAndLoop)
{
    ScopeRenderRig rig;
    juce::Random random (3), referenceRandom (5);
    rig.view->setTimeDivision (4); // one bar = 2 s at 120 bpm
    rig.view->setTimeOffset (0.5);
    rig.view->setGhostVisible (true);
    rig.view->setGhostActive (true);
    rig.feed (
        3.4,
        [&] (int i)
        {
            const auto d = drums (i, random);
            return std::array<float, 3> {d, 0.85f * d, 0.6f * drums (i + 3000, referenceRandom)};
        },
        [] (int position) {
            return ScopeTransport::State {position / rate * 2.0, true, 0.0, 0.0};
        });
    rig.writeSet ("scope-drums");

    // A host loop of one beat blanks the picture outside it.
    rig.feed (
        0.2,
        [&] (int i) {
            return std::array<float, 3> {drums (i, random), drums (i, random), 0.0f};
        },
        [] (int position) {
            return ScopeTransport::State {position / rate * 2.0, true, 1.0, 8.5};
        });
    rig.writeSet ("scope-drums-loop");
}

TEST (OscilloscopeViewRender, StereoSplitZoomed)
{
    ScopeRenderRig rig;
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (1); // 500 ms
    rig.view->setChannelMode (1);
    rig.view->setSplitView (true);
    rig.view->setVerticalScale (1.0f);
    rig.feed (0.6,
              [] (int i)
              {
                  const auto left = (float) std::sin (twoPi * 110.0 * i / rate);
                  const auto right = 0.6f * (float) (2.0 / juce::MathConstants<double>::pi *
                                                     std::asin (std::sin (twoPi * 165.0 * i / rate)));
                  return std::array<float, 3> {0.9f * left, right, 0.0f};
              });
    const auto plot = rig.view->getPlotBounds();
    rig.view->mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                                plot.getCentre(), {}, 1.0f, 0, 0, 0, 0, rig.view.get(),
                                                rig.view.get(), juce::Time(), plot.getCentre(), juce::Time(),
                                                1, false),
                              []
                              {
                                  juce::MouseWheelDetails w {};
                                  w.deltaY = 0.5f;
                                  return w;
                              }());
    rig.writeSet ("scope-split");
}

TEST (OscilloscopeViewRender, SpectralColouringAgainstPlain)
{
    ScopeRenderRig rig;
    juce::Random random (11);
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (2); // 1 s: four passages of 250 ms
    rig.view->setSpectralColouring (true);
    rig.feed (1.2,
              [&] (int i)
              {
                  const auto x = passages (i, random);
                  return std::array<float, 3> {x, x, 0.0f};
              });
    rig.writeSet ("scope-coloured");

    // Bass reads red, the bright burst blue to violet.
    const auto image = ComponentRender::paint (*rig.view);
    const auto plot = rig.view->getPlotBounds();
    const auto& capture = rig.view->getCapture();
    const auto length = capture.getCaptureLength();
    const auto columnOf = [&] (int sampleIndex)
    {
        const auto p = (capture.getWritePosition() - (rig.position - sampleIndex) + length) % length;
        return (int) (plot.getX() + (float) p / (float) length * plot.getWidth());
    };
    // The middle of every passage in the window (the newest sample has index position - 1).
    for (int index = ((rig.position - length) / 12000 + 1) * 12000 + 6000; index < rig.position - 1500;
         index += 12000)
    {
        const auto hue = dominantHue (image, columnOf (index));
        const auto part = (index / 12000) % 3;
        if (part == 0)
        {
            EXPECT_TRUE (hue >= 0.0f && hue < 0.2f) << "bass, hue " << hue; // red to orange
        }
        else if (part == 1)
        {
            EXPECT_TRUE (hue > 0.55f && hue < 0.86f) << "bright, hue " << hue; // blue to violet
        }
    }

    rig.view->setSpectralColouring (false);
    rig.writeSet ("scope-plain");
}

// The theme's own picture shows through the grid and the traces, which are then transparent.
TEST (OscilloscopeViewRender, SkinPictureBehindTheTraces)
{
    ScopeRenderRig rig;
    Theme::applyTheme (Theme::synthWave);
    rig.view->applyThemeColours();
    rig.view->primaryColour = juce::Colour (Theme::primaryTrace);
    rig.view->secondaryColour = juce::Colour (Theme::secondaryTrace);
    juce::Random random (3);
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (2);
    rig.feed (1.2,
              [&] (int i)
              {
                  const auto d = drums (i, random);
                  return std::array<float, 3> {d, 0.7f * d, 0.0f};
              });
    for (auto scale : {1.0f, 2.0f})
        ComponentRender::paintAndWrite (*rig.view, "scope-skin-synthwave", scale);

    // Same picture, flat background again: the opaque layers come back.
    Theme::applyTheme (Theme::dark);
    rig.view->applyThemeColours();
    const auto image = ComponentRender::paint (*rig.view);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (Theme::background));
}

#pragma once

#include "ScopedThemeState.h"
#include "TemporaryHome.h"
#include "ui/look/Theme.h"
#include "ui/views/OscilloscopeView.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

/** An oscilloscope fed by hand for the render tests and the gallery: a visible view with its
    timer stopped, in a temporary home, fed with generated signals in 16 ms ticks. */
namespace ScopeRender
{
constexpr double rate = 48000.0;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

inline float decay (int sampleInBurst, double seconds)
{
    return (float) std::exp (-sampleInBurst / (seconds * rate));
}

/** Kick on every beat and hats on the eighths at 120 bpm, as in a drum loop. */
inline float drums (int i, juce::Random& random)
{
    const auto beat = (int) (rate / 2.0);
    const auto inBeat = i % beat, inEighth = i % (beat / 2);
    const auto kick = 0.9f * decay (inBeat, 0.09) *
                      (float) std::sin (twoPi * (55.0 + 90.0 * decay (inBeat, 0.02)) * inBeat / rate);
    const auto hat = 0.3f * decay (inEighth, 0.015) * (random.nextFloat() * 2.0f - 1.0f);
    return kick + hat;
}

/** Alternating passages of 12000 samples: bass, a bright noise burst, a mid tone. */
inline float passages (int i, juce::Random& random)
{
    const auto part = (i / 12000) % 3;
    if (part == 0)
        return 0.7f * (float) std::sin (twoPi * 50.0 * i / rate);
    if (part == 1)
        return 0.35f * (random.nextFloat() * 2.0f - 1.0f) * (float) std::sin (twoPi * 9000.0 * i / rate);
    return 0.5f * (float) std::sin (twoPi * 900.0 * i / rate);
}

/** A 5 kHz sine: about ten samples a cycle, so every column of a short window spans the
    whole swing and the trace is a solid band of ± the amplitude. */
inline float band (int i, float amplitude)
{
    return amplitude * (float) std::sin (twoPi * 5000.0 * i / rate);
}

class Rig
{
public:
    explicit Rig (int width = 1600, int height = 900)
    {
        view = std::make_unique<OscilloscopeView>();
        view->stopTimer();
        view->setVisible (true);
        view->setBounds (0, 0, width, height);
        view->setSampleRate (rate);
        view->timerCallback();
    }

    /** Feeds `seconds` of the generator (left, right, reference) in ticks of `blockSize`. */
    void feed (double seconds, const std::function<std::array<float, 3> (int)>& generator,
               const std::function<ScopeTransport::State (int)>& transportAt = {}, int blockSize = 768)
    {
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

    /** Takes the current theme's colours, trace colours included (as the editor does). */
    void retheme()
    {
        view->applyThemeColours();
        view->primaryColour = juce::Colour (Theme::primaryTrace);
        view->secondaryColour = juce::Colour (Theme::secondaryTrace);
        view->needsRender = true;
    }

    TemporaryHome home;
    ScopedThemeState themeState;
    std::unique_ptr<OscilloscopeView> view;
    int position = 0;
};

/** 1.2 s of the passages on both channels, spectral colouring on, a free 1 s window: four
    passages of 250 ms across the plot. */
inline void feedColouredPassages (Rig& rig)
{
    juce::Random random (11);
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (2);
    rig.view->setSpectralColouring (true);
    rig.feed (1.2,
              [&] (int i)
              {
                  const auto x = passages (i, random);
                  return std::array<float, 3> {x, x, 0.0f};
              });
}
} // namespace ScopeRender

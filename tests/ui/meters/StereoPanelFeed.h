#pragma once

#include "ComponentRender.h"
#include "ui/meters/StereoMeteringPanel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <utility>

/** A stereo metering panel fed and shown as the editor does it, for the tests and the gallery. */
namespace StereoPanelFeed
{
constexpr double rate = 48000.0;
/** One 16 ms display tick at 48 kHz. */
constexpr int tickFrames = 768;

using SampleAt = std::function<std::pair<float, float> (int64_t)>;

/** Feeds the panel as the processor and the display timer would: one block per tick. */
struct Feeder
{
    StereoMeteringPanel& panel;
    int64_t position = 0;

    void tick (const SampleAt& sampleAt, int ticks = 1, int frames = tickFrames)
    {
        juce::AudioBuffer<float> block (2, frames);
        for (int t = 0; t < ticks; ++t)
        {
            for (int i = 0; i < frames; ++i)
            {
                const auto [l, r] = sampleAt (position++);
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }
            panel.pushAudio (block);
            panel.timerCallback();
        }
    }
};

/** A visible panel at 48 kHz, laid out at the size. */
struct ShownPanel
{
    explicit ShownPanel (int width = 200, int height = 500)
    {
        panel.setSize (width, height);
        panel.setVisible (true);
        panel.setSampleRate (rate);
        panel.timerCallback(); // takes the rate
    }

    StereoMeteringPanel panel;
    Feeder feed {panel};
};

inline SampleAt noise (uint64_t seed, std::function<std::pair<float, float> (float)> shape)
{
    auto random = std::make_shared<juce::Random> ((juce::int64) seed);
    return [random, shape] (int64_t) { return shape (random->nextFloat() * 2.0f - 1.0f); };
}

inline SampleAt constant (float l, float r)
{
    return [l, r] (int64_t) { return std::pair {l, r}; };
}

/** Hosts the panel as the editor's scaled content root does, so that the panel's physical
    scale, and with it the resolution of its trace image, follows the display scale. */
struct ScaledHost
{
    ScaledHost (StereoMeteringPanel& panelToHost, float scaleToUse) : panel (panelToHost), scale (scaleToUse)
    {
        host.setSize (juce::roundToInt ((float) panel.getWidth() * scale),
                      juce::roundToInt ((float) panel.getHeight() * scale));
        panel.setTransform (juce::AffineTransform::scale (scale));
        host.addAndMakeVisible (panel);
        panel.resized(); // the trace image follows the new physical scale
    }

    ~ScaledHost()
    {
        host.removeChildComponent (&panel);
        panel.setTransform ({});
    }

    /** The panel as the display shows it at the host's scale. */
    juce::Image paint() { return ComponentRender::paint (host, 1.0f); }

    StereoMeteringPanel& panel;
    float scale;
    juce::Component host;
};
} // namespace StereoPanelFeed

#pragma once

#include "reference/ReferenceWaveform.h"

#include <cmath>
#include <vector>

/** A reference waveform strip with a file shown, as the tests and the gallery draw it. */
namespace ReferenceWaveformStrip
{
struct LoopChange
{
    double start, end;
    bool finished;
};

/** A waveform of the given width and file length, recording every loop change. */
struct Strip
{
    explicit Strip (double lengthSeconds, int width = 300, std::vector<float> minima = {},
                    std::vector<float> maxima = {})
    {
        if (minima.empty() && lengthSeconds > 0.0)
        {
            minima.assign (2048, -0.5f);
            maxima.assign (2048, 0.5f);
        }
        waveform.setSize (width, 40);
        waveform.setOverview (std::move (minima), std::move (maxima), lengthSeconds);
        waveform.onLoopChanged = [this] (double s, double e, bool f) { changes.push_back ({s, e, f}); };
    }

    juce::Point<float> at (double seconds) const { return {waveform.timeToX (seconds), 20.0f}; }

    ReferenceWaveform waveform;
    std::vector<LoopChange> changes;
};

/** A waveform-like overview: a decaying tone with a louder passage in the middle. */
void fillMusicLike (std::vector<float>& minima, std::vector<float>& maxima)
{
    minima.resize (2048);
    maxima.resize (2048);
    for (size_t i = 0; i < 2048; ++i)
    {
        const auto envelope = 0.25f + 0.55f * std::exp (-std::pow (((float) i - 1100.0f) / 380.0f, 2.0f)) +
                              0.1f * std::sin ((float) i * 0.07f);
        maxima[i] = envelope * (0.8f + 0.2f * std::sin ((float) i * 0.31f));
        minima[i] = -envelope * (0.75f + 0.25f * std::cos ((float) i * 0.23f));
    }
}
} // namespace ReferenceWaveformStrip

#include "ui/views/HopSchedule.h"
#include "analysis/SpectrumEngine.h"
#include "ui/views/StereoSampleFifo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double hopRate = 48000.0;

/** An exponential sweep from 200 Hz to 12 kHz over `length` samples. */
std::vector<float> chirp (int length)
{
    std::vector<float> samples (static_cast<size_t> (length));
    const auto f0 = 200.0, f1 = 12000.0, duration = length / hopRate;
    const auto k = std::log (f1 / f0) / duration;
    for (int i = 0; i < length; ++i)
    {
        const auto t = i / hopRate;
        samples[(size_t) i] = 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi *
                                                                   f0 * (std::exp (k * t) - 1.0) / k));
    }
    return samples;
}

int loudestBin (const std::vector<float>& curve)
{
    return static_cast<int> (std::max_element (curve.begin() + 1, curve.end()) - curve.begin());
}

/** Runs the chirp through a queue in ticks of `tickSize` and returns the loudest bin of every
    frame. With `readAsAWholeRing` each frame instead reads a ring of only fftSize samples from
    just after its hop's sample, as a view whose history is one frame long would. */
std::vector<int> peaksOfEveryFrame (int order, int hop, int tickSize, bool readAsAWholeRing)
{
    const auto fftSize = 1 << order;
    StereoSampleFifo queue (StereoSampleFifo::minimumCapacity, 1);
    queue.setHistorySize (fftSize + queue.getCapacity());

    SpectrumEngine engine;
    engine.setFftOrder (order, -120.0f);
    engine.setSampleRate (hopRate);
    engine.channelMode = 1;
    engine.decay = 0.0f;

    HopSchedule schedule;
    schedule.restart (fftSize);

    const auto signal = chirp (48000 * 2);
    std::vector<float> left, right, shortRing ((size_t) fftSize);
    std::vector<int> peaks;

    for (size_t pos = 0; pos + (size_t) tickSize <= signal.size(); pos += (size_t) tickSize)
    {
        queue.pushSamples (signal.data() + pos, nullptr, tickSize);
        const auto n = queue.pullIntoHistory();
        const auto length = queue.historySize;
        const auto newest = queue.historyWritePos;

        schedule.advance (
            n, newest, length, fftSize, hop,
            [&] (int start)
            {
                if (readAsAWholeRing)
                {
                    // The newest fftSize samples in ring order; the hop's sample
                    // ends at start + fftSize - 1.
                    for (int j = 0; j < fftSize; ++j)
                        shortRing[(size_t) j] =
                            queue.historyLeft[(size_t) ((newest - fftSize + j + length) % length)];
                    const auto hopSample = (start + fftSize - 1 - (newest - fftSize) + 2 * length) % length;
                    engine.processFrame (shortRing.data(), shortRing.data(), fftSize, hopSample + 1, left,
                                         right);
                }
                else
                {
                    engine.processFrame (queue.historyLeft.data(), queue.historyRight.data(), length, start,
                                         left, right);
                }
                peaks.push_back (loudestBin (left));
            });
    }
    return peaks;
}

bool risesSteadily (const std::vector<int>& peaks)
{
    for (size_t i = 1; i < peaks.size(); ++i)
        if (peaks[i] < peaks[i - 1])
            return false;
    return true;
}
} // namespace

TEST (HopSchedule, EveryFrameOfATickEndsAtItsOwnHop)
{
    // Ticks of 4096 samples complete sixteen 256-sample hops each. A rising sweep must peak
    // higher (or as high) in every frame than in the one before.
    const auto own = peaksOfEveryFrame (11, 256, 4096, false);
    ASSERT_GT (own.size(), 300u);
    EXPECT_TRUE (risesSteadily (own));
    EXPECT_GT (own.back(), own.front() + 100);

    // Read as a one-frame ring from just after the hop's sample, every frame but a tick's last
    // joins the newest samples to ones a frame older, and the sweep's peak jumps about.
    EXPECT_FALSE (risesSteadily (peaksOfEveryFrame (11, 256, 4096, true)));
}

TEST (HopSchedule, FirstFrameEndsWithTheWarmUpThenOnePerHop)
{
    // Order 13 at overlap 4 with ticks of 768 samples into a ring that does not wrap here: each
    // frame's start is the absolute index of its oldest sample. Nothing for 8192 samples, the
    // first frame on exactly the fresh samples, then one frame every 2048 samples.
    HopSchedule schedule;
    schedule.restart (8192);
    const int ringLength = 8192 + 65536;
    int writePos = 0;
    std::vector<int> starts;

    for (int tick = 0; tick < 20; ++tick) // 15360 samples
    {
        writePos += 768;
        schedule.advance (768, writePos, ringLength, 8192, 2048,
                          [&] (int start) { starts.push_back (start); });
    }

    EXPECT_EQ (starts, (std::vector<int> {0, 2048, 4096, 6144}));
}

TEST (HopSchedule, NothingDueForAnEmptyTickOrARingShorterThanAFrame)
{
    HopSchedule schedule;
    int calls = 0;
    EXPECT_EQ (schedule.advance (0, 0, 16384, 8192, 1, [&] (int) { ++calls; }), 0);
    EXPECT_EQ (schedule.advance (100, 0, 4096, 8192, 1, [&] (int) { ++calls; }), 0);
    EXPECT_EQ (schedule.advance (100, 0, 16384, 8192, 0, [&] (int) { ++calls; }), 0);
    EXPECT_EQ (calls, 0);
}

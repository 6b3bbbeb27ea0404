#pragma once

#include "core/IAudioDataSink.h"
#include "core/IGhostDataSink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Test doubles around the processor: sinks that record what they receive and a
    play head that reports a chosen position. */
namespace ProcessorTestSupport
{
/** Keeps a copy of the last block and every call it received. Allocates, so it
    is for routing tests only. */
class RecordingSink : public IAudioDataSink, public IGhostDataSink
{
public:
    void pushAudio (const juce::AudioBuffer<float>& buffer) override
    {
        lastAudio.makeCopyOf (buffer);
        ++audioCalls;
    }

    void setSampleRate (double rate) override { sampleRates.push_back (rate); }

    void setTransportInfo (double ppq, bool playing, double loopLength, double loopStart) override
    {
        lastPpq = ppq;
        lastPlaying = playing;
        lastLoopLength = loopLength;
        lastLoopStart = loopStart;
        ++transportCalls;
    }

    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override
    {
        lastGhost.makeCopyOf (buffer);
        ++ghostCalls;
    }

    juce::AudioBuffer<float> lastAudio, lastGhost;
    int audioCalls = 0, transportCalls = 0, ghostCalls = 0;
    std::vector<double> sampleRates;
    double lastPpq = -1.0, lastLoopLength = -1.0, lastLoopStart = -1.0;
    bool lastPlaying = false;
};

/** Sums what it receives without allocating, as a real view would copy into a
    preallocated queue. */
class SummingSink : public IAudioDataSink, public IGhostDataSink
{
public:
    void pushAudio (const juce::AudioBuffer<float>& buffer) override { sum += total (buffer); }
    void setSampleRate (double) override {}
    void setTransportInfo (double ppq, bool, double, double) override { sum += ppq; }
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override { sum += total (buffer); }

    double sum = 0.0;

private:
    static double total (const juce::AudioBuffer<float>& buffer)
    {
        double s = 0.0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                s += buffer.getSample (ch, i);
        return s;
    }
};

/** Reports a fixed position; the test edits `info` between blocks. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        return info;
    }

    PositionInfo info;
    bool hasPosition = true;
};
} // namespace ProcessorTestSupport

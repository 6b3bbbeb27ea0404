#include "BlockTimer.h"
#include "core/ParameterIds.h"
#include "core/SettingsStore.h"
#include "core/TessarinAudioProcessor.h"
#include "dsp/ChannelMode.h"
#include "reference/LoopBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
/** Stands in for a view: copies each block into a preallocated buffer. */
class CopyingSink : public IAudioDataSink, public IGhostDataSink
{
public:
    CopyingSink() : copy (2, 8192) {}
    void pushAudio (const juce::AudioBuffer<float>& b) override { keep (b); }
    void setSampleRate (double) override {}
    void pushGhostAudio (const juce::AudioBuffer<float>& b) override { keep (b); }

private:
    void keep (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < juce::jmin (2, b.getNumChannels()); ++ch)
            copy.copyFrom (ch, 0, b, ch, 0, juce::jmin (b.getNumSamples(), copy.getNumSamples()));
    }
    juce::AudioBuffer<float> copy;
};
} // namespace

// 512-frame stereo blocks at 48 kHz with everything on: pink decorrelated test
// signal, a running listen crossfade, the reference loop, Tonal/Transient, both
// audition stages and five sinks.
static void BM_TessarinAudioProcessor_ProcessBlock (benchmark::State& state)
{
    // A throw-away HOME whose settings count today's update check as done keeps
    // the run off the network and away from the user's own settings.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("tessarin-bench-home-", "", false);
    home.createDirectory();
    const juce::String previousHome (std::getenv ("HOME"));
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    auto access = SettingsStore::open();
    if (access)
    {
        access->setValue ("lastUpdateCheckDate", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
        access->saveIfNeeded();
    }
    SettingsStore::close (access);

    TessarinAudioProcessor processor;
    auto set = [&] (const char* id, float plain)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    set (ParameterIds::testSignalEnable, 1.0f);
    set (ParameterIds::testSignalType, 3.0f);
    set (ParameterIds::testSignalStereoMode, 4.0f);
    processor.setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    processor.dsp.auditionStage1.setTargets (true, 1000.0f, 2.0f, false);
    processor.dsp.auditionStage2.setTargets (true, 3000.0f, 4.0f, true);
    processor.referenceSource = fileReference;
    auto loop = std::make_unique<LoopBuffer>();
    loop->audio.setSize (2, 96000);
    for (int i = 0; i < loop->audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            loop->audio.setSample (ch, i, 0.3f * std::sin (0.02f * (float) i));
    processor.referencePlayer.setBuffer (std::move (loop));

    CopyingSink sinks[5];
    for (int i = 0; i < 5; ++i)
    {
        processor.addAudioSink (&sinks[i], i == 3 ? 1 : 0);
        if (i < 3)
            processor.addGhostSink (&sinks[i]);
    }

    constexpr int blockSize = 512;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int64_t blocks = 0;

    BlockTimer timer (state, blockSize, 48000.0);
    for (auto _ : state)
    {
        // Toggle listening every 20 blocks so the 10 ms crossfade keeps running.
        processor.listenToReference = (blocks++ / 20) % 2 == 0;
        timer.time ([&] { processor.processBlock (buffer, midi); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    timer.report();

    for (auto& sink : sinks)
        processor.removeAudioSink (&sink);
    for (int i = 0; i < 3; ++i)
        processor.removeGhostSink (&sinks[i]);
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
}
BENCHMARK (BM_TessarinAudioProcessor_ProcessBlock)->UseManualTime()->Unit (benchmark::kMicrosecond);

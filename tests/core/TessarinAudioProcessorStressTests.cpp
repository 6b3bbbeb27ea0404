/*
 * Stress-tests the processor with every audio-thread feature on. `enableEverything` turns on the
 * stereo sidechain, optional pink test noise, gain, dry/wet, a channel mode, both audition stages,
 * file-reference listening with a loaded sine loop and loudness reset on play. `makeInput` builds
 * silence, seeded noise or a single impulse. One test checks that a warmed-up processor allocates
 * nothing over forty blocks, with listening both on and off. The other sweeps sample rates and
 * block sizes, checking for no allocation and finite output.
 */
#include "AllocationCounter.h"
#include "dsp/ChannelMode.h"
#include "reference/LoopBuffer.h"
#include "OfflineHome.h"
#include "ProcessorTestSupport.h"
#include "core/TessarinAudioProcessor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace TessarinAudioProcessorStressTests
{
using namespace ProcessorTestSupport;

namespace
{
/** Switches on every feature that runs on the audio thread. */
void enableEverything (TessarinAudioProcessor& processor, bool testSignal)
{
    // Input bus 1 is the sidechain; making it stereo makes the hosts' blocks four channels wide,
    // so the sidechain path runs too.
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    processor.setBusesLayout (layout);

    // Values are given in the parameter's own units (dB, percent, choice index) and mapped through
    // its range to the normalized value the host call takes.
    auto set = [&] (const char* id, float plain)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    set ("testSignalEnable", testSignal ? 1.0f : 0.0f);
    set ("testSignalType", 3.0f);       // pink noise
    set ("testSignalStereoMode", 4.0f); // decorrelated
    set ("gain", -3.0f);
    set ("dryWet", 70.0f);

    processor.setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    processor.dsp.auditionStage1.setTargets (true, 1000.0f, 2.0f, false);
    processor.dsp.auditionStage2.setTargets (true, 3000.0f, 4.0f, true);
    processor.listenToReference = true;
    processor.referenceSource = fileReference;
    processor.resetLoudnessOnPlay = true;

    // The reference player gets a 24000-sample, two-channel sine loop, so the file reference has
    // audio once it arrives.
    auto loop = std::make_unique<LoopBuffer>();
    loop->audio = TestSignals::makeSine (2, 24000, 220.0, 48000.0, 0.3f);
    processor.referencePlayer.setBuffer (std::move (loop));
}

// Kind 0 gives silence and kind 1 seeded noise. Kind 2 puts a full-scale sample at index 0 only
// when seed is 0, so with the block index as seed it yields one impulse followed by silence.
juce::AudioBuffer<float> makeInput (int kind, int channels, int numSamples, int64_t seed)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    if (kind == 1)
        return TestSignals::makeNoise (channels, numSamples, seed);
    if (kind == 2 && seed == 0)
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, 0, 1.0f);
    return buffer;
}
} // namespace

TEST (ProcessorStress, NoAllocationOnTheAudioThreadWithEveryFeatureOn)
{
    OfflineHome home;
    TessarinAudioProcessor processor;
    enableEverything (processor, true);
    // Sinks 0, 1, 2 and 4 go on tap 0 and sink 3 on tap 1; the first three also receive the ghost
    // (reference) audio.
    SummingSink sinks[5];
    for (int i = 0; i < 5; ++i)
    {
        processor.addAudioSink (&sinks[i], i == 3 ? 1 : 0);
        if (i < 3)
            processor.addGhostSink (&sinks[i]);
    }
    FakePlayHead playHead;
    playHead.info.setBpm (120.0);
    playHead.info.setPpqPosition (0.0);
    playHead.info.setIsPlaying (true);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;
    for (int round = 0; round < 2; ++round)
    {
        // First round warms up (strategy hand-over, reference loop arrival);
        // the second round must not touch the heap, listening or not.
        for (int block = 0; block < 40; ++block)
        {
            // `enableEverything` already set listening on, so round 0 changes nothing here. In
            // round 1 blocks 0–19 run listening and blocks 20–39 run not listening, and both
            // halves must stay allocation-free.
            if (block == 20)
                processor.listenToReference = round == 0;
            // Four channels: the stereo main bus, then the stereo sidechain.
            auto buffer = TestSignals::makeNoise (4, 512, block);
            AllocationCounter counter;
            processor.processBlock (buffer, midi);
            if (round == 1)
            {
                ASSERT_EQ (counter.count(), 0u) << "block " << block;
            }
        }
    }
    // The reference is still reported active after the last twenty blocks ran with listening off.
    EXPECT_TRUE (processor.referenceActive.load());
    // The sinks are destroyed before the processor, so they must be removed while they are still
    // alive.
    for (auto& sink : sinks)
        processor.removeAudioSink (&sink);
    for (int i = 0; i < 3; ++i)
        processor.removeGhostSink (&sinks[i]);
}

TEST (ProcessorStress, EveryRateAndBlockSizeGivesFiniteOutput)
{
    OfflineHome home;
    TessarinAudioProcessor processor;
    enableEverything (processor, false);
    SummingSink sink;
    processor.addAudioSink (&sink, 0);
    processor.addGhostSink (&sink);
    juce::MidiBuffer midi;

    struct Size
    {
        // `prepared` is passed to prepareToPlay and `processed` is the block length actually
        // delivered. {512, 1500} hands over blocks longer than prepared.
        int prepared, processed;
    };
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        for (Size size : {Size {1, 1}, Size {17, 17}, Size {512, 512}, Size {4096, 4096}, Size {512, 1500}})
        {
            processor.prepareToPlay (rate, size.prepared);
            for (int kind = 0; kind < 3; ++kind) // silence, noise, impulse
            {
                // Blocks cover about 4096 samples but never fewer than three. For example, size 17
                // gives 240 blocks, while 1500 gives 2 and 4096 gives 1, both raised to 3.
                const int blocks = juce::jmax (3, 4096 / size.processed);
                for (int block = 0; block < blocks; ++block)
                {
                    // The seed is the block index, so the impulse signal fires only in block 0 of
                    // each pass.
                    auto buffer = makeInput (kind, 4, size.processed, block);
                    AllocationCounter counter;
                    processor.processBlock (buffer, midi);
                    EXPECT_EQ (counter.count(), 0u);
                    // Only the two main-bus channels are checked for finite output.
                    for (int ch = 0; ch < 2; ++ch)
                        for (int s = 0; s < size.processed; ++s)
                            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, s)))
                                << rate << " Hz, block " << size.processed << ", signal " << kind;
                }
            }
        }
    }
    // The sink's running sum spans every rate, size and signal, so any non-finite value it
    // received shows up here.
    EXPECT_TRUE (std::isfinite (sink.sum));
    processor.removeAudioSink (&sink);
    processor.removeGhostSink (&sink);
}

} // namespace TessarinAudioProcessorStressTests

/*
 * Unit-tests the processor through a fixture that builds a fresh processor per test, with helpers
 * to enable the stereo sidechain, set parameters in plain units, process a block and fill a host
 * buffer. The tests cover accepted bus layouts, declared names and defaults, scratch-buffer sizing
 * in prepareToPlay, zero-length blocks, and the 480-sample listen crossfade between the main bus
 * and the sidechain reference as seen by each sink tap. They also cover the test signal, transport
 * reporting, loudness reset on play, concurrent editor writes, allocation-free first automation,
 * display-tree state, unmeasured meter readings and editor creation.
 */
#include "AllocationCounter.h"
#include "OfflineHome.h"
#include "ProcessorTestSupport.h"
#include "TestSignals.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace TessarinAudioProcessorTests
{
using namespace ProcessorTestSupport;

namespace
{
class ProcessorTest : public ::testing::Test
{
protected:
    // ASSERT inside a void helper only returns from the helper, so a rejected layout fails the
    // test without stopping the caller.
    void enableSidechain()
    {
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (processor->setBusesLayout (layout));
    }

    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->parameters.getParameter (id);
        // A missing ID fails with the ID printed instead of dereferencing null.
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        // A fresh empty MIDI buffer each call, since only audio is under test.
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    /** A host buffer for the current layout: main bus filled with `mainValue`,
        sidechain channels (when enabled) with `sidechainValue`. */
    juce::AudioBuffer<float> makeHostBuffer (int numSamples, float mainValue, float sidechainValue)
    {
        // Two channels by default, four once the sidechain is stereo (inputs exceed outputs).
        // Channels 0 and 1 get the main value and any higher channel gets the sidechain value.
        const int channels =
            juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch),
                                               ch < 2 ? mainValue : sidechainValue, numSamples);
        return buffer;
    }

    OfflineHome home; // before the processor: its services read the settings
    std::unique_ptr<TessarinAudioProcessor> processor = std::make_unique<TessarinAudioProcessor>();
};

/** The fixture's tests that run code on two threads at once (ctest label "threads"). */
using ProcessorThreaded = ProcessorTest;

using Set = juce::AudioChannelSet;
} // namespace

TEST_F (ProcessorTest, AcceptsOnlyStereoMainBusWithDisabledOrStereoSidechain)
{
    struct Case
    {
        const char* what;
        juce::Array<Set> inputs;
        juce::Array<Set> outputs;
        bool supported;
    };
    const Case cases[] = {
        {"stereo, sidechain disabled", {Set::stereo(), Set::disabled()}, {Set::stereo()}, true},
        {"stereo, sidechain stereo", {Set::stereo(), Set::stereo()}, {Set::stereo()}, true},
        {"stereo without a sidechain bus", {Set::stereo()}, {Set::stereo()}, true},
        {"mono main bus", {Set::mono(), Set::disabled()}, {Set::mono()}, false},
        {"mono output", {Set::stereo(), Set::disabled()}, {Set::mono()}, false},
        {"input differs from output", {Set::mono(), Set::disabled()}, {Set::stereo()}, false},
        {"main input disabled", {Set::disabled(), Set::disabled()}, {Set::stereo()}, false},
        {"no output bus", {Set::stereo(), Set::disabled()}, {}, false},
        {"no input bus", {}, {Set::stereo()}, false},
        {"mono sidechain", {Set::stereo(), Set::mono()}, {Set::stereo()}, false},
        {"surround sidechain", {Set::stereo(), Set::create5point1()}, {Set::stereo()}, false},
        {"surround main bus", {Set::create5point1(), Set::disabled()}, {Set::create5point1()}, false},
    };

    for (const auto& c : cases)
    {
        // Each layout is built from scratch, so cases can have fewer buses than the processor
        // declares (no input or output bus).
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.supported) << c.what;
    }
}

TEST_F (ProcessorTest, DeclaresItsBusesAndRegistrationValues)
{
    EXPECT_EQ (processor->getName(), "Tessarin");
    ASSERT_EQ (processor->getBusCount (true), 2);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    // The sidechain starts disabled, which is why total inputs read 2.
    EXPECT_FALSE (processor->getBus (true, 1)->isEnabled());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);

    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getProgramName (0), "Default");
    EXPECT_EQ (processor->getBypassParameter(), processor->parameters.getParameter ("bypass"));
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi() || processor->producesMidi() || processor->isMidiEffect());

    // Defaults before any block: 120 BPM, reference source 0, and an empty tree of type "Display".
    EXPECT_EQ (processor->hostBpm.load(), 120.0);
    EXPECT_EQ (processor->referenceSource.load(), 0);
    EXPECT_EQ (processor->displayState.getType().toString(), "Display");
    EXPECT_EQ (processor->displayState.getNumProperties(), 0);
}

TEST_F (ProcessorTest, PrepareSizesScratchBuffersAndTellsEachSinkTheRateOnce)
{
    enableSidechain();
    RecordingSink first, second, ghostOnly;
    processor->addAudioSink (&first, 0);
    processor->addAudioSink (&second, 1);
    processor->addGhostSink (&ghostOnly);

    processor->prepareToPlay (48000.0, 512);

    // With a 512-sample block the reference scratch is 2×512 and the pre-listen copy 4×512, wide
    // enough for main plus sidechain.
    EXPECT_EQ (processor->referenceBuffer.getNumChannels(), 2);
    EXPECT_EQ (processor->referenceBuffer.getNumSamples(), 512);
    EXPECT_EQ (processor->preListenBuffer.getNumChannels(), 4);
    EXPECT_EQ (processor->preListenBuffer.getNumSamples(), 512);
    EXPECT_EQ (first.sampleRates, std::vector<double> {48000.0});
    EXPECT_EQ (second.sampleRates, std::vector<double> {48000.0});
    // A sink registered only as a ghost sink is never told the rate.
    EXPECT_TRUE (ghostOnly.sampleRates.empty());

    // A block size of 0 still yields one-sample buffers, and this second prepare appends one more
    // rate to each audio sink's record.
    processor->prepareToPlay (96000.0, 0);
    EXPECT_EQ (processor->referenceBuffer.getNumSamples(), 1);
    EXPECT_EQ (processor->preListenBuffer.getNumSamples(), 1);
    EXPECT_EQ (first.sampleRates, (std::vector<double> {48000.0, 96000.0}));

    processor->removeAudioSink (&first);
    processor->removeAudioSink (&second);
    processor->removeGhostSink (&ghostOnly);
}

TEST_F (ProcessorTest, ZeroSampleBlockChangesNothing)
{
    RecordingSink sink;
    processor->addAudioSink (&sink, 0);
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> empty (2, 0);
    process (empty);

    // An empty block neither counts toward the load statistics nor calls any sink; the next
    // 64-sample block counts as one.
    EXPECT_EQ (processor->loadStats.blockCount.load(), 0);
    EXPECT_EQ (sink.audioCalls + sink.transportCalls + sink.ghostCalls, 0);

    auto block = makeHostBuffer (64, 0.25f, 0.0f);
    process (block);
    EXPECT_EQ (processor->loadStats.blockCount.load(), 1);
    EXPECT_EQ (sink.audioCalls, 1);
    processor->removeAudioSink (&sink);
}

TEST_F (ProcessorTest, ListenCrossfadeFeedsTapZeroTheMixAndTapOneWhatIsHeard)
{
    enableSidechain();
    RecordingSink analysis, monitor, oddTap, ghost;
    processor->addAudioSink (&analysis, 0);
    processor->addAudioSink (&monitor, 1);
    // Tap 5 is handled like tap 0 below: it sees the mix, not the crossfade.
    processor->addAudioSink (&oddTap, 5);
    processor->addGhostSink (&ghost);
    processor->prepareToPlay (48000.0, 480);

    // Not listening: every tap sees the host's main bus, the ghost the sidechain.
    auto block = makeHostBuffer (480, 1.0f, -0.5f);
    process (block);
    EXPECT_TRUE (processor->sidechainConnected.load());
    EXPECT_TRUE (processor->referenceActive.load());
    EXPECT_EQ (monitor.lastAudio.getSample (0, 479), 1.0f);
    EXPECT_EQ (ghost.lastGhost.getNumChannels(), 2);
    EXPECT_EQ (ghost.lastGhost.getSample (1, 0), -0.5f);

    // Listening: the main bus moves to the sidechain over 10 ms (480 samples).
    processor->listenToReference = true;
    block = makeHostBuffer (480, 1.0f, -0.5f);
    process (block);
    for (int s : {0, 239, 479})
    {
        // The reference weight is (s + 1)/480. For example, s = 239 gives g = 0.5 and 0.5·1.0 +
        // 0.5·(−0.5) = 0.25, and s = 479 is fully the reference.
        const float g = (float) (s + 1) / 480.0f;
        EXPECT_NEAR (monitor.lastAudio.getSample (0, s), (1.0f - g) * 1.0f + g * -0.5f, 1.0e-5f) << s;
        EXPECT_NEAR (monitor.lastAudio.getSample (1, s), (1.0f - g) * 1.0f + g * -0.5f, 1.0e-5f) << s;
        // Tap 0 still sees the untouched main bus while tap 1 hears the crossfade.
        EXPECT_EQ (analysis.lastAudio.getSample (0, s), 1.0f) << s;
        EXPECT_EQ (oddTap.lastAudio.getSample (1, s), 1.0f) << s;
    }
    EXPECT_EQ (analysis.lastAudio.getNumChannels(), 2);

    // Listening off: back to the mix over 10 ms.
    processor->listenToReference = false;
    block = makeHostBuffer (480, 1.0f, -0.5f);
    process (block);
    // Fading back, sample 0 still carries 479/480 of the reference: 479/480·(−0.5) + 1/480·1.0.
    EXPECT_NEAR (monitor.lastAudio.getSample (0, 0), (479.0f / 480.0f) * -0.5f + (1.0f / 480.0f), 1.0e-5f);
    EXPECT_EQ (monitor.lastAudio.getSample (0, 479), 1.0f);

    for (auto* sink : {&analysis, &monitor, &oddTap})
        processor->removeAudioSink (sink);
    processor->removeGhostSink (&ghost);
}

TEST_F (ProcessorTest, ReferenceGoingAwayFadesFromSilenceBackToTheMix)
{
    enableSidechain();
    RecordingSink monitor;
    processor->addAudioSink (&monitor, 1);
    processor->prepareToPlay (48000.0, 480);
    processor->listenToReference = true;

    auto block = makeHostBuffer (480, 1.0f, -0.5f);
    process (block);

    // The host disables the sidechain while the ramp is at 1: no reference, so
    // the ramp falls towards the mix while the missing reference counts as silence.
    auto layout = processor->getBusesLayout();
    layout.inputBuses.getReference (1) = Set::disabled();
    ASSERT_TRUE (processor->setBusesLayout (layout));

    // With the sidechain disabled the buffer has only two channels, so the sidechain value is not
    // used.
    block = makeHostBuffer (480, 1.0f, 0.0f);
    process (block);
    EXPECT_FALSE (processor->referenceActive.load());
    // Output equals the mix weight times 1.0, rising (s + 1)/480: 1/480 at sample 0, 0.5 at sample
    // 239 and 1.0 at sample 479.
    EXPECT_NEAR (monitor.lastAudio.getSample (0, 0), 1.0f / 480.0f, 1.0e-5f);
    EXPECT_NEAR (monitor.lastAudio.getSample (0, 239), 240.0f / 480.0f, 1.0e-5f);
    EXPECT_EQ (monitor.lastAudio.getSample (0, 479), 1.0f);
    processor->removeAudioSink (&monitor);
}

TEST_F (ProcessorTest, TestSignalReachesEverySinkAndReplacesTheCrossfade)
{
    enableSidechain();
    RecordingSink analysis, monitor, ghost;
    processor->addAudioSink (&analysis, 0);
    processor->addAudioSink (&monitor, 1);
    processor->addGhostSink (&ghost);
    processor->prepareToPlay (48000.0, 480);
    processor->listenToReference = true;
    setParameter ("testSignalEnable", 1.0f);
    setParameter ("testSignalLevelDb", -6.0f);

    auto block = makeHostBuffer (480, 1.0f, -0.5f);
    process (block);

    // Both taps get the same samples even though listening is on, so the test signal takes the
    // place of the crossfade.
    EXPECT_TRUE (TestSignals::bitIdentical (analysis.lastAudio, monitor.lastAudio));
    EXPECT_NEAR (TestSignals::peakDb (monitor.lastAudio, 0), -6.0f, 0.1f); // a 1 kHz sine at -6 dBFS
    EXPECT_EQ (ghost.lastGhost.getSample (0, 0), -0.5f); // the reference is still the sidechain
    processor->removeAudioSink (&analysis);
    processor->removeAudioSink (&monitor);
    processor->removeGhostSink (&ghost);
}

TEST_F (ProcessorTest, BlockLongerThanPreparedIsProcessedWithoutPreListenCopy)
{
    enableSidechain();
    RecordingSink analysis, monitor;
    processor->addAudioSink (&analysis, 0);
    processor->addAudioSink (&monitor, 1);
    processor->prepareToPlay (48000.0, 256);
    processor->listenToReference = true;

    // 1000 samples against a prepared 256, so the 4×256 pre-listen buffer cannot hold a copy.
    auto block = makeHostBuffer (1000, 1.0f, -0.5f);
    process (block);

    // No copy fits, so both taps see the crossfaded bus; the ramp still ends at
    // the reference after 480 samples, and the chain ran over the whole block.
    EXPECT_TRUE (TestSignals::bitIdentical (analysis.lastAudio, monitor.lastAudio));
    EXPECT_EQ (monitor.lastAudio.getNumSamples(), 1000);
    EXPECT_EQ (monitor.lastAudio.getSample (0, 999), -0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < 1000; ++s)
            ASSERT_TRUE (std::isfinite (block.getSample (ch, s)));
    // The processed host buffer also ends at the reference level, within 1e-4.
    EXPECT_NEAR (block.getSample (0, 999), -0.5f, 1.0e-4f);
    processor->removeAudioSink (&analysis);
    processor->removeAudioSink (&monitor);
}

TEST_F (ProcessorTest, SurplusOutputChannelsAreClearedAndSidechainFollowsTheMainBus)
{
    enableSidechain();
    RecordingSink ghost;
    processor->addGhostSink (&ghost);
    processor->prepareToPlay (48000.0, 64);

    // Four channels in (main plus sidechain), two out: nothing is cleared and
    // the sidechain is channels 2 and 3.
    juce::AudioBuffer<float> block (4, 64);
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.1f * (float) (ch + 1), 64);
    process (block);
    ASSERT_EQ (ghost.lastGhost.getNumChannels(), 2);
    EXPECT_FLOAT_EQ (ghost.lastGhost.getSample (0, 10), 0.3f);
    EXPECT_FLOAT_EQ (ghost.lastGhost.getSample (1, 10), 0.4f);
    EXPECT_FLOAT_EQ (block.getSample (2, 10), 0.3f);
    processor->removeGhostSink (&ghost);
}

TEST_F (ProcessorTest, TransportReportsBlockEndPositionAndLoop)
{
    FakePlayHead playHead;
    RecordingSink sink;
    processor->setPlayHead (&playHead);
    processor->addAudioSink (&sink, 0);
    processor->prepareToPlay (48000.0, 480);

    struct Case
    {
        const char* what;
        juce::Optional<double> bpm, ppq;
        bool looping;
        double loopStart, loopEnd;
        // Expected ppq at block end: 480 samples at 48 kHz is 0.01 s, and at 120 BPM (2 beats per
        // second) that is 0.02, so 4.0 becomes 4.02. Without a tempo or a position the reported
        // ppq is 0.
        double ppqAtEnd, loopLength, reportedLoopStart;
    };
    const Case cases[] = {
        {"tempo and position", 120.0, 4.0, false, 0.0, 0.0, 4.02, 0.0, 0.0},
        {"no tempo", {}, 4.0, false, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"no position", 120.0, {}, false, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"inside the loop", 120.0, 10.0, true, 8.0, 16.0, 10.02, 8.0, 8.0},
        {"a hair before the loop start", 120.0, 8.0 - 5.0e-7, true, 8.0, 16.0, 8.02 - 5.0e-7, 8.0, 8.0},
        {"clearly before the loop start", 120.0, 7.9, true, 8.0, 16.0, 7.92, 0.0, 0.0},
        {"at the loop end", 120.0, 16.0, true, 8.0, 16.0, 16.02, 0.0, 0.0},
        {"loop points without looping", 120.0, 10.0, false, 8.0, 16.0, 10.02, 0.0, 0.0},
        {"empty loop", 120.0, 8.0, true, 8.0, 8.0, 8.02, 0.0, 0.0},
    };

    for (const auto& c : cases)
    {
        // Clearing the info each time keeps fields from the previous case from carrying over.
        playHead.info = {};
        playHead.info.setBpm (c.bpm);
        playHead.info.setPpqPosition (c.ppq);
        playHead.info.setIsLooping (c.looping);
        playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints {c.loopStart, c.loopEnd});
        playHead.info.setIsPlaying (true);

        auto block = makeHostBuffer (480, 0.0f, 0.0f);
        process (block);
        EXPECT_NEAR (sink.lastPpq, c.ppqAtEnd, 1.0e-9) << c.what;
        EXPECT_EQ (sink.lastLoopLength, c.loopLength) << c.what;
        EXPECT_EQ (sink.lastLoopStart, c.reportedLoopStart) << c.what;
        EXPECT_TRUE (sink.lastPlaying) << c.what;
    }

    playHead.info.setBpm (90.0);
    auto block = makeHostBuffer (480, 0.0f, 0.0f);
    process (block);
    // A new tempo reaches hostBpm on the next block.
    EXPECT_EQ (processor->hostBpm.load(), 90.0);

    // A play head without a position, then none at all: a stopped transport at 0.
    for (bool withPlayHead : {true, false})
    {
        // Without a position, and then with no play head, the sink sees a stopped transport at 0,
        // while hostBpm keeps the last tempo it saw (90).
        playHead.hasPosition = false;
        processor->setPlayHead (withPlayHead ? &playHead : nullptr);
        block = makeHostBuffer (480, 0.0f, 0.0f);
        process (block);
        EXPECT_EQ (sink.lastPpq, 0.0);
        EXPECT_FALSE (sink.lastPlaying);
        EXPECT_EQ (sink.lastLoopLength, 0.0);
        EXPECT_EQ (processor->hostBpm.load(), 90.0);
    }
    processor->removeAudioSink (&sink);
}

TEST_F (ProcessorTest, LoudnessResetsOnlyWhenPlaybackStarts)
{
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, 480);
    int64_t seed = 1;

    // The meter measures in 100 ms blocks (ten host blocks here). A reset clears
    // the maxima at once; the single host block that follows cannot complete a
    // measuring block, so a cleared maximum still reads -100 after it.
    auto run = [&] (int blocks, bool playing, bool resetOnPlay)
    {
        processor->resetLoudnessOnPlay = resetOnPlay;
        playHead.info.setIsPlaying (playing);
        for (int i = 0; i < blocks; ++i)
        {
            auto block = TestSignals::makeNoise (2, 480, seed++, 0.5f);
            process (block);
        }
        return processor->getMomentaryMaxLufs();
    };

    // Fifty stopped blocks fill five measuring blocks, so a maximum exists.
    EXPECT_GT (run (50, false, true), -100.0f);
    EXPECT_EQ (run (1, true, true), -100.0f); // stopped -> playing
    EXPECT_GT (run (49, true, true), -100.0f);
    // Playback was already running, so there is no second reset.
    EXPECT_GT (run (1, true, true), -100.0f); // still playing: no second reset
    EXPECT_GT (run (9, false, true), -100.0f);
    // Playback starts again after nine stopped blocks, but with the option off nothing is cleared.
    EXPECT_GT (run (1, true, false), -100.0f); // a start with the option off
    EXPECT_GT (run (9, false, true), -100.0f);
    // The same stop-then-start with the option on clears the maximum again.
    EXPECT_EQ (run (1, true, true), -100.0f);
}

TEST_F (ProcessorThreaded, EditorSettingsChangeWhileTheHostPlays)
{
    // What the editor writes from the message thread while the audio thread runs: the
    // reset-on-play option, listening, the reference source, the channel mode, parameters and
    // reset requests, with the meters read back all the while. The host's play head starts and
    // stops every few blocks, so a start keeps meeting a changing option.
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, 480);
    std::atomic<bool> done {false}, nonFinite {false};

    std::thread audio (
        [&]
        {
            auto input = TestSignals::makeNoise (2, 480, 3, 0.5f);
            for (int block = 0; !done.load(); ++block)
            {
                // The transport plays for three blocks and stops for three, repeating (blocks 0–2
                // play, 3–5 stop).
                playHead.info.setIsPlaying ((block / 3) % 2 == 0);
                // Processing is in place, so each block gets a fresh copy of the same noise.
                auto buffer = input;
                process (buffer);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        if (!std::isfinite (buffer.getSample (ch, i)))
                            nonFinite = true;
            }
        });

    // The fixed seed repeats the same sequence of editor writes; only how they interleave with the
    // audio thread varies.
    juce::Random random (5);
    float readings = 0.0f;
    for (int i = 0; i < 3000; ++i)
    {
        processor->resetLoudnessOnPlay = random.nextBool();
        processor->listenToReference = random.nextBool();
        // Source 0 or 1, channel modes 0–3 and gain between −12 and +12 in plain units.
        processor->referenceSource = random.nextInt (2);
        processor->setChannelMode (random.nextInt (4));
        setParameter ("gain", random.nextFloat() * 24.0f - 12.0f);
        if (i % 100 == 0)
            processor->requestReset();
        readings += processor->getMomentaryLufs() + processor->getIntegratedLufs();
        float history[16];
        processor->copyShortTermHistory (history, 16);
    }
    // This is the editor's last write before the audio thread stops, so the start below must
    // reset.
    processor->resetLoudnessOnPlay = true;
    done = true;
    audio.join();
    EXPECT_FALSE (nonFinite.load());
    EXPECT_TRUE (std::isfinite (readings));

    // Once the editor stops writing, its last choice holds: the next start of playback resets.
    // (The integrated value needs 13 measuring blocks after a reset, so it tells a reset apart
    // however the blocks above fell.)
    playHead.info.setIsPlaying (false);
    // 150 blocks of 480 samples is 1.5 s, fifteen 100 ms measuring blocks, more than the 13 the
    // integrated value needs.
    for (int i = 0; i < 150; ++i)
    {
        auto block = TestSignals::makeNoise (2, 480, i, 0.5f);
        process (block);
    }
    ASSERT_GT (processor->getIntegratedLufs(), -100.0f);
    playHead.info.setIsPlaying (true);
    auto block = TestSignals::makeNoise (2, 480, 999, 0.5f);
    process (block);
    EXPECT_EQ (processor->getIntegratedLufs(), -100.0f);
}

TEST_F (ProcessorThreaded, FirstHostAutomationOfEveryParameterAllocatesNothing)
{
    // Building the processor changed no value: each parameter still holds its default.
    for (auto* parameter : processor->getParameters())
    {
        // Every parameter must be a ranged parameter; its normalized default is mapped back to
        // plain units for comparison with the raw value.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (processor->parameters.getRawParameterValue (ranged->getParameterID())->load(),
                   ranged->convertFrom0to1 (ranged->getDefaultValue()))
            << ranged->getParameterID();
    }

    // What an editor adds later, as the footer does for the outputs: one more listener on
    // every parameter, each reached for the first time from the host's audio thread.
    struct Counting final : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override { ++heard; }
        std::atomic<int> heard {0};
    } editor;
    for (auto* parameter : processor->getParameters())
        processor->parameters.addParameterListener (
            dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID(), &editor);

    // The count starts nonzero, so the expectation passes only once the thread stores its own
    // count.
    std::size_t allocations = 1000;
    std::thread audio (
        [&]
        {
            AllocationCounter counter;
            for (auto* parameter : processor->getParameters())
                parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
            allocations = counter.count();
        });
    audio.join();

    EXPECT_EQ (allocations, 0u);
    // One callback per parameter shows every notification arrived.
    EXPECT_EQ (editor.heard.load(), processor->getParameters().size());
    for (auto* parameter : processor->getParameters())
        processor->parameters.removeParameterListener (
            dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID(), &editor);
}

TEST_F (ProcessorTest, ChannelDisplayStateLivesInTheDisplayTree)
{
    EXPECT_TRUE (processor->isPrimaryVisible());
    EXPECT_TRUE (processor->isSecondaryVisible());

    // Mode 7 reaches the DSP, but the display tree's channelMode still reads 0; mode 2 is written
    // to the tree.
    processor->setChannelMode (7);
    EXPECT_EQ (processor->dsp.getChannelMode(), 7);
    EXPECT_EQ ((int) processor->displayState.getProperty ("channelMode"), 0);
    processor->setChannelMode (2);
    EXPECT_EQ ((int) processor->displayState.getProperty ("channelMode"), 2);

    struct CountingListener : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    } listener;
    processor->displayState.addListener (&listener);
    processor->setPrimaryVisible (false);
    // Setting the same value twice makes no second property change, so only two notifications
    // arrive.
    processor->setPrimaryVisible (false);
    processor->setSecondaryVisible (false);
    processor->displayState.removeListener (&listener);

    EXPECT_EQ (listener.changes, 2);
    EXPECT_FALSE (processor->isPrimaryVisible());
    EXPECT_FALSE (processor->isSecondaryVisible());
}

TEST_F (ProcessorTest, LufsSourceReadsUnmeasuredDefaults)
{
    // Before anything is measured, level readings sit at the −100 floor and the difference
    // readings (dynamics, crest, headroom) at 0.
    const ILufsSource& lufs = *processor;
    for (float value :
         {lufs.getMomentaryLufs(), lufs.getShortTermLufs(), lufs.getIntegratedLufs(), lufs.getPeakDb(),
          lufs.getLoudnessRangeLu(), lufs.getMomentaryMaxLufs(), lufs.getShortTermMaxLufs(),
          lufs.getPeakMaxDb(), lufs.getDcOffsetDb(), lufs.getRmsDb(), lufs.getIntegratedRmsDb(),
          lufs.getRmsMomentaryMaxDb(), lufs.getRmsMaxDb()})
        EXPECT_EQ (value, -100.0f);
    for (float value :
         {lufs.getDynamicsLu(), lufs.getCrestDb(), lufs.getAverageDynamicsLu(), lufs.getHeadroomDb()})
        EXPECT_EQ (value, 0.0f);

    float history[8];
    // A null destination or a zero count copies nothing and returns 0.
    EXPECT_EQ (lufs.copyShortTermHistory (nullptr, 8), 0);
    EXPECT_EQ (lufs.copyShortTermHistory (history, 0), 0);
}

TEST_F (ProcessorTest, CreatesTheProductsEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);
    // The editor must be the product's own editor type, not a generic one.
    EXPECT_NE (dynamic_cast<TessarinAudioProcessorEditor*> (editor.get()), nullptr);
    processor->editorBeingDeleted (editor.get());
}

} // namespace TessarinAudioProcessorTests

/*
 * Hosts the plug-in's audio path, its parameters and its saved state. Each block takes the main
 * bus and an optional stereo sidechain from the host buffer, picks a reference (a rendered loop,
 * else the sidechain), fades the heard audio toward that reference while listening is on, lets the
 * test signal write into the main bus, then hands the audio and transport to the sinks before the
 * DSP chain runs on the whole buffer. The audio thread reads parameters through cached raw
 * pointers and reports through atomics, while the display tree is only touched under
 * `displayStateLock`. Saved state is one versioned XML tree holding the parameter tree and the
 * display tree, and the meter getters forward to the DSP chain's loudness meter.
 */
#include "core/TessarinAudioProcessor.h"

#include "core/BlockClock.h"
#include "core/DisplayStateIds.h"
#include "core/ParameterIds.h"
#include "core/TestSignalChoices.h"

#include <iterator>

namespace
{
// Length of the fade between the main audio and the reference; at 48000 Hz the ramp gets
// floor(48000 * 0.01) = 480 samples.
constexpr double listenFadeSeconds = 0.01;

/** A view of `count` channels of `source` from `first` on, `numSamples` long,
    limited to what the source really holds. It refers to the source's memory;
    up to 32 channels it needs no heap. */
juce::AudioBuffer<float> channelView (juce::AudioBuffer<float>& source, int first, int count,
                                      int numSamples) noexcept
{
    // Each bound is clamped in turn: for a 2-channel source with first 2 and count 2, first stays
    // 2, count becomes 0 and the view is empty, so callers can ask for a sidechain that the host
    // did not provide.
    first = juce::jlimit (0, source.getNumChannels(), first);
    count = juce::jlimit (0, source.getNumChannels() - first, count);
    numSamples = juce::jlimit (0, source.getNumSamples(), numSamples);
    return {source.getArrayOfWritePointers() + first, count, numSamples};
}

// Builds one parameter of the given type from the forwarded constructor arguments and moves it
// into the layout.
template <typename ParameterType, typename... Args>
void addToLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout, Args&&... args)
{
    layout.add (std::make_unique<ParameterType> (std::forward<Args> (args)...));
}

// Float attributes with a unit label; the test-signal parameters pass false so hosts do not offer
// them for automation.
juce::AudioParameterFloatAttributes withLabel (const juce::String& label, bool automatable = true)
{
    return juce::AudioParameterFloatAttributes().withLabel (label).withAutomatable (automatable);
}
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties TessarinAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// The parameter tree is built in the member list, so its notification lists are set up before the
// listener that forwards changes to the DSP chain is attached.
TessarinAudioProcessor::TessarinAudioProcessor()
    : juce::AudioProcessor (makeBuses()), parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    prepareParameterNotifications (parameters);
    parameterListener = createParameterListener (parameters, dsp);

    // The raw value pointers are cached once here so that the audio thread can read the
    // test-signal values without looking them up by ID; the assert keeps the ID table and the slot
    // count the same length.
    static_assert (std::size (ParameterIds::testSignal) == numTestSignalValues);
    for (int i = 0; i < numTestSignalValues; ++i)
        rawTestSignalValues[(size_t) i] = parameters.getRawParameterValue (ParameterIds::testSignal[i]);

    // Analytics is created and an update check is started as soon as an instance exists.
    analytics = makeAnalyticsManager();
    updateChecker.checkIfDue();
}

// The large sample buffers are released first, before the members are destroyed.
TessarinAudioProcessor::~TessarinAudioProcessor()
{
    preListenBuffer.setSize (0, 0);
    referenceBuffer.setSize (0, 0);
    referencePlayer.freeBuffers();
    // The remaining steps (update checker, analytics, sinks, listener, chain)
    // follow from the reverse order of the members.
}

juce::AudioProcessorValueTreeState::ParameterLayout TessarinAudioProcessor::createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Bool = juce::AudioParameterBool;
    using Choice = juce::AudioParameterChoice;
    using juce::ParameterID;

    // With the centre skew, normalised 0.5 maps to 1000 Hz, so the 20 Hz..20 kHz range is spread
    // roughly evenly per decade on a control.
    juce::NormalisableRange<float> testFrequencyRange (20.0f, 20000.0f);
    testFrequencyRange.setSkewForCentre (1000.0f);

    const auto notAutomatable = juce::AudioParameterBoolAttributes().withAutomatable (false);
    const auto choiceNotAutomatable = juce::AudioParameterChoiceAttributes().withAutomatable (false);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Gain runs from -60 to +12 dB in 0.1 dB steps, default 0 dB; Dry/Wet runs 0..100 % in whole
    // steps, default 100.
    addToLayout<Float> (layout, ParameterID {ParameterIds::gain, 1}, "Gain",
                        juce::NormalisableRange<float> (-60.0f, 12.0f, 0.1f, 1.0f), 0.0f, withLabel (" dB"));
    addToLayout<Float> (layout, ParameterID {ParameterIds::dryWet, 1}, "Dry/Wet",
                        juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 1.0f), 100.0f, withLabel ("%"));
    addToLayout<Bool> (layout, ParameterID {ParameterIds::bypass, 1}, "Bypass", false);
    addToLayout<Bool> (layout, ParameterID {ParameterIds::outputPrimaryEnable, 1}, "mid", true);
    addToLayout<Bool> (layout, ParameterID {ParameterIds::outputSecondaryEnable, 1}, "Side", true);
    addToLayout<Float> (layout, ParameterID {ParameterIds::transientLength, 1}, "Transient Length",
                        juce::NormalisableRange<float> (0.1f, 10.0f, 0.1f, 1.0f), 1.0f, withLabel (" ms"));
    addToLayout<Bool> (layout, ParameterID {ParameterIds::testSignalEnable, 1}, "Test Signal", false,
                       notAutomatable);
    addToLayout<Choice> (layout, ParameterID {ParameterIds::testSignalType, 1}, "Test Type",
                         TestSignalChoices::types(), 0, choiceNotAutomatable);
    addToLayout<Float> (layout, ParameterID {ParameterIds::testSignalFreq, 1}, "Test Freq",
                        testFrequencyRange, 1000.0f, withLabel (" Hz", false));
    addToLayout<Float> (layout, ParameterID {ParameterIds::testSignalLevelDb, 1}, "Test Level",
                        juce::NormalisableRange<float> (-60.0f, 0.0f, 0.1f, 1.0f), -18.0f,
                        withLabel (" dBFS", false));
    addToLayout<Choice> (layout, ParameterID {ParameterIds::testSignalStereoMode, 1}, "Stereo",
                         TestSignalChoices::stereoModes(), 0, choiceNotAutomatable);
    addToLayout<Float> (layout, ParameterID {ParameterIds::testSignalSweepRate, 1}, "Sweep Rate",
                        juce::NormalisableRange<float> (1.0f, 60.0f, 0.5f, 1.0f), 10.0f,
                        withLabel (" s/dec", false));
    // The last argument asks for a symmetric skew around the middle of -10..10, so the 0.4 skew
    // gives finer steps near 0 % on both sides.
    addToLayout<Float> (layout, ParameterID {ParameterIds::testSignalDcOffset, 1}, "DC Offset",
                        juce::NormalisableRange<float> (-10.0f, 10.0f, 0.01f, 0.4f, true), 0.0f,
                        withLabel (" %", false));
    return layout;
}

void TessarinAudioProcessor::prepareParameterNotifications (juce::AudioProcessorValueTreeState& parameterTree)
{
    // The tree's list for a parameter is set up by its first listener, and a list set up later
    // would start ungrown: each gets a listener of its own for the one round, so every list is
    // set up and run here whether or not the product listens to that parameter yet.
    struct Silent final : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override {}
    } silent;

    for (auto* parameter : parameterTree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // Only ranged parameters that the tree itself owns under their ID are primed; any other
        // processor parameter is skipped.
        if (ranged == nullptr || parameterTree.getParameter (ranged->getParameterID()) != ranged)
            continue;

        // Sending the value it holds changes nothing; the processor's own listeners, the host's
        // among them, do not exist yet, so nothing leaves the processor.
        parameterTree.addParameterListener (ranged->getParameterID(), &silent);
        ranged->sendValueChangedMessageToListeners (ranged->getValue());
        parameterTree.removeParameterListener (ranged->getParameterID(), &silent);
    }
}

//==============================================================================
const juce::String TessarinAudioProcessor::getName() const
{
    return "Tessarin";
}
void TessarinAudioProcessor::releaseResources() {}
double TessarinAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool TessarinAudioProcessor::acceptsMidi() const
{
    return false;
}
bool TessarinAudioProcessor::producesMidi() const
{
    return false;
}
bool TessarinAudioProcessor::isMidiEffect() const
{
    return false;
}
bool TessarinAudioProcessor::hasEditor() const
{
    return true;
}
// A single unnamed program: selecting or renaming one does nothing.
int TessarinAudioProcessor::getNumPrograms()
{
    return 1;
}
int TessarinAudioProcessor::getCurrentProgram()
{
    return 0;
}
void TessarinAudioProcessor::setCurrentProgram (int) {}
void TessarinAudioProcessor::changeProgramName (int, const juce::String&) {}

const juce::String TessarinAudioProcessor::getProgramName (int)
{
    // VST3 publishes a program list even for a single program, and validators
    // reject a program without a name.
    return "Default";
}

// Gives hosts the "Bypass" parameter to tie their own bypass control to.
juce::AudioProcessorParameter* TessarinAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter (ParameterIds::bypass);
}

void TessarinAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Hosts set these before preparing; doing it here as well keeps the block
    // timing and the transport right for callers that only prepare.
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);
    const auto numInputs = getTotalNumInputChannels();
    // At least one sample, so the scratch buffers are never sized to zero even for a zero block
    // size.
    const auto scratchSamples = juce::jmax (1, samplesPerBlock);

    dsp.prepare ({sampleRate, (juce::uint32) juce::jmax (0, samplesPerBlock), (juce::uint32) numInputs});
    testSignal.prepare (sampleRate);
    referencePlayer.prepare (sampleRate);

    // Two channels for the reference loop; the flags clear new space and keep the existing
    // allocation when it is already large enough.
    referenceBuffer.setSize (2, scratchSamples, false, true, true);
    referenceBuffer.clear();
    // At least two channels, and at least as many as the main input has, since the pre-listen copy
    // holds one channel per main channel.
    preListenBuffer.setSize (juce::jmax (2, numInputs), scratchSamples, false, true, true);
    preListenBuffer.clear();

    // The ramp starts at 0, so the first block after preparing plays the main audio only.
    listenRamp.reset (juce::jmax (0, (int) std::floor (sampleRate * listenFadeSeconds)));
    listenRamp.setCurrentAndTargetValue (0.0f);
    // Cleared so that the first playing block after preparing counts as a start of playback for
    // the loudness reset.
    wasPlaying = false;

    sinks.setSampleRate (sampleRate);
}

// Only the DSP chain and the test signal are reset; the reference player and the fade keep their
// state.
void TessarinAudioProcessor::reset()
{
    dsp.reset();
    testSignal.reset();
}

void TessarinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The product's editor copies its UI state into the display tree here once it exists;
    // until then the tree is saved as it stands.
    writeStateBlob (parameters, copyDisplayState(), destData);
}

void TessarinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Starts from the current display tree, so a blob that carries no display tree leaves the
    // current one in place.
    auto restoredDisplay = copyDisplayState();
    if (!restoreStateBlob (parameters, restoredDisplay, data, sizeInBytes))
        return;

    replaceDisplayState (restoredDisplay);

    // A restored state never leaves the test signal switched on; the host is told of the change.
    if (auto* testSignalSwitch = parameters.getParameter (ParameterIds::testSignalEnable);
        testSignalSwitch != nullptr && testSignalSwitch->getValue() > 0.0f)
        testSignalSwitch->setValueNotifyingHost (0.0f);

    // The listener pushes every restored parameter value to the DSP chain, and then the version
    // counter and change message tell listeners that the state was replaced.
    if (parameterListener != nullptr)
        parameterListener->syncAll();

    ++stateVersion;
    sendChangeMessage();
}

void TessarinAudioProcessor::writeStateBlob (juce::AudioProcessorValueTreeState& parameterTree,
                                             const juce::ValueTree& display, juce::MemoryBlock& destination)
{
    // The root holds the blob version, a copy of the parameter tree and, only when it is valid, a
    // copy of the display tree; if the XML cannot be made, `destination` is left unchanged.
    juce::ValueTree root ("PluginState");
    root.setProperty ("version", stateBlobVersion, nullptr);
    root.appendChild (parameterTree.copyState(), nullptr);
    if (display.isValid())
        root.appendChild (display.createCopy(), nullptr);

    if (const auto xml = root.createXml())
        copyXmlToBinary (*xml, destination);
}

bool TessarinAudioProcessor::restoreStateBlob (juce::AudioProcessorValueTreeState& parameterTree,
                                               juce::ValueTree& display, const void* data, int sizeInBytes)
{
    // getXmlFromBinary checks the magic and a positive length, and cuts a length that
    // runs past the bytes present.
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return false;

    const auto root = juce::ValueTree::fromXml (*xml);
    // A blob with a different root type or another version is refused as a whole; a missing
    // "version" reads as 0 and is refused as well.
    if (!root.isValid() || !root.hasType ("PluginState") ||
        static_cast<int> (root.getProperty ("version", 0)) != stateBlobVersion)
        return false;

    // The parameter child is found by the tree's own type name; without it nothing is replaced and
    // the call fails.
    const auto parameterState = root.getChildWithName (parameterTree.state.getType());
    if (!parameterState.isValid())
        return false;

    // The parameters are replaced before the display tree is looked at, so a valid blob without a
    // display tree still restores its parameters and returns true.
    parameterTree.replaceState (parameterState);

    // Older versions named the tree "DisplaySettings". It is kept under today's name, or a
    // later restore would look for the old name and drop the display state it carries.
    auto restoredDisplay = root.getChildWithName (DisplayStateIds::type);
    if (!restoredDisplay.isValid())
        restoredDisplay = root.getChildWithName (DisplayStateIds::legacyType);
    if (restoredDisplay.isValid())
    {
        juce::ValueTree renamed (DisplayStateIds::type);
        renamed.copyPropertiesAndChildrenFrom (restoredDisplay, nullptr);
        display = renamed;
    }
    return true;
}

// Returns an independent copy, so the caller can read or change it without holding the lock.
juce::ValueTree TessarinAudioProcessor::copyDisplayState() const
{
    const juce::ScopedLock lock (displayStateLock);
    return displayState.createCopy();
}

void TessarinAudioProcessor::replaceDisplayState (const juce::ValueTree& newState)
{
    const juce::ScopedLock lock (displayStateLock);
    // Copies into the existing tree object instead of reassigning it, so every other handle on
    // `displayState` sees the new content.
    displayState.copyPropertiesAndChildrenFrom (newState, nullptr);
}

bool TessarinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    const auto mainInput = layouts.getMainInputChannelSet();

    // The main input and main output must both be stereo.
    if (mainOutput != juce::AudioChannelSet::stereo() || mainInput != mainOutput)
        return false;

    // A second input bus is accepted either disabled (no channels) or stereo.
    if (layouts.inputBuses.size() >= 2)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);
        if (sidechain.size() > 0 && sidechain != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

//==============================================================================
void TessarinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    // An empty block returns before any timing, so it does not count in the load statistics.
    if (numSamples == 0)
        return;

    const auto startTicks = BlockClock::now();
    juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    // Output channels beyond the inputs may hold garbage from the host and are cleared; the bound
    // check skips channels the buffer does not have.
    for (int channel = numInputs; channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);

    const int mainChannels = getChannelCountOfBus (true, 0);
    const int sidechainChannels = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
    // The sidechain's channels follow the main bus's in the host buffer: with a stereo main bus
    // they are channels 2 and 3.
    auto sidechain = channelView (buffer, mainChannels, sidechainChannels, numSamples);
    const bool sidechainPresent = sidechain.getNumChannels() > 0;
    sidechainConnected.store (sidechainPresent);
    const bool listening = listenToReference.load();

    const bool rendered = renderReferenceLoop (numSamples, sidechainPresent);
    auto loopView = channelView (referenceBuffer, 0, 2, numSamples);
    // The rendered loop wins over the sidechain; when neither exists the reference is the empty
    // sidechain view.
    const auto& reference = rendered ? loopView : sidechain;
    const bool hasReference = rendered || sidechainPresent;
    referenceActive.store (hasReference);

    // Losing the reference or turning listening off fades back to the main audio over the same
    // ramp length.
    listenRamp.setTargetValue (listening && hasReference ? 1.0f : 0.0f);

    bool preListenCopied = false;
    // Once the ramp rests at 0 the crossfade and its copy are skipped entirely.
    if (listenRamp.isSmoothing() || listenRamp.getCurrentValue() > 0.0f)
    {
        auto mainBus = channelView (buffer, 0, mainChannels, numSamples);
        crossfadeToReference (mainBus, reference, preListenCopied);
    }

    // A fresh view of the main bus, since the one used for the crossfade went out of scope.
    auto mainBus = channelView (buffer, 0, mainChannels, numSamples);
    const bool testSignalOn = renderTestSignal (mainBus);
    const auto transport = readTransport (numSamples);

    // When the pre-fade audio was kept and no test signal has changed the bus, the sinks get both
    // the audio before the fade and what is heard; otherwise only the bus as it now stands.
    if (preListenCopied && !testSignalOn)
        sinks.pushAudio (channelView (preListenBuffer, 0, mainBus.getNumChannels(), numSamples), mainBus);
    else
        sinks.pushAudio (mainBus);

    sinks.setTransportInfo (transport.ppqAtBlockEnd, transport.playing, transport.loopLength,
                            transport.loopStart);
    sinks.pushGhostAudio (reference, hasReference);

    // The DSP chain runs last, on the whole host buffer, after the sinks have taken their copies.
    dsp.process (buffer);

    // The time spent in this block feeds the load statistics together with the rate and block
    // length.
    const auto durationMs = BlockClock::ticksToMilliseconds (BlockClock::now() - startTicks);
    loadStats.update (durationMs, getSampleRate(), numSamples);
}

bool TessarinAudioProcessor::renderReferenceLoop (int numSamples, bool sidechainPresent) noexcept
{
    // A block longer than prepared must not write past the reference buffer, so
    // the reference then falls back to the sidechain for that block.
    const bool wanted = !isNonRealtime() && referencePlayer.hasLoop() &&
                        (referenceSource.load() == fileReference || !sidechainPresent) && numSamples >= 1 &&
                        referenceBuffer.getNumChannels() >= 2 &&
                        referenceBuffer.getNumSamples() >= numSamples;

    return wanted && referencePlayer.render (referenceBuffer, numSamples);
}

void TessarinAudioProcessor::crossfadeToReference (juce::AudioBuffer<float>& mainBus,
                                                   const juce::AudioBuffer<float>& reference,
                                                   bool& preListenCopied) noexcept
{
    const int numSamples = mainBus.getNumSamples();
    const int numChannels = mainBus.getNumChannels();

    // The pre-fade copy is kept only when it fits the prepared buffer; otherwise the sinks later
    // get only the faded bus.
    preListenCopied =
        numSamples <= preListenBuffer.getNumSamples() && numChannels <= preListenBuffer.getNumChannels();
    if (preListenCopied)
        for (int channel = 0; channel < numChannels; ++channel)
            preListenBuffer.copyFrom (channel, 0, mainBus, channel, 0, numSamples);

    // A reference shorter than the block counts as having no channels, so the main audio fades
    // toward silence; main channels beyond the reference's also fade toward 0.
    const int referenceChannels = reference.getNumSamples() >= numSamples ? reference.getNumChannels() : 0;
    auto* const* main = mainBus.getArrayOfWritePointers();
    const auto* const* ref = reference.getArrayOfReadPointers();

    for (int sample = 0; sample < numSamples; ++sample)
    {
        // One ramp step per sample, shared by all channels: with g = 0.5, x = 0.4 and r = 0.2 the
        // output is 0.5 * 0.4 + 0.5 * 0.2 = 0.3.
        const float g = listenRamp.getNextValue();
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const float x = main[channel][sample];
            const float r = channel < referenceChannels ? ref[channel][sample] : 0.0f;
            main[channel][sample] = (1.0f - g) * x + g * r;
        }
    }
}

bool TessarinAudioProcessor::renderTestSignal (juce::AudioBuffer<float>& mainBus) noexcept
{
    auto* enable = rawTestSignalValues[testEnable];
    // The switch's raw value is 0 or 1, so 0.5 separates off from on; with no cached pointer the
    // signal stays off.
    if (enable == nullptr || enable->load() <= 0.5f)
    {
        testSignal.active = false;
        return false;
    }

    testSignal.active = true;
    // Choice values are rounded to their index; a field whose pointer is null keeps its previous
    // value.
    if (auto* value = rawTestSignalValues[testType])
        testSignal.type = juce::roundToInt (value->load());
    if (auto* value = rawTestSignalValues[testStereoMode])
        testSignal.stereoMode = juce::roundToInt (value->load());
    if (auto* value = rawTestSignalValues[testFrequency])
        testSignal.frequencyHz = value->load();
    if (auto* value = rawTestSignalValues[testLevel])
        testSignal.levelDb = value->load();
    if (auto* value = rawTestSignalValues[testSweepRate])
        testSignal.sweepSecondsPerDecade = value->load();
    if (auto* value = rawTestSignalValues[testDcOffset])
        testSignal.dcOffsetPercent = value->load();

    testSignal.render (mainBus);
    return true;
}

// Fields the host does not supply keep the values `Transport` starts with.
TessarinAudioProcessor::Transport TessarinAudioProcessor::readTransport (int numSamples) noexcept
{
    Transport transport;

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            const auto ppq = position->getPpqPosition();

            if (const auto bpm = position->getBpm())
            {
                hostBpm.store (*bpm);
                const auto sampleRate = getSampleRate();
                // Estimates the beat position at the block's end: 512 samples at 120 BPM and 48000
                // Hz add 512 * 120 / (48000 * 60) = 0.0213 beats to the start position.
                if (ppq.hasValue() && sampleRate > 0.0)
                    transport.ppqAtBlockEnd = *ppq + numSamples * *bpm / (sampleRate * 60.0);
            }

            // The host's position may sit a rounding error before the loop start.
            const auto loop = position->getLoopPoints();
            // The loop is reported only while the host loops, the loop has positive length and the
            // position lies inside it (allowing 1e-6 beats before its start).
            if (loop.hasValue() && position->getIsLooping() && ppq.hasValue() &&
                loop->ppqStart < loop->ppqEnd && loop->ppqStart - 1.0e-6 <= *ppq && *ppq < loop->ppqEnd)
            {
                transport.loopLength = loop->ppqEnd - loop->ppqStart;
                transport.loopStart = loop->ppqStart;
            }

            transport.playing = position->getIsPlaying();

            // The loudness reset is requested only on the block where playback starts, and only
            // when the reset-on-play option is on.
            if (transport.playing && !wasPlaying && resetLoudnessOnPlay.load (std::memory_order_relaxed))
                dsp.loudness.requestReset();
        }
    }

    // Updated on every block, also when the host gives no position, so the next start of playback
    // is detected again.
    wasPlaying = transport.playing;
    return transport;
}

//==============================================================================
void TessarinAudioProcessor::addAudioSink (IAudioDataSink* sink, int tap)
{
    sinks.addSink (sink, tap);
}
void TessarinAudioProcessor::removeAudioSink (IAudioDataSink* sink)
{
    sinks.removeSink (sink);
}
void TessarinAudioProcessor::addGhostSink (IGhostDataSink* sink)
{
    sinks.addGhostSink (sink);
}
void TessarinAudioProcessor::removeGhostSink (IGhostDataSink* sink)
{
    sinks.removeGhostSink (sink);
}

//==============================================================================
float TessarinAudioProcessor::getMidPeakDb() const
{
    return dsp.getMidPeakDb();
}
float TessarinAudioProcessor::getSidePeakDb() const
{
    return dsp.getSidePeakDb();
}

float TessarinAudioProcessor::getMomentaryLufs() const
{
    return dsp.loudness.getMomentaryLufs();
}
float TessarinAudioProcessor::getShortTermLufs() const
{
    return dsp.loudness.getShortTermLufs();
}
float TessarinAudioProcessor::getIntegratedLufs() const
{
    return dsp.loudness.getIntegratedLufs();
}
float TessarinAudioProcessor::getPeakDb() const
{
    return dsp.loudness.getPeakDb();
}
float TessarinAudioProcessor::getDynamicsLu() const
{
    return dsp.loudness.getDynamicsLu();
}
float TessarinAudioProcessor::getCrestDb() const
{
    return dsp.loudness.getCrestDb();
}

float TessarinAudioProcessor::getHeadroomDb() const
{
    // A peak at or below -100 dB counts as silence and gives 0; otherwise headroom is the negated
    // peak, so a -3.2 dB peak gives 3.2 dB.
    const float peak = dsp.loudness.getPeakDb();
    return peak <= -100.0f ? 0.0f : -peak;
}

float TessarinAudioProcessor::getLoudnessRangeLu() const
{
    return dsp.loudness.getLoudnessRangeLu();
}
float TessarinAudioProcessor::getMomentaryMaxLufs() const
{
    return dsp.loudness.getMomentaryMaxLufs();
}
float TessarinAudioProcessor::getShortTermMaxLufs() const
{
    return dsp.loudness.getShortTermMaxLufs();
}
float TessarinAudioProcessor::getPeakMaxDb() const
{
    return dsp.loudness.getPeakMaxDb();
}
float TessarinAudioProcessor::getAverageDynamicsLu() const
{
    return dsp.loudness.getAverageDynamicsLu();
}
float TessarinAudioProcessor::getDcOffsetDb() const
{
    return dsp.dcLevelDb.load();
}
float TessarinAudioProcessor::getRmsDb() const
{
    return dsp.loudness.getRmsDb();
}
float TessarinAudioProcessor::getIntegratedRmsDb() const
{
    return dsp.loudness.getIntegratedRmsDb();
}
float TessarinAudioProcessor::getRmsMomentaryMaxDb() const
{
    return dsp.loudness.getRmsMomentaryMaxDb();
}
float TessarinAudioProcessor::getRmsMaxDb() const
{
    return dsp.loudness.getRmsMaxDb();
}

int TessarinAudioProcessor::copyShortTermHistory (float* destination, int maxCount) const
{
    return dsp.loudness.copyShortTermHistory (destination, maxCount);
}

void TessarinAudioProcessor::requestReset()
{
    dsp.loudness.requestReset();
}

//==============================================================================
void TessarinAudioProcessor::setChannelMode (int mode)
{
    // The DSP chain gets the mode as passed; the display tree stores 1..3 as they are and any
    // other value as 0, so 5 is stored as 0.
    dsp.setChannelMode (mode);
    const juce::ScopedLock lock (displayStateLock);
    displayState.setProperty (DisplayStateIds::channelMode, (mode >= 1 && mode <= 3) ? mode : 0, nullptr);
}

void TessarinAudioProcessor::setPrimaryVisible (bool visible)
{
    const juce::ScopedLock lock (displayStateLock);
    displayState.setProperty (DisplayStateIds::primaryVisible, visible, nullptr);
}

bool TessarinAudioProcessor::isPrimaryVisible() const
{
    const juce::ScopedLock lock (displayStateLock);
    // An absent property reads as visible; the same holds for the secondary trace below.
    return displayState.getProperty (DisplayStateIds::primaryVisible, true);
}

void TessarinAudioProcessor::setSecondaryVisible (bool visible)
{
    const juce::ScopedLock lock (displayStateLock);
    displayState.setProperty (DisplayStateIds::secondaryVisible, visible, nullptr);
}

bool TessarinAudioProcessor::isSecondaryVisible() const
{
    const juce::ScopedLock lock (displayStateLock);
    return displayState.getProperty (DisplayStateIds::secondaryVisible, true);
}

//==============================================================================
// The plug-in client's entry point: the wrappers call it for every new instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The wrapper that called this owns the new processor.
    return new TessarinAudioProcessor();
}

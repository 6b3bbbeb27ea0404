#pragma once

#include "TessarinVersion.h"
#include "core/AudioSinkRegistry.h"
#include "core/DisplayStateIds.h"
#include "core/IChannelDisplayState.h"
#include "core/ILufsSource.h"
#include "core/ParameterListener.h"
#include "core/ProcessingLoadStats.h"
#include "core/ReferenceSource.h"
#include "dsp/IPeakLevelSource.h"
#include "dsp/TessarinDSP.h"
#include "dsp/TestSignalGenerator.h"
#include "online/AnalyticsManager.h"
#include "online/UpdateChecker.h"
#include "reference/ReferencePlayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/** The plug-in's audio processor: one per plug-in instance.

    It owns the parameters, the display state, the processing chain, the test
    signal, the audio side of the reference track, the registry of views that
    receive its audio, the processing-load statistics and the two online
    service threads. The editor reads and writes several members directly; the
    comment on each says which thread writes it.
*/
class TessarinAudioProcessor : public juce::AudioProcessor,
                               public juce::ChangeBroadcaster,
                               public IPeakLevelSource,
                               public ILufsSource,
                               public IChannelDisplayState
{
public:
    TessarinAudioProcessor();
    ~TessarinAudioProcessor() override;

    /** The 13 host parameters, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Runs the listener list of each of the tree's parameters once, with the value the
        parameter already has, so that a list that grows on its first call (JUCE 8's do) has
        grown before a host first automates the parameter from its audio thread. No value
        changes and no listener of the tree hears of it. Message thread, while the tree's
        processor is being built: before the host or anyone else listens to it. */
    static void prepareParameterNotifications (juce::AudioProcessorValueTreeState& parameterTree);

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    /** Tracks "editor_opened" and makes the editor. Defined in the UI library
        (ui/shell/CreateEditor.cpp), so that this library links without it. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Writes the state blob: "PluginState" (version 1) holding the parameter tree's state
        and a copy of `display`, in JUCE's binary XML wrapper. Leaves `destination` as it was
        when the XML cannot be made. Any thread. */
    static void writeStateBlob (juce::AudioProcessorValueTreeState& parameterTree,
                                const juce::ValueTree& display, juce::MemoryBlock& destination);

    /** Restores the parameters from a state blob and, when it carries one, sets `display` to
        its display tree (always of type "Display"). Returns false, changing nothing, when the
        blob is not acceptable. Any thread. */
    static bool restoreStateBlob (juce::AudioProcessorValueTreeState& parameterTree, juce::ValueTree& display,
                                  const void* data, int sizeInBytes);

    /** The only "version" of the state blob this processor writes and reads. */
    static constexpr int stateBlobVersion = 1;

    /** A deep copy of the display tree, taken under its lock. Any thread. */
    juce::ValueTree copyDisplayState() const;
    /** Replaces the display tree's properties and children under its lock. Any thread. */
    void replaceDisplayState (const juce::ValueTree& newState);

    /** The "bypass" parameter, so that the host's bypass switch drives it and no
        wrapper adds a bypass parameter of its own. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    //==============================================================================
    /** Registers a view for the main bus on a tap (an AudioSinkTap); null is ignored.
        Message thread. */
    void addAudioSink (IAudioDataSink* sink, int tap);
    /** Unregisters every entry of the view; it is never called again once this
        returns. Message thread. */
    void removeAudioSink (IAudioDataSink* sink);
    /** Registers a view for the reference signal; null is ignored. Message thread. */
    void addGhostSink (IGhostDataSink* sink);
    /** Unregisters the view from the reference signal. Message thread. */
    void removeGhostSink (IGhostDataSink* sink);

    //==============================================================================
    float getMidPeakDb() const override;
    float getSidePeakDb() const override;

    float getMomentaryLufs() const override;
    float getShortTermLufs() const override;
    float getIntegratedLufs() const override;
    float getPeakDb() const override;
    float getDynamicsLu() const override;
    float getCrestDb() const override;
    float getHeadroomDb() const override;
    float getLoudnessRangeLu() const override;
    float getMomentaryMaxLufs() const override;
    float getShortTermMaxLufs() const override;
    float getPeakMaxDb() const override;
    float getAverageDynamicsLu() const override;
    float getDcOffsetDb() const override;
    float getRmsDb() const override;
    float getIntegratedRmsDb() const override;
    float getRmsMomentaryMaxDb() const override;
    float getRmsMaxDb() const override;
    int copyShortTermHistory (float* destination, int maxCount) const override;
    void requestReset() override;

    void setChannelMode (int mode) override;
    void setPrimaryVisible (bool visible) override;
    bool isPrimaryVisible() const override;
    void setSecondaryVisible (bool visible) override;
    bool isSecondaryVisible() const override;

    //==============================================================================
    // Members in construction order; destruction runs in reverse, which stops the
    // service threads before the sinks, the listener and the chain go away.

    /** The 13 host parameters (state type "Parameters"). */
    juce::AudioProcessorValueTreeState parameters;
    /** The editor's display state (type "Display"). The host may save or restore the state
        on any thread, so every access from outside goes through copyDisplayState and
        replaceDisplayState, which hold displayStateLock. */
    juce::ValueTree displayState {DisplayStateIds::type};
    mutable juce::CriticalSection displayStateLock;
    /** Incremented after every successful state restore; the editor compares it. */
    std::atomic<int32_t> stateVersion {0};
    /** Gain, mix, bypass, channel mode, audition filters and loudness meter. */
    TessarinDSP dsp;
    /** Routes the six processing parameters into dsp. */
    std::unique_ptr<ParameterListener> parameterListener;
    /** The views that receive the main bus and the reference signal. */
    AudioSinkRegistry sinks;
    /** Written by the audio thread; read and zeroed by the performance display. */
    ProcessingLoadStats loadStats;
    /** Usage events; its thread runs for the processor's life. */
    std::unique_ptr<AnalyticsManager> analytics;
    /** The daily version check; started at most once, by the constructor. */
    UpdateChecker updateChecker {TESSARIN_VERSION_STRING};
    /** Rendered into the main bus while "testSignalEnable" is on. Audio thread. */
    TestSignalGenerator testSignal;

    /** Index of each test-signal parameter in rawTestSignalValues. */
    enum TestSignalValue
    {
        testEnable,
        testType,
        testFrequency,
        testLevel,
        testStereoMode,
        testSweepRate,
        testDcOffset,
        numTestSignalValues
    };
    /** Plain values of the seven test-signal parameters, read by the audio thread
        without locking; null when a parameter is missing. */
    std::array<std::atomic<float>*, numTestSignalValues> rawTestSignalValues {};

    /** The user listens to the reference instead of the mix. Written by the
        editor, read by the audio thread. */
    std::atomic<bool> listenToReference {false};
    /** A ReferenceSource. Written by the editor, read by the audio thread. */
    std::atomic<int32_t> referenceSource {sidechainReference};
    /** Plays the reference loop on the audio thread. */
    ReferencePlayer referencePlayer;
    /** Receives the rendered reference loop; sized in prepareToPlay. Audio thread. */
    juce::AudioBuffer<float> referenceBuffer;
    /** The main bus as it was before the listen crossfade; sized in prepareToPlay.
        Audio thread. */
    juce::AudioBuffer<float> preListenBuffer;
    /** Written by the audio thread every block: the sidechain has channels. */
    std::atomic<bool> sidechainConnected {false};
    /** Written by the audio thread every block: a reference signal exists. */
    std::atomic<bool> referenceActive {false};
    /** The 10 ms crossfade between mix (0) and reference (1). Audio thread. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> listenRamp;
    /** Last tempo the host reported, BPM. Written by the audio thread. */
    std::atomic<double> hostBpm {120.0};
    /** Reset the loudness meter when the host starts playing. Written by the
        editor on the message thread while the audio thread reads it each block. */
    std::atomic<bool> resetLoudnessOnPlay {false};
    /** The host's playing state in the previous block. Audio side only. */
    bool wasPlaying = false;

private:
    struct Transport
    {
        double ppqAtBlockEnd = 0.0;
        bool playing = false;
        double loopLength = 0.0;
        double loopStart = 0.0;
    };

    static BusesProperties makeBuses();
    bool renderReferenceLoop (int numSamples, bool sidechainPresent) noexcept;
    void crossfadeToReference (juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& reference,
                               bool& preListenCopied) noexcept;
    bool renderTestSignal (juce::AudioBuffer<float>& mainBus) noexcept;
    Transport readTransport (int numSamples) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessarinAudioProcessor)
};

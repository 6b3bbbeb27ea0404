#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Lets the user listen to one frequency band (band-pass) or to everything but it (notch).

    Two cascaded biquads sharing one set of coefficients make a fourth-order filter. A band-pass
    is level-compensated so the narrow band sounds about as loud as the full signal did, with at
    most +30 dB of gain and its 30 ms peaks held within 3 times (+4.8 dB) the input's power.

    The editor sets the four targets from the message thread while the audio thread processes.
    Each is an atomic; `enabled` is written last with release ordering and read first with acquire
    ordering, so a stage switched on never runs with targets older than the ones written before it.
    The audio thread reads every target once at the start of a block.
*/
class AuditionFilter
{
public:
    using Context = juce::dsp::ProcessContextReplacing<float>;

    AuditionFilter();

    /** Sizes the filters for spec.numChannels channels and clears every state. Message thread,
        never while the audio thread is inside process. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the filter states and the level compensation; the targets are kept. Message thread,
        never while the audio thread is inside process. */
    void reset() noexcept;

    /** Filters the block in place while enabled; while disabled the block passes bit for bit.
        Channels beyond the prepared count are left untouched. Audio thread. */
    void process (const Context& context) noexcept;

    /** Moves the compensation gain towards sqrt (before / after) within its limits and applies it
        to the block. before and after are the block's mean squares ahead of and behind the filter.
        Audio thread (called by process). */
    void applyLevelCompensation (juce::dsp::AudioBlock<float> block, double before, double after) noexcept;

    /** Sets all four targets in the order the audio thread relies on (enabled last). Any thread.
        @param frequency  centre frequency in Hz (used within 10 Hz .. 0.49 x sample rate)
        @param quality    Q (used within 0.1 .. 30) */
    void setTargets (bool shouldBeEnabled, float frequency, float quality, bool isNotch) noexcept;

    /** Compensation gain applied to the latest sample (linear, 1 .. ~31.6). Audio thread or tests. */
    float getAppliedGain() const noexcept { return appliedGain; }
    /** Compensation gain aimed at (linear, 1 .. ~31.6). Audio thread or tests. */
    float getTargetGain() const noexcept { return targetGain; }
    /** Cutoff of the coefficients in use, Hz; -1 while idle. Audio thread or tests. */
    float getActiveCutoff() const noexcept { return lastCutoff; }
    /** Q of the coefficients in use; -1 while idle. Audio thread or tests. */
    float getActiveQ() const noexcept { return lastQ; }

    /** Largest compensation gain: +30 dB. */
    static constexpr float maximumGain = 31.622776601683793f;

    //==============================================================================
    // Targets: written by the message thread (or any thread), read by the audio thread once per block.

    /** The stage works only while true. Write it last, with release ordering (setTargets does). */
    std::atomic<bool> enabled {false};
    /** Centre frequency, Hz. */
    std::atomic<float> frequencyHz {1000.0f};
    /** Quality factor. */
    std::atomic<float> q {1.0f};
    /** false: band-pass; true: notch (never compensated). */
    std::atomic<bool> notch {false};
    /** Level compensation of band-pass auditions. Nothing changes it while processing. */
    bool levelCompensation = true;

private:
    using Stage =
        juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    void goIdle() noexcept;
    void clearCompensation() noexcept;
    void updateCoefficients (float cutoff, float quality, bool isNotch) noexcept;

    Stage stageA;
    Stage stageB;
    double sampleRate = 44100.0;
    int preparedChannels = 0;
    float lastCutoff = -1.0f;
    float lastQ = -1.0f;
    bool lastNotch = false;
    float appliedGain = 1.0f;
    float targetGain = 1.0f;
    double inputPower = 0.0;
    double outputPower = 0.0;
    double peakPower = 0.0;
    bool primed = false;
    double fallCoefficient = 0.0;
    double riseCoefficient = 0.0;
};

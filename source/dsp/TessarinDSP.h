#pragma once

#include "analysis/LoudnessMeter.h"
#include "dsp/AuditionFilter.h"
#include "dsp/IChannelModeStrategy.h"
#include "dsp/IDSPProcessor.h"

#include <array>
#include <atomic>
#include <memory>

/** The processing chain: per block, strategy hand-over, mid/side peak and DC meters (on the
    input), gain, dry/wet mix, two audition stages, the channel-mode strategy with its output
    enables, and the loudness meter (on the output).

    Setters may run on any thread. They only store targets in atomics; the audio thread picks
    them up once at the start of each block and moves the ramps and the mixer itself, so no
    smoothing object is ever touched by two threads. Channel-mode strategies are made and freed
    on the message thread and handed over by pointer exchange.
*/
class TessarinDSP final : public IDSPProcessor
{
public:
    TessarinDSP();
    ~TessarinDSP() override;

    float getMidPeakDb() const override;
    float getSidePeakDb() const override;

    /** Also recomputes the transient detector for the new rate and starts every ramp at the value
        being applied, so nothing sweeps after a prepare. Allocates; message thread. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Does nothing before the first prepare or while bypassed. A buffer longer than the prepared
        block size is processed in pieces of at most that size; channels beyond the prepared count
        pass through untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept override;

    /** Does nothing before the first prepare; the ramps, meters and loudness results are kept. */
    void reset() override;

    /** Makes the new strategy here, on the calling thread, and publishes it to the audio thread. */
    void setChannelMode (int mode) override;

    /** Until the first call the gain is 0 (silence); the parameter listener calls it at start-up. */
    void setGainDb (float gainDb) override;
    void setMix (float wetProportion) override;
    void setBypassed (bool shouldBypass) override;
    void setPrimaryOutputEnabled (bool enabled) override;
    void setSecondaryOutputEnabled (bool enabled) override;

    /** Kept in ms and turned into a coefficient for the prepared rate, so a value given before the
        first prepare or across a rate change still takes effect. */
    void setTransientLengthMs (float milliseconds) override;

    /** The last mode given to setChannelMode, as given. Any thread. */
    int getChannelMode() const noexcept { return channelMode.load (std::memory_order_relaxed); }

    /** One-pole coefficient of the transient detector's fast envelope (0..1). Read it only while
        the audio thread is not inside process (tests, diagnostics). */
    float getFastCoefficient() const noexcept { return fastCoefficient; }

    /** Coefficient of the slow envelope, per sample at any rate (a ~3,333-sample time constant). */
    static constexpr float slowCoefficient = 0.0003f;

    //==============================================================================
    /** The spectrum view's drag audition (band-pass). The editor sets its targets. */
    AuditionFilter auditionStage1;
    /** The spectrum view's band listening (band-pass or notch). The editor sets its targets. */
    AuditionFilter auditionStage2;
    /** DC level of the last processed block, dBFS (-100 for none). Written by the audio thread,
        read by any thread. */
    std::atomic<float> dcLevelDb {-100.0f};
    /** Loudness and level meter fed with the chain's output on the audio thread; any thread may
        read its results or request a reset. */
    LoudnessMeter loudness;

private:
    using Block = juce::dsp::AudioBlock<float>;

    static std::unique_ptr<IChannelModeStrategy> makeStrategy (int mode);

    void takePendingStrategy() noexcept;
    void applyTargets() noexcept;
    void updateFastCoefficient (float milliseconds) noexcept;
    void measurePeaks (const juce::AudioBuffer<float>& buffer) noexcept;
    void measureDc (const juce::AudioBuffer<float>& buffer) noexcept;
    void processPiece (Block piece, bool primaryOn, bool secondaryOn) noexcept;
    void applyGain (Block piece) noexcept;

    // Written by prepare only; read by process and setChannelMode, which never overlap prepare.
    juce::dsp::ProcessSpec spec {0.0, 0, 0};
    // Written by prepare (release), read by every other thread (acquire).
    std::atomic<bool> prepared {false};

    // Parameter targets: written by any thread, read by the audio thread at block start.
    std::atomic<bool> bypassed {false};
    std::atomic<bool> primaryEnabled {true};
    std::atomic<bool> secondaryEnabled {true};
    std::atomic<float> targetGain {0.0f};
    std::atomic<float> mix {1.0f};
    std::atomic<float> transientLengthMs {-1.0f}; // below 0: never given

    // Written by setChannelMode, read by prepare (both message thread) and by getChannelMode.
    std::atomic<int> channelMode {0};

    // Strategy hand-over. pendingStrategy: message thread publishes, audio thread takes.
    // retiredStrategies: audio thread fills only an empty slot, message thread empties and frees
    // them. Two slots, because the audio thread may finish retiring one strategy just after
    // setChannelMode emptied the slots; the newest pending one must still find a free slot.
    std::unique_ptr<IChannelModeStrategy> currentStrategy;
    std::atomic<IChannelModeStrategy*> pendingStrategy {nullptr};
    std::array<std::atomic<IChannelModeStrategy*>, 2> retiredStrategies {{{nullptr}, {nullptr}}};
    void freeRetiredStrategies();

    // Everything below belongs to the audio thread (and to prepare and reset, which never overlap it).
    juce::SmoothedValue<float> primaryRamp;
    juce::SmoothedValue<float> secondaryRamp;
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
    float fastCoefficient = 0.02f;
    juce::dsp::Gain<float> gain;
    juce::dsp::DryWetMixer<float> mixer;
    juce::SmoothedValue<float> gainRamp;
    float appliedGain = 0.0f;
    float appliedMix = 1.0f;
    float appliedTransientLengthMs = -1.0f;
    double dcState[2][2] {};
    double dcCoefficient = 0.0;

    // Written by the audio thread, read by any thread.
    std::atomic<float> midPeakDb {-100.0f};
    std::atomic<float> sidePeakDb {-100.0f};
};

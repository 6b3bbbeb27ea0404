#pragma once

#include "dsp/PinkNoiseFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** The built-in calibration signal that replaces the main bus while the test
    signal is switched on: sine, linear sweep, white or pink noise or silence,
    at a level in dBFS with an optional DC offset, in one of six stereo
    arrangements.

    The processor copies its test-signal parameters into the public fields at
    the start of every block (audio thread) and then calls render. Phases, the
    sweep and the noise generators run on across blocks, type changes and
    on/off; prepare and reset restart the phases and the sweep, while the noise
    generators run on for the life of the object.
*/
class TestSignalGenerator
{
public:
    enum Type
    {
        sine = 0,
        sweep = 1,
        whiteNoise = 2,
        pinkNoise = 3,
        silence = 4
    };

    enum StereoMode
    {
        mono = 0,
        antiPhase = 1,
        leftOnly = 2,
        rightOnly = 3,
        decorrelated = 4,
        quadrature = 5
    };

    /** Stores the sample rate (44100 when not positive) and restarts the phases,
        the sweep and the pink filters. Not concurrent with render. */
    void prepare (double newSampleRate) noexcept;

    /** Like prepare, keeping the sample rate. Not concurrent with render. */
    void reset() noexcept;

    /** While active, overwrites channel 0 and (when present) channel 1 of the bus
        with the test signal and clears every further channel. Does nothing when
        inactive or when the bus has no samples or no channels. Audio thread;
        never allocates. */
    void render (juce::AudioBuffer<float>& bus) noexcept;

    // Written by the audio thread at the start of each block from the
    // test-signal parameters; read by render on the same thread.

    /** True while the test signal is switched on for the current block. */
    bool active = false;
    /** A Type; every value outside 0..3 renders silence (plus the DC offset). */
    int type = sine;
    /** A StereoMode; every value outside 0..5 leaves both channels silent. */
    int stereoMode = mono;
    /** Sine frequency in Hz, limited to 20..20000 when rendering. */
    float frequencyHz = 1000.0f;
    /** Level in dBFS of every source; -100 or less is silence. */
    float levelDb = -18.0f;
    /** Sweep speed in seconds per decade, limited to 1..60 when rendering. */
    float sweepSecondsPerDecade = 10.0f;
    /** DC offset in percent of full scale, limited to -100..100 when rendering. */
    float dcOffsetPercent = 0.0f;

private:
    struct BlockSettings;

    void restart() noexcept;
    void renderSources (const BlockSettings& settings, double& x, double& y) noexcept;
    void advanceOscillator (double increment, bool secondOscillator) noexcept;

    /** Steps a 48-bit linear congruential generator and returns its upper 32 bits
        as a uniform value in [0, 1). */
    static double nextUniform (uint64_t& state) noexcept;
    static float nextNoise (uint64_t& state) noexcept;

    double sampleRate = 44100.0;
    double phase = 0.0;       // radians, 0..2 pi
    double secondPhase = 0.0; // second oscillator of the decorrelated mode, radians
    double sweepFrequency = 0.0;
    uint64_t noiseStateA = 0x12345679;
    uint64_t noiseStateB = 0x7abcdef1;
    uint64_t phaseSeedState = 0x5eed1ce5;
    PinkNoiseFilter pinkA;
    PinkNoiseFilter pinkB;
};

/*
 * Renders the test signal sample by sample into the first two channels of a bus. render reads the
 * public fields once per block into BlockSettings. For each sample it asks renderSources for a
 * main value x and a second value y, scales both by the level, adds the DC offset and routes them
 * to left and right by the stereo mode. The phases, sweep frequency, noise states and pink filters
 * are members, so the signal runs on across blocks. restart returns the phases, sweep and pink
 * filters to their start but leaves the noise states running.
 */
#include "dsp/TestSignalGenerator.h"

#include "core/Level.h"

#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double halfPi = juce::MathConstants<double>::halfPi;

constexpr double sweepLowHz = 20.0;
constexpr double sweepHighHz = 20000.0;
constexpr double sweepSpanHz = sweepHighHz - sweepLowHz;

// The sweep is linear in frequency but its speed is given per decade: the
// whole 20 Hz..20 kHz run takes as long as three decades would.
constexpr double decadesPerSweep = 3.0;

// One subtraction is enough while the increment stays below 2π, which holds for a frequency below
// the sample rate, so the result stays within 0..2π.
double wrapPhase (double p) noexcept
{
    return p >= twoPi ? p - twoPi : p;
}
} // namespace

// Values derived once per block from the public fields, so every sample of a block uses the same
// settings even if the fields change meanwhile.
struct TestSignalGenerator::BlockSettings
{
    double amplitude;
    double dcOffset;
    double sineIncrement;
    double sweepStepHz;
    bool secondSource;
};

void TestSignalGenerator::prepare (double newSampleRate) noexcept
{
    // A zero or negative rate would make the phase increments infinite or negative, so it falls
    // back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    restart();
}

void TestSignalGenerator::reset() noexcept
{
    restart();
}

void TestSignalGenerator::restart() noexcept
{
    phase = 0.0;
    // A fresh random start for the second oscillator keeps the decorrelated
    // channels from lining up the same way after every prepare.
    secondPhase = nextUniform (phaseSeedState) * twoPi;
    sweepFrequency = sweepLowHz;
    pinkA.reset();
    pinkB.reset();
}

double TestSignalGenerator::nextUniform (uint64_t& state) noexcept
{
    constexpr uint64_t mask48 = (uint64_t {1} << 48) - 1;
    // Multiply-add modulo 2^48: the mask keeps only the low 48 bits, and unsigned wraparound in
    // the multiply only loses bits above them.
    state = (state * uint64_t {25214903917} + 11) & mask48;
    // Bits 16..47 read as a 32-bit integer, times 2^-32, give a value in [0, 1) in steps of 2^-32.
    return static_cast<double> (static_cast<uint32_t> (state >> 16)) * 0x1p-32;
}

float TestSignalGenerator::nextNoise (uint64_t& state) noexcept
{
    // The clamp caps u at 0.9999999, so the noise lies in [-1, 0.9999998) and never reaches +1.
    const double u = juce::jmin (nextUniform (state), 0.9999999);
    return static_cast<float> (u * 2.0 - 1.0);
}

void TestSignalGenerator::advanceOscillator (double increment, bool secondOscillator) noexcept
{
    phase = wrapPhase (phase + increment);
    if (secondOscillator)
        secondPhase = wrapPhase (secondPhase + increment);
}

void TestSignalGenerator::renderSources (const BlockSettings& settings, double& x, double& y) noexcept
{
    const auto oscillate = [&] (double increment)
    {
        // Only the decorrelated mode advances the second phase; quadrature derives y from the main
        // phase as sin(phase − π/2), a quarter cycle behind x.
        advanceOscillator (increment, stereoMode == decorrelated);
        x = std::sin (phase);
        if (stereoMode == quadrature)
            y = std::sin (phase - halfPi);
        else if (stereoMode == decorrelated)
            y = std::sin (secondPhase);
    };

    // Zeroed first, so silence, unknown types and the modes without a second source leave 0 here
    // and only the DC offset reaches the output.
    x = 0.0;
    y = 0.0;

    switch (type)
    {
        case sine:
            oscillate (settings.sineIncrement);
            break;

        case sweep:
            // Example: at 10 s per decade and 48000 Hz, the step is 19980 / (10 × 3 × 48000) ≈
            // 0.0139 Hz per sample, so one run from 20 Hz to 20 kHz takes 30 s.
            sweepFrequency += settings.sweepStepHz;
            // Past 20 kHz the frequency drops by the span to just above 20 Hz, so the sweep
            // repeats; the lower loop lifts a value that starts below 20 Hz.
            while (sweepFrequency > sweepHighHz)
                sweepFrequency -= sweepSpanHz;
            while (sweepFrequency < sweepLowHz)
                sweepFrequency += sweepSpanHz;
            oscillate (sweepFrequency * twoPi / sampleRate);
            break;

        case whiteNoise:
            x = nextNoise (noiseStateA);
            // A separate noise state feeds y, so the two channels of the two-source modes carry
            // different noise.
            if (settings.secondSource)
                y = nextNoise (noiseStateB);
            break;

        case pinkNoise:
            x = pinkA.process (nextNoise (noiseStateA));
            if (settings.secondSource)
                y = pinkB.process (nextNoise (noiseStateB));
            break;

        default:
            break;
    }
}

void TestSignalGenerator::render (juce::AudioBuffer<float>& bus) noexcept
{
    const int numSamples = bus.getNumSamples();
    const int numChannels = bus.getNumChannels();
    if (!active || numSamples <= 0 || numChannels <= 0)
        return;

    BlockSettings settings {};
    settings.amplitude = Level::gainFromDb (static_cast<double> (levelDb));

    settings.dcOffset = juce::jlimit (-1.0, 1.0, static_cast<double> (dcOffsetPercent) * 0.01);
    // Offsets below a millionth of full scale are treated as exactly zero.
    if (std::abs (settings.dcOffset) < 1.0e-6)
        settings.dcOffset = 0.0;

    settings.sineIncrement =
        juce::jlimit (20.0, 20000.0, static_cast<double> (frequencyHz)) * twoPi / sampleRate;
    settings.sweepStepHz =
        sweepSpanHz / (juce::jlimit (1.0, 60.0, static_cast<double> (sweepSecondsPerDecade)) *
                       decadesPerSweep * sampleRate);
    // Decorrelated and quadrature are the only modes whose right channel uses y.
    settings.secondSource = stereoMode == decorrelated || stereoMode == quadrature;

    float* left = bus.getWritePointer (0);
    // A mono bus has no right channel, so only channel 0 is written; in rightOnly mode that
    // channel then stays silent.
    float* right = numChannels > 1 ? bus.getWritePointer (1) : nullptr;

    const double a = settings.amplitude;
    const double d = settings.dcOffset;

    for (int i = 0; i < numSamples; ++i)
    {
        double x, y;
        renderSources (settings, x, y);

        const double s = x * a + d;
        double l = 0.0, r = 0.0;

        switch (stereoMode)
        {
            case mono:
                l = s;
                r = s;
                break;
            case antiPhase:
                l = s;
                r = -s;
                break;
            case leftOnly:
                l = s;
                break;
            case rightOnly:
                r = s;
                break;
            case decorrelated:
            case quadrature:
                l = s;
                // The second source gets the same level and offset as the first.
                r = y * a + d;
                break;
            default:
                break;
        }

        left[i] = static_cast<float> (l);
        if (right != nullptr)
            right[i] = static_cast<float> (r);
    }

    // Channels beyond the stereo pair are cleared, so none of the main bus passes through them.
    for (int ch = 2; ch < numChannels; ++ch)
        bus.clear (ch, 0, numSamples);
}

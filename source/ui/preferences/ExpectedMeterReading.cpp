#include "ui/preferences/ExpectedMeterReading.h"

#include "analysis/SpectrumMath.h"
#include "dsp/TestSignalGenerator.h"

#include <cmath>
#include <complex>

namespace ExpectedMeterReading
{
namespace
{
constexpr double floorDb = -100.0;

double amplitudeToDb (double amplitude) noexcept
{
    if (amplitude <= 0.0)
        return floorDb;
    return std::max (20.0 * std::log10 (amplitude), floorDb);
}

juce::String oneDecimal (double value)
{
    return juce::String (value, 1);
}

juce::String peakLine (float levelDb, float dcPercent)
{
    return "Peak:  " + oneDecimal (peakDb (levelDb, dcPercent)) + " dBFS";
}
} // namespace

double sweepHoldOffsetDb (float sweepSecondsPerDecade, const Analysis& analysis)
{
    const auto rate =
        std::isfinite (analysis.sampleRate) && analysis.sampleRate > 0.0 ? analysis.sampleRate : 48000.0;
    const auto size =
        juce::jlimit (1 << SpectrumMath::minFftOrder, 1 << SpectrumMath::maxFftOrder, analysis.fftSize);
    const auto hop = juce::jlimit (1, size, analysis.hopSize);

    // The generator's sweep: 20 Hz to 20 kHz in three times the seconds per decade.
    const auto secondsPerDecade = (double) juce::jlimit (
        1.0f, 60.0f, std::isfinite (sweepSecondsPerDecade) ? sweepSecondsPerDecade : 10.0f);
    const auto hzPerSecond = 19980.0 / (3.0 * secondsPerDecade);

    // In the frame of bin k, centred a quarter hop after the sweep crosses k's frequency, the
    // sweep's phase against the bin's runs as 2 pi mu (dt t + t^2 / 2), t from the centre.
    const auto dt = 0.25 * hop / rate;
    const auto window = SpectrumMath::makeBlackmanHarris (size);
    std::complex<double> sum;
    double windowSum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        const auto t = (i - size / 2) / rate;
        const auto phase = juce::MathConstants<double>::twoPi * hzPerSecond * (dt * t + 0.5 * t * t);
        sum += (double) window[(size_t) i] * std::polar (1.0, phase);
        windowSum += window[(size_t) i];
    }

    const auto gain = std::abs (sum) / windowSum;
    return gain > 0.0 ? std::min (0.0, 20.0 * std::log10 (gain)) : floorDb;
}

double dcAmplitude (float dcPercent) noexcept
{
    return std::abs (dcPercent) >= 0.005f ? std::abs ((double) dcPercent) * 0.01 : 0.0;
}

double peakDb (float levelDb, float dcPercent) noexcept
{
    const auto gain = levelDb > -100.0f ? std::pow (10.0, (double) levelDb / 20.0) : 0.0;
    return amplitudeToDb (gain + dcAmplitude (dcPercent));
}

juce::String describe (int type, float levelDb, float frequencyHz, float dcPercent, double sweepOffsetDb)
{
    const auto dc = dcAmplitude (dcPercent);
    juce::String first, second;

    switch (type)
    {
        case TestSignalGenerator::sine:
            first = peakLine (levelDb, dcPercent);
            second = "FFT bin (bin-aligned):  " + oneDecimal (levelDb) + " dB  at  " +
                     oneDecimal (frequencyHz) + " Hz";
            break;
        case TestSignalGenerator::sweep:
            first = peakLine (levelDb, dcPercent);
            // The held curve, not the level itself: the sweep spreads over the bins of a frame.
            second = "FFT:  flat line at about " + oneDecimal (levelDb + sweepOffsetDb) +
                     " dB over 20 Hz-20 kHz (peak hold)";
            break;
        case TestSignalGenerator::whiteNoise:
            // Uniform noise of the chosen level reaches that level within a few samples' time.
            first = "Peak:  up to " + oneDecimal (peakDb (levelDb, dcPercent)) + " dBFS (random)";
            second = "FFT:  flat spectrum (white); noise floor depends on bin width";
            break;
        case TestSignalGenerator::pinkNoise:
            first = "Peak:  bursts (random)";
            second = "FFT:  -3 dB per octave slope";
            break;
        case TestSignalGenerator::silence:
            first = dc > 0.0 ? "Peak:  " + oneDecimal (amplitudeToDb (dc)) + " dBFS"
                             : juce::String ("Peak:  -inf dBFS");
            second = "FFT:  noise floor only";
            break;
        default:
            return {};
    }

    auto text = first + "\n" + second;
    if (dc > 0.0)
        text << "\nDC meter:  " << oneDecimal (amplitudeToDb (dc)) << " dB  ("
             << (dcPercent > 0.0f ? "+" : "") << juce::String (dcPercent, 2) << " %)";
    return text;
}
} // namespace ExpectedMeterReading

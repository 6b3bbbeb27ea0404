/*
 * Produces one sharpened spectrum curve over the columns of a frequency axis. setFftOrder sizes
 * every buffer and builds the window with its time derivative, so it must run before analyseFrame,
 * which otherwise returns only the floor. analyseFrame then reads one frame from the rings into
 * frame. reassign fills magnitude and reassignedFrequency from two transforms. collectColumnPeaks
 * keeps the largest magnitude per column, and analyseFrame converts those peaks to dB.
 */
#include "analysis/ReassignedSpectrumEngine.h"

#include "analysis/SpectrumMath.h"

#include <cmath>

// transform casts std::complex buffers to the library's complex type, so the two types must have
// the same size.
static_assert (sizeof (std::complex<float>) == sizeof (juce::dsp::Complex<float>),
               "the transform reads std::complex buffers as its own complex type");

void ReassignedSpectrumEngine::setFftOrder (int order, double newSampleRate, float newFloorDb)
{
    fftOrder = SpectrumMath::clampFftOrder (order);
    // For example, order 13 gives fftSize 8192 and numBins 4097, which covers the bins from DC to
    // Nyquist.
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    if (std::isfinite (newFloorDb))
        floorDb = newFloorDb;

    fft = std::make_unique<juce::dsp::FFT> (fftOrder);
    window = SpectrumMath::makeBlackmanHarris (fftSize);

    windowDerivative.resize (static_cast<size_t> (fftSize));
    // step is d(a)/di, the change in the window's cosine angle per sample, which the chain rule
    // below multiplies in.
    const auto step = 2.0f * 3.14159265358979f / static_cast<float> (fftSize);
    for (int i = 0; i < fftSize; ++i)
    {
        const auto a = static_cast<float> (i) * step;
        // d/di of the window: the cosine terms' coefficients times 1, 2 and 3, times d(a)/di.
        windowDerivative[static_cast<size_t> (i)] =
            (0.48829f * std::sin (a) - 0.28256f * std::sin (2.0f * a) + 0.03504f * std::sin (3.0f * a)) *
            step;
    }

    // Every work buffer is sized here, so a later frame of this size never allocates.
    const auto n = static_cast<size_t> (fftSize);
    windowedFrame.resize (n);
    windowedSpectrum.resize (n);
    derivativeFrame.resize (n);
    derivativeSpectrum.resize (n);
    frame.assign (n, 0.0f);
    reassignedFrequency.assign (static_cast<size_t> (numBins), 0.0f);
    magnitude.assign (static_cast<size_t> (numBins), 0.0f);
}

void ReassignedSpectrumEngine::analyseFrame (const std::vector<float>& leftHistory,
                                             const std::vector<float>& rightHistory, int ringStart,
                                             int channelMode, int numColumns, const FrequencyAxis& axis,
                                             std::vector<float>& outDb)
{
    const auto length = static_cast<int> (std::min (
        {leftHistory.size(), rightHistory.size(), static_cast<size_t> (std::numeric_limits<int>::max())}));
    analyseFrame (leftHistory.data(), rightHistory.data(), length, ringStart, channelMode, numColumns, axis,
                  outDb);
}

void ReassignedSpectrumEngine::analyseFrame (const float* leftHistory, const float* rightHistory,
                                             int historyLength, int ringStart, int channelMode,
                                             int numColumns, const FrequencyAxis& axis,
                                             std::vector<float>& outDb)
{
    // The floor is written first, so each early return below still leaves numColumns values.
    outDb.assign (static_cast<size_t> (std::max (numColumns, 0)), floorDb);

    if (numColumns <= 0 || fftSize <= 0)
        return;

    if (leftHistory == nullptr || rightHistory == nullptr || historyLength < fftSize)
        return;

    // readFrame masks its indices with fftSize - 1, so only the first fftSize samples of each ring
    // are read, starting at the wrapped ringStart.
    readFrame (leftHistory, rightHistory, SpectrumMath::wrapRingStart (ringStart, fftSize), channelMode);
    reassign (frame, reassignedFrequency, magnitude);
    collectColumnPeaks (numColumns, axis);

    const auto scale = SpectrumMath::magnitudeScale / static_cast<float> (fftSize);
    for (int c = 0; c < numColumns; ++c)
    {
        const auto peak = columnPeak[static_cast<size_t> (c)];
        // A column with no bin keeps the floor, and this check also keeps log10 away from 0.
        if (peak > 0.0f)
            outDb[static_cast<size_t> (c)] = std::max (20.0f * std::log10 (peak * scale), floorDb);
    }
}

void ReassignedSpectrumEngine::readFrame (const float* left, const float* right, int start,
                                          int channelMode) noexcept
{
    for (int i = 0; i < fftSize; ++i)
    {
        // This works because fftSize is a power of two: with fftSize 8, start 6 and i 3, 9 & 7
        // gives 1.
        const auto idx = (start + i) & (fftSize - 1);
        frame[static_cast<size_t> (i)] = channelMode == 1 ? left[idx] : (left[idx] + right[idx]) * 0.5f;
    }
}

void ReassignedSpectrumEngine::reassign (const std::vector<float>& frameToAnalyse,
                                         std::vector<float>& frequencies, std::vector<float>& magnitudes)
{
    // A frame of another size would overrun the buffers that setFftOrder sized.
    if (fftSize <= 0 || frameToAnalyse.size() != static_cast<size_t> (fftSize))
        return;

    for (size_t i = 0; i < frameToAnalyse.size(); ++i)
    {
        windowedFrame[i] = {frameToAnalyse[i] * window[i], 0.0f};
        derivativeFrame[i] = {frameToAnalyse[i] * windowDerivative[i], 0.0f};
    }

    transform (windowedFrame, windowedSpectrum);
    transform (derivativeFrame, derivativeSpectrum);

    frequencies.resize (static_cast<size_t> (numBins));
    magnitudes.resize (static_cast<size_t> (numBins));

    const auto binHz = static_cast<float> (sampleRate / fftSize);
    // This converts radians per sample to Hz; at 48000 Hz it is about 7639.4.
    const auto radiansToHz = static_cast<float> (sampleRate / (2.0 * juce::MathConstants<double>::pi));

    for (size_t k = 0; k < static_cast<size_t> (numBins); ++k)
    {
        const auto x = windowedSpectrum[k];
        const auto d = derivativeSpectrum[k];
        const auto power = x.real() * x.real() + x.imag() * x.imag();
        // The bin centre k * binHz is kept when the bin has almost no power, so the correction
        // never divides by a near-zero value.
        auto frequency = static_cast<float> (k) * binHz;

        // Im (D conj X) / |X|^2 is the bin's offset from its centre in radians per sample.
        if (power > 1e-20f)
            frequency -= ((x.real() * d.imag() - d.real() * x.imag()) / power) * radiansToHz;

        // The magnitude is left unscaled, and the threshold and the dB conversion both apply the
        // fftSize and magnitudeScale factors.
        magnitudes[k] = std::hypot (x.real(), x.imag());
        frequencies[k] = frequency;
    }
}

void ReassignedSpectrumEngine::transform (const std::vector<Complex>& input,
                                          std::vector<Complex>& output) const noexcept
{
    // The false flag asks for a forward complex transform of fftSize points.
    fft->perform (reinterpret_cast<const juce::dsp::Complex<float>*> (input.data()),
                  reinterpret_cast<juce::dsp::Complex<float>*> (output.data()), false);
}

void ReassignedSpectrumEngine::collectColumnPeaks (int numColumns, const FrequencyAxis& axis) noexcept
{
    columnPeak.assign (static_cast<size_t> (numColumns), 0.0f);

    // The magnitude that reads 12 dB above the floor.
    const auto thresholdDb = floorDb + 12.0f;
    // This is the dB conversion in analyseFrame run backwards. With a floor of -90 it is the raw
    // magnitude that reads -78 dB. A threshold at or below -100 dB becomes 0, so every finite bin
    // passes.
    const auto threshold = thresholdDb > -100.0f
                               ? static_cast<float> (fftSize) * std::pow (10.0f, thresholdDb / 20.0f) /
                                     SpectrumMath::magnitudeScale
                               : 0.0f;
    const auto width = static_cast<float> (numColumns);

    // Bin 0 (DC) is skipped and never reaches a column.
    for (size_t k = 1; k < static_cast<size_t> (numBins); ++k)
    {
        const auto mag = magnitude[k];
        const auto frequency = reassignedFrequency[k];

        // Written as "not at least" so that NaNs are skipped as well.
        if (!(mag >= threshold) || !(frequency >= axis.minHz && frequency <= axis.maxHz))
            continue;

        const auto x = axis.frequencyToX (frequency, width);
        if (!(x > -0.5f && x < width - 0.5f))
            continue;

        // x lies strictly between -0.5 and width - 0.5, so rounding it gives a column from 0 to
        // numColumns - 1.
        const auto column = static_cast<size_t> (std::lround (x));
        if (column < columnPeak.size())
            columnPeak[column] = std::max (columnPeak[column], mag);
    }
}

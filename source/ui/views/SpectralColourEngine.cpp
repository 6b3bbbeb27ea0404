/*
 * Gives a frame of oscilloscope samples a hue position from where its energy lies in frequency.
 * `colourPosition` copies the 2048 samples around `centre` into the work buffer through the Hann
 * window and runs the magnitude transform in place. `spectralCentroid` then reads the magnitudes
 * left in that buffer, so it only has meaning right after such a transform. `positionForCentroid`
 * needs no state and places the centroid on a log scale from 20 Hz to 20 kHz.
 */
#include "ui/views/SpectralColourEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
// Magnitude sum below which a frame counts as silent and its centroid falls back to the lowest
// frequency.
constexpr float silentTotal = 1.0e-10f;
} // namespace

SpectralColourEngine::SpectralColourEngine()
    : window (static_cast<size_t> (fftSize)), workBuffer (static_cast<size_t> (2 * fftSize), 0.0f)
{
    // Normalised so that the window's values add up to its length.
    juce::dsp::WindowingFunction<float>::fillWindowingTables (
        window.data(), window.size(), juce::dsp::WindowingFunction<float>::hann, true);
}

float SpectralColourEngine::colourPosition (const float* samples, int count, int centre,
                                            double sampleRate) noexcept
{
    // The frame starts half a transform before `centre`: centre 1000 gives first -24, so the first
    // 24 slots read as 0.
    const auto first = static_cast<long long> (centre) - fftSize / 2;

    for (int j = 0; j < fftSize; ++j)
    {
        const auto index = first + j;
        auto x = (samples != nullptr && index >= 0 && index < count) ? samples[index] : 0.0f;
        if (!std::isfinite (x))
            x = 0.0f;
        workBuffer[static_cast<size_t> (j)] = x * window[static_cast<size_t> (j)];
    }
    // The frequency-only transform works in a buffer of twice the size with the input in the first
    // half; the second half still holds the previous call's magnitudes, so it is cleared.
    std::fill (workBuffer.begin() + fftSize, workBuffer.end(), 0.0f);

    fft.performFrequencyOnlyForwardTransform (workBuffer.data(), false);
    return positionForCentroid (spectralCentroid (sampleRate));
}

float SpectralColourEngine::spectralCentroid (double sampleRate) const noexcept
{
    // Width of one bin: at 48000 Hz that is 48000 / 2048 = 23.4375 Hz.
    const auto binHz = static_cast<float> (sampleRate / fftSize);
    float weighted = 0.0f;
    float total = 0.0f;

    // Bin 0 (the DC offset) is left out; the loop ends at the Nyquist bin, 1024.
    for (int k = 1; k <= fftSize / 2; ++k)
    {
        const auto magnitude = workBuffer[static_cast<size_t> (k)];
        weighted += static_cast<float> (k) * binHz * magnitude;
        total += magnitude;
    }

    if (!(total >= silentTotal)) // also catches a NaN total
        return lowestHz;

    return weighted / total;
}

float SpectralColourEngine::positionForCentroid (float centroidHz) noexcept
{
    // Finite samples near the float limit can still overflow the transform; such a frame
    // gets the silent colour rather than a NaN hue.
    if (!std::isfinite (centroidHz))
        return 0.0f;

    // Worked values: 20 Hz gives 0 octaves and 0; 20 kHz gives log2(1000) ≈ 9.97 octaves and 0.83;
    // 632 Hz gives about 4.98 octaves, so about 0.415.
    const auto hz = std::clamp (centroidHz, lowestHz, highestHz);
    const auto octaves = std::log2 (hz / lowestHz);
    return octaves / std::log2 (highestHz / lowestHz) * maxPosition;
}

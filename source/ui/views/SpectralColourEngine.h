#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** Turns a stretch of oscilloscope samples into a colour position (an HSV hue) from where
    its energy sits in frequency: 0 (red) for a spectral centroid of 20 Hz or below, 0.83
    (violet) for 20 kHz or above, logarithmic in between.

    Owns a 2048-point transform and its buffers, all allocated at construction; a call
    neither allocates nor keeps state between frames. Message thread.
*/
class SpectralColourEngine
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr float maxPosition = 0.83f;
    static constexpr float lowestHz = 20.0f;
    static constexpr float highestHz = 20000.0f;

    SpectralColourEngine();

    /** Colour position 0..0.83 of the Hann-windowed 2048-sample frame centred on `centre`
        of a buffer whose valid samples are [0, count); samples outside that range, and any
        that are not finite, count as 0. Silence gives 0. */
    float colourPosition (const float* samples, int count, int centre, double sampleRate) noexcept;

    /** Centroid in Hz of the magnitudes now in the work buffer (bins 1..1024); 20 when they
        add up to less than 1e-10, not clamped otherwise. */
    float spectralCentroid (double sampleRate) const noexcept;

    /** The colour position of a centroid in Hz (clamped to 20..20000 Hz first). */
    static float positionForCentroid (float centroidHz) noexcept;

private:
    juce::dsp::FFT fft {fftOrder};
    std::vector<float> window;
    std::vector<float> workBuffer;
};

#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** The stereo measurements of the meter column: a polar histogram of the stereo angle,
    the broadband correlation between left and right, and the correlation in ten octave
    bands, each smoothed over time.

    Works on the history rings of a view (the newest samples of both channels). Samples that
    are not finite count as silence, so one NaN or infinity can neither stick in a smoother
    nor reach the screen. Message thread; nothing allocates after construction.
*/
class StereoMeteringAnalyser
{
public:
    static constexpr int fftOrder = 13;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numPolarBins = 121;
    /** Bin of a mono signal; left only lands at 90, right only at 30, side only at 0 and 120. */
    static constexpr int monoBin = 60;
    static constexpr int numOctaveBands = 10;
    /** The polar histogram and the goniometer trace look at this many of the newest samples. */
    static constexpr int recentSamples = 1024;
    /** Weight of the newest value in the once-per-tick broadband smoothing. */
    static constexpr float correlationTickWeight = 0.15f;
    /** Time constant of the polar histogram, seconds. */
    static constexpr float polarTimeConstant = 0.12f;

    struct OctaveBand
    {
        float centreHz;
        const char* label;
        /** Smoothing time constant: clamp (6 / centre, 0.05, 0.3) seconds, so the low bands,
            whose correlation varies more from one analysis to the next, settle slower. */
        float timeConstant;
    };

    /** Read access to a pair of history rings: `size` samples each, the oldest at `writePos`. */
    struct History
    {
        const float* left = nullptr;
        const float* right = nullptr;
        int size = 0;
        int writePos = 0;

        /** Ring index of the oldest of the n newest samples (n <= size). */
        int startOfNewest (int n) const noexcept { return ((writePos - n) % size + size) % size; }
    };

    StereoMeteringAnalyser();

    /** The ten bands, 31.5 Hz to 16 kHz. */
    static const std::array<OctaveBand, numOctaveBands>& getOctaveBands() noexcept;

    /** Builds the angle histogram of the newest samples and moves the smoothed histogram
        toward it with a 0.12 s time constant over dt seconds. */
    void updatePolarHistogram (const History& history, float dt) noexcept;

    /** Correlation of the whole history, smoothed per call (0.85 old, 0.15 new); returns the
        smoothed value. Silence or a silent channel measures 0. */
    float updateCorrelation (const History& history) noexcept;

    /** Correlation per octave band of the newest fftSize samples at the given rate (Hz),
        smoothed by each band's time constant over dt seconds. A band with too little energy
        in either channel, or beyond the Nyquist frequency, measures 0. */
    void updateOctaveCorrelation (const History& history, double sampleRate, float dt) noexcept;

    /** Zeroes the polar histogram (a display-mode change starts it afresh). */
    void clearPolarHistogram() noexcept;

    /** Smoothed broadband correlation, -1..1. */
    float getCorrelation() const noexcept { return correlation; }
    /** Smoothed correlation of each band, -1..1. */
    const std::array<float, numOctaveBands>& getOctaveCorrelation() const noexcept
    {
        return octaveCorrelation;
    }
    /** Smoothed histogram, 0..1, fullest bin of each analysis 1. */
    const std::array<float, numPolarBins>& getPolarHistogram() const noexcept { return polarHistogram; }

    /** Sum of the squared analysis window values. */
    double getWindowEnergy() const noexcept { return windowEnergy; }

    /** The bins (inclusive) that band b covers at a bin spacing of binHz; lo > hi when the band
        has no bin (beyond Nyquist, or narrower than one bin). */
    static std::pair<int, int> binRangeOf (int band, float binHz) noexcept;

private:
    void fillWindowedBlocks (const History& history) noexcept;

    juce::dsp::FFT fft {fftOrder};
    std::vector<float> window;
    std::vector<float> fftLeft, fftRight;
    double windowEnergy = 0.0;

    std::array<float, numPolarBins> polarHistogram {};
    float correlation = 0.0f;
    std::array<float, numOctaveBands> octaveCorrelation {};

    JUCE_DECLARE_NON_COPYABLE (StereoMeteringAnalyser)
};

#pragma once

#include "analysis/BinRange.h"
#include "analysis/ISmoothingStrategy.h"
#include "analysis/SpectrumLimits.h"
#include "analysis/SpectrumTransform.h"

#include <array>
#include <memory>
#include <vector>

/** Turns one frame of stereo history into two magnitude spectra in dBFS (a primary and a
    secondary curve, split by channel mode), with Blackman-Harris window, spectral tilt around
    1 kHz, peak-follower ballistics and optional fractional-octave smoothing.

    The transforms run on a SpectrumTransform: FFTW's real-to-complex plans in builds with FFTW,
    else the framework's FFT; both give the same curves within 0.01 dB.

    Message thread only. setFftOrder, setSampleRate and setSmoothing allocate (and setFftOrder
    may make an estimated plan, a few milliseconds); processFrame does not once the caller's
    output vectors have the size numBins.
*/
class SpectrumEngine
{
public:
    /** An engine of 2^13 points on the backend (the build's preferred one by default). */
    explicit SpectrumEngine (SpectrumTransform::Backend backend = SpectrumTransform::getPreferredBackend());

    /** Reconfigures for 2^order points; order is clamped to 8..16. floorDb is the lowest level
        produced. Clears the Tonal/Transient running means. The owner must then size its
        output vectors to getNumBins() (processFrame does so otherwise, from the floor).
    */
    void setFftOrder (int order, float floorDb);

    /** The lowest level produced, in dB, from the next frame on; a non-finite value is
        ignored. */
    void setFloorDb (float newFloorDb) noexcept;

    /** Rate in Hz used for the tilt and the smoothing ranges. */
    void setSampleRate (double newSampleRate);

    /** 0 none, 1/2/3 smoothing over 1/3, 1/6, 1/12 octave; other values keep the present
        strategy (the mode is still remembered and re-applied by setFftOrder). */
    void setSmoothing (int mode);

    /** Recomputes the per-bin tilt gains from slopeDbPerOct and the sample rate. */
    void updateTilt();

    /** Analyses the fftSize samples of two history rings that start at ringStart (wrapped
        into the ring, so any value is safe) and run on, wrapping at the ring's length, and
        updates the two output curves, which carry the previous frame's values in for the
        ballistics. A ring of exactly fftSize samples is read from its oldest sample when
        ringStart is its write position; a longer ring lets a caller analyse any stretch of its
        recent history.

        An output vector whose size is not numBins (say, one kept from before an FFT-order
        change) is first reset to numBins values of floorDb. Returns false, analysing nothing,
        when a history holds fewer than fftSize samples.
    */
    bool processFrame (const std::vector<float>& leftHistory, const std::vector<float>& rightHistory,
                       int ringStart, std::vector<float>& primaryDb, std::vector<float>& secondaryDb);

    /** The same for rings given as pointers with their length in samples. */
    bool processFrame (const float* leftHistory, const float* rightHistory, int historyLength, int ringStart,
                       std::vector<float>& primaryDb, std::vector<float>& secondaryDb);

    SpectrumTransform::Backend getBackend() const noexcept { return transform->getBackend(); }
    int getFftOrder() const noexcept { return fftOrder; }
    int getFftSize() const noexcept { return fftSize; }
    int getNumBins() const noexcept { return numBins; }
    int getSmoothingMode() const noexcept { return smoothingMode; }
    float getFloorDb() const noexcept { return floorDb; }
    double getSampleRate() const noexcept { return sampleRate; }
    const ISmoothingStrategy& getSmoothingStrategy() const noexcept { return *strategy; }
    const std::vector<BinRange>& getBinRanges() const noexcept { return binRanges; }
    const std::vector<float>& getTiltGains() const noexcept { return tiltGains; }

    /** 0 Mid/Side, 1 Left/Right, 2 Tonal/Transient, 3 Mono (L+R); written by the owner. */
    int channelMode = 0;

    /** Tilt in dB per octave around 1 kHz; the owner calls updateTilt after writing it. */
    float slopeDbPerOct = 0.0f;

    /** Release factor of the ballistics per frame, 0..1; 0 shows every frame as computed. */
    float decay = SpectrumLimits::defaultDecay;

private:
    void fillInputs (const float* left, const float* right, int ringLength, int start) noexcept;
    bool needsSecondTransform() const noexcept { return channelMode == 0 || channelMode == 1; }
    bool tiltIsOn() const noexcept;
    void scaledPower (const float* spectrum, float* power) const noexcept;
    void splitTonalTransient (float* transient, float* tonal) noexcept;
    void resetOutput (std::vector<float>& outDb) const;

    int fftOrder = 13;
    int fftSize = 8192;
    int numBins = 4097;
    // The primary and secondary signals (windowed) and their spectra. The secondary stays
    // unused in the modes whose two curves derive from one signal.
    std::unique_ptr<SpectrumTransform> transform;
    std::vector<float> window;
    std::vector<BinRange> binRanges;
    std::array<std::vector<float>, 2> smoothingScratch; // one per curve
    std::array<std::vector<float>, 2> prefixSums;
    std::unique_ptr<ISmoothingStrategy> strategy;
    std::vector<float> tiltGains;
    std::vector<float> tiltPowerGains; // tiltGains squared, applied to power spectra
    std::vector<float> tonalMean;
    std::vector<float> levels; // numBins primary values, then numBins secondary ones
    int smoothingMode = 0;
    float floorDb = -90.0f;
    double sampleRate = 44100.0;
};

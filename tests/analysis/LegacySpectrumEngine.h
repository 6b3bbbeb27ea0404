#pragma once

#include "analysis/BinRange.h"
#include "analysis/ISmoothingStrategy.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/** The spectrum engine as it was before it planned its own FFTW transforms: one packed complex
    transform through juce::dsp::FFT per frame, straightforward per-bin loops. Kept only as the
    oracle the faster engine must agree with (within 0.01 dB); its smoothing is the plain
    prefix-sum mean it used then, so changes to the shared smoothing strategy are checked too.
*/
class LegacySpectrumEngine
{
public:
    LegacySpectrumEngine();

    /** Reconfigures for 2^order points; order is clamped to 8..16. floorDb is the lowest level
        produced. Clears the Tonal/Transient running means. The owner must then size its
        output vectors to getNumBins() (processFrame does so otherwise, from the floor).
    */
    void setFftOrder (int order, float floorDb);

    /** Rate in Hz used for the tilt and the smoothing ranges. */
    void setSampleRate (double newSampleRate);

    /** 0 none, 1/2/3 smoothing over 1/3, 1/6, 1/12 octave; other values keep the present
        strategy (the mode is still remembered and re-applied by setFftOrder). */
    void setSmoothing (int mode);

    /** Recomputes the per-bin tilt gains from slopeDbPerOct and the sample rate. */
    void updateTilt();

    /** Analyses fftSize samples of two history rings whose oldest sample is at ringStart
        (wrapped into the ring, so any value is safe) and updates the two output curves, which
        carry the previous frame's values in for the ballistics.

        An output vector whose size is not numBins (say, one kept from before an FFT-order
        change) is first reset to numBins values of floorDb. Returns false, analysing nothing,
        when a history holds fewer than fftSize samples.
    */
    bool processFrame (const std::vector<float>& leftHistory, const std::vector<float>& rightHistory,
                       int ringStart, std::vector<float>& primaryDb, std::vector<float>& secondaryDb);

    /** The same for rings given as pointers with their length in samples. */
    bool processFrame (const float* leftHistory, const float* rightHistory, int historyLength, int ringStart,
                       std::vector<float>& primaryDb, std::vector<float>& secondaryDb);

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
    float decay = 0.95f;

private:
    void fillWorkBuffer (const float* left, const float* right, int start) noexcept;
    void computeMagnitudes() noexcept;
    void splitTonalTransient() noexcept;
    void applyBallistics (const float* magnitudes, std::vector<float>& outDb) const noexcept;
    void resetOutput (std::vector<float>& outDb) const;
    bool curvesAreIdentical() const noexcept { return channelMode == 2 || channelMode == 3; }

    int fftOrder = 13;
    int fftSize = 8192;
    int numBins = 4097;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    // Both curves go through one complex transform, primary as the real part and secondary as
    // the imaginary part: primaryWork holds that packed input (N complex values), secondaryWork
    // its spectrum. One complex transform costs about what two real ones do, never needs the
    // scratch heap that some backends take for large real transforms, and the two real spectra
    // separate exactly by the transform's conjugate symmetry.
    std::vector<float> primaryWork, secondaryWork;
    std::vector<BinRange> binRanges;
    std::vector<float> smoothingScratch;
    std::vector<float> prefixSums;
    std::unique_ptr<ISmoothingStrategy> strategy;
    std::vector<float> tiltGains;
    std::vector<float> tonalMean;
    std::vector<float> magnitudes; // numBins primary magnitudes, then numBins secondary ones
    int smoothingMode = 0;
    float floorDb = -90.0f;
    double sampleRate = 44100.0;
};

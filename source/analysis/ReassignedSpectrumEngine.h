#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <memory>
#include <vector>

/** A sharpened spectrum by frequency reassignment: each bin's energy moves to the
    instantaneous frequency estimated with a second transform made with the window's time
    derivative, and lands on one column of a frequency axis, keeping the largest magnitude per
    column. One curve: the left channel in Left/Right mode, (L+R)/2 in every other mode.

    Message thread only. setFftOrder allocates; analyseFrame allocates only when the column
    count grows.
*/
class ReassignedSpectrumEngine
{
public:
    /** Starts without a transform (fftSize 0) at 48000 Hz and a floor of -100 dB: analyseFrame
        gives the floor until setFftOrder has run. */
    ReassignedSpectrumEngine() = default;

    /** Reconfigures for 2^order points (order clamped to 8..16), the rate in Hz of the analysed
        signal and the lowest dB value produced. A rate that is not finite and above 0 keeps the
        previous one. */
    void setFftOrder (int order, double newSampleRate, float newFloorDb);

    /** Fills outDb with numColumns levels in dBFS, one per column of the axis; columns that
        receive no bin hold the floor. Histories are rings of at least fftSize samples whose
        oldest sample is at ringStart (wrapped, so any value is safe); shorter histories give
        the floor in every column. channelMode 1 analyses the left channel, others (L+R)/2.
    */
    void analyseFrame (const std::vector<float>& leftHistory, const std::vector<float>& rightHistory,
                       int ringStart, int channelMode, int numColumns, const FrequencyAxis& axis,
                       std::vector<float>& outDb);

    /** The same for rings given as pointers with their length in samples. */
    void analyseFrame (const float* leftHistory, const float* rightHistory, int historyLength, int ringStart,
                       int channelMode, int numColumns, const FrequencyAxis& axis, std::vector<float>& outDb);

    /** Reassigns one frame of fftSize samples: frequencies (Hz) and magnitudes are resized to
        numBins (allocating only when they are smaller). A frame of another size is ignored. */
    void reassign (const std::vector<float>& frameToAnalyse, std::vector<float>& frequencies,
                   std::vector<float>& magnitudes);

    int getFftOrder() const noexcept { return fftOrder; }
    int getFftSize() const noexcept { return fftSize; }
    int getNumBins() const noexcept { return numBins; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getFloorDb() const noexcept { return floorDb; }

private:
    using Complex = std::complex<float>;

    void readFrame (const float* left, const float* right, int start, int channelMode) noexcept;
    void transform (const std::vector<Complex>& input, std::vector<Complex>& output) const noexcept;
    void collectColumnPeaks (int numColumns, const FrequencyAxis& axis) noexcept;

    int fftOrder = 0;
    int fftSize = 0;
    int numBins = 0;
    double sampleRate = 48000.0;
    float floorDb = -100.0f;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    std::vector<float> windowDerivative;
    std::vector<Complex> windowedFrame;
    std::vector<Complex> windowedSpectrum;
    std::vector<Complex> derivativeFrame;
    std::vector<Complex> derivativeSpectrum;
    std::vector<float> frame;
    std::vector<float> reassignedFrequency;
    std::vector<float> magnitude;
    std::vector<float> columnPeak;
};

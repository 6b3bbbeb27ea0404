#pragma once

#include "analysis/SpectrumTransform.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

/** The transforms on the framework's juce::dsp::FFT, in every build. A real signal of N points
    goes through one complex transform of N / 2 points (its even samples as the real parts, its
    odd ones as the imaginary parts), whose result separates into the N-point spectrum with one
    twiddle per bin: half the work of a complex transform of N points, and no scratch heap,
    which the framework's own real-only transform takes at the larger sizes. Each signal has a
    transform of its own, so a broken sample in one cannot spoil the other. */
class FrameworkSpectrumTransform final : public SpectrumTransform
{
public:
    FrameworkSpectrumTransform();

    Backend getBackend() const noexcept override { return Backend::framework; }
    void setOrder (int order) override;
    float* getInput (int signal) noexcept override { return inputs[(size_t) signal].data(); }
    void perform (int count) noexcept override;
    const float* getSpectrum (int signal) const noexcept override
    {
        return reinterpret_cast<const float*> (spectra[(size_t) signal].data());
    }

private:
    using Complex = juce::dsp::Complex<float>;

    void transform (const std::vector<float>& input, std::vector<Complex>& spectrum) noexcept;

    int half = 0; // N / 2
    std::unique_ptr<juce::dsp::FFT> fft;
    std::array<std::vector<float>, 2> inputs;
    std::array<std::vector<Complex>, 2> spectra;
    std::vector<Complex> packed, packedSpectrum;
    std::vector<Complex> twiddles; // exp (-2 pi i k / N), k = 0 .. N / 2
};

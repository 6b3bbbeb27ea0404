#pragma once

#if TESSARIN_USE_FFTW

#include "analysis/SpectrumTransform.h"

#include <fftw3.h>

#include <array>
#include <memory>

/** The transforms on FFTW: out-of-place real-to-complex plans from the process-wide
    FftwPlanCache (estimated at first, measured once its thread has made them) over aligned
    buffers. */
class FftwSpectrumTransform final : public SpectrumTransform
{
public:
    FftwSpectrumTransform();

    Backend getBackend() const noexcept override { return Backend::fftw; }
    void setOrder (int order) override;
    float* getInput (int signal) noexcept override { return inputs[(size_t) signal].get(); }
    void perform (int count) noexcept override;
    const float* getSpectrum (int signal) const noexcept override { return spectra[(size_t) signal].get(); }

private:
    struct FftwDeleter
    {
        void operator() (void* p) const noexcept { fftwf_free (p); }
    };
    using FftwBuffer = std::unique_ptr<float[], FftwDeleter>;

    int order = 0;
    std::array<FftwBuffer, 2> inputs, spectra;
};

#endif

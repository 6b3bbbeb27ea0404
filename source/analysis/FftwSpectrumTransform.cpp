/*
 * Runs up to two real-to-complex transforms with the cache's plan, over per-signal aligned buffers
 * that setOrder reallocates.
 */
#include "analysis/FftwSpectrumTransform.h"

#if TESSARIN_USE_FFTW

#include "analysis/FftwPlanCache.h"
#include "analysis/SpectrumMath.h"

FftwSpectrumTransform::FftwSpectrumTransform()
{
    setOrder (13);
}

void FftwSpectrumTransform::setOrder (int newOrder)
{
    order = SpectrumMath::clampFftOrder (newOrder);
    // Made now, so that no frame ever waits for planning.
    FftwPlanCache::getInstance().getForwardPlan (order);

    const auto size = static_cast<size_t> (1 << order);
    const auto bins = size / 2 + 1;
    for (size_t s = 0; s < 2; ++s)
    {
        inputs[s].reset (fftwf_alloc_real (size));
        // Sized 2 * bins floats so it can be read as bins interleaved complex values: 8194 floats
        // at order 13.
        spectra[s].reset (fftwf_alloc_real (2 * bins));
    }
}

void FftwSpectrumTransform::perform (int count) noexcept
{
    // Fetched on every call, so frames switch to the measured plan once the worker has made it.
    auto* plan = FftwPlanCache::getInstance().getForwardPlan (order);
    for (size_t s = 0; s < (size_t) count; ++s)
        fftwf_execute_dft_r2c (plan, inputs[s].get(), reinterpret_cast<fftwf_complex*> (spectra[s].get()));
}

#endif

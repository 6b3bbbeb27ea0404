/*
 * Chooses and builds the forward-transform backend: FFTW when the build defines TESSARIN_USE_FFTW,
 * else the framework's FFT, which every build carries.
 */
#include "analysis/SpectrumTransform.h"

#include "analysis/FrameworkSpectrumTransform.h"

#if TESSARIN_USE_FFTW
#include "analysis/FftwPlanCache.h"
#include "analysis/FftwSpectrumTransform.h"
#endif

SpectrumTransform::Backend SpectrumTransform::getPreferredBackend() noexcept
{
#if TESSARIN_USE_FFTW
    return Backend::fftw;
#else
    return Backend::framework;
#endif
}

bool SpectrumTransform::isAvailable (Backend backend) noexcept
{
    return backend == Backend::framework || backend == getPreferredBackend();
}

std::unique_ptr<SpectrumTransform> SpectrumTransform::create (Backend backend)
{
    // A backend this build lacks, such as fftw without TESSARIN_USE_FFTW, falls back to the
    // preferred one instead of failing.
    if (!isAvailable (backend))
        backend = getPreferredBackend();

#if TESSARIN_USE_FFTW
    if (backend == Backend::fftw)
        return std::make_unique<FftwSpectrumTransform>();
#endif
    return std::make_unique<FrameworkSpectrumTransform>();
}

void SpectrumTransform::prepareFastest ([[maybe_unused]] int order)
{
#if TESSARIN_USE_FFTW
    // Only FFTW has measured plans to wait for; other builds return at once.
    FftwPlanCache::getInstance().waitForMeasuredPlan (order);
#endif
}

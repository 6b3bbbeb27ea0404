#pragma once

#include "analysis/SpectrumTransform.h"

#include <cmath>
#include <cstdint>
#include <vector>

/** History rings for the spectrum engine tests. */
namespace SpectrumTestRings
{
/** The transform backends this build carries: the framework's always, FFTW when built with it. */
inline std::vector<SpectrumTransform::Backend> availableBackends()
{
    std::vector<SpectrumTransform::Backend> backends {SpectrumTransform::Backend::framework};
    if (SpectrumTransform::isAvailable (SpectrumTransform::Backend::fftw))
        backends.push_back (SpectrumTransform::Backend::fftw);
    return backends;
}

inline const char* nameOf (SpectrumTransform::Backend backend)
{
    return backend == SpectrumTransform::Backend::fftw ? "FFTW" : "framework FFT";
}

inline std::vector<float> sine (int length, double frequency, double sampleRate, float amplitude,
                                double phase = 0.0)
{
    std::vector<float> ring (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        ring[static_cast<size_t> (i)] =
            amplitude *
            static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * frequency * i / sampleRate + phase));
    return ring;
}

inline std::vector<float> scaled (std::vector<float> ring, float gain)
{
    for (auto& v : ring)
        v *= gain;
    return ring;
}

inline std::vector<float> sum (std::vector<float> a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

/** Repeatable white noise in [-amplitude, amplitude]. */
inline std::vector<float> noise (int length, std::uint32_t seed, float amplitude = 0.5f)
{
    std::vector<float> ring (static_cast<size_t> (length));
    auto state = seed * 2654435761u + 1u;
    for (auto& v : ring)
    {
        state = state * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }
    return ring;
}

/** Frequency in Hz of the centre of FFT bin k. */
inline double binCentre (int k, int fftSize, double sampleRate)
{
    return k * sampleRate / fftSize;
}
} // namespace SpectrumTestRings

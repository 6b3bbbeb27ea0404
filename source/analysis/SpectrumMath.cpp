/*
 * Builds the periodic Blackman-Harris window and takes square roots in bulk; free functions with
 * no shared state.
 */
#include "analysis/SpectrumMath.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace SpectrumMath
{
std::vector<float> makeBlackmanHarris (int n)
{
    std::vector<float> window (static_cast<size_t> (std::max (n, 0)));
    // Dividing by n rather than n - 1 makes the window periodic: a point n would equal point 0.
    const auto step = 2.0f * 3.14159265358979f / static_cast<float> (n);

    for (int i = 0; i < n; ++i)
    {
        const auto a = static_cast<float> (i) * step;
        window[static_cast<size_t> (i)] = 0.35875f - 0.48829f * std::cos (a) +
                                          0.14128f * std::cos (2.0f * a) - 0.01168f * std::cos (3.0f * a);
    }
    return window;
}

void sqrtInPlace (float* values, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Four floats per SSE instruction; the scalar loop below takes the rest, so n = 10 does 8 here
    // and 2 there.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (values + i, _mm_sqrt_ps (_mm_loadu_ps (values + i)));
#endif
    for (; i < n; ++i)
        values[i] = std::sqrt (values[i]);
}
} // namespace SpectrumMath

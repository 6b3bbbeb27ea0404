#include "SpectrumMath.h"

#include <cmath>

namespace SpectrumMath
{
std::vector<float> makeBlackmanHarris (int n)
{
    std::vector<float> window (static_cast<size_t> (std::max (n, 0)));
    const auto step = 2.0f * 3.14159265358979f / static_cast<float> (n);

    for (int i = 0; i < n; ++i)
    {
        const auto a = static_cast<float> (i) * step;
        window[static_cast<size_t> (i)] = 0.35875f - 0.48829f * std::cos (a) + 0.14128f * std::cos (2.0f * a)
                                          - 0.01168f * std::cos (3.0f * a);
    }
    return window;
}
} // namespace SpectrumMath

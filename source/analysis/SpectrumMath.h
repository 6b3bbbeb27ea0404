#pragma once

#include "analysis/SpectrumLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

/** Marks a function whose loops run once per bin or sample to be compiled twice, for baseline
    x86-64 (SSE2) and for AVX2, the CPU picking one when the program loads: the loops then take
    eight values to an instruction where the CPU can, as FFTW's own kernels do. Neither version
    uses FMA and vectorising does not reorder a sum, so both compute the very same floats.
    Elsewhere (no ELF indirect functions) it marks nothing, nor under ThreadSanitizer, whose
    instrumented chooser would run before its runtime is ready, as the program loads. */
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) &&                 \
    !defined(__SANITIZE_THREAD__)
#define TESSARIN_PER_BIN_LOOPS __attribute__ ((target_clones ("avx2", "default")))
/** For a helper template that such a function calls: compiled into each version rather than
    once, for the baseline only. */
#define TESSARIN_INLINE_INTO_PER_BIN_LOOPS __attribute__ ((always_inline))
#else
#define TESSARIN_PER_BIN_LOOPS
#define TESSARIN_INLINE_INTO_PER_BIN_LOOPS
#endif

/** Shared arithmetic of the spectrum engines. Pure functions, any thread. */
namespace SpectrumMath
{
using SpectrumLimits::maxFftOrder;
using SpectrumLimits::minFftOrder;

inline int clampFftOrder (int order) noexcept
{
    return std::clamp (order, minFftOrder, maxFftOrder);
}

/** 2 / 0.35875: twice the reciprocal of the Blackman-Harris window's coherent gain, so that a
    full-scale sine at a bin centre reads 0 dBFS once divided by N. */
constexpr float magnitudeScale = 5.5749f;

/** The periodic 4-term Blackman-Harris window of n points, in single precision. */
std::vector<float> makeBlackmanHarris (int n);

/** Index of the oldest ring sample in 0..size-1, also for a negative or too large start. */
inline int wrapRingStart (int ringStart, int size) noexcept
{
    const auto r = ringStart % size;
    return r < 0 ? r + size : r;
}

/** log2 of a positive, finite, normal float to about 1e-7 relative accuracy.

    Written without branches or library calls so that the compiler can vectorise loops that
    use it: a full spectrum needs tens of thousands of logarithms per frame.
*/
inline float fastLog2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);

    // Split x = 2^e * m with m in [sqrt(0.5), sqrt(2)), where the series below converges fastest.
    const auto offset = bits - 0x3f3504f3;
    const auto exponent = offset >> 23;
    const std::int32_t mantissaBits =
        bits - static_cast<std::int32_t> (static_cast<std::uint32_t> (exponent) << 23);
    float m;
    std::memcpy (&m, &mantissaBits, sizeof m);

    // ln m = 2 atanh s = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1) / (m + 1), |s| < 0.1716.
    const auto s = (m - 1.0f) / (m + 1.0f);
    const auto s2 = s * s;
    const auto series =
        1.0f + s2 * (1.0f / 3.0f + s2 * (1.0f / 5.0f + s2 * (1.0f / 7.0f + s2 * (1.0f / 9.0f))));
    constexpr float twoOverLn2 = 2.8853900817779268f;
    return static_cast<float> (exponent) + s * series * twoOverLn2;
}

/** Replaces each of n values by its square root. The library sqrt must be able to set errno,
    which keeps compilers from vectorising it; the SSE instruction has no such duty. */
void sqrtInPlace (float* values, int n) noexcept;

/** `condition ? ifTrue : ifFalse` as a bit blend. GCC keeps a float comparison feeding `?:` as a
    branch under its default -ftrapping-math, which stops a loop from vectorising; a mask made
    from the comparison's bool does not. */
inline float select (bool condition, float ifTrue, float ifFalse) noexcept
{
    const auto mask = 0u - static_cast<std::uint32_t> (condition);
    std::uint32_t a, b;
    std::memcpy (&a, &ifTrue, sizeof a);
    std::memcpy (&b, &ifFalse, sizeof b);
    const auto blended = (a & mask) | (b & ~mask);
    float result;
    std::memcpy (&result, &blended, sizeof result);
    return result;
}

/** 20 log10 (magnitude * scale), limited below by floorDb; magnitudes that are 0, negative,
    infinite or NaN give floorDb, so a single bad sample cannot stick in the display. */
inline float magnitudeToDb (float magnitude, float scale, float floorDb) noexcept
{
    constexpr float twentyLog10Of2 = 6.0205999132796239f;
    const auto a = magnitude * scale;
    const auto db = twentyLog10Of2 * fastLog2 (a);
    // Bitwise '&' rather than '&&': no branch, so a loop over this vectorises.
    const bool usable = (a > 0.0f) & (a <= 3.4e38f) & (db > floorDb);
    return select (usable, db, floorDb);
}

/** 10 log10 (power), the level of a squared magnitude, limited below by floorDb with the same
    rules as magnitudeToDb. */
inline float powerToDb (float power, float floorDb) noexcept
{
    constexpr float tenLog10Of2 = 3.0102999566398120f;
    const auto db = tenLog10Of2 * fastLog2 (power);
    const bool usable = (power > 0.0f) & (power <= 3.4e38f) & (db > floorDb);
    return select (usable, db, floorDb);
}
} // namespace SpectrumMath

#include "analysis/FrameworkSpectrumTransform.h"

#include "analysis/SpectrumMath.h"

#include <cmath>

FrameworkSpectrumTransform::FrameworkSpectrumTransform()
{
    setOrder (13);
}

void FrameworkSpectrumTransform::setOrder (int order)
{
    order = SpectrumMath::clampFftOrder (order);
    const auto size = 1 << order;
    half = size / 2;
    fft = std::make_unique<juce::dsp::FFT> (order - 1);

    for (size_t s = 0; s < 2; ++s)
    {
        inputs[s].assign (static_cast<size_t> (size), 0.0f);
        spectra[s].assign (static_cast<size_t> (half + 1), {});
    }
    packed.assign (static_cast<size_t> (half), {});
    packedSpectrum.assign (static_cast<size_t> (half), {});

    // In double precision, so that the twiddles add no error of their own at 2^16 points.
    twiddles.resize (static_cast<size_t> (half + 1));
    for (int k = 0; k <= half; ++k)
    {
        const auto angle = -juce::MathConstants<double>::twoPi * k / size;
        twiddles[static_cast<size_t> (k)] = {(float) std::cos (angle), (float) std::sin (angle)};
    }
}

void FrameworkSpectrumTransform::perform (int count) noexcept
{
    for (size_t s = 0; s < (size_t) count; ++s)
        transform (inputs[s], spectra[s]);
}

void FrameworkSpectrumTransform::transform (const std::vector<float>& input,
                                            std::vector<Complex>& spectrum) noexcept
{
    for (int m = 0; m < half; ++m)
        packed[static_cast<size_t> (m)] = {input[static_cast<size_t> (2 * m)],
                                           input[static_cast<size_t> (2 * m + 1)]};

    fft->perform (packed.data(), packedSpectrum.data(), false);

    // With Z the transform of z[m] = x[2m] + i x[2m + 1]: the even samples' spectrum is
    // E[k] = (Z[k] + conj Z[M - k]) / 2, the odd ones' O[k] = (Z[k] - conj Z[M - k]) / 2i, and
    // X[k] = E[k] + W^k O[k] with W = exp (-2 pi i / N), for k = 0 .. M (Z[M] being Z[0]).
    for (int k = 0; k <= half; ++k)
    {
        const auto z = packedSpectrum[static_cast<size_t> (k == half ? 0 : k)];
        const auto mirrored = std::conj (packedSpectrum[static_cast<size_t> (k == 0 ? 0 : half - k)]);
        const auto even = (z + mirrored) * 0.5f;
        const auto odd = (z - mirrored) * Complex (0.0f, -0.5f);
        spectrum[static_cast<size_t> (k)] = even + twiddles[static_cast<size_t> (k)] * odd;
    }
}

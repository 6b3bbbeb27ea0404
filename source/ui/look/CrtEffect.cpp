/*
 * Recolours an image in place toward a green phosphor look. apply derives a per-frame gain from
 * noise and a sine flicker, builds the contrast lookup once and the column vignette terms for the
 * image's width. processPixels then combines the row and column vignette, the scan-line level and
 * the gain into one factor per pixel, which scales the contrast-mapped luminance.
 */
#include "ui/look/CrtEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
// The vignette falls to 1 - 0.55 = 0.45 of the level in the corners.
constexpr float vignetteDepth = 0.55f;
constexpr float oddLineLevel = 0.9f;
constexpr float noiseDepth = 0.08f;
constexpr float flickerDepth = 0.13f;
constexpr float flickerRadiansPerFrame = 0.55f;
// Phosphor tint: green carries the level, red and blue follow at these shares.
constexpr float redShare = 0.3f;
constexpr float blueShare = 0.45f;

int toComponent (float value) noexcept
{
    // The cast truncates, so 127.9 gives 127.
    return static_cast<int> (std::clamp (value, 0.0f, 255.0f));
}

int blend (int old, float target, float amount) noexcept
{
    // Moves old toward target by amount: from 100 toward 200 at 0.5 gives 150.
    return toComponent ((float) old + (target - (float) old) * amount);
}
} // namespace

void CrtEffect::apply (juce::Image& image, float amount)
{
    const auto a = std::clamp (amount, 0.0f, 1.0f);
    if (a <= 0.0f || !image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    ++frameCounter;
    const auto noise = random.nextFloat();
    // The counter is incremented first, so after a reset the first frame's phase is 0.55 radians,
    // not 0.
    const auto flicker = 0.5f + 0.5f * std::sin (flickerRadiansPerFrame * (float) frameCounter);
    // At full amount the gain lies between 1 and 0.92 × 0.87 ≈ 0.80.
    lastFrameGain = (1.0f - noiseDepth * a * noise) * (1.0f - flickerDepth * a * flicker);

    const auto cx = (float) image.getWidth() / 2.0f;
    const auto cy = (float) image.getHeight() / 2.0f;
    // k scales the squared distance from the centre so that it is 1 at a corner, where the
    // vignette term is then 1 − 0.55.
    const auto k = 1.0f / (cx * cx + cy * cy);

    if (!tableReady)
        buildContrastTable();
    // Must run before processPixels, which reads one term for each column of the image.
    updateVignetteColumns (image.getWidth(), k);

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    if (image.getFormat() == juce::Image::ARGB)
        processPixels<juce::PixelARGB> (data, a, lastFrameGain, k);
    else if (image.getFormat() == juce::Image::RGB)
        processPixels<juce::PixelRGB> (data, a, lastFrameGain, k);
}

void CrtEffect::buildContrastTable() noexcept
{
    for (size_t i = 0; i < contrastTable.size(); ++i)
    {
        // Stretches around mid-grey: indexes up to 39 give 0 and those from 216 give 1.3 × 255 =
        // 331.5, so a level can pass 255 until toComponent clamps it.
        const auto stretched = ((float) i / 255.0f - 0.5f) * 1.45f + 0.5f;
        contrastTable[i] = std::clamp (stretched, 0.0f, 1.0f) * 1.3f * 255.0f;
    }
    tableReady = true;
}

void CrtEffect::updateVignetteColumns (int width, float k)
{
    if ((int) vignetteColumns.size() != width)
        vignetteColumns.resize ((size_t) width);

    const auto cx = (float) width / 2.0f;
    for (int x = 0; x < width; ++x)
    {
        const auto dx = (float) x - cx;
        vignetteColumns[(size_t) x] = vignetteDepth * k * dx * dx;
    }
}

template <typename Pixel>
void CrtEffect::processPixels (juce::Image::BitmapData& data, float amount, float frameGain, float k) noexcept
{
    const auto cy = (float) data.height / 2.0f;
    const bool full = amount >= 1.0f;
    rowFactors.resize ((size_t) data.width);

    for (int y = 0; y < data.height; ++y)
    {
        const auto dy = (float) y - cy;
        // The vignette splits as 1 − depth·k·dy² − depth·k·dx², so the row part is computed once
        // per row and the column part comes from vignetteColumns.
        const auto rowTerm = 1.0f - vignetteDepth * k * dy * dy;
        const auto rowGain = ((y & 1) != 0 ? oddLineLevel : 1.0f) * frameGain;
        for (int x = 0; x < data.width; ++x)
            rowFactors[(size_t) x] = (rowTerm - vignetteColumns[(size_t) x]) * rowGain;

        auto* line = data.getLinePointer (y);
        for (int x = 0; x < data.width; ++x)
        {
            auto& pixel = *reinterpret_cast<Pixel*> (line + x * data.pixelStride);
            const int r = pixel.getRed(), g = pixel.getGreen(), b = pixel.getBlue();
            // Integer weights give the exact integer part of 0.299 R + 0.587 G + 0.114 B.
            const auto luminance = std::min (255, (299 * r + 587 * g + 114 * b) / 1000);
            const auto level = rowFactors[(size_t) x] * contrastTable[(size_t) luminance];
            // A level of 200 gives red 60, green 200, blue 90.
            const auto targetRed = redShare * level, targetGreen = level, targetBlue = blueShare * level;

            // Premultiplied components never exceed alpha; an opaque pixel is not limited.
            const int alpha = pixel.getAlpha();
            const auto limit = [alpha] (int c) { return (juce::uint8) std::min (c, alpha); };

            // At amount 1 the old colour is replaced; below it each component moves only part of
            // the way.
            if (full)
                pixel.setARGB ((juce::uint8) alpha, limit (toComponent (targetRed)),
                               limit (toComponent (targetGreen)), limit (toComponent (targetBlue)));
            else
                pixel.setARGB ((juce::uint8) alpha, limit (blend (r, targetRed, amount)),
                               limit (blend (g, targetGreen, amount)), limit (blend (b, targetBlue, amount)));
        }
    }
}

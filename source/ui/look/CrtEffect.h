#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** The screen effect of the views: a green-phosphor picture with a vignette, darker odd
    scan lines, a slow flicker and a little per-frame noise, applied in place to an image
    the view has just painted. Keeps only per-frame state. Message thread.
*/
class CrtEffect
{
public:
    /** Turns the image's pixels toward the phosphor look by `amount` (clamped to 0..1; 0
        leaves the image untouched) and counts one frame. Alpha is kept; RGB and ARGB images
        are handled, others ignored. */
    void apply (juce::Image& image, float amount);

    /** Restarts the frame count, so the flicker starts at the same phase every time the
        effect is switched on. */
    void reset() noexcept { frameCounter = 0; }

    /** Frames drawn since the last reset. */
    int getFrameCounter() const noexcept { return frameCounter; }

    /** The brightness factor (noise and flicker) of the last frame, 1 before the first. */
    float getLastFrameGain() const noexcept { return lastFrameGain; }

    /** Makes the noise repeatable, for tests. */
    void setNoiseSeed (juce::int64 seed) { random.setSeed (seed); }

private:
    void buildContrastTable() noexcept;
    void updateVignetteColumns (int width, float k);
    template <typename Pixel>
    void processPixels (juce::Image::BitmapData& data, float amount, float frameGain, float k) noexcept;

    std::vector<float> vignetteColumns;
    std::vector<float> rowFactors; // vignette, scan line and frame gain of the row being drawn
    std::array<float, 256> contrastTable {};
    bool tableReady = false;
    juce::Random random;
    int frameCounter = 0;
    float lastFrameGain = 1.0f;
};

/*
 * Turns a mostly clear ARGB layer into rows of runs of non-transparent pixels and blends those
 * runs over a target image. `take` fills four parallel structures: `runs` (start column, length
 * and byte offset of each run), `rowStarts` (each row's first run, plus one entry past the last
 * row), and `sources` and `alphas` (each pixel's colour and alpha bytes, already in the target's
 * layout). `blendOver` walks the rows of the clipped area and blends each run's overlap through
 * `PixelBlend::overRun`. With the fast path off or a target of another format, it draws the kept
 * image through `juce::Graphics` instead.
 */
#include "ui/look/SparseLayer.h"

#include "ui/look/FastPaths.h"
#include "ui/look/PixelBlend.h"
#include "ui/look/PixelRows.h"

void SparseLayer::clear()
{
    layerImage = {};
    bounds = {};
    format = juce::Image::UnknownFormat;
    pixelStride = 0;
    numPixels = 0;
    runs.clear();
    rowStarts.clear();
    sources.clear();
    alphas.clear();
}

void SparseLayer::take (const juce::Image& layer, juce::Image::PixelFormat targetFormat)
{
    // Clearing first means a layer that is turned away leaves this object empty, and `blendOver`
    // then returns at once because `layerImage` is invalid.
    clear();
    if (!layer.isValid() || layer.getFormat() != juce::Image::ARGB || !PixelRows::isSupported (targetFormat))
        return;

    layerImage = layer;
    bounds = layer.getBounds();
    format = targetFormat;
    pixelStride = PixelRows::bytesPerPixel (targetFormat);

    const juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readOnly);
    // One entry per row plus a final one, so row y's runs are always the index range
    // [rowStarts[y], rowStarts[y + 1]).
    rowStarts.reserve ((size_t) pixels.height + 1);

    for (int y = 0; y < pixels.height; ++y)
    {
        rowStarts.push_back (runs.size());
        const auto* line = pixels.getLinePointer (y);

        for (int x = 0; x < pixels.width;)
        {
            const auto alphaAt = [&] (int column)
            { return line[column * pixels.pixelStride + juce::PixelARGB::indexA]; };

            // A premultiplied pixel with alpha 0 leaves the target unchanged under an over blend,
            // so it is never stored.
            if (alphaAt (x) == 0)
            {
                ++x;
                continue;
            }

            Run run;
            run.x = x;
            // A byte offset shared by `sources` and `alphas`, which both grow by pixelStride per
            // pixel. For example, a 4-pixel run in RGB (stride 3) takes 12 bytes in each.
            run.offset = sources.size();
            for (; x < pixels.width && alphaAt (x) != 0; ++x)
            {
                juce::uint8 bytes[4] {}, alpha[4] {};
                PixelRows::layOutWithAlpha (
                    *reinterpret_cast<const juce::PixelARGB*> (line + x * pixels.pixelStride), bytes, alpha,
                    format);
                sources.insert (sources.end(), bytes, bytes + pixelStride);
                alphas.insert (alphas.end(), alpha, alpha + pixelStride);
            }
            run.length = x - run.x;
            numPixels += (size_t) run.length;
            runs.push_back (run);
        }
    }
    rowStarts.push_back (runs.size());
}

void SparseLayer::blendOver (juce::Image& target, juce::Rectangle<int> area) const
{
    // `bounds` starts at (0, 0), so this clip keeps every y and column inside `rowStarts` and the
    // runs.
    area = area.getIntersection (bounds).getIntersection (target.getBounds());
    if (area.isEmpty() || !layerImage.isValid())
        return;

    if (!FastPaths::uses (FastPaths::sparseLayers) || target.getFormat() != format)
    {
        juce::Graphics g (target);
        // Clipping to `area` gives the framework path the same extent as the fast path.
        g.reduceClipRegion (area);
        g.drawImageAt (layerImage, 0, 0);
        return;
    }

    const juce::Image::BitmapData pixels (target, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        auto* line = pixels.getLinePointer (y);
        for (auto i = rowStarts[(size_t) y]; i < rowStarts[(size_t) y + 1]; ++i)
        {
            const auto& run = runs[i];
            const auto from = std::max (run.x, area.getX());
            const auto to = std::min (run.x + run.length, area.getRight());
            if (from >= to)
                continue;

            // For example, a run at x = 10 clipped to start at 13 with stride 4 skips 12 bytes.
            const auto skipped = (size_t) ((from - run.x) * pixelStride);
            PixelBlend::overRun (line + from * pixelStride, sources.data() + run.offset + skipped,
                                 alphas.data() + run.offset + skipped, (to - from) * pixelStride);
        }
    }
}

/*
 * Blends a placed ARGB field over chosen rows of an RGB or ARGB frame in place, sampling the field
 * nearest-neighbour. blendInto checks the field and target, then blendRows maps each frame row
 * back through the inverted placement to one field row. Byte offsets of the field's columns under
 * the frame's columns are recomputed only when the placement or a width changes. The last field
 * row laid out along them is reused while the row, image, generation and pixel stride stay the
 * same. release drops both.
 */
#include "ui/look/ColourFieldLayer.h"

#include "ui/look/PixelBlend.h"
#include "ui/look/PixelRows.h"
#include "ui/look/SkinAnimations.h"

#include <cmath>

namespace
{
/** The source pixel holding a position (in source pixels), or -1 outside the source. A target
    pixel takes the source pixel under its top-left corner, as the framework's low-quality
    image drawing does, so that both put the field's steps in the same places. */
int nearestSource (float position, int size) noexcept
{
    // floor, not truncation, so that a position such as -0.3 gives -1 rather than pixel 0.
    const auto index = (int) std::floor (position);
    return juce::isPositiveAndBelow (index, size) ? index : -1;
}
} // namespace

ColourFieldLayer::Field ColourFieldLayer::Field::ofColourField (const SkinAnimations::ColourField& field,
                                                                const juce::AffineTransform& canvasToFrame)
{
    Field placed;
    if (field.image == nullptr)
        return placed;

    placed.image = field.image;
    placed.generation = field.generation;
    // The x scale is the canvas width over the field's width, so one field pixel spans that many
    // canvas units before canvasToFrame takes the canvas onto the frame.
    placed.toFrame =
        juce::AffineTransform::scale (SkinAnimations::canvasWidth / (float) field.image->getWidth(),
                                      SkinAnimations::canvasHeight / (float) field.image->getHeight())
            .followedBy (canvasToFrame);
    return placed;
}

bool ColourFieldLayer::hasField (const Field& placed) noexcept
{
    // blendRows inverts the placement to map frame pixels back to field pixels, so a singular
    // placement counts as no field.
    return placed.image != nullptr && placed.image->isValid() &&
           placed.image->getFormat() == juce::Image::ARGB && !placed.toFrame.isSingularity();
}

void ColourFieldLayer::blendInto (juce::Image& target, const Field& placed, juce::Range<int> rows)
{
    // Clipping the rows to the target's height keeps blendRows from reading lines outside the
    // frame.
    if (hasField (placed) && target.isValid() && PixelRows::isSupported (target.getFormat()))
        blendRows (target, placed, rows.getIntersectionWith ({0, target.getHeight()}));
}

void ColourFieldLayer::blendRows (juce::Image& target, const Field& placed, juce::Range<int> rows)
{
    const auto width = target.getWidth();
    const juce::Image::BitmapData pixels (target, juce::Image::BitmapData::readWrite);
    const auto rowBytes = (size_t) (width * pixels.pixelStride);
    const juce::Image::BitmapData field (*placed.image, juce::Image::BitmapData::readOnly);
    const auto toField = placed.toFrame.inverted();
    // The column offsets depend only on the inverse placement, the frame width and the field
    // width; layOutColumns also forgets the laid-out row, since it resizes the buffers that hold
    // it.
    if (toField != columnsFor || width != (int) fieldColumns.size() || field.width != columnsFieldWidth)
    {
        layOutColumns (field, toField, width);
        columnsFor = toField;
        columnsFieldWidth = field.width;
    }
    // A row laid out before is the same only for the same field's pixels in the same format.
    if (placed.image != rowField || placed.generation != rowGeneration || pixels.pixelStride != rowStride)
    {
        rowField = placed.image;
        rowGeneration = placed.generation;
        rowStride = pixels.pixelStride;
        // -1 is never a real row, so the next layOutFieldRow lays the row out again.
        laidOutRow = -1;
    }

    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
    {
        // Only the point at x = 0 is mapped: with a placement of scale and translation, the field
        // row does not depend on x.
        const auto fieldRow =
            nearestSource (juce::Point<float> (0.0f, (float) y).transformedBy (toField).y, field.height);
        if (fieldRow >= 0)
        {
            // When the field is enlarged, neighbouring frame rows often share a field row, and
            // this call then returns at once.
            layOutFieldRow (field, fieldRow, pixels.pixelStride);
            PixelBlend::overRun (pixels.getLinePointer (y), fieldSources.data(), fieldAlphas.data(),
                                 (int) rowBytes);
        }
    }
}

void ColourFieldLayer::release()
{
    laidOutRow = -1;
    rowField = nullptr;
    fieldColumns.clear();
}

void ColourFieldLayer::layOutColumns (const juce::Image::BitmapData& field,
                                      const juce::AffineTransform& toField, int width)
{
    fieldColumns.resize ((size_t) width);
    for (int x = 0; x < width; ++x)
    {
        const auto column =
            nearestSource (juce::Point<float> ((float) x, 0.0f).transformedBy (toField).x, field.width);
        // Byte offsets let layOutRow add them straight to a line pointer; -1 marks a frame column
        // the field does not reach.
        fieldColumns[(size_t) x] = column < 0 ? -1 : column * field.pixelStride;
    }

    // Four bytes a frame pixel suit either format; an RGB frame fills only the first 3 × width
    // bytes, which is as many as blendRows hands to overRun.
    fieldSources.resize ((size_t) width * 4);
    fieldAlphas.resize (fieldSources.size());
    laidOutRow = -1;
}

template <juce::Image::PixelFormat format>
void ColourFieldLayer::layOutRow (const juce::uint8* line, juce::uint8* sources,
                                  juce::uint8* alphas) const noexcept
{
    // A pixel the field does not reach gets a clear source: blended, it changes nothing.
    constexpr auto stride = PixelRows::bytesPerPixel (format);
    for (const auto column : fieldColumns)
    {
        // The field pixel is read as ARGB whatever the frame's format, as hasField lets only ARGB
        // fields through.
        const auto pixel = column < 0 ? juce::PixelARGB (0, 0, 0, 0)
                                      : *reinterpret_cast<const juce::PixelARGB*> (line + column);
        PixelRows::layOutWithAlpha<format> (pixel, sources, alphas);
        sources += stride;
        alphas += stride;
    }
}

void ColourFieldLayer::layOutFieldRow (const juce::Image::BitmapData& field, int row, int pixelStride)
{
    if (row == laidOutRow)
        return;

    laidOutRow = row;
    const auto* line = field.getLinePointer (row);
    auto* sources = fieldSources.data();
    auto* alphas = fieldAlphas.data();

    // One loop for each format, so that laying out a pixel costs a few stores.
    if (pixelStride == 4)
        layOutRow<juce::Image::ARGB> (line, sources, alphas);
    else
        layOutRow<juce::Image::RGB> (line, sources, alphas);
}

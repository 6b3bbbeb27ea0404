#pragma once

#include <juce_graphics/juce_graphics.h>

/** Blends one premultiplied colour by an edge table's coverage, pixel for pixel as the
    framework's solid colour fill does (which it does not make available): a pixel's partial
    coverage scales the colour through `PixelARGB::blend (colour, level)`, a run's through
    `multiplyAlpha (level)`, and the two round differently, so a caller walking coverage itself
    must hand pixels and runs over as the framework's edge table does.
    `PixelType` is juce::PixelRGB or juce::PixelARGB, the target's format. */
template <class PixelType> class SolidColourBlend
{
public:
    SolidColourBlend (const juce::Image::BitmapData& target, juce::PixelARGB premultiplied)
        : data (target), colour (premultiplied)
    {
    }

    void setEdgeTableYPos (int y) noexcept { line = data.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int level) const noexcept
    {
        pixel (x)->blend (colour, (juce::uint32) level);
    }
    void handleEdgeTablePixelFull (int x) const noexcept { pixel (x)->blend (colour); }
    void handleEdgeTableLineFull (int x, int width) const noexcept { run (x, width, colour); }

    void handleEdgeTableLine (int x, int width, int level) const noexcept
    {
        auto scaled = colour;
        scaled.multiplyAlpha (level);
        run (x, width, scaled);
    }

private:
    PixelType* pixel (int x) const noexcept
    {
        return reinterpret_cast<PixelType*> (line + x * data.pixelStride);
    }

    void run (int x, int width, juce::PixelARGB runColour) const noexcept
    {
        auto* dest = line + x * data.pixelStride;
        const auto opaque = runColour.getAlpha() >= 0xff;
        for (int i = 0; i < width; ++i, dest += data.pixelStride)
        {
            if (opaque)
                reinterpret_cast<PixelType*> (dest)->set (runColour);
            else
                reinterpret_cast<PixelType*> (dest)->blend (runColour);
        }
    }

    const juce::Image::BitmapData& data;
    juce::PixelARGB colour;
    juce::uint8* line = nullptr;
};

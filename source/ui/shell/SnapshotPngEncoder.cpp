#include "ui/shell/SnapshotPngEncoder.h"

#if JUCE_LINUX || JUCE_BSD
#include <csetjmp>
#include <png.h>
#define TESSARIN_SYSTEM_PNG_ENCODER 1
#else
#define TESSARIN_SYSTEM_PNG_ENCODER 0
#endif

namespace
{
#if TESSARIN_SYSTEM_PNG_ENCODER
// Measured on a 3200 x 1860 snapshot of the editor: level 2 with the "up" filter alone encodes
// in a fifth of the time of the library's defaults (level 6, every filter tried on every row)
// for a file a quarter larger; higher levels or more filters cost far more than they save.
constexpr int compressionLevel = 2;

// The program has nowhere to print libpng's messages: an error only fails the call.
[[noreturn]] void onError (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void onWarning (png_structp, png_const_charp) {}

void writeToStream (png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<juce::OutputStream*> (png_get_io_ptr (png));
    if (!stream->write (data, length))
        png_error (png, "stream refused the data");
}

void flushStream (png_structp png)
{
    static_cast<juce::OutputStream*> (png_get_io_ptr (png))->flush();
}

// Only plain data lives in this frame: libpng leaves it by longjmp on an error.
bool encode (png_structp png, png_infop info, const juce::Image::BitmapData& pixels, bool alpha,
             juce::uint8* rowBuffer)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    const auto width = (png_uint_32) pixels.width;
    const auto height = (png_uint_32) pixels.height;

    png_set_IHDR (png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level (png, compressionLevel);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info (png, info);
    png_set_bgr (png);

    for (png_uint_32 y = 0; y < height; ++y)
    {
        auto* line = pixels.getLinePointer ((int) y);

        if (!alpha)
        {
            png_write_row (png, line);
            continue;
        }

        // PNG alpha is straight, the image's premultiplied.
        for (png_uint_32 x = 0; x < width; ++x)
        {
            auto pixel =
                *reinterpret_cast<const juce::PixelARGB*> (line + (size_t) x * (size_t) pixels.pixelStride);
            pixel.unpremultiply();
            auto* out = rowBuffer + (size_t) x * 4;
            out[0] = pixel.getBlue();
            out[1] = pixel.getGreen();
            out[2] = pixel.getRed();
            out[3] = pixel.getAlpha();
        }
        png_write_row (png, rowBuffer);
    }

    png_write_end (png, info);
    return true;
}
#endif
} // namespace

bool SnapshotPngEncoder::write (const juce::Image& picture, juce::OutputStream& stream)
{
    if (!picture.isValid())
        return false;

#if TESSARIN_SYSTEM_PNG_ENCODER
    // RGB rows go to libpng as they are; other formats are converted once.
    const auto source = picture.getFormat() == juce::Image::RGB || picture.getFormat() == juce::Image::ARGB
                            ? picture
                            : picture.convertedToFormat (juce::Image::ARGB);
    const auto alpha = source.getFormat() == juce::Image::ARGB;
    const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);

    // Rows are passed in place only when their pixels are packed as libpng expects.
    if (!alpha && pixels.pixelStride != 3)
        return juce::PNGImageFormat().writeImageToStream (picture, stream);

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr)
        return false;

    auto* info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }

    png_set_write_fn (png, &stream, writeToStream, flushStream);

    juce::HeapBlock<juce::uint8> rowBuffer ((size_t) pixels.width * 4);
    const auto ok = encode (png, info, pixels, alpha, rowBuffer.get());

    png_destroy_write_struct (&png, &info);
    return ok;
#else
    return juce::PNGImageFormat().writeImageToStream (picture, stream);
#endif
}

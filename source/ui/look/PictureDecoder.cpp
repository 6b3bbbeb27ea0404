/*
 * Decodes picture bytes or files into images. Both entry points first run
 * ImageDimensions::checkDecodable on the header, then the content's leading bytes choose the
 * reader. On Linux and BSD, PNG goes through libpng's simplified memory API and JPEG through
 * libjpeg, whose error manager longjmps back to the setjmp in readJpegHeader or readJpegRows. GIF
 * goes to GifDecoder, and anything else goes to the framework's loader. The readers here report
 * failure as a null image.
 */
#include "ui/look/PictureDecoder.h"

#include "ui/look/GifDecoder.h"
#include "ui/look/ImageDimensions.h"

#if JUCE_LINUX || JUCE_BSD
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#define TESSARIN_SAFE_SYSTEM_DECODERS 1
#else
#define TESSARIN_SAFE_SYSTEM_DECODERS 0
#endif

namespace PictureDecoder
{
namespace
{
// The size check comes first, so a buffer shorter than the signature is never read past its end: a
// 3-byte buffer tested against the 4-byte PNG signature returns false without comparing.
bool startsWith (const void* data, size_t size, std::initializer_list<juce::uint8> magic)
{
    return size >= magic.size() &&
           std::equal (magic.begin(), magic.end(), static_cast<const juce::uint8*> (data));
}

#if TESSARIN_SAFE_SYSTEM_DECODERS
// begin_read parses the header into `png`, and the dimensions are checked before any pixel buffer
// exists. finish_read then fills a tightly packed buffer (a row stride of 0 means width × 4),
// which is copied into a software ARGB image.
juce::Image decodePng (const void* data, size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return {};

    // Refused before allocation: a header claiming 100000 × 100000 would otherwise make
    // PNG_IMAGE_SIZE ask for tens of gigabytes.
    if (!ImageDimensions::isWithinDecodeLimits ({(int) png.width, (int) png.height}))
    {
        png_image_free (&png);
        return {};
    }

    // libpng reports its errors through its own jump buffer inside these calls.
    png.format = PNG_FORMAT_RGBA;
    // PNG_FORMAT_RGBA makes libpng convert every colour type to 8-bit R, G, B, A with straight
    // alpha, so the buffer holds width × height × 4 bytes.
    std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));

    if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
        return {};

    juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false,
                       juce::SoftwareImageType());
    const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);
    const auto* src = pixels.data();

    for (int y = 0; y < dest.height; ++y)
    {
        for (int x = 0; x < dest.width; ++x, src += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest.getPixelPointer (x, y));
            // setARGB takes libpng's R, G, B, A bytes in A, R, G, B order, and premultiply gives
            // the premultiplied form that ARGB images hold; red 200 at alpha 128 ends near 100.
            pixel->setARGB (src[3], src[0], src[1], src[2]);
            pixel->premultiply();
        }
    }

    return image;
}

/** libjpeg's errors must not return to it: jump back to the decode call instead. */
struct JpegErrors
{
    // libjpeg hands back only a pointer to `manager` (info->err), and the callbacks cast it to the
    // whole struct, so it must stay the first member.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Set on a premature end of data, which libjpeg only warns about while it fills in the missing
    // rows.
    bool endedEarly;
};

[[noreturn]] void jumpOutOfJpeg (j_common_ptr info)
{
    // Lands at whichever setjmp ran last, in readJpegHeader or readJpegRows, and makes that
    // function return false; error_exit must not return into libjpeg.
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

// Replaces libjpeg's default output_message, which prints to stderr.
void ignoreJpegMessage (j_common_ptr) {}

/** A file cut short decodes with grey rows in place of the missing data: refuse it as
    the PNG reader does. Other warnings (stray bytes) leave the picture usable. */
void noteJpegWarning (j_common_ptr info, int level)
{
    // Negative levels are warnings and the others trace messages; only the end-of-data warning
    // marks the decode as failed.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*> (info->err)->endedEarly = true;
}

/** Reads the header (plain data only between setjmp and longjmp). */
bool readJpegHeader (jpeg_decompress_struct& info, const void* data, size_t size)
{
    if (setjmp (reinterpret_cast<JpegErrors*> (info.err)->jump) != 0)
        return false;

    jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);

    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
        return false;

    // Asks for three-byte RGB output whatever colour space is stored; readJpegRows checks that it
    // got that.
    info.out_color_space = JCS_RGB;
    return true;
}

/** Decodes every row into `rows` (width × 3 bytes each, already allocated). */
bool readJpegRows (jpeg_decompress_struct& info, juce::uint8* rows, size_t rowBytes)
{
    if (setjmp (reinterpret_cast<JpegErrors*> (info.err)->jump) != 0)
        return false;

    jpeg_start_decompress (&info);

    // The buffer was sized from the header's width, so any component count but 3, or an output
    // width unlike that width, is refused before a scanline is written.
    if (info.output_components != 3 || (size_t) info.output_width * 3 != rowBytes)
        return false;

    while (info.output_scanline < info.output_height)
    {
        // Each row lands at its scanline's offset: with rowBytes 300 (100 pixels), scanline 2
        // starts at byte 600.
        JSAMPROW row = rows + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines (&info, &row, 1) != 1)
            return false;
    }

    jpeg_finish_decompress (&info);
    return true;
}

juce::Image decodeJpeg (const void* data, size_t size)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    // jpeg_std_error fills in the defaults, and then the error exit, the message output and the
    // warning hook are redirected to the handlers above.
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = jumpOutOfJpeg;
    errors.manager.output_message = ignoreJpegMessage;
    errors.manager.emit_message = noteJpegWarning;
    jpeg_create_decompress (&info);

    juce::Image image;

    if (readJpegHeader (info, data, size) &&
        ImageDimensions::isWithinDecodeLimits ({(int) info.image_width, (int) info.image_height}))
    {
        const auto rowBytes = (size_t) info.image_width * 3;
        std::vector<juce::uint8> pixels (rowBytes * info.image_height);

        // A truncated file still reads every row but sets endedEarly, so both conditions must hold
        // before an image is built.
        if (readJpegRows (info, pixels.data(), rowBytes) && !errors.endedEarly)
        {
            image = juce::Image (juce::Image::RGB, (int) info.output_width, (int) info.output_height, false,
                                 juce::SoftwareImageType());
            const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);
            const auto* src = pixels.data();

            for (int y = 0; y < dest.height; ++y)
                for (int x = 0; x < dest.width; ++x, src += 3)
                    reinterpret_cast<juce::PixelRGB*> (dest.getPixelPointer (x, y))
                        ->setARGB (255, src[0], src[1], src[2]);
        }
    }

    // Runs on success and on failure alike, freeing libjpeg's decompression state.
    jpeg_destroy_decompress (&info);
    return image;
}
#endif
} // namespace

// The header check runs on every input before any reader. The bytes themselves, not a file name,
// pick the reader.
juce::Image decode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    juce::MemoryInputStream header (data, size, false);
    if (!ImageDimensions::checkDecodable (header).has_value())
        return {};

#if TESSARIN_SAFE_SYSTEM_DECODERS
    // 0x89 'PNG' opens every PNG file, and FF D8 FF is a JPEG start-of-image marker followed by
    // another marker.
    if (startsWith (data, size, {0x89, 'P', 'N', 'G'}))
        return decodePng (data, size);

    if (startsWith (data, size, {0xFF, 0xD8, 0xFF}))
        return decodeJpeg (data, size);
#endif

    if (startsWith (data, size, {'G', 'I', 'F'}))
        return GifDecoder::decodeFirstFrame (data, size);

    // On other platforms, PNG and JPEG also reach this loader, which picks the format from the
    // content.
    return juce::ImageFileFormat::loadFrom (data, size);
}

juce::Image decode (const juce::File& file)
{
    juce::FileInputStream stream (file);

    // No PNG, JPEG or GIF within the pixel limit needs more than about four bytes a pixel,
    // so a larger file is refused before it is read into memory.
    constexpr juce::int64 maxFileBytes = ImageDimensions::maxPixels * 5;

    // The length and header are checked on the open stream, so an oversized file is refused
    // unread. The bytes read then go through the in-memory decode, which checks the header again.
    if (!stream.openedOk() || stream.getTotalLength() > maxFileBytes ||
        !ImageDimensions::checkDecodable (stream).has_value())
        return {};

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    return decode (bytes.getData(), bytes.getSize());
}
} // namespace PictureDecoder

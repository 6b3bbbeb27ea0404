#include "ui/look/ColourRunBlend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
template <class PixelType>
std::vector<juce::uint8> frameworkBlend (std::vector<juce::uint8> bytes, juce::PixelARGB colour, int offset,
                                         int count)
{
    auto* pixels = reinterpret_cast<PixelType*> (bytes.data()) + offset;
    for (int i = 0; i < count; ++i)
        pixels[i].blend (colour);
    return bytes;
}

/** The framework's blend of `count` pixels of `format` from pixel `offset` of `bytes`. */
std::vector<juce::uint8> frameworkBlend (juce::Image::PixelFormat format, const std::vector<juce::uint8>& bytes,
                                         juce::PixelARGB colour, int offset, int count)
{
    return format == juce::Image::RGB ? frameworkBlend<juce::PixelRGB> (bytes, colour, offset, count)
                                      : frameworkBlend<juce::PixelARGB> (bytes, colour, offset, count);
}

std::string describeRun (juce::Image::PixelFormat format, juce::PixelARGB colour, int length, int offset)
{
    return (format == juce::Image::RGB ? "RGB" : "ARGB") + std::string (", colour ")
         + juce::String::toHexString ((int) colour.getNativeARGB()).toStdString() + ", "
         + std::to_string (length) + " pixels from " + std::to_string (offset);
}
} // namespace

// Every byte of a run is the framework's blend, whatever the run's length against the 48-byte
// period and its start, and the bytes around it are left alone. A colour that is not
// premultiplied (the framework clamps its sums) is blended by the framework's own code.
TEST (ColourRunBlend, BlendsAsTheFrameworksPixelBlend)
{
    const juce::PixelARGB colours[] = {
        juce::Colour (0x1a3060ff).getPixelARGB(), juce::Colour (0x00ffffff).getPixelARGB(),
        juce::Colour (0xff102030).getPixelARGB(), juce::Colour (0x80ff0080).getPixelARGB(),
        juce::PixelARGB (0x20, 0xff, 0x90, 0x40), // components above the alpha
    };
    const int lengths[] = {0, 1, 2, 11, 12, 15, 16, 17, 47, 48, 49, 100};

    juce::Random random (42);
    std::vector<juce::uint8> start (4 * 130);
    for (auto& byte : start)
        byte = static_cast<juce::uint8> (random.nextInt (256));

    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
        for (const auto colour : colours)
            for (const auto length : lengths)
                for (const auto offset : {0, 5})
                {
                    const ColourRunBlend run (colour, format);
                    auto actual = start;
                    run.blend (actual.data() + offset * run.pixelSize(), length);
                    EXPECT_EQ (actual, frameworkBlend (format, start, colour, offset, length))
                        << describeRun (format, colour, length, offset);
                }
}

TEST (ColourRunBlend, OtherFormatsBlendNothing)
{
    const ColourRunBlend run (juce::Colour (0x80ffffff).getPixelARGB(), juce::Image::SingleChannel);
    EXPECT_EQ (run.pixelSize(), 0);
    std::vector<juce::uint8> bytes (16, 7);
    run.blend (bytes.data(), 16);
    EXPECT_EQ (bytes, std::vector<juce::uint8> (16, 7));
}

// A short run blended as one 16-byte window: the run's bytes are the framework's blend, the rest
// of the window and the bytes around it stay as they were.
TEST (ColourRunBlend, AWindowBlendsOnlyItsRun)
{
    const juce::PixelARGB colours[] = {
        juce::Colour (0x1a3060ff).getPixelARGB(), juce::Colour (0x00ffffff).getPixelARGB(),
        juce::Colour (0xff102030).getPixelARGB(), juce::Colour (0x5c808080).getPixelARGB(),
        juce::PixelARGB (0x20, 0xff, 0x90, 0x40), // components above the alpha
    };

    juce::Random random (7);
    std::vector<juce::uint8> start (4 * 40);
    for (auto& byte : start)
        byte = static_cast<juce::uint8> (random.nextInt (256));

    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
        for (const auto colour : colours)
        {
            const ColourRunBlend run (colour, format);
            for (int length = 0; length * run.pixelSize() <= ColourRunBlend::windowBytes; ++length)
                for (const auto offset : {0, 3})
                {
                    auto actual = start;
                    run.blendWindow (actual.data() + offset * run.pixelSize(), length);
                    EXPECT_EQ (actual, frameworkBlend (format, start, colour, offset, length))
                        << describeRun (format, colour, length, offset);
                }
        }
}

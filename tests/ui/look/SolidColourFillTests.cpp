#include "ui/look/SolidColourFill.h"

#include "PixelProbes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Readies a context whose colour is already set: its transform, clip, fill. */
struct Context
{
    const char* name;
    std::function<void (juce::Graphics&)> setup;
    bool layer = false;
};

const Context contexts[] = {
    {"plain", [] (juce::Graphics&) {}},
    {"origin moved",
     [] (juce::Graphics& g) {
         g.setOrigin ({13, -7});
     }},
    {"clip with a hole and a second rectangle",
     [] (juce::Graphics& g)
     {
         juce::RectangleList<int> area ({5, 5, 60, 50});
         area.add ({90, 70, 30, 40});
         g.reduceClipRegion (area);
         g.excludeClipRegion ({20, 20, 10, 10});
     }},
    {"clip whose edges cover pixels in part",
     [] (juce::Graphics& g)
     {
         juce::Path ellipse;
         ellipse.addEllipse (8.3f, 6.6f, 120.0f, 85.0f);
         g.reduceClipRegion (ellipse);
     }},
    {"path clip with a hole and an origin",
     [] (juce::Graphics& g)
     {
         g.setOrigin ({-4, 9});
         juce::Path ellipse;
         ellipse.addEllipse (2.0f, 1.0f, 150.0f, 90.0f);
         g.reduceClipRegion (ellipse);
         g.excludeClipRegion ({30, 30, 12, 7});
     }},
    {"scale 2", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }},
    {"scale 2, origin and a clip",
     [] (juce::Graphics& g)
     {
         g.addTransform (juce::AffineTransform::scale (2.0f));
         g.setOrigin ({3, 2});
         g.reduceClipRegion ({1, 1, 50, 40});
         g.excludeClipRegion ({10, 10, 5, 5});
     }},
    {"scale 1.5 with a clip",
     [] (juce::Graphics& g)
     {
         g.addTransform (juce::AffineTransform::scale (1.5f));
         g.reduceClipRegion ({3, 5, 61, 53});
     }},
    {"rotated", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.3f)); }},
    {"translucent", [] (juce::Graphics& g) { g.setOpacity (0.6f); }},
    {"gradient fill",
     [] (juce::Graphics& g)
     {
         g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0.0f, 0.0f,
                                                  juce::Colours::blue, 100.0f, 80.0f, false));
     }},
    {"inside a transparency layer", [] (juce::Graphics& g) { g.beginTransparencyLayer (0.7f); }, true},
    {"nothing left by the clip",
     [] (juce::Graphics& g) {
         g.reduceClipRegion ({300, 300, 5, 5});
     }},
};

const juce::Rectangle<float> rectangles[] = {
    {0.0f, 0.0f, 160.0f, 120.0f},   // the whole target
    {10.0f, 7.0f, 50.0f, 31.0f},    // whole pixels
    {10.3f, 7.6f, 50.2f, 31.45f},   // every edge between pixels
    {-5.5f, 20.25f, 70.0f, 200.0f}, // partly outside the target
    {4.2f, 9.1f, 60.0f, 0.6f},      // within one pixel row
    {20.0f, 5.0f, 1.0f, 40.0f},     // one whole pixel wide
    {30.2f, 4.7f, 0.5f, 33.3f},     // within one pixel column
    {40.75f, 12.0f, 2.5f, 1.0f},    // one row, edges between pixels
    {5.0f, 5.0f, 0.0f, 10.0f},      // empty
};

const juce::Colour fillColours[] = {
    juce::Colour (0x00336699), juce::Colour (0x01ff8040), juce::Colour (0x1a10181f),
    juce::Colour (0x80c02040), juce::Colour (0xfe7f7f7f), juce::Colour (0xff204060),
    juce::Colour (0xff808080), juce::Colour (0x40808080),
};

/** The start image filled through the context, by the framework or by SolidColourFill. */
template <class Area>
juce::Image fill (const juce::Image& start, const Context& context, Area area, juce::Colour colour, bool framework)
{
    auto image = start.createCopy();
    juce::Graphics g (image);
    g.setColour (colour);
    context.setup (g);
    if (framework)
        g.fillRect (area);
    else
        SolidColourFill::fillRect (g, area);
    if (context.layer)
        g.endTransparencyLayer();
    return image;
}
} // namespace

// Every pixel is what the framework's own fill makes of it, whatever the target's format, the
// context's transform and clip, the rectangle's edges and the colour's alpha.
TEST (SolidColourFill, PaintsWhatFillRectPaints)
{
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        const auto start = PixelProbes::noise (format, 160, 120, 11, false);
        for (const auto& context : contexts)
            for (const auto& area : rectangles)
                for (const auto colour : fillColours)
                    EXPECT_TRUE (PixelProbes::sameImages (fill (start, context, area, colour, true),
                                                          fill (start, context, area, colour, false)))
                        << context.name << ", into " << (format == juce::Image::ARGB ? "ARGB" : "RGB") << ", "
                        << area.toString() << ", colour " << colour.toDisplayString (true);
    }
}

// A subsection of an image is a target whose rows are longer than its width.
TEST (SolidColourFill, PaintsWhatFillRectPaintsIntoASubsection)
{
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        const auto whole = PixelProbes::noise (format, 200, 150, 5, false);
        auto expected = whole.createCopy(), actual = whole.createCopy();
        const juce::Rectangle<int> part (17, 9, 101, 77);
        {
            auto target = expected.getClippedImage (part);
            juce::Graphics g (target);
            g.setColour (juce::Colour (0x1a203040));
            g.fillRect (juce::Rectangle<float> (-3.0f, 2.5f, 150.0f, 60.0f));
        }
        {
            auto target = actual.getClippedImage (part);
            juce::Graphics g (target);
            g.setColour (juce::Colour (0x1a203040));
            SolidColourFill::fillRect (g, juce::Rectangle<float> (-3.0f, 2.5f, 150.0f, 60.0f));
        }
        EXPECT_TRUE (PixelProbes::sameImages (expected, actual));
    }
}

namespace
{
const juce::Rectangle<int> wholeRectangles[] = {
    {0, 0, 160, 120},  // the whole target
    {10, 7, 50, 31},   // wide
    {20, 5, 1, 40},    // a grid line: one user pixel wide
    {21, 5, 1, 40},    // the next one, touching it
    {157, 3, 3, 50},   // at the right edge, no room for a window after it
    {-5, 20, 4, 200},  // partly outside the target
    {40, 12, 3, 1},    // one row
    {5, 5, 0, 10},     // empty
};

} // namespace

// A rectangle of whole user pixels is rounded out to the device pixels it touches, as the
// framework does; every pixel is then its fill's, thin lines (16-byte windows) included, at
// any scale (1.5 makes a one-pixel line two or one device pixels wide), clip, format and alpha.
TEST (SolidColourFill, PaintsWhatFillRectPaintsForWholePixelRectangles)
{
    const Context scaled[] = {
        {"scale 1.25 and an origin",
         [] (juce::Graphics& g)
         {
             g.addTransform (juce::AffineTransform::scale (1.25f));
             g.setOrigin ({2, 1});
         }},
        {"overlapping clip rectangles",
         [] (juce::Graphics& g)
         {
             juce::RectangleList<int> area;
             area.addWithoutMerging ({0, 0, 100, 80});
             area.addWithoutMerging ({15, 10, 60, 90});
             g.reduceClipRegion (area);
         }},
    };
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        const auto start = PixelProbes::noise (format, 160, 120, 13, false);
        for (const auto* table : {static_cast<const Context*> (contexts), static_cast<const Context*> (scaled)})
        {
            const auto count = table == contexts ? std::size (contexts) : std::size (scaled);
            for (size_t i = 0; i < count; ++i)
                for (const auto& area : wholeRectangles)
                    for (const auto colour : fillColours)
                        EXPECT_TRUE (PixelProbes::sameImages (fill (start, table[i], area, colour, true),
                                                              fill (start, table[i], area, colour, false)))
                            << table[i].name << ", into " << (format == juce::Image::ARGB ? "ARGB" : "RGB")
                            << ", " << area.toString() << ", colour " << colour.toDisplayString (true);
        }
    }
}

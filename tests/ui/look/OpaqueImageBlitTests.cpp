#include "ui/look/OpaqueImageBlit.h"

#include "PixelProbes.h"
#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
/** Readies a context (transform, clip, opacity, layer) before the image is drawn. */
using Setup = std::function<void (juce::Graphics&)>;

struct Case
{
    const char* name;
    Setup setup;
    juce::Point<int> at;
    bool layer = false;
    /** Drawn through this placement instead of at `at` when set. */
    std::optional<juce::AffineTransform> placement {};
};

/** An image cached at twice a view's size, drawn back through its inverse in a context scaled
    by two, as the views draw their caches on a high-DPI screen; `phase` in device pixels. */
Case twiceTheSize (const char* name, juce::Point<float> phase)
{
    return {name,
            [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); },
            {},
            false,
            juce::AffineTransform (2.0f, 0.0f, phase.x, 0.0f, 2.0f, phase.y).inverted()};
}

const Case cases[] = {
    {"whole-pixel offset", [] (juce::Graphics&) {}, {13, 7}},
    {"partly outside the target", [] (juce::Graphics&) {}, {-20, 90}},
    {"clip with a hole and a second rectangle",
     [] (juce::Graphics& g)
     {
         juce::RectangleList<int> area ({5, 5, 60, 50});
         area.add ({90, 70, 30, 40});
         g.reduceClipRegion (area);
         g.excludeClipRegion ({20, 20, 10, 10});
     },
     {3, 4}},
    {"clip whose edges cover pixels in part",
     [] (juce::Graphics& g)
     {
         juce::Path ellipse;
         ellipse.addEllipse (8.3f, 6.6f, 70.0f, 45.0f);
         g.reduceClipRegion (ellipse);
     },
     {2, 3}},
    {"scale whose clip rectangle falls between pixels",
     [] (juce::Graphics& g)
     {
         g.addTransform (juce::AffineTransform::scale (1.5f));
         g.reduceClipRegion ({7, 5, 41, 33});
         g.addTransform (juce::AffineTransform::scale (1.0f / 1.5f));
     },
     {2, 3}},
    {"scaled: the image is resampled",
     [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.7f)); },
     {4, 4}},
    {"sub-pixel translation",
     [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.4f, 0.3f)); },
     {4, 4}},
    {"translucent", [] (juce::Graphics& g) { g.setOpacity (0.6f); }, {9, 2}},
    {"inside a transparency layer",
     [] (juce::Graphics& g) { g.beginTransparencyLayer (0.7f); },
     {6, 11},
     true},
    {"nothing left by the clip",
     [] (juce::Graphics& g) {
         g.reduceClipRegion ({200, 200, 5, 5});
     },
     {0, 0}},
    twiceTheSize ("a cache at twice the size, scale 2", {0.0f, 0.0f}),
    twiceTheSize ("a cache at twice the size, whole device pixels off", {3.0f, -5.0f}),
    twiceTheSize ("a cache at twice the size, half a device pixel off: resampled", {0.5f, 0.0f}),
};

void draw (juce::Graphics& g, const Case& c, const juce::Image& source, bool framework)
{
    const auto placement = c.placement.value_or (
        juce::AffineTransform::translation (static_cast<float> (c.at.x), static_cast<float> (c.at.y)));
    if (framework)
        g.drawImageTransformed (source, placement);
    else if (c.placement)
        OpaqueImageBlit::drawTransformed (g, source, placement);
    else
        OpaqueImageBlit::drawAt (g, source, c.at.x, c.at.y);
}
} // namespace

// The copy paints what the framework's own blit paints, whatever the target, the image's format
// (an RGB image, or an ARGB one whose pixels are all opaque), the clip, the transform and the
// placement: opaque pixels copied are the very bytes they blend to, in the very places. Both
// with the copy and with the framework drawing alone (the fast path off, or a framework release
// it is not built for).
TEST (OpaqueImageBlit, PaintsWhatDrawImageAtPaints)
{
    for (const auto fast : {true, false})
        for (const auto targetFormat : {juce::Image::RGB, juce::Image::ARGB})
            for (const auto sourceFormat : {juce::Image::RGB, juce::Image::ARGB})
                for (const auto& c : cases)
                    for (const auto subsection : {false, true})
                    {
                        auto source = PixelProbes::noise (sourceFormat, 97, 61, 7, true);
                        if (subsection)
                            source = source.getClippedImage ({11, 5, 70, 50});

                        const FastPaths::ScopedSetting path (FastPaths::opaqueBlit, fast);
                        const auto target = PixelProbes::noise (targetFormat, 160, 120, 3, true);
                        auto expected = target.createCopy();
                        auto actual = target.createCopy();
                        {
                            juce::Graphics g (expected);
                            c.setup (g);
                            draw (g, c, source, true);
                            if (c.layer)
                                g.endTransparencyLayer();
                        }
                        {
                            juce::Graphics g (actual);
                            c.setup (g);
                            draw (g, c, source, false);
                            if (c.layer)
                                g.endTransparencyLayer();
                        }
                        EXPECT_TRUE (PixelProbes::sameImages (expected, actual))
                            << c.name << ", into " << (targetFormat == juce::Image::ARGB ? "ARGB" : "RGB")
                            << " from " << (sourceFormat == juce::Image::ARGB ? "ARGB" : "RGB")
                            << (subsection ? ", a subsection" : "")
                            << (fast ? "" : ", through the framework");
                    }
}

#if TESSARIN_RENDERER_INTERNALS
TEST (OpaqueImageBlit, CopyTargetIsTheSoftwareRenderersImageAtWholePixels)
{
    const FastPaths::ScopedSetting path (FastPaths::opaqueBlit, true);
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        juce::Image image (format, 20, 20, true);
        juce::Graphics g (image);
        EXPECT_EQ (OpaqueImageBlit::copyTargetFormat (g), format);

        g.addTransform (juce::AffineTransform::scale (2.0f).scaled (0.5f).translated (3.0f, 1.0f));
        EXPECT_EQ (OpaqueImageBlit::copyTargetFormat (g), format) << "a scale undone is whole pixels";

        g.addTransform (juce::AffineTransform::scale (2.0f));
        EXPECT_EQ (OpaqueImageBlit::copyTargetFormat (g), juce::Image::UnknownFormat);
    }

    juce::Image single (juce::Image::SingleChannel, 8, 8, true);
    juce::Graphics g (single);
    EXPECT_EQ (OpaqueImageBlit::copyTargetFormat (g), juce::Image::UnknownFormat);

    const FastPaths::ScopedSetting framework (FastPaths::opaqueBlit, false);
    juce::Image image (juce::Image::RGB, 20, 20, true);
    juce::Graphics off (image);
    EXPECT_EQ (OpaqueImageBlit::copyTargetFormat (off), juce::Image::UnknownFormat)
        << "no reading the renderer";
}
#endif

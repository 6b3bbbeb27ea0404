#include "ui/views/OscilloscopeView.h"

#include "ComponentRender.h"
#include "OscilloscopeViewTestAccess.h"
#include "RepaintRecorder.h"
#include "ScopeRenderRig.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/ReadoutFormatting.h"
#include "ui/views/ScopeOverlayPainter.h"

#include <gtest/gtest.h>

#include <cmath>

// What the oscilloscope's drawing must show, probed in painted images: the trace colours and
// their alphas, the order the traces are stacked in, the reference trace, the lanes, the loop
// blanking, the scroll bar, the level cursor and the picture behind a transparent view. Each
// expected pixel is computed from the same picture painted without the part under test, so
// grid lines under a probe do not matter. The pictures to look at are in the render gallery
// (OscilloscopeGallery.cpp).
namespace OscilloscopeViewRenderTests
{
using namespace ScopeRender;

namespace
{
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

#define EXPECT_COLOUR_NEAR(actual, expected)                                                                 \
    EXPECT_TRUE (near ((actual), (expected)))                                                                \
        << (actual).toDisplayString (true) << " but expected " << (expected).toDisplayString (true)

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0, 0, 0, 0, &c,
                             &c, juce::Time(), p, juce::Time(), 1, false);
}

/** The colour a trace is drawn in: HSB brightness raised above brightness 1, alpha = factor ×
    brightness. */
juce::Colour traceColour (juce::Colour colour, float alphaFactor, float brightness = 1.0f)
{
    return juce::Colour::fromHSV (colour.getHue(), colour.getSaturation(),
                                  std::min (1.0f, colour.getBrightness() * std::max (1.0f, brightness)), 1.0f)
        .withAlpha (std::min (1.0f, alphaFactor * brightness));
}

/** The pale colour of the reference trace. */
juce::Colour ghostColour()
{
    const juce::Colour base (Theme::textDim);
    return juce::Colour::fromHSV (base.getHue(), 0.15f, base.getBrightness(), base.getFloatAlpha());
}

/** An 800 × 400 view (plot 40, 24, 738 × 350: lane centre row 199, half-height 175) in a
    200 ms free-running window that was filled exactly once: no play cursor shows. */
class ScopeProbe : public ::testing::Test
{
protected:
    ScopeProbe() : rig (800, 400)
    {
        rig.view->setSyncMode (1);
        rig.view->setFreeWindow (0);
    }

    void fill (const std::function<std::array<float, 3> (int)>& generator)
    {
        rig.feed (0.2, generator, {}, 480);
    }

    juce::Image paint() { return ComponentRender::paint (*rig.view); }

    /** The picture with every trace switched off: the grid the traces are drawn over. */
    juce::Image paintWithoutTraces()
    {
        auto& view = *rig.view;
        view.setPrimaryVisible (false);
        view.setSecondaryVisible (false);
        view.setGhostVisible (false);
        auto image = paint();
        view.setPrimaryVisible (true);
        view.setSecondaryVisible (true);
        view.setGhostVisible (ghostWanted);
        return image;
    }

    /** A point of the plot `f` half-heights above the lane centre, at a fraction of its width. */
    juce::Point<int> at (float widthFraction, float f, float centre = 199.0f, float halfHeight = 175.0f) const
    {
        return {(int) (40.0f + 738.0f * widthFraction), (int) (centre - f * halfHeight)};
    }

    Rig rig;
    bool ghostWanted = false;
};
} // namespace

//==============================================================================
TEST (OscilloscopeViewRender, SmokeRenderWithThePlayCursorAtTheWritePosition)
{
    Rig rig;
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (0); // 200 ms
    rig.feed (0.3,
              [] (int i)
              {
                  const auto x = (float) std::sin (twoPi * 50.0 * i / rate);
                  return std::array<float, 3> {0.8f * x, 0.5f * x, 0.0f};
              });
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*rig.view);
    rig.view->mouseMove (mouseAt (*rig.view, {plot.getX() + 300.0f, plot.getY() + 150.0f}));

    // The play cursor is a white line at the write position, at both scales.
    for (auto scale : {1.0f, 2.0f})
    {
        const auto image = ComponentRender::paint (*rig.view, scale);
        const auto cursorX =
            plot.getX() + (float) OscilloscopeViewTestAccess::capture (*rig.view).getWritePosition() /
                              (float) OscilloscopeViewTestAccess::capture (*rig.view).getCaptureLength() *
                              plot.getWidth();
        const auto pixel = image.getPixelAt ((int) (cursorX * scale), (int) ((plot.getY() + 5.0f) * scale));
        EXPECT_GT (pixel.getBrightness(), 0.6f) << scale;
        EXPECT_LT (pixel.getSaturation(), 0.2f) << scale;
    }
}

TEST_F (ScopeProbe, TraceColoursCarryTheirAlphasAndTheBrightness)
{
    // Left and right traces as solid bands, ±0.8 and ±0.4 (× the vertical scale 0.75).
    rig.view->setChannelMode (1);
    fill ([] (int i) { return std::array<float, 3> {band (i, 0.8f), band (i, 0.4f), 0.0f}; });
    const auto grid = paintWithoutTraces();
    const auto outer = at (0.37f, 0.45f), inner = at (0.37f, 0.15f); // primary only / both
    const juce::Colour primary (rig.view->primaryColour), secondary (rig.view->secondaryColour);

    for (auto brightness : {1.0f, 0.5f, 2.0f})
    {
        SCOPED_TRACE (testing::Message() << "brightness " << brightness);
        rig.view->setBrightness (brightness);
        const auto image = paint();
        const auto p = traceColour (primary, 1.0f, brightness), s = traceColour (secondary, 0.7f, brightness);
        const auto g = grid.getPixelAt (outer.x, outer.y), h = grid.getPixelAt (inner.x, inner.y);
        EXPECT_COLOUR_NEAR (image.getPixelAt (outer.x, outer.y), g.overlaidWith (p));
        EXPECT_COLOUR_NEAR (image.getPixelAt (inner.x, inner.y), h.overlaidWith (p).overlaidWith (s));
    }
}

TEST_F (ScopeProbe, TracesAreStackedInTheDrawOrder)
{
    ghostWanted = true;
    rig.view->setChannelMode (1);
    rig.view->setGhostVisible (true);
    rig.view->setGhostActive (true);
    fill ([] (int i) { return std::array<float, 3> {band (i, 0.8f), band (i, 0.4f), band (i, 0.8f)}; });
    const auto grid = paintWithoutTraces();
    const auto inner = at (0.37f, 0.15f); // all three traces overlap here
    const auto under = grid.getPixelAt (inner.x, inner.y);
    const auto p = traceColour (rig.view->primaryColour, 1.0f),
               s = traceColour (rig.view->secondaryColour, 0.7f);
    const auto ghostPrimary = ghostColour().withAlpha (0.45f),
               ghostSecondary = ghostColour().withAlpha (0.3f);

    struct Case
    {
        std::vector<int> order;
        juce::Colour expected;
    };
    const Case cases[] = {
        {{0, 1, 2}, under.overlaidWith (p).overlaidWith (s)}, // the opaque primary hides the reference
        {{0, 2, 1}, p},                                       // the primary drawn last covers all
        {{1, 2, 0},
         under.overlaidWith (p).overlaidWith (s).overlaidWith (ghostPrimary).overlaidWith (ghostSecondary)},
        {{2, 0, 1}, p},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.order[0] << c.order[1] << c.order[2]);
        rig.view->drawOrder = c.order;
        rig.view->needsRender = true;
        EXPECT_COLOUR_NEAR (paint().getPixelAt (inner.x, inner.y), c.expected);
    }
}

TEST_F (ScopeProbe, ReferenceTraceIsAPaleTraceAtItsAlphasInEachLane)
{
    // Silence on the main bus; the reference a ±0.8 band on both channels.
    ghostWanted = true;
    rig.view->setChannelMode (1);
    rig.view->setSplitView (true);
    rig.view->setGhostVisible (true);
    rig.view->setGhostActive (true);
    fill ([] (int i) { return std::array<float, 3> {0.0f, 0.0f, band (i, 0.8f)}; });
    const auto grid = paintWithoutTraces();

    // Split lanes: centre rows 111.5 and 286.5, half-height 87.5.
    const auto upper = at (0.6f, 0.3f, 111.5f, 87.5f), lower = at (0.6f, 0.3f, 286.5f, 87.5f);
    auto image = paint();
    EXPECT_COLOUR_NEAR (image.getPixelAt (upper.x, upper.y),
                        grid.getPixelAt (upper.x, upper.y).overlaidWith (ghostColour().withAlpha (0.45f)));
    EXPECT_COLOUR_NEAR (image.getPixelAt (lower.x, lower.y),
                        grid.getPixelAt (lower.x, lower.y).overlaidWith (ghostColour().withAlpha (0.3f)));

    // Never spectrally coloured.
    rig.view->setSpectralColouring (true);
    EXPECT_COLOUR_NEAR (paint().getPixelAt (upper.x, upper.y), image.getPixelAt (upper.x, upper.y));
    rig.view->setSpectralColouring (false);

    // A hidden trace takes its reference with it; no reference present hides both.
    rig.view->setPrimaryVisible (false);
    image = paint();
    EXPECT_COLOUR_NEAR (image.getPixelAt (upper.x, upper.y), grid.getPixelAt (upper.x, upper.y));
    EXPECT_COLOUR_NEAR (image.getPixelAt (lower.x, lower.y),
                        grid.getPixelAt (lower.x, lower.y).overlaidWith (ghostColour().withAlpha (0.3f)));
    rig.view->setPrimaryVisible (true);
    rig.view->setGhostActive (false);
    image = paint();
    EXPECT_COLOUR_NEAR (image.getPixelAt (upper.x, upper.y), grid.getPixelAt (upper.x, upper.y));
    EXPECT_COLOUR_NEAR (image.getPixelAt (lower.x, lower.y), grid.getPixelAt (lower.x, lower.y));
}

TEST_F (ScopeProbe, SplitViewKeepsEachTraceInItsLaneAndZoomShowsTheScrollBar)
{
    rig.view->setChannelMode (1);
    rig.view->setSplitView (true);
    rig.view->setVerticalScale (1.0f);
    fill ([] (int i) { return std::array<float, 3> {band (i, 0.6f), band (i, 0.6f), 0.0f}; });
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f; // zoom 2
    rig.view->mouseWheelMove (
        mouseAt (*rig.view, OscilloscopeViewTestAccess::plotBounds (*rig.view).getCentre()), wheel);
    ASSERT_FLOAT_EQ (OscilloscopeViewTestAccess::viewport (*rig.view).getZoom(), 2.0f);

    const auto grid = paintWithoutTraces();
    const auto image = paint();
    const auto p = traceColour (rig.view->primaryColour, 1.0f),
               s = traceColour (rig.view->secondaryColour, 0.7f);
    for (auto f : {0.2f, -0.2f})
    {
        const auto upper = at (0.3f, f, 111.5f, 87.5f), lower = at (0.3f, f, 286.5f, 87.5f);
        EXPECT_COLOUR_NEAR (image.getPixelAt (upper.x, upper.y), p);
        EXPECT_COLOUR_NEAR (image.getPixelAt (lower.x, lower.y),
                            grid.getPixelAt (lower.x, lower.y).overlaidWith (s));
    }

    // The scroll bar lies along the plot's bottom: the track in the grid colour, the thumb in
    // the label colour over it, each over what the plot shows there (as in the rows just above
    // the bar, which hold the same vertical lines and nothing else).
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*rig.view);
    const auto track = OscilloscopeViewTestAccess::viewport (*rig.view).getTrackBounds (plot);
    const auto thumb = OscilloscopeViewTestAccess::viewport (*rig.view).getThumbBounds (plot);
    EXPECT_EQ (track, juce::Rectangle<float> (41.0f, 24.0f + 350.0f - 7.0f, 736.0f, 6.0f));
    const auto onThumb = thumb.getCentre().toInt();
    const juce::Point<int> onTrack ((int) (thumb.getRight() + 100.0f), onThumb.y);
    const auto trackColour = juce::Colour (Theme::grid).withAlpha ((juce::uint8) 89);
    const auto thumbColour = juce::Colour (Theme::textDim).withAlpha (0.6f);
    const auto above = [&] (juce::Point<int> at) { return image.getPixelAt (at.x, (int) track.getY() - 3); };
    EXPECT_COLOUR_NEAR (image.getPixelAt (onTrack.x, onTrack.y), above (onTrack).overlaidWith (trackColour));
    EXPECT_COLOUR_NEAR (image.getPixelAt (onThumb.x, onThumb.y),
                        above (onThumb).overlaidWith (trackColour).overlaidWith (thumbColour));
}

TEST (OscilloscopeViewRender, AHostLoopBlanksThePictureOutsideTheLoop)
{
    // One bar (2 s at 120 bpm) full of a ±0.8 band, then a loop of one beat from beat 0.5.
    Rig rig (800, 400);
    rig.view->setTimeDivision (4);
    const auto playing = [] (double loopLength)
    {
        return [loopLength] (int position) {
            return ScopeTransport::State {position / rate * 2.0, true, loopLength, 8.5};
        };
    };
    rig.feed (
        2.4,
        [] (int i) {
            return std::array<float, 3> {band (i, 0.8f), band (i, 0.8f), 0.0f};
        },
        playing (0.0));
    rig.feed (
        0.1,
        [] (int i) {
            return std::array<float, 3> {band (i, 0.8f), band (i, 0.8f), 0.0f};
        },
        playing (1.0));
    ASSERT_GT (OscilloscopeViewTestAccess::capture (*rig.view).getLoopLengthSamples(), 0);

    rig.view->setPrimaryVisible (false);
    rig.view->setSecondaryVisible (false);
    const auto grid = ComponentRender::paint (*rig.view);
    rig.view->setPrimaryVisible (true);
    rig.view->setSecondaryVisible (true);
    const auto image = ComponentRender::paint (*rig.view);

    // The loop covers the window fractions 1/8 .. 3/8; the play cursor is just below 1/4.
    const auto probe = [&] (float fraction)
    { return juce::Point<int> ((int) (40.0f + 738.0f * fraction), 146); };
    for (auto outside : {0.05f, 0.6f, 0.9f})
        EXPECT_COLOUR_NEAR (image.getPixelAt (probe (outside).x, 146),
                            grid.getPixelAt (probe (outside).x, 146))
            << outside;
    const auto inside = probe (0.2f);
    EXPECT_COLOUR_NEAR (image.getPixelAt (inside.x, inside.y), traceColour (rig.view->primaryColour, 1.0f));
}

TEST (OscilloscopeViewRender, SpectralColouringPaintsBassRedAndBrightPassagesBlue)
{
    Rig rig;
    feedColouredPassages (rig);

    /** Hue of the most saturated pixel of a column, -1 when the column has none. */
    const auto dominantHue = [] (const juce::Image& image, int x)
    {
        auto best = 0.3f, hue = -1.0f;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getSaturation() > best && c.getBrightness() > 0.3f)
            {
                best = c.getSaturation();
                hue = c.getHue();
            }
        }
        return hue;
    };

    const auto image = ComponentRender::paint (*rig.view);
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*rig.view);
    const auto& capture = OscilloscopeViewTestAccess::capture (*rig.view);
    const auto length = capture.getCaptureLength();
    const auto columnOf = [&] (int sampleIndex)
    {
        const auto p = (capture.getWritePosition() - (rig.position - sampleIndex) + length) % length;
        return (int) (plot.getX() + (float) p / (float) length * plot.getWidth());
    };
    // The middle of every passage in the window (the newest sample has index position - 1).
    for (int index = ((rig.position - length) / 12000 + 1) * 12000 + 6000; index < rig.position - 1500;
         index += 12000)
    {
        const auto hue = dominantHue (image, columnOf (index));
        const auto part = (index / 12000) % 3;
        if (part == 0)
        {
            EXPECT_TRUE (hue >= 0.0f && hue < 0.2f) << "bass, hue " << hue; // red to orange
        }
        else if (part == 1)
        {
            EXPECT_TRUE (hue > 0.55f && hue < 0.86f) << "bright, hue " << hue; // blue to violet
        }
    }
}

TEST_F (ScopeProbe, LevelCursorDrawsItsLineAndReadoutBoxWhereTheyArePlaced)
{
    fill ([] (int i) { return std::array<float, 3> {band (i, 0.8f), band (i, 0.8f), 0.0f}; });
    const auto plain = paint();
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*rig.view);
    const juce::Point<float> mouse (plot.getX() + 200.0f, 180.0f);
    rig.view->mouseEnter (mouseAt (*rig.view, mouse));
    const auto image = paint();

    // The line across the plot at the mouse's row, in the label colour at alpha 115.
    const auto label = juce::Colour (Theme::textDim);
    EXPECT_COLOUR_NEAR (image.getPixelAt (60, 180),
                        plain.getPixelAt (60, 180).overlaidWith (label.withAlpha ((juce::uint8) 115)));

    // The box right of and above the mouse, over the trace.
    const auto font = Typography::makeFont (14.0f * Theme::textScale);
    const auto amplitude = OscilloscopeViewTestAccess::yToAmplitude (*rig.view, mouse.y);
    const auto lineHeight = (int) std::ceil (font.getHeight());
    const auto textWidth = std::max (measureTextWidth (font, ScopeOverlayPainter::formatDbText (amplitude)),
                                     measureTextWidth (font, juce::String (amplitude, 3)));
    const auto box = ScopeOverlayPainter::placeReadoutBox (
        mouse, mouse.y, (float) std::max (textWidth + 16, 64), (float) (2 * lineHeight + 14), plot);
    EXPECT_GE (box.getX(), mouse.x + 12.0f);
    const juce::Point<int> inBox ((int) box.getX() + 3, (int) box.getCentreY());
    const juce::Point<int> besideBox ((int) box.getRight() + 3, (int) box.getCentreY());
    EXPECT_COLOUR_NEAR (image.getPixelAt (inBox.x, inBox.y),
                        plain.getPixelAt (inBox.x, inBox.y)
                            .overlaidWith (juce::Colour (Theme::background).withAlpha ((juce::uint8) 230)));
    EXPECT_COLOUR_NEAR (image.getPixelAt (besideBox.x, besideBox.y),
                        plain.getPixelAt (besideBox.x, besideBox.y));

    // The level text in the theme's text colour on the first line.
    auto textPixels = 0;
    for (int y = (int) box.getY() + 5; y < (int) box.getY() + 5 + lineHeight + 2; ++y)
        for (int x = (int) box.getX() + 8; x < (int) box.getRight() - 8; ++x)
            textPixels += near (image.getPixelAt (x, y), juce::Colour (Theme::text), 40) ? 1 : 0;
    EXPECT_GT (textPixels, 10);
}

// The theme's own picture shows through the grid and the traces, which are then transparent.
TEST (OscilloscopeViewRender, SkinPictureShowsThroughTheTransparentLayers)
{
    Rig rig (800, 400);
    SkinBackground::instance().setAnimate (false); // one still picture for both paints
    Theme::applyTheme (Theme::synthWave);
    rig.retheme();
    rig.view->setSyncMode (1);
    rig.view->setFreeWindow (0);
    rig.feed (
        0.2,
        [] (int i) {
            return std::array<float, 3> {band (i, 0.1f), band (i, 0.1f), 0.0f};
        },
        {}, 480);

    const auto image = ComponentRender::paint (*rig.view);
    juce::Image picture (juce::Image::ARGB, 800, 400, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (Theme::background));
        SkinBackground::paintBehind (g, *rig.view);
    }
    SkinBackground::instance().setAnimate (true);

    // Away from the traces and between the grid lines: the picture itself; on the trace: the
    // opaque primary colour.
    for (auto p : {juce::Point<int> (40 + 738 * 3 / 64, 199 - 120), {40 + 738 * 35 / 64, 199 + 120}})
        EXPECT_COLOUR_NEAR (image.getPixelAt (p.x, p.y), picture.getPixelAt (p.x, p.y)) << p.toString();
    EXPECT_FALSE (near (picture.getPixelAt (40 + 738 * 3 / 64, 79), juce::Colour (Theme::background), 1));
    EXPECT_COLOUR_NEAR (image.getPixelAt (300, 199 - 5), traceColour (rig.view->primaryColour, 1.0f));

    // Flat background again: the opaque layers come back.
    Theme::applyTheme (Theme::dark);
    rig.view->applyThemeColours();
    EXPECT_EQ (ComponentRender::paint (*rig.view).getPixelAt (5, 5), juce::Colour (Theme::background));
}

TEST (OscilloscopeViewRender, TicksRepaintWhatTheSweepChangedAndLeaveTheWholePicture)
{
    // A tick draws 16 ms of a 500 ms sweep: it repaints that stretch and the play cursor, not
    // the view. A window keeps the rest, so after many ticks (wrapping round the window) the
    // picture on it must equal a whole new render.
    struct Case
    {
        const char* name;
        float scale;
        bool hostSynced, spectral;
    };
    for (const auto& c :
         {Case {"free running", 1.0f, false, false}, Case {"free running @2x", 2.0f, false, false},
          Case {"spectral colours", 1.0f, false, true}, Case {"host loop", 1.0f, true, false}})
    {
        SCOPED_TRACE (c.name);
        Rig rig (800, 400);
        rig.view->setSpectralColouring (c.spectral);
        rig.view->setSyncMode (c.hostSynced ? ScopeCapture::hostSync : ScopeCapture::freeRunning);
        rig.view->setTimeDivision (4);
        const auto transport = [&] (int position) {
            return ScopeTransport::State {position / rate * 2.0, c.hostSynced, 1.0, 8.5};
        };
        juce::Random random (3);
        const auto signal = [&] (int i)
        {
            const auto v = drums (i, random);
            return std::array<float, 3> {v, 0.5f * v, 0.0f};
        };
        rig.feed (0.3, signal, transport);

        auto& recorder = RepaintRecorder::attach (*rig.view);
        SimulatedScreen screen (*rig.view, recorder, c.scale);
        const auto oneTick = 768.5 / rate;
        for (int tick = 0; tick < 60; ++tick)
        {
            rig.feed (oneTick, signal, transport);
            int repaintedWidth = 0;
            for (const auto& area : recorder.areas)
                repaintedWidth += area.getWidth();
            if (!c.hostSynced)
            {
                EXPECT_LT (repaintedWidth, rig.view->getWidth() / 5) << "tick " << tick;
            }
            screen.update();
        }
        EXPECT_EQ (screen.countDifferencesFromWhole(), 0);
    }
}

#undef EXPECT_COLOUR_NEAR

} // namespace OscilloscopeViewRenderTests

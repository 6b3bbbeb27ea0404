/*
 * Checks the pure layout functions in `EditorLayout` against fixed pixel values, without building
 * an editor. `computeAreas` splits an unscaled content rectangle into a full-width hint bar at the
 * bottom and, inside 12-pixel side margins, a 40-pixel header, the view, an optional 56-pixel
 * reference strip, a 52-pixel footer and an optional meter column with a 5-pixel divider. Further
 * functions place overlay panels, convert stored unscaled window sizes to scaled window sizes and
 * back, give the scaled resize limits, and clamp the UI scale and the meter column width.
 */
#include "ui/shell/EditorLayout.h"

#include <gtest/gtest.h>

namespace EditorLayoutTests
{
using namespace EditorLayout;

namespace
{
// Content bounds equal to the default window, 1100x600, at scale 1.
const juce::Rectangle<int> defaultContent {0, 0, 1100, 600};
} // namespace

TEST (EditorLayout, DefaultWindowWithAndWithoutTheMeterColumn)
{
    Options options;
    auto areas = computeAreas (defaultContent, options);

    // Worked sizes: the header is 1100 - 2*12 = 1076 wide, the view is 600 - 24 - 40 - 52 = 484
    // high, and the footer starts at 576 - 52 = 524.
    EXPECT_EQ (areas.hintBar, juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_EQ (areas.header, juce::Rectangle<int> (12, 0, 1076, 40));
    EXPECT_EQ (areas.view, juce::Rectangle<int> (12, 40, 1076, 484));
    EXPECT_EQ (areas.footer, juce::Rectangle<int> (12, 524, 1076, 52));
    EXPECT_TRUE (areas.referenceStrip.isEmpty());
    EXPECT_FALSE (areas.hasMeterColumn());

    options.meteringVisible = true;
    areas = computeAreas (defaultContent, options);
    // The default 180-pixel column plus its 5-pixel divider comes off the view's right: 1076 - 185
    // = 891. The divider sits at 12 + 891 = 903 and the panel at 908, ending at 1088.
    EXPECT_EQ (areas.view, juce::Rectangle<int> (12, 40, 891, 484));
    EXPECT_EQ (areas.divider, juce::Rectangle<int> (903, 40, 5, 484));
    EXPECT_EQ (areas.stereoPanel, juce::Rectangle<int> (908, 40, 180, 484));
    EXPECT_TRUE (areas.lufsPanel.isEmpty());

    options.meteringVisible = false;
    options.lufsVisible = true;
    // The LUFS panel uses the configured column width: 1088 - 320 = 768.
    options.meterColumnWidth = 320;
    areas = computeAreas (defaultContent, options);
    EXPECT_EQ (areas.lufsPanel, juce::Rectangle<int> (768, 40, 320, 484));
    EXPECT_TRUE (areas.stereoPanel.isEmpty());
    EXPECT_EQ (areas.view.getWidth(), 1076 - 5 - 320);
}

TEST (EditorLayout, ReferenceStripTakesItsRowFromTheView)
{
    Options options;
    options.referenceVisible = true;
    const auto areas = computeAreas (defaultContent, options);

    // The strip comes out of the bottom of the view, at 40 + 428 = 468. The footer does not move.
    EXPECT_EQ (areas.view.getHeight(), 484 - 56);
    EXPECT_EQ (areas.referenceStrip, juce::Rectangle<int> (12, 468, 1076, 56));
    EXPECT_EQ (areas.footer.getY(), 524);
}

TEST (EditorLayout, CompactModeGivesTheViewTheWholeWindow)
{
    Options options;
    options.compact = true;
    options.meteringVisible = true;
    options.referenceVisible = true;
    const auto areas = computeAreas (defaultContent, options);

    // Compact mode ignores the metering and reference options and fills all but the 24-pixel hint
    // bar.
    EXPECT_EQ (areas.view, juce::Rectangle<int> (0, 0, 1100, 576));
    EXPECT_EQ (areas.hintBar, juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_TRUE (areas.header.isEmpty());
    EXPECT_TRUE (areas.footer.isEmpty());
    EXPECT_TRUE (areas.referenceStrip.isEmpty());
    EXPECT_FALSE (areas.hasMeterColumn());

    // With content 10 high, 10 - 24 would go negative; the view height is clamped to 0.
    EXPECT_EQ (computeAreas ({0, 0, 300, 10}, options).view.getHeight(), 0) << "never negative";
}

TEST (EditorLayout, EveryAreaStaysInsideTheContentAtEverySizeAndScale)
{
    // The content root is laid out in unscaled pixels: the window size divided by the scale.
    for (auto scale : {1.0f, 1.25f, 1.5f, 2.0f})
        for (auto unscaled :
             {juce::Point<int> (1100, 600), juce::Point<int> (1600, 900), juce::Point<int> (2200, 1200)})
        {
            // Round trip: e.g. 1100x600 at 1.25 becomes a 1375x750 window and must convert back to
            // exactly 1100x600.
            const auto window = windowSizeFor (unscaled.x, unscaled.y, scale);
            const auto content = unscaledSizeOf (window.x, window.y, scale);
            ASSERT_EQ (content, unscaled) << scale;
            const juce::Rectangle<int> bounds {0, 0, content.x, content.y};

            // Three flag bits cover metering, LUFS and reference. LUFS is on only when metering is
            // off, because the two panels never show together.
            for (int flags = 0; flags < 8; ++flags)
            {
                Options o;
                o.meteringVisible = (flags & 1) != 0;
                o.lufsVisible = (flags & 2) != 0 && !o.meteringVisible;
                o.referenceVisible = (flags & 4) != 0;
                const auto a = computeAreas (bounds, o);
                const auto where =
                    juce::String (scale) + " " + bounds.toString() + " flags " + juce::String (flags);

                EXPECT_EQ (a.hintBar.getBottom(), bounds.getBottom()) << where;
                EXPECT_EQ (a.footer.getBottom(), a.hintBar.getY()) << where;
                EXPECT_EQ (a.header.getWidth(), bounds.getWidth() - 24) << where;
                const auto meterArea = o.lufsVisible ? a.lufsPanel : a.stereoPanel;
                // The row's right edge is the meter panel's when a column shows, else the view's;
                // either way it ends 12 pixels in from the right.
                const auto rowRight = a.hasMeterColumn() ? meterArea.getRight() : a.view.getRight();
                EXPECT_EQ (rowRight, bounds.getRight() - 12) << where;
                EXPECT_EQ (a.view.getHeight(),
                           bounds.getHeight() - 24 - 40 - 52 - (o.referenceVisible ? 56 : 0))
                    << where;
                // Hidden areas are empty rectangles and are exempt from the containment check.
                for (auto r :
                     {a.header, a.view, a.referenceStrip, a.footer, a.divider, a.lufsPanel, a.stereoPanel})
                    EXPECT_TRUE (r.isEmpty() || bounds.contains (r)) << where << " " << r.toString();
            }
        }
}

TEST (EditorLayout, OverlayPlaces)
{
    // Both settings panels end at x = 472 + 620 = 1092. For the About panel, an odd 1101x601
    // content centres a 360x300 box at (1101-360)/2 = 370.5, giving 370, and (601-300)/2 = 150.5,
    // giving 150. The performance display is fixed at (2, 2).
    EXPECT_EQ (preferencePanelBounds (defaultContent), juce::Rectangle<int> (472, 36, 620, 550));
    EXPECT_EQ (calibrationPanelBounds (defaultContent), juce::Rectangle<int> (472, 36, 620, 450));
    EXPECT_EQ (aboutPanelBounds ({0, 0, 1101, 601}), juce::Rectangle<int> (370, 150, 360, 300));
    EXPECT_EQ (performanceDisplayBounds(), juce::Rectangle<int> (2, 2, 210, 178));
}

TEST (EditorLayout, WindowSizeAndLimitsFollowTheScale)
{
    // One row per scale: the stored unscaled size, the expected scaled window and the expected
    // scaled limits.
    struct Case
    {
        float scale;
        int storedW, storedH;
        juce::Point<int> window;
        WindowLimits limits;
    };
    // The unscaled limits are 1100x600 to 2200x1200, times the scale, e.g. 1375x750 to 2750x1500
    // at 1.25. A stored 5000x100 is clamped to 2200x600 first, then doubled to 4400x1200.
    const Case cases[] = {
        {1.0f, 1100, 600, {1100, 600}, {1100, 600, 2200, 1200}},
        {1.5f, 1100, 600, {1650, 900}, {1650, 900, 3300, 1800}},
        {1.25f, 1600, 900, {2000, 1125}, {1375, 750, 2750, 1500}},
        {2.0f, 5000, 100, {4400, 1200}, {2200, 1200, 4400, 2400}}, // clamped before scaling
        {0.5f, 1102, 602, {551, 301}, {550, 300, 1100, 600}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (windowSizeFor (c.storedW, c.storedH, c.scale), c.window) << c.scale;
        const auto l = windowLimits (c.scale);
        EXPECT_EQ (juce::Rectangle<int> (l.minWidth, l.minHeight, l.maxWidth, l.maxHeight),
                   juce::Rectangle<int> (c.limits.minWidth, c.limits.minHeight, c.limits.maxWidth,
                                         c.limits.maxHeight))
            << c.scale;
    }

    EXPECT_EQ (unscaledSizeOf (1650, 900, 1.5f), juce::Point<int> (1100, 600));
    // The old scale is divided out before the new one is applied: 2600/2 * 1.25 = 1625 and 1400/2
    // * 1.25 = 875.
    EXPECT_EQ (rescaledWindowSize (1300, 700, 1.0f, 2.0f), juce::Point<int> (2600, 1400));
    EXPECT_EQ (rescaledWindowSize (2600, 1400, 2.0f, 1.25f), juce::Point<int> (1625, 875));

    // Zero, negative and NaN scales fall back to 1.0. Out-of-range values clamp into 0.5..2.0, and
    // 1.25 passes unchanged.
    for (auto [in, out] : {std::pair<float, float> {0.0f, 1.0f},
                           {-1.0f, 1.0f},
                           {3.0f, 2.0f},
                           {0.3f, 0.5f},
                           {1.25f, 1.25f},
                           {std::numeric_limits<float>::quiet_NaN(), 1.0f}})
        EXPECT_EQ (sanitiseUiScale (in), out) << in;

    // The width clamps into 160..320.
    EXPECT_EQ (clampMeterColumnWidth (150), 160);
    EXPECT_EQ (clampMeterColumnWidth (330), 320);
    EXPECT_EQ (clampMeterColumnWidth (200), 200);
}

} // namespace EditorLayoutTests

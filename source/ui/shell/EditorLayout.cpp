/*
 * Computes the editor's child areas by nesting framework flexible boxes. The outer column holds
 * the margined main column over the hint bar. The main column holds the header, the view row, an
 * optional reference strip and the footer. The view row holds the view, then a divider and the
 * meter column when a panel shows. Only the outer box is laid out; the nested boxes are placed
 * through their items. Each area is then read back from `currentBounds` by the index at which it
 * was added. The file also provides fixed overlay panel rectangles and the arithmetic linking
 * window size, unscaled size and interface scale.
 */
#include "ui/shell/EditorLayout.h"

namespace EditorLayout
{
namespace
{
// The same whole-pixel bounds the framework gives a component laid out by a flexible box.
juce::Rectangle<int> toComponentBounds (juce::Rectangle<float> r)
{
    // Each edge is truncated toward zero on its own, and width is taken between truncated edges.
    // For example, left 12.6 and right 100.4 give 12 and 100, a width of 88.
    return juce::Rectangle<int>::leftTopRightBottom ((int) r.getX(), (int) r.getY(), (int) r.getRight(),
                                                     (int) r.getBottom());
}

juce::FlexItem fixedHeight (int height)
{
    return juce::FlexItem().withHeight ((float) height);
}

juce::FlexItem fixedWidth (int width)
{
    return juce::FlexItem().withWidth ((float) width);
}

Areas computeCompact (juce::Rectangle<int> bounds)
{
    Areas areas;
    // In compact mode the hint bar takes the bottom 24 px and the view takes the rest. At height
    // 600 the view is 576 px tall and the hint bar starts at y 576. `jmax` keeps the view height
    // at 0 when the bounds are shorter than 24 px.
    areas.hintBar = {bounds.getX(), bounds.getBottom() - hintBarHeight, bounds.getWidth(), hintBarHeight};
    areas.view = {bounds.getX(), bounds.getY(), bounds.getWidth(),
                  juce::jmax (0, bounds.getHeight() - hintBarHeight)};
    return areas;
}
} // namespace

Areas computeAreas (juce::Rectangle<int> bounds, const Options& options)
{
    if (options.compact)
        return computeCompact (bounds);

    // The column appears when either panel is visible, and it is read back under the same
    // condition.
    const bool meterColumn = options.meteringVisible || options.lufsVisible;

    juce::FlexBox meters;
    meters.flexDirection = juce::FlexBox::Direction::column;
    // LUFS is added before stereo, so it sits above it. Equal flex values share the column height
    // evenly, and the read-back indices below rely on this order.
    if (options.lufsVisible)
        meters.items.add (juce::FlexItem().withFlex (1.0f));
    if (options.meteringVisible)
        meters.items.add (juce::FlexItem().withFlex (1.0f));

    juce::FlexBox viewRow;
    viewRow.flexDirection = juce::FlexBox::Direction::row;
    viewRow.items.add (juce::FlexItem().withFlex (1.0f));
    if (meterColumn)
    {
        viewRow.items.add (fixedWidth (dividerWidth));
        // The width is used exactly as given; `clampMeterColumnWidth` is not applied here.
        viewRow.items.add (juce::FlexItem (meters).withWidth ((float) options.meterColumnWidth));
    }

    juce::FlexBox mainColumn;
    mainColumn.flexDirection = juce::FlexBox::Direction::column;
    mainColumn.items.add (fixedHeight (headerHeight));
    mainColumn.items.add (juce::FlexItem (viewRow).withFlex (1.0f));
    if (options.referenceVisible)
        mainColumn.items.add (fixedHeight (referenceStripHeight));
    mainColumn.items.add (fixedHeight (footerHeight));

    juce::FlexBox outer;
    outer.flexDirection = juce::FlexBox::Direction::column;
    outer.items.add (
        juce::FlexItem (mainColumn)
            .withFlex (1.0f)
            .withMargin (juce::FlexItem::Margin (0.0f, (float) sideMargin, 0.0f, (float) sideMargin)));
    outer.items.add (fixedHeight (hintBarHeight));

    outer.performLayout (bounds.toFloat());

    Areas areas;
    // Outer item 1 is the hint bar, the second item added.
    areas.hintBar = toComponentBounds (outer.items[1].currentBounds);

    // Indices follow the add order. With the reference strip shown, the footer is item 3; without
    // it, the footer is item 2.
    int item = 0;
    areas.header = toComponentBounds (mainColumn.items[item++].currentBounds);
    ++item; // the view row
    if (options.referenceVisible)
        areas.referenceStrip = toComponentBounds (mainColumn.items[item++].currentBounds);
    areas.footer = toComponentBounds (mainColumn.items[item].currentBounds);

    areas.view = toComponentBounds (viewRow.items[0].currentBounds);
    if (meterColumn)
    {
        areas.divider = toComponentBounds (viewRow.items[1].currentBounds);
        // The panel index advances only for a panel that was added, so a lone stereo panel is read
        // from index 0.
        int panel = 0;
        if (options.lufsVisible)
            areas.lufsPanel = toComponentBounds (meters.items[panel++].currentBounds);
        if (options.meteringVisible)
            areas.stereoPanel = toComponentBounds (meters.items[panel].currentBounds);
    }

    return areas;
}

juce::Rectangle<int> preferencePanelBounds (juce::Rectangle<int> bounds)
{
    // Only the content width is used. The panel is 620 x 550 at y 36 with its right edge 8 px
    // inside the content. At width 1100 it starts at x 472.
    return {bounds.getWidth() - 628, 36, 620, 550};
}

juce::Rectangle<int> calibrationPanelBounds (juce::Rectangle<int> bounds)
{
    return {bounds.getWidth() - 628, 36, 620, 450};
}

juce::Rectangle<int> aboutPanelBounds (juce::Rectangle<int> bounds)
{
    // The panel is a 360 x 300 box centred in the bounds. Bounds 0, 0, 1100, 600 give x 370 and y
    // 150.
    return {bounds.getX() + bounds.getWidth() / 2 - 180, bounds.getY() + bounds.getHeight() / 2 - 150, 360,
            300};
}

juce::Rectangle<int> performanceDisplayBounds()
{
    return {2, 2, 210, 178};
}

//==============================================================================
WindowLimits windowLimits (float uiScale)
{
    // At scale 1.5 the limits become 1650 x 900 minimum and 3300 x 1800 maximum.
    return {juce::roundToInt ((float) minWidth * uiScale), juce::roundToInt ((float) minHeight * uiScale),
            juce::roundToInt ((float) maxWidth * uiScale), juce::roundToInt ((float) maxHeight * uiScale)};
}

float sanitiseUiScale (float uiScale)
{
    // NaN, infinity, zero and negative scales all give 1. Other values are clamped, so 3 becomes 2
    // and 0.3 becomes 0.5.
    if (!std::isfinite (uiScale) || uiScale <= 0.0f)
        return 1.0f;

    return juce::jlimit (minUiScale, maxUiScale, uiScale);
}

juce::Point<int> windowSizeFor (int unscaledWidth, int unscaledHeight, float uiScale)
{
    // The size is clamped before scaling. A stored 900 x 700 at scale 1.25 becomes 1100 x 700,
    // then 1375 x 875.
    const auto width = juce::jlimit (minWidth, maxWidth, unscaledWidth);
    const auto height = juce::jlimit (minHeight, maxHeight, unscaledHeight);
    return {juce::roundToInt ((float) width * uiScale), juce::roundToInt ((float) height * uiScale)};
}

juce::Point<int> unscaledSizeOf (int windowWidth, int windowHeight, float uiScale)
{
    // Each side is divided and rounded, so 1375 x 875 at scale 1.25 gives 1100 x 700.
    return {juce::roundToInt ((float) windowWidth / uiScale),
            juce::roundToInt ((float) windowHeight / uiScale)};
}

juce::Point<int> rescaledWindowSize (int windowWidth, int windowHeight, float oldScale, float newScale)
{
    // The size goes back to unscaled units first. For example, 1375 x 875 from scale 1.25 to scale
    // 2 becomes 1100 x 700, then 2200 x 1400.
    const auto unscaled = unscaledSizeOf (windowWidth, windowHeight, oldScale);
    return {juce::roundToInt ((float) unscaled.x * newScale),
            juce::roundToInt ((float) unscaled.y * newScale)};
}

int clampMeterColumnWidth (int width)
{
    return juce::jlimit (minMeterColumnWidth, maxMeterColumnWidth, width);
}
} // namespace EditorLayout

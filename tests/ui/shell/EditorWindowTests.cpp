/*
 * Checks the editor window's geometry across interface scales, window sizes, host resizes and
 * drags. Each test stores settings, opens an editor and compares its children with what
 * EditorLayout computes from the editor's own display state. The content root always keeps the
 * unscaled design size and carries a scale transform, so a window pixel is a design pixel times
 * the scale. windowArea maps a child's bounds back through that transform to check what the user
 * actually sees.
 */
#include "EditorTestSupport.h"
#include "SyntheticMouse.h"

namespace
{
/** The unscaled areas the editor's children must have for its current state. */
EditorLayout::Areas expectedAreas (TessarinAudioProcessorEditor& e)
{
    // The options are read from the same display state and metering width the editor uses, so the
    // test checks that the editor applies computeAreas, not the geometry itself.
    EditorLayout::Options options;
    options.compact = e.getDisplayState().get (DisplayValues::compact);
    options.meteringVisible = e.getDisplayState().isStereoPanelShown();
    options.lufsVisible = e.getDisplayState().isLufsPanelShown();
    options.referenceVisible = e.getDisplayState().get (DisplayValues::referencePanelShown);
    options.meterColumnWidth = e.getMeteringPanelWidth();
    // The content root's local bounds are in design pixels, so the areas returned are unscaled.
    return EditorLayout::computeAreas (e.getContentRoot().getLocalBounds(), options);
}

/** Where a point of a child lands in the window, through the content root's scale. */
juce::Rectangle<int> windowArea (TessarinAudioProcessorEditor& e, juce::Component& child)
{
    return e.getLocalArea (&child, child.getLocalBounds());
}
} // namespace

TEST_F (EditorTest, LayoutAtTheSmallestDefaultAndLargestSizeAtEachScale)
{
    // Four scales times three sizes gives twelve editors, each opened fresh from its own stored
    // settings.
    for (auto scale : {1.0f, 1.25f, 1.5f, 2.0f})
        for (auto size :
             {juce::Point<int> (1100, 600), juce::Point<int> (1600, 900), juce::Point<int> (2200, 1200)})
        {
            const auto where = juce::String (scale) + " x " + size.toString();
            storeSettings ({{"uiScale", scale},
                            {"editorWidth", size.x},
                            {"editorHeight", size.y},
                            {"meteringVisible", true},
                            {"meteringPanelW", 200}});
            auto& e = openEditor();

            // The window is the design size times the scale, rounded: 1100 at 1.25 gives 1375, and
            // 600 at 1.25 gives 750.
            EXPECT_EQ (e.getWidth(), juce::roundToInt ((float) size.x * scale)) << where;
            EXPECT_EQ (e.getHeight(), juce::roundToInt ((float) size.y * scale)) << where;
            // Whatever the scale, the content root keeps the design size; only its transform
            // grows.
            EXPECT_EQ (e.getContentRoot().getBounds(), juce::Rectangle<int> (0, 0, size.x, size.y)) << where;
            EXPECT_EQ (e.getContentRoot().getTransform(), juce::AffineTransform::scale (scale)) << where;

            const auto* constrainer = e.getConstrainer();
            ASSERT_NE (constrainer, nullptr);
            // The constrainer's limits depend on the scale, so they are compared with windowLimits
            // for the same scale.
            const auto limits = EditorLayout::windowLimits (scale);
            EXPECT_EQ (constrainer->getMinimumWidth(), limits.minWidth) << where;
            EXPECT_EQ (constrainer->getMaximumHeight(), limits.maxHeight) << where;

            const auto areas = expectedAreas (e);
            EXPECT_EQ (e.getSpectrum().getBounds(), areas.view) << where;
            EXPECT_EQ (e.getStereoPanel().getBounds(), areas.stereoPanel) << where;
            EXPECT_EQ (e.getDivider().getBounds(), areas.divider) << where;
            EXPECT_EQ (e.getHintBar().getBounds(), areas.hintBar) << where;
            EXPECT_TRUE (e.getDivider().isVisible()) << where;

            // Through the transform the content fills the window exactly.
            const auto hintBarInWindow = windowArea (e, e.getHintBar());
            // Rounding the window to whole pixels can leave the scaled content up to one pixel
            // short of, or past, the window's edge.
            EXPECT_NEAR (hintBarInWindow.getBottom(), e.getHeight(), 1) << where;
            EXPECT_NEAR (hintBarInWindow.getRight(), e.getWidth(), 1) << where;
            // meteringPanelW is stored in design pixels: 200 at scale 1.5 should cover about 300
            // window pixels.
            EXPECT_NEAR (windowArea (e, e.getStereoPanel()).getWidth(), 200.0f * scale, 1.0f) << where;

            // Destroying the editor stores its size; the expectations show that the stored size is
            // the unscaled one, not the window's.
            editor.reset();
            EXPECT_EQ ((int) storedSetting ("editorWidth"), size.x) << where;
            EXPECT_EQ ((int) storedSetting ("editorHeight"), size.y) << where;
        }
}

// Host resizes arrive in window pixels and must be divided by the scale before they reach the
// layout.
TEST_F (EditorTest, HostResizesAndScaleChangesKeepTheContentInDesignPixels)
{
    storeSettings ({{"uiScale", 1.5}});
    auto& e = openEditor();
    // 1650 is the smallest design width of 1100 at scale 1.5.
    EXPECT_EQ (e.getBounds().getWidth(), 1650);

    // 2400 by 1350 window pixels at scale 1.5 is 1600 by 900 design pixels.
    e.setSize (2400, 1350);
    EXPECT_EQ (e.getContentRoot().getBounds(), juce::Rectangle<int> (0, 0, 1600, 900));
    EXPECT_EQ (e.getSpectrum().getBounds(), expectedAreas (e).view);

    // Changing the interface scale keeps the unscaled size and the window's position.
    e.setBounds (30, 40, 1950, 1050); // 1300 x 700 unscaled
    // Going to scale 1.0 leaves 1300 by 700 design pixels at the same top-left corner of 30, 40.
    e.setUiScale (1.0f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 1300, 700));
    e.setUiScale (2.0f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 2600, 1400));
    EXPECT_EQ (e.getContentRoot().getBounds(), juce::Rectangle<int> (0, 0, 1300, 700));
    // The limits scale too: 1100 and 2200 design pixels become 2200 and 4400 at scale 2.
    EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 2200);
    EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), 4400);
}

TEST_F (EditorTest, CompactModeShowsOnlyTheViewAndTheHintBar)
{
    storeSettings ({{"meteringVisible", true}});
    auto& e = openEditor();
    ASSERT_TRUE (e.getStereoPanel().isVisible());

    // The spectrum's fullscreen toggle is what sets the compact flag in the display state.
    e.getSpectrum().onFullscreenToggled (true);
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::compact));
    // In the default 1100 by 600 window at scale 1, the view takes everything except the 24-pixel
    // hint bar: 600 - 24 = 576.
    EXPECT_EQ (e.getSpectrum().getBounds(), juce::Rectangle<int> (0, 0, 1100, 576));
    EXPECT_EQ (e.getHintBar().getBounds(), juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_FALSE (e.getStereoPanel().isVisible());
    EXPECT_FALSE (e.getDivider().isVisible());

    e.getSpectrum().onFullscreenToggled (false);
    // Leaving compact mode restores the stereo panel, because meteringVisible is still set.
    EXPECT_TRUE (e.getStereoPanel().isVisible()) << "the meter column comes back with the bars";
    EXPECT_EQ (e.getSpectrum().getBounds(), expectedAreas (e).view);
}

TEST_F (EditorTest, TheMeterColumnFollowsTheDividerDragAtEveryScale)
{
    // A drag step is given in window pixels; a positive step moves the pointer left, which widens
    // the column.
    struct Drag
    {
        const char* name;
        float stepInWindowPixels;
        int steps;
    };
    // Within the column's limits from 240 (160..320) at every scale: at most 36 window pixels.
    const Drag drags[] = {
        {"slow", 1.0f, 36}, {"slow right", -1.0f, 33}, {"fast", 12.0f, 3}, {"fast right", -17.0f, 2}};

    for (auto scale : {0.5f, 1.0f, 1.5f, 2.0f})
        for (const auto& drag : drags)
        {
            const auto where = juce::String (drag.name) + " at " + juce::String (scale);
            storeSettings ({{"uiScale", scale}, {"meteringVisible", true}, {"meteringPanelW", 240}});
            auto& e = openEditor();
            auto& divider = e.getDivider();
            const auto startWidth = e.getMeteringPanelWidth();
            // The divider's left edge in window coordinates, kept to measure how far the edge
            // moves.
            const auto startEdge = e.getLocalPoint (&divider, juce::Point<float> (0.0f, 0.0f)).x;

            // The pointer moves in window pixels; each event is delivered where the divider is
            // now, as the framework would after each relayout.
            auto pointer = e.getLocalPoint (&divider, divider.getLocalBounds().getCentre().toFloat());
            SyntheticMouse::down (divider, divider.getLocalPoint (&e, pointer));
            for (int i = 0; i < drag.steps; ++i)
            {
                // The pointer is tracked in window coordinates and converted into the divider's
                // space for each event, because the divider moves under it.
                pointer.x -= drag.stepInWindowPixels;
                SyntheticMouse::drag (divider, divider.getLocalPoint (&e, pointer));
            }
            SyntheticMouse::up (divider, divider.getLocalPoint (&e, pointer));

            const auto moved = drag.stepInWindowPixels * (float) drag.steps; // to the left
            // The width changes by the drag divided by the scale: "slow" at scale 2 moves 36
            // window pixels, so 240 + 18 = 258.
            EXPECT_NEAR ((float) e.getMeteringPanelWidth(), (float) startWidth + moved / scale, 0.5f)
                << where;

            // The divider's edge stays with the pointer within one design pixel.
            const auto edge = e.getLocalPoint (&divider, juce::Point<float> (0.0f, 0.0f)).x;
            // The edge sits on whole design pixels, so half a design pixel is 0.5 * scale window
            // pixels; the extra 0.01 absorbs float error.
            EXPECT_NEAR (startEdge - edge, moved, 0.5f * scale + 0.01f) << where;
        }
}

TEST_F (EditorTest, DividerDragsStopAtTheColumnLimits)
{
    auto& e = openEditor();
    // Showing the stereo panel through the controller's callbacks puts the divider on screen with
    // the default width of 180.
    e.getUIController().getCallbacks().setStereoPanelShown (true);
    ASSERT_TRUE (e.getDivider().isVisible());

    auto& divider = e.getDivider();
    // Each onDrag adds its offset to a running width that is not clamped, and only the result is
    // clamped to 160..320. An overshoot must therefore be walked back before the column moves
    // again: 150 shows as 160, 330 as 320, 325 as 320, then 285.
    divider.onDragStart();
    divider.onDrag (-30.0f); // 180 - 30
    EXPECT_EQ (e.getMeteringPanelWidth(), 160);
    divider.onDrag (+180.0f); // 180 - 30 + 180
    EXPECT_EQ (e.getMeteringPanelWidth(), 320);
    divider.onDrag (-5.0f); // the pointer comes back, but is still beyond the limit: 325
    EXPECT_EQ (e.getMeteringPanelWidth(), 320) << "the column waits until the pointer is back at its edge";
    divider.onDrag (-40.0f);
    EXPECT_EQ (e.getMeteringPanelWidth(), 285);
}

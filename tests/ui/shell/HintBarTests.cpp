/*
 * Checks the hint bar from the outside: where it puts its five pill groups, dividers and hint
 * line, when it repaints, how it drives the hover-hint registry, the index mappings behind the
 * pills, what it draws in each theme and scale, and how a pill pick reaches the display model and
 * the settings store. Private pills are reached only through the HintBarPills probe. WiredBar
 * repeats the editor's wiring: registry changes flow to setHint, and pill hovers push entries back
 * into the registry. Each test builds its own DisplayState and bar, so no state carries over
 * between tests.
 */
#include "../look/WidgetTestSupport.h"
#include "HintBarPills.h"
#include "OfflineHome.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "core/SettingsStore.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/shell/HintBar.h"

#include <gtest/gtest.h>

namespace HintBarTests
{
using namespace WidgetTestSupport;

namespace
{
// The registry falls back to this content when it holds no entries; the wired bar shows its text
// before any hover.
const HintManager::HintContent hoverDefault {"HOVER", "To see tooltips"};

/** The editor's wiring: the registry reports to the bar, the bar's pills push into it. */
struct WiredBar
{
    // The listener is installed before the default content is set, so that default can reach the
    // bar; the hover test checks this first.
    WiredBar()
    {
        bar.setBounds (0, 0, 1100, 24);
        bar.setVisible (true);
        hints.setListener ([this] (const HintManager::HintContent& c) { bar.setHint (c); });
        hints.setDefaultContent (hoverDefault);
        bar.setHintManager (&hints);
    }

    // Members are destroyed in reverse order, so the bar goes before the registry, and a dying bar
    // removes its own entry (see the destroyed-while-hovered test). Clearing the listener first
    // keeps that removal from calling setHint on a bar that is being destroyed.
    ~WiredBar() { hints.setListener (nullptr); } // as the editor does before its children go

    HintManager hints;
    // Declared before the bar, which binds to it in its initialiser, so it is built first and
    // outlives the bar.
    DisplayState state;
    HintBar bar {state};
};
} // namespace

// Group i ends at 1100 - 20 - 116 * i. Its pill is the rightmost 64 px, 2 down and 20 high, and
// its 28-px label ends 4 px before the pill. For i = 1: the group ends at 964, the pill spans
// 900..964 and the label 868..896.
TEST (HintBar, LaysOutItsFiveGroupsFromTheRightEdge)
{
    DisplayState state;
    HintBar bar {state};
    bar.setBounds (0, 0, 1100, 24);

    DropdownPill* pills[] = {&pillsOf (bar).fftSizePill, &pillsOf (bar).overlapPill, &pillsOf (bar).decayPill,
                             &pillsOf (bar).slopePill, &pillsOf (bar).smoothingPill};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        const auto groupRight = 1100 - 20 - 116 * i;
        EXPECT_EQ (pills[i]->getBounds(), juce::Rectangle<int> (groupRight - 64, 2, 64, 20));
        EXPECT_EQ (bar.getLabelArea (i), juce::Rectangle<int> (groupRight - 96, 0, 28, 24));
    }

    // Four dividers, 12 wide, left of the first four labels; each only between visible pills.
    const auto dividers = [&]
    {
        std::vector<juce::Component*> result;
        for (auto* c : bar.getChildren())
            if (dynamic_cast<VerticalDivider*> (c) != nullptr)
                result.push_back (c);
        return result;
    }();
    // Five groups but only four dividers, because none stands left of the last label.
    ASSERT_EQ (dividers.size(), 4u);
    // Each divider ends where its label starts. Divider 0 spans 972..984, just before label 0 at
    // 984. Divider 3 spans 624..636, just before label 3 at 636.
    EXPECT_EQ (dividers[0]->getBounds(), juce::Rectangle<int> (972, 0, 12, 24));
    EXPECT_EQ (dividers[3]->getBounds(), juce::Rectangle<int> (624, 0, 12, 24));

    pillsOf (bar).smoothingPill.setVisible (false);
    // Called by hand so the bar redoes its layout after a pill's visibility changes.
    bar.resized();
    EXPECT_TRUE (dividers[2]->isVisible());
    // Divider 3 separates the slope and smoothing groups, so it goes with the hidden smoothing
    // pill, while divider 2 stays.
    EXPECT_FALSE (dividers[3]->isVisible());
}

// The line runs from x 12 and stops 20 short of the leftmost visible label, or 12 short of the
// right edge with no pills. The SMT label (i = 4) starts at 1100 - 20 - 464 - 96 = 520, giving
// width 488. The SLP label starts at 636, giving 604. On a 300-wide bar that label would start at
// -280, so the width clamps to 0.
TEST (HintBar, HintLineEndsBeforeTheLeftmostVisibleLabel)
{
    struct Case
    {
        const char* name;
        int width;
        bool controls, smoothing;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = {
        {"pills shown: up to 20 short of the SMT label", 1100, true, true, {12, 0, 520 - 20 - 12, 24}},
        {"smoothing hidden: up to 20 short of SLP", 1100, true, false, {12, 0, 636 - 20 - 12, 24}},
        {"pills hidden: 12 to 12 short of the right edge", 1100, false, true, {12, 0, 1076, 24}},
        {"narrower than 25: no line", 20, false, true, {12, 0, 0, 24}},
        {"pills shown on a narrow bar: no line", 300, true, true, {12, 0, 0, 24}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DisplayState state;
        HintBar bar {state};
        bar.setBounds (0, 0, c.width, 24);
        // False hides every pill group, so no label limits the line.
        bar.setControlsVisible (c.controls);
        if (!c.smoothing)
            pillsOf (bar).smoothingPill.setVisible (false);
        EXPECT_EQ (bar.getHintLineBounds(), c.expected);
    }
}

// setHint compares the new content with what is shown and repaints only on a change. A change to
// the text alone counts, even with the same keys.
TEST (HintBar, TheSameHintTwiceRepaintsOnce)
{
    DisplayState state;
    HintBar bar {state};
    bar.setBounds (0, 0, 600, 24);
    bar.setVisible (true);
    auto& repaints = RepaintCounter::installOn (bar);

    bar.setHint ({"CLICK | KEY Z", "Freeze / resume display"});
    bar.setHint ({"CLICK | KEY Z", "Freeze / resume display"});
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (bar.getKeys(), "CLICK | KEY Z");

    bar.setHint ({"CLICK | KEY Z", "Something else"});
    EXPECT_EQ (repaints.count, 2);
}

TEST (HintBar, HoveringAPillShowsItsHintAndLeavingRestoresTheNext)
{
    WiredBar wired;
    EXPECT_EQ (wired.bar.getText(), "To see tooltips");

    struct Case
    {
        DropdownPill* pill;
        const char* text;
    };
    const Case cases[] = {
        {&pillsOf (wired.bar).fftSizePill, "FFT size  |  large = fine lows"},
        {&pillsOf (wired.bar).overlapPill, "FFT overlap  |  higher = smoother, more CPU"},
        {&pillsOf (wired.bar).decayPill, "Peak decay speed"},
        {&pillsOf (wired.bar).slopePill, "Spectrum tilt (dB/oct)"},
        {&pillsOf (wired.bar).smoothingPill, "Octave smoothing"},
    };

    // The framework hands the pill's events to the bar as its mouse listener; the bar gets
    // them with the pill as the event's component.
    for (const auto& c : cases)
    {
        // Each enter replaces the previous pill's entry, so after five enters the registry holds
        // one entry.
        wired.bar.mouseEnter (SyntheticMouse::event (*c.pill, {5.0f, 5.0f}));
        EXPECT_EQ (wired.bar.getKeys(), "CLICK");
        EXPECT_EQ (wired.bar.getText(), c.text);
    }
    EXPECT_EQ (wired.hints.getEntries().size(), 1u) << "one hint at a time";

    // A status message above it, then the pill is left: the status shows, then the default.
    auto status = wired.hints.push ("CLICK | KEY E", "Snapshot saved", HintManager::statusPriority);
    // Leaving removes the pill's entry and leaves the status as the only entry. The point 100 lies
    // outside the 64-wide pill.
    wired.bar.mouseExit (SyntheticMouse::event (pillsOf (wired.bar).smoothingPill, {100.0f, 5.0f}));
    EXPECT_EQ (wired.bar.getText(), "Snapshot saved");
    // Resetting the handle that push returned removes the status, so the registry falls back to
    // its default content.
    status.reset();
    EXPECT_EQ (wired.bar.getText(), "To see tooltips");

    // Events of the bar itself push nothing.
    wired.bar.mouseEnter (SyntheticMouse::event (wired.bar, {5.0f, 5.0f}));
    // Empty, because the status is gone and an event whose component is the bar itself is not a
    // pill hover.
    EXPECT_TRUE (wired.hints.getEntries().empty());
}

// The registry is declared outside the bar's scope so it outlives the bar and can be checked after
// it.
TEST (HintBar, ABarWithoutRegistryOrDestroyedWhileHoveredLeavesNoHint)
{
    HintManager hints;
    {
        DisplayState state;
        HintBar bar {state};
        // Without a registry the hover is dropped, not held back: after registration only the next
        // enter adds an entry.
        bar.mouseEnter (SyntheticMouse::event (pillsOf (bar).decayPill, {5.0f, 5.0f})); // no registry yet
        bar.setHintManager (&hints);
        bar.setHintManager (&hints); // registering twice is harmless
        bar.mouseEnter (SyntheticMouse::event (pillsOf (bar).decayPill, {5.0f, 5.0f}));
        // One entry here shows that the early enter left nothing behind and that registering twice
        // does not double the push.
        EXPECT_EQ (hints.getEntries().size(), 1u);
    }
    // The bar removes its entry when destroyed, even while a pill is hovered.
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST (HintBar, PillListsAndTheirReverseMappings)
{
    EXPECT_EQ (makeFftSizeItems().joinIntoString (" "), "256 512 1024 2048 4096 8192 16384 32768 65536");
    EXPECT_EQ (makeOverlapItems().joinIntoString (" "), "2x 4x 8x 16x 32x 64x");

    DisplayState state;
    HintBar bar {state};
    EXPECT_EQ (pillsOf (bar).decayPill.getItems().joinIntoString (" "), "Off Fast Med Slow XSlow");
    EXPECT_EQ (pillsOf (bar).slopePill.getItems().joinIntoString (" "), "0 +1.5 +3 +4.5 +6");
    EXPECT_EQ (pillsOf (bar).smoothingPill.getItems().joinIntoString (" "), "Off 1/3 1/6 1/12");
    // Index 5 of the FFT list, counting from 256, is 8192.
    EXPECT_EQ (pillsOf (bar).fftSizePill.getSelectedIndex(), 5) << "the model's 8192 points";
    EXPECT_EQ (pillsOf (bar).fftSizePill.colour, juce::Colour (Theme::accent));

    // Powers 2..64 map to indexes 0..5. Anything else (128, 0, -8) falls to index 1, the 4x entry.
    const std::pair<int, int> overlaps[] = {{2, 0},  {4, 1},   {8, 2}, {16, 3}, {32, 4},
                                            {64, 5}, {128, 1}, {0, 1}, {-8, 1}};
    for (auto [factor, index] : overlaps)
        EXPECT_EQ (overlapFactorToIndex (factor), index) << factor;

    // Values near a list entry, such as 0.9505, still find it. Values off the list, such as -1,
    // land on index 2, Med.
    const std::pair<float, int> decays[] = {{0.0f, 0},    {0.85f, 1}, {0.9505f, 2}, {0.99f, 3},
                                            {0.9965f, 4}, {0.9f, 2},  {-1.0f, 2}};
    for (auto [decay, index] : decays)
        EXPECT_EQ (decayToIndex (decay), index) << decay;

    // 3.005 still matches +3. Values off the list, such as 2 and 7, fall to index 0, flat.
    const std::pair<float, int> slopes[] = {{0.0f, 0}, {1.5f, 1}, {3.005f, 2}, {4.5f, 3},
                                            {6.0f, 4}, {2.0f, 0}, {7.0f, 0}};
    for (auto [slope, index] : slopes)
        EXPECT_EQ (slopeToIndex (slope), index) << slope;
}

// The same hint is painted in both themes at scales 1 and 2. Every region is given in logical
// units and mapped into image pixels by region().
TEST (HintBar, DrawsKeysBrightTextDimAndOnlyTheLabelsOfVisiblePills)
{
    ScopedThemeState restoreTheme;
    auto look = getSharedLnfHolder();
    using namespace PixelProbes;

    struct Case
    {
        const char* name;
        HintManager::HintContent hint;
        bool controls;
    };
    const Case cases[] = {
        {"a hover hint beside the pills", {"CLICK | KEY Tab", "Cycle channel mode"}, true},
        {"a long status with the pills hidden",
         {"CLICK | KEY E", "Saved to /home/user/Pictures/Tessarin/Tessarin-20240101-120000.png and more text "
                           "that runs on past where the pills would start"},
         false},
    };

    for (auto themeId : {Theme::dark, Theme::light})
        for (const auto& c : cases)
            for (auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (juce::String (c.name) + ", theme " + juce::String (themeId) + ", scale " +
                              juce::String (scale));
                Theme::applyTheme (themeId);
                DisplayState state;
                HintBar bar {state};
                bar.setBounds (0, 0, 1100, 24);
                bar.setHint (c.hint);
                bar.setControlsVisible (c.controls);
                const auto image = ComponentRender::paint (bar, scale);
                const auto background = juce::Colour (Theme::background);
                // Maps a logical x span over the full 24-px height into image pixels. At scale 2,
                // x 12 width 10 becomes 24..44 by 0..48.
                const auto region = [scale] (float x, float width)
                {
                    return juce::Rectangle<float> (x, 0.0f, width, 24.0f)
                        .transformedBy (juce::AffineTransform::scale (scale))
                        .getSmallestIntegerContainer();
                };

                // The key label and its two blanks, in the bold face, then the text.
                const auto bold = Typography::makeFont (12.0f * Theme::textScale).boldened();
                const auto keysWidth = Typography::stringWidth (bold, c.hint.keys);
                // The text starts after the keys plus two blanks, measured in the bold face. The
                // extra 1.0 at the next line keeps the text region clear of the last key pixel.
                const auto textStart = 12.0f + Typography::stringWidth (bold, c.hint.keys + "  ");
                const auto keys = region (12.0f, keysWidth);
                const auto text = region (textStart + 1.0f, 300.0f);

                EXPECT_TRUE (holds (image, keys, juce::Colour (Theme::textBright)))
                    << "the key label is bright";
                EXPECT_FALSE (holds (image, text, juce::Colour (Theme::textBright)));
                EXPECT_TRUE (holds (image, text, juce::Colour (Theme::textDim))) << "the text is dim";
                // Columns 0..11 hold no ink.
                EXPECT_EQ (inkCount (image, region (0.0f, 11.0f), background), 0)
                    << "the line starts at x 12";

                // Labels right-aligned in their areas, only beside visible pills.
                for (int i = 0; i < 5; ++i)
                {
                    const auto label = bar.getLabelArea (i).toFloat();
                    const auto labelRegion = region (label.getX(), label.getWidth());
                    if (c.controls)
                    {
                        EXPECT_TRUE (holds (image, labelRegion, juce::Colour (Theme::textDim))) << i;
                        // The label's ink reaches to within 3 units of its area's right edge,
                        // scaled to image pixels.
                        EXPECT_GE (inkBounds (image, labelRegion, background).getRight(),
                                   juce::roundToInt ((label.getRight() - 3.0f) * scale))
                            << "right-aligned " << i;
                    }
                }

                // With the pills hidden the hint line runs on to 12 short of the right edge.
                if (!c.controls)
                {
                    // Span 600..1076 is where the pills would stand, so ink there means the long
                    // status spilled into it.
                    EXPECT_GT (inkCount (image, region (600.0f, 476.0f), background), 0)
                        << "the text uses the pills' room";
                }
                // The last 12 units stay background whether or not the pills show.
                EXPECT_EQ (inkCount (image, region (1088.0f, 12.0f), background), 0);
            }
}

TEST (HintBar, AnEmptyHintDrawsOnlyTheBackgroundAndLabels)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);
    auto look = getSharedLnfHolder();

    DisplayState state;
    HintBar bar {state};
    bar.setBounds (0, 0, 1100, 24);
    const auto line = bar.getHintLineBounds();
    const auto background = juce::Colour (Theme::background);

    const auto inkInLine = [&]
    {
        const auto image = ComponentRender::paint (bar);
        int ink = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = line.getX(); x < line.getRight(); ++x)
                ink += near (pixel (image, x, y), background, 2) ? 0 : 1;
        return ink;
    };

    EXPECT_EQ (inkInLine(), 0);

    // With the key label empty the text starts at the line's left edge.
    bar.setHint ({"", "To see tooltips"});
    const auto image = ComponentRender::paint (bar);
    int firstInk = -1;
    // The scan stops at x 200, before any label. Tolerance 40 ignores faint edge pixels, so the
    // first strong ink must fall at 12..14.
    for (int x = 0; x < 200 && firstInk < 0; ++x)
        for (int y = 0; y < 24; ++y)
            if (!near (pixel (image, x, y), background, 40))
            {
                firstInk = x;
                break;
            }
    EXPECT_GE (firstInk, 12);
    EXPECT_LE (firstInk, 14);
}

TEST (HintBar, PillsShowTheModelAndAChoiceInAMenuGoesToItAndIsStored)
{
    OfflineHome home;
    DisplayState state;
    HintBar bar {state};
    auto pills = pillsOf (bar);

    // A pick, as the pill's menu makes it: the model takes the value and stores it, the user's.
    struct Pick
    {
        DropdownPill& pill;
        int index;
        std::function<bool()> modelTookIt;
    };
    // FFT index 8 is 65536, order 16. Overlap index 5 is 64x. Slope index 1 is +1.5. Smoothing
    // index 3 is the fourth entry, mode 3.
    const Pick picks[] {
        {pills.fftSizePill, 8, [&] { return state.get (DisplayValues::fftOrder) == 16; }},
        {pills.overlapPill, 5, [&] { return state.get (DisplayValues::overlapFactor) == 64; }},
        {pills.decayPill, 4, [&] { return state.get (DisplayValues::curveDecay) == 0.997f; }},
        {pills.slopePill, 1, [&] { return state.get (DisplayValues::slope) == 1.5f; }},
        {pills.smoothingPill, 3, [&] { return state.get (DisplayValues::smoothingMode) == 3; }},
    };
    for (const auto& pick : picks)
    {
        // Sets the selection and then fires onSelect, in the order a menu pick makes them.
        pick.pill.setSelectedIndex (pick.index);
        pick.pill.onSelect (pick.index);
        EXPECT_TRUE (pick.modelTookIt()) << pick.index;
    }
    const auto stored = [] (const char* key) { return SettingsStore::open()->getValue (key); };
    EXPECT_EQ (stored ("fftOrder"), "16");
    EXPECT_EQ (stored ("overlapFactor"), "64");
    EXPECT_EQ (stored ("smoothingMode"), "3");
    EXPECT_NEAR (stored ("slopeDb").getDoubleValue(), 1.5, 1.0e-6);
    // Taken after the picks, so the comparison at the end can show that restores write nothing.
    const auto fileAfterPicks = SettingsStore::getSettingsFile().loadFileAsString();

    // Values from elsewhere (a restored state) show on the pills, as their nearest choice, and
    // store nothing.
    state.restore (DisplayValues::fftOrder, 9);
    state.restore (DisplayValues::overlapFactor, 12);
    state.restore (DisplayValues::curveDecay, 0.5f);
    state.restore (DisplayValues::slope, 4.5f);
    state.restore (DisplayValues::smoothingMode, 1);
    EXPECT_EQ (pills.fftSizePill.getSelectedIndex(), 1);
    EXPECT_EQ (pills.overlapPill.getSelectedIndex(), 1) << "off the list: 4x";
    EXPECT_EQ (pills.decayPill.getSelectedIndex(), 2) << "off the list: Med";
    EXPECT_EQ (pills.slopePill.getSelectedIndex(), 3);
    EXPECT_EQ (pills.smoothingPill.getSelectedIndex(), 1);
    EXPECT_EQ (fileAfterPicks, SettingsStore::getSettingsFile().loadFileAsString());
}

} // namespace HintBarTests

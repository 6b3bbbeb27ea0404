/*
 * Drives LufsMeterPanel through its public accessors and timerCallback, mostly over FakeLufsSource
 * in a fixture sized like the editor's meter column. The tests cover polling, texts and colours
 * per unit, reset requests, setter clamping, the unit pills, the draggable LU target label and
 * hover hints through a recording HintManager. They also check layout geometry and the rendered
 * pixels of the level bar, target line, ticks and markers. Two threaded tests run a real
 * TessarinAudioProcessor with the panel registered as an audio sink. Pixel checks recompute the
 * bar's track geometry in Track, which has to match how the panel draws it.
 */
#include "../../core/ProcessorTestSupport.h"
#include "ComponentRender.h"
#include "FakeLufsSource.h"
#include "OfflineHome.h"
#include "PixelProbes.h"
#include "ScopedSkinPicture.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "TestSignals.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/meters/LufsMeterPanel.h"
#include "ui/common/HintManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** A panel over a fake source, laid out at a size of the editor's meter column. */
struct LufsPanelFixture
{
    // Width and height default to 180 by 484; several tests pass other sizes to reach other header
    // and row layouts.
    explicit LufsPanelFixture (int width = 180, int height = 484)
    {
        panel.setSize (width, height);
        panel.setVisible (true);
    }

    FakeLufsSource source;
    // Declared after source, so the source is built before the panel that is constructed from it
    // and destroyed after it.
    LufsMeterPanel panel {source};
};

/** Records what the hint bar would show. */
struct HintRecorder
{
    HintRecorder()
    {
        // Each hint is stored as keys, a colon and the text, the form the tests compare against.
        hints.setListener ([this] (const HintManager::HintContent& c) { shown = c.keys + ": " + c.text; });
    }

    HintManager hints;
    juce::String shown;
};

juce::Point<float> centreOf (juce::Rectangle<int> r)
{
    return r.getCentre().toFloat();
}

/** A drag event that started at `from` and is now at `to`. */
void dragTo (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    // The event is created at from and moved to to, so the panel sees a drag whose press position
    // is from. mouseDrag is called directly on the component.
    c.mouseDrag (SyntheticMouse::event (c, from, SyntheticMouse::leftButton()).withNewPosition (to));
}

// Counts the unit pills that are toggled on; the tests expect exactly one at any time.
int pillsOn (LufsMeterPanel& panel)
{
    int on = 0;
    for (auto u : {LoudnessUnit::lufs, LoudnessUnit::lu, LoudnessUnit::dbfs})
        on += panel.getUnitPill (u).getToggleState() ? 1 : 0;
    return on;
}
} // namespace

TEST (LufsMeterPanel, PollsEveryShownValueOnEachTick)
{
    LufsPanelFixture f;
    f.source.results.shortTerm = -12.0f;
    f.source.results.rmsMax = -3.0f;
    // A direct timerCallback stands in for one timer tick, so polling needs no running message
    // loop.
    f.panel.timerCallback();
    EXPECT_EQ (f.panel.getReadings().shortTermLufs, -12.0f);
    EXPECT_EQ (f.panel.getReadings().rmsMaxDb, -3.0f);

    f.source.results.shortTerm = -100.0f; // the meter was reset
    f.panel.timerCallback();
    // Maximum row 0 reads -- because momentaryMax has stayed at its -100 default. unusedCalls must
    // still be 0 after both ticks.
    EXPECT_EQ (f.panel.getMaxRowValue (0).valueText, "--");
    EXPECT_EQ (f.panel.getReadings().shortTermLufs, -100.0f);
    EXPECT_EQ (f.source.unusedCalls, 0);
}

TEST (LufsMeterPanel, ShowsTheSourcesValuesInTheChosenUnitAndColour)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark); // "good" is the built-in green
    const auto red = juce::Colour (0xFFCC4444u), amber = juce::Colour (0xFFD9881Fu),
               good = juce::Colour (0xFF2EA862u), dim = juce::Colour (Theme::textDim);

    FakeLufsSource::Results running;
    running.shortTerm = -20.04f, running.integrated = -13.96f, running.momentaryMax = -7.5f;
    running.shortTermMax = -0.4f, running.peakMax = 0.0f, running.rms = -23.01f;
    running.integratedRms = -16.0f, running.rmsMomentaryMax = -12.0f, running.rmsMax = -1.0f;

    struct Case
    {
        const char* name;
        LoudnessUnit unit;
        float target;
        FakeLufsSource::Results results;
        const char *shortTerm, *integrated, *momentaryMax, *shortTermMax, *unitText;
        juce::Colour shortTermColour, integratedColour, momentaryMaxColour, shortTermMaxColour;
    };
    // With a -14 target in LU, integrated -13.96 is +0.04 and prints +0.0, and shortTermMax -0.4
    // prints +13.6 in red. Against -23, -20.04 prints +3.0. In dBFS the RMS fields are shown, and
    // rms -23.01 is dim because it lies below -23. The empty results in the last case leave
    // everything at -100, so every row is -- and dim.
    const Case cases[] {
        {"absolute loudness", LoudnessUnit::lufs, -14.0f, running, "-20.0", "-14.0", "-7.5", "-0.4", "LUFS",
         good, good, amber, red},
        // Texts relative to the target, colours still by the absolute loudness.
        {"relative to -14", LoudnessUnit::lu, -14.0f, running, "-6.0", "+0.0", "+6.5", "+13.6", "LU", good,
         good, amber, red},
        {"relative to -23", LoudnessUnit::lu, -23.0f, running, "+3.0", "+9.0", "+15.5", "+22.6", "LU", good,
         good, amber, red},
        {"unweighted RMS", LoudnessUnit::dbfs, -14.0f, running, "-23.0", "-16.0", "-12.0", "-1.0", "dBFS",
         dim, good, good, red},
        {"no value yet", LoudnessUnit::lu, -14.0f, {}, "--", "--", "--", "--", "LU", dim, dim, dim, dim},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fixture for each case, so unit, target and readings cannot carry over between
        // cases.
        LufsPanelFixture f;
        f.panel.setUnit (c.unit);
        f.panel.setTarget (c.target);
        f.source.results = c.results;
        f.panel.timerCallback();

        const auto shortTerm = f.panel.getReadoutRow (0), integrated = f.panel.getReadoutRow (1);
        const auto momentaryMax = f.panel.getMaxRowValue (0), shortTermMax = f.panel.getMaxRowValue (1);
        EXPECT_EQ (shortTerm.valueText, c.shortTerm);
        EXPECT_EQ (integrated.valueText, c.integrated);
        EXPECT_EQ (momentaryMax.valueText, c.momentaryMax);
        EXPECT_EQ (shortTermMax.valueText, c.shortTermMax);
        for (const auto& row : {shortTerm, integrated, momentaryMax, shortTermMax})
            EXPECT_EQ (row.unitText, c.unitText) << row.label;
        EXPECT_EQ (shortTerm.colour, c.shortTermColour);
        EXPECT_EQ (integrated.colour, c.integratedColour);
        EXPECT_EQ (momentaryMax.colour, c.momentaryMaxColour);
        EXPECT_EQ (shortTermMax.colour, c.shortTermMaxColour);

        // The peak maximum does not depend on the unit: exactly 0 dBFS is red.
        const auto peak = f.panel.getMaxRowValue (2);
        // peakMax 0 is exactly at the red limit; in the empty case it stays -100 and prints --.
        EXPECT_EQ (peak.valueText, c.results.peakMax > -99.5f ? "0.0" : "--");
        EXPECT_EQ (peak.colour, c.results.peakMax > -99.5f ? red : dim);
    }
}

TEST (LufsMeterPanel, ResetClearsTheMaximaFromTheNextPoll)
{
    LufsPanelFixture f;
    f.source.results.momentaryMax = -6.0f, f.source.results.shortTermMax = -8.0f,
    f.source.results.peakMax = -1.5f;
    f.panel.timerCallback();
    // Selecting maximum row 0 lets the last check show that a reset leaves the user's selection
    // alone.
    SyntheticMouse::click (f.panel, centreOf (f.panel.getMaxRowArea (0)));
    ASSERT_EQ (f.panel.getMaxRowValue (0).valueText, "-6.0");

    SyntheticMouse::click (f.panel.getResetButton(), centreOf (f.panel.getResetButton().getLocalBounds()));
    // The click only forwards a request to the source. The panel's texts change only once a later
    // poll sees cleared results.
    ASSERT_EQ (f.source.resetRequests.load(), 1);
    // Until the meter has cleared, the panel keeps showing what it last polled.
    EXPECT_EQ (f.panel.getMaxRowValue (0).valueText, "-6.0");

    f.source.results = {}; // the audio thread's next block
    f.panel.timerCallback();
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (f.panel.getMaxRowValue (k).valueText, "--") << k;
        EXPECT_FALSE (f.panel.getMaxRowValue (k).valid) << k;
    }
    EXPECT_EQ (f.panel.getSelectedMaxRow(), 0); // the selection is the user's, not the meter's
}

TEST (LufsMeterPanel, SettersKeepRangeAndTargetValid)
{
    struct Range
    {
        float min, max, expectedMin, expectedMax;
    };
    // The cases imply three rules. Non-finite ends fall back to -15 and 2. The minimum is held at
    // -60 or above and the maximum at 12 or below. The span is at least 6 dB, so 6 to 0 becomes 6
    // to 12 and -20 to -17 becomes -20 to -14.
    const Range ranges[] {
        {6.0f, 0.0f, 6.0f, 12.0f},
        {-100.0f, 100.0f, -60.0f, 12.0f},
        {notANumber, notANumber, -15.0f, 2.0f},
        {-20.0f, -17.0f, -20.0f, -14.0f},
        {-30.0f, infinity, -30.0f, 2.0f},
        {-infinity, -5.0f, -15.0f, -5.0f},
    };
    for (const auto& r : ranges)
    {
        LufsPanelFixture f;
        f.panel.setScaleRange (r.min, r.max);
        EXPECT_EQ (f.panel.getScaleMin(), r.expectedMin) << r.min << ", " << r.max;
        EXPECT_EQ (f.panel.getScaleMax(), r.expectedMax) << r.min << ", " << r.max;
    }

    // Targets are held between -40 and 0. A non-finite target becomes -7 rather than keeping the
    // previous -20 set below.
    const std::pair<float, float> targets[] {
        {3.0f, 0.0f}, {-41.0f, -40.0f}, {infinity, -7.0f}, {notANumber, -7.0f}, {-14.5f, -14.5f}};
    for (auto [value, expected] : targets)
    {
        LufsPanelFixture f;
        // A valid -20 is set first, so the cases with non-finite values show they do not simply
        // keep the last target.
        f.panel.setTarget (-20.0f);
        f.panel.setTarget (value);
        EXPECT_EQ (f.panel.getTarget(), expected) << value;
    }
}

TEST (LufsMeterPanel, OnlyATargetChangeInUnitLuLaysThePanelOutAgain)
{
    LufsPanelFixture f;
    const juce::Rectangle<int> moved (0, 0, 1, 1);
    // The reset button is moved by hand, so a re-layout shows up as the button returning to
    // getResetArea.
    auto& reset = f.panel.getResetButton();

    f.panel.setTarget (-14.0f); // unit LUFS: no re-layout
    reset.setBounds (moved);
    f.panel.setTarget (-12.0f);
    EXPECT_EQ (reset.getBounds(), moved);

    f.panel.setUnit (LoudnessUnit::lu);
    reset.setBounds (moved);
    f.panel.setTarget (-12.0f); // unchanged
    EXPECT_EQ (reset.getBounds(), moved);
    f.panel.setTarget (-11.0f);
    EXPECT_EQ (reset.getBounds(), f.panel.getResetArea());
    // After the re-layout, the LUFS pill's tooltip names the new target, -11.0 LUFS.
    EXPECT_TRUE (f.panel.getUnitPill (LoudnessUnit::lufs).getTooltip().contains ("-11.0 LUFS"));
}

TEST (LufsMeterPanel, UnitPillsActAsOneChoice)
{
    LufsPanelFixture f;
    std::vector<LoudnessUnit> reported;
    // Records only the changes made by clicking; setUnit from code must not add to this list.
    f.panel.onUnitChanged = [&] (LoudnessUnit u) { reported.push_back (u); };
    ASSERT_EQ (f.panel.getUnit(), LoudnessUnit::lufs);
    ASSERT_TRUE (f.panel.getUnitPill (LoudnessUnit::lufs).getToggleState());

    auto& lu = f.panel.getUnitPill (LoudnessUnit::lu);
    // (5, 5) lies inside the pill, so the click lands on it.
    SyntheticMouse::click (lu, {5.0f, 5.0f});
    EXPECT_EQ (f.panel.getUnit(), LoudnessUnit::lu);
    EXPECT_EQ (reported, std::vector<LoudnessUnit> {LoudnessUnit::lu});
    EXPECT_TRUE (lu.getToggleState());
    EXPECT_EQ (pillsOn (f.panel), 1);

    SyntheticMouse::click (lu, {5.0f, 5.0f}); // the shown unit again: nothing
    EXPECT_EQ (reported.size(), 1u);
    EXPECT_EQ (pillsOn (f.panel), 1);

    // Set from outside (the Meters page, start-up): the pills follow, no callback.
    f.panel.setUnit (LoudnessUnit::dbfs);
    EXPECT_TRUE (f.panel.getUnitPill (LoudnessUnit::dbfs).getToggleState());
    EXPECT_EQ (pillsOn (f.panel), 1);
    EXPECT_EQ (reported.size(), 1u);
}

TEST (LufsMeterPanel, ResetButtonRequestsAResetFromTheSource)
{
    LufsPanelFixture f;
    auto& reset = f.panel.getResetButton();
    EXPECT_EQ (reset.getName(), "LufsReset");
    SyntheticMouse::click (reset, centreOf (reset.getLocalBounds()));
    EXPECT_EQ (f.source.resetRequests.load(), 1);
}

TEST (LufsMeterPanel, DraggingTheTargetLabelMovesTheTargetInHalfSteps)
{
    // 180 wide: the label needs its own row under the header; 320 wide: it fits the header.
    for (int width : {180, 320})
    {
        SCOPED_TRACE (width);
        LufsPanelFixture f (width, 484);
        HintRecorder hints;
        f.panel.setHintManager (&hints.hints);
        f.panel.setUnit (LoudnessUnit::lu);
        f.panel.setTarget (-14.0f);
        ASSERT_TRUE (f.panel.isTargetLabelVisible());

        std::vector<float> reported;
        f.panel.onTargetChanged = [&] (float t) { reported.push_back (t); };
        const auto start = centreOf (f.panel.getTargetArea());
        SyntheticMouse::move (f.panel, start);
        SyntheticMouse::down (f.panel, start);

        // Moving up (negative dy) raises the target and moving down lowers it, in 0.5 steps. A 1
        // px move changes nothing. Only real changes are reported, so the second -14.5, at dy 2,
        // does not fire again.
        const std::pair<float, float> drags[] {{-1.0f, -14.0f}, {-2.0f, -13.5f}, {-6.0f, -13.0f},
                                               {4.0f, -14.5f},  {2.0f, -14.5f},  {0.0f, -14.0f}};
        for (auto [dy, expected] : drags)
        {
            dragTo (f.panel, start, start.translated (0.0f, dy));
            EXPECT_EQ (f.panel.getTarget(), expected) << "dy " << dy;
        }
        EXPECT_EQ (reported, (std::vector<float> {-13.5f, -13.0f, -14.5f, -14.0f}));
        // While dragging, the hint names the current target and the cursor shows up-down resizing.
        EXPECT_EQ (hints.shown, "DRAG: LU target -14.0 LUFS  |  also in Meters tab");
        EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
        SyntheticMouse::up (f.panel, start);
    }
}

TEST (LufsMeterPanel, ATargetPinnedAtItsLimitFiresNothing)
{
    LufsPanelFixture f (320, 484);
    HintRecorder hints;
    f.panel.setHintManager (&hints.hints);
    f.panel.setUnit (LoudnessUnit::lu);
    // 0 is the top of the target range, so an upward drag has nowhere to go.
    f.panel.setTarget (0.0f);
    int calls = 0;
    f.panel.onTargetChanged = [&] (float) { ++calls; };

    const auto start = centreOf (f.panel.getTargetArea());
    SyntheticMouse::down (f.panel, start);
    // Cleared after the press, so only what the drag itself shows is checked.
    hints.shown.clear();
    dragTo (f.panel, start, start.translated (0.0f, -40.0f));
    EXPECT_EQ (f.panel.getTarget(), 0.0f);
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (hints.shown.isEmpty());
}

TEST (LufsMeterPanel, TargetLabelIsDraggableOnlyInUnitLu)
{
    LufsPanelFixture f (320, 484);
    f.panel.setTarget (-14.0f);
    int calls = 0;
    f.panel.onTargetChanged = [&] (float) { ++calls; };

    for (auto u : {LoudnessUnit::lufs, LoudnessUnit::dbfs})
    {
        f.panel.setUnit (u);
        EXPECT_FALSE (f.panel.isTargetLabelVisible());
        // In LUFS and dBFS the label is hidden, so a drag over its would-be area must leave the
        // target at -14 and fire nothing.
        const auto start = centreOf (f.panel.getTargetArea());
        SyntheticMouse::down (f.panel, start);
        dragTo (f.panel, start, start.translated (0.0f, -20.0f));
        SyntheticMouse::up (f.panel, start);
    }
    EXPECT_EQ (f.panel.getTarget(), -14.0f);
    EXPECT_EQ (calls, 0);

    // A column too narrow for even the shortest label: no label, nothing to grab.
    LufsPanelFixture narrow (30, 484);
    narrow.panel.setUnit (LoudnessUnit::lu);
    EXPECT_FALSE (narrow.panel.isTargetLabelVisible());
}

TEST (LufsMeterPanel, HoverHintsNameWhatIsUnderThePointer)
{
    LufsPanelFixture f (320, 484);
    HintRecorder hints;
    f.panel.setHintManager (&hints.hints);
    f.panel.setTarget (-16.0f);
    // Row 3 is away from the target label, so it serves as the neutral hover spot.
    const auto elsewhere = centreOf (f.panel.getRowArea (3));

    SyntheticMouse::enter (f.panel, elsewhere);
    // The general hint depends on the unit: LUFS names the windows and LRA, while dBFS describes
    // RMS.
    EXPECT_EQ (hints.shown, "HOVER: M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342");
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    f.panel.setUnit (LoudnessUnit::dbfs);
    SyntheticMouse::exit (f.panel, elsewhere);
    // Leaving the panel withdraws its entry, so the manager holds no hints.
    EXPECT_TRUE (hints.hints.getEntries().empty());
    SyntheticMouse::enter (f.panel, elsewhere);
    EXPECT_EQ (hints.shown, "HOVER: dBFS = RMS  |  S=3s  |  I=mean > -70");

    f.panel.setUnit (LoudnessUnit::lu);
    SyntheticMouse::move (f.panel, centreOf (f.panel.getTargetArea()));
    EXPECT_EQ (hints.shown, "DRAG: LU target -16.0 LUFS  |  also in Meters tab");
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    // Moving between the target label and elsewhere replaces the panel's one entry rather than
    // adding a second.
    EXPECT_EQ (hints.hints.getEntries().size(), 1u);

    SyntheticMouse::move (f.panel, elsewhere);
    EXPECT_EQ (hints.shown, "HOVER: M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342");
    EXPECT_EQ (hints.hints.getEntries().size(), 1u);

    SyntheticMouse::exit (f.panel, elsewhere);
    EXPECT_TRUE (hints.hints.getEntries().empty());
    EXPECT_EQ (f.panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    SyntheticMouse::enter (f.panel, elsewhere);
    f.panel.setHintManager (nullptr); // the panel withdraws on destruction whatever it holds
}

TEST (LufsMeterPanel, DestructionWithdrawsTheHint)
{
    HintRecorder hints;
    {
        // The fixture goes out of scope while the pointer is still over the panel, so only the
        // destructor can withdraw the hint.
        LufsPanelFixture f;
        f.panel.setHintManager (&hints.hints);
        SyntheticMouse::enter (f.panel, {20.0f, 200.0f});
        ASSERT_EQ (hints.hints.getEntries().size(), 1u);
    }
    EXPECT_TRUE (hints.hints.getEntries().empty());
}

TEST (LufsMeterPanel, PressingAMaximumRowTogglesItsSelection)
{
    LufsPanelFixture f;
    const auto row = [&] (int k) { return centreOf (f.panel.getMaxRowArea (k)); };

    // Clicking the selected row again clears the selection to -1. Clicking row 2 and then row 0
    // leaves row 0 selected.
    SyntheticMouse::click (f.panel, row (1));
    EXPECT_EQ (f.panel.getSelectedMaxRow(), 1);
    SyntheticMouse::click (f.panel, row (1));
    EXPECT_EQ (f.panel.getSelectedMaxRow(), -1);
    SyntheticMouse::click (f.panel, row (2));
    SyntheticMouse::click (f.panel, row (0));
    EXPECT_EQ (f.panel.getSelectedMaxRow(), 0);

    f.panel.setUnit (LoudnessUnit::dbfs); // survives a unit change
    EXPECT_EQ (f.panel.getSelectedMaxRow(), 0);

    // A click outside the maximum rows leaves the selection as it was.
    SyntheticMouse::click (f.panel, centreOf (f.panel.getRowArea (4))); // elsewhere: nothing
    EXPECT_EQ (f.panel.getSelectedMaxRow(), 0);
}

TEST (LufsMeterPanel, LayoutGrowsTheRowsWithTheBody)
{
    struct Case
    {
        int height;
        int maxRow, bigRow, smallRow, gap;
    };
    // Body height = panel height - 57 (edges 12, header 22, rule 11, body margins 12).
    const Case cases[] {
        {400, 34, 44, 35, 8}, {436, 34, 44, 35, 8}, {495, 40, 50, 40, 12}, {1084, 40, 50, 40, 12}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        LufsPanelFixture f (320, c.height);
        EXPECT_EQ (f.panel.getMaxRowArea (0).getHeight(), c.maxRow);
        EXPECT_EQ (f.panel.getMaxRowArea (1).getY(), f.panel.getMaxRowArea (0).getY() + c.maxRow + 3);
        EXPECT_EQ (f.panel.getRowArea (0).getHeight(), c.bigRow);
        EXPECT_EQ (f.panel.getRowArea (1).getHeight(), c.bigRow);
        EXPECT_EQ (f.panel.getRowArea (2).getY(), f.panel.getRowArea (1).getBottom() + c.gap);
        EXPECT_EQ (f.panel.getRowArea (6).getHeight(), c.smallRow);
        EXPECT_EQ (f.panel.getMaxArea().getBottom(), c.height - 12);
        EXPECT_EQ (f.panel.getBarArea(), juce::Rectangle<int> (6, 45, 48, c.height - 57));
        EXPECT_EQ (f.panel.getSeparatorY(), 33);
    }
}

TEST (LufsMeterPanel, HeaderLayout)
{
    LufsPanelFixture f (160, 484); // the narrowest meter column
    const auto& lufs = f.panel.getUnitPill (LoudnessUnit::lufs);
    // The reset button sits 6 from the right edge: 160 - 6 - 18 = 136.
    EXPECT_EQ (f.panel.getResetArea(), juce::Rectangle<int> (136, 8, 18, 18));
    EXPECT_EQ (f.panel.getPillArea (0).getX(), 6);
    EXPECT_EQ (f.panel.getPillArea (1).getX(), f.panel.getPillArea (0).getRight() + 4);
    EXPECT_EQ (f.panel.getPillArea (2).getX(), f.panel.getPillArea (1).getRight() + 4);
    EXPECT_EQ (lufs.getBounds(), f.panel.getPillArea (0));
    EXPECT_EQ (f.panel.getPillArea (0).getHeight(), 22);

    // In unit LU the label that does not fit the header gets its own row below the rule,
    // starting where the text inside the "LUFS" pill starts.
    f.panel.setUnit (LoudnessUnit::lu);
    EXPECT_TRUE (f.panel.isTargetLabelVisible());
    const auto target = f.panel.getTargetArea();
    // At 160 wide the LU label moves to its own row at y 39, and the bar starts 6 below that row.
    EXPECT_EQ (target.getY(), 39);
    EXPECT_EQ (target.getX(), 14);
    EXPECT_EQ (f.panel.getBarArea().getY(), 39 + target.getHeight() + 6);

    // A little wider, the shortest variant fits the header beside the pills.
    LufsPanelFixture wider (180, 484);
    wider.panel.setUnit (LoudnessUnit::lu);
    EXPECT_EQ (wider.panel.getTargetArea().getY(), 6);
    // At 180 wide the label fits into the header at y 6, but only in its shortest form, the bare
    // default target -7.0. At 320 wide the full text fits.
    EXPECT_EQ (wider.panel.chooseTargetText (wider.panel.getTargetArea().getWidth()), "-7.0");
    EXPECT_EQ (wider.panel.getBarArea().getY(), 45);
    LufsPanelFixture wide (320, 484);
    wide.panel.setUnit (LoudnessUnit::lu);
    EXPECT_EQ (wide.panel.chooseTargetText (wide.panel.getTargetArea().getWidth()), "TARGET -7.0 LUFS");

    // Too narrow for the three pills: they shrink in proportion.
    LufsPanelFixture narrow (120, 484);
    // The space left for the pills is 82: the width minus 6 px edges on both sides, the 18 px
    // reset button and two 4 px gaps. Rounding each shrunk pill may lose up to 1 px, hence the
    // bound of available - 3.
    const int available = 120 - 12 - 18 - 8;
    const int total = narrow.panel.getPillArea (0).getWidth() + narrow.panel.getPillArea (1).getWidth() +
                      narrow.panel.getPillArea (2).getWidth();
    EXPECT_LE (total, available);
    EXPECT_GE (total, available - 3);
}

TEST (LufsMeterPanel, ScaleStepKeepsLabelsApart)
{
    struct Case
    {
        float range, track;
        int step;
    };
    // 17 dB over 300 px gives steps of 1, and 72 dB gives 5. Over 100 px, 72 dB gives 20, and over
    // 40 px it stays at 20 rather than growing. A zero range still yields 1, and 6 dB over 40 px
    // gives 3.
    const Case cases[] {{17.0f, 300.0f, 1}, {72.0f, 300.0f, 5}, {72.0f, 100.0f, 20},
                        {72.0f, 40.0f, 20}, {0.0f, 300.0f, 1},  {6.0f, 40.0f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ (LufsMeterPanel::chooseScaleStep (c.range, c.track), c.step)
            << c.range << " over " << c.track;
}

TEST (LufsMeterPanel, LevelBarFillsUpToTheValueInTheTraceColour)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    LufsPanelFixture f (180, 484);
    f.panel.setScaleRange (-20.0f, 0.0f);
    f.source.results.shortTerm = -10.0f; // half way up
    f.source.results.rms = -19.0f;
    f.panel.timerCallback();

    const auto bar = f.panel.getBarArea();
    // The track starts 32 px into the bar and is 34 px narrower than it; x is the track's middle
    // column.
    const int x = bar.getX() + 32 + (bar.getWidth() - 34) / 2;
    // The track is inset 6 px at the top and bottom, as Track below recomputes.
    const int top = bar.getY() + 6, bottom = bar.getBottom() - 6;
    const int middle = (top + bottom) / 2;

    auto image = ComponentRender::paint (f.panel);
    // -10 is half of -20..0, so the fill reaches the middle: 4 px below it is filled, and 4 px
    // above it is not.
    EXPECT_EQ (image.getPixelAt (x, middle + 4), juce::Colour (Theme::primaryTrace));
    EXPECT_NE (image.getPixelAt (x, middle - 4), juce::Colour (Theme::primaryTrace));

    f.panel.setUnit (LoudnessUnit::dbfs); // the bar shows the RMS now
    image = ComponentRender::paint (f.panel);
    EXPECT_NE (image.getPixelAt (x, middle + 4), juce::Colour (Theme::primaryTrace));
    // In dBFS the bar follows rms -19, which is 1 dB above the floor, about 20.75 px on this 415
    // px track. So the fill reaches 3 px above the bottom but not the middle.
    EXPECT_EQ (image.getPixelAt (x, bottom - 3), juce::Colour (Theme::primaryTrace));

    f.source.results.rms = -100.0f; // no value: no fill at all
    f.panel.timerCallback();
    image = ComponentRender::paint (f.panel);
    // A -100 reading draws no fill at all, not even at the very bottom.
    EXPECT_NE (image.getPixelAt (x, bottom - 3), juce::Colour (Theme::primaryTrace));
}

// Threaded: the processor runs its service threads.
TEST (LufsMeterPanelThreaded, ShowsTheProcessorsMeterClearedByResetAndByPlaybackStart)
{
    OfflineHome home;
    TessarinAudioProcessor processor;
    ProcessorTestSupport::FakePlayHead playHead;
    processor.setPlayHead (&playHead);
    // Blocks of 480 samples at 48 kHz last 10 ms, so play (50, false) feeds half a second of
    // noise.
    processor.prepareToPlay (48000.0, 480);
    LufsMeterPanel panel (processor);
    // The panel is built on the processor's own loudness source and also receives its audio as a
    // sink.
    processor.addAudioSink (&panel, 0);

    int64_t seed = 1;
    const auto play = [&] (int blocks, bool playing)
    {
        playHead.info.setIsPlaying (playing);
        for (int i = 0; i < blocks; ++i)
        {
            auto block = TestSignals::makeNoise (2, 480, seed++, 0.5f);
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
        }
        panel.timerCallback();
    };

    play (50, false);
    EXPECT_NE (panel.getMaxRowValue (0).valueText, "--");
    EXPECT_NE (panel.getMaxRowValue (2).valueText, "--");

    panel.getResetButton().triggerClick(); // async click: run it
    // triggerClick is delivered asynchronously, so the dispatch loop has to run before the request
    // reaches the processor.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // One more block lets the meter act on the request, and the poll inside play then sees the
    // cleared maxima.
    play (1, false);
    EXPECT_EQ (panel.getMaxRowValue (0).valueText, "--");
    EXPECT_EQ (panel.getMaxRowValue (2).valueText, "--");

    play (49, false);
    ASSERT_NE (panel.getMaxRowValue (0).valueText, "--");
    processor.resetLoudnessOnPlay = true;
    // With resetLoudnessOnPlay set, the change from stopped to playing must clear both loudness
    // maxima.
    play (1, true); // stopped -> playing
    EXPECT_EQ (panel.getMaxRowValue (0).valueText, "--");
    EXPECT_EQ (panel.getMaxRowValue (1).valueText, "--");

    // The panel is declared after the processor, so it is destroyed first; removing the sink here
    // keeps the processor from holding a pointer to a destroyed panel.
    processor.removeAudioSink (&panel);
}

namespace
{
/** The meter bar's track as the panel draws it, and the y of a value on it. */
struct Track
{
    // Mirrors the panel's track inside the bar: 32 px from the left and 34 px narrower, 6 px in
    // from the top and bottom, with width and height clamped to zero.
    explicit Track (const LufsMeterPanel& panel)
        : bar (panel.getBarArea().toFloat())
        , x0 (bar.getX() + 32.0f)
        , top (bar.getY() + 6.0f)
        , width (juce::jmax (0.0f, bar.getWidth() - 34.0f))
        , height (juce::jmax (0.0f, bar.getHeight() - 12.0f))
        , min (panel.getScaleMin())
        , max (panel.getScaleMax())
    {
    }

    float yOf (float value) const
    {
        // Clamps to the scale and maps the minimum to the track's bottom and the maximum to its
        // top. For example, on -20..0 with height 415, -10 lands at top + 207.5.
        return top + height - (juce::jlimit (min, max, value) - min) / (max - min) * height;
    }

    juce::Colour fill() const
    {
        // The colour of bare track: the button fill composited over the theme background.
        return juce::Colour (Theme::background).overlaidWith (juce::Colour (Theme::buttonFill));
    }

    juce::Rectangle<float> bar;
    float x0, top, width, height, min, max;
};
} // namespace

TEST (LufsMeterPanel, TargetIsADashedLineInsideTheScaleAndAnArrowOutside)
{
    ScopedThemeState restore;
    using namespace PixelProbes;

    struct Case
    {
        const char* name;
        float target, scaleMin, scaleMax;
        int where; // 0 inside, 1 above, -1 below
    };
    const Case cases[] {{"inside", -10.0f, -20.0f, 0.0f, 0},
                        {"above the scale", -5.0f, -40.0f, -10.0f, 1},
                        {"below the scale", -30.0f, -20.0f, 0.0f, -1}};

    for (auto themeId : {Theme::dark, Theme::light})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", theme " + juce::String (themeId));
            Theme::applyTheme (themeId);
            LufsPanelFixture f (180, 484);
            f.panel.applyThemeColours();
            f.panel.setUnit (LoudnessUnit::lu);
            f.panel.setScaleRange (c.scaleMin, c.scaleMax);
            f.panel.setTarget (c.target);
            f.panel.timerCallback();
            const auto image = ComponentRender::paint (f.panel);
            const Track track (f.panel);
            const auto secondary = juce::Colour (Theme::secondaryTrace);
            const auto cx = track.x0 + track.width * 0.5f;
            const auto ty = track.yOf (c.target);

            if (c.where == 0)
            {
                // Dashes 3 on, 3 off across the track: inked and bare columns alternate.
                int runs = 0;
                bool inked = false;
                // The first and last pixel columns of the track are skipped, so the track's edges
                // are not counted as dashes.
                for (int x = (int) track.x0 + 1; x < (int) (track.x0 + track.width) - 1; ++x)
                {
                    const auto column = juce::Rectangle<int> (x, (int) std::floor (ty) - 1, 1, 3);
                    // A tolerance of 30 against the track fill, so smoothed pixels of bare track
                    // do not count as ink.
                    const auto now = inkCount (image, column, track.fill(), 30) > 0;
                    runs += now && !inked ? 1 : 0;
                    inked = now;
                }
                EXPECT_GE (runs, 2) << "a dashed line at y " << ty;
                EXPECT_TRUE (
                    holds (image, {(int) track.bar.getX(), juce::roundToInt (ty) - 7, 24, 14}, secondary))
                    << "the label beside it in the full colour";
            }
            else
            {
                // A triangle pointing out of the scale at the end the target lies beyond.
                const auto arrowColour = track.fill().overlaidWith (secondary.withAlpha ((juce::uint8) 0x99));
                // The probes sit 5 px inside the track at the end the target lies beyond, and at
                // the opposite end.
                const auto nearEnd = c.where > 0 ? track.top + 5.0f : track.top + track.height - 5.0f;
                const auto farEnd = c.where > 0 ? track.top + track.height - 5.0f : track.top + 5.0f;
                EXPECT_LE (distance (at (image, {cx, nearEnd}), arrowColour), 6);
                EXPECT_LE (distance (at (image, {cx, farEnd}), track.fill()), 2);
                EXPECT_EQ (distance (at (image, {cx, nearEnd + (c.where > 0 ? -5.5f : 5.5f)}), arrowColour) <=
                               6,
                           false)
                    << "the tip stops 1 short of the track's end";
                // Outside the scale, the label is drawn in the same faint alpha, but over the
                // panel background rather than the track.
                const auto labelColour =
                    juce::Colour (Theme::background).overlaidWith (secondary.withAlpha ((juce::uint8) 0x99));
                EXPECT_TRUE (
                    holds (image, {(int) track.bar.getX(), juce::roundToInt (ty) - 7, 24, 14}, labelColour))
                    << "the faint label pinned at that end";
            }
        }
}

TEST (LufsMeterPanel, ScaleTicksStepAlongTheTrackAndMakeRoomForTheTargetLabel)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::light);

    struct Case
    {
        const char* name;
        LoudnessUnit unit;
        float target, scaleMin, scaleMax;
        int hidden;
    };
    const Case cases[] {
        {"LU: the tick at the target line gives way to its label", LoudnessUnit::lu, -7.0f, -15.0f, 2.0f, 1},
        // Ticks step from the target: the first inside the scale lies 0.1 dB (2 px) above the
        // pinned label at the track's bottom.
        {"LU, target below the scale: the tick 2 px from its label", LoudnessUnit::lu, -20.9f, -20.0f, 0.0f,
         1},
        {"LUFS: no target on the scale, every tick drawn", LoudnessUnit::lufs, -7.0f, -15.0f, 2.0f, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LufsPanelFixture f (180, 484);
        f.panel.setUnit (c.unit);
        f.panel.setScaleRange (c.scaleMin, c.scaleMax);
        f.panel.setTarget (c.target);
        const auto image = ComponentRender::paint (f.panel);
        const Track track (f.panel);
        // In LU the ticks are counted from the target, so each tick value is k plus the target; in
        // LUFS they are counted from 0.
        const auto offset = c.unit == LoudnessUnit::lu ? c.target : 0.0f;
        const auto step = LufsMeterPanel::chooseScaleStep (track.max - track.min, track.height);
        const auto ty = track.yOf (c.target);

        int drawn = 0, hidden = 0;
        // k runs over the multiples of step that fall inside the scale after the offset. For LU at
        // -7 on -15..2, those are the multiples between -8 and 9, and k = 0 lands on the target.
        for (auto k = (int) std::ceil ((track.min - offset) / (float) step) * step;
             k <= (int) std::floor ((track.max - offset) / (float) step) * step; k += step)
        {
            const auto y = track.yOf ((float) k + offset);
            // Each tick is a 2 by 2 mark 29 px into the bar, just left of where the track starts.
            const auto tick = juce::Rectangle<int> ((int) track.bar.getX() + 29, (int) std::floor (y), 2, 2);
            // In LU, a tick closer than 9 px to the target's y must give way to the label; in the
            // other units every tick is drawn.
            const auto shouldShow = c.unit != LoudnessUnit::lu || std::abs (y - ty) >= 9.0f;
            EXPECT_EQ (PixelProbes::inkCount (image, tick, juce::Colour (Theme::background)) > 0, shouldShow)
                << "tick " << k << " at y " << y;
            (shouldShow ? drawn : hidden) += 1;
        }
        EXPECT_GE (drawn, 5);
        EXPECT_EQ (hidden, c.hidden);
    }
}

TEST (LufsMeterPanel, IntegratedMarkerAndSelectedMaximumSitAtTheirValues)
{
    ScopedThemeState restore;
    using PixelProbes::at;
    using PixelProbes::distance;

    for (auto themeId : {Theme::dark, Theme::light})
    {
        SCOPED_TRACE (themeId);
        Theme::applyTheme (themeId);
        LufsPanelFixture f (180, 484);
        f.panel.applyThemeColours();
        f.panel.setScaleRange (-20.0f, 0.0f); // 20.75 px per dB on this track
        f.source.results.integrated = -5.0f;
        f.source.results.momentaryMax = -10.0f;
        f.panel.timerCallback();
        SyntheticMouse::click (f.panel, centreOf (f.panel.getMaxRowArea (0)));
        ASSERT_EQ (f.panel.getSelectedMaxRow(), 0);

        const auto image = ComponentRender::paint (f.panel);
        const Track track (f.panel);
        const auto right = track.x0 + track.width;

        // The integrated marker: a triangle just right of the track, its tip at the value.
        const auto yi = track.yOf (-5.0f);
        const auto marker = juce::Colour (Theme::secondaryTrace);
        EXPECT_LE (distance (at (image, {right + 5.0f, yi}), marker), 6);
        // 8 px above the tip must be far from the marker colour, since the triangle spans only 5
        // px each way.
        EXPECT_GT (distance (at (image, {right + 5.0f, yi - 8.0f}), marker), 40) << "5 high each way";

        // The selected maximum: a soft band with a sharp line at its value, over the track.
        const auto ym = track.yOf (-10.0f);
        // yOf (-10) is top + 207.5, half a pixel into a row, so the 1 px line fills exactly that
        // row.
        ASSERT_FLOAT_EQ (ym - 0.5f, std::floor (ym)) << "the line fills one pixel row";
        const auto colour = f.panel.getMaxRowValue (0).colour;
        // The band is the row's colour at 0x40 over the track fill, and the line is the same
        // colour at 0xD9 over the band.
        const auto band = track.fill().overlaidWith (colour.withAlpha ((juce::uint8) 0x40));
        const auto x = track.x0 + track.width * 0.5f;
        EXPECT_LE (distance (at (image, {x, ym}), band.overlaidWith (colour.withAlpha ((juce::uint8) 0xD9))),
                   3);
        EXPECT_LE (distance (at (image, {x, ym - 1.0f}), band), 3);
        EXPECT_LE (distance (at (image, {x, ym + 1.0f}), band), 3);
        // 3 px from the value the band has ended and the bare track shows.
        EXPECT_LE (distance (at (image, {x, ym + 3.0f}), track.fill()), 2);
    }
}

TEST (LufsMeterPanel, DrawsItsCardsTranslucentOverASkinPicture)
{
    ScopedSkinPicture picture;
    LufsPanelFixture f;
    f.panel.applyThemeColours();
    f.source.results.shortTerm = -9.0f, f.source.results.integrated = -10.0f,
    f.source.results.momentaryMax = -7.0f;
    f.panel.timerCallback();

    // Writes the 1x and 2x renders under one name for inspection, and keeps the 1x image for the
    // pixel check.
    const auto image = ComponentRender::paintAndWrite (f.panel, "LufsMeterPanel-lufs-skin-synthwave", 1.0f);
    ComponentRender::paintAndWrite (f.panel, "LufsMeterPanel-lufs-skin-synthwave", 2.0f);

    // The dimmed fill lets the picture through: neither the plain fill nor the bare picture.
    const auto row = f.panel.getMaxRowArea (0);
    // 12 px into the first maximum row, inside its card.
    const auto inCard = image.getPixelAt (row.getX() + 12, row.getCentreY());
    // The composite is opaque, but differs from the plain button fill because the picture shows
    // through the card.
    EXPECT_EQ (inCard.getAlpha(), 255);
    EXPECT_NE (inCard, juce::Colour (Theme::buttonFill));
}

// The audio thread measures and pushes into the panel's queue while the message thread polls,
// paints, asks for resets and switches reset-on-play: every value must cross through atomics.
TEST (LufsMeterPanelThreaded, PollsAndResetsWhileTheAudioThreadMeasures)
{
    OfflineHome home;
    TessarinAudioProcessor processor;
    ProcessorTestSupport::FakePlayHead playHead; // driven by the audio thread alone
    processor.setPlayHead (&playHead);
    // Blocks of 256 samples; the audio thread below reuses one noise block for every call.
    processor.prepareToPlay (48000.0, 256);
    LufsMeterPanel panel (processor);
    panel.setSize (180, 484);
    processor.addAudioSink (&panel, 0);

    std::atomic<bool> stop {false};
    std::thread audio (
        [&]
        {
            auto block = TestSignals::makeNoise (2, 256, 3, 0.5f);
            juce::MidiBuffer midi;
            // Start and stop every few blocks, so that the reset-on-play flag is read often.
            for (int n = 0; !stop.load(); ++n)
            {
                // Playing for four blocks and stopped for four makes the stopped-to-playing change
                // happen every eight blocks.
                playHead.info.setIsPlaying (n % 8 < 4);
                processor.processBlock (block, midi);
            }
        });

    // About 300 ms of polling, painting and resets on this thread while the audio thread runs.
    const auto end = juce::Time::getMillisecondCounter() + 300;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        panel.timerCallback();
        ComponentRender::paint (panel);
        // Every tenth iteration requests a reset, and five iterations later the reset-on-play flag
        // is flipped.
        if (i % 10 == 0)
            processor.requestReset();
        if (i % 10 == 5)
            processor.resetLoudnessOnPlay = !processor.resetLoudnessOnPlay;
    }
    // The thread is stopped and joined before the sink is removed, so processBlock is no longer
    // running when the sink list changes.
    stop = true;
    audio.join();
    processor.removeAudioSink (&panel);

    panel.timerCallback();
    // Any finite value passes, including -100 for no value; the check rejects NaN and infinity.
    EXPECT_TRUE (std::isfinite (panel.getReadings().shortTermLufs));
}

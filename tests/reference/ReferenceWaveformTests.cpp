/*
 * Tests for the reference waveform strip, run through the Strip helper, which reports every loop
 * change it hears from the waveform. The first tests check the loop rules: clamping to the file, a
 * minimum of one second and a maximum of sixty, and which setters report a change. Next come hit
 * testing, drags and clicks, driven by synthetic mouse events in pixel positions that Strip::at
 * derives from seconds. The last tests paint the component and probe pixels against colours built
 * from the current theme. They pin down where the loop, its edges, the playhead, the message and
 * the border appear.
 */
#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ReferenceWaveformStrip.h"
#include "ScopedSkinSettings.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "reference/ReferenceWaveform.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace ReferenceWaveformTests
{
using namespace ReferenceWaveformStrip;
using PixelProbes::pixel;

namespace
{
// Compares only red, green and blue, so a pixel's alpha never decides a match; each channel may
// differ by up to the tolerance.
bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

} // namespace

//==============================================================================
struct SetLoopCase
{
    // File length in seconds, then the loop requested through setLoop.
    double length, start, end;
    // The loop the waveform must hold afterwards; the single change it reports must start at
    // expectedStart.
    double expectedStart, expectedEnd;
};

// Value-parameterised fixture with no state of its own; each SetLoopCase runs on a fresh Strip.
class ReferenceWaveformSetLoop : public ::testing::TestWithParam<SetLoopCase>
{
};

// Each case makes exactly one finished setLoop call, so exactly one change must be reported.
TEST_P (ReferenceWaveformSetLoop, ClampsToTheFileAMinimumOfOneSecondAndSixtySeconds)
{
    const auto& c = GetParam();
    Strip strip (c.length);
    strip.waveform.setLoop (c.start, c.end, true);

    EXPECT_DOUBLE_EQ (strip.waveform.getLoopStart(), c.expectedStart);
    EXPECT_DOUBLE_EQ (strip.waveform.getLoopEnd(), c.expectedEnd);
    ASSERT_EQ (strip.changes.size(), 1u);
    EXPECT_DOUBLE_EQ (strip.changes[0].start, c.expectedStart);
    EXPECT_TRUE (strip.changes[0].finished);
}

// Traced cases: 100 s with 10..100 keeps the start and caps the length at 60, giving 70; 30 s with
// 29.5..29.6 is widened to one second and pulled back inside the file, giving 29..30; an end
// before the start becomes start plus one second.
INSTANTIATE_TEST_SUITE_P (
    Windows, ReferenceWaveformSetLoop,
    ::testing::Values (SetLoopCase {30.0, 25.0, 35.0, 25.0, 30.0}, SetLoopCase {30.0, -3.0, 5.0, 0.0, 5.0},
                       SetLoopCase {100.0, 10.0, 100.0, 10.0, 70.0},
                       SetLoopCase {30.0, 29.5, 29.6, 29.0, 30.0}, SetLoopCase {30.0, 12.0, 11.0, 12.0, 13.0},
                       // A file of 0.5 s: the minimum is the whole file.
                       SetLoopCase {0.5, 0.2, 0.3, 0.0, 0.5}, SetLoopCase {0.5, -1.0, 9.0, 0.0, 0.5}),
    [] (const auto& testCase) { return "case" + std::to_string (testCase.index); });

// A zero-length strip has no file, so setLoop must neither report nor change the loop end, which
// stays at 20.
TEST (ReferenceWaveform, SetLoopTellsOnlyAboutChangesAndFinishedGestures)
{
    Strip empty (0.0);
    empty.waveform.setLoop (1.0, 2.0, true);
    EXPECT_TRUE (empty.changes.empty()) << "no file length, no loop";
    EXPECT_EQ (empty.waveform.getLoopEnd(), 20.0);

    Strip strip (30.0);
    strip.waveform.setLoop (5.0, 10.0, false);
    // A nudge of 1e-7 s counts as no change, so an unfinished call with it is not reported.
    strip.waveform.setLoop (5.0 + 1.0e-7, 10.0, false); // still: nothing
    // A finished gesture is reported even though the loop equals the last reported one, so
    // listeners always see the end of a drag.
    strip.waveform.setLoop (5.0, 10.0, true);           // still but finished: told
    ASSERT_EQ (strip.changes.size(), 2u);
    EXPECT_FALSE (strip.changes[0].finished);
    EXPECT_TRUE (strip.changes[1].finished);

    // The plain setter stores what it gets and tells nobody.
    strip.waveform.setLoopRange (-4.0, 90.0);
    EXPECT_EQ (strip.waveform.getLoopStart(), -4.0);
    EXPECT_EQ (strip.waveform.getLoopEnd(), 90.0);
    EXPECT_EQ (strip.changes.size(), 2u);
}

// With the default 300 px over 30 s, one second is 10 px, so edges lie at x 100 and 200 and each
// edge grabs within 6 px either side.
TEST (ReferenceWaveform, HitTestPrefersTheStartEdge)
{
    Strip strip (30.0);
    strip.waveform.setLoopRange (10.0, 20.0); // x 100 .. 200
    const std::pair<float, int> cases[] = {
        {100.0f, ReferenceWaveform::startEdge}, {106.0f, ReferenceWaveform::startEdge},
        {94.0f, ReferenceWaveform::startEdge},  {107.0f, ReferenceWaveform::moveLoop},
        {150.0f, ReferenceWaveform::moveLoop},  {194.0f, ReferenceWaveform::endEdge},
        {206.0f, ReferenceWaveform::endEdge},   {207.0f, ReferenceWaveform::noDrag},
        {50.0f, ReferenceWaveform::noDrag}};
    for (auto [x, expected] : cases)
        EXPECT_EQ (strip.waveform.hitTestLoop (x), expected) << x;

    // Here the start edge sits at x 100 and the end edge at 105; x 103 is within reach of both,
    // and the start edge wins.
    strip.waveform.setLoopRange (10.0, 10.5); // edges 5 px apart: both in reach
    EXPECT_EQ (strip.waveform.hitTestLoop (103.0f), ReferenceWaveform::startEdge);
}

// Moving is relative to the press: the pointer starts at 26 s inside the loop 25..30.
TEST (ReferenceWaveform, MovingAtTheFileEndShortensAndNeverGrowsBack)
{
    Strip strip (30.0);
    strip.waveform.setLoopRange (25.0, 30.0);

    SyntheticMouse::down (strip.waveform, strip.at (26.0));
    EXPECT_EQ (strip.waveform.getDragMode(), ReferenceWaveform::moveLoop);
    // Moving 2 s later would push the end to 32, so the end clamps at 30 and the loop shrinks to 3
    // s.
    SyntheticMouse::drag (strip.waveform, strip.at (28.0));
    EXPECT_NEAR (strip.waveform.getLoopStart(), 27.0, 1.0e-6);
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 30.0, 1.0e-6);

    // Back at the press point the start returns to 25, yet the loop keeps the 3 s it shrank to.
    SyntheticMouse::drag (strip.waveform, strip.at (26.0));
    EXPECT_NEAR (strip.waveform.getLoopStart(), 25.0, 1.0e-6);
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 28.0, 1.0e-6) << "the loop kept its shorter length";

    // 40 s maps to x 400, beyond the 300 px strip; the loop is squeezed against the file end down
    // to the one-second minimum, 29..30.
    SyntheticMouse::drag (strip.waveform, strip.at (40.0)); // far past the end: 1 s is the least
    EXPECT_NEAR (strip.waveform.getLoopStart(), 29.0, 1.0e-6);
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 30.0, 1.0e-6);

    // Three drags and the release give at least four changes; only the release is finished.
    SyntheticMouse::up (strip.waveform, strip.at (40.0));
    ASSERT_GE (strip.changes.size(), 4u);
    for (size_t i = 0; i + 1 < strip.changes.size(); ++i)
        EXPECT_FALSE (strip.changes[i].finished) << i;
    EXPECT_TRUE (strip.changes.back().finished);
    EXPECT_EQ (strip.waveform.getDragMode(), ReferenceWaveform::noDrag);
}

// The press at x 100 lands on the start edge, so the drag moves that edge alone.
TEST (ReferenceWaveform, StartEdgeDraggedPastTheEndPushesTheEndAhead)
{
    Strip strip (30.0);
    strip.waveform.setLoopRange (10.0, 20.0);

    SyntheticMouse::down (strip.waveform, strip.at (10.0));
    EXPECT_EQ (strip.waveform.getDragMode(), ReferenceWaveform::startEdge)
        << "a press on the edge drags the edge";
    // Dragging the start past the old end at 20 s drags the end along, keeping one second between
    // them at every step.
    for (double t = 21.0; t <= 25.0; t += 0.5)
    {
        SyntheticMouse::drag (strip.waveform, strip.at (t));
        EXPECT_LT (strip.waveform.getLoopStart(), strip.waveform.getLoopEnd());
        EXPECT_GE (strip.waveform.getLoopEnd() - strip.waveform.getLoopStart(), 1.0 - 1.0e-9);
    }
    EXPECT_NEAR (strip.waveform.getLoopStart(), 25.0, 1.0e-6);
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 26.0, 1.0e-6);

    // The end edge follows the pointer and stops at the minimum length.
    SyntheticMouse::up (strip.waveform, strip.at (25.0));
    // 26 s is x 260, exactly on the end edge and 10 px from the start edge at x 250, out of the
    // start edge's reach.
    SyntheticMouse::down (strip.waveform, strip.at (26.0));
    EXPECT_EQ (strip.waveform.getDragMode(), ReferenceWaveform::endEdge);
    SyntheticMouse::drag (strip.waveform, strip.at (29.0));
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 29.0, 1.0e-6);
    // Pulling the end back to 20 s stops it one second after the start at 25 s.
    SyntheticMouse::drag (strip.waveform, strip.at (20.0));
    EXPECT_NEAR (strip.waveform.getLoopEnd(), 26.0, 1.0e-6);
    SyntheticMouse::up (strip.waveform, strip.at (20.0));
}

// The loop 0..10 is 10 s long, so a press at 15 s moves it to 15..25, keeping its length.
TEST (ReferenceWaveform, ClickOutsideMovesTheLoopThereAndTheSamePressDragsIt)
{
    Strip strip (30.0);
    strip.waveform.setLoopRange (0.0, 10.0);

    SyntheticMouse::down (strip.waveform, strip.at (15.0));
    ASSERT_EQ (strip.changes.size(), 1u);
    EXPECT_NEAR (strip.changes[0].start, 15.0, 1.0e-6);
    EXPECT_NEAR (strip.changes[0].end, 25.0, 1.0e-6);
    EXPECT_TRUE (strip.changes[0].finished);

    // The press that moved the loop now drags it: 3 s back to 12 s moves the whole loop, reported
    // as unfinished.
    SyntheticMouse::drag (strip.waveform, strip.at (12.0));
    EXPECT_NEAR (strip.waveform.getLoopStart(), 12.0, 1.0e-6);
    EXPECT_FALSE (strip.changes.back().finished);

    SyntheticMouse::up (strip.waveform, strip.at (12.0));
    EXPECT_TRUE (strip.changes.back().finished);
    // The release reports the loop 12..22, length still 10 s.
    EXPECT_NEAR (strip.changes.back().end, 22.0, 1.0e-6);
}

// Without a file, the pointing-hand cursor appears only once an onBrowse handler is set, as the
// two moves over the same point show.
TEST (ReferenceWaveform, WithoutAFileAClickBrowsesAndTheCursorSaysSo)
{
    Strip strip (0.0);
    int browses = 0;

    SyntheticMouse::move (strip.waveform, {50.0f, 20.0f});
    EXPECT_EQ (strip.waveform.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    strip.waveform.onBrowse = [&] { ++browses; };
    SyntheticMouse::move (strip.waveform, {50.0f, 20.0f});
    EXPECT_EQ (strip.waveform.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    SyntheticMouse::click (strip.waveform, {50.0f, 20.0f});
    EXPECT_EQ (browses, 1);
    // Browsing never reports a loop change.
    EXPECT_TRUE (strip.changes.empty());

    Strip loaded (30.0);
    loaded.waveform.setLoopRange (10.0, 20.0);
    loaded.waveform.onBrowse = [&] { ++browses; };
    // Cursors follow hitTestLoop: drag hand inside the loop, resize on either edge, normal outside
    // it.
    const std::pair<float, juce::MouseCursor::StandardCursorType> cursors[] = {
        {150.0f, juce::MouseCursor::DraggingHandCursor},
        {100.0f, juce::MouseCursor::LeftRightResizeCursor},
        {200.0f, juce::MouseCursor::LeftRightResizeCursor},
        {250.0f, juce::MouseCursor::NormalCursor}};
    for (auto [x, cursor] : cursors)
    {
        SyntheticMouse::move (loaded.waveform, {x, 20.0f});
        EXPECT_EQ (loaded.waveform.getMouseCursor(), juce::MouseCursor (cursor)) << x;
    }
    // With a file, a click outside the loop moves the loop instead of browsing.
    SyntheticMouse::click (loaded.waveform, {250.0f, 20.0f});
    EXPECT_EQ (browses, 1) << "a loaded file is never browsed by a click";
}

// A playhead move of 0.00005 s is ignored; 0.0002 s passes and is stored exactly.
TEST (ReferenceWaveform, PlayheadIgnoresMovesUnderATenthOfAMillisecond)
{
    Strip strip (30.0);
    strip.waveform.setPlayheadSeconds (1.0);
    strip.waveform.setPlayheadSeconds (1.00005);
    EXPECT_EQ (strip.waveform.getPlayheadSeconds(), 1.0);
    strip.waveform.setPlayheadSeconds (1.0002);
    EXPECT_EQ (strip.waveform.getPlayheadSeconds(), 1.0002);
}

// The default strip maps 30 s onto 300 px; times out of range clamp to 0 and to the file length.
TEST (ReferenceWaveform, TimeAndPositionConvertWithinTheFile)
{
    Strip strip (30.0);
    EXPECT_FLOAT_EQ (strip.waveform.timeToX (15.0), 150.0f);
    EXPECT_DOUBLE_EQ (strip.waveform.xToTime (150.0f), 15.0);
    EXPECT_DOUBLE_EQ (strip.waveform.xToTime (-20.0f), 0.0);
    EXPECT_DOUBLE_EQ (strip.waveform.xToTime (900.0f), 30.0);

    // With no file length, both conversions return 0.
    Strip empty (0.0);
    EXPECT_EQ (empty.waveform.timeToX (15.0), 0.0f);
    EXPECT_EQ (empty.waveform.xToTime (150.0f), 0.0);
}

//==============================================================================
// Colours and coordinates that the drawing fixes: the loop's tint and edges, an all-zero
// overview as a one-pixel centre line, columns that repeat bins when wider than 2048.
TEST (ReferenceWaveform, DrawsColumnsLoopEdgesAndPlayheadWhereTheyBelong)
{
    // The scoped objects restore theme and skin after the test; the shared look-and-feel holder is
    // kept for the painting.
    ScopedThemeState restoreTheme;
    ScopedSkinSettings restoreSkin;
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    Theme::applyTheme (Theme::dark);

    // 40 s over 400 px: the loop 10..20 s spans x 100..200.
    Strip silent (40.0, 400, std::vector<float> (2048, 0.0f), std::vector<float> (2048, 0.0f));
    silent.waveform.setLoopRange (10.0, 20.0);
    const auto image = ComponentRender::paint (silent.waveform);
    // The expected colours are derived from the theme: the body fill, the dim centre line outside
    // the loop, the loop tint over the fill, the trace drawn over the tint, and the full-strength
    // edge.
    const auto fill = juce::Colour (Theme::background).overlaidWith (juce::Colour (Theme::buttonFill));
    const auto outside = fill.overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 89));
    const auto tinted =
        fill.overlaidWith (juce::Colour (Theme::referencePrimaryTrace).withAlpha ((juce::uint8) 26));
    const auto inside =
        tinted.overlaidWith (juce::Colour (Theme::referencePrimaryTrace).withAlpha ((juce::uint8) 217));
    const auto edge = tinted.overlaidWith (juce::Colour (Theme::referencePrimaryTrace));

    // An all-zero overview draws a one-pixel line on row 20, the middle of the 40 px strip.
    EXPECT_TRUE (near (pixel (image, 50, 20), outside, 3)) << "centre line outside the loop";
    EXPECT_TRUE (near (pixel (image, 50, 19), fill, 3));
    EXPECT_TRUE (near (pixel (image, 50, 21), fill, 3)) << "the line is one pixel high";
    EXPECT_TRUE (near (pixel (image, 150, 20), inside, 3)) << "centre line inside the loop";
    EXPECT_TRUE (near (pixel (image, 150, 10), tinted, 3)) << "the loop's tint";
    EXPECT_TRUE (near (pixel (image, 100, 10), edge, 3)) << "start edge";
    EXPECT_TRUE (near (pixel (image, 199, 10), edge, 3)) << "end edge, inside the loop's last column";
    EXPECT_TRUE (near (pixel (image, 200, 10), fill, 3));

    // At 40 s over 400 px, 8 s is x 80, which lies outside the loop.
    silent.waveform.setPlayheadSeconds (8.0);
    const auto withPlayhead = ComponentRender::paint (silent.waveform);
    EXPECT_TRUE (near (pixel (withPlayhead, 80, 10), juce::Colour (Theme::primaryTrace), 3));

    // 2048 bins over 3000 columns: column i shows bin 2048 i / 3000, so neighbours repeat.
    std::vector<float> minima (2048, 0.0f), maxima (2048, 0.0f);
    for (size_t j = 0; j < 2048; ++j)
        maxima[j] = (j % 2 == 0) ? 0.9f : 0.1f;
    // The loop 0..0.1 covers only the first 10 columns, so the probed columns 300..339 are drawn
    // in the outside colour.
    Strip wide (30.0, 3000, minima, maxima);
    wide.waveform.setLoopRange (0.0, 0.1);
    const auto wideImage = ComponentRender::paint (wide.waveform);
    int repeats = 0;
    for (int column = 300; column < 340; ++column)
    {
        const auto bin = 2048 * column / 3000;
        // Integer division repeats bins, for example columns 302 and 303 both give 2048 * 302 /
        // 3000 = 2048 * 303 / 3000 = 206.
        repeats += bin == 2048 * (column + 1) / 3000;
        // Row 6 lies below the top of a 0.9 column (y 3.8) and above a 0.1 column (y 18.2).
        EXPECT_EQ (near (pixel (wideImage, column, 6), outside, 20), bin % 2 == 0) << column;
    }
    EXPECT_GT (repeats, 0);
}

// Runs every message in both themes, including a 150 px strip too narrow for the full text.
TEST (ReferenceWaveform, AMessageIsCentredAndDimWithoutABorder)
{
    ScopedThemeState restoreTheme;
    ScopedSkinSettings restoreSkin;
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    using namespace PixelProbes;

    for (auto themeId : {Theme::dark, Theme::light})
        for (auto [width, text] :
             {std::pair<int, const char*> {640, "Drop an audio file here or click to browse"},
              {640, "Unsupported or unreadable file"},
              {150, "Drop an audio file here or click to browse"}})
        {
            SCOPED_TRACE (juce::String (text) + " in " + juce::String (width) + " px, theme " +
                          juce::String (themeId));
            Theme::applyTheme (themeId);
            Strip empty (0.0, width);
            // The strip is resized to 28 px high, so the vertical centre is row 14.
            empty.waveform.setSize (width, 28);
            empty.waveform.setMessage (text);
            const auto image = ComponentRender::paint (empty.waveform);
            const auto fill =
                juce::Colour (Theme::background).overlaidWith (juce::Colour (Theme::buttonFill));

            // The ink box is taken from pixels that stand out from the fill by more than 12, and
            // must hold the dim text colour.
            const auto ink = inkBounds (image, image.getBounds(), fill, 12);
            ASSERT_FALSE (ink.isEmpty());
            EXPECT_TRUE (holds (image, ink, juce::Colour (Theme::textDim))) << "in the dim text colour";
            EXPECT_NEAR (ink.getCentreX(), width / 2, 3) << "centred across";
            EXPECT_NEAR (ink.getCentreY(), 14, 3) << "and down";
            EXPECT_GE (ink.getX(), 1) << "one line, shortened rather than spilling";
            EXPECT_LE (ink.getRight(), width - 1);
            // Row 0 still shows the fill, so a message strip draws no outline.
            EXPECT_TRUE (near (pixel (image, width / 2, 0), fill, 3)) << "no border";
        }
}

// Uses the Strip default overview of 2048 bins at -0.5 and 0.5.
TEST (ReferenceWaveform, ColumnsFillTheHeightAndABorderFramesTheFile)
{
    ScopedThemeState restoreTheme;
    ScopedSkinSettings restoreSkin;
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    Theme::applyTheme (Theme::light);

    // Every bin from -0.5 to 0.5 in a strip 120 high: centre 60, half-height 58, so the
    // columns run from y 31 to y 89; above and below them the fill (or the loop's tint).
    Strip tall (40.0, 400);
    tall.waveform.setSize (400, 120);
    tall.waveform.setLoopRange (10.0, 20.0);
    const auto image = ComponentRender::paint (tall.waveform);

    for (int x : {50, 150, 300})
    {
        SCOPED_TRACE (x);
        // Each pair sets one row inside a column against one outside it, either side of the
        // column's top or bottom.
        EXPECT_FALSE (near (pixel (image, x, 32), pixel (image, x, 29), 3)) << "the column starts at y 31";
        EXPECT_FALSE (near (pixel (image, x, 88), pixel (image, x, 91), 3)) << "and ends at y 89";
        // Above and below the column the same colour shows, fill outside the loop and tint at x
        // 150.
        EXPECT_TRUE (near (pixel (image, x, 91), pixel (image, x, 29), 3));
    }

    // The border: the outline colour along the edges, where a message would leave none.
    EXPECT_TRUE (near (pixel (image, 300, 0), juce::Colour (Theme::outline), 3));
    EXPECT_TRUE (near (pixel (image, 300, 119), juce::Colour (Theme::outline), 3));
    EXPECT_TRUE (near (pixel (image, 0, 60), juce::Colour (Theme::outline), 3));
}

} // namespace ReferenceWaveformTests

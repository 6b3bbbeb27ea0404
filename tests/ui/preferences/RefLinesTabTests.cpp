/*
 * Tests the Guidelines page against a real spectrum. Its rows follow the line count up to six, and
 * its layout matches fixed pixel bounds. Edits change the spectrum at once but reach the settings
 * file only through Save, and typed values are held to the sliders' ranges. Reset gives the
 * default lines and Cancel restores those of the opening; stored lists with bad values open
 * bounded; and painting shows each line's colour. The fixture places the panel in a content root
 * so swatch call-outs can open, and it runs the message loop after teardown so deferred deletions
 * finish within the test.
 */
#include "ComponentRender.h"
#include "MessageLoop.h"
#include "PreferenceTestSupport.h"
#include "ui/preferences/RefLinesTab.h"
#include "TemporaryHome.h"
#include "ui/preferences/SpectrumSettings.h"

#include <limits>

namespace RefLinesTabTests
{
using namespace PreferenceTestSupport;

namespace
{
class RefLinesTabTest : public PanelTest
{
protected:
    RefLinesTab& openLines()
    {
        // Each call builds a new panel, so setLineCount must come before it for the rows to
        // reflect that count.
        auto& p = openPanel();
        // Inside a stand-in for the editor's content root, where swatches open their call-outs.
        root.setComponentID (SkinBackground::contentRootId);
        root.setSize (1100, 700);
        root.addAndMakeVisible (p);
        p.selectPage (PreferencePanel::guidelinesPage);
        return p.getRefLinesTab();
    }

    juce::Component root;

    void TearDown() override
    {
        PanelTest::TearDown();
        // Runs the message loop briefly after the panel is gone, so call-outs deleted later by the
        // modal manager are cleaned up before the next test.
        pumpMessagesFor (20);
    }

    static int visibleRows (const RefLinesTab& t)
    {
        // Unused rows are hidden rather than removed (rows[4] still exists after a removal), so
        // the count is of the visible rows.
        int n = 0;
        for (const auto& row : t.rows)
            n += row.isVisible() ? 1 : 0;
        return n;
    }

    /** Types `text` into a slider's value box and presses return, as the user does. */
    static void typeInto (juce::Slider& slider, const juce::String& text)
    {
        // The slider's Label child is its value box. ASSERT and FAIL only return from this helper,
        // so the calling test goes on after a failure here.
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                box->showEditor();
                ASSERT_NE (box->getCurrentTextEditor(), nullptr);
                box->getCurrentTextEditor()->setText (text, false);
                box->hideEditor (false); // return: the text is taken
                return;
            }
        FAIL() << "no value box";
    }

    static std::string line (const SpectrumAnalyzer& s, int i)
    {
        // Same slash-joined format as the line entries of spectrumValues, so expected strings read
        // the same in both.
        return (juce::String (s.getLineSlope (i)) + "/" + juce::String (s.getLineAnchorDb (i)) + "/" +
                juce::String ((int) s.isLineEnabled (i)) + "/" + s.getLineColour (i).toString() + "/" +
                s.getLineLabel (i))
            .toStdString();
    }
};
} // namespace

TEST_F (RefLinesTabTest, OneRowPerLineAndTheBoxGrowsWithTheCount)
{
    // Rows follow the count; the box's content is 52 + 38 per line; "+ Add" stops at six.
    struct Case
    {
        int lines, boxHeight;
        bool canAdd;
    };
    // Worked numbers: four lines give 52 + 4 × 38 = 204, plus 16, so 220; six give 280 + 16; none
    // give 52 + 16. The add button's y is 8 + 22 + 38 × count, e.g. 182 for four lines.
    for (const auto& c : {Case {4, 204 + 16, true}, Case {6, 280 + 16, false}, Case {0, 52 + 16, true}})
    {
        SCOPED_TRACE (c.lines);
        spectrum.setLineCount (c.lines);
        auto& t = openLines();
        EXPECT_EQ (visibleRows (t), c.lines);
        ASSERT_EQ (t.sectionBoxes.size(), 1u);
        EXPECT_EQ (t.sectionBoxes[0], juce::Rectangle<int> (0, 0, 596, c.boxHeight));
        EXPECT_EQ (t.addButton.isEnabled(), c.canAdd);
        EXPECT_EQ (t.addButton.getBounds(), juce::Rectangle<int> (8, 8 + 22 + 38 * c.lines, 74, 30));
    }

    // Headers over their controls, rows of 30 with 8 between.
    spectrum.setLineCount (6);
    auto& t = openLines();
    EXPECT_EQ (t.slopeHeader.getText(), "Slope dB/oct");
    EXPECT_EQ (t.slopeHeader.getBounds(), juce::Rectangle<int> (68, 8, 140, 18));
    EXPECT_EQ (t.anchorHeader.getBounds(), juce::Rectangle<int> (212, 8, 140, 18));
    // The label header starts at 348 + 8 = 356 and spans to the row's right edge, 580 − 348 wide.
    EXPECT_EQ (t.labelHeader.getBounds(), juce::Rectangle<int> (356, 8, 580 - 348, 18));
    // Row 1 starts at 30 + 38 = 68: 30 for the header band, then one 38-pixel step of a 30-pixel
    // row and an 8-pixel gap.
    EXPECT_EQ (t.rows[1].getBounds(), juce::Rectangle<int> (8, 30 + 38, 580, 30));
    EXPECT_EQ (t.rows[1].getComponentID(), "tessarin.guidelineRow");

    const auto& row = t.rows[0];
    EXPECT_EQ (row.enableToggle.getBounds(), juce::Rectangle<int> (0, 0, 26, 30));
    EXPECT_EQ (row.swatch.getBounds(), juce::Rectangle<int> (30, 0, 26, 30));
    EXPECT_EQ (row.slopeSlider.getBounds(), juce::Rectangle<int> (60, 0, 140, 30));
    EXPECT_EQ (row.anchorSlider.getBounds(), juce::Rectangle<int> (204, 0, 140, 30));
    // Row-relative bounds: the label editor stops 4 short of the 20-wide remove button, so its
    // width is 580 − 20 − 4 − 348 = 208.
    EXPECT_EQ (row.labelEditor.getBounds(), juce::Rectangle<int> (348, 0, 580 - 20 - 4 - 348, 30));
    EXPECT_EQ (row.removeButton.getBounds(), juce::Rectangle<int> (560, 5, 20, 20));
}

TEST_F (RefLinesTabTest, EditsAreLiveAndReachTheFileOnlyThroughSave)
{
    auto& t = openLines();
    // A snapshot of the file, taken before any edit, to show later that the live edits wrote
    // nothing.
    const auto before = storedSettings();
    auto& row = t.rows[2];
    EXPECT_EQ (row.labelEditor.getText(), "Beige");
    EXPECT_EQ (row.anchorSlider.getTextFromValue (row.anchorSlider.getValue()), "-30dB");

    // Sent synchronously, so the toggle's handler has run before the next edit.
    row.enableToggle.setToggleState (true, juce::sendNotificationSync);
    typeInto (row.slopeSlider, "-2.5");
    typeInto (row.anchorSlider, "-24");
    SyntheticMouse::down (row.swatch, {5.0f, 5.0f});
    // The colour reaches the line through the message loop, so the test pumps messages until the
    // spectrum shows it, within a bound of 1000.
    row.swatch.getSelector()->setCurrentColour (juce::Colour (0xff204060));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return spectrum.getLineColour (2) == juce::Colour (0xff204060); }, 1000));
    row.swatch.closeSelector();

    // Typing renames the legend letter by letter.
    row.labelEditor.setHighlightedRegion ({0, 5});
    row.labelEditor.insertTextAtCaret ("T");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return spectrum.getLineLabel (2) == "T"; }, 1000));
    row.labelEditor.insertTextAtCaret ("ilt");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return spectrum.getLineLabel (2) == "Tilt"; }, 1000));

    EXPECT_EQ (line (spectrum, 2), "-2.5/-24/1/ff204060/Tilt");
    EXPECT_EQ (storedSettings(), before);

    click (panel->getSaveButton());
    // A fresh analyzer read from the file shows the edit saved, along with the four-line count.
    SpectrumAnalyzer next;
    loadSpectrumSettings (next);
    EXPECT_EQ (next.getLineCount(), 4);
    EXPECT_EQ (line (next, 2), "-2.5/-24/1/ff204060/Tilt");
}

TEST_F (RefLinesTabTest, TypedValuesStayWithinTheSlidersRanges)
{
    auto& row = openLines().rows[0];
    struct Case
    {
        bool slope;
        const char* typed;
        float stored;
    };
    // Slope is held to ±12 in steps of 0.1 (0.14 gives 0.1). The anchor is held to −60..12 in
    // whole steps (−30.4 gives −30). Overlong numbers are clamped like any other out-of-range
    // value.
    const Case cases[] = {
        {true, "12.5", 12.0f},  {true, "-40", -12.0f},    {true, "99999999999", 12.0f}, {true, "0.14", 0.1f},
        {false, "40", 12.0f},   {false, "-1000", -60.0f}, {false, "-30.4", -30.0f},
        {false, "-99999999999999999999", -60.0f},
        {false, "lots", 0.0f}, // no number reads as 0, as the framework's value boxes do
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Every case types into row 0, so each expected value follows only from its own text.
        typeInto (c.slope ? row.slopeSlider : row.anchorSlider, c.typed);
        // Within the step's single-precision rounding.
        EXPECT_NEAR (c.slope ? spectrum.getLineSlope (0) : spectrum.getLineAnchorDb (0), c.stored, 1.0e-5f);
    }
}

TEST_F (RefLinesTabTest, AddAndRemoveFollowTheLinesUpToSix)
{
    spectrum.setLineCount (3);
    auto& t = openLines();

    click (t.addButton);
    EXPECT_EQ (spectrum.getLineCount(), 4);
    // An added line gets slope 0, anchor −30, enabled, a fixed colour and a 1-based default name.
    EXPECT_EQ (line (spectrum, 3), "0/-30/1/ffaa4488/Line 4");
    EXPECT_EQ (t.rows[3].labelEditor.getText(), "Line 4");
    EXPECT_TRUE (t.rows[3].isVisible());

    // Five lines; "x" in the second row moves the later lines up and hides the last row.
    click (t.addButton);
    // The third line is recorded before the removal; afterwards it must sit at index 1.
    const auto third = line (spectrum, 2);
    // Focus is put in the row's editor first, so the test can check that the removal takes focus
    // away.
    t.rows[1].labelEditor.grabKeyboardFocus();
    click (t.rows[1].removeButton);
    EXPECT_EQ (spectrum.getLineCount(), 4);
    EXPECT_EQ (line (spectrum, 1), third);
    EXPECT_EQ (t.rows[1].labelEditor.getText(), spectrum.getLineLabel (1));
    EXPECT_FALSE (t.rows[4].isVisible());
    EXPECT_FALSE (t.rows[1].labelEditor.hasKeyboardFocus (true));

    // Up to six; the button then refuses, and so does the page if asked anyway.
    click (t.addButton);
    click (t.addButton);
    EXPECT_EQ (spectrum.getLineCount(), 6);
    EXPECT_FALSE (t.addButton.isEnabled());
    // Calling addRow directly at six lines is refused as well, not only the disabled button.
    t.addRow();
    EXPECT_EQ (spectrum.getLineCount(), 6);
    EXPECT_EQ (visibleRows (t), 6);
}

TEST_F (RefLinesTabTest, ResetGivesTheFourDefaultsAndCancelTheLinesOfTheOpening)
{
    spectrum.setLineCount (5);
    spectrum.setLineLabel (4, "Mine");
    spectrum.setLineAnchorDb (4, -12.0f);
    std::vector<std::string> atOpening;
    for (int i = 0; i < 5; ++i)
        atOpening.push_back (line (spectrum, i));

    auto& t = openLines();
    click (t.rows[0].removeButton);
    // Reset follows a removal, so the check covers a change in count as well as in values.
    t.resetToDefaults();
    EXPECT_EQ (spectrum.getLineCount(), 4);
    EXPECT_EQ (line (spectrum, 0), "0/-30/0/ff888888/Flat");
    EXPECT_EQ (line (spectrum, 3), "-6/-30/0/ffaa4444/Red");
    EXPECT_EQ (visibleRows (t), 4);
    EXPECT_FALSE (t.rows[3].enableToggle.getToggleState());

    // Cancel restores all five opening lines, including the removed row and the customised fifth
    // line.
    click (panel->getCancelButton());
    ASSERT_EQ (spectrum.getLineCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (line (spectrum, i), atOpening[(size_t) i]) << "line " << i;
}

TEST_F (RefLinesTabTest, HostileStoredListsOpenAsAtMostSixRowsWithinTheSlidersRanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::var>> values;
        int rows;
    };
    // A count above six or near the int maximum opens six rows. A negative count opens none, an
    // unreadable count falls back to four, and out-of-range numbers still show within the sliders'
    // ranges.
    const Case cases[] = {
        {"more than six", {{"refLineCount", 9}, {"refLine7Label", "ghost"}}, 6},
        {"a huge count", {{"refLineCount", std::numeric_limits<int>::max()}}, 6},
        {"a negative count", {{"refLineCount", -3}, {"refLine0Slope", 5.0}}, 0},
        {"no number", {{"refLineCount", "lots"}, {"refLine0Enabled", "yes"}}, 4},
        {"numbers out of range",
         {{"refLineCount", 2}, {"refLine0Slope", 1.0e9}, {"refLine0AnchorDb", -1.0e30}, {"refLine1AnchorDb", "x"}},
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets its own temporary home, so writes from earlier cases never carry over.
        TemporaryHome fresh;
        for (const auto& [key, value] : c.values)
            RawSettings::write (key, value);

        SpectrumAnalyzer loaded;
        loadSpectrumSettings (loaded);
        // The tab is built on its own, without a panel, straight over the loaded analyzer.
        RefLinesTab t (loaded);
        t.setSize (596, 464);
        EXPECT_EQ (visibleRows (t), c.rows);
        for (int i = 0; i < c.rows; ++i)
        {
            const auto& row = t.rows[(size_t) i];
            EXPECT_GE (row.slopeSlider.getValue(), -12.0);
            EXPECT_LE (row.slopeSlider.getValue(), 12.0);
            EXPECT_GE (row.anchorSlider.getValue(), -60.0);
            EXPECT_LE (row.anchorSlider.getValue(), 12.0);
        }

        // Merely showing them changes no line.
        std::vector<std::string> shown;
        for (int i = 0; i < loaded.getLineCount(); ++i)
            shown.push_back (line (loaded, i));
        // Reverting right after opening must leave each line exactly as loaded, so a tab that
        // wrote its clamped slider values back into the lines would fail here.
        t.revertChanges();
        for (int i = 0; i < loaded.getLineCount(); ++i)
            EXPECT_EQ (line (loaded, i), shown[(size_t) i]);
    }
}

TEST_F (RefLinesTabTest, PaintsTheBoxAroundTheRowsAndSwatchesInTheLinesColours)
{
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        auto& t = openLines();
        for (auto scale : {1.0f, 2.0f})
        {
            const auto image = ComponentRender::paint (t, scale);
            for (int i = 0; i < 4; ++i)
            {
                const auto& swatch = t.rows[(size_t) i].swatch;
                // Positions are taken in tab coordinates and multiplied by the scale, because the
                // rendered image is that many times larger.
                const auto centre = t.getLocalArea (&swatch, swatch.getLocalBounds()).getCentre().toFloat() * scale;
                EXPECT_EQ (image.getPixelAt ((int) centre.x, (int) centre.y), spectrum.getLineColour (i))
                    << "line " << i << " at scale " << scale;
            }
            // The box ends below "+ Add": under it the page's background.
            const auto inside = image.getPixelAt ((int) (300 * scale), (int) (215 * scale));
            // With the default four lines the box is 220 high, so y 215 falls inside it and y 230
            // below it.
            const auto below = image.getPixelAt ((int) (300 * scale), (int) (230 * scale));
            EXPECT_NE (inside, below);
        }
    }
}

} // namespace RefLinesTabTests

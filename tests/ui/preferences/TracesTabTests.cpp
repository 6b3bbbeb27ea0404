#include "ComponentRender.h"
#include "FindControl.h"
#include "MessageLoop.h"
#include "PreferenceTestSupport.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/preferences/TraceColours.h"
#include "ui/preferences/TracesTab.h"

namespace TracesTabTests
{
using namespace PreferenceTestSupport;

namespace
{
/** The panel inside a stand-in for the editor's content root, so that a swatch's call-out
    opens inside the window as it does in the editor. */
class TracesTabTest : public PanelTest
{
protected:
    TracesTab& openTraces (bool withScope = true)
    {
        auto& p = openPanel (withScope);
        root.setComponentID (SkinBackground::contentRootId);
        root.setSize (1100, 700);
        root.addAndMakeVisible (p);
        p.setTopLeftPosition (472, 36);
        p.selectPage (PreferencePanel::tracesPage);
        return p.getTracesTab();
    }

    void TearDown() override
    {
        PanelTest::TearDown();
        pumpMessagesFor (30); // the modal manager deletes closed call-outs
    }

    /** Opens swatch k's selector and picks `colour` in it, as a drag in the colour space does
        (the pick arrives from the message loop), then closes it. */
    void pick (TracesTab& t, size_t k, juce::Colour colour)
    {
        SyntheticMouse::down (traceSwatch (t, k), {5.0f, 5.0f});
        auto* selector = traceSwatch (t, k).getSelector();
        ASSERT_NE (selector, nullptr);
        selector->setCurrentColour (colour);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return traceSwatch (t, k).colour == colour; }, 1000));
        // Then the click outside that closes the modal call-out before anything else is clicked.
        traceSwatch (t, k).closeSelector();
        pumpMessagesFor (10);
    }

    static std::vector<juce::Colour> colours (const SpectrumAnalyzer& s)
    {
        return {s.getMidColour(), s.getSideColour(), s.getRefMidColour(), s.getRefSideColour()};
    }

    juce::Component root;
};

const juce::Colour picked[] = {juce::Colour (0xff102030), juce::Colour (0xff405060),
                               juce::Colour (0xff708090), juce::Colour (0xffa0b0c0)};
} // namespace

TEST_F (TracesTabTest, ShowsTheCurrentColoursBesideTheirNamesAndTheStackingBelow)
{
    Theme::applyTheme (Theme::light);
    spectrum.applyThemeColours();
    spectrum.setSideColour (juce::Colour (0xff336699));
    auto& t = openTraces();

    const char* names[] = {"Primary", "Secondary", "Reference P", "Reference S"};
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (traceLabel (t, k).getText(), names[k]);
        EXPECT_EQ (traceSwatch (t, k).colour, colours (spectrum)[k]);
        // Label 120 wide on the left, the swatch the rest of the row, rows 34 apart.
        const auto y = 8 + 30 + 4 + 34 * (int) k;
        EXPECT_EQ (traceLabel (t, k).getBounds(), juce::Rectangle<int> (8, y, 120, 30));
        EXPECT_EQ (traceSwatch (t, k).getBounds(), juce::Rectangle<int> (128, y, 596 - 16 - 120, 30));
    }
    EXPECT_EQ (FindControl::label (t, "Colours").getText(), "Colours");
    EXPECT_EQ (FindControl::label (t, "Stacking").getText(), "Stacking");
    EXPECT_EQ (FindControl::label (t, "Colours").findColour (juce::Label::textColourId).getARGB(),
               Theme::headingText);

    // Box heights follow the page: the stacking box stops 38 above the bottom, clear of the
    // panel's action row; a short page leaves the list what remains.
    struct Case
    {
        int pageHeight, stackingBoxHeight, listHeight;
    };
    for (const auto& c : {Case {464, 236, 186}, Case {300, 72, 22}, Case {200, 0, 0}})
    {
        SCOPED_TRACE (c.pageHeight);
        t.setSize (596, c.pageHeight);
        ASSERT_EQ (t.getSectionBoxes().size(), 2u);
        EXPECT_EQ (t.getSectionBoxes()[0], juce::Rectangle<int> (0, 0, 596, juce::jmin (182, c.pageHeight)));
        EXPECT_EQ (t.getSectionBoxes()[1].getHeight(), c.stackingBoxHeight);
        ASSERT_NE (t.getStackingPanel(), nullptr);
        EXPECT_EQ (t.getStackingPanel()->getHeight(), c.listHeight);
    }

    // The stacking list shows the spectrum's order, frontmost first.
    EXPECT_EQ (t.getStackingPanel()->getRows(),
               (std::vector<int> {CurveId::ghost, CurveId::secondary, CurveId::primary}));
}

TEST_F (TracesTabTest, APickIsLiveAtOnceAndStoredOnlyBySaveWhileItDiffersFromThePalette)
{
    Theme::applyTheme (Theme::dark);
    spectrum.applyThemeColours();
    auto& t = openTraces();
    const auto before = storedSettings();

    for (size_t k = 0; k < 4; ++k)
        pick (t, k, picked[k]);

    // Live in the spectrum, and the oscilloscope was told after each pick.
    EXPECT_EQ (colours (spectrum), std::vector<juce::Colour> (std::begin (picked), std::end (picked)));
    EXPECT_GE (log.calls["traceColours"], 4);
    EXPECT_EQ (storedSettings(), before);

    // "Save" writes the current theme's four keys, as ARGB numbers.
    click (panel->getSaveButton());
    const auto key = [] (const char* name) { return themedColourKey (name, Theme::dark); };
    const char* names[] = {"midColour", "sideColour", "refMidColour", "refSideColour"};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (stored (key (names[k])), juce::String ((int) picked[k].getARGB())) << names[k];

    // Picked back to the palette's colour, a trace's key goes on the next "Save"; the others stay.
    auto& again = openTraces();
    pick (again, 0, juce::Colour (Theme::getPalette (Theme::dark).primaryTrace));
    click (panel->getSaveButton());
    EXPECT_EQ (stored (key ("midColour")), "<absent>");
    EXPECT_EQ (stored (key ("sideColour")), juce::String ((int) picked[1].getARGB()));

    // And a new window shows what was saved.
    SpectrumAnalyzer next;
    loadSpectrumSettings (next);
    EXPECT_EQ (next.getSideColour(), picked[1]);
    EXPECT_EQ (next.getMidColour().getARGB(), Theme::getPalette (Theme::dark).primaryTrace);
}

TEST_F (TracesTabTest, CancelPutsTheColoursBackAndKeepsTheStacking)
{
    spectrum.setRefMidColour (juce::Colour (0x80ff0000)); // half-transparent, from an edited file
    auto& t = openTraces();
    const auto atOpening = colours (spectrum);

    pick (t, 2, picked[2]);
    auto& list = *t.getStackingPanel();
    SyntheticMouse::down (list, {50.0f, 90.0f}); // "Primary", the bottom row
    SyntheticMouse::drag (list, {50.0f, 10.0f});
    SyntheticMouse::up (list, {50.0f, 10.0f});
    EXPECT_EQ (stored ("curveDrawOrder"), "0,2,1,3,4");
    const auto reordered = spectrum.getDrawOrder().getOrder();
    const auto scopeReordered = scope.drawOrder;
    ASSERT_NE (reordered, CurveDrawOrder::makeDefaultOrder());
    log = {};

    click (panel->getCancelButton());
    EXPECT_EQ (colours (spectrum), atOpening);
    EXPECT_EQ (log.calls["traceColours"], 1); // the oscilloscope follows the revert
    // The stacking saves itself on every change and stays, in the views and the file.
    EXPECT_EQ (spectrum.getDrawOrder().getOrder(), reordered);
    EXPECT_EQ (stored ("curveDrawOrder"), "0,2,1,3,4");
    EXPECT_EQ (scope.drawOrder, scopeReordered);
}

TEST_F (TracesTabTest, ResetForgetsEveryThemesColoursAndRestacks)
{
    Theme::applyTheme (Theme::synthWave);
    spectrum.applyThemeColours();
    for (int theme = 0; theme < Theme::numThemes; ++theme)
        for (auto* name : {"midColour", "sideColour", "refMidColour", "refSideColour"})
            RawSettings::write (themedColourKey (name, theme), (int) 0xff010203);
    RawSettings::write ("midColour_10", 7); // not a theme's: left alone
    spectrum.setMidColour (juce::Colour (0xff010203));
    spectrum.getDrawOrder().set ({4, 3, 2, 1, 0});

    auto& t = openTraces();
    log = {};
    t.resetToDefaults();

    for (int theme = 0; theme < Theme::numThemes; ++theme)
        for (auto* name : {"midColour", "sideColour", "refMidColour", "refSideColour"})
            EXPECT_EQ (stored (themedColourKey (name, theme)), "<absent>") << name << theme;
    EXPECT_EQ (stored ("midColour_10"), "7");

    const auto palette = TraceColours::forTheme (Theme::synthWave);
    EXPECT_EQ (colours (spectrum),
               (std::vector<juce::Colour> {palette.mid, palette.side, palette.refMid, palette.refSide}));
    EXPECT_EQ (traceSwatch (t, 0).colour, palette.mid);
    EXPECT_EQ (log.calls["traceColours"], 1);

    EXPECT_EQ (stored ("curveDrawOrder"), "1,2,0,3,4");
    EXPECT_EQ (scope.drawOrder, (std::vector<int> {1, 2, 0}));
    EXPECT_EQ (t.getStackingPanel()->getRows(), (std::vector<int> {0, 2, 1}));
}

TEST_F (TracesTabTest, WithoutASpectrumViewThereIsNoStackingAndResetLeavesTheOrder)
{
    RawSettings::write ("curveDrawOrder", "4,3,2,1,0");
    TracesTab t (spectrum, nullptr, nullptr);
    t.setSize (596, 464);
    EXPECT_EQ (t.getStackingPanel(), nullptr);
    EXPECT_TRUE (FindControl::label (t, "Stacking").isVisible());
    t.resetToDefaults();
    t.revertChanges(); // no callback bound: nothing to call
    EXPECT_EQ (stored ("curveDrawOrder"), "4,3,2,1,0");
}

TEST_F (TracesTabTest, ClosingThePanelWithASelectorOpenClosesItAndNoPickLandsAfterwards)
{
    // Every way the editor ends the panel while a selector is open, each with a pick already on
    // its way: Cancel (the backdrop, Escape and another overlay cancel too) and Reset, each
    // followed by the editor hiding the panel, and the panel destroyed with the editor.
    enum class Ending
    {
        cancel,
        resetThenCancel,
        destroyed
    };
    for (auto ending : {Ending::cancel, Ending::resetThenCancel, Ending::destroyed})
    {
        SCOPED_TRACE ((int) ending);
        auto& t = openTraces();
        panel->onClose = [this] { panel->setVisible (false); }; // as the overlay host does
        const auto atOpening = colours (spectrum);

        SyntheticMouse::down (traceSwatch (t, 1), {5.0f, 5.0f});
        juce::Component::SafePointer<juce::CallOutBox> box (traceSwatch (t, 1).getCallOutBox());
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getParentComponent(), &root);
        traceSwatch (t, 1).getSelector()->setCurrentColour (juce::Colour (0xff00ff00)); // pending

        switch (ending)
        {
            case Ending::cancel:
                panel->cancel();
                break;
            case Ending::resetThenCancel:
                panel->resetAll();
                EXPECT_FALSE (box->isVisible()); // Reset alone closes it: its pick would undo the reset
                panel->cancel();
                break;
            case Ending::destroyed:
                panel.reset();
                break;
        }
        if (box != nullptr)
        {
            EXPECT_FALSE (box->isVisible());
        }

        pumpMessagesFor (50);
        EXPECT_EQ (box, nullptr);
        EXPECT_EQ (root.getNumChildComponents(), ending == Ending::destroyed ? 0 : 1);
        if (ending != Ending::destroyed)
        {
            EXPECT_EQ (colours (spectrum), atOpening); // the pending pick did not land
        }
        panel.reset();
    }
}

TEST_F (TracesTabTest, PaintsEachSwatchInItsColourInsideItsSection)
{
    auto look = getSharedLnfHolder();
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        look->lookAndFeel.applyThemeColours();
        spectrum.applyThemeColours();
        auto& t = openTraces();
        t.setSize (596, 464);
        for (auto scale : {1.0f, 2.0f})
        {
            const auto image = ComponentRender::paint (t, scale);
            for (size_t k = 0; k < 4; ++k)
            {
                const auto centre = traceSwatch (t, k).getBounds().getCentre().toFloat() * scale;
                EXPECT_EQ (image.getPixelAt ((int) centre.x, (int) centre.y), traceSwatch (t, k).colour)
                    << "swatch " << k << " at scale " << scale;
            }
            // Between the two sections the page's own background shows; inside them the box fill.
            const auto gap = image.getPixelAt ((int) (300 * scale), (int) (186 * scale));
            const auto inBox = image.getPixelAt ((int) (300 * scale), (int) (4 * scale));
            EXPECT_NE (gap, inBox);
        }
    }
}

} // namespace TracesTabTests

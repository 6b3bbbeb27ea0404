#include "../views/SpectrumAnalyzerTestSupport.h"
#include "ComponentRender.h"
#include "RawSettings.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "TemporaryHome.h"
#include "ui/common/CurveDrawOrder.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Ids = std::vector<int>;

/** Both views in a fresh home (after `stored` was written as the saved order, when given) and
    a stacking list on them, shown as the Traces page shows it. */
struct StackingFixture
{
    explicit StackingFixture (const char* stored = nullptr)
    {
        if (stored != nullptr)
            RawSettings::write ("curveDrawOrder", stored);
        spectrum = std::make_unique<SpectrumAnalyzer>();
        spectrum->setSize (640, 360);
        scope = std::make_unique<OscilloscopeView>();
        scope->loadDrawOrder();
        panel = std::make_unique<CurveOrderPanel> (*spectrum, scope.get());
        panel->setSize (300, 160);
        panel->setVisible (true);
    }

    float rowCentre (int row) const { return (float) (panel->getRowBounds (row).getCentreY()); }

    void dragRow (int from, std::initializer_list<float> through)
    {
        SyntheticMouse::down (*panel, {50.0f, rowCentre (from)});
        for (auto y : through)
            SyntheticMouse::drag (*panel, {50.0f, y});
        SyntheticMouse::up (*panel, {50.0f, *(through.end() - 1)});
    }

    Ids rowsShown() const { return panel->getRows(); }

    TemporaryHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    std::unique_ptr<SpectrumAnalyzer> spectrum;
    std::unique_ptr<OscilloscopeView> scope;
    std::unique_ptr<CurveOrderPanel> panel;
};

constexpr int ghost = CurveId::ghost, primary = CurveId::primary, secondary = CurveId::secondary;
} // namespace

TEST (CurveOrderPanel, ListsTheSignalCurvesFrontmostFirst)
{
    struct Case
    {
        const char* stored;
        Ids rows;
    };
    const Case cases[] = {
        {nullptr, {ghost, secondary, primary}},
        {"4,3,2,1,0", {ghost, primary, secondary}},
        {"1,1,2,0,3", {ghost, secondary, primary, primary}}, // repeats are listed
        {"3,3,4,4,3", {}},                                   // none of the three
        {"1,2,0,3,9", {ghost, secondary, primary}},          // invalid: the default order
        {"1,2,0,3", {ghost, secondary, primary}},
        {"-1,2,0,3,4", {ghost, secondary, primary}},
    };
    for (const auto& c : cases)
    {
        StackingFixture f (c.stored);
        EXPECT_EQ (f.rowsShown(), c.rows) << (c.stored != nullptr ? c.stored : "(none)");
    }
}

TEST (CurveOrderPanel, RowUnderThePointer)
{
    StackingFixture f;
    for (const auto& [y, row] :
         {std::pair {0, 0}, {7, 0}, {8, 0}, {43, 0}, {44, 1}, {80, 2}, {2000, 2}, {-100, 0}})
        EXPECT_EQ (f.panel->rowAt (y), row) << "y " << y;

    StackingFixture none ("3,3,4,4,3");
    EXPECT_EQ (none.panel->rowAt (20), -1);
    // Dragging in an empty list does nothing, and nothing is written.
    none.dragRow (0, {60.0f, 5.0f});
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "3,3,4,4,3");
}

TEST (CurveOrderPanel, FastDragSwapsWithTheRowUnderThePointerAndReachesBothViews)
{
    StackingFixture f;
    using Access = SpectrumAnalyzerTestAccess;
    ComponentRender::paint (*f.spectrum); // draws, so the curves layer is clean
    f.scope->needsRender = false;
    ASSERT_FALSE (Access::curvesDirty (*f.spectrum));

    // "Primary" from the bottom row to the top in one movement: it swaps with "Ghost" only.
    f.dragRow (2, {f.rowCentre (0)});

    EXPECT_EQ (f.rowsShown(), (Ids {primary, secondary, ghost}));
    EXPECT_EQ (f.spectrum->getDrawOrder().getOrder(), (Ids {0, 2, 1, 3, 4}));
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "0,2,1,3,4"); // saved at once
    EXPECT_TRUE (Access::curvesDirty (*f.spectrum));               // the spectrum redraws its curves
    EXPECT_EQ (f.scope->drawOrder, (Ids {ghost, secondary, primary}));
    EXPECT_TRUE (f.scope->needsRender);
    EXPECT_EQ (f.panel->getDragIndex(), -1);
    EXPECT_EQ (f.panel->getDropIndex(), -1);

    // A spectrum built later (the next editor) loads it.
    SpectrumAnalyzer next;
    EXPECT_EQ (next.getDrawOrder().getOrder(), (Ids {0, 2, 1, 3, 4}));
}

TEST (CurveOrderPanel, SlowDragSwapsOnceItPassesHalfARowFromTheLastSwap)
{
    StackingFixture f;
    const auto start = f.rowCentre (2); // 96
    SyntheticMouse::down (*f.panel, {50.0f, start});
    SyntheticMouse::drag (*f.panel, {50.0f, start - 16.0f}); // not yet half a row
    EXPECT_EQ (f.rowsShown(), (Ids {ghost, secondary, primary}));
    EXPECT_EQ (f.panel->getDragIndex(), 2);

    SyntheticMouse::drag (*f.panel, {50.0f, start - 19.0f}); // over row 1 and past half a row
    EXPECT_EQ (f.rowsShown(), (Ids {ghost, primary, secondary}));
    EXPECT_EQ (f.panel->getDragIndex(), 1);
    EXPECT_EQ (f.panel->getDropIndex(), 1);
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "<absent>"); // nothing saved before the release

    SyntheticMouse::drag (*f.panel, {50.0f, 20.0f});
    SyntheticMouse::up (*f.panel, {50.0f, 20.0f});
    EXPECT_EQ (f.rowsShown(), (Ids {primary, ghost, secondary}));
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "2,0,1,3,4");
    EXPECT_EQ (f.scope->drawOrder, (Ids {secondary, ghost, primary}));
}

TEST (CurveOrderPanel, ReleaseCommitsTheListedCurvesUnderPeakHoldAndGuideLines)
{
    // A press and release without movement writes the order again, the unlisted kinds on top.
    StackingFixture f ("3,1,2,0,4");
    EXPECT_EQ (f.spectrum->getDrawOrder().getOrder(), (Ids {3, 1, 2, 0, 4}));
    SyntheticMouse::click (*f.panel, {50.0f, f.rowCentre (1)});
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "1,2,0,3,4");

    StackingFixture repeats ("1,1,2,0,3");
    repeats.dragRow (3, {repeats.rowCentre (0)});
    EXPECT_EQ (repeats.rowsShown(), (Ids {primary, secondary, primary, ghost}));
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "0,1,2,1,3");
    EXPECT_EQ (repeats.scope->drawOrder, (Ids {ghost, primary, secondary, primary}));
}

TEST (CurveOrderPanel, ResetSavesTheDefaultAndBothViewsFollow)
{
    StackingFixture f ("4,3,2,1,0");
    f.panel->resetOrder();
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "1,2,0,3,4");
    EXPECT_EQ (f.spectrum->getDrawOrder().getOrder(), CurveDrawOrder::makeDefaultOrder());
    EXPECT_EQ (f.scope->drawOrder, (Ids {primary, secondary, ghost}));
    EXPECT_EQ (f.rowsShown(), (Ids {ghost, secondary, primary}));

    // Without an oscilloscope the order goes to the spectrum only.
    CurveOrderPanel alone (*f.spectrum, nullptr);
    alone.setSize (200, 140);
    alone.setVisible (true);
    SyntheticMouse::down (alone, {50.0f, 26.0f});
    SyntheticMouse::drag (alone, {50.0f, 98.0f});
    SyntheticMouse::up (alone, {50.0f, 98.0f});
    EXPECT_EQ (RawSettings::read ("curveDrawOrder"), "0,2,1,3,4");
}

TEST (CurveOrderPanel, PaintsRowsGripsAndDragHighlights)
{
    ScopedThemeState theme;
    StackingFixture f;
    Theme::applyTheme (Theme::dark);
    const auto accent = juce::Colour (Theme::accent);
    const auto surface = juce::Colour (Theme::surface);

    SyntheticMouse::down (*f.panel, {50.0f, f.rowCentre (2)});
    SyntheticMouse::drag (*f.panel, {50.0f, f.rowCentre (1)});

    for (auto scale : {1.0f, 2.0f})
    {
        const auto image = ComponentRender::paint (*f.panel, scale);
        const auto at = [&] (float x, float y)
        { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        // The swapped row is both the drop and the drag row: both accent fills over the surface.
        const auto dragged = surface.overlaidWith (accent.withAlpha ((juce::uint8) 38))
                                 .overlaidWith (accent.withAlpha ((juce::uint8) 76));
        const auto probe = at (f.panel->getWidth() - 60.0f, f.rowCentre (1) + 10.0f);
        EXPECT_NEAR (probe.getRed(), dragged.getRed(), 2);
        EXPECT_NEAR (probe.getGreen(), dragged.getGreen(), 2);
        EXPECT_NEAR (probe.getBlue(), dragged.getBlue(), 2);
        EXPECT_EQ (at (f.panel->getWidth() - 60.0f, f.rowCentre (0) + 10.0f).getARGB(), surface.getARGB());
        EXPECT_EQ (at (3.0f, 3.0f).getARGB(), surface.getARGB());
        // A grip dot of the top row.
        EXPECT_NE (at (f.panel->getWidth() - 27.0f, 8.0f + 9.0f).getARGB(), surface.getARGB());
    }
    SyntheticMouse::up (*f.panel, {50.0f, f.rowCentre (1)});
}

#include "../views/SpectrumAnalyzerTestSupport.h"
#include "ComponentRender.h"
#include "TemporaryHome.h"
#include "core/SettingsKeys.h"
#include "ui/common/CurveDrawOrder.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<int> defaultDrawOrder {1, 2, 0, 3, 4};
}

TEST (CurveDrawOrder, NamesOfTheCurveKinds)
{
    const char* names[] = {"Ghost", "Primary", "Secondary", "Peak Hold", "Reference Lines"};
    for (int id = 0; id < CurveId::count; ++id)
        EXPECT_EQ (curveName (id), names[id]);
    EXPECT_EQ (curveName (5), "Unknown");
    EXPECT_EQ (curveName (-1), "Unknown");
}

TEST (CurveDrawOrder, LoadsOnlyStoredOrdersOfFiveKnownIds)
{
    struct Case
    {
        const char* stored;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"1,2,0,3,4", defaultDrawOrder},
        {"4,3,2,1,0", {4, 3, 2, 1, 0}},
        {"1,1,2,0,3", {1, 1, 2, 0, 3}}, // repeats accepted
        {"1,2,x,3,4", {1, 2, 0, 3, 4}}, // no digits read as 0
        {" 2,1,0,3,4", {2, 1, 0, 3, 4}},
        {"2, 1,0,3 ,4", {2, 1, 0, 3, 4}},
        {"+2,1,0,3,4", {2, 1, 0, 3, 4}},
        {"1,2,0,3", defaultDrawOrder},    // four values
        {"1,2,0,3,4,", defaultDrawOrder}, // the empty sixth field reads as 0
        {"1,2,0,3,9", defaultDrawOrder},  // the 9 is dropped
        {"-1,2,0,3,4", defaultDrawOrder}, // the negative is dropped
        {"99999999999,2,0,3,4", defaultDrawOrder},
        {"", defaultDrawOrder},
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        saveCurveDrawOrderText (c.stored);
        CurveDrawOrder order;
        int changes = 0;
        order.onChange = [&changes] { ++changes; };
        order.load();
        EXPECT_EQ (order.getOrder(), c.expected) << "\"" << c.stored << "\"";
        EXPECT_EQ (changes, 0);
        // A bad text stays in the file until the next save.
        EXPECT_EQ (loadCurveDrawOrderText(), c.stored);
    }
}

TEST (CurveDrawOrder, EveryChangeIsSavedAndAnnounced)
{
    TemporaryHome home;
    CurveDrawOrder order;
    int changes = 0;
    order.onChange = [&changes] { ++changes; };

    order.set ({4, 3, 2, 1, 0});
    EXPECT_EQ (loadCurveDrawOrderText(), "4,3,2,1,0");
    EXPECT_EQ (changes, 1);

    order.set ({1, 2, 3});
    EXPECT_EQ (order.getOrder(), (std::vector<int> {4, 3, 2, 1, 0}));
    EXPECT_EQ (changes, 1);

    order.resetToDefault();
    EXPECT_EQ (loadCurveDrawOrderText(), "1,2,0,3,4");
    EXPECT_EQ (order.getOrder(), defaultDrawOrder);
    EXPECT_EQ (changes, 2);

    // A new model reads back what the last one saved.
    order.set ({0, 1, 2, 3, 4});
    CurveDrawOrder reloaded;
    reloaded.load();
    EXPECT_EQ (reloaded.getOrder(), (std::vector<int> {0, 1, 2, 3, 4}));
}

TEST (CurveDrawOrder, CurvesAreStackedInTheStoredOrder)
{
    // The spectrum view itself, in Left/Right mode: a loud primary (left) over a quieter
    // secondary (right), both with opaque solid fills (brightness 2), a black reference under
    // both, the secondary's held peaks inside the primary's fill and a guide line deep under
    // every curve. Each probe tells which kind covers which.
    using namespace SpectrumViewTest;
    ViewFixture f;
    auto& view = f.view;
    const juce::Colour red (0xffff0000), blue (0xff0000ff), green (0xff00ff00);
    view.setChannelMode (1);
    view.setFillMode (2);
    view.setBrightness (2.0f);
    view.setMidColour (red);
    view.setSideColour (blue);
    view.setRefMidColour (juce::Colours::black);
    view.setRefSideColour (juce::Colours::black);
    view.setLineEnabled (0, true);
    view.setLineSlope (0, 0.0f);
    view.setLineAnchorDb (0, -84.0f);
    view.setLineColour (0, green);
    view.setLineLabel (0, {});
    view.setInfinitePeak (true);
    view.setGhostVisible (true);
    view.setGhostActive (true);

    auto white = [] (juce::int64 seed, float amplitude)
    {
        auto random = std::make_shared<juce::Random> (seed);
        return std::function<float (int)> ([=] (int)
                                           { return amplitude * (random->nextFloat() * 2.0f - 1.0f); });
    };
    const auto ticks = f.ticksToSettle() + 10;
    f.feedReference (ticks, white (7, 0.5f), white (8, 0.5f));
    f.feed (ticks, white (1, 1.0f), white (2, 0.05f));

    const auto plot = SpectrumAnalyzerTestAccess::plotArea (view);
    const auto& axis = Access::axis (view);
    const auto x = juce::roundToInt (plot.getX() + axis.frequencyToX (1000.0f, plot.getWidth()));
    auto rowOf = [&] (float db)
    { return juce::roundToInt (axis.levelToY (db, plot.getY(), plot.getHeight())); };
    ASSERT_LT (
        *std::max_element (Access::rawSecondary (view).begin() + 100, Access::rawSecondary (view).end()),
        *std::min_element (Access::rawPrimary (view).begin() + 100, Access::rawPrimary (view).end()) - 5.0f)
        << "the secondary, and so its held peaks, must lie inside the primary's fill";

    struct Probes
    {
        juce::Colour deep;  // under every fill, far from the guide line
        int lineGreen = 0;  // the guide line's row (and its neighbours)
        int peakPixels = 0; // the secondary's held peaks inside the primary's fill
    };
    auto probe = [&] (const std::vector<int>& order)
    {
        view.getDrawOrder().set (order);
        const auto image = ComponentRender::paint (view, 1.0f);
        Probes p;
        p.deep = image.getPixelAt (x, rowOf (-88.0f));
        for (int dy = -1; dy <= 1; ++dy)
            p.lineGreen = std::max (p.lineGreen, (int) image.getPixelAt (x, rowOf (-84.0f) + dy).getGreen());
        const auto left = juce::roundToInt (plot.getX() + axis.frequencyToX (200.0f, plot.getWidth()));
        const auto right = juce::roundToInt (plot.getX() + axis.frequencyToX (10000.0f, plot.getWidth()));
        for (int y = rowOf (-50.0f); y < rowOf (-75.0f); ++y)
            for (int px = left; px < right; ++px)
                p.peakPixels += image.getPixelAt (px, y).getGreen() > 50 ? 1 : 0;
        return p;
    };

    // The reference first, then secondary, primary, peaks, lines: the primary's fill is on top.
    auto p = probe ({0, 2, 1, 3, 4});
    EXPECT_EQ (p.deep, red);
    EXPECT_GT (p.lineGreen, 100); // alpha 217, shared by two rows
    EXPECT_GT (p.peakPixels, 200);

    // Primary, then secondary: the secondary's fill covers the primary's.
    p = probe ({0, 1, 2, 3, 4});
    EXPECT_EQ (p.deep, blue);

    // The default order draws the reference over both fills: each of its two fills (alpha 0.08
    // of black) darkens the secondary's.
    p = probe (CurveDrawOrder::makeDefaultOrder());
    EXPECT_EQ (p.deep.getRed(), 0);
    EXPECT_EQ (p.deep.getGreen(), 0);
    EXPECT_NEAR (p.deep.getBlue(), 255 * 0.92 * 0.92, 2.0);
    EXPECT_GT (p.peakPixels, 200);

    // Guide lines and peaks at the bottom: the fills drawn after them cover them.
    p = probe ({4, 3, 1, 2, 0});
    EXPECT_EQ (p.lineGreen, 0);
    EXPECT_EQ (p.peakPixels, 0);

    // A repeated kind is drawn twice and a missing one not at all.
    p = probe ({1, 1, 2, 0, 3});
    EXPECT_EQ (p.lineGreen, 0);
    EXPECT_GT (p.peakPixels, 200);
}

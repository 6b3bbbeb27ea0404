#include "ui/preferences/CurveDrawOrder.h"
#include "ui/preferences/SettingsKeys.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<int> defaultOrder {1, 2, 0, 3, 4};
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
        {"1,2,0,3,4", defaultOrder},           {"4,3,2,1,0", {4, 3, 2, 1, 0}},
        {"1,1,2,0,3", {1, 1, 2, 0, 3}}, // repeats accepted
        {"1,2,x,3,4", {1, 2, 0, 3, 4}}, // no digits read as 0
        {" 2,1,0,3,4", {2, 1, 0, 3, 4}},       {"2, 1,0,3 ,4", {2, 1, 0, 3, 4}},
        {"+2,1,0,3,4", {2, 1, 0, 3, 4}},       {"1,2,0,3", defaultOrder}, // four values
        {"1,2,0,3,4,", defaultOrder},                                     // the empty sixth field reads as 0
        {"1,2,0,3,9", defaultOrder},                                      // the 9 is dropped
        {"-1,2,0,3,4", defaultOrder},                                     // the negative is dropped
        {"99999999999,2,0,3,4", defaultOrder}, {"", defaultOrder},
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
    EXPECT_EQ (order.getOrder(), defaultOrder);
    EXPECT_EQ (changes, 2);

    // A new model reads back what the last one saved.
    order.set ({0, 1, 2, 3, 4});
    CurveDrawOrder reloaded;
    reloaded.load();
    EXPECT_EQ (reloaded.getOrder(), (std::vector<int> {0, 1, 2, 3, 4}));
}

TEST (CurveDrawOrder, CurvesAreStackedInTheStoredOrder)
{
    TemporaryHome home;
    const juce::Colour colours[] = {juce::Colours::grey, juce::Colours::red, juce::Colours::blue,
                                    juce::Colours::yellow, juce::Colours::green};
    // Five overlapping curves drawn in the model's order, as the spectrum view draws them.
    const auto topColour = [&] (const CurveDrawOrder& order)
    {
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        for (auto id : order.getOrder())
        {
            g.setColour (colours[id]);
            g.fillRect (0, 0, 10, 10);
        }
        return image.getPixelAt (5, 5);
    };

    CurveDrawOrder order;
    EXPECT_EQ (topColour (order), juce::Colours::green); // guide lines on top by default
    order.set ({4, 3, 2, 1, 0});
    EXPECT_EQ (topColour (order), juce::Colours::grey); // the ghost now
    order.set ({1, 1, 2, 0, 3});
    EXPECT_EQ (topColour (order), juce::Colours::yellow); // guide lines not drawn at all
}

/*
 * Tests the meters page of the settings panel. When the panel opens, the page reads the stored
 * loudness scale, target, startup unit and goniometer mode, and falls back where a value is
 * missing or out of range. The minimum and maximum of the scale are kept at least six apart. A
 * slider drag is stored only when it is released, while the boxes and the toggle store at once.
 * Every change is reported to the fixture's log, which stands for the editor.
 */
#include "PreferenceTestSupport.h"

namespace MetersTabTests
{
using namespace PreferenceTestSupport;
using MetersTabTest = PanelTest;

TEST_F (MetersTabTest, ShowsTheStoredValuesAndTheirFallbacks)
{
    // Each case pairs the raw values written before opening with the slider values and box ids the
    // page must then show.
    struct Case
    {
        std::vector<std::pair<juce::String, juce::var>> stored;
        double min, max, target;
        int unitItem, modeItem;
    };
    // The first case stores nothing and shows the defaults. The second case shows a startup unit
    // of 2 as item 4 and goniometer mode 1 as item 2. In the third case, a max below its min falls
    // back to the default pair, the target of -60 shows as -40, and the unknown unit and mode show
    // item 1.
    const Case cases[] {
        {{}, -15, 2, -7, 1, 1},
        {{{SettingsKeys::lufsScaleMin.key, -30.0},
          {SettingsKeys::lufsScaleMax.key, -28.0},
          {SettingsKeys::lufsTarget.key, -14.0},
          {SettingsKeys::lufsStartupUnit.key, 2},
          {SettingsKeys::goniometerMode.key, 1}},
         -30,
         -28,
         -14,
         4,
         2}, // a pair closer than 6 is shown as stored
        {{{SettingsKeys::lufsScaleMin.key, -20.0},
          {SettingsKeys::lufsScaleMax.key, -30.0},
          {SettingsKeys::lufsTarget.key, -60.0},
          {SettingsKeys::lufsStartupUnit.key, 5},
          {SettingsKeys::goniometerMode.key, 2}},
         -15,
         2,
         -40,
         1,
         1},
    };

    // The cases share one fixture, so writes accumulate. The second and third cases write all five
    // keys, so nothing carries over into what they expect.
    for (const auto& c : cases)
    {
        for (const auto& [key, value] : c.stored)
            RawSettings::write (key, value);

        // The panel is opened again for each case so that the page reads the values just written.
        auto& t = openPanel().getMetersTab();
        EXPECT_EQ (t.scaleMinSlider.getValue(), c.min);
        EXPECT_EQ (t.scaleMaxSlider.getValue(), c.max);
        EXPECT_EQ (t.targetSlider.getValue(), c.target);
        EXPECT_EQ (t.unitBox.getSelectedId(), c.unitItem);
        EXPECT_EQ (t.goniometerBox.getSelectedId(), c.modeItem);
    }
    // Showing stored values at opening must tell the editor nothing.
    EXPECT_EQ (log.total(), 0);
}

TEST_F (MetersTabTest, TheScalePairKeepsSixApartAndADragStoresOnceAtTheRelease)
{
    auto& t = openPanel().getMetersTab();

    // onDragStart is called directly so that the value changes below count as one drag.
    t.scaleMinSlider.onDragStart();
    for (double v : {-10.0, -5.0, 0.0})
    {
        t.scaleMinSlider.setValue (v, juce::sendNotificationSync);
        EXPECT_EQ (stored (SettingsKeys::lufsScaleMin.key), "<absent>");
    }
    // Setting min to -10 and then -5 leaves max at 2, a gap of 12 and then 7. At 0 the gap would
    // be 2, so max is pushed to 0 + 6 = 6.
    EXPECT_EQ (t.scaleMaxSlider.getValue(), 6.0);
    EXPECT_EQ (log.last["lufsRange"], "0.00,6.00");
    // The editor hears each of the three steps even though nothing is stored until the release.
    EXPECT_EQ (log.count ("lufsRange"), 3);
    t.scaleMinSlider.onDragEnd();
    EXPECT_EQ (stored (SettingsKeys::lufsScaleMin.key), "0.0");
    EXPECT_EQ (stored (SettingsKeys::lufsScaleMax.key), "6.0");

    // Outside a drag the change is stored at once. A max of -50 is below the min of 0, so min is
    // pushed down to -50 - 6 = -56 and stored too.
    t.scaleMaxSlider.setValue (-50.0, juce::sendNotificationSync);
    EXPECT_EQ (t.scaleMinSlider.getValue(), -56.0);
    EXPECT_EQ (stored (SettingsKeys::lufsScaleMin.key), "-56.0");
    EXPECT_EQ (log.last["lufsRange"], "-56.00,-50.00");

    // The target stores at once and is reported with two decimals.
    t.targetSlider.setValue (-23.0, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::lufsTarget.key), "-23.0");
    EXPECT_EQ (log.last["lufsTarget"], "-23.00");
}

TEST_F (MetersTabTest, UnitResetOnPlayAndGoniometerStoreAtOnceAndTellTheEditor)
{
    auto& t = openPanel().getMetersTab();

    // Item 1 is already selected, so the box sends no change and nothing is stored or reported.
    t.unitBox.setSelectedId (1, juce::sendNotificationSync); // already "Last used": no change
    EXPECT_EQ (log.count ("unit"), 0);
    // The shown pairs (items 1, 3 and 4 stored as -1, 1 and 2) fit stored = item - 2.
    t.unitBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::lufsStartupUnit.key), "1");
    EXPECT_EQ (log.last["unit"], "1");
    t.unitBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::lufsStartupUnit.key), "-1");
    EXPECT_EQ (log.last["unit"], "-1");

    // The toggle is stored as "1" but reported to the editor as "true".
    t.resetOnPlayToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::lufsResetOnPlay.key), "1");
    EXPECT_EQ (log.last["resetOnPlay"], "true");

    // Goniometer item 2 is stored as mode 1.
    t.goniometerBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::goniometerMode.key), "1");
    EXPECT_EQ (log.last["goniometer"], "1");
}

TEST_F (MetersTabTest, CancelStoresAndReportsWhatThePageFoundAndResetTheDefaults)
{
    // Every value written here differs from its default, so resetToDefaults visibly replaces each
    // one.
    RawSettings::write (SettingsKeys::lufsScaleMin.key, -40.0);
    RawSettings::write (SettingsKeys::lufsScaleMax.key, -10.0);
    RawSettings::write (SettingsKeys::lufsTarget.key, -16.0);
    RawSettings::write (SettingsKeys::goniometerMode.key, 1);
    auto& p = openPanel();
    auto& t = p.getMetersTab();

    // Reset stores all six keys at once, without waiting for Save, and reports the range, the
    // goniometer mode and the unit.
    t.resetToDefaults();
    for (const auto& [key, value] : {std::pair {SettingsKeys::lufsScaleMin.key, "-15.0"},
                                     {SettingsKeys::lufsScaleMax.key, "2.0"},
                                     {SettingsKeys::lufsTarget.key, "-7.0"},
                                     {SettingsKeys::lufsResetOnPlay.key, "0"},
                                     {SettingsKeys::goniometerMode.key, "0"},
                                     {SettingsKeys::lufsStartupUnit.key, "-1"}})
        EXPECT_EQ (stored (key), value) << key;
    EXPECT_EQ (log.last["lufsRange"], "-15.00,2.00");
    EXPECT_EQ (log.last["goniometer"], "0");
    EXPECT_EQ (log.last["unit"], "-1");

    // The log is cleared so that the counts below cover only what cancel does.
    log = {};
    // Cancel writes back the values the page found at opening: -40, -10, -16 and mode 1.
    p.cancel();
    EXPECT_EQ (stored (SettingsKeys::lufsScaleMin.key), "-40.0");
    EXPECT_EQ (stored (SettingsKeys::lufsScaleMax.key), "-10.0");
    EXPECT_EQ (stored (SettingsKeys::lufsTarget.key), "-16.0");
    EXPECT_EQ (stored (SettingsKeys::goniometerMode.key), "1");
    EXPECT_EQ (log.last["lufsRange"], "-40.00,-10.00");
    EXPECT_EQ (log.last["lufsTarget"], "-16.00");
    EXPECT_EQ (log.last["goniometer"], "1");
    // Values the page did not change are neither stored nor reported again.
    EXPECT_EQ (log.count ("unit"), 0);
    EXPECT_EQ (log.count ("resetOnPlay"), 0);
}

} // namespace MetersTabTests

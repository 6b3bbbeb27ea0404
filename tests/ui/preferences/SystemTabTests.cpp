#include "PreferenceTestSupport.h"

namespace SystemTabTests
{
using namespace PreferenceTestSupport;
using SystemTabTest = PanelTest;

TEST_F (SystemTabTest, AFreshFileShowsAnalyticsOffHighDpiOnAndTheDefaultRenderer)
{
    auto& t = openPanel().getSystemTab();
    EXPECT_EQ (t.analyticsBox.getText(), "Off");
    EXPECT_EQ (t.highDpiBox.getText(), "On");
    EXPECT_EQ (t.rendererBox.getSelectedId(), 1);
    EXPECT_EQ (t.rendererBox.getItemText (1), "Software");
#if JUCE_WINDOWS
    EXPECT_EQ (t.rendererBox.getItemText (0), "GPU (Direct2D)");
#else
    // Here the window has one renderer: the list names no engine it does not have.
    EXPECT_EQ (t.rendererBox.getItemText (0), "System default");
    EXPECT_TRUE (t.rendererBox.getTooltip().isNotEmpty());
#endif
}

TEST_F (SystemTabTest, EachSwitchStoresAtOnceAndCancelLeavesIt)
{
    auto& p = openPanel();
    auto& t = p.getSystemTab();

    t.analyticsBox.setSelectedId (2, juce::sendNotificationSync);
    t.highDpiBox.setSelectedId (1, juce::sendNotificationSync);
    t.rendererBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::analyticsConsent.key), "1");
    EXPECT_EQ (stored (SettingsKeys::highDpiSpectrum.key), "0");
    EXPECT_EQ (stored (SettingsKeys::softwareRenderer.key), "1");
    EXPECT_EQ (log.last["highDpi"], "false");
    EXPECT_EQ (log.last["renderer"], "true");

    p.cancel();
    EXPECT_TRUE (loadAnalyticsConsent());
    EXPECT_FALSE (loadHighDpiSpectrum());
    EXPECT_TRUE (loadSoftwareRenderer());
}

TEST_F (SystemTabTest, ResetStoresAndAppliesTheDefaults)
{
    RawSettings::write (SettingsKeys::analyticsConsent.key, true);
    RawSettings::write (SettingsKeys::highDpiSpectrum.key, false);
    RawSettings::write (SettingsKeys::softwareRenderer.key, true);
    auto& t = openPanel().getSystemTab();

    t.resetToDefaults();
    EXPECT_FALSE (loadAnalyticsConsent());
    EXPECT_TRUE (loadHighDpiSpectrum());
    EXPECT_FALSE (loadSoftwareRenderer());
    EXPECT_EQ (t.analyticsBox.getSelectedId(), 1);
    EXPECT_EQ (t.highDpiBox.getSelectedId(), 2);
    EXPECT_EQ (t.rendererBox.getSelectedId(), 1);
    EXPECT_EQ (log.last["highDpi"], "true");
    EXPECT_EQ (log.last["renderer"], "false");
}

} // namespace SystemTabTests

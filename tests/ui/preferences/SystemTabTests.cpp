/*
 * Checks the system page, whose analytics, high-DPI spectrum and renderer boxes are found by their
 * labels through FindControl. Unlike the spectrum page, each switch is stored as soon as it
 * changes and Cancel leaves it stored. The high-DPI box mirrors the window's display model rather
 * than the file. Reset stores and applies the defaults.
 */
#include "FindControl.h"
#include "PreferenceTestSupport.h"

namespace SystemTabTests
{
using namespace PreferenceTestSupport;
using SystemTabTest = PanelTest;

TEST_F (SystemTabTest, AFreshFileShowsAnalyticsOffHighDpiOnAndTheDefaultRenderer)
{
    auto& t = openPanel().getSystemTab();
    EXPECT_EQ (FindControl::comboBox (t, "Analytics").getText(), "Off");
    EXPECT_EQ (FindControl::comboBox (t, "High-DPI Spectrum").getText(), "On");
    // Id 1, the first item, is the default renderer; item index 1 (id 2) is Software.
    EXPECT_EQ (FindControl::comboBox (t, "Renderer").getSelectedId(), 1);
    EXPECT_EQ (FindControl::comboBox (t, "Renderer").getItemText (1), "Software");
#if JUCE_WINDOWS
    EXPECT_EQ (FindControl::comboBox (t, "Renderer").getItemText (0), "GPU (Direct2D)");
#else
    // Here the window has one renderer: the list names no engine it does not have.
    EXPECT_EQ (FindControl::comboBox (t, "Renderer").getItemText (0), "System default");
    EXPECT_TRUE (FindControl::comboBox (t, "Renderer").getTooltip().isNotEmpty());
#endif
}

TEST_F (SystemTabTest, TheHighDpiSwitchShowsAndFollowsTheModelNotTheFile)
{
    // The file says off, the window's model on (a project, or a key not yet read): the page
    // shows what the window draws.
    RawSettings::write (SettingsKeys::highDpiSpectrum.key, false);
    auto& box = FindControl::comboBox (openPanel().getSystemTab(), "High-DPI Spectrum");
    EXPECT_EQ (box.getText(), "On");

    // Changing the model updates the open box without reopening the panel.
    displayState.set (DisplayValues::highDpiSpectrum, false);
    EXPECT_EQ (box.getText(), "Off");
    displayState.restore (DisplayValues::highDpiSpectrum, true);
    EXPECT_EQ (box.getText(), "On");
}

TEST_F (SystemTabTest, EachSwitchStoresAtOnceAndCancelKeepsIt)
{
    auto& p = openPanel();
    auto& t = p.getSystemTab();

    // Id 2 is On for Analytics, id 1 is Off for High-DPI and id 2 is Software for Renderer.
    FindControl::comboBox (t, "Analytics").setSelectedId (2, juce::sendNotificationSync);
    FindControl::comboBox (t, "High-DPI Spectrum").setSelectedId (1, juce::sendNotificationSync);
    FindControl::comboBox (t, "Renderer").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::analyticsConsent.key), "1");
    EXPECT_EQ (stored (SettingsKeys::highDpiSpectrum.key), "0");
    EXPECT_EQ (stored (SettingsKeys::softwareRenderer.key), "1");
    // The high-DPI choice also reaches the display model and the spectrum's display settings at
    // once.
    EXPECT_FALSE (displayState.get (DisplayValues::highDpiSpectrum));
    EXPECT_FALSE (spectrum.getDisplaySettings().highDpi);
    // The renderer switch is logged as text.
    EXPECT_EQ (log.last["renderer"], "true");
    const auto chosen = storedSettings();

    // Cancel changes nothing on this page: consent given stays given.
    p.cancel();
    EXPECT_EQ (storedSettings(), chosen);
    EXPECT_TRUE (loadAnalyticsConsent());
    EXPECT_FALSE (displayState.get (DisplayValues::highDpiSpectrum));
    EXPECT_FALSE (spectrum.getDisplaySettings().highDpi) << "the spectrum draws as chosen";
}

TEST_F (SystemTabTest, ResetStoresAndAppliesTheDefaults)
{
    RawSettings::write (SettingsKeys::analyticsConsent.key, true);
    RawSettings::write (SettingsKeys::softwareRenderer.key, true);
    // The model starts with high-DPI off, so Reset has a change to make there.
    displayState.set (DisplayValues::highDpiSpectrum, false);
    auto& t = openPanel().getSystemTab();

    t.resetToDefaults();
    EXPECT_FALSE (loadAnalyticsConsent());
    // Reset stores high-DPI as "1" and turns consent and the software renderer off.
    EXPECT_EQ (stored (SettingsKeys::highDpiSpectrum.key), "1");
    EXPECT_FALSE (loadSoftwareRenderer());
    EXPECT_EQ (FindControl::comboBox (t, "Analytics").getSelectedId(), 1);
    EXPECT_EQ (FindControl::comboBox (t, "High-DPI Spectrum").getSelectedId(), 2);
    EXPECT_EQ (FindControl::comboBox (t, "Renderer").getSelectedId(), 1);
    // The defaults also reach the display model, the spectrum and the renderer log.
    EXPECT_TRUE (displayState.get (DisplayValues::highDpiSpectrum));
    EXPECT_TRUE (spectrum.getDisplaySettings().highDpi);
    EXPECT_EQ (log.last["renderer"], "false");
}

} // namespace SystemTabTests

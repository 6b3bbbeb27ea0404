/*
 * Checks that the colours the window's parts copy from the theme (the footer's view pill and mid
 * button, the header's preset button, the spectrum's mid curve and the scope's trace) follow the
 * applied theme. This holds both after a switch followed by applyThemeColours and when the editor
 * opens with a theme already stored. ScopedThemeState restores the process-wide theme after each
 * test.
 */
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "ScopedThemeState.h"
#include "ui/look/Theme.h"

namespace
{
/** Colours that the window's components copy from the theme, against the theme now applied. */
void expectWindowInCurrentTheme (TessarinAudioProcessorEditor& e, const char* when)
{
    const auto controls = controlsOf (e.getFooter());
    EXPECT_EQ (controls.viewPill.colour, juce::Colour (Theme::accent)) << when;
    EXPECT_EQ (controls.midButton.onColour, juce::Colour (Theme::primaryTrace)) << when;
    EXPECT_EQ (e.getHeader()->presetButton.colour, juce::Colour (Theme::buttonText)) << when;
    EXPECT_EQ (e.getSpectrum().getMidColour(), juce::Colour (Theme::primaryTrace)) << when;
    EXPECT_EQ (e.getScope().primaryColour, e.getSpectrum().getMidColour()) << when << ": the scope follows";
}
} // namespace

TEST_F (EditorTest, AThemeChangeReachesTheWholeWindowThroughOneLookAndFeelChange)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    auto& e = openEditor();
    expectWindowInCurrentTheme (e, "opened dark");

    Theme::applyTheme (Theme::light);
    // Before applyThemeColours runs, the pill must still show the dark accent, or the check after
    // it would prove nothing.
    ASSERT_NE (juce::Colour (Theme::accent), controlsOf (e.getFooter()).viewPill.colour);
    e.applyThemeColours();
    expectWindowInCurrentTheme (e, "switched to light");
}

TEST_F (EditorTest, TheStoredThemeColoursTheWindowFromTheStart)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark); // what an earlier window left in the process
    storeSettings ({{"uiTheme", Theme::light}});

    auto& e = openEditor();
    // Opening the editor applies the stored theme to the whole process, over the one left there
    // before.
    EXPECT_EQ (Theme::currentThemeId, Theme::light);
    expectWindowInCurrentTheme (e, "opened with light stored");
}

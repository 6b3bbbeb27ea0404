/*
 * Checks the about card: its design size, the texts and centred, click-through labels, the site
 * link and close button, which keys close it, where each band sits and how the bands shrink on a
 * smaller card, and the colours it paints in two themes. Every test builds a fresh AboutPanel from
 * the same version line and a RecordingDesktopServices that keeps a list of the pages the panel
 * asks to open, so the link can be checked without a browser. The fixture holds the shared
 * look-and-feel holder for the whole test, so it outlives each panel built in the test body.
 */
#include "../look/WidgetTestSupport.h"
#include "RecordingDesktopServices.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "TessarinVersion.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/WebPages.h"

#include <gtest/gtest.h>

namespace AboutPanelTests
{
using namespace WidgetTestSupport;

namespace
{
// The panel receives its version text whole; the expected "Version 1.3.8" below ties the tests to
// the version string the build defines.
const juce::String versionLine = juce::String ("Version ") + TESSARIN_VERSION_STRING;

class AboutPanelTest : public ::testing::Test
{
protected:
    // Declared before the desktop services, so the look-and-feel holder is created first and
    // released last.
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    RecordingDesktopServices desktop;
};
} // namespace

TEST_F (AboutPanelTest, ShowsTheProductItsVersionTheCreditsAndTheSiteLink)
{
    AboutPanel panel (versionLine, desktop);

    // With no setSize call the card keeps its design size of 360 by 300, which the layout
    // expectations below rely on.
    EXPECT_EQ (panel.getWidth(), 360);
    EXPECT_EQ (panel.getHeight(), 300);
    EXPECT_TRUE (panel.isOpaque());
    EXPECT_TRUE (panel.getWantsKeyboardFocus());
    EXPECT_NE (panel.getLogo(), nullptr);

    EXPECT_EQ (panel.title.getText(), "Tessarin");
    EXPECT_EQ (panel.subtitle.getText(), "Spectrum Analyzer");
    EXPECT_EQ (panel.version.getText(), "Version 1.3.8");
    EXPECT_TRUE (panel.developmentCredit.getText().endsWith (" - development"));
    EXPECT_TRUE (panel.visualsCredit.getText().endsWith (" - visuals, concepts"));

    for (auto* label : {&panel.title, &panel.subtitle, &panel.version, &panel.developmentCredit, &panel.visualsCredit})
    {
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        // Both flags start true, so a false after the call shows that the label refused clicks
        // itself and for its children, leaving clicks to the card.
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }

    EXPECT_EQ (panel.link.getButtonText(), WebPages::siteHost());
    // The link is the site root with a trailing slash, and the tooltip shows that same full
    // address.
    EXPECT_EQ (panel.link.getURL().toString (false), "https://" + WebPages::siteHost() + "/");
    EXPECT_EQ (panel.link.getTooltip(), panel.link.getURL().toString (false));
    EXPECT_EQ (panel.closeButton.getButtonText(), "Close");
}

TEST_F (AboutPanelTest, TheLinkOpensTheSiteThroughTheDesktopServicesAndClosePillCloses)
{
    AboutPanel panel (versionLine, desktop);
    int closes = 0;
    panel.onClose = [&] { ++closes; };

    // A click on the link only reaches the desktop services; onClose must stay uncalled.
    SyntheticMouse::click (panel.link, panel.link.getLocalBounds().getCentre().toFloat());
    ASSERT_EQ (desktop.openedPages.size(), 1u);
    EXPECT_EQ (desktop.openedPages[0], "https://" + WebPages::siteHost() + "/");
    EXPECT_EQ (closes, 0);

    SyntheticMouse::click (panel.closeButton, panel.closeButton.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (closes, 1);
}

TEST_F (AboutPanelTest, PlainEscapeAndReturnCloseEverythingElseIsLeftToTheParent)
{
    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };
    // Only plain Escape and plain Return are consumed and close the card; any modifier or any
    // other key returns false, so the parent can handle it.
    const Case cases[] {
        {juce::KeyPress (juce::KeyPress::escapeKey), true},
        {juce::KeyPress (juce::KeyPress::returnKey), true},
        {juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false},
        {juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false},
        {juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), false},
        {juce::KeyPress ('e', {}, 'e'), false},
        {juce::KeyPress (juce::KeyPress::spaceKey), false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        AboutPanel panel (versionLine, desktop);
        int closes = 0;
        panel.onClose = [&] { ++closes; };
        // A consumed key calls onClose exactly once; a passed-on key calls it never.
        EXPECT_EQ (panel.keyPressed (c.key), c.consumed);
        EXPECT_EQ (closes, c.consumed ? 1 : 0);
    }

    // With no onClose bound, Escape is still reported as consumed.
    AboutPanel unbound (versionLine, desktop);
    EXPECT_TRUE (unbound.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (AboutPanelTest, LaysOutItsBandsFromTheTopAndTheCloseButtonAtTheBottom)
{
    AboutPanel panel (versionLine, desktop);

    // The bands run down from y 98 with no gaps (title 28 high, subtitle 20, version 18), each 336
    // wide with 12 on either side of the 360 card; the separator is inset 32 each side (360 - 64 =
    // 296); the 74-wide close button is centred ((360 - 74) / 2 = 143) and ends 12 above the
    // bottom.
    EXPECT_EQ (panel.title.getBounds(), juce::Rectangle<int> (12, 98, 336, 28));
    EXPECT_EQ (panel.subtitle.getBounds(), juce::Rectangle<int> (12, 126, 336, 20));
    EXPECT_EQ (panel.version.getBounds(), juce::Rectangle<int> (12, 146, 336, 18));
    EXPECT_EQ (panel.getSeparator(), juce::Rectangle<int> (32, 176, 296, 1));
    EXPECT_EQ (panel.link.getBounds(), juce::Rectangle<int> (12, 189, 336, 20));
    EXPECT_EQ (panel.developmentCredit.getBounds(), juce::Rectangle<int> (12, 213, 336, 16));
    EXPECT_EQ (panel.visualsCredit.getBounds(), juce::Rectangle<int> (12, 229, 336, 16));
    EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (143, 260, 74, 28));
}

TEST_F (AboutPanelTest, ASmallerPanelLosesTheLowerBandsFirst)
{
    AboutPanel panel (versionLine, desktop);

    // Content ends at 228: the second credit has nothing left, the first a part.
    panel.setSize (360, 240);
    // The content always ends 12 above the card's bottom: 240 - 12 = 228, so the first credit at
    // 213 keeps 15 pixels and the second at 229 keeps none.
    EXPECT_EQ (panel.visualsCredit.getHeight(), 0);
    EXPECT_EQ (panel.developmentCredit.getHeight(), 15);
    EXPECT_EQ (panel.link.getHeight(), 20);

    // Content ends at 177: the separator keeps its one pixel, the link has none.
    panel.setSize (360, 189);
    // At 189 high the content ends at 177, so the separator at 176 still fits its pixel and the
    // link at 189 gets nothing.
    EXPECT_EQ (panel.getSeparator(), juce::Rectangle<int> (32, 176, 296, 1));
    EXPECT_EQ (panel.link.getHeight(), 0);

    // Content ends at 176: no pixel for the separator.
    panel.setSize (360, 188);
    EXPECT_EQ (panel.getSeparator().getHeight(), 0);
    EXPECT_EQ (panel.version.getHeight(), 18);

    // Narrower than the separator's insets.
    panel.setSize (50, 300);
    // 50 less the 64 pixels of insets would be negative; the width is clamped to zero.
    EXPECT_EQ (panel.getSeparator().getWidth(), 0);
}

TEST_F (AboutPanelTest, PaintsTheAccentStripTheLogoAndTheSeparatorInTheCurrentTheme)
{
    ScopedThemeState restoreTheme;

    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        // The panel is built after the theme is applied, because its labels take their colours
        // when the panel is built.
        AboutPanel panel (versionLine, desktop);

        for (auto scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE (juce::String (themeId) + " @" + juce::String (scale));
            const auto image = ComponentRender::paint (panel, scale);
            // Points are given in design coordinates, then scaled and rounded, so the same spots
            // are checked at 1x and 2x.
            const auto at = [&] (int x, int y)
            { return pixel (image, juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale)); };

            // Rows 0 and 1 at x 5 are the accent strip, y 50 is the card surface, y 176 is the
            // separator line and the row above it is surface again.
            EXPECT_TRUE (near (at (5, 0), juce::Colour (Theme::primaryTrace)));
            EXPECT_TRUE (near (at (5, 1), juce::Colour (Theme::primaryTrace)));
            EXPECT_TRUE (near (at (5, 50), juce::Colour (Theme::surface)));
            EXPECT_TRUE (near (at (180, 176), juce::Colour (Theme::outline)));
            EXPECT_TRUE (near (at (180, 175), juce::Colour (Theme::surface)));

            // The logo: 530 x 370 fitted into a 60-high band centred on 180, so 86 wide from
            // x 137; its second bar stands at x 156..167 over the band's full height.
            EXPECT_TRUE (near (at (161, 60), juce::Colour (Theme::primaryTrace), 4));
            // x 130 lies left of the logo's start at 137, so the surface shows there.
            EXPECT_TRUE (near (at (130, 60), juce::Colour (Theme::surface)));
        }
    }
}

} // namespace AboutPanelTests

#include "ComponentRender.h"
#include "PreferenceTestSupport.h"
#include "ui/look/TessarinLnfHolder.h"

namespace PreferencePanelRenderTests
{
using namespace PreferenceTestSupport;
using PreferencePanelRender = PanelTest;

namespace
{
const char* const pageNames[] {"analyzer", "traces", "guidelines", "display", "meters", "system", "keys"};

/** Pixels of the region that differ from `colour`. */
int pixelsNotOf (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour)
{
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            count += image.getPixelAt (x, y) != colour ? 1 : 0;
    return count;
}
} // namespace

// The page area and the action row sit where they must on every page, in the Dark and the Light
// theme at scales 1 and 2: the margins around the page area hold nothing but the panel's surface,
// the action buttons carry their text, and the strip below them is empty. (The pictures
// themselves are in the render gallery.)
TEST_F (PreferencePanelRender, PageAreaAndActionRowOnEveryPage)
{
    auto look = getSharedLnfHolder();
    controller.keyCodes[holdAction] = 'R';
    auto& p = openPanel();
    p.setLookAndFeel (&look->lookAndFeel);
    p.setLiveKeyTable (&controller);
    p.loadKeyTable();

    for (auto theme : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (theme);
        look->lookAndFeel.applyThemeColours();
        p.themeChanged();

        for (int page = 0; page < PreferencePanel::numPages; ++page)
        {
            p.selectPage (page);
            for (auto scale : {1.0f, 2.0f})
            {
                const auto image = ComponentRender::paint (p, scale);
                const auto surface = juce::Colour (Theme::surface);
                const auto s = [scale] (juce::Rectangle<int> r)
                { return (r.toFloat() * scale).toNearestInt(); };
                const auto where = juce::String (pageNames[page]) + " theme " + juce::String (theme) + " @" +
                                   juce::String (scale);

                EXPECT_EQ (pixelsNotOf (image, s ({0, 78, 8, 464}), surface), 0) << where;
                EXPECT_EQ (pixelsNotOf (image, s ({604, 78, 16, 464}), surface), 0) << where;
                EXPECT_EQ (pixelsNotOf (image, s ({0, 542, 620, 8}), surface), 0) << where;
                for (auto* button : {&p.getSaveButton(), &p.getCancelButton(), &p.getResetButton()})
                    EXPECT_GT (pixelsNotOf (image, s (button->getBounds().reduced (10, 8)), surface), 20)
                        << where;
            }
        }
    }
    p.setLookAndFeel (nullptr);
}

} // namespace PreferencePanelRenderTests

#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "SyntheticMouse.h"
#include "TessarinVersion.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/EditorLayout.h"
#include "ui/shell/PanelBackdrop.h"
#include "ui/shell/WebPages.h"

#include <functional>
#include <vector>

// The about card as the editor opens it from the help menu: its place, its ways to close, one
// panel at a time with the settings and test-signal panels (stand-ins here), and the window
// closing while it is open.

namespace
{
/** Stands for the settings or the test-signal panel: counts how it was asked to close. */
class AboutStandInPanel : public juce::Component
{
public:
    std::function<void()> onClose;
    int dismissals = 0;
};

class EditorAbout : public EditorTest
{
protected:
    AboutPanel* about() const { return dynamic_cast<AboutPanel*> (editor->getOverlayHost().get (OverlayKind::about)); }

    AboutStandInPanel* standIn (OverlayKind kind) const
    {
        return dynamic_cast<AboutStandInPanel*> (editor->getOverlayHost().get (kind));
    }

    /** Puts a stand-in in place of a panel's factory; it closes through `close` as the real
        panel is wired to, and counts each dismissal (the settings panel's cancel). */
    void plugStandIn (OverlayKind kind, std::function<void (TessarinAudioProcessorEditor&)> close)
    {
        auto& host = editor->getOverlayHost();
        auto description = host.getDefinition (kind);
        description.create = [this, close]
        {
            auto panel = std::make_unique<AboutStandInPanel>();
            panel->onClose = [this, close] { close (*editor); };
            return panel;
        };
        description.dismiss = [] (juce::Component& panel)
        {
            auto& standInPanel = static_cast<AboutStandInPanel&> (panel);
            ++standInPanel.dismissals;
            standInPanel.onClose();
        };
        host.define (kind, std::move (description));
    }

    /** True once the posted deletion of every closed overlay has run. */
    bool overlaysDeleted()
    {
        return pumpMessagesUntil ([this] { return !editor->getOverlayHost().isAnyHeld(); }, 1000);
    }

    juce::Rectangle<int> content() const { return editor->getContentRoot().getLocalBounds(); }
};

juce::Point<float> componentCentre (const juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
} // namespace

TEST_F (EditorAbout, TheHelpMenuOpensTheCardCentredOverABackdropAndClosesItAgain)
{
    auto& e = openEditor();

    e.getHeader()->onAbout();
    auto* panel = about();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->version.getText(), juce::String ("Version ") + TESSARIN_VERSION_STRING);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), EditorLayout::aboutPanelBounds (content()));

    auto* backdrop = e.getOverlayHost().getBackdrop();
    ASSERT_NE (backdrop, nullptr);
    EXPECT_TRUE (backdrop->isVisible());
    EXPECT_EQ (backdrop->getBounds(), content());
    const auto& children = e.getContentRoot().getChildren();
    EXPECT_GT (children.indexOf (panel), children.indexOf (backdrop));

    // The menu item again closes it: hidden at once, deleted later.
    e.getHeader()->onAbout();
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (backdrop->isVisible());
    ASSERT_TRUE (overlaysDeleted());
    EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);
}

TEST_F (EditorAbout, EscapeReturnTheBackdropAndClosePillEachCloseIt)
{
    struct Route
    {
        const char* name;
        std::function<void (TessarinAudioProcessorEditor&, AboutPanel&)> close;
    };
    const std::vector<Route> routes {
        // The card holds the focus, so these keys reach it first.
        {"Escape", [] (auto&, AboutPanel& p)
         { EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); }},
        {"Return", [] (auto&, AboutPanel& p)
         { EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); }},
        {"backdrop",
         [] (TessarinAudioProcessorEditor& e, AboutPanel&) {
             SyntheticMouse::click (*e.getOverlayHost().getBackdrop(), {5.0f, 5.0f});
         }},
        {"Close", [] (auto&, AboutPanel& p)
         { SyntheticMouse::click (p.closeButton, componentCentre (p.closeButton)); }},
    };

    auto& e = openEditor();
    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.name);
        e.toggleAboutPanel();
        juce::Component::SafePointer<AboutPanel> panel (about());
        ASSERT_NE (panel, nullptr);

        route.close (e, *panel);
        EXPECT_FALSE (panel->isVisible());
        ASSERT_TRUE (overlaysDeleted());
        EXPECT_EQ (panel, nullptr);
        EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);
    }
}

TEST_F (EditorAbout, ShiftEscapeLeavesTheCardOpen)
{
    auto& e = openEditor();
    e.toggleAboutPanel();
    ASSERT_NE (about(), nullptr);

    EXPECT_FALSE (about()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    pumpMessagesFor (20);
    ASSERT_NE (about(), nullptr);
    EXPECT_TRUE (about()->isVisible());
}

TEST_F (EditorAbout, ItsLinkReachesTheInjectedDesktopNotABrowser)
{
    auto& e = openEditor();
    e.toggleAboutPanel();
    ASSERT_NE (about(), nullptr);

    SyntheticMouse::click (about()->link, componentCentre (about()->link));

    EXPECT_EQ (desktop.openedPages, (std::vector<juce::String> {"https://" + WebPages::siteHost() + "/"}));
    EXPECT_TRUE (about()->isVisible());
}

TEST_F (EditorAbout, OnlyOnePanelShowsAtATime)
{
    auto& e = openEditor();
    plugStandIn (OverlayKind::preferences, [] (auto& owner) { owner.closePreferencePanel(); });
    plugStandIn (OverlayKind::calibration, [] (auto& owner) { owner.closeCalibrationPanel(); });

    // The about item cancels the open settings panel (its changes revert) and takes its place.
    e.togglePreferencePanel();
    auto* settings = standIn (OverlayKind::preferences);
    ASSERT_NE (settings, nullptr);
    e.getHeader()->onAbout();
    EXPECT_EQ (settings->dismissals, 1);
    EXPECT_FALSE (settings->isVisible());
    ASSERT_NE (about(), nullptr);
    EXPECT_TRUE (about()->isVisible());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return standIn (OverlayKind::preferences) == nullptr; }, 1000));

    // The test-signal panel closes the card, and the card closes it.
    e.toggleCalibrationPanel();
    EXPECT_FALSE (about()->isVisible());
    auto* calibration = standIn (OverlayKind::calibration);
    ASSERT_NE (calibration, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return about() == nullptr; }, 1000));

    e.toggleAboutPanel();
    EXPECT_EQ (calibration->dismissals, 1);
    EXPECT_FALSE (calibration->isVisible());
    ASSERT_NE (about(), nullptr);

    // The settings button closes the card in turn.
    e.togglePreferencePanel();
    EXPECT_FALSE (about()->isVisible());
    ASSERT_NE (standIn (OverlayKind::preferences), nullptr);
    EXPECT_TRUE (standIn (OverlayKind::preferences)->isVisible());

    // Whatever shows sits over the one backdrop that is visible.
    int visibleBackdrops = 0;
    for (auto* child : e.getContentRoot().getChildren())
        if (dynamic_cast<PanelBackdrop*> (child) != nullptr && child->isVisible())
            ++visibleBackdrops;
    EXPECT_EQ (visibleBackdrops, 1);

    pumpMessagesFor (30);
    EXPECT_EQ (about(), nullptr);
    EXPECT_EQ (standIn (OverlayKind::calibration), nullptr);
}

TEST_F (EditorAbout, TheWindowClosesWithTheCardOpenOrItsDeletionPending)
{
    openEditor();
    editor->toggleAboutPanel();
    juce::Component::SafePointer<juce::Component> open (about());
    ASSERT_NE (open, nullptr);
    editor.reset();
    EXPECT_EQ (open, nullptr);
    pumpMessagesFor (30);

    openEditor();
    editor->toggleAboutPanel();
    SyntheticMouse::click (about()->closeButton, componentCentre (about()->closeButton));
    editor.reset(); // its deletion message now finds no editor
    pumpMessagesFor (30);

    // A toggle between the close and its deletion closes again instead of opening a second card.
    openEditor();
    editor->toggleAboutPanel();
    editor->closeAboutPanel();
    editor->toggleAboutPanel();
    EXPECT_FALSE (about()->isVisible());
    ASSERT_TRUE (overlaysDeleted());
}

#include "../views/SpectrumAnalyzerTestSupport.h"
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "ui/shell/EditorLayout.h"
#include "ui/shell/PanelBackdrop.h"

// The editor's overlay actions on the overlay host, with stand-ins for the panels and the game:
// the header and logo reach the host, the layout places what it holds, Escape closes the right
// one, and the window may close with an overlay open or its deletion pending.

namespace
{
class StandInOverlay : public juce::Component
{
public:
    std::function<void()> onClose;
    int reverts = 0;
};

class EditorOverlays : public EditorTest
{
protected:
    /** Replaces the factory of a kind, keeping the editor's own description of it. The
        stand-in closes through `close`, as the real ones are wired to. */
    void plugStandIn (OverlayKind kind, std::function<void (TessarinAudioProcessorEditor&)> close)
    {
        auto& host = editor->getOverlayHost();
        auto description = host.getDefinition (kind);
        description.create = [this, close]
        {
            auto overlay = std::make_unique<StandInOverlay>();
            overlay->onClose = [this, close] { close (*editor); };
            return overlay;
        };
        // The settings panel cancels its pages before it closes.
        description.dismiss = [kind] (juce::Component& overlay)
        {
            auto& standIn = static_cast<StandInOverlay&> (overlay);
            if (kind == OverlayKind::preferences)
                ++standIn.reverts;
            standIn.onClose();
        };
        host.define (kind, std::move (description));
    }

    void plugAllStandIns()
    {
        plugStandIn (OverlayKind::preferences, [] (auto& e) { e.closePreferencePanel(); });
        plugStandIn (OverlayKind::calibration, [] (auto& e) { e.closeCalibrationPanel(); });
        plugStandIn (OverlayKind::about, [] (auto& e) { e.closeAboutPanel(); });
        plugStandIn (OverlayKind::game, [] (auto& e) { e.closeGameOverlayAsync(); });
    }

    StandInOverlay* held (OverlayKind kind)
    {
        return static_cast<StandInOverlay*> (editor->getOverlayHost().get (kind));
    }

    const juce::KeyPress escape {juce::KeyPress::escapeKey};
};
} // namespace

TEST_F (EditorOverlays, WithoutTheirPanelsTheActionsOpenNothing)
{
    // (The real panels are tested in EditorPreferencesTests, EditorCalibrationTests, EditorAboutTests.)
    auto& e = openEditor();
    // Factories that build nothing, whichever overlays are plugged in by now.
    for (auto kind :
         {OverlayKind::preferences, OverlayKind::calibration, OverlayKind::about, OverlayKind::game})
    {
        auto description = e.getOverlayHost().getDefinition (kind);
        description.create = [] { return std::unique_ptr<juce::Component>(); };
        e.getOverlayHost().define (kind, std::move (description));
    }
    e.togglePreferencePanel();
    e.toggleAboutPanel();
    EXPECT_FALSE (e.getOverlayHost().isAnyHeld());
    EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);
    EXPECT_FALSE (pressKey (escape));
}

TEST_F (EditorOverlays, TheHeaderAndTheLogoOpenThemAndTheLayoutPlacesThem)
{
    auto& e = openEditor();
    plugAllStandIns();
    const auto content = e.getContentRoot().getLocalBounds();

    e.getHeader()->onAbout();
    ASSERT_NE (held (OverlayKind::about), nullptr);
    EXPECT_EQ (held (OverlayKind::about)->getBounds(), EditorLayout::aboutPanelBounds (content));
    EXPECT_EQ (e.getOverlayHost().getBackdrop()->getBounds(), content);

    // The settings action closes the about panel and takes its place.
    e.togglePreferencePanel();
    EXPECT_FALSE (held (OverlayKind::about)->isVisible());
    ASSERT_NE (held (OverlayKind::preferences), nullptr);
    EXPECT_EQ (held (OverlayKind::preferences)->getBounds(), EditorLayout::preferencePanelBounds (content));

    // The logo's hot spot starts the game over everything, the panel stays.
    e.getHeader()->onLogoHotspotClick();
    auto* game = held (OverlayKind::game);
    ASSERT_NE (game, nullptr);
    EXPECT_EQ (game->getBounds(), content);
    EXPECT_EQ (e.getContentRoot().getChildren().getLast(), game);
    EXPECT_TRUE (held (OverlayKind::preferences)->isVisible());

    // A host resize moves them with the content.
    e.setSize (1600, 900);
    const auto wide = e.getContentRoot().getLocalBounds();
    EXPECT_EQ (held (OverlayKind::preferences)->getBounds(), EditorLayout::preferencePanelBounds (wide));
    EXPECT_EQ (e.getOverlayHost().getBackdrop()->getBounds(), wide);
    EXPECT_EQ (game->getBounds(), wide);

    pumpMessagesFor (30);
    EXPECT_EQ (e.getOverlayHost().get (OverlayKind::about), nullptr);
}

TEST_F (EditorOverlays, EscapeEndsTheGameElseCancelsTheSettingsElseClosesTheCalibration)
{
    auto& e = openEditor();
    plugAllStandIns();

    // The game swallows every key; Escape ends it.
    e.toggleGameOverlay();
    EXPECT_TRUE (press ('z'));
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    EXPECT_TRUE (pressKey (escape));
    pumpMessagesFor (30);
    EXPECT_EQ (e.getOverlayHost().get (OverlayKind::game), nullptr);

    // Escape cancels the settings panel, even with the shortcuts switched off; Shift+Escape
    // does not.
    storeSettings ({{"keyboardShortcutsEnabled", false}});
    resetKeyboardShortcutsEnabledCache();
    e.togglePreferencePanel();
    auto* prefs = held (OverlayKind::preferences);
    EXPECT_FALSE (
        pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (prefs->reverts, 0);
    EXPECT_TRUE (pressKey (escape));
    EXPECT_EQ (prefs->reverts, 1);
    EXPECT_FALSE (prefs->isVisible());
    pumpMessagesFor (30);

    e.toggleCalibrationPanel();
    EXPECT_TRUE (pressKey (escape));
    EXPECT_FALSE (held (OverlayKind::calibration)->isVisible());
    pumpMessagesFor (30);
    EXPECT_FALSE (e.getOverlayHost().isAnyHeld());
    EXPECT_FALSE (pressKey (escape));
}

TEST_F (EditorOverlays, TheWindowClosesWithAnOverlayOpenOrItsDeletionPending)
{
    openEditor();
    plugAllStandIns();
    editor->toggleCalibrationPanel();
    editor->togglePreferencePanel(); // the calibration panel's deletion is now pending
    editor->toggleGameOverlay();
    juce::Component::SafePointer<juce::Component> prefs (held (OverlayKind::preferences));
    juce::Component::SafePointer<juce::Component> game (held (OverlayKind::game));

    editor.reset();
    EXPECT_EQ (prefs, nullptr);
    EXPECT_EQ (game, nullptr);
    pumpMessagesFor (30); // the pending deletion finds no editor

    // The same with the settings panel's own deletion pending.
    openEditor();
    plugAllStandIns();
    editor->togglePreferencePanel();
    editor->togglePreferencePanel();
    editor.reset();
    pumpMessagesFor (30);
}

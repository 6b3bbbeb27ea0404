#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "RealDisplay.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/SnapshotFile.h"

namespace
{
/** The about card in a real window, where keys travel from the focused component up to the
    editor as the window delivers them. Runs where a display exists (scripts/test.sh runs the
    on-screen tests under Xvfb) and skips elsewhere. */
class EditorAboutOnScreen : public EditorTest
{
protected:
    void SetUp() override
    {
        if (!prepareRealDisplay())
            GTEST_SKIP() << "needs a display";

        EditorTest::SetUp();
    }

    void TearDown() override
    {
        window.reset();
        EditorTest::TearDown();
    }

    void openInWindow()
    {
        openEditor();
        window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, 0);
        // The window leaves the keyboard focus to the editor, as a host's window that embeds the
        // editor does. The framework follows the display's focus and the components' apart: a
        // window told late that it has the display's focus, after another window took it in
        // between, does not know which component had the keyboard focus and takes it itself
        // where it wants it, away from the editor.
        window->setWantsKeyboardFocus (false);
        window->setContentNonOwned (editor.get(), true);
        window->setVisible (true);
        pumpMessagesFor (100);
    }

    /** Opens the card, which takes the keyboard focus as it opens; returns whether it holds it.
        The card can take the focus only while the window holds the display's: where another
        window took that at the very moment the card opened, the card is closed and opened again,
        as the user would. */
    bool openCardWithTheFocus (juce::ComponentPeer& peer)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (!pumpMessagesWithFocusUntil (
                    peer, [this] { return editor->hasKeyboardFocus (true); }, 2000))
                return false;

            editor->getHeader()->onAbout();
            if (about() == nullptr || about()->hasKeyboardFocus (false) || holdsDisplayFocus (peer))
                break;

            editor->closeAboutPanel();
            pumpMessagesUntil ([this] { return about() == nullptr; }, 1000);
        }

        return about() != nullptr && pumpMessagesWithFocusUntil (
                                         peer, [this] { return about()->hasKeyboardFocus (false); }, 2000);
    }

    /** A key as the window hands it on: to the focused component first, then up its parents. */
    bool type (const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress (key); }

    AboutPanel* about() const
    {
        return dynamic_cast<AboutPanel*> (editor->getOverlayHost().get (OverlayKind::about));
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (EditorAboutOnScreen, TheCardTakesTheFocusSoEscapeClosesItAndESaysCloseItFirst)
{
    openInWindow();
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // The window takes the display's focus as it opens and hands the keyboard focus on to the
    // editor.
    if (!pumpMessagesWithFocusUntil (
            *peer, [this] { return editor->hasKeyboardFocus (true); }, 2000))
        GTEST_SKIP() << "this display gives the window no keyboard focus";

    ASSERT_TRUE (openCardWithTheFocus (*peer)) << "the card did not take the focus";

    // E is not the card's: it goes on to the editor, which refuses to take the picture. The keys
    // reach the window with no message run in between, so they find the focus where it was seen.
    EXPECT_TRUE (type (juce::KeyPress ('e', {}, 'e')));
    EXPECT_EQ (editor->getHintManager().getTopContent().text, "Close the panel first");
    EXPECT_FALSE (juce::File (getSnapshotFolder()).exists());
    EXPECT_TRUE (about()->isVisible());

    EXPECT_TRUE (type (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (about()->isVisible());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return about() == nullptr; }, 1000));

    // The keys reach the editor again once the card is gone: the card hands the focus back to
    // the editor as it goes.
    ASSERT_TRUE (pumpMessagesWithFocusUntil (
        *peer, [this] { return editor->hasKeyboardFocus (true); }, 2000))
        << "the focus did not come back to the editor";
    editor->getSnapshotExport().setScheduler ([] (int, std::function<void()>) {});
    EXPECT_TRUE (type (juce::KeyPress ('e', {}, 'e')));
    EXPECT_TRUE (editor->getHintManager().getTopContent().text.startsWith ("Saved to "));
    EXPECT_EQ (juce::File (getSnapshotFolder()).getNumberOfChildFiles (juce::File::findFiles), 1);
}

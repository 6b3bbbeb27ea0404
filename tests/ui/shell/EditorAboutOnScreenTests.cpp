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
        window->setContentNonOwned (editor.get(), true);
        window->setVisible (true);
        pumpMessagesFor (100);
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
    ASSERT_NE (editor->getPeer(), nullptr);

    editor->getHeader()->onAbout();
    ASSERT_NE (about(), nullptr);
    pumpMessagesUntil ([this] { return about()->hasKeyboardFocus (false); }, 1000);
    if (!about()->hasKeyboardFocus (false))
        GTEST_SKIP() << "this display gives no window the focus";

    // E is not the card's: it goes on to the editor, which refuses to take the picture.
    EXPECT_TRUE (type (juce::KeyPress ('e', {}, 'e')));
    EXPECT_EQ (editor->getHintManager().getTopContent().text, "Close the panel first");
    EXPECT_FALSE (juce::File (getSnapshotFolder()).exists());
    EXPECT_TRUE (about()->isVisible());

    EXPECT_TRUE (type (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (about()->isVisible());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return about() == nullptr; }, 1000));

    // The keys reach the editor again once the card is gone. The card hands the focus back to
    // the editor as it goes; where the display had taken the window's focus away for a moment,
    // the focus comes back with the window's, a few messages later.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return editor->hasKeyboardFocus (true); }, 2000))
        << "the focus did not come back to the editor; the window "
        << (editor->getPeer()->isFocused() ? "has" : "does not have") << " the display's focus";
    editor->getSnapshotExport().setScheduler ([] (int, std::function<void()>) {});
    EXPECT_TRUE (type (juce::KeyPress ('e', {}, 'e')));
    EXPECT_TRUE (editor->getHintManager().getTopContent().text.startsWith ("Saved to "));
    EXPECT_EQ (juce::File (getSnapshotFolder()).getNumberOfChildFiles (juce::File::findFiles), 1);
}

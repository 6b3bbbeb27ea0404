#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "RealDisplay.h"

namespace
{
/** Tests that need a real window: they run where a display exists (scripts/test.sh runs them
    under Xvfb) and skip elsewhere. */
class EditorOnScreen : public EditorTest
{
protected:
    void SetUp() override
    {
        if (!prepareRealDisplay())
            GTEST_SKIP() << "needs a display";

        EditorTest::SetUp();
    }
};

/** A window that owns the editor as its content, as the Standalone app's and many hosts' do. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component* content) : juce::DocumentWindow ("host", juce::Colours::black, 0)
    {
        setContentOwned (content, true);
        setVisible (true);
    }
};
} // namespace

TEST_F (EditorOnScreen, ClosingTheWindowThatOwnsTheEditorLeavesNoCallIntoAHalfDestroyedEditor)
{
    // The last editor's release of the shared look and feel tells every desktop window; the
    // window lays out its content again, which must still find the editor whole.
    for (int round = 0; round < 2; ++round)
    {
        auto window = std::make_unique<HostWindow> (new TessarinAudioProcessorEditor (*processor));
        pumpMessagesFor (100);
        auto* shown = dynamic_cast<TessarinAudioProcessorEditor*> (window->getContentComponent());
        ASSERT_NE (shown, nullptr);
        EXPECT_TRUE (shown->isShowing()) << "round " << round;
        window.reset();
        pumpMessagesFor (20);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0) << "no window left behind";
    }
}

#include "EditorTestSupport.h"
#include "MessageLoop.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
/** Tests that need a real window: they run where a display exists (scripts/test.sh runs them
    under Xvfb) and skip elsewhere. */
class EditorOnScreen : public EditorTest
{
protected:
    void SetUp() override
    {
        const auto* display = std::getenv ("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "needs a display";

        // A host keeps X errors from ending the process; a bare display without a window
        // manager lacks atoms that the window code asks for.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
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
        window.reset();
        pumpMessagesFor (20);
    }
    SUCCEED();
}

#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "RealDisplay.h"

namespace
{
/** The editor in a window of its own on a real display, as the Standalone app makes it (runs
    under Xvfb in scripts/test.sh; skips without a display). */
class StandaloneWindowOnScreen : public EditorTest
{
protected:
    void SetUp() override
    {
        if (!prepareRealDisplay())
            GTEST_SKIP() << "needs a display";

        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        EditorTest::SetUp();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }
};

/** Places itself the way the app does while the editor's size has not settled: its top-left
    corner at the centre of the screen. */
class AppLikeWindow : public juce::DocumentWindow
{
public:
    explicit AppLikeWindow (juce::Component* content) : juce::DocumentWindow ("app", juce::Colours::black, 0)
    {
        setContentOwned (content, true);
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        setTopLeftPosition (area.getCentre());
        setVisible (true);
    }
};
} // namespace

TEST_F (StandaloneWindowOnScreen, TheAppWindowEndsUpCentredAndWholeOnTheScreen)
{
    ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    auto window = std::make_unique<AppLikeWindow> (new TessarinAudioProcessorEditor (*processor));
    pumpMessagesFor (100);

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const auto bounds = window->getScreenBounds();
    EXPECT_TRUE (area.contains (bounds)) << bounds.toString() << " on " << area.toString();
    EXPECT_NEAR (bounds.getCentreX(), area.getCentreX(), 2);
    EXPECT_NEAR (bounds.getCentreY(), area.getCentreY(), 2);

    // Placed once: where the user moves it afterwards is theirs.
    window->setTopLeftPosition (area.getTopLeft() + juce::Point<int> (10, 10));
    window->getContentComponent()->parentHierarchyChanged();
    pumpMessagesFor (50);
    EXPECT_EQ (window->getScreenBounds().getTopLeft(), area.getTopLeft() + juce::Point<int> (10, 10));

    window.reset();
    pumpMessagesFor (20);
}

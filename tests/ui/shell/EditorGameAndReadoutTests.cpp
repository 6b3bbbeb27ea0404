#include "../views/SpectrumAnalyzerTestSupport.h"
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "ui/shell/EditorLayout.h"
#include "ui/views/SpaceInvadersOverlay.h"

// The mini-game and the load readout as the editor holds them: what opens and closes them,
// where they sit, and that neither outlives its place (a timer that fired into a deleted game
// or readout would show under AddressSanitizer).

namespace
{
SpaceInvadersOverlay* heldGame (TessarinAudioProcessorEditor& e)
{
    return dynamic_cast<SpaceInvadersOverlay*> (e.getOverlayHost().get (OverlayKind::game));
}

const juce::KeyPress escape {juce::KeyPress::escapeKey};
} // namespace

TEST_F (EditorTest, TheLogoStartsTheGameOverTheWholeContentAndEscapeEndsIt)
{
    auto& e = openEditor();
    e.setSize (1600, 900);
    e.getHeader()->onLogoHotspotClick();

    auto* game = heldGame (e);
    ASSERT_NE (game, nullptr);
    const auto content = e.getContentRoot().getLocalBounds();
    EXPECT_EQ (game->getBounds(), content);
    EXPECT_TRUE (game->isVisible());
    EXPECT_TRUE (game->isTicking());
    EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);

    // It is what the pointer finds anywhere: over the header, the view, the footer and the
    // readout's corner.
    for (auto point :
         {juce::Point<int> (5, 5), content.getCentre(), juce::Point<int> (800, content.getBottom() - 5)})
        EXPECT_EQ (e.getContentRoot().getComponentAt (point), game) << point.toString();

    // Every key goes to the game; the shortcuts stay quiet.
    EXPECT_TRUE (press ('z'));
    EXPECT_TRUE (press ('p'));
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::performanceShown));

    // Escape hides it at once and deletes it from the message loop.
    juce::Component::SafePointer<juce::Component> watched (game);
    EXPECT_TRUE (pressKey (escape));
    EXPECT_FALSE (game->isVisible());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return watched == nullptr; }, 500));
    EXPECT_EQ (heldGame (e), nullptr);

    // Keys reach the shortcuts again, and the logo starts a fresh game.
    EXPECT_TRUE (press ('z'));
    EXPECT_TRUE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    e.getHeader()->onLogoHotspotClick();
    ASSERT_NE (heldGame (e), nullptr);
    EXPECT_EQ (heldGame (e)->getGame().tickCount, 0);
}

TEST_F (EditorTest, TheGameClosedTwiceInOneTurnIsDeletedOnce)
{
    // Its own Escape, the editor's Escape and the logo again, all before the first deletion
    // message runs: one game is deleted, once, and the next click opens a new one.
    auto& e = openEditor();
    e.toggleGameOverlay();
    auto* game = heldGame (e);
    ASSERT_NE (game, nullptr);
    juce::Component::SafePointer<juce::Component> watched (game);

    EXPECT_TRUE (game->keyPressed (escape));
    EXPECT_TRUE (pressKey (escape));
    e.toggleGameOverlay(); // still held while its deletion is pending: closes again
    EXPECT_EQ (heldGame (e), game);

    pumpMessagesFor (100);
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (heldGame (e), nullptr);

    e.toggleGameOverlay();
    ASSERT_NE (heldGame (e), nullptr);
    EXPECT_TRUE (heldGame (e)->isVisible());
}

TEST_F (EditorTest, TheWindowClosesWithTheGameRunningOrItsDeletionPending)
{
    for (const auto pendingDeletion : {false, true})
    {
        auto& e = openEditor();
        e.toggleGameOverlay();
        juce::Component::SafePointer<juce::Component> game (heldGame (e));
        ASSERT_NE (game, nullptr);
        pumpMessagesFor (50); // a few real ticks
        if (pendingDeletion)
            e.closeGameOverlayAsync();

        editor.reset();
        EXPECT_EQ (game, nullptr) << pendingDeletion;
        pumpMessagesFor (60); // the deletion message and the 16 ms timer find nothing
    }
}

TEST_F (EditorTest, KeyPShowsAndHidesTheLoadReadoutInTheTopLeftCorner)
{
    auto& e = openEditor();
    auto& readout = e.getPerformanceDisplay();
    EXPECT_EQ (readout.getParentComponent(), &e.getContentRoot());
    EXPECT_EQ (readout.getBounds(), EditorLayout::performanceDisplayBounds());

    // Hidden at opening but sampling from the start; it reads this processor's statistics.
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::performanceShown));
    EXPECT_FALSE (readout.isVisible());
    EXPECT_TRUE (readout.isSampling());
    processor->loadStats.averageMs = 1.5;
    ASSERT_EQ (readout.getLines().size(), 4);
    EXPECT_EQ (readout.getLines()[0].text, "Avg: 1.50 ms");
    const auto cpuLine = [&readout] { return readout.getLines()[2].text; };
    ASSERT_TRUE (pumpMessagesUntil ([&] { return cpuLine() != "CPU: --"; }, 5000))
        << "the hidden box measures the load";

    // P shows it above the header and the view with a reading at once; the flag follows.
    EXPECT_TRUE (press ('p'));
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::performanceShown));
    EXPECT_TRUE (readout.isVisible());
    EXPECT_TRUE (readout.isSampling());
    EXPECT_NE (cpuLine(), "CPU: --");
    EXPECT_EQ (e.getContentRoot().getComponentAt (juce::Point<int> (100, 100)), &readout);

    // A resize and the compact view keep it where it is.
    e.setSize (1500, 800);
    EXPECT_TRUE (press ('w'));
    EXPECT_EQ (readout.getBounds(), EditorLayout::performanceDisplayBounds());
    EXPECT_TRUE (readout.isVisible());
    EXPECT_TRUE (press ('w'));

    // P again hides it; it goes on measuring, so showing it again shows the load of the moment.
    EXPECT_TRUE (press ('p'));
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::performanceShown));
    EXPECT_FALSE (readout.isVisible());
    EXPECT_TRUE (readout.isSampling());
    EXPECT_TRUE (press ('p'));
    EXPECT_NE (cpuLine(), "CPU: --");

    // Closing the window while it is shown and sampling leaves no timer behind.
    pumpMessagesFor (120);
    editor.reset();
    pumpMessagesFor (120);
}

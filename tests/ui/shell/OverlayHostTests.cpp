#include "MessageLoop.h"
#include "SyntheticMouse.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/PanelBackdrop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A panel as the real ones behave towards the host: it closes itself through `onClose`, and
    the settings panel's cancel reverts its pages first. Its storage is recycled last-in
    first-out, so a panel opened after another was deleted lands at the same address, which
    is what the allocator may do to the real ones. */
class StandInPanel : public juce::Component
{
public:
    // Set by the fixture's factory to call host->close for the panel's kind; the game's factory
    // leaves it empty.
    std::function<void()> onClose;
    // Counts cancels, so a test can tell a settings-panel dismissal, which cancels, from a plain
    // close.
    int reverts = 0;

    void cancel()
    {
        // Counts the revert before closing, as the settings panel reverts its pages before it
        // goes.
        ++reverts;
        if (onClose)
            onClose();
    }

    // Hands back the most recently freed block before asking the global allocator, so a panel made
    // right after one was deleted gets its address. The request size isn't checked; the pooled
    // blocks come from StandInPanel allocations.
    static void* operator new (size_t size)
    {
        auto& pool = freeStorage();
        if (!pool.empty())
        {
            auto* storage = pool.back();
            pool.pop_back();
            return storage;
        }
        return ::operator new (size);
    }

    // Deleting only returns the block to the pool; the memory is freed in releaseStorage.
    static void operator delete (void* storage) { freeStorage().push_back (storage); }

    // Frees every pooled block and empties the pool, so the next test starts with fresh addresses.
    static void releaseStorage()
    {
        for (auto* storage : freeStorage())
            ::operator delete (storage);
        freeStorage().clear();
    }

private:
    static std::vector<void*>& freeStorage()
    {
        // A function-local static, shared by all tests and emptied at each teardown.
        static std::vector<void*> pool;
        return pool;
    }
};

class OverlayHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At 1100 wide, the right-aligned panels land at x = 1100 - 628 = 472.
        content.setBounds (0, 0, 1100, 600);
        // The host asks for a relayout through this callback; it counts the calls and lays out
        // over the whole content, the same call a test makes after resizing.
        host = std::make_unique<OverlayHost> (content,
                                              [this]
                                              {
                                                  ++relayouts;
                                                  host->layout (content.getLocalBounds());
                                              });

        for (auto kind : {OverlayKind::preferences, OverlayKind::calibration, OverlayKind::about})
            host->define (kind, panelKind (kind));

        // The game has no dismiss or bounds. The tests show it covering the whole content and
        // opening without a backdrop of its own.
        OverlayHost::Kind game;
        game.create = [this] { return std::make_unique<StandInPanel>(); };
        game.onShown = [this] (juce::Component&) { ++gamesShown; };
        game.onDeleted = [this] { ++gamesDeleted; };
        host->define (OverlayKind::game, std::move (game));
    }

    void TearDown() override
    {
        // The host goes first while content still exists. The pump then runs any deletion posted
        // before or during its destruction, and only after that is the pool released.
        host.reset();
        pumpMessagesFor (20);
        StandInPanel::releaseStorage();
    }

    OverlayHost::Kind panelKind (OverlayKind kind)
    {
        OverlayHost::Kind description;
        description.create = [this, kind]
        {
            auto panel = std::make_unique<StandInPanel>();
            panel->onClose = [this, kind] { host->close (kind); };
            return panel;
        };
        // The settings panel cancels (its pages revert); the others close.
        description.dismiss = [this, kind] (juce::Component& panel)
        {
            dismissed.push_back (kind);
            auto& standIn = static_cast<StandInPanel&> (panel);
            if (kind == OverlayKind::preferences)
                standIn.cancel();
            else
                standIn.onClose();
        };
        // About is 360 by 300 and centred. The others are 620 by 550, 8 pixels from the right edge
        // and 36 from the top, so at width 1600 x is 1600 - 628 = 972.
        description.bounds = [kind] (juce::Rectangle<int> b)
        {
            return kind == OverlayKind::about ? b.withSizeKeepingCentre (360, 300)
                                              : juce::Rectangle<int> (b.getWidth() - 628, 36, 620, 550);
        };
        return description;
    }

    // The cast isn't checked; every factory in this fixture makes a StandInPanel.
    StandInPanel* panel (OverlayKind kind) const { return static_cast<StandInPanel*> (host->get (kind)); }

    /** Runs every deletion the closes posted. */
    static void runPostedMessages() { pumpMessagesFor (30); }

    juce::Component content;
    std::unique_ptr<OverlayHost> host;
    std::vector<OverlayKind> dismissed;
    // relayouts counts calls of the layout callback; gamesShown and gamesDeleted count the game's
    // onShown and onDeleted.
    int relayouts = 0, gamesShown = 0, gamesDeleted = 0;
};
} // namespace

TEST_F (OverlayHostTest, APanelOpensOverANewBackdropAndTheLayoutPlacesBoth)
{
    host->toggle (OverlayKind::preferences);

    auto* prefs = panel (OverlayKind::preferences);
    auto* backdrop = host->getBackdrop();
    ASSERT_NE (prefs, nullptr);
    ASSERT_NE (backdrop, nullptr);
    EXPECT_TRUE (prefs->isVisible());
    EXPECT_TRUE (backdrop->isVisible());
    EXPECT_EQ (prefs->getParentComponent(), &content);
    EXPECT_GT (content.getIndexOfChildComponent (prefs), content.getIndexOfChildComponent (backdrop))
        << "the panel lies above its backdrop";
    // One toggle asks for exactly one relayout, and that relayout places both the backdrop and the
    // panel.
    EXPECT_EQ (relayouts, 1);
    EXPECT_EQ (backdrop->getBounds(), content.getLocalBounds());
    EXPECT_EQ (prefs->getBounds(), juce::Rectangle<int> (472, 36, 620, 550));

    // Growing the content moves the right-aligned panel, and the backdrop follows the new bounds.
    content.setBounds (0, 0, 1600, 900);
    host->layout (content.getLocalBounds());
    EXPECT_EQ (backdrop->getBounds(), content.getLocalBounds());
    EXPECT_EQ (prefs->getBounds(), juce::Rectangle<int> (972, 36, 620, 550));
}

TEST_F (OverlayHostTest, OnePanelAtATimeClosingTheOthersInTheirFixedOrder)
{
    host->toggle (OverlayKind::calibration);
    // The SafePointer reads null once the backdrop is deleted, which shows the first backdrop goes
    // synchronously.
    juce::Component::SafePointer<juce::Component> firstBackdrop (host->getBackdrop());

    // Opening the about panel closes the calibration panel and takes a backdrop of its own; the
    // closed panel's backdrop goes at once.
    host->toggle (OverlayKind::about);
    EXPECT_EQ (dismissed, std::vector<OverlayKind> {OverlayKind::calibration});
    EXPECT_FALSE (panel (OverlayKind::calibration)->isVisible()) << "hidden now, deleted later";
    EXPECT_EQ (firstBackdrop, nullptr);
    ASSERT_NE (panel (OverlayKind::about), nullptr);
    EXPECT_TRUE (host->getBackdrop()->isVisible());

    // With the calibration panel still waiting for its deletion, the settings action closes the
    // held ones in the order calibration, about.
    dismissed.clear();
    host->toggle (OverlayKind::preferences);
    // Calibration is dismissed again although it was already closed, because it is still held
    // until its deletion runs.
    EXPECT_EQ (dismissed, (std::vector<OverlayKind> {OverlayKind::calibration, OverlayKind::about}));
    ASSERT_NE (panel (OverlayKind::preferences), nullptr);

    // And, once those are gone, the about action cancels the settings panel first (its pages
    // revert).
    runPostedMessages();
    EXPECT_EQ (host->get (OverlayKind::about), nullptr);
    dismissed.clear();
    // Taken before the toggle; the panel stays alive until the posted deletion runs, so its revert
    // count can be read after.
    auto* prefs = panel (OverlayKind::preferences);
    host->toggle (OverlayKind::about);
    EXPECT_EQ (dismissed, std::vector<OverlayKind> {OverlayKind::preferences});
    EXPECT_EQ (prefs->reverts, 1);

    runPostedMessages();
    EXPECT_EQ (host->get (OverlayKind::preferences), nullptr);
    EXPECT_EQ (host->get (OverlayKind::calibration), nullptr);
    ASSERT_NE (panel (OverlayKind::about), nullptr) << "the last one opened stays";
    EXPECT_TRUE (panel (OverlayKind::about)->isVisible());
    EXPECT_TRUE (host->getBackdrop()->isVisible());
}

TEST_F (OverlayHostTest, TheActionOfAHeldPanelClosesItAndNeverOpensASecond)
{
    host->toggle (OverlayKind::preferences);
    auto* prefs = panel (OverlayKind::preferences);

    host->toggle (OverlayKind::preferences);
    EXPECT_EQ (prefs->reverts, 1) << "a second press cancels like Cancel";
    EXPECT_FALSE (prefs->isVisible());
    EXPECT_FALSE (host->getBackdrop()->isVisible());
    EXPECT_EQ (host->get (OverlayKind::preferences), prefs) << "held until the message runs";

    // Between the close and its deletion the action finds the panel held and closes again.
    host->toggle (OverlayKind::preferences);
    EXPECT_EQ (prefs->reverts, 2);
    // Still the same panel: repeated closes neither delete nor replace it before the message runs.
    EXPECT_EQ (host->get (OverlayKind::preferences), prefs);

    runPostedMessages();
    // After the deletion runs, nothing is held and both the panel and its backdrop have left
    // content.
    EXPECT_FALSE (host->isAnyHeld());
    EXPECT_EQ (host->getBackdrop(), nullptr);
    EXPECT_EQ (content.getNumChildComponents(), 0);
}

TEST_F (OverlayHostTest, ASecondCloseMessageLeavesAPanelOpenedBeforeItRan)
{
    host->toggle (OverlayKind::preferences);
    auto* first = panel (OverlayKind::preferences);
    const void* firstAddress = first;

    // Close, open, close posted in this order: the first close's deletion runs, then the
    // reopening, then the second close's deletion, which still names the first panel.
    first->onClose();
    juce::MessageManager::callAsync ([this] { host->toggle (OverlayKind::preferences); });
    first->onClose();
    runPostedMessages();

    auto* second = panel (OverlayKind::preferences);
    ASSERT_NE (second, nullptr) << "the reopened panel survives the stale deletion";
    // With the address reused, the test shows that the stale deletion doesn't pick the new panel
    // by its address alone.
    ASSERT_EQ ((const void*) second, firstAddress) << "precondition: the new panel took the old one's place";
    EXPECT_TRUE (second->isVisible());
    ASSERT_NE (host->getBackdrop(), nullptr);
    EXPECT_TRUE (host->getBackdrop()->isVisible());
    EXPECT_EQ (second->getParentComponent(), &content);
}

TEST_F (OverlayHostTest, ABackdropClickDismissesItsPanelOncePerPress)
{
    host->toggle (OverlayKind::preferences);
    auto* prefs = panel (OverlayKind::preferences);

    // A full click dismisses once; one dismissal shows the press and the release don't both
    // dismiss.
    SyntheticMouse::click (*host->getBackdrop(), {10.0f, 500.0f});
    EXPECT_EQ (prefs->reverts, 1);
    EXPECT_EQ (dismissed.size(), 1u);
    runPostedMessages();
    EXPECT_FALSE (host->isAnyHeld());

    host->toggle (OverlayKind::about);
    // A press alone dismisses, without a release.
    SyntheticMouse::down (*host->getBackdrop(), {10.0f, 10.0f});
    EXPECT_EQ (dismissed.back(), OverlayKind::about);
    EXPECT_FALSE (panel (OverlayKind::about)->isVisible());
}

TEST_F (OverlayHostTest, TheGameCoversEverythingWithoutABackdropAndLeavesThePanelsAlone)
{
    host->toggle (OverlayKind::preferences);
    auto* backdrop = host->getBackdrop();

    // Opening the game dismisses nothing and keeps the settings panel's backdrop instead of making
    // one.
    host->toggle (OverlayKind::game);
    auto* game = host->get (OverlayKind::game);
    ASSERT_NE (game, nullptr);
    EXPECT_TRUE (dismissed.empty());
    EXPECT_TRUE (panel (OverlayKind::preferences)->isVisible());
    EXPECT_EQ (host->getBackdrop(), backdrop);
    EXPECT_EQ (game->getBounds(), content.getLocalBounds());
    EXPECT_EQ (content.getChildren().getLast(), game) << "above everything added before it";
    EXPECT_EQ (gamesShown, 1);

    // The game's own action closes it; its deletion later gives the focus back once.
    host->toggle (OverlayKind::game);
    EXPECT_FALSE (game->isVisible());
    EXPECT_TRUE (backdrop->isVisible()) << "closing the game leaves the panel's backdrop";
    runPostedMessages();
    EXPECT_EQ (host->get (OverlayKind::game), nullptr);
    EXPECT_EQ (gamesDeleted, 1);
    EXPECT_NE (panel (OverlayKind::preferences), nullptr);
}

TEST_F (OverlayHostTest, AKindWithoutAFactoryOpensNothing)
{
    // An empty Kind has no create, so toggle makes nothing and doesn't ask for a relayout.
    host->define (OverlayKind::about, {});
    host->toggle (OverlayKind::about);
    EXPECT_FALSE (host->isAnyHeld());
    EXPECT_EQ (host->getBackdrop(), nullptr);
    EXPECT_EQ (relayouts, 0);

    // A create that returns null is treated the same: nothing is held.
    host->define (OverlayKind::about, {[] { return std::unique_ptr<juce::Component>(); }, {}, {}, {}, {}});
    host->toggle (OverlayKind::about);
    EXPECT_FALSE (host->isAnyHeld());
}

TEST_F (OverlayHostTest, DestroyedWithAPanelOpenAndADeletionPending)
{
    host->toggle (OverlayKind::calibration);
    juce::Component::SafePointer<juce::Component> calibration (host->get (OverlayKind::calibration));
    host->toggle (OverlayKind::preferences); // the calibration panel's deletion is now pending
    juce::Component::SafePointer<juce::Component> prefs (host->get (OverlayKind::preferences));
    juce::Component::SafePointer<juce::Component> backdrop (host->getBackdrop());
    // The game opens too, so destruction meets two open panels, a backdrop and one pending
    // deletion at once.
    host->toggle (OverlayKind::game);

    // Destroying the host deletes every panel it holds, including the one waiting for its posted
    // deletion, and leaves content with no children.
    host.reset();
    EXPECT_EQ (calibration, nullptr);
    EXPECT_EQ (prefs, nullptr);
    EXPECT_EQ (backdrop, nullptr);
    EXPECT_EQ (content.getNumChildComponents(), 0);

    runPostedMessages(); // the pending deletion finds no host
}

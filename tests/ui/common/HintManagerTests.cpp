/*
 * Tests HintManager, a registry in which each push returns a Handle that owns one entry. Its
 * single listener is given the content of the top entry, or the default content when no entry
 * remains. The top is the highest priority, with ties going to the older entry. The listener is
 * called once when installed and again as entries change. A Handle withdraws its entry on reset,
 * on move-assignment over it and on destruction, and does nothing if it outlives its registry.
 */
#include "ui/common/HintManager.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace
{
using Content = HintManager::HintContent;

/** Records every content the registry reports. */
struct ListenerLog
{
    // Every content passed to the listener, in call order.
    std::vector<Content> calls;

    HintManager::Listener listener()
    {
        return [this] (const Content& c) { calls.push_back (c); };
    }

    // Returns an empty Content when nothing has been heard, so tests can compare without indexing
    // an empty vector.
    Content last() const { return calls.empty() ? Content {} : calls.back(); }
};

// Shown when no entry is left; most tests install it to see the registry fall back.
const Content hoverDefault {"HOVER", "To see tooltips"};
} // namespace

TEST (HintManager, NewListenerHearsTheDefaultAtOnce)
{
    HintManager hints;
    hints.setDefaultContent (hoverDefault);

    ListenerLog log;
    // Installing the listener calls it at once with the current top, here the default because
    // nothing is pushed.
    hints.setListener (log.listener());

    ASSERT_EQ (log.calls.size(), 1u);
    EXPECT_EQ (log.last(), hoverDefault);
}

TEST (HintManager, TopEntryFollowsPriorityThenAge)
{
    struct Case
    {
        const char* name;
        int firstPriority, secondPriority;
        const char* topWhileBoth;
        const char* topAfterRemovingWinner;
    };

    // Traced for the second case: B at 30 beats A at 20 and is shown. Removing B leaves A. With
    // equal priorities A stays on top because it is older.
    const Case cases[] = {
        {"equal priorities: the older stays on top", 20, 20, "A", "B"},
        {"a later higher priority displaces", 20, 30, "B", "A"},
        {"a later lower priority stays below", 30, 20, "A", "B"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HintManager hints;
        hints.setDefaultContent (hoverDefault);
        ListenerLog log;
        hints.setListener (log.listener());

        auto a = hints.push ("CLICK", "A", c.firstPriority);
        auto b = hints.push ("CLICK", "B", c.secondPriority);
        EXPECT_EQ (log.last().text, c.topWhileBoth);

        (juce::String (c.topWhileBoth) == "A" ? a : b).reset();
        EXPECT_EQ (log.last().text, c.topAfterRemovingWinner);
        EXPECT_EQ (hints.getEntries().size(), 1u);

        a.reset();
        b.reset();
        EXPECT_EQ (log.last(), hoverDefault);
        EXPECT_TRUE (hints.getEntries().empty());
    }
}

TEST (HintManager, StatusMessageStaysAboveHoverHintsUntilReleased)
{
    HintManager hints;
    ListenerLog log;
    hints.setListener (log.listener());

    // No default is set here; the listener only ever sees pushed contents.
    auto hover = hints.push ("CLICK", "Freeze / resume display", HintManager::hoverPriority);
    auto status = hints.push ("CLICK | KEY E", "Snapshot saved", HintManager::statusPriority);

    // Hovering another control while the status shows does not displace it.
    hover = hints.push ("CLICK | KEY V", "View mode", HintManager::hoverPriority);
    EXPECT_EQ (log.last().text, "Snapshot saved");

    status.reset();
    EXPECT_EQ (log.last(), (Content {"CLICK | KEY V", "View mode"}));
}

TEST (HintManager, MoveAssigningANewPushReplacesTheHandlesEntry)
{
    HintManager hints;
    ListenerLog log;
    hints.setListener (log.listener());

    HintManager::Handle hover;
    hover = hints.push ("CLICK", "first", HintManager::hoverPriority);
    // The move-assignment withdraws "first" before taking the new entry, so exactly one entry
    // remains.
    hover = hints.push ("CLICK | KEY Tab", "second", HintManager::hoverPriority);

    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getEntries().front().content.text, "second");
    EXPECT_EQ (log.last(), (Content {"CLICK | KEY Tab", "second"}));

    // The component's mouse-exit idiom: assigning an empty handle withdraws the hint.
    hover = HintManager::Handle();
    EXPECT_TRUE (hints.getEntries().empty());
    // An empty handle reports it holds nothing, which is what the default-constructed Handle
    // gives.
    EXPECT_FALSE (hover.isActive());
}

TEST (HintManager, MovedHandleCarriesTheEntryAndTheSourceLetsGo)
{
    HintManager hints;
    auto original = hints.push ("CLICK", "moved", 20);

    HintManager::Handle moved (std::move (original));
    original.reset(); // the moved-from handle owns nothing any more
    ASSERT_EQ (hints.getEntries().size(), 1u);

    auto& self = moved;
    // Moving a handle into itself must not withdraw the entry it holds.
    moved = std::move (self); // self-assignment keeps the entry
    EXPECT_EQ (hints.getEntries().size(), 1u);

    moved.reset();
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST (HintManager, RepeatedResetIsHarmless)
{
    HintManager hints;
    ListenerLog log;
    hints.setListener (log.listener());
    auto keep = hints.push ("CLICK", "kept", 20);
    auto gone = hints.push ("CLICK", "gone", 20);

    gone.reset();
    const auto callsAfterFirstReset = log.calls.size();
    // The second reset and the reset of a never-used handle must send no notice.
    gone.reset(); // empty handle: nothing to remove, nobody to tell
    HintManager::Handle().reset();

    EXPECT_EQ (log.calls.size(), callsAfterFirstReset);
    EXPECT_EQ (log.last().text, "kept");
    EXPECT_EQ (hints.getEntries().size(), 1u);
}

TEST (HintManager, WithoutListenerChangesAreSilentAndTheNextListenerGetsTheTop)
{
    ListenerLog first, second; // outlive the handles, which notify when they go
    HintManager hints;
    hints.setListener (first.listener());
    // With no listener, later pushes and resets notify nobody, and nothing is queued for the next
    // listener.
    hints.setListener (nullptr);

    auto a = hints.push ("CLICK", "A", 20);
    auto b = hints.push ("CLICK", "B", 30);
    b.reset();
    EXPECT_EQ (first.calls.size(), 1u); // only the call made when it was installed

    // The new listener gets only the current top once: A, because B was withdrawn before it was
    // installed.
    hints.setListener (second.listener());
    ASSERT_EQ (second.calls.size(), 1u);
    EXPECT_EQ (second.last().text, "A");
}

TEST (HintManager, HandlesOutlivingTheRegistryTouchNothing)
{
    auto calls = std::make_shared<int> (0);
    HintManager::Handle survivorA, survivorB, moveTarget;

    {
        // Scoped so the registry dies while all three handles still hold its entries.
        HintManager hints;
        hints.setListener ([calls] (const Content&) { ++*calls; });
        survivorA = hints.push ("CLICK", "A", 20);
        survivorB = hints.push ("CLICK", "B", 20);
        moveTarget = hints.push ("CLICK", "C", 20);
    }

    const auto callsBefore = *calls;
    survivorA.reset();
    // The target's old entry belonged to the dead registry; withdrawing it must not reach that
    // registry's listener.
    moveTarget = std::move (survivorB); // resets the target's entry of the dead registry
    moveTarget.reset();
    EXPECT_EQ (*calls, callsBefore);
    // The listener lambda holds a copy of calls, so a count of 1 shows the destroyed registry
    // dropped its copy.
    EXPECT_EQ (calls.use_count(), 1); // the registry released its listener
}

TEST (HintManager, ADestroyedComponentWithdrawsItsHoverHint)
{
    // The idiom every hinting component follows: one handle member, pushed on enter.
    struct HintingControl : juce::Component
    {
        // Holds one Handle member; entering assigns a new push, and leaving assigns an empty
        // handle to withdraw it.
        explicit HintingControl (HintManager& h) : hints (h) {}
        void mouseEnter (const juce::MouseEvent&) override { hover = hints.push ("CLICK", "control", 20); }
        void mouseExit (const juce::MouseEvent&) override { hover = {}; }

        HintManager& hints;
        HintManager::Handle hover;
    };

    HintManager hints;
    hints.setDefaultContent (hoverDefault);
    ListenerLog log;
    hints.setListener (log.listener());

    auto control = std::make_unique<HintingControl> (hints);
    control->setBounds (0, 0, 40, 20);
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // A hand-built event lets the test call mouseEnter directly without a window or a real mouse.
    const juce::MouseEvent enter (mouse, {5.0f, 5.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, control.get(),
                                  control.get(), juce::Time::getCurrentTime(), {5.0f, 5.0f},
                                  juce::Time::getCurrentTime(), 0, false);
    control->mouseEnter (enter);
    EXPECT_EQ (log.last().text, "control");

    // No mouseExit comes, so only the Handle member's destructor withdraws the entry, and the
    // listener falls back to the default.
    control.reset(); // destroyed while hovered: no mouse-exit ever comes
    EXPECT_EQ (log.last(), hoverDefault);
    EXPECT_TRUE (hints.getEntries().empty());
}

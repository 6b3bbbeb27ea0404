#pragma once

#include "ui/common/DisplayState.h"

#include <functional>
#include <initializer_list>
#include <vector>

/** The subscriptions of one consumer of the editor's `DisplayState` (a binder, a widget), and
    the two ways it makes them: `show` hands the value over at once and again on every change;
    `follow` only on a change. Destroying it ends them all. The model must outlive it.
    Message thread. */
class DisplayBindings
{
public:
    explicit DisplayBindings (DisplayState& stateToFollow) : state (stateToFollow) {}

    /** `push` gets the value now and after each change. */
    template <typename T, typename Push> void show (const DisplayValue<T>& value, Push&& push)
    {
        push (state.get (value));
        follow (value, std::forward<Push> (push));
    }

    /** `push` runs now and after each change of any of `values` (a value derived from them). */
    void show (std::initializer_list<DisplayValueId> values, std::function<void()> push)
    {
        push();
        follow (values, std::move (push));
    }

    /** `push` gets the value after each change. */
    template <typename T, typename Push> void follow (const DisplayValue<T>& value, Push&& push)
    {
        subscriptions.push_back (state.follow (value, std::forward<Push> (push)));
    }

    /** `push` runs after each change of any of `values`. */
    void follow (std::initializer_list<DisplayValueId> values, std::function<void()> push)
    {
        subscriptions.push_back (state.follow (std::vector<DisplayValueId> (values),
                                               [push = std::move (push)] (DisplayValueId) { push(); }));
    }

    /** As `show`, but `set` gets the value only when the consumer holds another (`held` reads
        what it holds): for consumers that start something over on every call. */
    template <typename T, typename Held, typename Set>
    void showWhenDifferent (const DisplayValue<T>& value, Held held, Set set)
    {
        show (value, [held = std::move (held), set = std::move (set)] (T wanted)
              { setIfDifferent (static_cast<T> (held()), wanted, set); });
    }

    /** Calls `set` with `wanted` only when the consumer holds another value (`held`): for
        consumers that start something over on every call. */
    template <typename T, typename Set> static void setIfDifferent (T held, T wanted, Set&& set)
    {
        if (held != wanted)
            set (wanted);
    }

private:
    DisplayState& state;
    std::vector<DisplayState::Subscription> subscriptions;

    JUCE_DECLARE_NON_COPYABLE (DisplayBindings)
};

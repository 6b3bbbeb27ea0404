/*
 * Holds each display value as a juce::var in an array indexed by its id, next to a list of shared
 * followers for each value. Every change goes through assign, which ignores a value equal to the
 * one held and otherwise calls the still-active followers from a copy of that value's list. A
 * Subscription owns a shared Follower. Resetting it marks the follower inactive and removes it
 * from every list it joined. The model's destructor clears each follower's owner, so a reset after
 * that leaves the model alone.
 */
#include "ui/common/DisplayState.h"

#include "core/SettingsStore.h"

/** One callback and the values it follows; shared with the notification under way, so that a
    callback may end its own or another subscription. */
struct DisplayState::Subscription::Follower
{
    // Null once the model is destroyed; reset then skips unfollow.
    DisplayState* owner;
    // The values this follower was added under; unfollow walks exactly these lists.
    std::vector<Value> which;
    std::function<void (Value)> callback;
    // Cleared by reset or by the model's destructor; assign skips an inactive follower even while
    // it is still in the copied list.
    bool active = true;
};

DisplayState::Subscription::Subscription (std::shared_ptr<Follower> followerToUse)
    : follower (std::move (followerToUse))
{
}

DisplayState::Subscription& DisplayState::Subscription::operator= (Subscription&& other) noexcept
{
    if (this != &other)
    {
        // Ends this subscription's own following first; the moved-from subscription is left empty,
        // so its destructor does nothing.
        reset();
        follower = std::move (other.follower);
    }
    return *this;
}

void DisplayState::Subscription::reset()
{
    if (follower == nullptr)
        return;

    // Also when a notification that holds the follower is under way: it is not called again.
    follower->active = false;
    if (follower->owner != nullptr)
        follower->owner->unfollow (*follower);
    follower.reset();
}

//==============================================================================
DisplayState::DisplayState()
{
    // Every value starts at its declared default, so get works before anything is loaded.
    DisplayValues::forEach ([this] (const auto& value)
                            { values[index (value.id)] = value.toVar (value.defaultValue()); });
}

DisplayState::~DisplayState()
{
    // Subscriptions that outlive the model by mistake end here and never reach back into it.
    for (auto& list : followers)
        for (auto& follower : list)
        {
            follower->active = false;
            follower->owner = nullptr;
        }
}

void DisplayState::restore (const Snapshot& snapshot)
{
    // Each value goes through assign, so only the values that differ from the snapshot notify, in
    // index order.
    for (int i = 0; i < numValues; ++i)
        assign (static_cast<Value> (i), snapshot.values[(size_t) i]);
}

void DisplayState::loadStoredSettings()
{
    auto access = SettingsStore::open();
    DisplayValues::forEach (
        [this, &access] (const auto& value)
        {
            // Values without a settings key keep what they hold.
            if (value.setting == nullptr)
                return;

            // Without store access every backed value takes its default. take still limits it, and
            // nothing is written because store is never called.
            const auto stored = access ? value.readStored (*access.get()) : std::nullopt;
            take (value, stored.value_or (value.defaultValue()));
        });
}

void DisplayState::setStereoPanelShown (bool shown)
{
    // Example: while the loudness panel shows, setStereoPanelShown (false) leaves the column at
    // loudness.
    if (shown)
        setMeterColumn (MeterColumn::stereo);
    else if (isStereoPanelShown())
        setMeterColumn (MeterColumn::none);
}

void DisplayState::setLufsPanelShown (bool shown)
{
    if (shown)
        setMeterColumn (MeterColumn::loudness);
    else if (isLufsPanelShown())
        setMeterColumn (MeterColumn::none);
}

//==============================================================================
void DisplayState::assign (Value which, juce::var limitedValue)
{
    auto& held = values[index (which)];
    // An equal value calls no follower.
    if (held == limitedValue)
        return;

    held = std::move (limitedValue);

    // A copy: a callback may subscribe or unsubscribe while the list is walked.
    const auto listeners = followers[index (which)];
    for (const auto& follower : listeners)
        if (follower->active)
            follower->callback (which);
}

DisplayState::Subscription DisplayState::follow (const std::vector<Value>& which,
                                                 std::function<void (Value)> callback)
{
    // Shared so that the copied list in assign keeps the follower alive while a callback ends its
    // subscription.
    auto follower = std::make_shared<Subscription::Follower>();
    follower->owner = this;
    follower->which = which;
    follower->callback = std::move (callback);

    for (auto value : follower->which)
        followers[index (value)].push_back (follower);

    return Subscription (std::move (follower));
}

void DisplayState::unfollow (const Subscription::Follower& follower)
{
    for (auto value : follower.which)
    {
        auto& list = followers[index (value)];
        // Matches by address, so other subscriptions that follow the same value stay.
        list.erase (std::remove_if (list.begin(), list.end(),
                                    [&follower] (const auto& entry) { return entry.get() == &follower; }),
                    list.end());
    }
}

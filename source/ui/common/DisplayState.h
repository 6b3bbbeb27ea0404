#pragma once

#include "core/DisplayValues.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

/** Every display toggle and choice of the editor, each held once: the view and the channel
    mode, the traces, freeze, hold, the oscilloscope's and the waterfall's settings, the five
    spectrum analysis choices, the reference strip, the meter column, the split layouts, the
    brightness and the view options (`DisplayValues` declares each).

    Whatever shows or acts on one of these (the footer's pills, the hint bar's pills, the keys,
    the preference pages, the binders that feed the views and the processor) reads it here and
    changes it only here; the model limits the value as its declaration says and tells those
    who follow that value when it changed. A follower therefore follows every way in alike: a
    click, a key, a page, a "Display" tree or a restored snapshot.

    Saving belongs to the model: a value backed by a settings key stores it when `set` (the
    user's choice), never when it is previewed, restored or loaded. The "Display" tree is the
    editor's to write (`DisplayStateBinder`).

    Message thread only.
*/
class DisplayState
{
    // The value's declaration decides the type: an argument converts to it (a `ViewMode`, a
    // double) instead of competing with it.
    template <typename T> struct Declared
    {
        using type = T;
    };
    template <typename T> using Of = typename Declared<T>::type;

public:
    using Value = DisplayValueId;
    using MeterColumn = ::MeterColumn;
    static constexpr int numValues = numDisplayValues;

    /** Every value as it stood, for putting back in one step. */
    struct Snapshot
    {
        std::array<juce::var, (size_t) numValues> values;
        bool operator== (const Snapshot& other) const { return values == other.values; }
        bool operator!= (const Snapshot& other) const { return !operator== (other); }
    };

    /** A follower's registration: while it lives, its callback hears of the values it
        follows. Move-only; destroying or resetting it ends the following (also from inside a
        callback). One that outlives the model by mistake ends quietly. */
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription (Subscription&&) noexcept = default;
        Subscription& operator= (Subscription&& other) noexcept;
        ~Subscription() { reset(); }

        void reset();

    private:
        friend class DisplayState;
        struct Follower;
        explicit Subscription (std::shared_ptr<Follower> follower);

        std::shared_ptr<Follower> follower;
    };

    /** Every value at its default. */
    DisplayState();
    ~DisplayState();

    //==============================================================================
    template <typename T> T get (const DisplayValue<T>& value) const
    {
        return DisplayValue<T>::fromVar (values[index (value.id)]);
    }

    /** The user's choice: the value as its declaration limits it, stored in its settings key
        when it has one (also when it did not change, which ends a preview). */
    template <typename T> void set (const DisplayValue<T>& value, Of<T> proposed)
    {
        take (value, proposed);
        value.store (get (value));
    }

    /** As `set`, but nothing is stored: a value on its way (a slider held down). */
    template <typename T> void preview (const DisplayValue<T>& value, Of<T> proposed)
    {
        take (value, proposed);
    }

    /** As `preview`: a value restored from a "Display" tree, which is the project's, not the
        user's choice for the next window. */
    template <typename T> void restore (const DisplayValue<T>& value, Of<T> proposed)
    {
        take (value, proposed);
    }

    /** `set` with the other state of a flag. */
    void toggle (const DisplayValue<bool>& value) { set (value, !get (value)); }

    //==============================================================================
    Snapshot createSnapshot() const { return {values}; }

    /** Puts every value of the snapshot back as `preview` does (nothing is stored): followers
        hear of the values that differ, one by one, in `Value` order. */
    void restore (const Snapshot& snapshot);

    /** Every value backed by a settings key takes what the file holds (its default when the key
        is absent or unreadable), in one store access; nothing is written. */
    void loadStoredSettings();

    //==============================================================================
    // The meter column's rules: at most one meter panel shows.
    MeterColumn getMeterColumn() const { return static_cast<MeterColumn> (get (DisplayValues::meterColumn)); }
    void setMeterColumn (MeterColumn column) { set (DisplayValues::meterColumn, static_cast<int> (column)); }
    /** Shows the stereo (or loudness) panel, hiding the other; hiding it empties the column only
        while it is the one shown. */
    void setStereoPanelShown (bool shown);
    bool isStereoPanelShown() const { return getMeterColumn() == MeterColumn::stereo; }
    void setLufsPanelShown (bool shown);
    bool isLufsPanelShown() const { return getMeterColumn() == MeterColumn::loudness; }

    //==============================================================================
    /** Calls `callback` with the value each time it changed, until the subscription ends. */
    template <typename T, typename Callback>
    [[nodiscard]] Subscription follow (const DisplayValue<T>& value, Callback&& callback)
    {
        return follow (std::vector<Value> {value.id},
                       [this, &value, cb = std::function<void (T)> (std::forward<Callback> (callback))] (
                           Value) { cb (get (value)); });
    }

    /** Calls `callback` with the value that changed, for each of `which`, until the
        subscription ends. */
    [[nodiscard]] Subscription follow (const std::vector<Value>& which, std::function<void (Value)> callback);

private:
    static size_t index (Value which) noexcept { return static_cast<size_t> (which); }

    template <typename T> void take (const DisplayValue<T>& value, T proposed)
    {
        assign (value.id, DisplayValue<T>::toVar (value.limited (proposed, get (value))));
    }

    void assign (Value which, juce::var limitedValue);
    void unfollow (const Subscription::Follower& follower);

    std::array<juce::var, (size_t) numValues> values;
    std::array<std::vector<std::shared_ptr<Subscription::Follower>>, (size_t) numValues> followers;

    JUCE_DECLARE_NON_COPYABLE (DisplayState)
};

#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <type_traits>

template <typename T> struct Setting;

/** The editor's display values, one slot each, in the order a snapshot restores them and a
    "Display" tree is applied. `DisplayValues` declares each one. */
enum class DisplayValueId
{
    primaryVisible,
    secondaryVisible,
    ghostVisible,
    infinitePeak,
    channelMode,
    viewMode,
    verticalScale,
    syncMode,
    freeWindow,
    timeDivision,
    spectralColouring,
    waterfallFftSize,
    waterfallScrollSpeed,
    waterfallSharpen,
    waterfallColourScheme,
    fftOrder,
    overlapFactor,
    curveDecay,
    slope,
    smoothingMode,
    referencePanelShown,
    frozen,
    meterColumn,
    scopeSplitView,
    spectrumSplit,
    brightness,
    bandHints,
    pianoKeyboard,
    highDpiSpectrum,
    scopeDbCursor,
    compact,
    performanceShown,
    referenceAvailable,
    count
};

constexpr int numDisplayValues = static_cast<int> (DisplayValueId::count);

/** How a display value takes a proposed value it cannot hold as it is. */
enum class DisplayLimit
{
    none,             ///< every value of the type (flags)
    clamp,            ///< pulled into low..high
    validElseDefault, ///< outside low..high gives the default
    validElseKeep     ///< outside low..high leaves the value as it was
};

/** How a "Display" tree's property reads into its value, where the tree's own rule differs
    from the value's. */
enum class TreeReading
{
    asTheValue,      ///< converted as `juce::var` converts, then the value's limit
    clamped,         ///< converted, then pulled into low..high whatever the value's limit
    nearestChoiceOr, ///< one of `choices`, anything else the default
};

/** One display value, declared once: its slot, its type and default, the limits every way in
    shares, the "Display" tree property it travels under with the plug-in state and presets
    (where it does), and the settings key that holds it for the user's next window (where one
    does; its default is then the key's). Floating-point values that are not finite never
    replace the value held. Any thread: a declaration holds no state. */
template <typename T> struct DisplayValue
{
    static_assert (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>,
                   "display values are flags, integers or floats");

    DisplayValueId id;
    T ownDefault {};
    DisplayLimit limit = DisplayLimit::none;
    T low {}, high {};
    const juce::Identifier* treeProperty = nullptr;
    const Setting<T>* setting = nullptr;
    TreeReading treeReading = TreeReading::asTheValue;
    /** The values `TreeReading::nearestChoiceOr` accepts, in the order a pill lists them. */
    const T* choices = nullptr;
    size_t numChoices = 0;

    /** The settings key's default where the value has a key, else its own. */
    T defaultValue() const;

    /** What the value becomes when `proposed` is offered while it holds `current`. */
    T limited (T proposed, T current) const;

    /** What a "Display" tree's property gives, before `limited`. */
    T fromTree (const juce::var& stored) const;

    /** Writes the value into its settings key and saves the file (one store access); nothing
        without a key or a store. */
    void store (T value) const;

    /** What the settings file holds for the value, when it holds a well-formed one. */
    std::optional<T> readStored (const juce::PropertySet& file) const;

    /** The value as the model and the tree hold it: flags and integers as they are, floats
        widened to double. */
    static juce::var toVar (T value)
    {
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<double> (value);
        else
            return value;
    }

    static T fromVar (const juce::var& stored)
    {
        if constexpr (std::is_same_v<T, bool>)
            return static_cast<bool> (stored);
        else if constexpr (std::is_same_v<T, int>)
            return static_cast<int> (stored);
        else
            return static_cast<float> (static_cast<double> (stored));
    }
};

// The three kinds are compiled once, beside the settings they store into.
extern template struct DisplayValue<bool>;
extern template struct DisplayValue<int>;
extern template struct DisplayValue<float>;

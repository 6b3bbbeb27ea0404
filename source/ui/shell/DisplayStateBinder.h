#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

class DisplayState;
class ReferencePanel;
struct IOscilloscopeControls;

/** The editor's `DisplayState` to and from the "Display" tree, the interface state that travels
    with the plug-in state and with presets: `apply` reads a tree into the model (and into the
    two parties that keep their own share of it: the oscilloscope its time offset, the reference
    strip its file, loop, match and trim), `build` writes the model and those shares into a new
    tree. Which model value travels under which property, and how a property reads, is the
    value's declaration (`DisplayValues`). Whatever follows the model (the footer, the hint bar, the views,
   the layout) follows an applied tree as it follows a click. The binder owns nothing but its two source
   functions. Message thread.
*/
class DisplayStateBinder
{
public:
    using SourceGetter = std::function<int()>;
    using SourceSetter = std::function<void (int)>;

    /** The references are not owned and must outlive the binder. `getSource` returns and
        `setSource` stores the processor's `ReferenceSource`. */
    DisplayStateBinder (DisplayState& state, IOscilloscopeControls& scope, ReferencePanel& referencePanel,
                        SourceGetter getSource, SourceSetter setSource);

    /** Applies the properties the tree holds, in the model's declared order; absent ones change
        nothing. Values are converted as `juce::var` converts them and limited as their
        declarations say, never rejected; nothing reaches the settings file. `chooseChannelMode`
        (may be empty, then the model takes the mode itself) receives the channel mode 0..3 as
        the footer's channel pill would. */
    void apply (const juce::ValueTree& tree, const std::function<void (int)>& chooseChannelMode);

    /** A new "Display" tree with all 28 properties, in their canonical order: the display
        values from the model alone, the oscilloscope's offset and the reference strip's file,
        loop, match, trim and source from their owners. */
    juce::ValueTree build() const;

private:
    void applyReference (const juce::ValueTree& tree);

    DisplayState& state;
    IOscilloscopeControls& scope;
    ReferencePanel& referencePanel;
    SourceGetter getSource;
    SourceSetter setSource;

    JUCE_DECLARE_NON_COPYABLE (DisplayStateBinder)
};

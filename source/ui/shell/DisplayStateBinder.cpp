/*
 * Moves the display state between a `juce::ValueTree` and the objects that hold it: the display
 * model, the oscilloscope's time offset, the reference panel and, through optional getter and
 * setter callbacks, the reference source. `apply` walks the model's values in declared order and
 * restores each property that is present. It slips the reference settings and the time offset in
 * at fixed points of that walk, and absent properties leave things as they are. `build` starts
 * from the default state and overwrites every property from its current owner.
 */
#include "ui/shell/DisplayStateBinder.h"

#include "core/DisplayStateIds.h"
#include "core/ReferenceSource.h"
#include "reference/ReferencePanel.h"
#include "ui/common/DisplayState.h"
#include "ui/views/IOscilloscopeControls.h"

namespace ids = DisplayStateIds;

namespace
{
constexpr double maxLoopSeconds = 60.0;
// Restored loop ends are clamped to between 1 and 60 seconds after the start. For start 2, an end
// of 2.5 becomes 3 and an end of 90 becomes 62.
constexpr double minLoopSeconds = 1.0;

bool has (const juce::ValueTree& tree, const juce::Identifier& id)
{
    return tree.hasProperty (id);
}

float readFloat (const juce::ValueTree& tree, const juce::Identifier& id)
{
    // Called only after `has` has checked the property; the var is read as a double and then
    // narrowed.
    return static_cast<float> (static_cast<double> (tree[id]));
}
} // namespace

DisplayStateBinder::DisplayStateBinder (DisplayState& stateToUse, IOscilloscopeControls& scopeToUse,
                                        ReferencePanel& referencePanelToUse, SourceGetter getter,
                                        SourceSetter setter)
    : state (stateToUse)
    , scope (scopeToUse)
    , referencePanel (referencePanelToUse)
    , getSource (std::move (getter))
    , setSource (std::move (setter))
{
}

void DisplayStateBinder::apply (const juce::ValueTree& tree,
                                const std::function<void (int)>& chooseChannelMode)
{
    // An invalid or empty tree changes nothing, so the reference settings and the time offset also
    // stay untouched.
    if (!tree.isValid() || tree.getNumProperties() == 0)
        return;

    // The model's values in their declared order, each limited as its declaration says; what
    // the model does not hold goes to its owners at its place in that order.
    DisplayValues::forEach (
        [&] (const auto& value)
        {
            // Values without a tree property are neither restored here nor written by `build`.
            if (value.treeProperty == nullptr)
                return;

            if (value.id == DisplayValueId::referencePanelShown)
                applyReference (tree);

            if (has (tree, *value.treeProperty))
            {
                const auto read = value.fromTree (tree[*value.treeProperty]);
                // With a callback, the channel mode goes to it instead of the model; without one,
                // the model restores it like any other value.
                if (value.id == DisplayValueId::channelMode && chooseChannelMode)
                    chooseChannelMode ((int) read);
                else
                    state.restore (value, read);
            }

            // A position the user drags within the view: the oscilloscope keeps it itself.
            if (value.id == DisplayValueId::timeDivision && has (tree, ids::timeOffset))
                scope.setTimeOffset (static_cast<double> (tree[ids::timeOffset]));
        });
}

void DisplayStateBinder::applyReference (const juce::ValueTree& tree)
{
    if (has (tree, ids::refFilePath))
    {
        const auto path = tree[ids::refFilePath].toString();
        // A non-empty path loads the file and an empty one clears the reference; an absent
        // property leaves the panel as it is.
        if (path.isNotEmpty())
            referencePanel.loadReferenceFile (juce::File (path).getFullPathName(), true);
        else
            referencePanel.clearReference();
    }

    if (setSource)
    {
        if (has (tree, ids::refSource))
        {
            const int source = tree[ids::refSource];
            // Any stored number other than `fileReference` falls back to the sidechain.
            setSource (source == fileReference ? fileReference : sidechainReference);
        }
        else if (has (tree, ids::refFilePath))
        {
            // States from before the source was saved: a saved file meant the file played.
            setSource (tree[ids::refFilePath].toString().isNotEmpty() ? fileReference : sidechainReference);
        }
    }

    // Both ends must be present. A negative start is clamped to 0 before it bounds the end.
    if (has (tree, ids::refLoopStart) && has (tree, ids::refLoopEnd))
    {
        const auto start = juce::jmax (0.0, static_cast<double> (tree[ids::refLoopStart]));
        const auto end = juce::jlimit (start + minLoopSeconds, start + maxLoopSeconds,
                                       static_cast<double> (tree[ids::refLoopEnd]));
        referencePanel.getWaveform().setLoopRange (start, end);
        referencePanel.repaint();
        // The loop buffer is requested only when the panel's track is usable.
        if (referencePanel.getTrack().ok)
            referencePanel.requestLoopBuffer();
    }

    if (has (tree, ids::refMatchLoudness))
        referencePanel.setMatchLoudness (tree[ids::refMatchLoudness]);

    // The trim is read as a double and narrowed to float.
    if (has (tree, ids::refTrimDb))
        referencePanel.setTrimDb (readFloat (tree, ids::refTrimDb));
}

juce::ValueTree DisplayStateBinder::build() const
{
    // Every property in its canonical order: the model's values from the model, the rest from
    // their owners.
    auto tree = makeDefaultDisplayState();
    const auto set = [&tree] (const juce::Identifier& id, const juce::var& value)
    { tree.setProperty (id, value, nullptr); };

    DisplayValues::forEach (
        [this, &set] (const auto& value)
        {
            if (value.treeProperty != nullptr)
                set (*value.treeProperty, value.toVar (state.get (value)));
        });

    set (ids::timeOffset, scope.getTimeOffset());
    set (ids::refFilePath, referencePanel.getFilePath());
    set (ids::refLoopStart, referencePanel.getWaveform().getLoopStart());
    set (ids::refLoopEnd, referencePanel.getWaveform().getLoopEnd());
    set (ids::refMatchLoudness, referencePanel.getMatchLoudness());
    // The trim is stored as a double, the type `readFloat` reads back.
    set (ids::refTrimDb, (double) referencePanel.getTrimDb());
    // Without a getter the sidechain is saved, matching what `apply` falls back to.
    set (ids::refSource, getSource ? getSource() : (int) sidechainReference);

    return tree;
}

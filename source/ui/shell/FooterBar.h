#pragma once

#include "core/ReferenceSource.h"
#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterHoverHints.h"
#include "ui/shell/FooterReferenceGroup.h"
#include "ui/shell/FooterRow.h"
#include "ui/shell/FooterScopeGroup.h"
#include "ui/shell/FooterWaterfallGroup.h"
#include "ui/shell/ViewMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

/** The row of toggles and drop-down pills along the bottom of the editor: the active view, the
    channel mode, the primary and secondary traces with the processor's two outputs, the
    reference panel, trace and listening, freeze, and the working settings of each view; the
    loudness and stereo meter switches sit at its right end.

    Every toggle and choice it shows is the editor's `DisplayState`'s: a click or a menu writes
    the model, and the footer shows whatever the model holds, whoever changed it; the views and
    the processor follow the model through their own binders, never through the footer. The
    processor's two output parameters it flips itself. Hovering a control pushes its hint into the editor's
   `HintManager`
    (`FooterHoverHints`). The reference controls (`FooterReferenceGroup`), the display controls
    (`FooterScopeGroup`) and the waterfall's (`FooterWaterfallGroup`) are groups of their own
    that the footer shows as its children and places in its one row (`FooterRow`).

    Message thread, except `parameterChanged`: the host may move an output parameter on the
    audio thread, and the footer then only stores the new state in an atomic that a short
    message-thread timer picks up, so the audio thread never allocates or locks here.
*/
class FooterBar : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  private juce::Timer
{
public:
    /** Builds every control from the model and registers for the two output parameters. Both
        are kept by reference and must outlive the footer. */
    FooterBar (DisplayState& state, juce::AudioProcessorValueTreeState& parameterTree);
    ~FooterBar() override;

    //==============================================================================
    /** GHOST's speaker zone clicked; argument: the new listening state. */
    std::function<void (bool)> onListenToReferenceChanged;
    /** A channel mode was chosen (a `ChannelMode` 0..3), last step of `setChannelMode`: also when
        it is the one shown. */
    std::function<void (int)> onChannelModeChanged;

    //==============================================================================
    /** Where hover hints go; registers the footer as mouse listener of its nineteen controls
        (its groups' included). Call once. */
    void setHintManager (HintManager* manager);

    /** The view pill's choice (0 spectrum, 1 oscilloscope, 2 waterfall; others give 0), into
        the model. Nothing happens when the mode is the current one. */
    void setViewMode (int mode);

    /** The channel pill's choice (outside 0..3 gives 0), into the model: following it the footer
        relabels the trace pills and hides SIDE for "L+R" (keeping its slot). Then
        `onChannelModeChanged`, whether the mode changed or not. */
    void setChannelMode (int mode);

    /** Shows exactly the controls of the current view, sync mode and channel mode. */
    void updateVisibility();

    /** Copies the current theme's colours into every control and repaints. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    /** Makes MID's and SIDE's speaker marks show whether the processor's outputs are on. */
    void syncOutputEnables();

    /** Flips "outputSecondaryEnable" (true) or "outputPrimaryEnable" (false), telling the host
        as one change gesture. The speaker clicks and the keys all switch an output here.
        A parameter the tree does not hold is ignored. */
    void toggleOutput (bool secondary);

    //==============================================================================
    /** GHOST's body: the reference trace's switch, into the model. */
    void setGhostVisible (bool visible) { state.set (DisplayValues::ghostVisible, visible); }

    /** REF's icon and text for the source; the file name shows only while a reference is
        available and comes from the file. Relays out. */
    void setReferenceSource (ReferenceSource source, const juce::String& fileName);

    /** Whether a reference signal exists, into the model: REF's mark and hint follow it. */
    void setReferenceAvailable (bool available);

    /** GHOST's listening mark. */
    void setListening (bool listening);
    bool isListening() const noexcept;

    /** The reference strip, as REF shows it. */
    void setReferencePanelOpen (bool open) { state.set (DisplayValues::referencePanelShown, open); }

    /** REF's click: flips the reference strip in the model. */
    void toggleReferencePanel();

    /** True while the channel mode is "L+R" and SIDE is hidden. */
    bool isSideHidden() const;

    //==============================================================================
    /** The width the layout gives a pill showing its current item: `FooterRow::pillWidth`. */
    static int pillWidth (const DropdownPill& pill, float iconWidth)
    {
        return FooterRow::pillWidth (pill, iconWidth);
    }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** Any thread: the host, a key or a click moved an output parameter. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    // Only the footer touches its controls; the tests' probe is the one exception.
    friend struct FooterControls;

    DropdownPill viewPill;
    VerticalDivider viewDivider;
    DropdownPill channelPill;
    ToggleButton midButton;
    ToggleButton sideButton;
    VerticalDivider channelDivider;
    ToggleButton lufsButton;
    ToggleButton stereoButton;
    FooterReferenceGroup referenceGroup;
    FooterScopeGroup scopeGroup;
    FooterWaterfallGroup waterfallGroup;

    void showViewMode();
    void showChannelLabels();
    void showChannelMode();
    void timerCallback() override;
    void applyPendingOutputs();
    void showOutputState (ToggleButton& button, bool on);

    void buildTracePill (ToggleButton& button, bool secondary, bool visible);

    std::optional<HintManager::HintContent> fixedHintFor (const juce::Component& control) const;
    std::optional<FooterHoverHints::ZonedHint> zonedHintFor (const juce::Component& control, int x) const;
    const juce::Component* hoveredControlOf (const juce::MouseEvent& e) const noexcept;

    std::array<juce::Component*, 6> hoverableControls() noexcept;

    DisplayState& state;
    juce::AudioProcessorValueTreeState& parameters;

    // The latest output state the parameter listener saw, or noPendingState once shown. Written
    // by whichever thread moves the parameter (the audio thread under host automation), read
    // and cleared by the message thread; the latest value wins.
    static constexpr int noPendingState = -1;
    std::atomic<int> pendingPrimaryOutput {noPendingState};
    std::atomic<int> pendingSecondaryOutput {noPendingState};

    // Destroyed first: a hint still shown goes with the footer, and nothing follows the model.
    FooterHoverHints hoverHints;
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};

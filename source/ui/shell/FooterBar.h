#pragma once

#include "core/IChannelDisplayState.h"
#include "core/ReferenceSource.h"
#include "ui/common/DisplayState.h"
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
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumControls.h"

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
    the model, and the footer shows whatever the model holds, whoever changed it. Following the
    model it drives the spectrum and oscilloscope views through their controls interfaces and
    the processor through its channel display state; the processor's two output parameters it
    flips itself. Hovering a control pushes its hint into the editor's `HintManager`
    (`FooterHoverHints`). The reference controls (`FooterReferenceGroup`), the display controls
    (`FooterScopeGroup`) and the waterfall's (`FooterWaterfallGroup`) are groups of their own
    that the footer shows as its children and places in its one row (`FooterRow`).

    Message thread, except `parameterChanged`: the host may move an output parameter on the
    audio thread, and the footer then only stores the new state in an atomic that a short
    message-thread timer picks up, so the audio thread never allocates or locks here.
*/
class FooterBar : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  private DisplayState::Listener,
                  private juce::Timer
{
public:
    /** Builds every control from the model, takes the traces' visibility from the processor
        into the model, registers for the two output parameters and tells both views the trace
        switches. All five are kept by reference and must outlive the footer. */
    FooterBar (DisplayState& state, IChannelDisplayState& channelState,
               juce::AudioProcessorValueTreeState& parameterTree, ISpectrumControls& spectrum,
               IOscilloscopeControls& scope);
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
    int getViewMode() const noexcept { return state.getViewMode(); }

    /** The channel pill's choice (outside 0..3 gives 0), into the model: following it the footer
        relabels the trace pills, hides SIDE for "L+R" (keeping its slot) and tells both views and
        the processor. Then `onChannelModeChanged`, whether the mode changed or not. */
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
    // The controls' values, as the model holds them. Each setter writes the model as a click
    // would; the footer, the views and everything else bound to the model follow.

    void setPrimaryVisible (bool visible) { state.setPrimaryVisible (visible); }
    bool isPrimaryVisible() const noexcept { return state.isPrimaryVisible(); }
    void setSecondaryVisible (bool visible) { state.setSecondaryVisible (visible); }
    bool isSecondaryVisible() const noexcept { return state.isSecondaryVisible(); }
    void setGhostVisible (bool visible) { state.setGhostVisible (visible); }
    bool isGhostVisible() const noexcept { return state.isGhostVisible(); }
    void setFrozen (bool frozen) { state.setFrozen (frozen); }
    bool isFrozen() const noexcept { return state.isFrozen(); }
    void setInfinitePeak (bool hold) { state.setInfinitePeak (hold); }
    bool isInfinitePeak() const noexcept { return state.isInfinitePeak(); }
    void setSpectralColouring (bool on) { state.setSpectralColouring (on); }
    bool isSpectralColouring() const noexcept { return state.isSpectralColouring(); }

    /** LUFS and STEREO: showing one meter panel hides the other. */
    void setLufsPanelShown (bool shown) { state.setLufsPanelShown (shown); }
    bool isLufsPanelShown() const noexcept { return state.isLufsPanelShown(); }
    void setStereoPanelShown (bool shown) { state.setStereoPanelShown (shown); }
    bool isStereoPanelShown() const noexcept { return state.isStereoPanelShown(); }

    /** The channel pill's selected index (a `ChannelMode`, 0..3). */
    int getChannelMode() const noexcept { return state.getChannelMode(); }

    /** The oscilloscope's pills: vertical scale 0..4 (`FooterScopeGroup::verticalScales`), sync
        0 host or 1 free running (which swaps the time division pill for the free window pill),
        time division 0..7, free window 0..5. Other indexes are ignored. */
    void setVerticalScaleIndex (int index) { scopeGroup.setVerticalScaleIndex (index); }
    int getVerticalScaleIndex() const noexcept { return state.getVerticalScaleIndex(); }
    void setSyncMode (int index) { scopeGroup.setSyncMode (index); }
    int getSyncMode() const noexcept { return state.getSyncMode(); }
    void setTimeDivisionIndex (int index) { scopeGroup.setTimeDivisionIndex (index); }
    int getTimeDivisionIndex() const noexcept { return state.getTimeDivisionIndex(); }
    void setFreeWindowIndex (int index) { scopeGroup.setFreeWindowIndex (index); }
    int getFreeWindowIndex() const noexcept { return state.getFreeWindowIndex(); }

    /** The waterfall's pills (clamped to their lists) and SHARP. */
    void setWaterfallFftSizeIndex (int index) { state.setWaterfallFftSizeIndex (index); }
    int getWaterfallFftSizeIndex() const noexcept { return state.getWaterfallFftSizeIndex(); }
    void setWaterfallScrollSpeedIndex (int index) { state.setWaterfallScrollSpeedIndex (index); }
    int getWaterfallScrollSpeedIndex() const noexcept { return state.getWaterfallScrollSpeedIndex(); }
    void setWaterfallColourSchemeIndex (int index) { state.setWaterfallColourSchemeIndex (index); }
    int getWaterfallColourSchemeIndex() const noexcept { return state.getWaterfallColourSchemeIndex(); }
    void setWaterfallSharpen (bool sharp) { state.setWaterfallSharpen (sharp); }
    bool isWaterfallSharpen() const noexcept { return state.isWaterfallSharpen(); }

    /** REF's icon and text for the source; the file name shows only while a reference is
        available and comes from the file. Relays out. */
    void setReferenceSource (ReferenceSource source, const juce::String& fileName);

    /** Whether a reference signal exists: REF's mark and hint follow it. */
    void setReferenceAvailable (bool available);
    bool isReferenceAvailable() const noexcept { return referenceGroup.isAvailable(); }

    /** GHOST's listening mark. */
    void setListening (bool listening);
    bool isListening() const noexcept;

    /** The reference strip, as REF shows it. */
    void setReferencePanelOpen (bool open) { state.setReferencePanelShown (open); }
    bool isReferencePanelOpen() const noexcept { return state.isReferencePanelShown(); }

    /** REF's click: flips the reference strip in the model. */
    void toggleReferencePanel();

    /** True while the channel mode is "L+R" and SIDE is hidden. */
    bool isSideHidden() const noexcept;

    /** Whether the views draw the secondary curve: its trace switch is on and the channel mode
        has a secondary signal (not "L+R"). */
    bool isSecondaryShown() const noexcept;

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

    void displayValueChanged (DisplayState::Value which) override;
    void showViewMode();
    void showChannelLabels();
    void showChannelMode();
    void showTrace (ToggleButton& button, bool secondary);
    void timerCallback() override;
    void applyPendingOutputs();
    void showOutputState (ToggleButton& button, bool on);

    void buildTracePill (ToggleButton& button, bool secondary, bool visible);

    std::optional<HintManager::HintContent> fixedHintFor (const juce::Component& control) const;
    std::optional<FooterHoverHints::ZonedHint> zonedHintFor (const juce::Component& control, int x) const;
    const juce::Component* hoveredControlOf (const juce::MouseEvent& e) const noexcept;

    std::array<IVisualizerControls*, 2> viewControls() const noexcept;
    std::array<juce::Component*, 6> hoverableControls() noexcept;

    DisplayState& state;
    IChannelDisplayState& channelDisplayState;
    juce::AudioProcessorValueTreeState& parameters;
    ISpectrumControls& spectrumControls;
    IOscilloscopeControls& scopeControls;

    // The latest output state the parameter listener saw, or noPendingState once shown. Written
    // by whichever thread moves the parameter (the audio thread under host automation), read
    // and cleared by the message thread; the latest value wins.
    static constexpr int noPendingState = -1;
    std::atomic<int> pendingPrimaryOutput {noPendingState};
    std::atomic<int> pendingSecondaryOutput {noPendingState};

    // Destroyed first: a hint still shown goes with the footer.
    FooterHoverHints hoverHints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};

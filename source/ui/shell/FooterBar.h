#pragma once

#include "core/IChannelDisplayState.h"
#include "core/ReferenceSource.h"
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

    It drives the spectrum and oscilloscope views through their controls interfaces and the
    processor through its channel display state and the two output parameters; everything else
    (the waterfall, the editor's own state) leaves through the callbacks, which the editor fills
    and which are called only when set. Hovering a control pushes its hint into the editor's
    `HintManager` (`FooterHoverHints`). The reference controls (`FooterReferenceGroup`), the
    display controls (`FooterScopeGroup`) and the waterfall's (`FooterWaterfallGroup`) are
    groups of their own that the footer shows as its children and places in its one row
    (`FooterRow`); their operations are the footer's too.

    Message thread, except `parameterChanged`: the host may move an output parameter on the
    audio thread, and the footer then only stores the new state in an atomic that a short
    message-thread timer picks up, so the audio thread never allocates or locks here.
*/
class FooterBar : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  private juce::Timer
{
public:
    /** Builds every control, shows the traces' visibility from the processor, registers for the
        two output parameters and tells both views the trace switches. All four are kept by
        reference and must outlive the footer. */
    FooterBar (IChannelDisplayState& channelState, juce::AudioProcessorValueTreeState& parameterTree,
               ISpectrumControls& spectrum, IOscilloscopeControls& scope);
    ~FooterBar() override;

    //==============================================================================
    /** REF clicked; argument: the reference panel's new open state. */
    std::function<void (bool)> onReferencePanelToggled;
    /** GHOST's speaker zone clicked; argument: the new listening state. */
    std::function<void (bool)> onListenToReferenceChanged;
    /** The reference trace switched; argument: visible. */
    std::function<void (bool)> onGhostVisibleChanged;
    /** The view pill chose a view (after `setViewMode`). */
    std::function<void (ViewMode)> onViewModeChanged;
    /** Waterfall FFT-size pill index 0..2 ("2k", "4k", "8k"), passed on unchecked. */
    std::function<void (int)> onWaterfallFftSizeChanged;
    /** Waterfall colour-scheme pill index 0..3, passed on unchecked. */
    std::function<void (int)> onWaterfallColourSchemeChanged;
    /** Waterfall scroll-speed pill index 0..3, passed on unchecked. */
    std::function<void (int)> onWaterfallScrollSpeedChanged;
    /** SHARP's new state. */
    std::function<void (bool)> onWaterfallSharpenChanged;
    /** FREEZE's new state, after both views were frozen or resumed. */
    std::function<void (bool)> onFreezeChanged;
    /** The channel mode as chosen (a `ChannelMode`, unchecked), last step of `setChannelMode`. */
    std::function<void (int)> onChannelModeChanged;
    /** LUFS clicked; argument: the loudness panel's new shown state. */
    std::function<void (bool)> onLufsPanelToggled;
    /** STEREO clicked; argument: the stereo panel's new shown state. */
    std::function<void (bool)> onStereoPanelToggled;

    //==============================================================================
    /** Where hover hints go; registers the footer as mouse listener of its nineteen controls
        (its groups' included). Call once. */
    void setHintManager (HintManager* manager);

    /** Shows a view's controls (0 spectrum, 1 oscilloscope, 2 waterfall; stored as given).
        Nothing happens when the mode is the current one. */
    void setViewMode (int mode);
    int getViewMode() const noexcept { return viewMode; }

    /** Shows the mode on the channel pill, relabels the trace pills, hides SIDE for "L+R"
        (keeping its slot), tells both views and the processor, then calls
        `onChannelModeChanged`. */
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
    // One operation per control: each shows the state on its control (without a click) and
    // drives everything the control drives, exactly as a click would. Clicks, keys and the
    // display-state binder all come through here.

    /** MID: the primary trace on both views and in the processor's channel display state. */
    void setPrimaryVisible (bool visible);
    bool isPrimaryVisible() const noexcept;

    /** SIDE: the secondary trace on both views and in the processor's channel display state. */
    void setSecondaryVisible (bool visible);
    bool isSecondaryVisible() const noexcept;

    /** GHOST: the reference trace on both views, then `onGhostVisibleChanged`. */
    void setGhostVisible (bool visible);
    bool isGhostVisible() const noexcept;

    /** FREEZE: both views frozen or running, then `onFreezeChanged`. */
    void setFrozen (bool frozen);
    bool isFrozen() const noexcept;

    /** HOLD: the spectrum's infinite peak hold, set only when it differs (a change clears the
        held curves). */
    void setInfinitePeak (bool hold);
    bool isInfinitePeak() const noexcept;

    /** SPECTRAL: the oscilloscope's spectral colouring. */
    void setSpectralColouring (bool on);
    bool isSpectralColouring() const noexcept;

    /** LUFS and STEREO show whether their meter panel is shown; the editor shows the panels
        (their clicks arrive as `onLufsPanelToggled` and `onStereoPanelToggled`). */
    void setLufsPanelShown (bool shown);
    bool isLufsPanelShown() const noexcept;
    void setStereoPanelShown (bool shown);
    bool isStereoPanelShown() const noexcept;

    /** The channel pill's selected index (a `ChannelMode`, 0..3). */
    int getChannelMode() const noexcept;

    /** The oscilloscope's vertical scale pill (0..4, `FooterScopeGroup::verticalScales`);
        other indexes are ignored. */
    void setVerticalScaleIndex (int index);
    int getVerticalScaleIndex() const noexcept;

    /** The oscilloscope's sync pill: 0 host, 1 free running; swaps the time division pill for
        the free window pill. Other indexes are ignored. */
    void setSyncMode (int index);
    int getSyncMode() const noexcept;

    /** The oscilloscope's time division pill (0..7); other indexes are ignored. */
    void setTimeDivisionIndex (int index);
    int getTimeDivisionIndex() const noexcept;

    /** The oscilloscope's free window pill (0..5); other indexes are ignored. */
    void setFreeWindowIndex (int index);
    int getFreeWindowIndex() const noexcept;

    /** The waterfall's pills and SHARP; each passes its value to its callback, as a choice in
        its menu or a click does. */
    void setWaterfallFftSizeIndex (int index);
    int getWaterfallFftSizeIndex() const noexcept;
    void setWaterfallScrollSpeedIndex (int index);
    int getWaterfallScrollSpeedIndex() const noexcept;
    void setWaterfallColourSchemeIndex (int index);
    int getWaterfallColourSchemeIndex() const noexcept;
    void setWaterfallSharpen (bool sharp);
    bool isWaterfallSharpen() const noexcept;

    /** REF's icon and text for the source; the file name shows only while a reference is
        available and comes from the file. Relays out. */
    void setReferenceSource (ReferenceSource source, const juce::String& fileName);

    /** Whether a reference signal exists: REF's mark and hint follow it. */
    void setReferenceAvailable (bool available);
    bool isReferenceAvailable() const noexcept { return referenceGroup.isAvailable(); }

    /** GHOST's listening mark. */
    void setListening (bool listening);
    bool isListening() const noexcept;

    /** REF's toggle state, when the editor opens or closes the panel itself. */
    void setReferencePanelOpen (bool open);
    bool isReferencePanelOpen() const noexcept { return referenceGroup.isPanelOpen(); }

    /** REF's click: flips the panel state and calls `onReferencePanelToggled`. */
    void toggleReferencePanel();

    /** True while the channel mode is "L+R" and SIDE is hidden. */
    bool isSideHidden() const noexcept { return sideHidden; }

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

    void timerCallback() override;
    void applyPendingOutputs();
    void showOutputState (ToggleButton& button, bool on);

    void buildTracePill (ToggleButton& button, bool secondary, bool visible);

    std::optional<HintManager::HintContent> fixedHintFor (const juce::Component& control) const;
    std::optional<FooterHoverHints::ZonedHint> zonedHintFor (const juce::Component& control, int x) const;
    const juce::Component* hoveredControlOf (const juce::MouseEvent& e) const noexcept;

    std::array<IVisualizerControls*, 2> viewControls() const noexcept;
    std::array<juce::Component*, 6> hoverableControls() noexcept;

    IChannelDisplayState& channelDisplayState;
    juce::AudioProcessorValueTreeState& parameters;
    ISpectrumControls& spectrumControls;
    IOscilloscopeControls& scopeControls;

    int viewMode = spectrumView;
    bool sideHidden = false;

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

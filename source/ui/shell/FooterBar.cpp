/*
 * Builds the footer bar: the view and channel dropdown pills, the MID and SIDE trace pills, the
 * LUFS and STEREO panel toggles, and the reference, scope and waterfall groups. Clicks write to
 * `DisplayState`, and `bindings` carry model values back into the controls, so a change from a
 * key, a preset or the footer looks the same. The trace pills' speaker icons flip the two
 * output-enable parameters. The footer listens to those parameters, stores audio-thread changes in
 * atomics and shows them on a 30 ms timer; message-thread changes show at once. Hover hints come
 * from the controls' mouse events, which the footer receives once `setHintManager` has run.
 */
#include "ui/shell/FooterBar.h"

#include "core/ParameterIds.h"
#include "ui/common/DisplayRules.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"

namespace
{
constexpr float footerBarFontHeight = FooterRow::fontHeight;
constexpr float iconWidth = FooterRow::iconWidth;
constexpr float dotWidth = FooterRow::dotWidth;
constexpr float dividerVerticalInset = FooterRow::dividerVerticalInset;
constexpr float dividerHorizontalInset = FooterRow::dividerHorizontalInset;

constexpr juce::uint8 edgeLineAlpha = 0x4C;

// MID and SIDE show their "display" hint from this fraction of their width on.
constexpr float traceHintZoneSplit = 0.4f;

// How soon an output change from the audio thread reaches the speaker marks.
constexpr int outputPollIntervalMs = 30;

constexpr const char* primaryOutputId = ParameterIds::outputPrimaryEnable;
constexpr const char* secondaryOutputId = ParameterIds::outputSecondaryEnable;

const juce::StringArray& viewItems()
{
    // Five characters each, so the pill keeps its width whatever the view.
    static const juce::StringArray items {"SPEC ", "SCOPE", "WTF  "};
    return items;
}

const juce::StringArray& channelItems()
{
    static const juce::StringArray items {"M/S", "L/R", "TRN", "L+R"};
    return items;
}

/** The trace pills' labels (five characters each) and the channel pill's icon per mode; a null
    secondary label leaves SIDE's text as it is. */
struct ChannelLabels
{
    const char* primary;
    const char* secondary;
    const juce::String& (*icon)();
};

// Mode 1 and any value outside 0..3 fall to the L/R labels. For mode 3 the secondary label is
// null, so SIDE keeps whatever text it had.
ChannelLabels channelLabels (int mode)
{
    switch (mode)
    {
        case 0:
            return {"MID  ", "SIDE ", BarIcons::midSide};
        case 2:
            return {"TRANS", "TONAL", BarIcons::tonalTransient};
        case 3:
            return {"L+R  ", nullptr, BarIcons::monoSum};
        default:
            return {"LEFT ", "RIGHT", BarIcons::leftRight};
    }
}

// Any mode other than the oscilloscope or waterfall gets the spectrum icon.
const juce::String& viewIcon (int mode)
{
    if (mode == oscilloscopeView)
        return BarIcons::oscilloscope();
    if (mode == waterfallView)
        return BarIcons::waterfall();
    return BarIcons::spectrum();
}

} // namespace

//==============================================================================
FooterBar::FooterBar (DisplayState& stateToShow, juce::AudioProcessorValueTreeState& parameterTree)
    : viewPill (viewItems(), juce::Colour (Theme::accent))
    , viewDivider (dividerVerticalInset, dividerHorizontalInset)
    , channelPill (channelItems(), juce::Colour (Theme::accent))
    , midButton ("MID  ", juce::Colour (Theme::primaryTrace), footerBarFontHeight)
    , sideButton ("SIDE ", juce::Colour (Theme::secondaryTrace), footerBarFontHeight)
    , channelDivider (dividerVerticalInset, dividerHorizontalInset)
    , lufsButton ("LUFS", juce::Colour (Theme::accent), footerBarFontHeight)
    , stereoButton ("STEREO", juce::Colour (Theme::primaryTrace), footerBarFontHeight)
    , referenceGroup (stateToShow)
    , scopeGroup (stateToShow)
    , waterfallGroup (stateToShow)
    , state (stateToShow)
    , parameters (parameterTree)
    , hoverHints ([this] (const juce::Component& control) { return fixedHintFor (control); },
                  [this] (const juce::Component& control, int x) { return zonedHintFor (control, x); })
    , bindings (stateToShow)
{
    namespace V = DisplayValues;
    // The pill starts at the model's view mode, and a choice goes through `setViewMode` to the
    // model.
    FooterRow::buildDropdown (viewPill, state.get (V::viewMode), [this] (int index) { setViewMode (index); });
    viewPill.setIcon (viewIcon (state.get (V::viewMode)), iconWidth);
    addAndMakeVisible (viewPill);
    addAndMakeVisible (viewDivider);
    addAndMakeVisible (channelDivider);

    FooterRow::buildDropdown (channelPill, state.get (V::channelMode),
                              [this] (int index) { setChannelMode (index); });
    addAndMakeVisible (channelPill);

    // Each pill starts with the model's visibility for its trace. The second argument selects the
    // SIDE pill and its model value.
    buildTracePill (midButton, false, state.get (V::primaryVisible));
    buildTracePill (sideButton, true, state.get (V::secondaryVisible));
    // The labels and the speaker marks are set from the current mode and parameter values before
    // any listener or binding exists. Later output changes arrive through `parameterChanged`.
    showChannelLabels();
    syncOutputEnables();

    parameters.addParameterListener (primaryOutputId, this);
    parameters.addParameterListener (secondaryOutputId, this);

    for (auto* meterButton : {&lufsButton, &stereoButton})
    {
        meterButton->setLeadingIcon (BarIcons::dot(), 0.0f, dotWidth);
        addAndMakeVisible (*meterButton);
    }
    // The toggles write the panel flags to the model. The `meterColumn` binding below sets their
    // states back from the model.
    lufsButton.onClick = [this] { state.setLufsPanelShown (lufsButton.getToggleState()); };
    stereoButton.onClick = [this] { state.setStereoPanelShown (stereoButton.getToggleState()); };

    referenceGroup.onListenChanged = [this] (bool listening)
    {
        if (onListenToReferenceChanged)
            onListenToReferenceChanged (listening);
    };
    referenceGroup.addTo (*this);

    // A scope layout change can show or hide controls, so visibility is recomputed before the row
    // is laid out again.
    scopeGroup.onLayoutChanged = [this]
    {
        updateVisibility();
        resized();
    };
    scopeGroup.addTo (*this);
    waterfallGroup.addTo (*this);

    applyThemeColours();
    updateVisibility();

    // Toggle states are set without notification, so a model-driven update does not run `onToggle`
    // and write the same value back into the model.
    const auto showToggle = [] (ToggleButton& button)
    { return [&button] (bool on) { button.setToggleState (on, juce::dontSendNotification); }; };
    bindings.follow (V::viewMode, [this] (int) { showViewMode(); });
    bindings.follow (V::channelMode, [this] (int) { showChannelMode(); });
    bindings.follow (V::primaryVisible, showToggle (midButton));
    bindings.follow (V::secondaryVisible, showToggle (sideButton));
    // The `meterColumn` value covers both panel flags, so both toggles are refreshed together.
    bindings.show ({V::meterColumn.id},
                   [this]
                   {
                       lufsButton.setToggleState (state.isLufsPanelShown(), juce::dontSendNotification);
                       stereoButton.setToggleState (state.isStereoPanelShown(), juce::dontSendNotification);
                   });
    // The zone hints of MID, SIDE and GHOST come again at the next move.
    bindings.follow (V::referenceAvailable, [this] (bool) { hoverHints.forgetZone(); });

    // This poll picks up output changes that `parameterChanged` stored from other threads.
    startTimer (outputPollIntervalMs);
}

FooterBar::~FooterBar()
{
    // No listener call can be running once these return, and none is made later.
    parameters.removeParameterListener (primaryOutputId, this);
    parameters.removeParameterListener (secondaryOutputId, this);
    // Stopping the timer keeps `timerCallback` from touching the buttons during destruction.
    stopTimer();
}

void FooterBar::buildTracePill (ToggleButton& button, bool secondary, bool visible)
{
    FooterRow::buildSpeakerPill (button, visible);
    // The button body sets the trace's visibility in the model, choosing the secondary or primary
    // value by `secondary`.
    button.onToggle = [this, secondary, &button]
    {
        state.set (secondary ? DisplayValues::secondaryVisible : DisplayValues::primaryVisible,
                   button.getToggleState());
    };
    // A click on the speaker icon or a click with a modifier flips the audio output instead of the
    // display.
    button.onIconClick = [this, secondary] { toggleOutput (secondary); };
    button.onModifierClick = [this, secondary] { toggleOutput (secondary); };
    addAndMakeVisible (button);
}

void FooterBar::setViewMode (int mode)
{
    state.set (DisplayValues::viewMode, mode);
}

void FooterBar::showViewMode()
{
    const auto mode = state.get (DisplayValues::viewMode);
    viewPill.setSelectedIndex (mode);
    viewPill.setIcon (viewIcon (mode), iconWidth);

    updateVisibility();
    resized();
}

void FooterBar::setChannelMode (int mode)
{
    // The callback receives the value read back from the model after the set, not the raw index
    // passed in.
    state.set (DisplayValues::channelMode, mode);

    if (onChannelModeChanged)
        onChannelModeChanged (state.get (DisplayValues::channelMode));
}

bool FooterBar::isSideHidden() const
{
    // SIDE is hidden when `DisplayRules` reports that the current channel mode has no secondary
    // signal.
    return !DisplayRules::hasSecondarySignal (state.get (DisplayValues::channelMode));
}

void FooterBar::showChannelLabels()
{
    const auto mode = state.get (DisplayValues::channelMode);
    channelPill.setSelectedIndex (mode);

    const auto labels = channelLabels (mode);
    midButton.setButtonText (labels.primary);
    if (labels.secondary != nullptr)
        sideButton.setButtonText (labels.secondary);
    channelPill.setIcon (labels.icon(), iconWidth);
}

void FooterBar::showChannelMode()
{
    showChannelLabels();
    updateVisibility();
    resized();
}

void FooterBar::updateVisibility()
{
    const auto viewMode = state.get (DisplayValues::viewMode);
    // In waterfall view the channel pill, MID and the channel divider are hidden. SIDE is hidden
    // then too, and also in any mode without a secondary signal.
    const auto waterfallShown = viewMode == waterfallView;

    scopeGroup.updateVisibility (viewMode);
    waterfallGroup.setShown (waterfallShown);

    for (juce::Component* c :
         {(juce::Component*) &channelPill, (juce::Component*) &midButton, (juce::Component*) &channelDivider})
        c->setVisible (!waterfallShown);
    sideButton.setVisible (!waterfallShown && !isSideHidden());

    // The reference group decides its own controls' visibility, whatever the view.
    referenceGroup.showAll();
}

void FooterBar::applyThemeColours()
{
    for (auto* pill : {&viewPill, &channelPill})
    {
        pill->colour = juce::Colour (Theme::accent);
        pill->repaint();
    }

    // Each toggle is paired with its theme colour. This runs again on every look-and-feel change,
    // so theme switches reach the buttons.
    const std::pair<ToggleButton*, juce::uint32> toggles[] {{&midButton, Theme::primaryTrace},
                                                            {&sideButton, Theme::secondaryTrace},
                                                            {&lufsButton, Theme::accent},
                                                            {&stereoButton, Theme::primaryTrace}};

    for (const auto& [button, colour] : toggles)
    {
        button->onColour = juce::Colour (colour);
        button->repaint();
    }

    referenceGroup.applyThemeColours();
    scopeGroup.applyThemeColours();
    waterfallGroup.applyThemeColours();
    repaint();
}

void FooterBar::lookAndFeelChanged()
{
    applyThemeColours();
}

//==============================================================================
void FooterBar::syncOutputEnables()
{
    // A parameter that is not found is skipped. A normalised value of 0.5 or more shows as on.
    const std::pair<const char*, ToggleButton*> outputs[] {{primaryOutputId, &midButton},
                                                           {secondaryOutputId, &sideButton}};
    for (const auto& [id, button] : outputs)
        if (auto* parameter = parameters.getParameter (id))
            button->setShownOn (parameter->getValue() >= 0.5f);
}

void FooterBar::toggleOutput (bool secondary)
{
    auto* parameter = parameters.getParameter (secondary ? secondaryOutputId : primaryOutputId);
    if (parameter == nullptr)
        return;

    // A gesture around the change: hosts that record automation take a switch as one step,
    // not as a value that moved outside any touch.
    parameter->beginChangeGesture();
    // The output flips: a value of 0.5 or more becomes 0, anything lower becomes 1. For example,
    // 1.0 goes to 0 and 0.2 goes to 1.
    parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
    parameter->endChangeGesture();
}

void FooterBar::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Only the two output-enable IDs are handled; any other ID returns without effect.
    auto* pending = parameterID == primaryOutputId     ? &pendingPrimaryOutput
                    : parameterID == secondaryOutputId ? &pendingSecondaryOutput
                                                       : nullptr;
    if (pending == nullptr)
        return;

    // Only the latest state is kept. Two changes before the next tick show as the second one, and
    // the release store pairs with the acquire exchange in `applyPendingOutputs`.
    pending->store (newValue >= 0.5f ? 1 : 0, std::memory_order_release);

    // A click or key on the message thread shows at once; the audio thread waits for the timer.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyPendingOutputs();
}

void FooterBar::timerCallback()
{
    applyPendingOutputs();
}

void FooterBar::applyPendingOutputs()
{
    // `exchange` consumes the stored state, so each change reaches its button once.
    // `noPendingState` means nothing new arrived.
    const auto primary = pendingPrimaryOutput.exchange (noPendingState, std::memory_order_acquire);
    if (primary != noPendingState)
        midButton.setShownOn (primary == 1);

    const auto secondary = pendingSecondaryOutput.exchange (noPendingState, std::memory_order_acquire);
    if (secondary != noPendingState)
        sideButton.setShownOn (secondary == 1);
}

//==============================================================================
void FooterBar::setReferenceSource (ReferenceSource source, const juce::String& fileName)
{
    // A new source can change the group's width, so the row is laid out again.
    referenceGroup.setSource (source, fileName);
    resized();
}

void FooterBar::setReferenceAvailable (bool available)
{
    // Availability goes through the model, so its bindings react to it, including the one that
    // resets the zone hints.
    state.set (DisplayValues::referenceAvailable, available);
}

void FooterBar::setListening (bool listening)
{
    referenceGroup.setListening (listening);
}

bool FooterBar::isListening() const noexcept
{
    return referenceGroup.isListening();
}

void FooterBar::toggleReferencePanel()
{
    referenceGroup.togglePanel();
}

//==============================================================================
void FooterBar::resized()
{
    // The row has the same structure as `updateVisibility` expects: channel controls only outside
    // waterfall view, and waterfall controls only in it.
    const auto viewMode = state.get (DisplayValues::viewMode);
    FooterRow row;
    row.addPill (viewPill, iconWidth);
    row.addDivider (viewDivider);

    if (viewMode != waterfallView)
    {
        row.addPill (channelPill, iconWidth);
        row.addToggle (midButton);
        row.addToggle (sideButton); // keeps its slot while hidden, so the rest does not move
        row.addDivider (channelDivider);
    }

    referenceGroup.addToRow (row);
    scopeGroup.addToRow (row, viewMode);

    if (viewMode == waterfallView)
        waterfallGroup.addToRow (row);

    row.addSpacer();
    row.addToggle (lufsButton);
    row.addToggle (stereoButton);

    row.performLayout (getLocalBounds().toFloat());
    repaint();
}

void FooterBar::paint (juce::Graphics& g)
{
    SkinBackground::paintBehind (g, *this);

    const auto width = getWidth();
    // The background is painted even at zero width; only the edge lines are skipped.
    if (width <= 0)
        return;

    g.setColour (juce::Colour (Theme::outline).withAlpha (edgeLineAlpha));
    // A one-pixel line is drawn along both the top and the bottom edge.
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, getHeight() - 1, width, 1);
}

//==============================================================================
std::array<juce::Component*, 6> FooterBar::hoverableControls() noexcept
{
    // These six controls report hover directly. The groups register their own controls through
    // `addHoverListener`.
    return {&midButton, &sideButton, &stereoButton, &lufsButton, &channelPill, &viewPill};
}

void FooterBar::setHintManager (HintManager* manager)
{
    hoverHints.setHintManager (manager);

    // With the footer attached as a mouse listener, each control's events arrive here with
    // `eventComponent` set to the control and `x` relative to it.
    for (auto* control : hoverableControls())
        control->addMouseListener (this, false);
    referenceGroup.addHoverListener (*this);
    scopeGroup.addHoverListener (*this);
    waterfallGroup.addHoverListener (*this);
}

std::optional<HintManager::HintContent> FooterBar::fixedHintFor (const juce::Component& control) const
{
    struct FixedHint
    {
        const juce::Component* control;
        const char* keys;
        const char* text;
    };

    const FixedHint hints[] {
        {&viewPill, "CLICK | KEY V", "Spectrum  |  Oscilloscope  |  Waterfall"},
        {&channelPill, "CLICK | KEY Tab", "M/S  |  L/R  |  Transient  |  L+R"},
        {&stereoButton, "CLICK", "Stereo metering panel"},
        {&lufsButton, "CLICK", "LUFS loudness meter  |  maximize coach"},
    };

    // The fixed table is checked first, then the reference, scope and waterfall groups in that
    // order. The first hint found wins.
    for (const auto& hint : hints)
        if (hint.control == &control)
            return HintManager::HintContent {hint.keys, hint.text};

    for (const auto& groupHint :
         {referenceGroup.hintFor (control), scopeGroup.hintFor (control), waterfallGroup.hintFor (control)})
        if (groupHint)
            return groupHint;

    return std::nullopt;
}

std::optional<FooterHoverHints::ZonedHint> FooterBar::zonedHintFor (const juce::Component& control,
                                                                    int x) const
{
    // Controls other than MID and SIDE take their zoned hints from the reference group.
    if (&control != &midButton && &control != &sideButton)
        return referenceGroup.zonedHintFor (control, x);

    const juce::String key = &control == &midButton ? "1" : "2";
    // The split falls at 40% of the pill's width. On a 60 px pill, x of 24 or more is the display
    // zone, and anything below it is the speaker zone.
    if ((float) x >= traceHintZoneSplit * (float) control.getWidth())
        return FooterHoverHints::ZonedHint {FooterHoverHints::bodyZone,
                                            {"CLICK | KEY " + key, "Show / hide display"}};
    return FooterHoverHints::ZonedHint {FooterHoverHints::speakerZone,
                                        {"CLICK | KEY Shift+" + key, "Mute / unmute audio"}};
}

const juce::Component* FooterBar::hoveredControlOf (const juce::MouseEvent& e) const noexcept
{
    // The footer hears its controls' events; its own say nothing about a control.
    return e.eventComponent == this ? nullptr : e.eventComponent;
}

void FooterBar::mouseEnter (const juce::MouseEvent& e)
{
    // Entering a control passes the position so the zoned hint starts in the correct zone.
    if (const auto* control = hoveredControlOf (e))
        hoverHints.controlEntered (*control, e.x);
}

void FooterBar::mouseMove (const juce::MouseEvent& e)
{
    if (const auto* control = hoveredControlOf (e))
        hoverHints.controlMoved (*control, e.x);
}

void FooterBar::mouseExit (const juce::MouseEvent& e)
{
    // Leaving any control clears the hint, whichever control it was.
    if (e.eventComponent != this)
        hoverHints.controlLeft();
}

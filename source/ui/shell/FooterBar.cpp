#include "ui/shell/FooterBar.h"

#include "ui/shell/BarIcons.h"
#include "dsp/ChannelMode.h"
#include "core/ParameterIds.h"
#include "ui/look/PillStyle.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <cmath>

namespace
{
constexpr float fontHeight = 14.0f;
constexpr float iconWidth = 10.0f;
constexpr float dotWidth = 6.0f;

constexpr float gapWidth = 4.0f;
constexpr float dividerWidth = 12.0f;
constexpr float dividerVerticalInset = 8.0f;
constexpr float dividerHorizontalInset = 4.0f;

constexpr juce::uint8 edgeLineAlpha = 0x4C;

// MID and SIDE show their "display" hint from this fraction of their width on.
constexpr float traceHintZoneSplit = 0.4f;

// How soon an output change from the audio thread reaches the speaker marks.
constexpr int outputPollIntervalMs = 30;

constexpr int speakerZone = 0;
constexpr int bodyZone = 1;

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

const juce::StringArray& verticalScaleItems()
{
    static const juce::StringArray items {"0.5x", "0.75x", "1x", "2x", "5x"};
    return items;
}

const juce::StringArray& syncItems()
{
    static const juce::StringArray items {"HOST", "FREE"};
    return items;
}

const juce::StringArray& timeDivisionItems()
{
    static const juce::StringArray items {"1/16", "1/8", "1/4", "1/2", "1bar", "2bar", "4bar", "8bar"};
    return items;
}

const juce::StringArray& freeWindowItems()
{
    static const juce::StringArray items {"200ms", "500ms", "1s", "2s", "5s", "10s"};
    return items;
}

const juce::StringArray& fftSizeItems()
{
    static const juce::StringArray items {"2k", "4k", "8k"};
    return items;
}

const juce::StringArray& colourSchemeItems()
{
    static const juce::StringArray items {"JET", "FIRE", "VIRID", "MONO"};
    return items;
}

const juce::StringArray& scrollSpeedItems()
{
    static const juce::StringArray items {"30", "60", "120", "240"};
    return items;
}

const juce::String& dropdownMarker()
{
    static const auto text = juce::String::fromUTF8 ("\xe2\x96\xbe"); // "▾"
    return text;
}

/** The trace pills' labels (five characters each) and the channel pill's icon per mode; a null
    secondary label leaves SIDE's text as it is. */
struct ChannelLabels
{
    const char* primary;
    const char* secondary;
    const juce::String& (*icon)();
};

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

const juce::String& viewIcon (int mode)
{
    if (mode == oscilloscopeView)
        return BarIcons::oscilloscope();
    if (mode == waterfallView)
        return BarIcons::waterfall();
    return BarIcons::spectrum();
}

bool isVerticalScaleIndex (int index)
{
    return juce::isPositiveAndBelow (index, (int) FooterBar::verticalScales.size());
}

constexpr int monoSumMode = static_cast<int> (ChannelMode::monoSum);

/** Shows an index of the pill's list without running its action; others are left unshown,
    as a menu never offers them. */
void showIndex (DropdownPill& pill, int index)
{
    if (juce::isPositiveAndBelow (index, pill.getItems().size()))
        pill.setSelectedIndex (index);
}
} // namespace

juce::String makeReferenceLabel (const juce::String& name)
{
    constexpr int shownLength = 9;
    const auto shown = name.length() > shownLength ? name.substring (0, 6) + "..." : name;
    return "REF  " + shown.paddedRight (' ', shownLength);
}

//==============================================================================
FooterBar::FooterBar (IChannelDisplayState& channelState, juce::AudioProcessorValueTreeState& parameterTree,
                      ISpectrumControls& spectrum, IOscilloscopeControls& scope)
    : viewPill (viewItems(), juce::Colour (Theme::accent))
    , viewDivider (dividerVerticalInset, dividerHorizontalInset)
    , channelPill (channelItems(), juce::Colour (Theme::accent))
    , midButton ("MID  ", juce::Colour (Theme::primaryTrace), fontHeight)
    , sideButton ("SIDE ", juce::Colour (Theme::secondaryTrace), fontHeight)
    , channelDivider (dividerVerticalInset, dividerHorizontalInset)
    , refButton ("REF", juce::Colour (Theme::accent), fontHeight)
    , ghostButton ("GHOST", juce::Colour (Theme::referencePrimaryTrace), fontHeight)
    , referenceDivider (dividerVerticalInset, dividerHorizontalInset)
    , freezeButton ("FREEZE", juce::Colour (Theme::accent), fontHeight)
    , holdButton ("HOLD", juce::Colour (Theme::accent), fontHeight)
    , scopeDivider (dividerVerticalInset, dividerHorizontalInset)
    , verticalScalePill (verticalScaleItems(), juce::Colour (Theme::accent))
    , syncPill (syncItems(), juce::Colour (Theme::accent))
    , timeDivisionPill (timeDivisionItems(), juce::Colour (Theme::accent))
    , freeWindowPill (freeWindowItems(), juce::Colour (Theme::accent))
    , spectralButton ("SPECTRAL", juce::Colour (Theme::primaryTrace), fontHeight)
    , waterfallDivider (dividerVerticalInset, dividerHorizontalInset)
    , fftSizePill (fftSizeItems(), juce::Colour (Theme::accent))
    , colourSchemePill (colourSchemeItems(), juce::Colour (Theme::accent))
    , scrollSpeedPill (scrollSpeedItems(), juce::Colour (Theme::accent))
    , sharpButton ("SHARP", juce::Colour (Theme::accent), fontHeight)
    , lufsButton ("LUFS", juce::Colour (Theme::accent), fontHeight)
    , stereoButton ("STEREO", juce::Colour (Theme::primaryTrace), fontHeight)
    , channelDisplayState (channelState)
    , parameters (parameterTree)
    , spectrumControls (spectrum)
    , scopeControls (scope)
{
    viewPill.setIcon (BarIcons::spectrum(), iconWidth);
    buildDropdown (viewPill, 0,
                   [this] (int index)
                   {
                       const auto mode =
                           (index == oscilloscopeView || index == waterfallView) ? index : spectrumView;
                       setViewMode (mode);
                       if (onViewModeChanged)
                           onViewModeChanged ((ViewMode) mode);
                   });
    addAndMakeVisible (viewPill);
    addAndMakeVisible (viewDivider);
    addAndMakeVisible (channelDivider);

    refButton.setExternalState (true);
    refButton.setClickingTogglesState (false);
    refButton.setToggleState (false, juce::dontSendNotification);
    refButton.setLeadingIcon (BarIcons::mergingArrows(), 0.0f, iconWidth);
    refButton.setButtonText (makeReferenceLabel ("NO SOURCE"));
    refButton.onClick = [this] { toggleReferencePanel(); };
    addAndMakeVisible (refButton);

    channelPill.setIcon (BarIcons::midSide(), iconWidth);
    buildDropdown (channelPill, 0, [this] (int index) { setChannelMode (index); });
    addAndMakeVisible (channelPill);

    buildTracePill (midButton, false, channelDisplayState.isPrimaryVisible());
    buildTracePill (sideButton, true, channelDisplayState.isSecondaryVisible());
    syncOutputEnables();

    for (auto* view : viewControls())
    {
        view->setPrimaryVisible (midButton.getToggleState());
        view->setSecondaryVisible (sideButton.getToggleState());
    }

    parameters.addParameterListener (primaryOutputId, this);
    parameters.addParameterListener (secondaryOutputId, this);

    buildGhostPill();

    for (auto* meterButton : {&lufsButton, &stereoButton})
    {
        meterButton->setLeadingIcon (BarIcons::dot(), 0.0f, dotWidth);
        meterButton->setToggleState (false, juce::dontSendNotification);
        addAndMakeVisible (*meterButton);
    }
    lufsButton.onClick = [this]
    {
        if (onLufsPanelToggled)
            onLufsPanelToggled (lufsButton.getToggleState());
    };
    stereoButton.onClick = [this]
    {
        if (onStereoPanelToggled)
            onStereoPanelToggled (stereoButton.getToggleState());
    };
    addAndMakeVisible (referenceDivider);

    freezeButton.setLeadingIcon (BarIcons::star(), 0.0f, iconWidth);
    freezeButton.setToggleState (false, juce::dontSendNotification);
    freezeButton.onClick = [this] { setFrozen (freezeButton.getToggleState()); };
    holdButton.setLeadingIcon (BarIcons::padlock(), 0.0f, iconWidth);
    holdButton.setToggleState (false, juce::dontSendNotification);
    holdButton.onClick = [this] { setInfinitePeak (holdButton.getToggleState()); };
    addAndMakeVisible (freezeButton);
    addAndMakeVisible (holdButton);
    addAndMakeVisible (scopeDivider);

    buildDropdown (verticalScalePill, 1, [this] (int index) { setVerticalScaleIndex (index); });
    buildDropdown (syncPill, 0, [this] (int index) { setSyncMode (index); });
    buildDropdown (timeDivisionPill, 2, [this] (int index) { setTimeDivisionIndex (index); });
    buildDropdown (freeWindowPill, 1, [this] (int index) { setFreeWindowIndex (index); });
    spectralButton.setLeadingIcon (BarIcons::dot(), 0.0f, dotWidth);
    spectralButton.setToggleState (false, juce::dontSendNotification);
    spectralButton.onClick = [this] { setSpectralColouring (spectralButton.getToggleState()); };
    for (juce::Component* c : {(juce::Component*) &verticalScalePill, (juce::Component*) &syncPill,
                               (juce::Component*) &timeDivisionPill, (juce::Component*) &freeWindowPill,
                               (juce::Component*) &spectralButton})
        addChildComponent (c);
    addAndMakeVisible (waterfallDivider);

    fftSizePill.setIcon (BarIcons::waterfall(), iconWidth);
    buildDropdown (fftSizePill, 1, [this] (int index) { setWaterfallFftSizeIndex (index); });
    buildDropdown (scrollSpeedPill, 2, [this] (int index) { setWaterfallScrollSpeedIndex (index); });
    sharpButton.setLeadingIcon (BarIcons::dot(), 0.0f, dotWidth);
    sharpButton.setToggleState (true, juce::dontSendNotification);
    sharpButton.onClick = [this] { setWaterfallSharpen (sharpButton.getToggleState()); };
    buildDropdown (colourSchemePill, 0, [this] (int index) { setWaterfallColourSchemeIndex (index); });
    for (juce::Component* c : {(juce::Component*) &fftSizePill, (juce::Component*) &scrollSpeedPill,
                               (juce::Component*) &sharpButton, (juce::Component*) &colourSchemePill})
        addChildComponent (c);

    applyThemeColours();
    updateVisibility();

    startTimer (outputPollIntervalMs);
}

FooterBar::~FooterBar()
{
    // No listener call can be running once these return, and none is made later.
    parameters.removeParameterListener (primaryOutputId, this);
    parameters.removeParameterListener (secondaryOutputId, this);
    stopTimer();
    hoverHint.reset();
}

void FooterBar::buildDropdown (DropdownPill& pill, int index, std::function<void (int)> action)
{
    pill.setSelectedIndex (index);
    pill.onSelect = std::move (action);
}

void FooterBar::buildTracePill (ToggleButton& button, bool secondary, bool visible)
{
    button.setLeadingIcon (BarIcons::speaker(), 0.0f, iconWidth);
    button.setTrailingIcon (BarIcons::speakerMuted());
    button.setCustomClick (true);
    button.setSplitIcon (true);
    button.setClickingTogglesState (false);
    button.onClick = nullptr;
    button.setToggleState (visible, juce::dontSendNotification);
    button.onToggle = [this, secondary, &button]
    {
        if (secondary)
            setSecondaryVisible (button.getToggleState());
        else
            setPrimaryVisible (button.getToggleState());
    };
    button.onIconClick = [this, secondary] { toggleOutput (secondary); };
    button.onModifierClick = [this, secondary] { toggleOutput (secondary); };
    addAndMakeVisible (button);
}

void FooterBar::buildGhostPill()
{
    ghostButton.setLeadingIcon (BarIcons::speaker(), 0.0f, iconWidth);
    ghostButton.setTrailingIcon (BarIcons::speakerMuted());
    ghostButton.setCustomClick (true);
    ghostButton.setSplitIcon (true);
    ghostButton.setClickingTogglesState (false);
    ghostButton.onClick = nullptr;
    ghostButton.setToggleState (true, juce::dontSendNotification);
    ghostButton.onToggle = [this] { setGhostVisible (ghostButton.getToggleState()); };
    ghostButton.onIconClick = [this] { onGhostSpeakerClicked(); };
    addAndMakeVisible (ghostButton);
}

std::array<IVisualizerControls*, 2> FooterBar::viewControls() const noexcept
{
    return {&spectrumControls, &scopeControls};
}

//==============================================================================
void FooterBar::setPrimaryVisible (bool visible)
{
    midButton.setToggleState (visible, juce::dontSendNotification);
    for (auto* view : viewControls())
        view->setPrimaryVisible (visible);
    channelDisplayState.setPrimaryVisible (visible);
}

bool FooterBar::isPrimaryVisible() const noexcept
{
    return midButton.getToggleState();
}

void FooterBar::setSecondaryVisible (bool visible)
{
    sideButton.setToggleState (visible, juce::dontSendNotification);
    for (auto* view : viewControls())
        view->setSecondaryVisible (visible);
    channelDisplayState.setSecondaryVisible (visible);
}

bool FooterBar::isSecondaryVisible() const noexcept
{
    return sideButton.getToggleState();
}

void FooterBar::setFrozen (bool frozen)
{
    freezeButton.setToggleState (frozen, juce::dontSendNotification);
    for (auto* view : viewControls())
        view->setFrozen (frozen);
    if (onFreezeChanged)
        onFreezeChanged (frozen);
}

bool FooterBar::isFrozen() const noexcept
{
    return freezeButton.getToggleState();
}

void FooterBar::setInfinitePeak (bool hold)
{
    holdButton.setToggleState (hold, juce::dontSendNotification);
    if (hold != spectrumControls.getInfinitePeak())
        spectrumControls.setInfinitePeak (hold);
}

bool FooterBar::isInfinitePeak() const noexcept
{
    return holdButton.getToggleState();
}

void FooterBar::setSpectralColouring (bool on)
{
    spectralButton.setToggleState (on, juce::dontSendNotification);
    scopeControls.setSpectralColouring (on);
}

bool FooterBar::isSpectralColouring() const noexcept
{
    return spectralButton.getToggleState();
}

void FooterBar::setLufsPanelShown (bool shown)
{
    lufsButton.setToggleState (shown, juce::dontSendNotification);
}

bool FooterBar::isLufsPanelShown() const noexcept
{
    return lufsButton.getToggleState();
}

void FooterBar::setStereoPanelShown (bool shown)
{
    stereoButton.setToggleState (shown, juce::dontSendNotification);
}

bool FooterBar::isStereoPanelShown() const noexcept
{
    return stereoButton.getToggleState();
}

//==============================================================================
int FooterBar::getChannelMode() const noexcept
{
    return channelPill.getSelectedIndex();
}

void FooterBar::setVerticalScaleIndex (int index)
{
    if (!isVerticalScaleIndex (index))
        return;

    verticalScalePill.setSelectedIndex (index);
    scopeControls.setVerticalScale (verticalScales[(size_t) index]);
}

int FooterBar::getVerticalScaleIndex() const noexcept
{
    return verticalScalePill.getSelectedIndex();
}

void FooterBar::setSyncMode (int index)
{
    if (!juce::isPositiveAndBelow (index, syncItems().size()))
        return;

    syncPill.setSelectedIndex (index);
    scopeControls.setSyncMode (index);
    updateVisibility();
    resized();
}

int FooterBar::getSyncMode() const noexcept
{
    return syncPill.getSelectedIndex();
}

void FooterBar::setTimeDivisionIndex (int index)
{
    if (!juce::isPositiveAndBelow (index, timeDivisionItems().size()))
        return;

    timeDivisionPill.setSelectedIndex (index);
    scopeControls.setTimeDivision (index);
}

int FooterBar::getTimeDivisionIndex() const noexcept
{
    return timeDivisionPill.getSelectedIndex();
}

void FooterBar::setFreeWindowIndex (int index)
{
    if (!juce::isPositiveAndBelow (index, freeWindowItems().size()))
        return;

    freeWindowPill.setSelectedIndex (index);
    scopeControls.setFreeWindow (index);
}

int FooterBar::getFreeWindowIndex() const noexcept
{
    return freeWindowPill.getSelectedIndex();
}

void FooterBar::setWaterfallFftSizeIndex (int index)
{
    showIndex (fftSizePill, index);
    if (onWaterfallFftSizeChanged)
        onWaterfallFftSizeChanged (index);
}

int FooterBar::getWaterfallFftSizeIndex() const noexcept
{
    return fftSizePill.getSelectedIndex();
}

void FooterBar::setWaterfallScrollSpeedIndex (int index)
{
    showIndex (scrollSpeedPill, index);
    if (onWaterfallScrollSpeedChanged)
        onWaterfallScrollSpeedChanged (index);
}

int FooterBar::getWaterfallScrollSpeedIndex() const noexcept
{
    return scrollSpeedPill.getSelectedIndex();
}

void FooterBar::setWaterfallColourSchemeIndex (int index)
{
    showIndex (colourSchemePill, index);
    if (onWaterfallColourSchemeChanged)
        onWaterfallColourSchemeChanged (index);
}

int FooterBar::getWaterfallColourSchemeIndex() const noexcept
{
    return colourSchemePill.getSelectedIndex();
}

void FooterBar::setWaterfallSharpen (bool sharp)
{
    sharpButton.setToggleState (sharp, juce::dontSendNotification);
    if (onWaterfallSharpenChanged)
        onWaterfallSharpenChanged (sharp);
}

bool FooterBar::isWaterfallSharpen() const noexcept
{
    return sharpButton.getToggleState();
}

void FooterBar::onGhostSpeakerClicked()
{
    // Listening needs a reference; stopping is always possible.
    if (!referenceAvailable && !ghostButton.isShownOn())
        return;

    const auto listening = !ghostButton.isShownOn();
    ghostButton.setShownOn (listening);

    if (onListenToReferenceChanged)
        onListenToReferenceChanged (listening);
}

void FooterBar::setViewMode (int mode)
{
    if (mode == viewMode)
        return;

    viewMode = mode;
    viewPill.setSelectedIndex (mode);
    viewPill.setIcon (viewIcon (mode), iconWidth);

    if (mode == oscilloscopeView)
    {
        const auto index = verticalScalePill.getSelectedIndex();
        if (isVerticalScaleIndex (index))
            scopeControls.setVerticalScale (verticalScales[(size_t) index]);
    }

    updateVisibility();
    resized();
}

void FooterBar::setChannelMode (int mode)
{
    showIndex (channelPill, mode);

    const auto labels = channelLabels (mode);
    midButton.setButtonText (labels.primary);
    if (labels.secondary != nullptr)
        sideButton.setButtonText (labels.secondary);
    channelPill.setIcon (labels.icon(), iconWidth);

    sideHidden = mode == monoSumMode;
    updateVisibility();
    resized();

    for (auto* view : viewControls())
    {
        view->setChannelMode (mode);
        view->setSecondaryVisible (!sideHidden && sideButton.getToggleState());
    }

    channelDisplayState.setChannelMode (juce::isPositiveAndBelow (mode, monoSumMode + 1) ? mode : 0);

    if (onChannelModeChanged)
        onChannelModeChanged (mode);
}

void FooterBar::updateVisibility()
{
    const auto spectrumShown = viewMode == spectrumView;
    const auto scopeShown = viewMode == oscilloscopeView;
    const auto waterfallShown = viewMode == waterfallView;
    const auto freeRunning = syncPill.getSelectedIndex() == 1;

    holdButton.setVisible (spectrumShown);

    for (juce::Component* c : {(juce::Component*) &scopeDivider, (juce::Component*) &verticalScalePill,
                               (juce::Component*) &syncPill, (juce::Component*) &spectralButton})
        c->setVisible (scopeShown);
    timeDivisionPill.setVisible (scopeShown && !freeRunning);
    freeWindowPill.setVisible (scopeShown && freeRunning);

    for (juce::Component* c : {(juce::Component*) &waterfallDivider, (juce::Component*) &fftSizePill,
                               (juce::Component*) &scrollSpeedPill, (juce::Component*) &sharpButton,
                               (juce::Component*) &colourSchemePill})
        c->setVisible (waterfallShown);

    for (juce::Component* c :
         {(juce::Component*) &channelPill, (juce::Component*) &midButton, (juce::Component*) &channelDivider})
        c->setVisible (!waterfallShown);
    sideButton.setVisible (!waterfallShown && !sideHidden);

    for (juce::Component* c : {(juce::Component*) &refButton, (juce::Component*) &ghostButton,
                               (juce::Component*) &referenceDivider})
        c->setVisible (true);
}

void FooterBar::applyThemeColours()
{
    for (auto* pill : {&viewPill, &channelPill, &verticalScalePill, &syncPill, &timeDivisionPill,
                       &freeWindowPill, &fftSizePill, &colourSchemePill, &scrollSpeedPill})
    {
        pill->colour = juce::Colour (Theme::accent);
        pill->repaint();
    }

    const std::pair<ToggleButton*, juce::uint32> toggles[] {{&midButton, Theme::primaryTrace},
                                                            {&sideButton, Theme::secondaryTrace},
                                                            {&refButton, Theme::accent},
                                                            {&ghostButton, Theme::referencePrimaryTrace},
                                                            {&freezeButton, Theme::accent},
                                                            {&holdButton, Theme::accent},
                                                            {&spectralButton, Theme::primaryTrace},
                                                            {&sharpButton, Theme::accent},
                                                            {&lufsButton, Theme::accent},
                                                            {&stereoButton, Theme::primaryTrace}};

    for (const auto& [button, colour] : toggles)
    {
        button->onColour = juce::Colour (colour);
        button->repaint();
    }

    repaint();
}

void FooterBar::lookAndFeelChanged()
{
    applyThemeColours();
}

//==============================================================================
void FooterBar::syncOutputEnables()
{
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
    parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
    parameter->endChangeGesture();
}

void FooterBar::parameterChanged (const juce::String& parameterID, float newValue)
{
    auto* pending = parameterID == primaryOutputId     ? &pendingPrimaryOutput
                    : parameterID == secondaryOutputId ? &pendingSecondaryOutput
                                                       : nullptr;
    if (pending == nullptr)
        return;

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
    const auto primary = pendingPrimaryOutput.exchange (noPendingState, std::memory_order_acquire);
    if (primary != noPendingState)
        midButton.setShownOn (primary == 1);

    const auto secondary = pendingSecondaryOutput.exchange (noPendingState, std::memory_order_acquire);
    if (secondary != noPendingState)
        sideButton.setShownOn (secondary == 1);
}

//==============================================================================
void FooterBar::setGhostVisible (bool visible)
{
    ghostButton.setToggleState (visible, juce::dontSendNotification);
    for (auto* view : viewControls())
        view->setGhostVisible (visible);

    if (onGhostVisibleChanged)
        onGhostVisibleChanged (visible);
}

void FooterBar::setReferenceSource (ReferenceSource source, const juce::String& fileName)
{
    const auto fromFile = source == fileReference;
    refButton.setLeadingIcon (fromFile ? BarIcons::document() : BarIcons::mergingArrows(), 0.0f, iconWidth);

    const auto name =
        !referenceAvailable ? juce::String ("NO SOURCE") : (fromFile ? fileName : juce::String ("SIDECHAIN"));
    refButton.setButtonText (makeReferenceLabel (name));
    resized();
}

void FooterBar::setReferenceAvailable (bool available)
{
    referenceAvailable = available;
    refButton.setShownOn (available);

    // The zone hints of MID, SIDE and GHOST come again at the next move.
    hoveredControl = nullptr;
}

bool FooterBar::isGhostVisible() const noexcept
{
    return ghostButton.getToggleState();
}

void FooterBar::setListening (bool listening)
{
    ghostButton.setShownOn (listening);
}

bool FooterBar::isListening() const noexcept
{
    return ghostButton.isShownOn();
}

void FooterBar::setReferencePanelOpen (bool open)
{
    referencePanelOpen = open;
    refButton.setToggleState (open, juce::dontSendNotification);
}

void FooterBar::toggleReferencePanel()
{
    setReferencePanelOpen (!referencePanelOpen);

    if (onReferencePanelToggled)
        onReferencePanelToggled (referencePanelOpen);
}

//==============================================================================
int FooterBar::pillWidth (const DropdownPill& pill, float pillIconWidth)
{
    const auto gap = PillStyle::gap;
    const auto font = PillStyle::boldFont (fontHeight);
    const auto items = pill.getItems();
    const auto index = pill.getSelectedIndex();
    const auto text = juce::isPositiveAndBelow (index, items.size()) ? items[index] : juce::String();

    auto width = gap + PillStyle::textWidth (font, text) + gap + 1.0f + gap +
                 PillStyle::textWidth (font, dropdownMarker()) + gap;

    if (pillIconWidth > 0.0f)
        width += pillIconWidth + gap;

    return (int) std::ceil (width);
}

void FooterBar::resized()
{
    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    const auto height = (float) controlHeight;
    const auto gap = [&] { row.items.add (juce::FlexItem (gapWidth, height)); };
    const auto add = [&] (juce::Component& c, float width)
    {
        // Every item of the left group after the first is preceded by a gap.
        if (!row.items.isEmpty())
            gap();
        row.items.add (juce::FlexItem (c).withWidth (width).withHeight (height));
    };
    const auto addPill = [&] (DropdownPill& pill, float pillIcon)
    { add (pill, (float) pillWidth (pill, pillIcon)); };
    const auto addToggle = [&] (ToggleButton& button) { add (button, (float) button.getIdealWidth()); };

    addPill (viewPill, iconWidth);
    add (viewDivider, dividerWidth);

    if (viewMode != waterfallView)
    {
        addPill (channelPill, iconWidth);
        addToggle (midButton);
        addToggle (sideButton); // keeps its slot while hidden, so the rest does not move
        add (channelDivider, dividerWidth);
    }

    addToggle (refButton);
    addToggle (ghostButton);
    add (referenceDivider, dividerWidth);
    addToggle (freezeButton);

    if (viewMode == spectrumView)
    {
        addToggle (holdButton);
    }
    else if (viewMode == oscilloscopeView)
    {
        add (scopeDivider, dividerWidth);
        addPill (verticalScalePill, 0.0f);
        addPill (syncPill, 0.0f);
        addPill (syncPill.getSelectedIndex() == 1 ? freeWindowPill : timeDivisionPill, 0.0f);
        addToggle (spectralButton);
    }
    else if (viewMode == waterfallView)
    {
        add (waterfallDivider, dividerWidth);
        addPill (fftSizePill, iconWidth);
        addPill (scrollSpeedPill, 0.0f);
        addToggle (sharpButton);
        addPill (colourSchemePill, 0.0f);
    }

    row.items.add (juce::FlexItem().withFlex (1.0f));
    gap();
    row.items.add (
        juce::FlexItem (lufsButton).withWidth ((float) lufsButton.getIdealWidth()).withHeight (height));
    gap();
    row.items.add (
        juce::FlexItem (stereoButton).withWidth ((float) stereoButton.getIdealWidth()).withHeight (height));

    row.performLayout (getLocalBounds().toFloat());
    repaint();
}

void FooterBar::paint (juce::Graphics& g)
{
    SkinBackground::paintBehind (g, *this);

    const auto width = getWidth();
    if (width <= 0)
        return;

    g.setColour (juce::Colour (Theme::outline).withAlpha (edgeLineAlpha));
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, getHeight() - 1, width, 1);
}

//==============================================================================
std::array<juce::Component*, 19> FooterBar::hoverableControls() noexcept
{
    return {&refButton,   &ghostButton,       &midButton,        &sideButton,      &freezeButton,
            &holdButton,  &stereoButton,      &lufsButton,       &spectralButton,  &channelPill,
            &viewPill,    &verticalScalePill, &timeDivisionPill, &syncPill,        &freeWindowPill,
            &fftSizePill, &scrollSpeedPill,   &sharpButton,      &colourSchemePill};
}

void FooterBar::setHintManager (HintManager* manager)
{
    hintManager = manager;

    for (auto* control : hoverableControls())
        control->addMouseListener (this, false);
}

void FooterBar::pushHint (const juce::String& keys, const juce::String& text)
{
    hoverHint = hintManager->push (keys, text, HintManager::hoverPriority);
}

void FooterBar::pushFixedHint (const juce::Component& control)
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
        {&freezeButton, "CLICK | KEY Z", "Freeze / resume display"},
        {&holdButton, "CLICK | KEY H", "Infinite peak hold"},
        {&spectralButton, "CLICK | KEY C", "Spectral coloring on waveform"},
        {&stereoButton, "CLICK", "Stereo metering panel"},
        {&lufsButton, "CLICK", "LUFS loudness meter  |  maximize coach"},
        {&verticalScalePill, "CLICK", "Vertical amplitude scale"},
        {&timeDivisionPill, "CLICK", "Time division (musical)"},
        {&syncPill, "CLICK", "HOST: follows transport  |  FREE: runs on its own"},
        {&freeWindowPill, "CLICK", "Time window (ms)"},
        {&fftSizePill, "CLICK", "FFT size  |  small = sharp transients, large = fine lows"},
        {&scrollSpeedPill, "CLICK", "Scroll speed (rows/sec)"},
        {&sharpButton, "CLICK", "Sharpen tones (reassignment)  |  off = plain"},
        {&colourSchemePill, "CLICK", "Colour scheme  |  Jet / Fire / Viridis / Mono"},
    };

    if (&control == &refButton)
    {
        pushHint ("CLICK | KEY B", referenceAvailable ? "Reference panel  |  Source, file, loop"
                                                      : "Reference panel  |  Load a file to compare");
        return;
    }

    for (const auto& hint : hints)
    {
        if (hint.control == &control)
        {
            pushHint (hint.keys, hint.text);
            return;
        }
    }
}

void FooterBar::updateZoneHint (juce::Component& control, int x)
{
    const auto isGhost = &control == &ghostButton;
    const auto zone =
        isGhost ? ((float) x < ghostButton.getIconZoneWidth() ? speakerZone : bodyZone)
                : ((float) x >= traceHintZoneSplit * (float) control.getWidth() ? bodyZone : speakerZone);

    if (&control == hoveredControl && zone == hoveredZone)
        return;

    hoveredControl = &control;
    hoveredZone = zone;

    if (isGhost)
    {
        if (zone == speakerZone)
            pushHint ("CLICK | KEY R", "Listen to the reference  |  CTRL toggles");
        else
            pushHint ("CLICK | KEY G", "Show / hide the reference trace");
        return;
    }

    const juce::String key = &control == &midButton ? "1" : "2";
    if (zone == bodyZone)
        pushHint ("CLICK | KEY " + key, "Show / hide display");
    else
        pushHint ("CLICK | KEY Shift+" + key, "Mute / unmute audio");
}

void FooterBar::mouseEnter (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this || e.eventComponent == nullptr)
        return;

    auto& control = *e.eventComponent;
    if (&control == &midButton || &control == &sideButton || &control == &ghostButton)
        updateZoneHint (control, e.x);
    else
        pushFixedHint (control);
}

void FooterBar::mouseMove (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this || e.eventComponent == nullptr)
        return;

    auto& control = *e.eventComponent;
    if (&control == &midButton || &control == &sideButton || &control == &ghostButton)
        updateZoneHint (control, e.x);
}

void FooterBar::mouseExit (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this)
        return;

    hoverHint = HintManager::Handle();
    hoveredControl = nullptr;
    hoveredZone = -1;
}

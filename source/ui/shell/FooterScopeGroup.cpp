#include "ui/shell/FooterScopeGroup.h"

#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"
#include "ui/shell/ViewMode.h"

namespace
{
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

bool isVerticalScaleIndex (int index)
{
    return juce::isPositiveAndBelow (index, (int) FooterScopeGroup::verticalScales.size());
}
} // namespace

//==============================================================================
FooterScopeGroup::FooterScopeGroup (DisplayState& stateToShow, ISpectrumControls& spectrum,
                                    IOscilloscopeControls& scope)
    : freezeButton ("FREEZE", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , holdButton ("HOLD", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , scopeDivider (FooterRow::dividerVerticalInset, FooterRow::dividerHorizontalInset)
    , verticalScalePill (verticalScaleItems(), juce::Colour (Theme::accent))
    , syncPill (syncItems(), juce::Colour (Theme::accent))
    , timeDivisionPill (timeDivisionItems(), juce::Colour (Theme::accent))
    , freeWindowPill (freeWindowItems(), juce::Colour (Theme::accent))
    , spectralButton ("SPECTRAL", juce::Colour (Theme::primaryTrace), FooterRow::fontHeight)
    , state (stateToShow)
    , spectrumControls (spectrum)
    , scopeControls (scope)
{
    freezeButton.setLeadingIcon (BarIcons::star(), 0.0f, FooterRow::iconWidth);
    freezeButton.setToggleState (state.isFrozen(), juce::dontSendNotification);
    freezeButton.onClick = [this] { state.setFrozen (freezeButton.getToggleState()); };
    holdButton.setLeadingIcon (BarIcons::padlock(), 0.0f, FooterRow::iconWidth);
    holdButton.setToggleState (state.isInfinitePeak(), juce::dontSendNotification);
    holdButton.onClick = [this] { state.setInfinitePeak (holdButton.getToggleState()); };

    FooterRow::buildDropdown (verticalScalePill, state.getVerticalScaleIndex(),
                              [this] (int index) { setVerticalScaleIndex (index); });
    FooterRow::buildDropdown (syncPill, state.getSyncMode(), [this] (int index) { setSyncMode (index); });
    FooterRow::buildDropdown (timeDivisionPill, state.getTimeDivisionIndex(),
                              [this] (int index) { setTimeDivisionIndex (index); });
    FooterRow::buildDropdown (freeWindowPill, state.getFreeWindowIndex(),
                              [this] (int index) { setFreeWindowIndex (index); });
    spectralButton.setLeadingIcon (BarIcons::dot(), 0.0f, FooterRow::dotWidth);
    spectralButton.setToggleState (state.isSpectralColouring(), juce::dontSendNotification);
    spectralButton.onClick = [this] { state.setSpectralColouring (spectralButton.getToggleState()); };

    state.addListener (this);
}

FooterScopeGroup::~FooterScopeGroup()
{
    state.removeListener (this);
}

void FooterScopeGroup::addTo (juce::Component& footer)
{
    footer.addAndMakeVisible (freezeButton);
    footer.addAndMakeVisible (holdButton);
    footer.addAndMakeVisible (scopeDivider);

    for (juce::Component* c : {(juce::Component*) &verticalScalePill, (juce::Component*) &syncPill,
                               (juce::Component*) &timeDivisionPill, (juce::Component*) &freeWindowPill,
                               (juce::Component*) &spectralButton})
        footer.addChildComponent (c);
}

bool FooterScopeGroup::isFreeRunning() const noexcept
{
    return state.getSyncMode() == 1;
}

void FooterScopeGroup::updateVisibility (int viewMode)
{
    const auto spectrumShown = viewMode == spectrumView;
    const auto scopeShown = viewMode == oscilloscopeView;

    holdButton.setVisible (spectrumShown);

    for (juce::Component* c : {(juce::Component*) &scopeDivider, (juce::Component*) &verticalScalePill,
                               (juce::Component*) &syncPill, (juce::Component*) &spectralButton})
        c->setVisible (scopeShown);
    timeDivisionPill.setVisible (scopeShown && !isFreeRunning());
    freeWindowPill.setVisible (scopeShown && isFreeRunning());
}

void FooterScopeGroup::addToRow (FooterRow& row, int viewMode)
{
    row.addToggle (freezeButton);

    if (viewMode == spectrumView)
    {
        row.addToggle (holdButton);
    }
    else if (viewMode == oscilloscopeView)
    {
        row.addDivider (scopeDivider);
        row.addPill (verticalScalePill, 0.0f);
        row.addPill (syncPill, 0.0f);
        row.addPill (isFreeRunning() ? freeWindowPill : timeDivisionPill, 0.0f);
        row.addToggle (spectralButton);
    }
}

void FooterScopeGroup::applyThemeColours()
{
    for (auto* pill : {&verticalScalePill, &syncPill, &timeDivisionPill, &freeWindowPill})
    {
        pill->colour = juce::Colour (Theme::accent);
        pill->repaint();
    }

    const std::pair<ToggleButton*, juce::uint32> toggles[] {
        {&freezeButton, Theme::accent}, {&holdButton, Theme::accent}, {&spectralButton, Theme::primaryTrace}};
    for (const auto& [button, colour] : toggles)
    {
        button->onColour = juce::Colour (colour);
        button->repaint();
    }
}

void FooterScopeGroup::addHoverListener (juce::MouseListener& listener)
{
    for (juce::Component* c : {(juce::Component*) &freezeButton, (juce::Component*) &holdButton,
                               (juce::Component*) &spectralButton, (juce::Component*) &verticalScalePill,
                               (juce::Component*) &timeDivisionPill, (juce::Component*) &syncPill,
                               (juce::Component*) &freeWindowPill})
        c->addMouseListener (&listener, false);
}

std::optional<HintManager::HintContent> FooterScopeGroup::hintFor (const juce::Component& control) const
{
    struct Hint
    {
        const juce::Component* control;
        const char* keys;
        const char* text;
    };

    const Hint hints[] {
        {&freezeButton, "CLICK | KEY Z", "Freeze / resume display"},
        {&holdButton, "CLICK | KEY H", "Infinite peak hold"},
        {&spectralButton, "CLICK | KEY C", "Spectral coloring on waveform"},
        {&verticalScalePill, "CLICK", "Vertical amplitude scale"},
        {&timeDivisionPill, "CLICK", "Time division (musical)"},
        {&syncPill, "CLICK", "HOST: follows transport  |  FREE: runs on its own"},
        {&freeWindowPill, "CLICK", "Time window (ms)"},
    };

    for (const auto& hint : hints)
        if (hint.control == &control)
            return HintManager::HintContent {hint.keys, hint.text};

    return std::nullopt;
}

void FooterScopeGroup::reapplyVerticalScale()
{
    scopeControls.setVerticalScale (verticalScales[(size_t) state.getVerticalScaleIndex()]);
}

//==============================================================================
void FooterScopeGroup::displayValueChanged (DisplayState::Value which)
{
    using Value = DisplayState::Value;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum") // answers only the values it follows
    switch (which)
    {
        case Value::frozen:
        {
            const auto frozen = state.isFrozen();
            freezeButton.setToggleState (frozen, juce::dontSendNotification);
            for (IVisualizerControls* view :
                 {(IVisualizerControls*) &spectrumControls, (IVisualizerControls*) &scopeControls})
                view->setFrozen (frozen);
            break;
        }
        case Value::infinitePeak:
        {
            // A change of the hold clears the held curves: the spectrum is told only of one.
            const auto hold = state.isInfinitePeak();
            holdButton.setToggleState (hold, juce::dontSendNotification);
            if (hold != spectrumControls.getInfinitePeak())
                spectrumControls.setInfinitePeak (hold);
            break;
        }
        case Value::spectralColouring:
            spectralButton.setToggleState (state.isSpectralColouring(), juce::dontSendNotification);
            scopeControls.setSpectralColouring (state.isSpectralColouring());
            break;
        case Value::verticalScale:
            verticalScalePill.setSelectedIndex (state.getVerticalScaleIndex());
            reapplyVerticalScale();
            break;
        case Value::syncMode:
            syncPill.setSelectedIndex (state.getSyncMode());
            scopeControls.setSyncMode (state.getSyncMode());
            if (onLayoutChanged)
                onLayoutChanged();
            break;
        case Value::timeDivision:
            timeDivisionPill.setSelectedIndex (state.getTimeDivisionIndex());
            scopeControls.setTimeDivision (state.getTimeDivisionIndex());
            break;
        case Value::freeWindow:
            freeWindowPill.setSelectedIndex (state.getFreeWindowIndex());
            scopeControls.setFreeWindow (state.getFreeWindowIndex());
            break;
        default:
            break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void FooterScopeGroup::setVerticalScaleIndex (int index)
{
    if (isVerticalScaleIndex (index))
        state.setVerticalScaleIndex (index);
}

void FooterScopeGroup::setSyncMode (int index)
{
    if (juce::isPositiveAndBelow (index, syncItems().size()))
        state.setSyncMode (index);
}

void FooterScopeGroup::setTimeDivisionIndex (int index)
{
    if (juce::isPositiveAndBelow (index, timeDivisionItems().size()))
        state.setTimeDivisionIndex (index);
}

void FooterScopeGroup::setFreeWindowIndex (int index)
{
    if (juce::isPositiveAndBelow (index, freeWindowItems().size()))
        state.setFreeWindowIndex (index);
}

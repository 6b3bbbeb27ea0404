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
FooterScopeGroup::FooterScopeGroup (ISpectrumControls& spectrum, IOscilloscopeControls& scope)
    : freezeButton ("FREEZE", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , holdButton ("HOLD", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , scopeDivider (FooterRow::dividerVerticalInset, FooterRow::dividerHorizontalInset)
    , verticalScalePill (verticalScaleItems(), juce::Colour (Theme::accent))
    , syncPill (syncItems(), juce::Colour (Theme::accent))
    , timeDivisionPill (timeDivisionItems(), juce::Colour (Theme::accent))
    , freeWindowPill (freeWindowItems(), juce::Colour (Theme::accent))
    , spectralButton ("SPECTRAL", juce::Colour (Theme::primaryTrace), FooterRow::fontHeight)
    , spectrumControls (spectrum)
    , scopeControls (scope)
{
    freezeButton.setLeadingIcon (BarIcons::star(), 0.0f, FooterRow::iconWidth);
    freezeButton.setToggleState (false, juce::dontSendNotification);
    freezeButton.onClick = [this] { setFrozen (freezeButton.getToggleState()); };
    holdButton.setLeadingIcon (BarIcons::padlock(), 0.0f, FooterRow::iconWidth);
    holdButton.setToggleState (false, juce::dontSendNotification);
    holdButton.onClick = [this] { setInfinitePeak (holdButton.getToggleState()); };

    FooterRow::buildDropdown (verticalScalePill, 1, [this] (int index) { setVerticalScaleIndex (index); });
    FooterRow::buildDropdown (syncPill, 0, [this] (int index) { setSyncMode (index); });
    FooterRow::buildDropdown (timeDivisionPill, 2, [this] (int index) { setTimeDivisionIndex (index); });
    FooterRow::buildDropdown (freeWindowPill, 1, [this] (int index) { setFreeWindowIndex (index); });
    spectralButton.setLeadingIcon (BarIcons::dot(), 0.0f, FooterRow::dotWidth);
    spectralButton.setToggleState (false, juce::dontSendNotification);
    spectralButton.onClick = [this] { setSpectralColouring (spectralButton.getToggleState()); };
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
    return syncPill.getSelectedIndex() == 1;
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
    const auto index = verticalScalePill.getSelectedIndex();
    if (isVerticalScaleIndex (index))
        scopeControls.setVerticalScale (verticalScales[(size_t) index]);
}

//==============================================================================
void FooterScopeGroup::setFrozen (bool frozen)
{
    freezeButton.setToggleState (frozen, juce::dontSendNotification);
    for (IVisualizerControls* view :
         {(IVisualizerControls*) &spectrumControls, (IVisualizerControls*) &scopeControls})
        view->setFrozen (frozen);
    if (onFreezeChanged)
        onFreezeChanged (frozen);
}

bool FooterScopeGroup::isFrozen() const noexcept
{
    return freezeButton.getToggleState();
}

void FooterScopeGroup::setInfinitePeak (bool hold)
{
    holdButton.setToggleState (hold, juce::dontSendNotification);
    if (hold != spectrumControls.getInfinitePeak())
        spectrumControls.setInfinitePeak (hold);
}

bool FooterScopeGroup::isInfinitePeak() const noexcept
{
    return holdButton.getToggleState();
}

void FooterScopeGroup::setSpectralColouring (bool on)
{
    spectralButton.setToggleState (on, juce::dontSendNotification);
    scopeControls.setSpectralColouring (on);
}

bool FooterScopeGroup::isSpectralColouring() const noexcept
{
    return spectralButton.getToggleState();
}

void FooterScopeGroup::setVerticalScaleIndex (int index)
{
    if (!isVerticalScaleIndex (index))
        return;

    verticalScalePill.setSelectedIndex (index);
    scopeControls.setVerticalScale (verticalScales[(size_t) index]);
}

int FooterScopeGroup::getVerticalScaleIndex() const noexcept
{
    return verticalScalePill.getSelectedIndex();
}

void FooterScopeGroup::setSyncMode (int index)
{
    if (!juce::isPositiveAndBelow (index, syncItems().size()))
        return;

    syncPill.setSelectedIndex (index);
    scopeControls.setSyncMode (index);
    if (onLayoutChanged)
        onLayoutChanged();
}

int FooterScopeGroup::getSyncMode() const noexcept
{
    return syncPill.getSelectedIndex();
}

void FooterScopeGroup::setTimeDivisionIndex (int index)
{
    if (!juce::isPositiveAndBelow (index, timeDivisionItems().size()))
        return;

    timeDivisionPill.setSelectedIndex (index);
    scopeControls.setTimeDivision (index);
}

int FooterScopeGroup::getTimeDivisionIndex() const noexcept
{
    return timeDivisionPill.getSelectedIndex();
}

void FooterScopeGroup::setFreeWindowIndex (int index)
{
    if (!juce::isPositiveAndBelow (index, freeWindowItems().size()))
        return;

    freeWindowPill.setSelectedIndex (index);
    scopeControls.setFreeWindow (index);
}

int FooterScopeGroup::getFreeWindowIndex() const noexcept
{
    return freeWindowPill.getSelectedIndex();
}

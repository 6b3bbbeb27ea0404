#include "ui/shell/FooterWaterfallGroup.h"

#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"

namespace
{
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
} // namespace

//==============================================================================
FooterWaterfallGroup::FooterWaterfallGroup (DisplayState& stateToShow)
    : waterfallDivider (FooterRow::dividerVerticalInset, FooterRow::dividerHorizontalInset)
    , fftSizePill (fftSizeItems(), juce::Colour (Theme::accent))
    , colourSchemePill (colourSchemeItems(), juce::Colour (Theme::accent))
    , scrollSpeedPill (scrollSpeedItems(), juce::Colour (Theme::accent))
    , sharpButton ("SHARP", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , state (stateToShow)
{
    fftSizePill.setIcon (BarIcons::waterfall(), FooterRow::iconWidth);
    FooterRow::buildDropdown (fftSizePill, state.getWaterfallFftSizeIndex(),
                              [this] (int index) { state.setWaterfallFftSizeIndex (index); });
    FooterRow::buildDropdown (scrollSpeedPill, state.getWaterfallScrollSpeedIndex(),
                              [this] (int index) { state.setWaterfallScrollSpeedIndex (index); });
    sharpButton.setLeadingIcon (BarIcons::dot(), 0.0f, FooterRow::dotWidth);
    sharpButton.setToggleState (state.isWaterfallSharpen(), juce::dontSendNotification);
    sharpButton.onClick = [this] { state.setWaterfallSharpen (sharpButton.getToggleState()); };
    FooterRow::buildDropdown (colourSchemePill, state.getWaterfallColourSchemeIndex(),
                              [this] (int index) { state.setWaterfallColourSchemeIndex (index); });

    state.addListener (this);
}

FooterWaterfallGroup::~FooterWaterfallGroup()
{
    state.removeListener (this);
}

void FooterWaterfallGroup::addTo (juce::Component& footer)
{
    footer.addAndMakeVisible (waterfallDivider);

    for (juce::Component* c : {(juce::Component*) &fftSizePill, (juce::Component*) &scrollSpeedPill,
                               (juce::Component*) &sharpButton, (juce::Component*) &colourSchemePill})
        footer.addChildComponent (c);
}

void FooterWaterfallGroup::setShown (bool shown)
{
    for (juce::Component* c : {(juce::Component*) &waterfallDivider, (juce::Component*) &fftSizePill,
                               (juce::Component*) &scrollSpeedPill, (juce::Component*) &sharpButton,
                               (juce::Component*) &colourSchemePill})
        c->setVisible (shown);
}

void FooterWaterfallGroup::addToRow (FooterRow& row)
{
    row.addDivider (waterfallDivider);
    row.addPill (fftSizePill, FooterRow::iconWidth);
    row.addPill (scrollSpeedPill, 0.0f);
    row.addToggle (sharpButton);
    row.addPill (colourSchemePill, 0.0f);
}

void FooterWaterfallGroup::applyThemeColours()
{
    for (auto* pill : {&fftSizePill, &colourSchemePill, &scrollSpeedPill})
    {
        pill->colour = juce::Colour (Theme::accent);
        pill->repaint();
    }

    sharpButton.onColour = juce::Colour (Theme::accent);
    sharpButton.repaint();
}

void FooterWaterfallGroup::addHoverListener (juce::MouseListener& listener)
{
    for (juce::Component* c : {(juce::Component*) &fftSizePill, (juce::Component*) &scrollSpeedPill,
                               (juce::Component*) &sharpButton, (juce::Component*) &colourSchemePill})
        c->addMouseListener (&listener, false);
}

std::optional<HintManager::HintContent> FooterWaterfallGroup::hintFor (const juce::Component& control) const
{
    if (&control == &fftSizePill)
        return HintManager::HintContent {"CLICK", "FFT size  |  small = sharp transients, large = fine lows"};
    if (&control == &scrollSpeedPill)
        return HintManager::HintContent {"CLICK", "Scroll speed (rows/sec)"};
    if (&control == &sharpButton)
        return HintManager::HintContent {"CLICK", "Sharpen tones (reassignment)  |  off = plain"};
    if (&control == &colourSchemePill)
        return HintManager::HintContent {"CLICK", "Colour scheme  |  Jet / Fire / Viridis / Mono"};
    return std::nullopt;
}

//==============================================================================
void FooterWaterfallGroup::displayValueChanged (DisplayState::Value which)
{
    using Value = DisplayState::Value;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum") // answers only the values it follows
    switch (which)
    {
        case Value::waterfallFftSize:
            fftSizePill.setSelectedIndex (state.getWaterfallFftSizeIndex());
            break;
        case Value::waterfallScrollSpeed:
            scrollSpeedPill.setSelectedIndex (state.getWaterfallScrollSpeedIndex());
            break;
        case Value::waterfallSharpen:
            sharpButton.setToggleState (state.isWaterfallSharpen(), juce::dontSendNotification);
            break;
        case Value::waterfallColourScheme:
            colourSchemePill.setSelectedIndex (state.getWaterfallColourSchemeIndex());
            break;
        default:
            break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

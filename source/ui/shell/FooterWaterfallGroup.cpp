/*
 * Builds the footer's waterfall controls and ties them to the shared `DisplayState`. Each pill
 * choice or SHARP click writes the model, and `bindings` writes model changes back into the
 * controls. The footer calls `addTo` once, then `setShown` to show or hide the whole group
 * together. It calls `addToRow` to lay the group out, divider first.
 */
#include "ui/shell/FooterWaterfallGroup.h"

#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"

namespace
{
const juce::StringArray& fftSizeItems()
{
    // The model stores the index, so 1 selects "4k".
    static const juce::StringArray items {"2k", "4k", "8k"};
    return items;
}

const juce::StringArray& colourSchemeItems()
{
    // Index order matches the hint text in `hintFor`: Jet, Fire, Viridis, Mono.
    static const juce::StringArray items {"JET", "FIRE", "VIRID", "MONO"};
    return items;
}

const juce::StringArray& scrollSpeedItems()
{
    // Values are rows per second, per the scroll speed hint; the model holds the index, so 2 means
    // 120.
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
    , bindings (stateToShow)
{
    // The icon set here is why `addToRow` passes `FooterRow::iconWidth` for this pill alone.
    fftSizePill.setIcon (BarIcons::waterfall(), FooterRow::iconWidth);
    namespace V = DisplayValues;
    // Each dropdown opens on the model's current index and writes the chosen index straight into
    // the model.
    FooterRow::buildDropdown (fftSizePill, state.get (V::waterfallFftSize),
                              [this] (int index) { state.set (V::waterfallFftSize, index); });
    FooterRow::buildDropdown (scrollSpeedPill, state.get (V::waterfallScrollSpeed),
                              [this] (int index) { state.set (V::waterfallScrollSpeed, index); });
    sharpButton.setLeadingIcon (BarIcons::dot(), 0.0f, FooterRow::dotWidth);
    // The toggle writes its new state into the model, which the waterfall's sharpening follows.
    sharpButton.onClick = [this] { state.set (V::waterfallSharpen, sharpButton.getToggleState()); };
    FooterRow::buildDropdown (colourSchemePill, state.get (V::waterfallColourScheme),
                              [this] (int index) { state.set (V::waterfallColourScheme, index); });

    bindings.follow (V::waterfallFftSize, [this] (int index) { fftSizePill.setSelectedIndex (index); });
    bindings.follow (V::waterfallScrollSpeed,
                     [this] (int index) { scrollSpeedPill.setSelectedIndex (index); });
    // Showing a model change does not send a notification, so it does not loop back through
    // `onClick` into the model.
    bindings.show (V::waterfallSharpen,
                   [this] (bool sharp) { sharpButton.setToggleState (sharp, juce::dontSendNotification); });
    bindings.follow (V::waterfallColourScheme,
                     [this] (int index) { colourSchemePill.setSelectedIndex (index); });
}

void FooterWaterfallGroup::addTo (juce::Component& footer)
{
    // Only the divider starts visible; the pills and SHARP stay hidden until `setShown (true)`.
    footer.addAndMakeVisible (waterfallDivider);

    for (juce::Component* c : {(juce::Component*) &fftSizePill, (juce::Component*) &scrollSpeedPill,
                               (juce::Component*) &sharpButton, (juce::Component*) &colourSchemePill})
        footer.addChildComponent (c);
}

void FooterWaterfallGroup::setShown (bool shown)
{
    // The divider is included, so hiding the group leaves no stray separator in the footer.
    for (juce::Component* c : {(juce::Component*) &waterfallDivider, (juce::Component*) &fftSizePill,
                               (juce::Component*) &scrollSpeedPill, (juce::Component*) &sharpButton,
                               (juce::Component*) &colourSchemePill})
        c->setVisible (shown);
}

void FooterWaterfallGroup::addToRow (FooterRow& row)
{
    row.addDivider (waterfallDivider);
    // Order here sets the on-screen order: divider, FFT size, scroll speed, SHARP, colour scheme.
    row.addPill (fftSizePill, FooterRow::iconWidth);
    row.addPill (scrollSpeedPill, 0.0f);
    row.addToggle (sharpButton);
    row.addPill (colourSchemePill, 0.0f);
}

void FooterWaterfallGroup::applyThemeColours()
{
    // The controls hold their own colour copies, so each must be rewritten and repainted after a
    // theme change.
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
    // The divider is skipped because it has no hint in `hintFor`.
    for (juce::Component* c : {(juce::Component*) &fftSizePill, (juce::Component*) &scrollSpeedPill,
                               (juce::Component*) &sharpButton, (juce::Component*) &colourSchemePill})
        c->addMouseListener (&listener, false);
}

std::optional<HintManager::HintContent> FooterWaterfallGroup::hintFor (const juce::Component& control) const
{
    // Compares addresses, so any component that is not one of these four gets no hint.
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

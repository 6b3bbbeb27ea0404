/*
 * Builds and runs the footer's REF and GHOST pills. Clicks write the panel and trace switches into
 * the `DisplayState`, and the bindings copy the model back onto the buttons, so the buttons show
 * the model whoever changed it. GHOST's speaker zone keeps its own listening mark and reports it
 * through `onListenChanged`. REF's icon and label come from `setSource`, which reads availability
 * from the model.
 */
#include "ui/shell/FooterReferenceGroup.h"

#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"

juce::String makeReferenceLabel (const juce::String& name)
{
    // For example, "SIDECHAIN" has nine characters and stays whole, giving "REF  SIDECHAIN"; a
    // thirteen-character file name keeps its first six plus "...", again nine; a shorter name is
    // padded with blanks.
    constexpr int shownLength = 9;
    const auto shown = name.length() > shownLength ? name.substring (0, 6) + "..." : name;
    return "REF  " + shown.paddedRight (' ', shownLength);
}

//==============================================================================
FooterReferenceGroup::FooterReferenceGroup (DisplayState& stateToShow)
    : refButton ("REF", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , ghostButton ("GHOST", juce::Colour (Theme::referencePrimaryTrace), FooterRow::fontHeight)
    , referenceDivider (FooterRow::dividerVerticalInset, FooterRow::dividerHorizontalInset)
    , state (stateToShow)
    , bindings (stateToShow)
{
    namespace V = DisplayValues;
    // REF's own click does not flip its toggle: the click only flips the model, and the
    // `referencePanelShown` binding sets the toggle, so button and model cannot disagree.
    refButton.setExternalState (true);
    refButton.setClickingTogglesState (false);
    refButton.setLeadingIcon (BarIcons::mergingArrows(), 0.0f, FooterRow::iconWidth);
    refButton.setButtonText (makeReferenceLabel ("NO SOURCE"));
    refButton.onClick = [this] { togglePanel(); };

    buildGhostPill();

    // Each binding copies a model value onto REF or GHOST, so a change made elsewhere, such as the
    // footer's setters, shows here too.
    bindings.show (V::referencePanelShown,
                   [this] (bool shown) { refButton.setToggleState (shown, juce::dontSendNotification); });
    bindings.follow (V::ghostVisible, [this] (bool visible)
                     { ghostButton.setToggleState (visible, juce::dontSendNotification); });
    bindings.show (V::referenceAvailable, [this] (bool available) { refButton.setShownOn (available); });
}

void FooterReferenceGroup::buildGhostPill()
{
    FooterRow::buildSpeakerPill (ghostButton, state.get (DisplayValues::ghostVisible));
    // The body click flips the toggle, this writes the new state into the model, and the
    // `ghostVisible` binding sets that same state back.
    ghostButton.onToggle = [this] { state.set (DisplayValues::ghostVisible, ghostButton.getToggleState()); };
    ghostButton.onIconClick = [this] { onGhostSpeakerClicked(); };
}

void FooterReferenceGroup::addTo (juce::Component& footer)
{
    footer.addAndMakeVisible (refButton);
    footer.addAndMakeVisible (ghostButton);
    footer.addAndMakeVisible (referenceDivider);
}

void FooterReferenceGroup::showAll()
{
    for (juce::Component* c : {(juce::Component*) &refButton, (juce::Component*) &ghostButton,
                               (juce::Component*) &referenceDivider})
        c->setVisible (true);
}

void FooterReferenceGroup::addToRow (FooterRow& row)
{
    row.addToggle (refButton);
    row.addToggle (ghostButton);
    row.addDivider (referenceDivider);
}

void FooterReferenceGroup::applyThemeColours()
{
    const std::pair<ToggleButton*, juce::uint32> toggles[] {{&refButton, Theme::accent},
                                                            {&ghostButton, Theme::referencePrimaryTrace}};
    for (const auto& [button, colour] : toggles)
    {
        button->onColour = juce::Colour (colour);
        button->repaint();
    }
}

void FooterReferenceGroup::addHoverListener (juce::MouseListener& listener)
{
    refButton.addMouseListener (&listener, false);
    ghostButton.addMouseListener (&listener, false);
}

std::optional<HintManager::HintContent> FooterReferenceGroup::hintFor (const juce::Component& control) const
{
    if (&control != &refButton)
        return std::nullopt;

    // The text is chosen from availability each time the hint is asked for, so it matches the
    // model at hover time.
    return HintManager::HintContent {"CLICK | KEY B", isAvailable()
                                                          ? "Reference panel  |  Source, file, loop"
                                                          : "Reference panel  |  Load a file to compare"};
}

std::optional<FooterHoverHints::ZonedHint> FooterReferenceGroup::zonedHintFor (const juce::Component& control,
                                                                               int x) const
{
    if (&control != &ghostButton)
        return std::nullopt;

    // x is in GHOST's own units: below the icon zone's width is the speaker, anything from there
    // on is the body, matching the pill's split click zones.
    if ((float) x < ghostButton.getIconZoneWidth())
        return FooterHoverHints::ZonedHint {FooterHoverHints::speakerZone,
                                            {"CLICK | KEY R", "Listen to the reference  |  CTRL toggles"}};
    return FooterHoverHints::ZonedHint {FooterHoverHints::bodyZone,
                                        {"CLICK | KEY G", "Show / hide the reference trace"}};
}

void FooterReferenceGroup::onGhostSpeakerClicked()
{
    // Listening needs a reference; stopping is always possible.
    if (!isAvailable() && !ghostButton.isShownOn())
        return;

    // For example, available and not listening turns listening on; unavailable and listening turns
    // it off; unavailable and not listening returned above without calling back.
    const auto listening = !ghostButton.isShownOn();
    ghostButton.setShownOn (listening);

    if (onListenChanged)
        onListenChanged (listening);
}

void FooterReferenceGroup::setSource (ReferenceSource source, const juce::String& fileName)
{
    // `fileReference` picks the document icon; any other source shows the merging arrows.
    const auto fromFile = source == fileReference;
    refButton.setLeadingIcon (fromFile ? BarIcons::document() : BarIcons::mergingArrows(), 0.0f,
                              FooterRow::iconWidth);

    // Availability is checked first, so a file name without a reference still reads "NO SOURCE".
    const auto name =
        !isAvailable() ? juce::String ("NO SOURCE") : (fromFile ? fileName : juce::String ("SIDECHAIN"));
    refButton.setButtonText (makeReferenceLabel (name));
}

void FooterReferenceGroup::setListening (bool listening)
{
    ghostButton.setShownOn (listening);
}

bool FooterReferenceGroup::isListening() const noexcept
{
    return ghostButton.isShownOn();
}

void FooterReferenceGroup::togglePanel()
{
    state.toggle (DisplayValues::referencePanelShown);
}

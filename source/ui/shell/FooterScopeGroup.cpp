/*
 * Builds the footer's display controls for the spectrum and oscilloscope views and keeps them in
 * step with the shared `DisplayState` in both directions. The constructor wires each control
 * twice. A click or pill choice writes the model, and `bindings` pushes model changes back into
 * the controls. After `addTo` has made the controls children of the footer, the footer calls
 * `updateVisibility` and `addToRow` with the current view mode. The time division and free window
 * pills swap places according to the sync mode.
 */
#include "ui/shell/FooterScopeGroup.h"

#include "ui/look/Theme.h"
#include "ui/shell/BarIcons.h"
#include "ui/shell/ViewMode.h"

namespace
{
const juce::StringArray& verticalScaleItems()
{
    // Indices into this list are what `DisplayValues::verticalScale` stores, so 2 means "1x".
    static const juce::StringArray items {"0.5x", "0.75x", "1x", "2x", "5x"};
    return items;
}

const juce::StringArray& syncItems()
{
    // Index 1, "FREE", is the value `isFreeRunning` tests for; index 0 follows the host.
    static const juce::StringArray items {"HOST", "FREE"};
    return items;
}

const juce::StringArray& timeDivisionItems()
{
    // Shown only while the sync mode is HOST; the stored value is the index, so 4 is one bar.
    static const juce::StringArray items {"1/16", "1/8", "1/4", "1/2", "1bar", "2bar", "4bar", "8bar"};
    return items;
}

const juce::StringArray& freeWindowItems()
{
    // Shown only while the sync mode is FREE; index 2 stores a one second window.
    static const juce::StringArray items {"200ms", "500ms", "1s", "2s", "5s", "10s"};
    return items;
}

} // namespace

//==============================================================================
FooterScopeGroup::FooterScopeGroup (DisplayState& stateToShow)
    : freezeButton ("FREEZE", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , holdButton ("HOLD", juce::Colour (Theme::accent), FooterRow::fontHeight)
    , scopeDivider (FooterRow::dividerVerticalInset, FooterRow::dividerHorizontalInset)
    , verticalScalePill (verticalScaleItems(), juce::Colour (Theme::accent))
    , syncPill (syncItems(), juce::Colour (Theme::accent))
    , timeDivisionPill (timeDivisionItems(), juce::Colour (Theme::accent))
    , freeWindowPill (freeWindowItems(), juce::Colour (Theme::accent))
    , spectralButton ("SPECTRAL", juce::Colour (Theme::primaryTrace), FooterRow::fontHeight)
    , state (stateToShow)
    , bindings (stateToShow)
{
    namespace V = DisplayValues;
    // The toggles write the button's new toggle state into the model on click, so a click on an
    // unlit FREEZE stores true.
    freezeButton.setLeadingIcon (BarIcons::star(), 0.0f, FooterRow::iconWidth);
    freezeButton.onClick = [this] { state.set (V::frozen, freezeButton.getToggleState()); };
    holdButton.setLeadingIcon (BarIcons::padlock(), 0.0f, FooterRow::iconWidth);
    holdButton.onClick = [this] { state.set (V::infinitePeak, holdButton.getToggleState()); };

    // A pill offers only its own items: an index outside them (a programmatic call) is ignored.
    const auto buildPill = [this] (DropdownPill& pill, const DisplayValue<int>& value)
    {
        // The pill starts on the model's current index, and a choice writes the index back through
        // the guarded callback below.
        FooterRow::buildDropdown (pill, state.get (value),
                                  [this, &pill, &value] (int index)
                                  {
                                      // For `syncPill`, which has two items, only 0 and 1 pass the
                                      // check; 2 or -1 leave the model unchanged.
                                      if (juce::isPositiveAndBelow (index, pill.getItems().size()))
                                          state.set (value, index);
                                  });
    };
    buildPill (verticalScalePill, V::verticalScale);
    buildPill (syncPill, V::syncMode);
    buildPill (timeDivisionPill, V::timeDivision);
    buildPill (freeWindowPill, V::freeWindow);
    spectralButton.setLeadingIcon (BarIcons::dot(), 0.0f, FooterRow::dotWidth);
    spectralButton.onClick = [this] { state.set (V::spectralColouring, spectralButton.getToggleState()); };

    // `dontSendNotification` keeps a model update from running the button's click handler, which
    // would write the same value back.
    const auto showToggle = [] (ToggleButton& button)
    { return [&button] (bool on) { button.setToggleState (on, juce::dontSendNotification); }; };
    bindings.show (V::frozen, showToggle (freezeButton));
    bindings.show (V::infinitePeak, showToggle (holdButton));
    bindings.show (V::spectralColouring, showToggle (spectralButton));
    bindings.follow (V::verticalScale, [this] (int index) { verticalScalePill.setSelectedIndex (index); });
    bindings.follow (V::syncMode,
                     [this] (int mode)
                     {
                         // A sync change swaps the time division pill for the free window pill.
                         // The footer is told so it can re-run visibility and row layout.
                         syncPill.setSelectedIndex (mode);
                         if (onLayoutChanged)
                             onLayoutChanged();
                     });
    bindings.follow (V::timeDivision, [this] (int index) { timeDivisionPill.setSelectedIndex (index); });
    bindings.follow (V::freeWindow, [this] (int index) { freeWindowPill.setSelectedIndex (index); });
}

void FooterScopeGroup::addTo (juce::Component& footer)
{
    // FREEZE, HOLD and the divider start visible. Everything else is added hidden, so nothing
    // oscilloscope-only flashes before `updateVisibility` runs.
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
    // Example: the sync pill set to "FREE" stores 1, so this returns true and the free window pill
    // is the one shown.
    return state.get (DisplayValues::syncMode) == 1;
}

void FooterScopeGroup::updateVisibility (int viewMode)
{
    // A mode that is neither view hides HOLD and all the oscilloscope controls. FREEZE is never
    // hidden here.
    const auto spectrumShown = viewMode == spectrumView;
    const auto scopeShown = viewMode == oscilloscopeView;

    holdButton.setVisible (spectrumShown);

    for (juce::Component* c : {(juce::Component*) &scopeDivider, (juce::Component*) &verticalScalePill,
                               (juce::Component*) &syncPill, (juce::Component*) &spectralButton})
        c->setVisible (scopeShown);
    // Exactly one of these two pills is visible in the oscilloscope view. With sync mode 1,
    // `freeWindowPill` shows and `timeDivisionPill` hides.
    timeDivisionPill.setVisible (scopeShown && !isFreeRunning());
    freeWindowPill.setVisible (scopeShown && isFreeRunning());
}

void FooterScopeGroup::addToRow (FooterRow& row, int viewMode)
{
    // The order of the `add` calls is the left-to-right order in the row. FREEZE leads in every
    // view.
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
        // Only the pill that `updateVisibility` left visible for the current sync mode gets a slot
        // in the row.
        row.addPill (isFreeRunning() ? freeWindowPill : timeDivisionPill, 0.0f);
        row.addToggle (spectralButton);
    }
}

void FooterScopeGroup::applyThemeColours()
{
    // The pills and toggles keep their own colour copies, so a theme switch must rewrite and
    // repaint them. The colours match those picked in the constructor.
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
    // The divider is left out because `hintFor` has no hint for it. `false` registers the listener
    // for each control itself, not its nested children.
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

    // Only the three toggles list a keyboard shortcut; the pills are click-only.
    const Hint hints[] {
        {&freezeButton, "CLICK | KEY Z", "Freeze / resume display"},
        {&holdButton, "CLICK | KEY H", "Infinite peak hold"},
        {&spectralButton, "CLICK | KEY C", "Spectral coloring on waveform"},
        {&verticalScalePill, "CLICK", "Vertical amplitude scale"},
        {&timeDivisionPill, "CLICK", "Time division (musical)"},
        {&syncPill, "CLICK", "HOST: follows transport  |  FREE: runs on its own"},
        {&freeWindowPill, "CLICK", "Time window (ms)"},
    };

    // Matches by address, so only the group's own member components yield a hint.
    for (const auto& hint : hints)
        if (hint.control == &control)
            return HintManager::HintContent {hint.keys, hint.text};

    return std::nullopt;
}

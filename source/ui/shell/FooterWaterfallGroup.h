#pragma once

#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterRow.h"

#include <optional>

/** The footer's waterfall controls, shown only with the waterfall: the FFT size, scroll speed
    and colour scheme pills and SHARP, behind a divider of their own.

    It owns these controls and shows their values from the editor's `DisplayState`, following
    it; a choice writes the model, which the waterfall's binder follows. The footer shows the
    controls as its own children and places them in its row. The model is kept by reference and
    must outlive the group. Message thread.
*/
class FooterWaterfallGroup
{
public:
    explicit FooterWaterfallGroup (DisplayState& state);

    //==============================================================================
    /** Makes the controls children of `footer`: the divider shown, the rest hidden until
        `setShown` says otherwise. */
    void addTo (juce::Component& footer);

    /** Shows or hides every control of the group. */
    void setShown (bool shown);

    /** Appends the controls to the row, in their order on screen. */
    void addToRow (FooterRow& row);

    /** Copies the current theme's colours into every control. */
    void applyThemeColours();

    /** Registers `listener` for mouse events on every control that shows a hint. */
    void addHoverListener (juce::MouseListener& listener);

    /** The hover hint of one of the group's controls; nothing for any other component. */
    std::optional<HintManager::HintContent> hintFor (const juce::Component& control) const;

private:
    // Only the group touches its controls; the tests' probe is the one exception.
    friend struct FooterControls;

    VerticalDivider waterfallDivider;
    DropdownPill fftSizePill;
    DropdownPill colourSchemePill;
    DropdownPill scrollSpeedPill;
    ToggleButton sharpButton;

    DisplayState& state;
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (FooterWaterfallGroup)
};

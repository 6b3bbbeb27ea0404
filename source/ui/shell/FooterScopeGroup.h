#pragma once

#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterRow.h"

#include <array>
#include <functional>
#include <optional>

/** The footer's display controls: FREEZE for both views, HOLD for the spectrum, and the
    oscilloscope's vertical scale, sync, time division (host sync) or free window (free
    running) and SPECTRAL, behind a divider of their own.

    It owns these controls and shows their values from the editor's `DisplayState`, following
    it; a click or a choice writes the model, which the views' binders follow. The footer shows
    the controls as its own children and places them in its row. The model is kept by reference
    and must outlive the group. Message thread.
*/
class FooterScopeGroup
{
public:
    explicit FooterScopeGroup (DisplayState& state);

    /** The sync mode swapped the time division pill for the free window pill, or back: the
        controls shown and their places change. */
    std::function<void()> onLayoutChanged;

    //==============================================================================
    /** Makes the controls children of `footer`: FREEZE, HOLD and the divider shown, the
        oscilloscope's controls hidden until `updateVisibility` says otherwise. */
    void addTo (juce::Component& footer);

    /** Shows exactly the controls of the view (a `ViewMode`) and of the sync mode. */
    void updateVisibility (int viewMode);

    /** Appends the controls of the view (a `ViewMode`) and of the sync mode to the row. */
    void addToRow (FooterRow& row, int viewMode);

    /** Copies the current theme's colours into every control. */
    void applyThemeColours();

    /** Registers `listener` for mouse events on every control that shows a hint. */
    void addHoverListener (juce::MouseListener& listener);

    /** The hover hint of one of the group's controls; nothing for any other component. */
    std::optional<HintManager::HintContent> hintFor (const juce::Component& control) const;

private:
    // Only the group touches its controls; the tests' probe is the one exception.
    friend struct FooterControls;

    ToggleButton freezeButton;
    ToggleButton holdButton;
    VerticalDivider scopeDivider;
    DropdownPill verticalScalePill;
    DropdownPill syncPill;
    DropdownPill timeDivisionPill;
    DropdownPill freeWindowPill;
    ToggleButton spectralButton;

    bool isFreeRunning() const noexcept;

    DisplayState& state;
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (FooterScopeGroup)
};

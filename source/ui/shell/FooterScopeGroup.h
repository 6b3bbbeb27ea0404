#pragma once

#include "ui/common/DisplayState.h"
#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterRow.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumControls.h"

#include <array>
#include <functional>
#include <optional>

/** The footer's display controls: FREEZE for both views, HOLD for the spectrum, and the
    oscilloscope's vertical scale, sync, time division (host sync) or free window (free
    running) and SPECTRAL, behind a divider of their own.

    It owns these controls, shows their values from the editor's `DisplayState` and drives the
    two views through their controls interfaces whenever the model changes; a click writes the
    model. The footer shows the controls as its own children and places them in its row. The
    model and both views are kept by reference and must outlive the group. Message thread.
*/
class FooterScopeGroup : private DisplayState::Listener
{
public:
    FooterScopeGroup (DisplayState& state, ISpectrumControls& spectrum, IOscilloscopeControls& scope);
    ~FooterScopeGroup() override;

    /** The sync mode swapped the time division pill for the free window pill, or back: the
        controls shown and their places change. */
    std::function<void()> onLayoutChanged;

    /** Oscilloscope vertical scale by pill index. */
    static constexpr std::array<float, 5> verticalScales {0.5f, 0.75f, 1.0f, 2.0f, 5.0f};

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

    /** The oscilloscope comes into view: it gets the scale the pill shows again. */
    void reapplyVerticalScale();

    //==============================================================================
    // A choice as a click or a menu makes it: into the model, which the group follows. An index
    // outside its list is ignored.

    /** The vertical scale pill (0..4, `verticalScales`). */
    void setVerticalScaleIndex (int index);
    /** The sync pill: 0 host, 1 free running. */
    void setSyncMode (int index);
    /** The time division pill (0..7). */
    void setTimeDivisionIndex (int index);
    /** The free window pill (0..5). */
    void setFreeWindowIndex (int index);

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

    void displayValueChanged (DisplayState::Value which) override;
    bool isFreeRunning() const noexcept;

    DisplayState& state;
    ISpectrumControls& spectrumControls;
    IOscilloscopeControls& scopeControls;

    JUCE_DECLARE_NON_COPYABLE (FooterScopeGroup)
};

#pragma once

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

    It owns these controls and drives the two views through their controls interfaces; the
    footer shows the controls as its own children and places them in its row. Both views are
    kept by reference and must outlive the group. Message thread.
*/
class FooterScopeGroup
{
public:
    FooterScopeGroup (ISpectrumControls& spectrum, IOscilloscopeControls& scope);

    /** FREEZE's new state, after both views were frozen or resumed. */
    std::function<void (bool)> onFreezeChanged;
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
    // Each operation shows the state on its control (without a click) and drives what the
    // control drives, exactly as a click would.

    /** FREEZE: both views frozen or running, then `onFreezeChanged`. */
    void setFrozen (bool frozen);
    bool isFrozen() const noexcept;

    /** HOLD: the spectrum's infinite peak hold, set only when it differs (a change clears the
        held curves). */
    void setInfinitePeak (bool hold);
    bool isInfinitePeak() const noexcept;

    /** SPECTRAL: the oscilloscope's spectral colouring. */
    void setSpectralColouring (bool on);
    bool isSpectralColouring() const noexcept;

    /** The vertical scale pill (0..4, `verticalScales`); other indexes are ignored. */
    void setVerticalScaleIndex (int index);
    int getVerticalScaleIndex() const noexcept;

    /** The sync pill: 0 host, 1 free running; swaps the time division pill for the free
        window pill and calls `onLayoutChanged`. Other indexes are ignored. */
    void setSyncMode (int index);
    int getSyncMode() const noexcept;

    /** The time division pill (0..7); other indexes are ignored. */
    void setTimeDivisionIndex (int index);
    int getTimeDivisionIndex() const noexcept;

    /** The free window pill (0..5); other indexes are ignored. */
    void setFreeWindowIndex (int index);
    int getFreeWindowIndex() const noexcept;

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

    ISpectrumControls& spectrumControls;
    IOscilloscopeControls& scopeControls;

    JUCE_DECLARE_NON_COPYABLE (FooterScopeGroup)
};

#pragma once

#include "ui/common/HintManager.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterRow.h"

#include <functional>
#include <optional>

/** The footer's waterfall controls, shown only with the waterfall: the FFT size, scroll speed
    and colour scheme pills and SHARP, behind a divider of their own.

    It owns these controls; their values leave through the callbacks, which the footer fills
    and which are called only when set. The footer shows the controls as its own children and
    places them in its row. Message thread.
*/
class FooterWaterfallGroup
{
public:
    FooterWaterfallGroup();

    /** FFT-size pill index 0..2 ("2k", "4k", "8k"), passed on unchecked. */
    std::function<void (int)> onFftSizeChanged;
    /** Colour-scheme pill index 0..3, passed on unchecked. */
    std::function<void (int)> onColourSchemeChanged;
    /** Scroll-speed pill index 0..3, passed on unchecked. */
    std::function<void (int)> onScrollSpeedChanged;
    /** SHARP's new state. */
    std::function<void (bool)> onSharpenChanged;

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

    //==============================================================================
    /** Each shows the value on its control (an index outside its list is left unshown) and
        passes it to its callback, as a choice in its menu or a click does. */
    void setFftSizeIndex (int index);
    int getFftSizeIndex() const noexcept;
    void setScrollSpeedIndex (int index);
    int getScrollSpeedIndex() const noexcept;
    void setColourSchemeIndex (int index);
    int getColourSchemeIndex() const noexcept;
    void setSharpen (bool sharp);
    bool isSharpen() const noexcept;

private:
    // Only the group touches its controls; the tests' probe is the one exception.
    friend struct FooterControls;

    VerticalDivider waterfallDivider;
    DropdownPill fftSizePill;
    DropdownPill colourSchemePill;
    DropdownPill scrollSpeedPill;
    ToggleButton sharpButton;

    JUCE_DECLARE_NON_COPYABLE (FooterWaterfallGroup)
};

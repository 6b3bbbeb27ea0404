#pragma once

#include "core/ReferenceSource.h"
#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/FooterHoverHints.h"
#include "ui/shell/FooterRow.h"

#include <array>
#include <functional>
#include <optional>

/** The reference pill's text: "REF", two blanks and the name cut to six characters plus "..."
    when it has more than nine, padded with blanks to nine; always 14 characters (code points),
    so the pill keeps its width in the monospaced font. */
juce::String makeReferenceLabel (const juce::String& name);

/** The footer's reference controls, shown in every view behind a divider of their own: REF,
    which opens the reference panel and names where the reference comes from, and GHOST, whose
    body shows the reference trace on both views and whose speaker listens to the reference.

    It owns these controls. The trace switch, the panel's open state and whether a reference
    exists are the editor's `DisplayState`'s: the group shows them, follows them and writes the
    first two on a click (the views' binders take them from the model). Listening leaves through
    the callback, which the footer fills and which is called only when set. The footer shows the
    controls as its own children and places them in its row. The model is kept by reference and
    must outlive the group. Message thread.
*/
class FooterReferenceGroup
{
public:
    explicit FooterReferenceGroup (DisplayState& state);

    /** GHOST's speaker zone clicked; argument: the new listening state. */
    std::function<void (bool)> onListenChanged;

    //==============================================================================
    /** Makes the controls visible children of `footer`. */
    void addTo (juce::Component& footer);

    /** Shows every control of the group: they belong to every view. */
    void showAll();

    /** Appends the controls to the row, in their order on screen. */
    void addToRow (FooterRow& row);

    /** Copies the current theme's colours into every control. */
    void applyThemeColours();

    /** Registers `listener` for mouse events on every control that shows a hint. */
    void addHoverListener (juce::MouseListener& listener);

    /** REF's hover hint, which says whether a reference can be loaded or is there; nothing for
        any other component. */
    std::optional<HintManager::HintContent> hintFor (const juce::Component& control) const;

    /** GHOST's hover hint for the zone under `x` (its speaker or its body); nothing for any
        other component. */
    std::optional<FooterHoverHints::ZonedHint> zonedHintFor (const juce::Component& control, int x) const;

    //==============================================================================
    /** REF's icon and text for the source; the file name shows only while a reference is
        available and comes from the file. The caller lays the row out again. */
    void setSource (ReferenceSource source, const juce::String& fileName);

    /** Whether a reference signal exists, as the model holds it: REF's mark and hint follow it. */
    bool isAvailable() const { return state.get (DisplayValues::referenceAvailable); }

    /** GHOST's listening mark. */
    void setListening (bool listening);
    bool isListening() const noexcept;

    /** REF's click: flips the model's reference panel. */
    void togglePanel();

private:
    // Only the group touches its controls; the tests' probe is the one exception.
    friend struct FooterControls;

    ToggleButton refButton;
    ToggleButton ghostButton;
    VerticalDivider referenceDivider;

    void buildGhostPill();
    void onGhostSpeakerClicked();
    DisplayState& state;
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (FooterReferenceGroup)
};

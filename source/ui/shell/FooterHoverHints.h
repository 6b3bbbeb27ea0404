#pragma once

#include "ui/common/HintManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The footer's hover hints: the control under the mouse pushes its hint into the editor's
    `HintManager`, and leaving it takes the hint away. A control either has one hint, or (the
    speaker pills) a hint per zone under the mouse, pushed again only when the zone changes, so
    moving within a zone leaves the hint bar alone.

    The footer answers which hint a control has through the two lookups and passes on the mouse
    events of its controls. Without a `HintManager` nothing is pushed. Message thread.
*/
class FooterHoverHints
{
public:
    /** The zones of a speaker pill. */
    static constexpr int speakerZone = 0;
    static constexpr int bodyZone = 1;

    /** A zone's hint. */
    struct ZonedHint
    {
        int zone;
        HintManager::HintContent content;
    };

    /** The one hint of a control; nothing for a control without one. */
    using FixedLookup = std::function<std::optional<HintManager::HintContent> (const juce::Component&)>;
    /** The hint of a zoned control for the zone at x (the control's own units); nothing for a
        control without zones. */
    using ZonedLookup = std::function<std::optional<ZonedHint> (const juce::Component&, int)>;

    FooterHoverHints (FixedLookup fixedHintLookup, ZonedLookup zonedHintLookup);

    /** Where the hints go (not owned; null stops them). */
    void setHintManager (HintManager* manager) noexcept { hintManager = manager; }

    /** The mouse came onto `control` at x: its zone's hint, or its one hint. */
    void controlEntered (const juce::Component& control, int x);
    /** The mouse moved on `control` to x: a zoned control's hint, when the zone changed. */
    void controlMoved (const juce::Component& control, int x);
    /** The mouse left a control: its hint goes. */
    void controlLeft();

    /** The next move pushes its zone's hint even when the zone is the same (the hints' text
        changed meanwhile). */
    void forgetZone() noexcept { hoveredControl = nullptr; }

private:
    void pushZoneHint (const juce::Component& control, const ZonedHint& hint);
    void pushHint (const HintManager::HintContent& content);

    FixedLookup fixedLookup;
    ZonedLookup zonedLookup;

    HintManager* hintManager = nullptr;
    HintManager::Handle hoverHint;
    const juce::Component* hoveredControl = nullptr;
    int hoveredZone = -1;
};

/*
 * Routes the footer's mouse events to hints: entering pushes a zoned or fixed hint, moving pushes
 * again only when the zone changes, and leaving drops the held handle and forgets the control and
 * zone.
 */
#include "ui/shell/FooterHoverHints.h"

FooterHoverHints::FooterHoverHints (FixedLookup fixedHintLookup, ZonedLookup zonedHintLookup)
    : fixedLookup (std::move (fixedHintLookup)), zonedLookup (std::move (zonedHintLookup))
{
}

void FooterHoverHints::controlEntered (const juce::Component& control, int x)
{
    if (hintManager == nullptr)
        return;

    // The zoned lookup is asked first; a fixed hint is looked up only for a control without zones.
    if (const auto zoned = zonedLookup (control, x))
        pushZoneHint (control, *zoned);
    else if (const auto fixed = fixedLookup (control))
        pushHint (*fixed);
}

void FooterHoverHints::controlMoved (const juce::Component& control, int x)
{
    if (hintManager == nullptr)
        return;

    if (const auto zoned = zonedLookup (control, x))
        pushZoneHint (control, *zoned);
}

void FooterHoverHints::controlLeft()
{
    if (hintManager == nullptr)
        return;

    hoverHint = HintManager::Handle();
    // Forgetting the control means re-entering the same zone pushes its hint again.
    hoveredControl = nullptr;
    hoveredZone = -1;
}

void FooterHoverHints::pushZoneHint (const juce::Component& control, const ZonedHint& hint)
{
    if (&control == hoveredControl && hint.zone == hoveredZone)
        return;

    hoveredControl = &control;
    hoveredZone = hint.zone;
    pushHint (hint.content);
}

void FooterHoverHints::pushHint (const HintManager::HintContent& content)
{
    hoverHint = hintManager->push (content.keys, content.text, HintManager::hoverPriority);
}

/*
 * Gives tests direct references to the controls inside a FooterBar, including those owned by its
 * reference, scope and waterfall groups, so a test can click a toggle or open a pill and then
 * check the footer's state. The constructor binds every reference once, from the footer it is
 * given. No control is copied, so a probe is only usable while that footer is alive. controlsOf is
 * a shorthand that builds the probe and returns it by value.
 */
#pragma once

#include "ui/shell/FooterBar.h"

/** The footer's controls, for tests that click them as a user would or check what they show.
    The footer and its control groups keep them private (everything else goes through the
    footer's operations); this probe is the one exception they admit. */
struct FooterControls
{
    /* Each reference is bound straight to the member it names, reaching through the group that
       owns it where there is one. The initialisers follow the same order as the fields, which is
       the order in which members are actually initialised. */
    explicit FooterControls (FooterBar& footer)
        : viewPill (footer.viewPill)
        , viewDivider (footer.viewDivider)
        , channelPill (footer.channelPill)
        , midButton (footer.midButton)
        , sideButton (footer.sideButton)
        , channelDivider (footer.channelDivider)
        , refButton (footer.referenceGroup.refButton)
        , ghostButton (footer.referenceGroup.ghostButton)
        , referenceDivider (footer.referenceGroup.referenceDivider)
        , freezeButton (footer.scopeGroup.freezeButton)
        , holdButton (footer.scopeGroup.holdButton)
        , scopeDivider (footer.scopeGroup.scopeDivider)
        , verticalScalePill (footer.scopeGroup.verticalScalePill)
        , syncPill (footer.scopeGroup.syncPill)
        , timeDivisionPill (footer.scopeGroup.timeDivisionPill)
        , freeWindowPill (footer.scopeGroup.freeWindowPill)
        , spectralButton (footer.scopeGroup.spectralButton)
        , waterfallDivider (footer.waterfallGroup.waterfallDivider)
        , fftSizePill (footer.waterfallGroup.fftSizePill)
        , colourSchemePill (footer.waterfallGroup.colourSchemePill)
        , scrollSpeedPill (footer.waterfallGroup.scrollSpeedPill)
        , sharpButton (footer.waterfallGroup.sharpButton)
        , lufsButton (footer.lufsButton)
        , stereoButton (footer.stereoButton)
    {
    }

    /* Grouped by owner: the first six come from the footer itself, then come the reference
       group's, the scope group's and the waterfall group's, and the last two come from the footer
       again. */
    DropdownPill& viewPill;
    VerticalDivider& viewDivider;
    DropdownPill& channelPill;
    ToggleButton& midButton;
    ToggleButton& sideButton;
    VerticalDivider& channelDivider;
    ToggleButton& refButton;
    ToggleButton& ghostButton;
    VerticalDivider& referenceDivider;
    ToggleButton& freezeButton;
    ToggleButton& holdButton;
    VerticalDivider& scopeDivider;
    DropdownPill& verticalScalePill;
    DropdownPill& syncPill;
    DropdownPill& timeDivisionPill;
    DropdownPill& freeWindowPill;
    ToggleButton& spectralButton;
    VerticalDivider& waterfallDivider;
    DropdownPill& fftSizePill;
    DropdownPill& colourSchemePill;
    DropdownPill& scrollSpeedPill;
    ToggleButton& sharpButton;
    ToggleButton& lufsButton;
    ToggleButton& stereoButton;
};

/* Copies of the probe hold the same references, so a returned probe still points at this footer's
   own controls and becomes invalid once the footer is destroyed. */
inline FooterControls controlsOf (FooterBar& footer)
{
    return FooterControls (footer);
}

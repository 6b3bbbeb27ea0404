#pragma once

#include "ui/shell/FooterBar.h"

/** The footer's controls, for tests that click them as a user would or check what they show.
    The footer keeps them private (everything else goes through its operations); this probe is
    the one exception it admits. */
struct FooterControls
{
    explicit FooterControls (FooterBar& footer)
        : viewPill (footer.viewPill),
          viewDivider (footer.viewDivider),
          channelPill (footer.channelPill),
          midButton (footer.midButton),
          sideButton (footer.sideButton),
          channelDivider (footer.channelDivider),
          refButton (footer.refButton),
          ghostButton (footer.ghostButton),
          referenceDivider (footer.referenceDivider),
          freezeButton (footer.freezeButton),
          holdButton (footer.holdButton),
          scopeDivider (footer.scopeDivider),
          verticalScalePill (footer.verticalScalePill),
          syncPill (footer.syncPill),
          timeDivisionPill (footer.timeDivisionPill),
          freeWindowPill (footer.freeWindowPill),
          spectralButton (footer.spectralButton),
          waterfallDivider (footer.waterfallDivider),
          fftSizePill (footer.fftSizePill),
          colourSchemePill (footer.colourSchemePill),
          scrollSpeedPill (footer.scrollSpeedPill),
          sharpButton (footer.sharpButton),
          lufsButton (footer.lufsButton),
          stereoButton (footer.stereoButton)
    {
    }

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

inline FooterControls controlsOf (FooterBar& footer)
{
    return FooterControls (footer);
}

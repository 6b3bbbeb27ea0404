#pragma once

#include "ui/shell/HintBar.h"

/** The hint bar's five pills, for tests that pick an item as a user would or check what they
    show. The bar keeps them private (they follow the display model); this probe is the one
    exception it admits. */
struct HintBarPills
{
    explicit HintBarPills (HintBar& bar)
        : fftSizePill (bar.fftSizePill)
        , overlapPill (bar.overlapPill)
        , decayPill (bar.decayPill)
        , slopePill (bar.slopePill)
        , smoothingPill (bar.smoothingPill)
    {
    }

    DropdownPill& fftSizePill;
    DropdownPill& overlapPill;
    DropdownPill& decayPill;
    DropdownPill& slopePill;
    DropdownPill& smoothingPill;
};

inline HintBarPills pillsOf (HintBar& bar)
{
    return HintBarPills (bar);
}

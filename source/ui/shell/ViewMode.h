#pragma once

/** The analysis view the editor shows. Passed around and stored as a plain int (the display
    state's "viewMode"); readers treat any other value as the spectrum. */
enum ViewMode : int
{
    spectrumView = 0,
    oscilloscopeView = 1,
    waterfallView = 2
};

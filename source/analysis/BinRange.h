#pragma once

/** The first and last FFT bin (inclusive) averaged into one smoothed output bin. */
struct BinRange
{
    int lo = 0;
    int hi = 0;
};

#pragma once

/** How the processing chain splits the stereo signal into a primary and a secondary part.
    Stored and passed around as a plain int; any value outside 1..3 behaves as midSide. */
enum class ChannelMode : int
{
    midSide = 0,        ///< primary mid (L+R)/2, secondary side (L-R)/2
    leftRight = 1,      ///< primary left, secondary right
    tonalTransient = 2, ///< primary transient share, secondary tonal share
    monoSum = 3         ///< primary the whole signal, no secondary part
};

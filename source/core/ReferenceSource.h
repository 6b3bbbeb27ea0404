#pragma once

/** Where the reference signal comes from. */
enum ReferenceSource : int
{
    /** The host's sidechain input. */
    sidechainReference = 0,
    /** The loop of the loaded reference file. */
    fileReference = 1
};

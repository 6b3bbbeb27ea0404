#pragma once

/** Mid and side peak levels of the last processed block, for the stereo meters. */
class IPeakLevelSource
{
public:
    virtual ~IPeakLevelSource() = default;

    /** Peak of (L+R)/2 over the last processed block, dBFS; -100 for silence. Any thread. */
    virtual float getMidPeakDb() const = 0;

    /** Peak of (L-R)/2 over the last processed block, dBFS; -100 for silence. Any thread. */
    virtual float getSidePeakDb() const = 0;
};

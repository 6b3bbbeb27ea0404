#pragma once

#include <cstdint>

/** Where the performance display reads the time: the processor time the whole process has
    used and a monotonic wall clock. The system's clock reads the operating system; tests put
    in a clock they move by hand. Message thread.
*/
class IProcessCpuClock
{
public:
    virtual ~IProcessCpuClock() = default;

    /** Kernel plus user time used by every thread of the process, in seconds. Returns false
        (and leaves `seconds` alone) when the system cannot tell. */
    virtual bool readProcessCpuSeconds (double& seconds) = 0;

    /** A monotonic clock in nanoseconds. */
    virtual int64_t nowNanoseconds() = 0;
};

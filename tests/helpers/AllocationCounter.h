#pragma once

#include <cstddef>

/** Counts heap allocations made on the calling thread while an instance lives.

    The test binary replaces the global operator new; the count is per thread
    so that JUCE's own threads cannot disturb a measurement.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    /** Allocations made on this thread since construction. */
    std::size_t count() const;

private:
    std::size_t start;
};

#pragma once

#if TESSARIN_USE_FFTW

#include <juce_events/juce_events.h>

#include <fftw3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/** Forward real-to-complex FFTW plans of 2^8 .. 2^16 points, shared by every spectrum engine
    of the process.

    A measured plan (FFTW_MEASURE) runs these sizes about 1.7 times faster than the estimated
    one the framework's FFT makes, but measuring takes up to a second for the largest size. So a
    request is served at once with an estimated plan, and a background thread measures the
    sizes asked for once the requests have been quiet for a while (an editor builds all its
    engines in one go); later requests get the measured plan. Each size is measured once per
    process.

    The plans are out-of-place and aligned: run them with fftwf_execute_dft_r2c on buffers from
    fftwf_alloc_real (input, 2^order floats) and fftwf_alloc_complex (output, 2^(order-1) + 1
    values). FFTW's planner is made thread-safe, so the framework's own FFTW planning on the
    message thread cannot race the measuring thread.

    Deleted at shutdown (before the module is unloaded), which stops the thread; engines must
    not outlive it.
*/
class FftwPlanCache final : private juce::DeletedAtShutdown
{
public:
    static constexpr int minOrder = 8;
    static constexpr int maxOrder = 16;

    /** The process-wide cache, created on first use. Not the audio thread. */
    static FftwPlanCache& getInstance();

    /** quietTime: how long no new size must have been asked for before measuring starts. */
    explicit FftwPlanCache (std::chrono::milliseconds quietTime);
    ~FftwPlanCache() override;

    /** The best plan ready now for 2^order points (order clamped to 8..16). Returns at once
        when a plan of that size exists, else makes the estimated plan (a few milliseconds,
        and only the first time a size is used: the thread prepares the others beforehand).
        The first request of a size also queues its measurement. Never waits for a
        measurement. Any thread but the audio thread.
    */
    fftwf_plan getForwardPlan (int order);

    bool hasMeasuredPlan (int order) const noexcept;

    /** True when every size asked for so far has its measured plan, i.e. the background
        thread has nothing left to measure. Any thread. */
    bool hasMeasuredAllRequested() const noexcept;

    /** Blocks until the measured plan of that size exists, measuring without the quiet time
        (benchmarks and tests). Not the message thread of a running editor. */
    void waitForMeasuredPlan (int order);

    JUCE_DECLARE_NON_COPYABLE (FftwPlanCache)

private:
    struct Slot
    {
        std::atomic<fftwf_plan> estimated {nullptr};
        std::atomic<fftwf_plan> measured {nullptr};
        std::atomic<bool> wanted {false}; // asked for: to be measured
    };

    static int toIndex (int order) noexcept;
    Slot& slotFor (int order) noexcept { return slots[static_cast<size_t> (toIndex (order))]; }
    const Slot& slotFor (int order) const noexcept { return slots[static_cast<size_t> (toIndex (order))]; }

    void requestMeasurement (int order);
    void ensureEstimated (int order);
    void run();
    int takeOrderToMeasure (std::unique_lock<std::mutex>& lock);
    static fftwf_plan makePlan (int order, unsigned flags);

    const std::chrono::milliseconds quietTime;
    std::array<Slot, maxOrder - minOrder + 1> slots;

    // Guards setting the wanted flags, the request time, `urgent`, `quit` and starting the thread.
    // Never held while FFTW measures, so no request waits for a measurement.
    std::mutex mutex;
    // Serialises making estimated plans, so a size is never planned twice.
    std::mutex estimateMutex;
    std::condition_variable wakeUp, measured;
    std::chrono::steady_clock::time_point lastNewRequest;
    bool urgent = false;
    bool quit = false;
    std::thread worker;
};

#endif

/*
 * Implements the process-wide plan cache. getForwardPlan hands out a size's measured plan when one
 * exists, otherwise an estimated one made on demand under estimateMutex, and marks the size
 * wanted. The first wanted size starts a worker thread. The worker estimates every size, waits
 * until no new size has been asked for during quietTime (or until waitForMeasuredPlan sets
 * urgent), then measures the wanted sizes one at a time and publishes each through the slot's
 * atomic and the measured condition. The destructor sets quit, wakes and joins the worker, then
 * destroys every plan.
 */
#include "analysis/FftwPlanCache.h"

#if TESSARIN_USE_FFTW

#include <algorithm>

namespace
{
// Guards creating and clearing the singleton pointer; the destructor clears it only while it still
// points at that cache.
std::mutex instanceMutex;
FftwPlanCache* instance = nullptr;

// Long enough for an editor to build all its views (each asks for its sizes) before the
// first measurement starts competing with them for the CPU and FFTW's planner.
constexpr std::chrono::milliseconds defaultQuietTime {2000};

// Scratch arrays used only while planning and freed when makePlan returns; out holds size / 2 + 1
// complex values, e.g. 4097 at order 13.
struct FftwBuffers
{
    explicit FftwBuffers (int size)
        : in (fftwf_alloc_real (static_cast<size_t> (size)))
        , out (fftwf_alloc_complex (static_cast<size_t> (size / 2 + 1)))
    {
    }
    ~FftwBuffers()
    {
        fftwf_free (in);
        fftwf_free (out);
    }
    float* in;
    fftwf_complex* out;
};
} // namespace

FftwPlanCache& FftwPlanCache::getInstance()
{
    const std::lock_guard<std::mutex> lock (instanceMutex);
    if (instance == nullptr)
        instance = new FftwPlanCache (defaultQuietTime);
    return *instance;
}

FftwPlanCache::FftwPlanCache (std::chrono::milliseconds quietTime_) : quietTime (quietTime_)
{
    // Installs FFTW's own planner lock, which the framework's FFTW calls then take as well. It
    // must happen before a second thread plans, and only a cache ever starts one.
    static std::once_flag installed;
    std::call_once (installed, [] { fftwf_make_planner_thread_safe(); });
}

FftwPlanCache::~FftwPlanCache()
{
    {
        // quit is set under the worker's mutex, which it checks before each wait, so the
        // notification below cannot be missed and leave the worker asleep.
        const std::lock_guard<std::mutex> lock (mutex);
        quit = true;
    }
    wakeUp.notify_all();
    measured.notify_all();

    // Plans are destroyed only after the join, so the worker can no longer store one into a slot
    // being emptied.
    if (worker.joinable())
        worker.join();

    for (auto& slot : slots)
        for (auto* plan : {&slot.estimated, &slot.measured})
            if (auto* p = plan->exchange (nullptr))
                fftwf_destroy_plan (p);

    const std::lock_guard<std::mutex> lock (instanceMutex);
    if (instance == this)
        instance = nullptr;
}

int FftwPlanCache::toIndex (int order) noexcept
{
    // Out-of-range orders share the end slots: order 20 gives index 8 (order 16), order 3 gives
    // index 0.
    return std::clamp (order, minOrder, maxOrder) - minOrder;
}

fftwf_plan FftwPlanCache::getForwardPlan (int order)
{
    auto& slot = slotFor (order);

    // The unlocked check keeps the usual call free of the mutex; requestMeasurement checks again
    // under it.
    if (!slot.wanted.load (std::memory_order_acquire))
        requestMeasurement (order);

    if (auto* plan = slot.measured.load (std::memory_order_acquire))
        return plan;

    ensureEstimated (order);
    return slot.estimated.load (std::memory_order_acquire);
}

bool FftwPlanCache::hasMeasuredPlan (int order) const noexcept
{
    return slotFor (order).measured.load (std::memory_order_acquire) != nullptr;
}

bool FftwPlanCache::hasMeasuredAllRequested() const noexcept
{
    return std::none_of (slots.begin(), slots.end(),
                         [] (const Slot& slot)
                         {
                             return slot.wanted.load (std::memory_order_acquire) &&
                                    slot.measured.load (std::memory_order_acquire) == nullptr;
                         });
}

void FftwPlanCache::waitForMeasuredPlan (int order)
{
    getForwardPlan (order);
    auto& slot = slotFor (order);

    std::unique_lock<std::mutex> lock (mutex);
    urgent = true;
    wakeUp.notify_all();
    // measured is notified after each stored plan and at shutdown, so this wait also ends on quit,
    // possibly with no measured plan.
    measured.wait (lock, [&] { return quit || slot.measured.load (std::memory_order_acquire) != nullptr; });
}

void FftwPlanCache::requestMeasurement (int order)
{
    const std::lock_guard<std::mutex> lock (mutex);
    auto& slot = slotFor (order);

    // Relaxed is enough here because wanted is only ever set while mutex is held.
    if (slot.wanted.load (std::memory_order_relaxed) || quit)
        return;

    slot.wanted.store (true, std::memory_order_release);
    // Each new size restarts the quiet period, so a burst of requests is measured only once the
    // last one is quietTime old.
    lastNewRequest = std::chrono::steady_clock::now();

    if (!worker.joinable())
        worker = std::thread ([this] { run(); });

    wakeUp.notify_all();
}

void FftwPlanCache::ensureEstimated (int order)
{
    auto& slot = slotFor (order);
    if (slot.estimated.load (std::memory_order_acquire) != nullptr)
        return;

    // Checked again under the lock, so a caller that waited here finds the first caller's plan and
    // plans nothing.
    const std::lock_guard<std::mutex> lock (estimateMutex);
    if (slot.estimated.load (std::memory_order_relaxed) == nullptr)
        slot.estimated.store (makePlan (std::clamp (order, minOrder, maxOrder), FFTW_ESTIMATE),
                              std::memory_order_release);
}

fftwf_plan FftwPlanCache::makePlan (int order, unsigned flags)
{
    const auto size = 1 << order;
    FftwBuffers scratch (size);
    // Measuring overwrites the arrays; the plan keeps neither (callers pass their own buffers).
    return fftwf_plan_dft_r2c_1d (size, scratch.in, scratch.out, flags);
}

void FftwPlanCache::run()
{
    // Every size gets its estimated plan first (a few milliseconds in all), so that an FFT-size
    // change never has to plan while a measurement holds FFTW's planner lock.
    for (int order = minOrder; order <= maxOrder; ++order)
        ensureEstimated (order);

    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        const auto order = takeOrderToMeasure (lock);
        if (order < 0)
            return;

        // The mutex is released while FFTW measures, so requests and waiters never block on it;
        // only this thread measures, so no size is measured twice.
        lock.unlock();
        auto* plan = makePlan (order, FFTW_MEASURE);
        lock.lock();

        slotFor (order).measured.store (plan, std::memory_order_release);
        measured.notify_all();
    }
}

int FftwPlanCache::takeOrderToMeasure (std::unique_lock<std::mutex>& lock)
{
    for (;;)
    {
        if (quit)
            return -1;

        int pending = -1;
        // Scanning downwards leaves pending at the smallest wanted unmeasured order, so smaller
        // sizes are measured first.
        for (int order = maxOrder; order >= minOrder; --order)
            if (slotFor (order).wanted.load (std::memory_order_relaxed) && !hasMeasuredPlan (order))
                pending = order;

        if (pending < 0)
        {
            // urgent is cleared only once nothing is pending, so one waitForMeasuredPlan call
            // hurries every queued size.
            urgent = false;
            wakeUp.wait (lock);
            continue;
        }

        const auto due = lastNewRequest + quietTime;
        if (urgent || std::chrono::steady_clock::now() >= due)
            return pending;

        // A new request can wake this early; it moves lastNewRequest, and the next pass computes a
        // later due.
        wakeUp.wait_until (lock, due);
    }
}

#endif

/*
 * Counts heap calls on the threads that opted in and keeps the stacks of the first ones. On glibc
 * builds without sanitizers, the C allocator's entry points are redefined here: each one calls
 * `note`, then forwards to glibc's own allocator. `note` counts only on a thread whose
 * thread-local flag `watchThisThread` has set. Each counted call takes the next index from one
 * shared atomic counter, and the first `maxStacks` indices also store a backtrace in a shared
 * array. `reset`, `count` and `stacks` read or clear that shared state.
 */
#include "HeapCallCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The replacement is built only for glibc without the address or thread sanitizer; otherwise every
// function here only keeps the flag and the counter.
#define TESSARIN_HEAP_SHIM 1
#include <execinfo.h>
#else
#define TESSARIN_HEAP_SHIM 0
#endif

namespace HeapCallCounter
{
namespace
{
// Plain thread-locals of the executable: reading them never allocates.
thread_local bool watched = false;
#if TESSARIN_HEAP_SHIM
// Guards against re-entry: without it, an allocation made inside `backtrace` would call `note`
// again and recurse.
thread_local bool inShim = false; // backtrace may allocate on its first use
#endif
std::atomic<std::size_t> calls {0};
Stack recorded[maxStacks];
} // namespace

#if TESSARIN_HEAP_SHIM
void note() noexcept
{
    if (!watched || inShim)
        return;

    inShim = true;
    // Each call gets its own slot from the counter. The 600th call gets index 599, which is still
    // counted but is past the 512 slots, so it records no stack.
    const auto index = calls.fetch_add (1, std::memory_order_relaxed);
    if (index < (std::size_t) maxStacks)
        recorded[index].depth = backtrace (recorded[index].frames, maxDepth);
    inShim = false;
}
#endif

bool isAvailable()
{
    return TESSARIN_HEAP_SHIM != 0;
}

void watchThisThread()
{
#if TESSARIN_HEAP_SHIM
    // The unwinder loads on its first use, which allocates: never on a watched call.
    void* frames[4];
    // This first call happens before `watched` is set, so any allocation it makes is not counted.
    backtrace (frames, 4);
#endif
    watched = true;
}

void stopWatchingThisThread()
{
    watched = false;
}

void reset()
{
    calls = 0;
}

std::size_t count()
{
    return calls.load();
}

std::vector<Stack> stacks()
{
    // The count can exceed the number of slots, so at most `maxStacks` stacks are copied.
    const auto n = std::min (count(), (std::size_t) maxStacks);
    return std::vector<Stack> (recorded, recorded + n);
}
} // namespace HeapCallCounter

#if TESSARIN_HEAP_SHIM
// glibc's own allocator, under the names it exports for exactly this use.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);

    void* malloc (std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        // A free of null is not counted, so `count` matches the header's definition of a call.
        if (p != nullptr)
            HeapCallCounter::note();
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        HeapCallCounter::note();
        // Counted even when rejected. The alignment must be a power of two and a multiple of the
        // pointer size: 24 fails the power-of-two test, and 4 fails the multiple test on 64-bit.
        // On either failure the error code is returned and `*result` is left untouched.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        auto* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    void* valloc (std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size)
    {
        HeapCallCounter::note();
        return __libc_pvalloc (size);
    }
}
#endif

#pragma once

#include <cstddef>
#include <vector>

/** Counts the C heap calls (malloc, calloc, realloc, free and the aligned forms) made on the
    threads that ask to be watched, and keeps the call stacks of the first ones. The test binary
    replaces the C library's allocator entry points with forwarders to glibc's own, so every heap
    call of the process passes here, those of a plug-in the tests load included, and whatever
    the caller (operator new, the framework's HeapBlock, a C library).

    Sanitizer builds keep their runtime's allocator and count nothing: `isAvailable` says so.
*/
namespace HeapCallCounter
{
constexpr int maxStacks = 512;
constexpr int maxDepth = 48;

/** A call stack, innermost frame first. */
struct Stack
{
    int depth = 0;
    void* frames[maxDepth] {};
};

/** False where the allocator cannot be replaced (sanitizers, a C library other than glibc). */
bool isAvailable();

/** Counts the calling thread's heap calls from now on, until `stopWatchingThisThread`. */
void watchThisThread();
void stopWatchingThisThread();

/** Forgets the calls and stacks counted so far. Not while a watched thread runs. */
void reset();

/** Heap calls counted since the last reset (frees of null pointers are not calls). */
std::size_t count();

/** The stacks of the first calls (up to maxStacks), in order. Not while a watched thread runs. */
std::vector<Stack> stacks();
} // namespace HeapCallCounter

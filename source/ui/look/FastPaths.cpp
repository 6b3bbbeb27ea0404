/*
 * Keeps the fast-path switches as one process-wide atomic bit mask, which starts with every path
 * on. uses() ANDs it with availableMask, so a renderer-bound path reads as off in a build without
 * the renderer internals even while its bit is set. set, restore and enabledMask all act on that
 * same mask.
 */
#include "ui/look/FastPaths.h"

namespace
{
constexpr unsigned availableMask =
    TESSARIN_RENDERER_INTERNALS ? FastPaths::all : FastPaths::all & ~FastPaths::rendererBound;
} // namespace

std::atomic<unsigned>& FastPaths::switches() noexcept
{
    static std::atomic<unsigned> mask {all};
    return mask;
}

bool FastPaths::uses (Path path) noexcept
{
    return (switches().load (std::memory_order_relaxed) & availableMask & path) != 0;
}

void FastPaths::set (unsigned mask, bool on) noexcept
{
    // Switching on ignores bits outside all; switching off clears only the given bits.
    if (on)
        switches().fetch_or (mask & all, std::memory_order_relaxed);
    else
        switches().fetch_and (~mask, std::memory_order_relaxed);
}

void FastPaths::restore (unsigned mask) noexcept
{
    switches().store (mask & all, std::memory_order_relaxed);
}

unsigned FastPaths::enabledMask() noexcept
{
    return switches().load (std::memory_order_relaxed);
}

const char* FastPaths::nameOf (Path path) noexcept
{
    switch (path)
    {
        case skinEnlargement:
            return "skinEnlargement";
        case smoothStretch:
            return "smoothStretch";
        case areaFill:
            return "areaFill";
        case opaqueBlit:
            return "opaqueBlit";
        case skinVeil:
            return "skinVeil";
        case sparseLayers:
            return "sparseLayers";
        case all:
        default:
            return "";
    }
}

#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Code that reads or writes the software renderer's own state (its target image, clip and
    transform) is built only against the framework release whose renderer it was written and
    tested for; with any other release the product draws through the framework alone. The build
    decides (cmake/FastPaths.cmake, which also prints the paths it has) and defines
    TESSARIN_RENDERER_INTERNALS as 1 or 0; the framework's own version is checked against it. */
#if !defined(TESSARIN_RENDERER_INTERNALS)
#error "TESSARIN_RENDERER_INTERNALS is defined by the build (cmake/FastPaths.cmake)"
#elif TESSARIN_RENDERER_INTERNALS &&                                                                         \
    !(JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5)
#error "The software renderer's internals are read only with the framework release they were written for"
#endif

/** The product's own drawing loops, each beside the framework drawing it stands in for, and
    which of them are used.

    Every one has a framework fallback that draws the same picture (within rounding), and every
    one can be switched off here, so that tests draw both ways in any build and the benchmarks
    measure what each one saves. All are on by default. All but one write only images the
    product owns; the one that reads the software renderer's state (rendererBound) is never on
    unless built against the framework release it was written for, and then only for a context
    that draws through the software renderer.

    The switches are for tests and benchmarks: the product itself never changes them.
    Any thread may read them; they are set while nothing paints.
*/
class FastPaths
{
public:
    enum Path : unsigned
    {
        /** The DnB colour field, enlarged into the skin's frame. */
        skinEnlargement = 1u << 0,
        /** The DnB colour field's smooth stretch, written into its own image. */
        smoothStretch = 1u << 1,
        /** The spectrum's area fills under its curves, written into its curve layer. */
        areaFill = 1u << 2,
        /** Opaque cached images (the waterfall's strips, the spectrum's frame) copied row by
            row into the window's image: reads the software renderer's state. */
        opaqueBlit = 1u << 3,
        /** The animated skin's frame made from the picture with the breathing veil blended over
            it, under an overlay whose colours are mixed with the veil's (else the framework
            draws the picture and fills the veil over everything). */
        skinVeil = 1u << 4,
        /** Cached grid layers blended by their visible runs (SparseLayer). */
        sparseLayers = 1u << 5,

        all = (1u << 6) - 1u
    };

    /** True when `path` is switched on and can run with the framework this was built with. */
    static bool uses (Path path) noexcept;

    /** Switches the paths in `mask` on or off, leaving the others as they are. */
    static void set (unsigned mask, bool on) noexcept;

    /** The paths switched on (a mask of Path values). */
    static unsigned enabledMask() noexcept;

    /** A path's short name, as benchmarks and tests print it ("veil", "areaFill", ...). */
    static const char* nameOf (Path path) noexcept;

    /** Paths that exist only with the renderer internals (see TESSARIN_RENDERER_INTERNALS). */
    static constexpr unsigned rendererBound = opaqueBlit;

    /** Sets a mask of paths for as long as it lives, then puts the previous mask back. */
    class ScopedSetting
    {
    public:
        ScopedSetting (unsigned mask, bool on) noexcept : previous (enabledMask()) { set (mask, on); }
        ~ScopedSetting() { restore (previous); }

        JUCE_DECLARE_NON_COPYABLE (ScopedSetting)

    private:
        unsigned previous;
    };

private:
    static void restore (unsigned mask) noexcept;
    static std::atomic<unsigned>& switches() noexcept;
};

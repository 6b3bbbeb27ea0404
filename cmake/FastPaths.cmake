# The product's own drawing loops (source/ui/look/FastPaths.h), and which of them this build has.
#
# All but the renderer-bound ones are plain loops over images the product owns and are always
# built. A renderer-bound one reads the software renderer's own state (its target image, clip and
# transform), so it is built only against the JUCE release whose renderer it was written and
# tested for. That choice is made here, from the JUCE that find_package found, and reaches every
# compile of the product, the tests and the benchmarks as TESSARIN_RENDERER_INTERNALS (1 or 0):
# the configure output and the code cannot disagree. The names below are the code's
# (FastPaths::nameOf); a test holds the two lists together.

set (TESSARIN_FAST_PATHS skinEnlargement smoothStretch areaFill opaqueBlit skinVeil sparseLayers)
set (TESSARIN_RENDERER_BOUND_FAST_PATHS opaqueBlit)
set (TESSARIN_RENDERER_INTERNALS_JUCE_VERSION 7.0.5)

if (JUCE_VERSION VERSION_EQUAL TESSARIN_RENDERER_INTERNALS_JUCE_VERSION)
    set (TESSARIN_RENDERER_INTERNALS 1)
else()
    set (TESSARIN_RENDERER_INTERNALS 0)
endif()
target_compile_definitions (TessarinSourceConfig INTERFACE TESSARIN_RENDERER_INTERNALS=${TESSARIN_RENDERER_INTERNALS})

set (TESSARIN_BUILT_FAST_PATHS ${TESSARIN_FAST_PATHS})
if (NOT TESSARIN_RENDERER_INTERNALS)
    list (REMOVE_ITEM TESSARIN_BUILT_FAST_PATHS ${TESSARIN_RENDERER_BOUND_FAST_PATHS})
endif()

list (JOIN TESSARIN_BUILT_FAST_PATHS ", " built_fast_paths)
message (STATUS "Fast drawing paths built in (JUCE ${JUCE_VERSION}): ${built_fast_paths}")
if (NOT TESSARIN_RENDERER_INTERNALS)
    list (JOIN TESSARIN_RENDERER_BOUND_FAST_PATHS ", " renderer_bound_fast_paths)
    message (STATUS "Fast drawing paths left out, as they read the software renderer of JUCE "
                    "${TESSARIN_RENDERER_INTERNALS_JUCE_VERSION} only: ${renderer_bound_fast_paths}")
endif()

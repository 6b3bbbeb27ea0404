# The product's sources: every .cpp and .h under source/ (re-run the configure step after adding a
# file). TessarinProduct compiles them once for the tests and the benchmarks; the plug-in compiles
# the same list in its shared code (Plugin.cmake). TessarinSourceConfig carries what both need
# around the sources: include folders, generated headers and the embedded resources.

file (GLOB_RECURSE TESSARIN_SOURCES CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/source/*.cpp"
      "${PROJECT_SOURCE_DIR}/source/*.h")

add_library (TessarinSourceConfig INTERFACE)
target_compile_features (TessarinSourceConfig INTERFACE cxx_std_17)
target_link_libraries (TessarinSourceConfig INTERFACE TessarinFftw)

# Product headers are included by their path from source/ ("ui/look/Theme.h"), so the folder a
# header lives in shows at every include.
target_include_directories (TessarinSourceConfig INTERFACE "${PROJECT_SOURCE_DIR}/source")

# Generated headers: the version, the about panel's credits, and the endpoints and stream
# credentials of the online services.
set (TESSARIN_GENERATED_FOLDER "${PROJECT_BINARY_DIR}/generated")
target_include_directories (TessarinSourceConfig INTERFACE "${TESSARIN_GENERATED_FOLDER}")

set (TESSARIN_UPDATE_HOST "www.kestrelfen.com" CACHE STRING "Host that serves the update version document (HTTPS)")
set (TESSARIN_ANALYTICS_HOST "metrics.kestrelfen.com" CACHE STRING "Host of the usage-measurement service (HTTPS)")
set (TESSARIN_ANALYTICS_MEASUREMENT_ID "K-7TQ4M2X9LB" CACHE STRING "Measurement id of the analytics stream")
set (TESSARIN_ANALYTICS_API_SECRET "q8Zr3VnT0bLx5WcHy2PkAe" CACHE STRING "API secret of the analytics stream")
configure_file ("${PROJECT_SOURCE_DIR}/cmake/OnlineServicesConfig.h.in"
                "${TESSARIN_GENERATED_FOLDER}/OnlineServicesConfig.h" @ONLY)
configure_file ("${PROJECT_SOURCE_DIR}/cmake/TessarinVersion.h.in"
                "${TESSARIN_GENERATED_FOLDER}/TessarinVersion.h" @ONLY)
set (TESSARIN_CREDIT_DEVELOPMENT "Ilse Marwood" CACHE STRING "Name on the about panel's development credit")
set (TESSARIN_CREDIT_VISUALS "Teodor Quaile" CACHE STRING "Name on the about panel's visuals credit")
configure_file ("${PROJECT_SOURCE_DIR}/cmake/AboutCredits.h.in"
                "${TESSARIN_GENERATED_FOLDER}/AboutCredits.h" @ONLY)

# Embedded resources (fonts, SVGs: the files under resources/) belong in a juce_add_binary_data
# target named TessarinResources, defined in cmake/Resources.cmake. Linked here, it reaches both the
# product library and the plug-in. (The plug-in is a shared module: give the target
# POSITION_INDEPENDENT_CODE.)
if (EXISTS "${PROJECT_SOURCE_DIR}/cmake/Resources.cmake")
    include ("${PROJECT_SOURCE_DIR}/cmake/Resources.cmake")
endif()
if (TARGET TessarinResources)
    target_link_libraries (TessarinSourceConfig INTERFACE TessarinResources)
endif()

add_library (TessarinProduct STATIC ${TESSARIN_SOURCES})
target_link_libraries (TessarinProduct
    PUBLIC TessarinJuce TessarinSourceConfig
    PRIVATE juce::juce_recommended_warning_flags)

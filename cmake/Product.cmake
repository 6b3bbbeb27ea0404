# The product's sources: every .cpp and .h under source/ (re-run the configure step after adding a
# file), compiled once per configuration into two layers that the tests, the benchmarks and the
# plug-in (Plugin.cmake) all link. TessarinSourceConfig carries what they need around the sources:
# include folders, generated headers and the embedded resources.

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

# Two layers, the lower never reaching the upper:
#   TessarinAudio  what runs without a window: core, dsp, analysis, online, the reference track's
#                  file work and player, the settings store and its readers
#   TessarinUI     the editor and everything on screen (source/ui/, the reference panel and
#                  waveform); links TessarinAudio
# The layout keeps one UI-free file in a UI folder (the frequency axis of the spectrum engines)
# and the reference panel beside the reference track's file work; these are named here.
set (TESSARIN_AUDIO_FILES_IN_UI_FOLDERS ui/views/FrequencyAxis)
set (TESSARIN_UI_FILES_OUTSIDE_UI_FOLDERS reference/ReferencePanel reference/ReferenceWaveform)

list (JOIN TESSARIN_AUDIO_FILES_IN_UI_FOLDERS "|" audio_in_ui)
list (JOIN TESSARIN_UI_FILES_OUTSIDE_UI_FOLDERS "|" ui_outside_ui)
set (TESSARIN_UI_SOURCES ${TESSARIN_SOURCES})
list (FILTER TESSARIN_UI_SOURCES INCLUDE REGEX "/source/(ui/.*|(${ui_outside_ui})\\.[a-z]+)$")
list (FILTER TESSARIN_UI_SOURCES EXCLUDE REGEX "/source/(${audio_in_ui})\\.[a-z]+$")
set (TESSARIN_AUDIO_SOURCES ${TESSARIN_SOURCES})
list (REMOVE_ITEM TESSARIN_AUDIO_SOURCES ${TESSARIN_UI_SOURCES})

add_library (TessarinAudio OBJECT ${TESSARIN_AUDIO_SOURCES})
target_link_libraries (TessarinAudio
    PUBLIC TessarinJuce TessarinSourceConfig
    PRIVATE juce::juce_recommended_warning_flags)

# TessarinUI's archive carries TessarinAudio's objects too (an object library is archived into
# the static library that links it): the processor's createEditor, the one reach upwards (defined
# in ui/shell/CreateEditor.cpp), is then found in the same archive as the processor.
add_library (TessarinUI STATIC ${TESSARIN_UI_SOURCES})
target_link_libraries (TessarinUI
    PUBLIC TessarinAudio
    PRIVATE juce::juce_recommended_warning_flags)

# The whole product, for the plug-in and the programs that test, measure or picture it.
add_library (TessarinProduct ALIAS TessarinUI)

# Two of the app's files include the framework's Standalone window, whose inline look-up of the
# app's plug-in holder depends on the plug-in client's format switches: they are compiled with the
# values the plug-in's shared code has, so that the look-up finds the app's window and reads the
# same wherever it is compiled. (The switches reach framework headers, so these two files parse
# them rather than use the precompiled header below.)
set_source_files_properties (
    "${PROJECT_SOURCE_DIR}/source/ui/shell/StandaloneAudioSettings.cpp"
    "${PROJECT_SOURCE_DIR}/source/ui/shell/StandaloneWindowPlacement.cpp"
    PROPERTIES COMPILE_DEFINITIONS "JucePlugin_Build_Standalone=1;JucePlugin_Enable_IAA=0"
               SKIP_PRECOMPILE_HEADERS ON)

# Every source parses the same framework headers, so both layers share one precompiled header of
# them (and of the standard headers most files use).
set (TESSARIN_PRECOMPILED_HEADERS
     <juce_audio_utils/juce_audio_utils.h>
     <juce_dsp/juce_dsp.h>
     <algorithm> <array> <atomic> <cmath> <functional> <memory> <optional> <vector>)
target_precompile_headers (TessarinAudio PRIVATE ${TESSARIN_PRECOMPILED_HEADERS})
target_precompile_headers (TessarinUI REUSE_FROM TessarinAudio)

# Even precompiled, the framework's headers cost each translation unit more than most sources do:
# the sources are compiled a few at a time in one translation unit, so names in a source's
# anonymous namespace must be distinct across its library. The app's two Standalone files carry
# switches of their own and stay out of the batches.
set_target_properties (TessarinAudio TessarinUI PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
set_source_files_properties (
    "${PROJECT_SOURCE_DIR}/source/ui/shell/StandaloneAudioSettings.cpp"
    "${PROJECT_SOURCE_DIR}/source/ui/shell/StandaloneWindowPlacement.cpp"
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The layer check: a program made of every object of TessarinAudio and nothing of TessarinUI
# links only while no audio source calls UI code. It stands in for createEditor itself. Built
# with the other targets, never run.
add_executable (TessarinAudioLayerCheck cmake/AudioLayerCheck.cpp)
target_link_libraries (TessarinAudioLayerCheck PRIVATE TessarinAudio)

# Header-only UI code would slip past the linker: an audio source that includes a UI header stops
# the configure step.
foreach (source IN LISTS TESSARIN_AUDIO_SOURCES)
    file (STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach (line IN LISTS includes)
        string (REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
        if ("${PROJECT_SOURCE_DIR}/source/${header}" IN_LIST TESSARIN_UI_SOURCES)
            message (FATAL_ERROR "${source} belongs to the audio library but includes the UI header ${header}")
        endif()
    endforeach()
endforeach()

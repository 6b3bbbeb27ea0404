# SharedCode carries every product source, include folder, JUCE module and compile definition.
# The plug-in, the tests and the benchmarks all link it, so a test runs the code that ships.

# Debian's JUCE is de-bundled: its image and audio codecs and its web streams use the system's libraries.
pkg_check_modules (TESSARIN_CODECS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg flac libpng libjpeg zlib libcurl)

add_library (SharedCode INTERFACE)

file (GLOB_RECURSE TESSARIN_SOURCES CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/source/*.cpp"
      "${PROJECT_SOURCE_DIR}/source/*.h")

target_sources (SharedCode INTERFACE ${TESSARIN_SOURCES})

# Headers are included by file name, so every source folder is on the include path.
set (TESSARIN_SOURCE_FOLDERS
     core dsp analysis
     ui/shell ui/look ui/views ui/meters ui/preferences
     reference online)
foreach (folder IN LISTS TESSARIN_SOURCE_FOLDERS)
    target_include_directories (SharedCode INTERFACE "${PROJECT_SOURCE_DIR}/source/${folder}")
endforeach()
target_include_directories (SharedCode INTERFACE "${PROJECT_BINARY_DIR}/generated")

# Endpoints and stream credentials of the online services, compiled into a generated header.
set (TESSARIN_UPDATE_HOST "www.kestrelfen.com" CACHE STRING "Host that serves the update version document (HTTPS)")
set (TESSARIN_ANALYTICS_HOST "metrics.kestrelfen.com" CACHE STRING "Host of the usage-measurement service (HTTPS)")
set (TESSARIN_ANALYTICS_MEASUREMENT_ID "K-7TQ4M2X9LB" CACHE STRING "Measurement id of the analytics stream")
set (TESSARIN_ANALYTICS_API_SECRET "q8Zr3VnT0bLx5WcHy2PkAe" CACHE STRING "API secret of the analytics stream")
configure_file ("${PROJECT_SOURCE_DIR}/cmake/OnlineServicesConfig.h.in"
                "${PROJECT_BINARY_DIR}/generated/OnlineServicesConfig.h" @ONLY)

target_compile_features (SharedCode INTERFACE cxx_std_17)

target_compile_definitions (SharedCode INTERFACE
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    $<$<CONFIG:Debug>:TESSARIN_DEBUG=1>)

# Reference tracks in MP3: Windows decodes them through its Windows Media runtime, every other
# platform through the framework's own MP3 decoder.
target_compile_definitions (SharedCode INTERFACE
    $<IF:$<PLATFORM_ID:Windows>,JUCE_USE_WINDOWS_MEDIA_FORMAT=1,JUCE_USE_MP3AUDIOFORMAT=1>)

# juce::dsp::FFT runs on FFTW when JUCE_DSP_USE_STATIC_FFTW is set (measured faster than JUCE's
# built-in transform, and its transforms need no scratch heap at large sizes). FFTW is GPL, like the
# JUCE package we build against. A target may pick the other backend for itself by setting its
# TESSARIN_FFT_BACKEND property to "fftw" or "builtin" (the benchmarks compare the two that way).
option (TESSARIN_USE_FFTW "Run juce::dsp::FFT on FFTW instead of JUCE's built-in transform" ON)
pkg_check_modules (TESSARIN_FFTW REQUIRED IMPORTED_TARGET fftw3f)

set (TESSARIN_DEFAULT_FFT_BACKEND "$<IF:$<BOOL:${TESSARIN_USE_FFTW}>,fftw,builtin>")
set (TESSARIN_FFT_BACKEND_OF_TARGET
     "$<IF:$<BOOL:$<TARGET_PROPERTY:TESSARIN_FFT_BACKEND>>,$<TARGET_PROPERTY:TESSARIN_FFT_BACKEND>,${TESSARIN_DEFAULT_FFT_BACKEND}>")
set (TESSARIN_TARGET_USES_FFTW "$<STREQUAL:${TESSARIN_FFT_BACKEND_OF_TARGET},fftw>")

target_compile_definitions (SharedCode INTERFACE
    $<${TESSARIN_TARGET_USES_FFTW}:JUCE_DSP_USE_STATIC_FFTW=1>)

# The spectrum engine plans its transforms with FFTW directly, whatever the backend above, and
# measures its plans on a thread of its own: that needs FFTW's thread-safe planner.
find_library (TESSARIN_FFTW_THREADS_LIBRARY fftw3f_threads REQUIRED HINTS ${TESSARIN_FFTW_LIBRARY_DIRS})
find_package (Threads REQUIRED)

target_link_libraries (SharedCode INTERFACE
    ${TESSARIN_FFTW_THREADS_LIBRARY}
    PkgConfig::TESSARIN_FFTW
    Threads::Threads
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_dsp
    juce::juce_gui_extra
    PkgConfig::TESSARIN_CODECS
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# System libraries and the JUCE settings that every compile of JUCE's headers must share: the
# JUCE modules library, the product library, the plug-in's shared code, the tests and the
# benchmarks all link TessarinJuceConfig, so no two of them see JUCE configured differently.

set (TESSARIN_JUCE_MODULES
     juce::juce_audio_utils
     juce::juce_audio_processors
     juce::juce_audio_formats
     juce::juce_dsp
     juce::juce_gui_extra)

add_library (TessarinJuceConfig INTERFACE)

target_compile_definitions (TessarinJuceConfig INTERFACE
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
target_compile_definitions (TessarinJuceConfig INTERFACE
    $<IF:$<PLATFORM_ID:Windows>,JUCE_USE_WINDOWS_MEDIA_FORMAT=1,JUCE_USE_MP3AUDIOFORMAT=1>)

target_link_libraries (TessarinJuceConfig INTERFACE juce::juce_recommended_config_flags)

# Debian's JUCE is de-bundled: its image and audio codecs and its web streams use the system's
# libraries. On Windows JUCE's bundled codecs and WinINet serve instead, so there is nothing to find.
# pkg-config is looked up only where something is found through it (here, and for FFTW below): a
# Windows build without FFTW needs none.
if (NOT WIN32)
    find_package (PkgConfig REQUIRED)
    pkg_check_modules (TESSARIN_CODECS REQUIRED IMPORTED_TARGET
                       vorbisfile vorbisenc vorbis ogg flac libpng libjpeg zlib libcurl)
    target_link_libraries (TessarinJuceConfig INTERFACE PkgConfig::TESSARIN_CODECS)
endif()

# FFTW (GPL, like the JUCE package we build against), only with TESSARIN_USE_FFTW: then the
# spectrum engine plans its transforms with FFTW directly and measures its plans on a thread of
# its own, which needs FFTW's thread-safe planner, and juce::dsp::FFT runs on FFTW too (measured
# faster than JUCE's built-in transform). Without it nothing looks FFTW up: the engine and
# juce::dsp::FFT run on JUCE's own transform, and a release carries no GPL code of FFTW's.
# scripts/bench-fft-backends.sh builds a second folder with the option off to compare the two.
# TessarinFftw carries TESSARIN_USE_FFTW (1 or 0) to every compile of the product's sources.
add_library (TessarinFftw INTERFACE)

if (TESSARIN_USE_FFTW)
    find_package (PkgConfig REQUIRED)
    pkg_check_modules (TESSARIN_FFTW REQUIRED IMPORTED_TARGET fftw3f)
    find_package (Threads REQUIRED)

    # The thread-safe planner lives in a library of its own (fftw3f_threads), unless FFTW was
    # built with its threads combined into the main library, as MinGW builds are.
    find_library (TESSARIN_FFTW_THREADS_LIBRARY fftw3f_threads HINTS ${TESSARIN_FFTW_LIBRARY_DIRS})
    if (NOT TESSARIN_FFTW_THREADS_LIBRARY)
        include (CheckSymbolExists)
        set (CMAKE_REQUIRED_INCLUDES ${TESSARIN_FFTW_INCLUDE_DIRS})
        set (CMAKE_REQUIRED_LIBRARIES ${TESSARIN_FFTW_LINK_LIBRARIES} Threads::Threads)
        check_symbol_exists (fftwf_make_planner_thread_safe "fftw3.h" TESSARIN_FFTW_HAS_COMBINED_THREADS)
        unset (CMAKE_REQUIRED_INCLUDES)
        unset (CMAKE_REQUIRED_LIBRARIES)
        if (NOT TESSARIN_FFTW_HAS_COMBINED_THREADS)
            message (FATAL_ERROR "FFTW's thread-safe planner was found neither in fftw3f_threads nor in "
                                 "fftw3f itself: install FFTW with threads, or configure with "
                                 "-DTESSARIN_USE_FFTW=OFF to build on JUCE's own FFT")
        endif()
        set (TESSARIN_FFTW_THREADS_LIBRARY "")
    endif()

    target_link_libraries (TessarinFftw INTERFACE ${TESSARIN_FFTW_THREADS_LIBRARY} PkgConfig::TESSARIN_FFTW
                                                  Threads::Threads)
    target_compile_definitions (TessarinFftw INTERFACE TESSARIN_USE_FFTW=1)
    target_compile_definitions (TessarinJuceConfig INTERFACE JUCE_DSP_USE_STATIC_FFTW=1)
    target_link_libraries (TessarinJuceConfig INTERFACE TessarinFftw)
else()
    target_compile_definitions (TessarinFftw INTERFACE TESSARIN_USE_FFTW=0)
endif()

# Cross-compiles for 64-bit Windows with MinGW-w64's GCC from a Linux machine (Debian:
# g++-mingw-w64-x86-64-posix; scripts/setup-windows-cross.sh installs it). The posix flavour is the
# one whose libstdc++ has std::thread and std::mutex, which JUCE and the product use.
#
# Libraries and packages are looked up for the target only, never among the build machine's own:
# a JUCE built for Windows and installed under TESSARIN_WINDOWS_JUCE_DIR (a prefix holding
# lib/cmake/JUCE-<version>), and MinGW's own folder. The JUCE packaged for Linux cannot stand in.
# That JUCE is 7.0.5, configured with this same file (README.md: later releases do not build with
# MinGW from Linux).
#
# The runtime (libgcc, libstdc++, winpthread) is linked statically, so the plug-in and the app
# need no DLL beyond those Windows itself carries.

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (TESSARIN_MINGW_TRIPLE x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${TESSARIN_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${TESSARIN_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER ${TESSARIN_MINGW_TRIPLE}-windres)

# Try-compile projects read this file again; they need the JUCE folder as much as the main one.
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARIN_WINDOWS_JUCE_DIR)

set (CMAKE_FIND_ROOT_PATH /usr/${TESSARIN_MINGW_TRIPLE})
if (TESSARIN_WINDOWS_JUCE_DIR)
    list (PREPEND CMAKE_FIND_ROOT_PATH "${TESSARIN_WINDOWS_JUCE_DIR}")
endif()
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set (CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

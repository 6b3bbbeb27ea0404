#!/usr/bin/env bash
# Sets a Debian 12 machine up for the windows-cross preset: first everything the Linux build needs
# (.ci/setup: CMake, Ninja, fonts-jetbrains-mono, and the native compiler and libraries that JUCE's
# helper tool juceaide is built with when JUCE is configured for Windows), then git (to fetch JUCE)
# and the MinGW-w64 cross compiler (GCC, posix threads). Starting the built app or loading the
# plug-in under Wine needs Wine as well: pass --wine. Debian's wine64 alone has no `wine` command;
# the package wine adds it, so the command is `wine`.
set -euo pipefail
bash "$(dirname "$0")/../.ci/setup"
packages=(git g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
[ "${1:-}" = "--wine" ] && packages+=(wine wine64)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

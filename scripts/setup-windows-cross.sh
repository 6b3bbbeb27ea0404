#!/usr/bin/env bash
# Installs the MinGW-w64 cross compiler (GCC, posix threads) that the windows-cross preset builds
# with on Debian 12. Not needed by the Linux build or by CI. Starting the built app or loading the
# plug-in under Wine needs wine64 as well: pass --wine.
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
[ "${1:-}" = "--wine" ] && packages+=(wine64)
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

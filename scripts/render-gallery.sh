#!/usr/bin/env bash
# Builds the render gallery (Release) and writes every render as PNG plus one contact sheet per
# area, for looking at: build/release/gallery/<area>/<render>-<variant>.png and
# build/release/gallery/<area>.png. Arguments go to the program: --filter TEXT runs only the
# renders whose "area/name" contains TEXT, --list names them, --out FOLDER writes elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target TessarinGallery
exec build/release/tests/gallery/TessarinGallery --out build/release/gallery "$@"

#!/usr/bin/env bash
# Sets up a fresh machine, builds the Standalone app as shipped (Release, link-time optimised) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/setup

cmake --preset dist
cmake --build --preset dist --target Tessarin_Standalone -j "$(nproc)"
exec build/dist/Tessarin_artefacts/Release/Standalone/Tessarin "$@"

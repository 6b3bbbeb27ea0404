#!/usr/bin/env bash
# Sets up a fresh machine, builds the Standalone app in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/setup

cmake --preset release
cmake --build --preset release --target Tessarin_Standalone -j "$(nproc)"
exec build/release/Tessarin_artefacts/Release/Standalone/Tessarin "$@"

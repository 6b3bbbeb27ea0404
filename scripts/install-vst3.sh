#!/usr/bin/env bash
# Builds the VST3 plug-in as shipped (Release, link-time optimised) and puts the bundle where
# Linux hosts look for plug-ins: ~/.vst3/Tessarin.vst3 (an older copy there is replaced). Run it
# again after each change.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/setup

cmake --preset dist
cmake --build --preset dist --target Tessarin_VST3 -j "$(nproc)"

bundle=build/dist/Tessarin_artefacts/Release/VST3/Tessarin.vst3
folder="$HOME/.vst3"
mkdir -p "$folder"
rm -rf "$folder/Tessarin.vst3"
cp -R "$bundle" "$folder/"
echo "Installed $folder/Tessarin.vst3: rescan plug-ins in the host to find it"

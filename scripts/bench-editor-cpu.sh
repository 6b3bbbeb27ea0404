#!/usr/bin/env bash
# The open editor's cost as a user meets it: the real editor in a window under Xvfb, audio played
# through the processor in real time (noise, a tone, a sweep), the process's CPU minus the audio
# thread's over 10 s, for each view mode, with and without the meter column, at three window sizes
# and interface scales. Also reports the time from creating the editor to its first frame and the
# process's peak memory. A benchmark: not part of the test stages.
#
#   scripts/bench-editor-cpu.sh [build folder (default build/release)] [seconds (default 10)]
#
# On a busy machine, EDITOR_CPU_CORES (a taskset core list such as "6,7") keeps every run on the
# same cores, which steadies the readings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
host="$build/bench/TessarinEditorCpu"
[ -x "$host" ] || cmake --build --preset release --target TessarinEditorCpu

rows=("1600 900 1" "2200 1200 1" "2200 1200 2")
for row in "${rows[@]}"; do
    read -r width height scale <<< "$row"
    for view in spectrum oscilloscope waterfall; do
        for meters in none stereo; do
            xvfb-run -a -s "-screen 0 2560x1600x24" \
                ${EDITOR_CPU_CORES:+taskset -c "$EDITOR_CPU_CORES"} "$host" --view "$view" --width "$width" --height "$height" --scale "$scale" \
                        --meters "$meters" --seconds "$seconds"
        done
    done
done

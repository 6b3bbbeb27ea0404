#!/usr/bin/env bash
# The open editor's cost as a user meets it: the real editor in a window under Xvfb, audio played
# through the processor in real time (noise, a tone, a sweep), the process's CPU minus the audio
# thread's over 10 s, for each view mode, with and without the meter column, at three window sizes
# and interface scales, then the spectrum with its area fill, and each view again under the default
# theme and under each of the seven animated event themes (the moving picture, overlay and veil),
# and the default theme again with the whole window repainted at the animations' rates.
# Also reports the time from creating the editor to its first frame and the process's peak memory.
# A benchmark: not part of the test stages.
#
#   scripts/bench-editor-cpu.sh [build folder (default build/release)] [seconds (default 10)]
#
# On a busy machine, EDITOR_CPU_CORES (a taskset core list such as "6,7") keeps every run on the
# same cores, which steadies the readings. EDITOR_CPU_ARGS adds arguments to every run, for example
# "--fast-paths none" to draw everything through the framework (see bench/host/EditorCpuHost.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
host="$build/bench/TessarinEditorCpu"
[ -x "$host" ] || cmake --build --preset release --target TessarinEditorCpu

run() {
    # shellcheck disable=SC2086 # EDITOR_CPU_ARGS is a list of words
    xvfb-run -a -s "-screen 0 2560x1600x24" \
        ${EDITOR_CPU_CORES:+taskset -c "$EDITOR_CPU_CORES"} "$host" --seconds "$seconds" "$@" ${EDITOR_CPU_ARGS:-}
}

rows=("1600 900 1" "2200 1200 1" "2200 1200 2")
for row in "${rows[@]}"; do
    read -r width height scale <<< "$row"
    for view in spectrum oscilloscope waterfall; do
        for meters in none stereo; do
            run --view "$view" --width "$width" --height "$height" --scale "$scale" --meters "$meters"
        done
    done
done

# The spectrum with its faded area fill under the curves.
for row in "1600 900 1" "2200 1200 2"; do
    read -r width height scale <<< "$row"
    run --view spectrum --width "$width" --height "$height" --scale "$scale" --meters none --set fillMode=1
done

# The themes: the default (2) beside the seven event themes (3 Halloween to 9 Corvalune), each with
# its animated picture, drift, overlay and veil on. EDITOR_CPU_THEMES chooses others ("2 6").
for row in "1600 900 1" "2200 1200 2"; do
    read -r width height scale <<< "$row"
    for view in spectrum oscilloscope waterfall; do
        for theme in ${EDITOR_CPU_THEMES:-2 3 4 5 6 7 8 9}; do
            run --view "$view" --width "$width" --height "$height" --scale "$scale" --meters none --theme "$theme"
        done
    done
done

# What the window's own repaint costs at the rates the animations change every pixel, before any
# animation draws: the default theme with the whole editor repainted 12 and 25 times a second besides. The event themes' drift and
# veil move the whole picture about 10 to 15 times a second; DnB's colour field changes every pixel at
# each 40 ms step.
for row in "1600 900 1" "2200 1200 2"; do
    read -r width height scale <<< "$row"
    for view in spectrum oscilloscope waterfall; do
        for hz in 12 25; do
            run --view "$view" --width "$width" --height "$height" --scale "$scale" --meters none --theme 2 \
                --repaint-hz "$hz"
        done
    done
done

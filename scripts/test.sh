#!/usr/bin/env bash
# Sets up a fresh machine, checks that the sources follow .clang-format, builds Tessarin and runs
# the test suite in three stages:
# the whole suite in Release (with the VST3 host test and the Standalone app check), then its
# drawing suites (ctest label "drawing") again with the product's own drawing loops off, the
# whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer, and the tests that
# run code on two threads (ctest label "threads") under ThreadSanitizer. The sanitizer
# stages build only the test binary (the ThreadSanitizer one only from the files that hold
# threaded tests). ctest runs each GoogleTest suite as one test, in a process of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/setup

# The suites run without a display whichever session starts this script, as on CI: there the tests
# that need a real window skip, and they run once, under Xvfb, after the Release suite. On a
# desktop they would otherwise open windows there, several processes at once.
unset DISPLAY

jobs=$(nproc)
ctest_args=(--output-on-failure -j "$jobs" --no-tests=error)

# How many GoogleTest tests a stage's suites hold (ctest counts suites).
test_count() {
    head -n 1 "$1/tests/TessarinTests_suites.cmake"
}

# Prints a stage's title after the wall time and the CPU time (user and system, of every process
# this script started) used so far, so that a CI log shows what each stage costs.
cpu_log=$(mktemp)
trap 'rm -f "$cpu_log"' EXIT
stage() {
    times > "$cpu_log"
    echo "== [${SECONDS} s wall; CPU so far (user, system): $(tail -n 1 "$cpu_log")] $* =="
}

stage "Format check"
bash scripts/format.sh --check

stage "Release build"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release "${ctest_args[@]}"
test_count build/release

stage "Drawing suites with the fast paths off"
# Every picture the drawing suites assert, drawn through the framework alone (FastPaths.h), as
# with a framework release or a renderer the product's own loops are not built for.
TESSARIN_FAST_PATHS=off ctest --preset release "${ctest_args[@]}" -L drawing

stage "Standalone app under Xvfb"
# A fresh HOME whose settings say today's update check is done, so the app
# neither reads the user's settings nor reaches the network.
app_home=$(mktemp -d)
trap 'rm -rf "$app_home" "$cpu_log"' EXIT
mkdir -p "$app_home/.config/Kestrelfen/Tessarin"
cat > "$app_home/.config/Kestrelfen/Tessarin/Tessarin.settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="lastUpdateCheckDate" val="$(date +%Y-%m-%d)"/>
</PROPERTIES>
SETTINGS
# The app must still be running when timeout stops it after 5 s (status 124).
app_status=0
HOME="$app_home" xvfb-run -a timeout 5 build/release/Tessarin_artefacts/Release/Standalone/Tessarin || app_status=$?
if [ "$app_status" -ne 124 ]; then
    echo "The Standalone app exited early with status $app_status" >&2
    exit 1
fi
echo "The Standalone app stayed up for 5 s"
# The tests that need a real window (they skip where no display exists), then again with the
# fast paths off.
HOME="$app_home" xvfb-run -a build/release/tests/TessarinTests --gtest_filter='*OnScreen*'
HOME="$app_home" xvfb-run -a build/release/tests/TessarinTests --gtest_filter='*OnScreen*' --fast-paths=off

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
# The plug-in is not built here (its host test ran in Release), so the VST3 host tests skip.
cmake --preset asan
cmake --build --preset asan --target TessarinTests -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    ctest --preset asan "${ctest_args[@]}"
test_count build/asan

stage "ThreadSanitizer build (tests labelled threads)"
cmake --preset tsan
cmake --build --preset tsan --target TessarinTests -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --preset tsan "${ctest_args[@]}" -L threads
test_count build/tsan
stage "Done"

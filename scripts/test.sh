#!/usr/bin/env bash
# Sets up a fresh machine, builds Tessarin and runs the whole test suite twice:
# once in Release and once under AddressSanitizer + UndefinedBehaviorSanitizer.
# A third stage runs the tests of the code shared between the audio thread and
# the message thread under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/setup

jobs=$(nproc)
ctest_args=(--output-on-failure -j "$jobs" --no-tests=error)

echo "== Release build =="
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release "${ctest_args[@]}"

echo "== Standalone app under Xvfb =="
# A fresh HOME whose settings say today's update check is done, so the app
# neither reads the user's settings nor reaches the network.
app_home=$(mktemp -d)
trap 'rm -rf "$app_home"' EXIT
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

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    ctest --preset asan "${ctest_args[@]}"

# ThreadSanitizer is slow and its build is large, so only the test binary is built
# and only the tests that exercise the cross-thread code run.
echo "== ThreadSanitizer build (cross-thread tests) =="
cmake --preset tsan
cmake --build --preset tsan --target TessarinTests -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --preset tsan "${ctest_args[@]}" -R AudioSinkRegistry

#!/usr/bin/env bash
# Builds the spectrum benchmarks for both juce::dsp::FFT backends (the build default and the
# other one) and runs them one after the other, so their figures can be compared in one go.
# Extra arguments go to Google Benchmark (for example --benchmark_min_time=1).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target TessarinBenchmarks TessarinBenchmarksOtherFft

filter='BM_SpectrumEngine_|BM_ReassignedSpectrumEngine_|BM_Fftw_|BM_JuceFft_'
for binary in TessarinBenchmarks TessarinBenchmarksOtherFft; do
    echo "== $binary =="
    "build/release/bench/$binary" --benchmark_filter="$filter" "$@"
done

#!/usr/bin/env bash
# Builds the benchmarks for both juce::dsp::FFT backends, each in its own build folder (FFTW in
# build/release, JUCE's own transform in build/no-fftw), and runs their spectrum
# benchmarks one after the other, so their figures can be compared in one go. Extra arguments go
# to Google Benchmark (for example --benchmark_min_time=1).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
filter='BM_SpectrumEngine_|BM_ReassignedSpectrumEngine_|BM_Fftw_|BM_JuceFft_'
for preset in release no-fftw; do
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j "$jobs" --target TessarinBenchmarks
done
for preset in release no-fftw; do
    echo "== $preset =="
    "build/$preset/bench/TessarinBenchmarks" --benchmark_filter="$filter" "$@"
done

#pragma once

/** What the spectrum engines accept and start with: the one place these numbers are written.
    The analysis settings, the display model, the views and the pills take them from here. */
namespace SpectrumLimits
{
/** FFT orders (256 to 65536 points); anything else (a stale value from a stored file, say) is
    clamped before it can reach the transform. */
constexpr int minFftOrder = 8;
constexpr int maxFftOrder = 16;
constexpr int defaultFftOrder = 13;

/** Analysis frames per FFT length. */
constexpr int minOverlap = 2;
constexpr int maxOverlap = 64;
constexpr int defaultOverlap = 4;

/** Release factor of the ballistics per frame, 0..1: 0 shows every frame as computed. */
constexpr float minDecay = 0.0f;
constexpr float maxDecay = 1.0f;
constexpr float defaultDecay = 0.95f;

/** Display tilt around 1 kHz, in dB per octave either way. */
constexpr float maxSlopeDbPerOctave = 9.0f;

/** Smoothing modes: 0 off, 1 1/3, 2 1/6, 3 1/12 octave. */
constexpr int numSmoothingModes = 4;
} // namespace SpectrumLimits

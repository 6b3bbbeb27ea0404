#pragma once

#include <juce_core/juce_core.h>

/** What the product's meters show for a test signal: the loudness panel's sample peak, the
    spectrum and the DC meter. The calibration panel prints it; the texts are the product's own.
    Any thread (pure). */
namespace ExpectedMeterReading
{
/** What the spectrum view analyses with: the rate of the samples it gets, its FFT size and its
    hop between frames (the FFT size over the overlap). */
struct Analysis
{
    double sampleRate = 48000.0;
    int fftSize = 8192;
    int hopSize = 2048;

    bool operator== (const Analysis& other) const noexcept
    {
        return sampleRate == other.sampleRate && fftSize == other.fftSize && hopSize == other.hopSize;
    }
};

/** How far below its level the held spectrum of the sweep lies, in dB (0 or less).

    The sweep is linear in frequency, so in one FFT frame it runs across several bins and its
    energy spreads over them: the faster the sweep and the longer the frame, the lower each bin
    reads. The value is the windowed sweep's magnitude in the bin it crosses a quarter hop away
    from a frame's centre, which is where the median bin of the held curve lies (a bin's frames
    fall anywhere within half a hop of its crossing). Costs one pass over a frame; callers keep
    the result while the inputs stay the same. */
double sweepHoldOffsetDb (float sweepSecondsPerDecade, const Analysis& analysis);

/** The DC offset that counts: |percent| x 0.01 of full scale, or 0 when |percent| < 0.005. */
double dcAmplitude (float dcPercent) noexcept;

/** The sample peak of a sine or sweep (or of the uniform white noise, which reaches its full
    level) at `levelDb` dBFS riding on the DC offset, in dBFS; -100 for nothing. */
double peakDb (float levelDb, float dcPercent) noexcept;

/** The reading text for a test-signal type (0 Sine .. 4 Silence; empty for any other) at the
    given level (dBFS), sine frequency (Hz) and DC offset (percent): two lines, and a third
    for the DC meter when an offset is present. `sweepOffsetDb` is `sweepHoldOffsetDb` for the
    sweep's rate and the spectrum view's analysis (used by the sweep only). */
juce::String describe (int type, float levelDb, float frequencyHz, float dcPercent,
                       double sweepOffsetDb = 0.0);
} // namespace ExpectedMeterReading

#pragma once

#include <memory>

/** The spectrum engine's forward transforms: one or two real signals of 2^order points (order
    8..16) to their spectra at the non-negative frequencies, numBins = 2^(order - 1) + 1 complex
    values each, interleaved (re, im).

    Two backends. FFTW's own real-to-complex plans from the process-wide FftwPlanCache, measured
    faster, exist only in builds with TESSARIN_USE_FFTW; the framework's juce::dsp::FFT exists in
    every build, so that a release may leave FFTW (GPL) out.

    setOrder allocates; getInput, perform and getSpectrum do not. One thread at a time (the
    engine's owner, the message thread).
*/
class SpectrumTransform
{
public:
    enum class Backend
    {
        fftw,
        framework
    };

    /** FFTW when the build carries it, else the framework's FFT. Any thread. */
    static Backend getPreferredBackend() noexcept;

    /** Whether this build carries the backend. Any thread. */
    static bool isAvailable (Backend backend) noexcept;

    /** A transform of 2^13 points on the backend, or on the preferred one when this build lacks
        it. Allocates. */
    static std::unique_ptr<SpectrumTransform> create (Backend backend = getPreferredBackend());

    /** Blocks until the fastest transform of 2^order points is ready (FFTW measures its plans on
        a thread of its own); returns at once where there is nothing to prepare. Benchmarks and
        tests; not the message thread of a running editor. */
    static void prepareFastest (int order);

    virtual ~SpectrumTransform() = default;

    virtual Backend getBackend() const noexcept = 0;

    /** Sizes the buffers for 2^order points (order clamped to 8..16) and makes or fetches what
        the transform needs. Allocates. */
    virtual void setOrder (int order) = 0;

    /** The real input of signal 0 (primary) or 1 (secondary): 2^order floats for the caller to
        fill before perform. */
    virtual float* getInput (int signal) noexcept = 0;

    /** Transforms signals 0 .. count - 1 (count 1 or 2). A non-finite sample spoils only the
        spectrum of its own signal. */
    virtual void perform (int count) noexcept = 0;

    /** The spectrum of a signal after perform: numBins interleaved (re, im) pairs, scaled as an
        unnormalised forward DFT (a full-scale sine at a bin centre reads N / 2). */
    virtual const float* getSpectrum (int signal) const noexcept = 0;
};

#pragma once

/** Analysis settings of a spectrum display. Message thread. */
struct IFftSettings
{
    virtual ~IFftSettings() = default;

    /** FFT size as a power of two; orders 8..16 are supported, others are clamped. */
    virtual void setFftOrder (int order) = 0;
    virtual int getFftOrder() const = 0;

    /** Frames per FFT length, 2..64 (clamped). */
    virtual void setOverlapFactor (int factor) = 0;
    virtual int getOverlapFactor() const = 0;

    /** 0 off, 1 1/3 octave, 2 1/6 octave, 3 1/12 octave. */
    virtual void setSmoothingMode (int mode) = 0;
    virtual int getSmoothingMode() const = 0;

    /** Release ballistics of the curves, 0..1 (clamped); 0 shows every frame as computed. */
    virtual void setCurveDecay (float decay) = 0;
    virtual float getCurveDecay() const = 0;

    /** Display tilt in dB per octave around 1 kHz, -9..9 (clamped). */
    virtual void setSlope (float dbPerOctave) = 0;
    virtual float getSlope() const = 0;
};

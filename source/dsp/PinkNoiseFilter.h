#pragma once

/** Turns white noise into pink noise (-3 dB per octave) with Paul Kellet's
    refined filter: six one-pole sections spread over the audio band plus a
    direct and a one-sample delayed term. Accurate to about ±0.05 dB above 9 Hz
    at 44.1 kHz. The output is scaled by 0.11 so that white noise in -1..1
    gives pink noise of a similar peak level.
*/
class PinkNoiseFilter
{
public:
    /** Filters one white sample (-1..1) and returns the pink sample. Audio thread. */
    float process (float white) noexcept
    {
        b0 = 0.99886f * b0 + white * 0.0555179f;
        b1 = 0.99332f * b1 + white * 0.0750759f;
        b2 = 0.96900f * b2 + white * 0.1538520f;
        b3 = 0.86650f * b3 + white * 0.3104856f;
        b4 = 0.55000f * b4 + white * 0.5329522f;
        b5 = -0.7616f * b5 - white * 0.0168980f;
        const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
        b6 = white * 0.115926f;
        return pink * 0.11f;
    }

    /** Clears the filter's memory. */
    void reset() noexcept { b0 = b1 = b2 = b3 = b4 = b5 = b6 = 0.0f; }

private:
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
};

#pragma once

/** Running envelopes of the rectified mid signal that the oscilloscope's tonal/transient
    split follows: a fast one (about 50 samples) and a slow one (about 3300 samples). */
struct ScopeEnvelope
{
    float fast = 0.0f;
    float slow = 0.0f;
};

/** Splits one stereo sample into the oscilloscope's primary and secondary trace by channel
    mode: 1 left/right, 2 transient/tonal share of the mid signal (updates `env`), 3 the mid
    signal on both, anything else mid/side.

    A sample that is not finite counts as silence, so a single NaN or infinity in the input
    can never stick in the envelopes. The coefficients are per sample, whatever the rate.
    Message thread (the owner's only). */
void splitScopeSample (ScopeEnvelope& env, int channelMode, float left, float right, float& primary,
                       float& secondary) noexcept;

#pragma once

/** The integer stepper with which the framework's transformed-image filler walks a span's
    source positions (fixed point, 8 fractional bits): from `from` towards `to` in `steps`
    equal steps, the remainder spread Bresenham-fashion. Code that reproduces that filler's
    pixels takes its positions from here, so that the same spans give the same samples.
    Any thread (plain arithmetic). */
class SpanStepper
{
public:
    /** `steps` > 0 positions; the first is `from + offset`. */
    SpanStepper (int from, int to, int steps, int offset) noexcept
        : numSteps (steps), step ((to - from) / steps), remainder ((to - from) % steps), n (from + offset)
    {
        modulo = remainder;

        if (modulo <= 0)
        {
            modulo += numSteps;
            remainder += numSteps;
            --step;
        }

        modulo -= numSteps;
    }

    /** The current position, then one step on. */
    int next() noexcept
    {
        const auto current = n;
        modulo += remainder;
        n += step;

        if (modulo > 0)
        {
            modulo -= numSteps;
            ++n;
        }

        return current;
    }

private:
    int numSteps, step, remainder, n, modulo = 0;
};

#pragma once

/** When the analysis frames of one signal fall due as its samples arrive in a history ring:
    one frame per `hop` samples, after a warm-up of fresh samples, each frame on the `frameSize`
    samples that end at the sample completing its hop.

    Several hops can complete in one tick. Each frame must then end at its own hop's sample,
    not at the newest one: the ring already holds the rest of the tick, and a frame read from
    its write position would join the newest samples to ones a whole frame older. The ring must
    therefore hold `frameSize` samples beyond the most a tick can bring. Message thread.
*/
class HopSchedule
{
public:
    /** No frame until `warmupSamples` fresh samples have arrived; the hop count starts at 0. */
    void restart (int warmupSamples) noexcept
    {
        counter = 0;
        warmup = warmupSamples;
    }

    /** Starts counting the current hop again (after a change of the hop size). */
    void restartHop() noexcept { counter = 0; }

    /** For `numNew` samples just written into a ring of `ringLength` samples whose next write
        position is `writePos`, calls `analyse (start)` for every frame that falls due, in
        order, with `start` the ring index of the frame's oldest sample. The sample that ends
        the warm-up ends the first frame, which thus holds exactly the fresh samples. Returns
        the number of frames. */
    template <typename Analyse>
    int advance (int numNew, int writePos, int ringLength, int frameSize, int hop, Analyse&& analyse)
    {
        if (numNew <= 0 || frameSize <= 0 || ringLength < frameSize || hop <= 0)
            return 0;

        int first = 0;
        if (warmup > 0)
        {
            if (numNew < warmup)
            {
                warmup -= numNew;
                return 0;
            }
            first = warmup - 1;
            warmup = 0;
            counter = hop - 1;
        }

        int frames = 0;
        for (int i = first; i < numNew; ++i)
        {
            if (++counter < hop)
                continue;

            counter = 0;
            const auto last = wrap (writePos - (numNew - i), ringLength);
            analyse (wrap (last + 1 - frameSize, ringLength));
            ++frames;
        }
        return frames;
    }

    int getWarmupRemaining() const noexcept { return warmup; }
    int getHopCount() const noexcept { return counter; }

private:
    static int wrap (int index, int length) noexcept
    {
        const auto i = index % length;
        return i < 0 ? i + length : i;
    }

    int counter = 0;
    int warmup = 0;
};

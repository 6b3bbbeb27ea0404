#include "reference/ReferenceFileWork.h"

#include "reference/ReferenceAudioReader.h"
#include "reference/WholeFileLoudness.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Zero frames after the loop's end, so that the interpolator's look-ahead reads silence
    rather than past the buffer. */
constexpr int interpolatorPadding = 8;

enum class ScanEnd
{
    complete,
    ranDry,
    stopped
};

struct Scan
{
    ScanEnd end = ScanEnd::complete;
    /** One past the last frame with a non-zero sample. */
    juce::int64 soundEnd = 0;
};

juce::File fileForPath (const juce::String& path)
{
    // A relative path would resolve against whatever folder the host happens to run in.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

/** Folds frames [start, start + n) of the mono sum into the overview bins. */
void addToOverview (const float* left, const float* right, juce::int64 start, int n, double binScale,
                    std::vector<float>& minima, std::vector<float>& maxima)
{
    const auto lastBin = (int) minima.size() - 1;
    for (int j = 0; j < n; ++j)
    {
        const auto v = (left[j] + right[j]) * 0.5f;
        const auto bin = juce::jlimit (0, lastBin, (int) ((double) (start + j) * binScale));
        // std::min and std::max keep the stored value when v is NaN.
        minima[(size_t) bin] = std::min (minima[(size_t) bin], v);
        maxima[(size_t) bin] = std::max (maxima[(size_t) bin], v);
    }
}

/** One past the last frame of [start, start + n) with a non-zero sample, or `previous`. */
juce::int64 soundEndAfter (const float* left, const float* right, juce::int64 start, int n,
                           juce::int64 previous)
{
    for (int j = n; --j >= 0;)
        if (left[j] != 0.0f || right[j] != 0.0f)
            return start + j + 1;
    return previous;
}

/** One streaming pass: loudness, overview and where the sound ends. */
Scan measure (ReferenceAudioReader& reader, ReferenceTrackInfo& outcome,
              const ReferenceFileWork::StopCheck& shouldStop)
{
    const auto length = reader.getLengthInFrames();
    const auto sampleRate = reader.getSampleRate();

    outcome.sampleRate = sampleRate;
    outcome.numChannels = reader.getNumChannels();
    outcome.lengthSeconds = (double) length / sampleRate;
    outcome.overviewMin.assign ((size_t) ReferenceTrackInfo::overviewSize, 0.0f);
    outcome.overviewMax.assign ((size_t) ReferenceTrackInfo::overviewSize, 0.0f);

    WholeFileLoudness loudness;
    loudness.prepare (sampleRate);

    juce::AudioBuffer<float> work (2, ReferenceFileWork::chunkFrames);
    const auto binScale = (double) ReferenceTrackInfo::overviewSize / (double) length;
    Scan scan;

    for (juce::int64 position = 0; position < length;)
    {
        if (shouldStop())
            return {ScanEnd::stopped, 0};

        const auto n = (int) std::min (length - position, (juce::int64) ReferenceFileWork::chunkFrames);
        work.clear();
        const auto delivered = reader.readStereo (work, 0, position, n);

        const auto* left = work.getReadPointer (0);
        const auto* right = work.getReadPointer (1);
        loudness.process (left, right, n);
        addToOverview (left, right, position, n, binScale, outcome.overviewMin, outcome.overviewMax);
        scan.soundEnd = soundEndAfter (left, right, position, n, scan.soundEnd);

        position += n;
        if (!delivered && shouldStop())
            return {ScanEnd::stopped, 0};
        // The last chunk may run dry legitimately: decoders read past the end to find it.
        if (!delivered && position < length)
            return {ScanEnd::ranDry, scan.soundEnd};
    }

    outcome.integratedLufs = loudness.getIntegratedLufs();
    outcome.ok = true;
    return scan;
}

ReferenceTrackInfo failure (const juce::String& path, ReferenceAudioReader::Status status)
{
    ReferenceTrackInfo outcome;
    outcome.path = path;
    outcome.error = status == ReferenceAudioReader::Status::unreadable ? ReferenceTrackInfo::unreadableError
                                                                       : ReferenceTrackInfo::noAudioError;
    return outcome;
}

/** A damaged float file can hold NaN or infinity, and interpolating absurd values can
    overflow; the player must never send either on. */
void silenceNonFinite (juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}
} // namespace

//==============================================================================
std::optional<ReferenceTrackInfo> ReferenceFileWork::analyse (juce::AudioFormatManager& formats,
                                                              const juce::String& path,
                                                              const StopCheck& shouldStop)
{
    // A decoder that runs out of data long before the length its header claims gets a second
    // pass limited to the sound actually found, so that the overview spans the real file.
    juce::int64 realLength = -1;
    for (int pass = 0; pass < 2; ++pass)
    {
        auto opened = ReferenceAudioReader::open (formats, fileForPath (path), shouldStop);
        if (shouldStop())
            return std::nullopt;
        if (opened.reader == nullptr)
            return failure (path, opened.status);

        if (realLength >= 0)
            opened.reader->limitLength (realLength);
        if (opened.reader->getLengthInFrames() < 1)
            return failure (path, ReferenceAudioReader::Status::noAudio);

        ReferenceTrackInfo outcome;
        outcome.path = path;
        const auto scan = measure (*opened.reader, outcome, shouldStop);
        if (scan.end == ScanEnd::stopped)
            return std::nullopt;
        if (scan.end == ScanEnd::complete)
            return outcome;

        realLength = scan.soundEnd;
    }

    // The limited pass cannot run dry; this only satisfies the compiler.
    return failure (path, ReferenceAudioReader::Status::noAudio);
}

std::unique_ptr<LoopBuffer> ReferenceFileWork::cutLoop (juce::AudioFormatManager& formats,
                                                        const ReferenceTrackInfo& file, double startSeconds,
                                                        double endSeconds, double targetSampleRate,
                                                        const StopCheck& shouldStop)
{
    if (!file.ok)
        return {};

    auto opened = ReferenceAudioReader::open (formats, fileForPath (file.path), shouldStop);
    if (opened.reader == nullptr)
        return {};

    auto& reader = *opened.reader;
    const auto fileRate = reader.getSampleRate();
    const auto length = file.lengthSeconds;

    const auto start = startSeconds < 0.0 ? 0.0 : std::min (startSeconds, length);
    auto end = start > endSeconds ? start : std::min (endSeconds, length);
    if (end - start > maxLoopSeconds)
        end = start + maxLoopSeconds;
    if (!(start < end))
        return {};

    const auto count = (int) ((end - start) * fileRate);
    if (count <= 0)
        return {};
    const auto firstFrame = (juce::int64) (start * fileRate);

    juce::AudioBuffer<float> source (2, count + interpolatorPadding);
    source.clear();
    for (int done = 0; done < count;)
    {
        if (shouldStop())
            return {};
        const auto n = std::min (count - done, chunkFrames);
        reader.readStereo (source, done, firstFrame + done, n);
        done += n;
    }
    if (shouldStop())
        return {};

    silenceNonFinite (source);

    const auto targetRate = targetSampleRate > 0.0 && targetSampleRate <= ReferenceAudioReader::maxSampleRate
                                ? targetSampleRate
                                : fileRate;

    auto loop = std::make_unique<LoopBuffer>();
    loop->loopStartSeconds = start;
    loop->sourceSampleRate = fileRate;
    loop->integratedLufs = file.integratedLufs;

    if (std::abs (fileRate - targetRate) < 1.0e-6)
    {
        source.setSize (2, count, true, false, true);
        loop->audio = std::move (source);
        return loop;
    }

    const auto ratio = fileRate / targetRate;
    const auto outputLength = std::max (1, (int) (count / ratio));
    loop->audio.setSize (2, outputLength);
    loop->audio.clear();
    for (int ch = 0; ch < 2; ++ch)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        interpolator.process (ratio, source.getReadPointer (ch), loop->audio.getWritePointer (ch),
                              outputLength);
    }
    silenceNonFinite (loop->audio);
    return loop;
}

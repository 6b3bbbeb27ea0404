#include "reference/ReferenceAudioReader.h"

#include "reference/ContainerLayout.h"

#include <cmath>
#include <utility>

/** Passes everything through to the file, and notes when a decoder asks for bytes that the
    file does not have: a read that gets nothing, or an end-of-stream query that says yes.
    Sequential decoding of an intact stream asks for more only once the data it was told to
    expect is decoded, so asking earlier means the header claimed more than the file holds. */
class ReferenceAudioReader::WatchedStream final : public juce::InputStream
{
public:
    WatchedStream (std::unique_ptr<juce::InputStream> sourceToUse, std::function<bool()> shouldAbortToUse)
        : source (std::move (sourceToUse)), shouldAbort (std::move (shouldAbortToUse))
    {
    }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    bool isExhausted() override
    {
        // Some decoders retry an empty read until the stream says it has ended.
        const auto exhausted = aborted() || source->isExhausted();
        askedPastEnd = askedPastEnd || exhausted;
        return exhausted;
    }

    int read (void* destination, int numBytes) override
    {
        // Damaged metadata sizes reach here as negative counts; they read nothing.
        if (numBytes <= 0)
            return 0;

        if (aborted())
        {
            askedPastEnd = true;
            return 0;
        }

        const auto got = source->read (destination, numBytes);
        askedPastEnd = askedPastEnd || got <= 0;
        return juce::jmax (0, got);
    }

    bool takeAskedPastEnd() noexcept { return std::exchange (askedPastEnd, false); }

private:
    bool aborted() const { return shouldAbort && shouldAbort(); }

    std::unique_ptr<juce::InputStream> source;
    std::function<bool()> shouldAbort;
    bool askedPastEnd = false;
};

namespace
{
/** Formats whose sample data are plain frames after the headers, so that the frames a file
    really holds follow from its size. */
bool holdsPlainFrames (const juce::AudioFormatReader& reader)
{
    static const auto wavName = juce::WavAudioFormat().getFormatName();
    static const auto aiffName = juce::AiffAudioFormat().getFormatName();
    return reader.getFormatName() == wavName || reader.getFormatName() == aiffName;
}

juce::int64 framesHeld (const juce::AudioFormatReader& reader, const ContainerLayout& layout)
{
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) reader.bitsPerSample / 8;
    if (layout.dataStart < 0 || bytesPerFrame <= 0 || !holdsPlainFrames (reader))
        return reader.lengthInSamples;

    const auto held = juce::jmax ((juce::int64) 0, (layout.readableBytes - layout.dataStart) / bytesPerFrame);
    return juce::jmin (reader.lengthInSamples, held);
}
} // namespace

//==============================================================================
ReferenceAudioReader::Opened ReferenceAudioReader::open (juce::AudioFormatManager& formats,
                                                         const juce::File& file,
                                                         std::function<bool()> shouldAbort)
{
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (!format->canHandleFile (file))
            continue;

        auto fileStream = file.createInputStream();
        if (fileStream == nullptr)
            return {};

        const auto totalBytes = fileStream->getTotalLength();
        const auto layout = ContainerLayout::scan (*fileStream, totalBytes);
        fileStream->setPosition (0);

        std::unique_ptr<juce::InputStream> source = std::move (fileStream);
        if (layout.readableBytes < totalBytes)
            source =
                std::make_unique<juce::SubregionStream> (source.release(), 0, layout.readableBytes, true);

        auto watched = std::make_unique<WatchedStream> (std::move (source), shouldAbort);
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (watched.get(), false));
        if (reader == nullptr)
            continue;

        auto& stream = *watched.release(); // the reader owns its stream from here on
        stream.takeAskedPastEnd();         // header parsing may look at the end; that is no sign

        const auto status = check (*reader);
        if (status != Status::opened)
            return {status, nullptr};

        const auto length = framesHeld (*reader, layout);
        if (length < 1)
            return {Status::noAudio, nullptr};

        return {Status::opened, std::unique_ptr<ReferenceAudioReader> (
                                    new ReferenceAudioReader (std::move (reader), stream, length))};
    }

    return {};
}

ReferenceAudioReader::Status ReferenceAudioReader::check (const juce::AudioFormatReader& r)
{
    if (!(std::isfinite (r.sampleRate) && r.sampleRate > 0.0) || r.numChannels == 0 || r.lengthInSamples < 1)
        return Status::noAudio;

    const auto bitsPerFrame = (juce::int64) r.numChannels * (juce::int64) r.bitsPerSample;
    if (r.sampleRate > maxSampleRate || r.numChannels > (unsigned int) maxChannels || r.bitsPerSample > 64 ||
        bitsPerFrame > (juce::int64) maxBytesPerFrame * 8)
        return Status::unreadable;

    return Status::opened;
}

ReferenceAudioReader::ReferenceAudioReader (std::unique_ptr<juce::AudioFormatReader> readerToUse,
                                            WatchedStream& streamOfReader, juce::int64 lengthInFrames)
    : reader (std::move (readerToUse))
    , stream (streamOfReader)
    , length (lengthInFrames)
    , sampleRate (reader->sampleRate)
    , numChannels ((int) reader->numChannels)
{
}

ReferenceAudioReader::~ReferenceAudioReader() = default;

void ReferenceAudioReader::limitLength (juce::int64 frames) noexcept
{
    length = juce::jlimit ((juce::int64) 0, length, frames);
}

bool ReferenceAudioReader::readStereo (juce::AudioBuffer<float>& destination, int destStart,
                                       juce::int64 start, int numFrames)
{
    jassert (destination.getNumChannels() >= 2 && destStart + numFrames <= destination.getNumSamples());

    float* channels[] = {destination.getWritePointer (0, destStart),
                         destination.getWritePointer (1, destStart)};
    const auto available =
        (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, numFrames), length - start);

    if (numFrames > available)
        for (auto* channel : channels)
            juce::FloatVectorOperations::clear (channel + available, numFrames - available);

    if (available == 0)
        return true;

    const auto delivered = reader->read (channels, 2, start, available);
    if (numChannels == 1)
        juce::FloatVectorOperations::copy (channels[1], channels[0], available);

    const auto askedPastEnd = stream.takeAskedPastEnd();
    return delivered && !askedPastEnd;
}

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** A reference file opened for reading as stereo, with a length its data can actually carry.

    Headers lie when files are damaged: a WAV whose data size says 4 GiB in a 1 KB file, a
    FLAC or Ogg stream whose totals claim hours it does not hold. The framework's readers
    answer such claims with endless silence, so trusting them would keep the loader busy for
    minutes. Here the length of a PCM file (WAV, AIFF) is limited to the frames its bytes
    hold, and a compressed stream reports when its decoder had to ask for bytes beyond the end
    of the file (`readStereo` returns false), after which the caller knows the real data
    ended. Headers that describe no real recording (absurd rates, channel counts or frame
    sizes) are refused before anything is read.

    Owned and used by one thread at a time (the reference loader's).
*/
class ReferenceAudioReader
{
public:
    enum class Status
    {
        opened,
        /** No registered format claims the extension, or none accepts the contents. */
        unreadable,
        /** A reader exists but reports no rate, no frames or no channels. */
        noAudio
    };

    struct Opened
    {
        Status status = Status::unreadable;
        std::unique_ptr<ReferenceAudioReader> reader;
    };

    /** Highest sample rate accepted, Hz: the highest rate a host runs at. */
    static constexpr double maxSampleRate = 768000.0;
    /** Most channels accepted; only the first two are ever read. */
    static constexpr int maxChannels = 256;
    /** Largest frame accepted, in bytes: the framework's PCM readers stall on larger ones. */
    static constexpr int maxBytesPerFrame = 4096;

    /** Opens the file with the first registered format that claims its extension and whose
        reader accepts the contents. While `shouldAbort` answers true the file reads as if it
        had ended, so that no decoder (some scan the whole file when they open it) keeps a
        thread that was told to stop. */
    static Opened open (juce::AudioFormatManager& formats, const juce::File& file,
                        std::function<bool()> shouldAbort = {});

    ~ReferenceAudioReader();

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }

    /** Frames that can be read: the header's claim, limited for PCM files to the data held. */
    juce::int64 getLengthInFrames() const noexcept { return length; }

    /** Shortens the readable length (never lengthens it). */
    void limitLength (juce::int64 frames) noexcept;

    /** Reads frames [start, start + numFrames) into channels 0 and 1 of `destination` from
        `destStart`: left and right, a mono file's channel in both. Frames beyond the length
        read as zero. Returns false when the decoder ran out of data during this read. */
    bool readStereo (juce::AudioBuffer<float>& destination, int destStart, juce::int64 start, int numFrames);

private:
    class WatchedStream;

    ReferenceAudioReader (std::unique_ptr<juce::AudioFormatReader> reader, WatchedStream& stream,
                          juce::int64 lengthInFrames);

    static Status check (const juce::AudioFormatReader& reader);

    std::unique_ptr<juce::AudioFormatReader> reader;
    WatchedStream& stream;
    juce::int64 length = 0;
    double sampleRate = 0.0;
    int numChannels = 0;

    JUCE_DECLARE_NON_COPYABLE (ReferenceAudioReader)
};

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

/** Audio files made at test time (nothing audio is committed): the framework's writers for
    WAV, AIFF, FLAC and Ogg Vorbis, Debian's `lame` for MP3, and byte-level patches that
    damage headers the way broken files do. */
namespace ReferenceTestFiles
{
/** A fresh folder under the temporary folder, deleted with the object. */
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tessarin-reference-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& path() const { return folder; }

private:
    juce::File folder;
};

/** Amplitude of a stereo sine (same on both channels) that reads `lufs` integrated: a
    full-scale stereo sine near 1 kHz reads 0 LUFS, and K-weighting is flat there. */
inline float sineAmplitudeForLufs (double lufs)
{
    return (float) std::pow (10.0, lufs / 20.0);
}

/** `channels` channels of a sine, the same on each channel. */
inline juce::AudioBuffer<float> sine (int channels, int frames, double frequency, double sampleRate,
                                      float amplitude, double phase = 0.3)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto v = amplitude * (float) std::sin (phase + juce::MathConstants<double>::twoPi * frequency *
                                                                 i / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, v);
    }
    return buffer;
}

/** The framework's format for an extension without the dot ("wav", "bwf", "aiff", "aif",
    "flac", "ogg"). */
inline std::unique_ptr<juce::AudioFormat> formatFor (const juce::String& extension)
{
    if (extension == "wav" || extension == "bwf")
        return std::make_unique<juce::WavAudioFormat>();
    if (extension == "aiff" || extension == "aif")
        return std::make_unique<juce::AiffAudioFormat>();
    if (extension == "flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (extension == "ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();
    return {};
}

/** Writes the buffer with the framework's writer for the file's extension. Ogg takes the
    highest quality; bitsPerSample 32 in a WAV writes floats. */
inline bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample = 16)
{
    auto format = formatFor (file.getFileExtension().substring (1).toLowerCase());
    if (format == nullptr)
        return false;

    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    const auto quality = format->getQualityOptions().size() > 0 ? format->getQualityOptions().size() - 1 : 0;
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, quality));
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

/** Encodes a WAV into an MP3 with Debian's `lame` (installed by .ci/setup). */
inline bool encodeMp3 (const juce::File& wav, const juce::File& mp3)
{
    juce::ChildProcess lame;
    if (!lame.start (juce::StringArray {"lame", "--quiet", "-b", "256", "-q", "2", wav.getFullPathName(),
                                        mp3.getFullPathName()}))
        return false;
    lame.waitForProcessToFinish (60000);
    return lame.getExitCode() == 0 && mp3.getSize() > 0;
}

/** Writes the audio as an MP3 through a temporary WAV next to it. */
inline bool writeMp3 (const juce::File& mp3, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto wav = mp3.withFileExtension ("source.wav");
    const auto ok = write (wav, audio, sampleRate) && encodeMp3 (wav, mp3);
    wav.deleteFile();
    return ok;
}

/** Writes with the framework's writer, or with lame for ".mp3". */
inline bool writeAny (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                      int bitsPerSample = 16)
{
    return file.hasFileExtension ("mp3") ? writeMp3 (file, audio, sampleRate)
                                         : write (file, audio, sampleRate, bitsPerSample);
}

//==============================================================================
// Byte patches

inline juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

inline bool save (const juce::File& file, const juce::MemoryBlock& block)
{
    return file.replaceWithData (block.getData(), block.getSize());
}

/** Offset of the first (or last) occurrence of the four characters, or -1. */
inline int find (const juce::MemoryBlock& block, const char* fourCharacters, bool last = false)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    int found = -1;
    for (int i = 0; i + 4 <= (int) block.getSize(); ++i)
    {
        if (std::memcmp (bytes + i, fourCharacters, 4) == 0)
        {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

inline void putLittleEndian32 (juce::MemoryBlock& block, int offset, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        block[(size_t) (offset + i)] = (char) ((value >> (8 * i)) & 0xff);
}

inline void putBigEndian32 (juce::MemoryBlock& block, int offset, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        block[(size_t) (offset + i)] = (char) ((value >> (8 * (3 - i))) & 0xff);
}

/** CRC of an Ogg page (polynomial 0x04c11db7, no reflection, initial value 0), computed with
    the checksum field counted as zero. */
inline juce::uint32 oggPageCrc (const juce::uint8* page, size_t size)
{
    juce::uint32 crc = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const juce::uint8 byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc ^= (juce::uint32) byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

/** Sets the granule position of the file's last Ogg page (the total length the stream
    claims) and repairs that page's checksum, so that the decoder believes it. */
inline bool claimOggLength (juce::MemoryBlock& block, juce::uint64 frames)
{
    const auto page = find (block, "OggS", true);
    if (page < 0 || page + 27 > (int) block.getSize())
        return false;

    auto* bytes = static_cast<juce::uint8*> (block.getData()) + page;
    for (int i = 0; i < 8; ++i)
        bytes[6 + i] = (juce::uint8) ((frames >> (8 * i)) & 0xff);

    const auto segments = (size_t) bytes[26];
    size_t size = 27 + segments;
    for (size_t s = 0; s < segments; ++s)
        size += bytes[27 + s];
    if ((size_t) page + size > block.getSize())
        return false;

    const auto crc = oggPageCrc (bytes, size);
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = (juce::uint8) ((crc >> (8 * i)) & 0xff);
    return true;
}

/** Sets the total-samples field of a FLAC stream's STREAMINFO to its 36-bit maximum. */
inline bool claimHugeFlacLength (juce::MemoryBlock& block)
{
    if (block.getSize() < 42 || std::memcmp (block.getData(), "fLaC", 4) != 0)
        return false;
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    bytes[21] = (juce::uint8) (bytes[21] | 0x0f);
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    return true;
}
} // namespace ReferenceTestFiles

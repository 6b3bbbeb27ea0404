/*
 * Tests ReferenceFileWork::analyse and ReferenceFileWork::cutLoop. analyse reads an audio file
 * into a ReferenceTrackInfo with its length, rate, channels, a 2048-bin min/max overview and its
 * integrated loudness. cutLoop takes a window of an analysed file as a stereo LoopBuffer,
 * resampled to a target rate. Work holds a format manager with the basic formats registered and
 * calls both functions with a stop check that never fires. Files are written by the
 * ReferenceTestFiles helpers and are often damaged byte by byte. The tests cover formats,
 * short-file loudness, error texts, false length claims, memory use under an address-space limit,
 * window clamping, resampling and the stop check.
 */
#include "reference/ReferenceFileWork.h"
#include "ReferenceTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <sys/resource.h>
#include <unistd.h>

namespace ReferenceFileWorkTests
{
using namespace ReferenceTestFiles;

namespace
{
constexpr double cdRate = 44100.0;

struct Work
{
    Work() { formats.registerBasicFormats(); }

    ReferenceTrackInfo analyse (const juce::File& file)
    {
        // The stop check never fires, so an outcome is expected. If there is none, a default info
        // is returned so that the calling test can go on.
        auto outcome = ReferenceFileWork::analyse (formats, file.getFullPathName(), [] { return false; });
        EXPECT_TRUE (outcome.has_value());
        return outcome.value_or (ReferenceTrackInfo {});
    }

    std::unique_ptr<LoopBuffer> cut (const ReferenceTrackInfo& file, double start, double end, double rate)
    {
        return ReferenceFileWork::cutLoop (formats, file, start, end, rate, [] { return false; });
    }

    juce::AudioFormatManager formats;
};

float largest (const std::vector<float>& values)
{
    // 0 for an empty vector, so an empty overview never dereferences end().
    return values.empty() ? 0.0f : *std::max_element (values.begin(), values.end());
}

/** Frequency of a steady sine from its upward zero crossings, Hz. */
double measuredFrequency (const float* samples, int count, double sampleRate)
{
    int first = -1, last = -1, crossings = 0;
    for (int i = 1; i < count; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // Linear interpolation of where the crossing lies between the two samples.
            const auto at = i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0)
                first = (int) std::lround (at * 1000.0);
            last = (int) std::lround (at * 1000.0);
            ++crossings;
        }
    }
    // Counts whole periods between the first and the last crossing. For example, a 1000 Hz tone at
    // 48 kHz crosses every 48 samples, so 1000 crossings span 999 x 48 = 47952 samples, and 999 x
    // 48000 / 47952 = 1000 Hz. Fewer than two crossings give 0.
    return crossings > 1 ? (crossings - 1) * sampleRate / ((last - first) / 1000.0) : 0.0;
}

/** Limits the process's address space to what it uses now plus some headroom while alive. */
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit (size_t headroomBytes)
    {
        getrlimit (RLIMIT_AS, &previous);
        long pages = 0;
        // On Linux, the first field of /proc/self/statm is the process's total size in pages.
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose (statm);
        }
        rlimit limited = previous;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor may raise
        // the soft limit back to its previous value.
        limited.rlim_cur = (rlim_t) pages * (rlim_t) sysconf (_SC_PAGESIZE) + headroomBytes;
        setrlimit (RLIMIT_AS, &limited);
    }

    ~AddressSpaceLimit() { setrlimit (RLIMIT_AS, &previous); }

private:
    rlimit previous {};
};

float rmsDb (const juce::AudioBuffer<float>& buffer, int channel, int start, int count)
{
    // The -200 dB floor keeps the reading finite for silence.
    return juce::Decibels::gainToDecibels (buffer.getRMSLevel (channel, start, count), -200.0f);
}
} // namespace

//==============================================================================
struct FormatCase
{
    const char* fileName;
    int bitsPerSample;
    /** Allowed difference of the analysed length from the written one, seconds (MP3 adds
        the encoder's delay and padding). */
    double lengthTolerance;
};

class ReferenceFileFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P (ReferenceFileFormats, AnalysesLengthRateChannelsOverviewAndLoudness)
{
    const auto& param = GetParam();
    ScratchFolder folder;
    const auto file = folder.file (param.fileName);
    // The sine amplitude whose stereo loudness is -23 LUFS, so the loudness check below can expect
    // -23 with a 0.1 tolerance.
    const auto amplitude = sineAmplitudeForLufs (-23.0);
    ASSERT_TRUE (writeAny (file, sine (2, (int) (3.0 * cdRate), 1000.0, cdRate, amplitude), cdRate,
                           param.bitsPerSample))
        << "could not write " << param.fileName
        << (file.hasFileExtension ("mp3") ? " (is lame installed?)" : "");

    Work work;
    const auto info = work.analyse (file);

    ASSERT_TRUE (info.ok) << info.error;
    EXPECT_TRUE (info.error.isEmpty());
    EXPECT_EQ (info.path, file.getFullPathName());
    EXPECT_EQ (info.sampleRate, cdRate);
    EXPECT_EQ (info.numChannels, 2);
    EXPECT_NEAR (info.lengthSeconds, 3.0, param.lengthTolerance);
    ASSERT_EQ (info.overviewMin.size(), 2048u);
    ASSERT_EQ (info.overviewMax.size(), 2048u);
    // The largest overview bin should match the sine's peak within 5%, whatever the format and bit
    // depth.
    EXPECT_NEAR (largest (info.overviewMax), amplitude, amplitude * 0.05f);
    EXPECT_NEAR (info.integratedLufs, -23.0, 0.1);
}

// Test names are built from the file names with the dots replaced, for example pcm16_wav, because
// a parameter name may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    EveryFormat, ReferenceFileFormats,
    ::testing::Values (FormatCase {"pcm16.wav", 16, 0.0}, FormatCase {"pcm24.wav", 24, 0.0},
                       FormatCase {"float32.wav", 32, 0.0}, FormatCase {"broadcast.bwf", 16, 0.0},
                       FormatCase {"pcm16.aiff", 16, 0.0}, FormatCase {"pcm24.aif", 24, 0.0},
                       FormatCase {"lossless.flac", 16, 0.0}, FormatCase {"vorbis.ogg", 16, 0.0},
                       FormatCase {"lame.mp3", 16, 0.1}),
    [] (const auto& testCase)
    { return juce::File::createLegalFileName (testCase.param.fileName).replace (".", "_").toStdString(); });

//==============================================================================
struct ShortFileCase
{
    double seconds;
    double sampleRate;
    float expectedLufs;
};

class ReferenceFileShortLoudness : public ::testing::TestWithParam<ShortFileCase>
{
};

// One complete 400 ms gating block is enough for a value; a file shorter than that has none.
TEST_P (ReferenceFileShortLoudness, EveryCompleteGatingBlockCounts)
{
    const auto& param = GetParam();
    ScratchFolder folder;
    const auto file = folder.file ("short.wav");
    const auto frames = (int) std::lround (param.seconds * param.sampleRate);
    ASSERT_TRUE (write (file, sine (2, frames, 1000.0, param.sampleRate, sineAmplitudeForLufs (-23.0)),
                        param.sampleRate));

    Work work;
    const auto info = work.analyse (file);

    ASSERT_TRUE (info.ok);
    EXPECT_NEAR (info.integratedLufs, param.expectedLufs, 0.1)
        << param.seconds << " s at " << param.sampleRate;
}

// 0.39 s holds no complete 400 ms block, so it reads -100. 0.4 s holds exactly one block at either
// rate. 1.29 s holds blocks starting at 0 s through 0.8 s, nine in all. The 96 kHz case runs
// longer and uses a higher rate.
INSTANTIATE_TEST_SUITE_P (
    Durations, ReferenceFileShortLoudness,
    ::testing::Values (ShortFileCase {0.39, 48000.0, -100.0f}, ShortFileCase {0.4, 48000.0, -23.0f},
                       ShortFileCase {0.4, 44100.0, -23.0f}, ShortFileCase {1.0, 48000.0, -23.0f},
                       ShortFileCase {1.29, 44100.0, -23.0f}, ShortFileCase {7.55, 96000.0, -23.0f}));

// The last 0.85 s are 10 dB louder. Gating blocks k = 0..17 of 400 ms start every 100 ms:
// k <= 9 hold only the first part (power p), k >= 13 only the second (10 p), and k = 10, 11,
// 12 hold 1/4, 2/4, 3/4 of the second part (p (1 + 9 f)). Both gates pass all of them, so the
// integrated power is (10 + 3.25 + 5.5 + 7.75 + 5 x 10) / 18 p = 4.25 p: -23 + 6.28 LUFS.
// A meter that last refreshed one second in would still read -23.
TEST (ReferenceFileWork, TheWholeFileCountsUpToItsLastGatingBlock)
{
    ScratchFolder folder;
    const auto file = folder.file ("tail.wav");
    const auto rate = 48000.0;
    // At 48 kHz this gives 62400 quiet frames followed by 40800 loud ones, 2.15 s in all.
    const auto quietFrames = (int) (1.3 * rate), loudFrames = (int) (0.85 * rate);
    juce::AudioBuffer<float> audio (2, quietFrames + loudFrames);
    const auto quiet = sine (2, quietFrames + loudFrames, 1000.0, rate, sineAmplitudeForLufs (-23.0));
    for (int ch = 0; ch < 2; ++ch)
    {
        audio.copyFrom (ch, 0, quiet, ch, 0, quietFrames + loudFrames);
        // A gain of the square root of 10 multiplies the power by 10, which is the 10 dB step in
        // the comment above.
        audio.applyGain (ch, quietFrames, loudFrames, std::sqrt (10.0f));
    }
    ASSERT_TRUE (write (file, audio, rate, 24));

    Work work;
    const auto info = work.analyse (file);

    ASSERT_TRUE (info.ok);
    // 10 x log10 (4.25) is about 6.28, so the expected value is about -16.72 LUFS.
    EXPECT_NEAR (info.integratedLufs, -23.0 + 10.0 * std::log10 (4.25), 0.1);
}

TEST (ReferenceFileWork, MonoFileFeedsBothChannels)
{
    ScratchFolder folder;
    const auto file = folder.file ("mono.wav");
    const auto amplitude = sineAmplitudeForLufs (-23.0);
    ASSERT_TRUE (write (file, sine (1, (int) cdRate * 2, 1000.0, cdRate, amplitude), cdRate));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);
    EXPECT_EQ (info.numChannels, 1);
    // A mono channel measured on both sides reads like the same sine on both channels.
    EXPECT_NEAR (info.integratedLufs, -23.0, 0.1);
    EXPECT_NEAR (largest (info.overviewMax), amplitude, amplitude * 0.02f);

    // A target rate of 0 keeps the file's rate, so the 1 s window holds 44100 samples.
    const auto loop = work.cut (info, 0.5, 1.5, 0.0);
    ASSERT_NE (loop, nullptr);
    ASSERT_EQ (loop->audio.getNumChannels(), 2);
    EXPECT_EQ (loop->audio.getNumSamples(), (int) cdRate);
    // The single channel is copied to both sides of the loop, sample for sample.
    for (int i = 0; i < loop->audio.getNumSamples(); ++i)
        ASSERT_EQ (loop->audio.getSample (0, i), loop->audio.getSample (1, i)) << i;
    EXPECT_GT (loop->audio.getMagnitude (0, 0, loop->audio.getNumSamples()), amplitude * 0.9f);
}

TEST (ReferenceFileWork, OverviewBinsAlwaysIncludeZero)
{
    ScratchFolder folder;
    const auto file = folder.file ("positive.wav");
    // The rectified 50 Hz sine never goes below zero, yet most bins hold no sample at zero, so a
    // minimum of exactly 0 in every bin shows that the overview always includes zero.
    auto audio = sine (2, (int) cdRate, 50.0, cdRate, 0.8f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, std::abs (audio.getSample (ch, i)));
    ASSERT_TRUE (write (file, audio, cdRate));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);
    EXPECT_TRUE (
        std::all_of (info.overviewMin.begin(), info.overviewMin.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_NEAR (largest (info.overviewMax), 0.8f, 0.01f);
    // 2048 bins over 44100 frames: every bin holds about 21.5 frames, so each sees a peak
    // region or a trough near zero, never a value below zero.
    EXPECT_TRUE (
        std::all_of (info.overviewMax.begin(), info.overviewMax.end(), [] (float v) { return v >= 0.0f; }));
}

//==============================================================================
// What the loader reports for files it cannot use. The drop check lets ".m4a" through;
// on this platform Windows Media does not exist, so its extensions are not claimed either.
TEST (ReferenceFileWork, FilesWithoutUsableAudioEndWithTheirErrorText)
{
    ScratchFolder folder;
    const auto wav = folder.file ("good.wav");
    ASSERT_TRUE (write (wav, sine (2, 4410, 1000.0, cdRate, 0.5f), cdRate));
    const auto goodBytes = load (wav);

    const auto withBytes = [&] (const juce::String& name, const void* data, size_t size)
    {
        const auto f = folder.file (name);
        f.replaceWithData (data, size);
        return f;
    };

    juce::MemoryBlock noise (4096);
    juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());

    // find gives the offset of a chunk's four-letter id, and the header fields are addressed from
    // there.
    const auto format = find (goodBytes, "fmt ");
    juce::MemoryBlock rateTooHigh (goodBytes);
    // A sample rate of ten million, which the analysis must refuse.
    putLittleEndian32 (rateTooHigh, format + 12, 10000000u);
    juce::MemoryBlock thousandsOfChannels (goodBytes);
    thousandsOfChannels[(size_t) format + 10] =
        (char) 0xb8; // 3000 channels: frames larger than the reader can step over
    thousandsOfChannels[(size_t) format + 11] = (char) 0x0b;

    juce::MemoryBlock noFrames (goodBytes);
    // The file ends right after the data chunk's 8-byte header, and its size field is set to 0:
    // well formed, but without frames.
    noFrames.setSize ((size_t) find (goodBytes, "data") + 8);
    putLittleEndian32 (noFrames, find (goodBytes, "data") + 4, 0u);
    juce::MemoryBlock framesMissing (noFrames);
    // The data chunk claims 4000 bytes while none follow.
    putLittleEndian32 (framesMissing, find (goodBytes, "data") + 4, 4000u);

    struct Case
    {
        juce::File file;
        const char* error;
    };
    // Valid WAV bytes are unreadable under any other extension and without one, so the reader is
    // picked by the file's extension, not by its content.
    const Case cases[] = {
        {withBytes ("mix.m4a", goodBytes.getData(), goodBytes.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("mix.wma", goodBytes.getData(), goodBytes.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("mix.wmv", goodBytes.getData(), goodBytes.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("mix.asf", goodBytes.getData(), goodBytes.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("mix.wm", goodBytes.getData(), goodBytes.getSize()), ReferenceTrackInfo::unreadableError},
        {withBytes ("mix", goodBytes.getData(), goodBytes.getSize()), ReferenceTrackInfo::unreadableError},
        {withBytes ("noise.wav", noise.getData(), noise.getSize()), ReferenceTrackInfo::unreadableError},
        {withBytes ("noise.flac", noise.getData(), noise.getSize()), ReferenceTrackInfo::unreadableError},
        {withBytes ("noise.ogg", noise.getData(), noise.getSize()), ReferenceTrackInfo::unreadableError},
        {withBytes ("empty.mp3", "", 0), ReferenceTrackInfo::unreadableError},
        {withBytes ("empty.wav", "", 0), ReferenceTrackInfo::unreadableError},
        {withBytes ("cut.wav", goodBytes.getData(), 30), ReferenceTrackInfo::unreadableError},
        {withBytes ("text.flac", "not a flac file at all", 22), ReferenceTrackInfo::unreadableError},
        {withBytes ("wav-named.aiff", goodBytes.getData(), goodBytes.getSize()),
         ReferenceTrackInfo::unreadableError},
        {folder.file ("missing.wav"), ReferenceTrackInfo::unreadableError},
        {withBytes ("rate.wav", rateTooHigh.getData(), rateTooHigh.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("channels.wav", thousandsOfChannels.getData(), thousandsOfChannels.getSize()),
         ReferenceTrackInfo::unreadableError},
        {withBytes ("noframes.wav", noFrames.getData(), noFrames.getSize()),
         ReferenceTrackInfo::noAudioError},
        {withBytes ("framesmissing.wav", framesMissing.getData(), framesMissing.getSize()),
         ReferenceTrackInfo::noAudioError},
    };

    Work work;
    for (const auto& c : cases)
    {
        const auto info = work.analyse (c.file);
        EXPECT_FALSE (info.ok) << c.file.getFileName();
        EXPECT_EQ (info.error, juce::String (c.error)) << c.file.getFileName();
        EXPECT_EQ (info.path, c.file.getFullPathName());
        // Even on failure the info keeps the path, an empty overview and the -100 loudness value.
        EXPECT_TRUE (info.overviewMin.empty() && info.overviewMax.empty()) << c.file.getFileName();
        EXPECT_EQ (info.integratedLufs, -100.0f);
    }
}

TEST (ReferenceFileWork, RelativeOrEmptyPathsAreUnreadable)
{
    Work work;
    for (const auto* path : {"", "relative/song.wav", "song.wav"})
    {
        // Paths that are empty or relative are refused before any file is opened.
        auto outcome = ReferenceFileWork::analyse (work.formats, path, [] { return false; });
        ASSERT_TRUE (outcome.has_value());
        EXPECT_EQ (outcome->error, juce::String (ReferenceTrackInfo::unreadableError)) << path;
    }
}

//==============================================================================
// Damaged headers that claim far more frames than the file holds: the analysis stops at
// the end of the real data, whatever the format, and the overview spans the real file.
namespace
{
/** A data size of almost 4 GiB in a file of a few dozen kilobytes. */
bool claimHugeWavData (juce::MemoryBlock& b)
{
    // Both the data chunk and the RIFF header claim almost 4 GiB. The result is false when no data
    // chunk is found, so the ASSERT fails instead of testing an undamaged file.
    const auto data = find (b, "data");
    putLittleEndian32 (b, data + 4, 0xfffffff0u);
    putLittleEndian32 (b, 4, 0xfffffff8u);
    return data > 0;
}

bool claimHugeAiffData (juce::MemoryBlock& b)
{
    const auto comm = find (b, "COMM"), ssnd = find (b, "SSND");
    putBigEndian32 (b, comm + 10, 0x7fffffffu); // frames
    putBigEndian32 (b, ssnd + 4, 0xfffffff0u);
    putBigEndian32 (b, 4, 0x7ffffff8u);
    return comm > 0 && ssnd > 0;
}

bool claimHugeOggLength (juce::MemoryBlock& b)
{
    return claimOggLength (b, 0xfffffff0u);
}

/** A metadata chunk after the audio that claims almost 4 GiB. */
bool appendHugeMetadataChunk (juce::MemoryBlock& b)
{
    // 16 zeroed bytes: the four-letter id, the false size, then 8 bytes of body.
    juce::MemoryBlock chunk (16, true);
    std::memcpy (chunk.getData(), "bext", 4);
    putLittleEndian32 (chunk, 4, 0xfffffff0u);
    b.append (chunk.getData(), chunk.getSize());
    // The RIFF size is set to the true new size, so the chunk's own size is the only false claim.
    putLittleEndian32 (b, 4, (juce::uint32) b.getSize() - 8);
    return true;
}
} // namespace

struct DamageCase
{
    const char* fileName;
    std::function<bool (juce::MemoryBlock&)> damage;
    /** Frames the found end may lie beyond the written one: without a true total, a Vorbis
        decoder cannot trim the padding of its last block. */
    int toleranceFrames;
};

class ReferenceFileDamagedLength : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P (ReferenceFileDamagedLength, StopsAtTheEndOfTheRealData)
{
    ScratchFolder folder;
    const auto file = folder.file (GetParam().fileName);
    const auto frames = 22050; // half a second: a tone to its last frame
    ASSERT_TRUE (write (file, sine (2, frames, 1000.0, cdRate, sineAmplitudeForLufs (-20.0)), cdRate));
    auto bytes = load (file);
    ASSERT_TRUE (GetParam().damage (bytes));
    ASSERT_TRUE (save (file, bytes));

    Work work;
    const auto info = work.analyse (file);

    const auto tolerance = GetParam().toleranceFrames;
    ASSERT_TRUE (info.ok) << info.error;
    // The found length may not fall short of the written 22050 frames, and may exceed it only by
    // the case's tolerance.
    EXPECT_GE (info.lengthSeconds * cdRate, frames);
    EXPECT_LE (info.lengthSeconds * cdRate, frames + tolerance);
    EXPECT_NEAR (info.integratedLufs, -20.0, 0.2);

    // The tone reaches the first bin and one of the last few: the overview spans the real
    // data, not the claimed length.
    const auto range = [&] (size_t bin) { return info.overviewMax[bin] - info.overviewMin[bin]; };
    EXPECT_GT (range (0), 0.01f);
    // Bins 2040 to 2046 lie at the end of the 2048-bin overview, so the tone must reach them; it
    // would not if the overview were spread over the false length.
    EXPECT_GT (std::max ({range (2040), range (2042), range (2044), range (2046)}), 0.01f);

    const auto loop = work.cut (info, 0.0, 60.0, 48000.0);
    ASSERT_NE (loop, nullptr);
    // 22050 frames at 44.1 kHz become 24000 samples at 48 kHz. The allowance is 2 samples plus the
    // tolerance scaled to the new rate, about 70 samples for Ogg Vorbis.
    EXPECT_NEAR (loop->audio.getNumSamples(), frames * 48000.0 / cdRate, 2.0 + tolerance * 48000.0 / cdRate);
}

INSTANTIATE_TEST_SUITE_P (Claims, ReferenceFileDamagedLength,
                          ::testing::Values (DamageCase {"size.wav", claimHugeWavData, 0},
                                             DamageCase {"size.aiff", claimHugeAiffData, 0},
                                             DamageCase {"size.flac", claimHugeFlacLength, 0},
                                             DamageCase {"size.ogg", claimHugeOggLength, 64},
                                             DamageCase {"bext.wav", appendHugeMetadataChunk, 0}),
                          [] (const auto& testCase) {
                              // Names such as size_wav and bext_wav, with the dots replaced
                              // because test names may not contain them.
                              return juce::String (testCase.param.fileName).replace (".", "_").toStdString();
                          });

// The framework's WAV reader allocates a metadata chunk's declared size before reading it.
// A chunk that claims more than the file holds is never shown to it: after the audio it is
// cut off (see the damaged-length cases), before the audio the audio cannot be reached.
TEST (ReferenceFileWork, MetadataChunkOverrunningTheFileBeforeTheAudioHidesTheAudio)
{
    ScratchFolder folder;
    const auto source = folder.file ("source.wav");
    ASSERT_TRUE (write (source, sine (2, 4410, 1000.0, cdRate, 0.5f), cdRate));
    const auto bytes = load (source);
    const auto dataAt = find (bytes, "data");
    ASSERT_GT (dataAt, 0);

    juce::MemoryBlock chunk (8, true);
    std::memcpy (chunk.getData(), "cue ", 4);
    // The inserted chunk claims almost 2 GiB, far more than the file holds, and it sits in front
    // of the data chunk.
    putLittleEndian32 (chunk, 4, 0x7ffffff0u);

    juce::MemoryBlock before;
    before.append (bytes.getData(), (size_t) dataAt);
    before.append (chunk.getData(), chunk.getSize());
    before.append (static_cast<const char*> (bytes.getData()) + dataAt, bytes.getSize() - (size_t) dataAt);
    // The RIFF size is kept true, so only the inserted chunk overruns the file.
    putLittleEndian32 (before, 4, (juce::uint32) before.getSize() - 8);
    ASSERT_TRUE (save (folder.file ("before.wav"), before));

    Work work;
    EXPECT_EQ (work.analyse (folder.file ("before.wav")).error,
               juce::String (ReferenceTrackInfo::noAudioError));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// With the address space limited to a little more than the process uses, an allocation of
// a claimed length (gigabytes) would fail, and the framework's readers do not survive a failed
// allocation. The sanitizers reserve terabytes of address space, so they skip this one.
TEST (ReferenceFileWork, DamagedClaimsAllocateNothingLikeTheirSize)
{
    ScratchFolder folder;
    std::vector<juce::File> files;
    for (auto [name, damage] : std::initializer_list<std::pair<const char*, bool (*) (juce::MemoryBlock&)>> {
             {"a.wav", claimHugeWavData},
             {"b.aiff", claimHugeAiffData},
             {"c.flac", claimHugeFlacLength},
             {"d.ogg", claimHugeOggLength},
             {"e.wav", appendHugeMetadataChunk}})
    {
        const auto file = folder.file (name);
        ASSERT_TRUE (write (file, sine (2, 22050, 1000.0, cdRate, 0.5f), cdRate));
        auto bytes = load (file);
        ASSERT_TRUE (damage (bytes));
        ASSERT_TRUE (save (file, bytes));
        files.push_back (file);
    }

    Work work;
    // Warm up once, so that the formats' one-off allocations are made before the limit.
    work.analyse (files.front());

    std::vector<ReferenceTrackInfo> outcomes;
    // Reserved before the limit is set, so storing the outcomes allocates nothing while the limit
    // is in force.
    outcomes.reserve (files.size());
    {
        // 256 MiB of headroom, which is ample for the small files but far below the gigabytes the
        // damaged headers claim.
        AddressSpaceLimit limit (256 * 1024 * 1024);
        for (const auto& file : files)
            outcomes.push_back (work.analyse (file));
    }
    // Checked after the scope has restored the old limit, so the test framework's own allocations
    // are not limited.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE (outcomes[i].ok) << files[i].getFileName() << ": " << outcomes[i].error;
}
#endif

//==============================================================================
struct WindowCase
{
    double start, end;
    double expectedStart, expectedSeconds; // expectedSeconds < 0: nothing is cut
};

class ReferenceLoopWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P (ReferenceLoopWindow, IsClampedToTheFileAndSixtySeconds)
{
    // Static, so the 70 s file is written once and shared by all seven parameters.
    static ScratchFolder folder;
    static const auto file = [&]
    {
        const auto f = folder.file ("seventy.wav");
        // 70 s of mono at 8 kHz is 560000 frames.
        write (f, sine (1, 70 * 8000, 100.0, 8000.0, 0.5f), 8000.0);
        return f;
    }();

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);
    ASSERT_EQ (info.lengthSeconds, 70.0);

    const auto& param = GetParam();
    const auto loop = work.cut (info, param.start, param.end, 0.0);

    // expectedStart is not used in these cases.
    if (param.expectedSeconds < 0.0)
    {
        EXPECT_EQ (loop, nullptr);
        return;
    }
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->loopStartSeconds, param.expectedStart);
    EXPECT_EQ (loop->audio.getNumSamples(), (int) (param.expectedSeconds * 8000.0));
    EXPECT_EQ (loop->sourceSampleRate, 8000.0);
    EXPECT_EQ (loop->integratedLufs, info.integratedLufs);
}

// A start before 0 is clamped to 0. A window starting past the end, one that is reversed, and a
// NaN start all give nothing. A window is capped at 60 s, and one that runs past the end stops at
// 70 s, leaving 5 s. A short window such as 12.5 s to 13 s keeps its exact 4000 samples.
INSTANTIATE_TEST_SUITE_P (
    Windows, ReferenceLoopWindow,
    ::testing::Values (WindowCase {-5.0, 10.0, 0.0, 10.0}, WindowCase {80.0, 90.0, 0.0, -1.0},
                       WindowCase {30.0, 20.0, 0.0, -1.0}, WindowCase {0.0, 90.0, 0.0, 60.0},
                       WindowCase {65.0, 90.0, 65.0, 5.0}, WindowCase {12.5, 13.0, 12.5, 0.5},
                       WindowCase {std::nan (""), 10.0, 0.0, -1.0}));

TEST (ReferenceFileWork, ResampledLoopKeepsPitchAndLevel)
{
    ScratchFolder folder;
    const auto file = folder.file ("tone.wav");
    ASSERT_TRUE (write (file, sine (2, (int) (4.0 * cdRate), 1000.0, cdRate, 0.5f), cdRate, 24));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);

    const auto loop = work.cut (info, 1.0, 3.0, 48000.0);
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->audio.getNumChannels(), 2);
    // 2 s at 44.1 kHz is 88200 frames, and 88200 / (44100 / 48000) = 96000 samples.
    EXPECT_EQ (loop->audio.getNumSamples(), (int) (88200 / (cdRate / 48000.0)));
    EXPECT_EQ (loop->sourceSampleRate, cdRate);
    EXPECT_EQ (loop->loopStartSeconds, 1.0);

    // Away from the edges, where the interpolator starts from silence.
    const auto middle = 48000 / 2, span = 48000;
    // Measures from 0.5 s to 1.5 s of the 2 s loop.
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (measuredFrequency (loop->audio.getReadPointer (ch, middle), span, 48000.0), 1000.0,
                     0.05);
        // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about -9.03 dB, so resampling must keep
        // the level within 0.02 dB.
        EXPECT_NEAR (rmsDb (loop->audio, ch, middle, span),
                     juce::Decibels::gainToDecibels (0.5f / std::sqrt (2.0f)), 0.02);
    }
}

TEST (ReferenceFileWork, LoopAtTheFileRateIsTheFileItself)
{
    ScratchFolder folder;
    const auto file = folder.file ("noise.wav");
    auto audio = juce::AudioBuffer<float> (2, (int) cdRate * 2);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, random.nextFloat() - 0.5f);
    ASSERT_TRUE (write (file, audio, cdRate, 32));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);

    // A target of 0, the file's own rate, a rate differing from it by 1e-7, a negative rate and a
    // huge rate all leave the samples untouched.
    for (const auto target : {0.0, cdRate, cdRate + 1.0e-7, -1.0, 1.0e9})
    {
        const auto loop = work.cut (info, 0.5, 1.0, target);
        ASSERT_NE (loop, nullptr) << target;
        // 0.5 s to 1.0 s is 22050 samples, compared one to one with the written noise from frame
        // 22050.
        ASSERT_EQ (loop->audio.getNumSamples(), (int) (0.5 * cdRate)) << target;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < loop->audio.getNumSamples(); ++i)
                ASSERT_EQ (loop->audio.getSample (ch, i), audio.getSample (ch, i + (int) (0.5 * cdRate)))
                    << target;
    }
}

TEST (ReferenceFileWork, NonFiniteSamplesNeverReachTheLoop)
{
    ScratchFolder folder;
    const auto file = folder.file ("broken.wav");
    auto audio = sine (2, 8820, 1000.0, cdRate, 0.5f);
    // NaN on channel 0 at frame 100 and infinity on channel 1 at frame 200.
    audio.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    audio.setSample (1, 200, std::numeric_limits<float>::infinity());
    ASSERT_TRUE (write (file, audio, cdRate, 32));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);
    // A NaN sample may not carry into any overview bin.
    EXPECT_TRUE (std::all_of (info.overviewMax.begin(), info.overviewMax.end(),
                              [] (float v) { return !std::isnan (v); }));

    for (const auto target : {0.0, 48000.0})
    {
        const auto loop = work.cut (info, 0.0, 1.0, target);
        ASSERT_NE (loop, nullptr);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < loop->audio.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (loop->audio.getSample (ch, i)))
                    << ch << ":" << i << " at " << target;
    }
}

TEST (ReferenceFileWork, StopCheckEndsEveryJobWithNothing)
{
    ScratchFolder folder;
    const auto file = folder.file ("tone.wav");
    ASSERT_TRUE (write (file, sine (2, (int) cdRate * 3, 1000.0, cdRate, 0.5f), cdRate));

    Work work;
    const auto info = work.analyse (file);
    ASSERT_TRUE (info.ok);

    // Stops before the first chunk, after a few chunks, and in the middle of a read.
    for (const int allowedChecks : {0, 1, 3, 40})
    {
        int checks = 0;
        // Allows a fixed number of calls and then asks to stop: with 0 the job stops at its first
        // check, and with 40 it stops partway through reading.
        const auto stopAfter = [&] { return ++checks > allowedChecks; };
        EXPECT_FALSE (
            ReferenceFileWork::analyse (work.formats, file.getFullPathName(), stopAfter).has_value())
            << allowedChecks;
        // Reset so that the cut gets the same number of allowed checks as the analysis did.
        checks = 0;
        EXPECT_EQ (ReferenceFileWork::cutLoop (work.formats, info, 0.0, 3.0, 48000.0, stopAfter), nullptr)
            << allowedChecks;
    }
}

} // namespace ReferenceFileWorkTests

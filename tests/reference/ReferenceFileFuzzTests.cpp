/*
 * Runs ReferenceFileWork::analyse and cutLoop over thousands of damaged copies of six small files,
 * one per format. For each format a clean file is written once. Each seed then copies its bytes,
 * damages the copy with mutate, saves it to one reused file and analyses it under a Guard whose
 * stop check turns true after the stall limit. Every analysis must return an outcome that passes
 * expectSane. When an analysis succeeds, a loop of up to 60 s at 48 kHz is cut and checked for
 * shape and finite samples. Counters at the end prove that enough damaged files still decoded.
 */
#include "reference/ReferenceFileWork.h"
#include "ReferenceTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ReferenceFileFuzzTests
{
using namespace ReferenceTestFiles;

// Thousands of small damaged files through the analysis and the loop cut: each one must end
// (no stall), with an outcome that makes sense, and without a memory error (this test is
// the one to run under AddressSanitizer). The mutations are repeatable from their seeds.
namespace
{
// 500 seeds for each of the six formats, which makes 3000 damaged files in all.
constexpr int mutationsPerFormat = 500;
/** Only a stall reaches this; a small file takes milliseconds even under a sanitizer. */
constexpr int stallGuardMs = 20000;

/** Damages the bytes in one to three ways typical of broken files: overwritten bytes,
    header fields set to extremes, truncation, lost or repeated ranges. */
void mutate (juce::MemoryBlock& block, juce::Random& random)
{
    // One to three mutations. The loop stops early once the block has 8 bytes or fewer, so every
    // case below works on at least 9 bytes.
    const auto mutations = 1 + random.nextInt (3);
    for (int m = 0; m < mutations && block.getSize() > 8; ++m)
    {
        const auto size = (int) block.getSize();
        // Headers live at the front: aim there most of the time.
        const auto at = random.nextInt (random.nextBool() ? juce::jmin (size, 256) : size);

        switch (random.nextInt (6))
        {
            case 0:
                // Overwrites one to eight random bytes with random values, anywhere in the first
                // 512 bytes, or anywhere in a smaller block.
                for (int i = 0, n = 1 + random.nextInt (8); i < n; ++i)
                    block[(size_t) random.nextInt (juce::jmin (size, 512))] = (char) random.nextInt (256);
                break;
            case 1:
            {
                static const juce::uint32 extremes[] = {0u,          0xffffffffu, 0x7fffffffu, 0x80000000u,
                                                        0xfffffff0u, 1u,          2u};
                // Writes either one of the extreme values above or a fully random one as a 32-bit
                // field, in little- or big-endian order chosen at random.
                const auto value =
                    random.nextBool() ? extremes[random.nextInt (7)] : (juce::uint32) random.nextInt();
                // at & ~1 rounds the offset down to an even one, which only moves it earlier, so
                // this bound still leaves room for all four bytes.
                if (at + 4 <= size)
                    (random.nextBool() ? putLittleEndian32 : putBigEndian32) (block, at & ~1, value);
                break;
            }
            case 2:
                // Truncates the block to between 8 and size - 1 bytes; for example, a 100-byte
                // block keeps 8 to 99 bytes.
                block.setSize ((size_t) (8 + random.nextInt (size - 8)));
                break;
            case 3:
                // Removes 0 to 64 bytes starting at at, never past the end of the block.
                block.removeSection ((size_t) at, (size_t) random.nextInt (juce::jmin (64, size - at) + 1));
                break;
            case 4:
            {
                const auto length = random.nextInt (juce::jmin (64, size - at) + 1);
                // The bytes to repeat are copied out first, because the insert below changes the
                // same block they are read from.
                juce::MemoryBlock copy (static_cast<const char*> (block.getData()) + at, (size_t) length);
                // The repeated range goes to a random position anywhere before the old end.
                block.insert (copy.getData(), copy.getSize(), (size_t) random.nextInt (size));
                break;
            }
            default:
                // Zeroes up to 32 bytes from at, stopping at the end of the block.
                std::memset (static_cast<char*> (block.getData()) + at, 0,
                             (size_t) juce::jmin (32, size - at));
                break;
        }
    }
}

// The deadline is fixed when the Guard is constructed, so each job gets the full stall limit.
// expired latches, which lets the test tell afterwards whether the guard, rather than the work
// itself, ended the job.
struct Guard
{
    juce::uint32 deadline = juce::Time::getMillisecondCounter() + stallGuardMs;
    bool expired = false;

    ReferenceFileWork::StopCheck check()
    {
        return [this]
        {
            expired = expired || juce::Time::getMillisecondCounter() > deadline;
            return expired;
        };
    }
};

// A failed analysis may carry only one of the two known error texts. A success needs a positive
// finite length, a rate up to 768 kHz, 1 to 256 channels, 2048 overview bins and a finite
// loudness.
void expectSane (const ReferenceTrackInfo& info, const juce::String& what)
{
    if (!info.ok)
    {
        EXPECT_TRUE (info.error == ReferenceTrackInfo::unreadableError ||
                     info.error == ReferenceTrackInfo::noAudioError)
            << what << ": " << info.error;
        return;
    }
    EXPECT_TRUE (std::isfinite (info.lengthSeconds) && info.lengthSeconds > 0.0) << what;
    EXPECT_TRUE (info.sampleRate > 0.0 && info.sampleRate <= 768000.0) << what;
    EXPECT_TRUE (info.numChannels >= 1 && info.numChannels <= 256) << what;
    EXPECT_EQ (info.overviewMin.size(), 2048u) << what;
    EXPECT_TRUE (std::isfinite (info.integratedLufs)) << what;
}
} // namespace

TEST (ReferenceFileFuzz, DamagedSmallFilesEndCleanly)
{
    ScratchFolder folder;
    const auto frames = 2205;
    // 2205 frames last 0.05 s at 44.1 kHz and 0.1 s at 22.05 kHz, which keeps each of the 3000
    // files small.
    const auto stereo = sine (2, frames, 1000.0, 44100.0, 0.5f);
    const auto mono = sine (1, frames, 440.0, 22050.0, 0.5f);

    struct Base
    {
        const char* name;
        const juce::AudioBuffer<float>& audio;
        double rate;
        int bits;
    };
    const Base bases[] = {{"a.wav", stereo, 44100.0, 16},  {"b.wav", mono, 22050.0, 32},
                          {"c.aiff", stereo, 44100.0, 24}, {"d.flac", stereo, 44100.0, 16},
                          {"e.ogg", stereo, 44100.0, 16},  {"f.mp3", stereo, 44100.0, 16}};

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    int analysed = 0, looped = 0;
    for (const auto& base : bases)
    {
        const auto original = folder.file (juce::String ("original-") + base.name);
        ASSERT_TRUE (writeAny (original, base.audio, base.rate, base.bits)) << base.name;
        // The clean bytes are read once; each seed damages its own copy of them.
        const auto pristine = load (original);
        const auto damaged = folder.file (base.name);

        for (int seed = 0; seed < mutationsPerFormat; ++seed)
        {
            // The seed also depends on the clean file's size, so each format gets its own sequence
            // of damage, and rerunning one seed rebuilds the same file.
            juce::Random random (seed * 7919 + (int) pristine.getSize());
            auto bytes = pristine;
            mutate (bytes, random);
            ASSERT_TRUE (save (damaged, bytes));
            const auto what = juce::String (base.name) + " seed " + juce::String (seed);

            Guard guard;
            const auto info = ReferenceFileWork::analyse (formats, damaged.getFullPathName(), guard.check());
            // Checked before the outcome, because a job ended by the guard returns no value, and a
            // stall is the failure worth naming.
            ASSERT_FALSE (guard.expired) << what << " stalled the analysis";
            ASSERT_TRUE (info.has_value()) << what;
            expectSane (*info, what);
            // A file rejected with a known error is an acceptable outcome; only analysed files go
            // on to the cut.
            if (!info->ok)
                continue;
            ++analysed;

            Guard loopGuard;
            // Cuts from 0 s to 60 s, which the file's length clamps, and resamples to 48 kHz.
            // Damaged data may still yield no loop at all.
            const auto loop =
                ReferenceFileWork::cutLoop (formats, *info, 0.0, 60.0, 48000.0, loopGuard.check());
            ASSERT_FALSE (loopGuard.expired) << what << " stalled the loop cut";
            if (loop == nullptr)
                continue;
            ++looped;
            ASSERT_EQ (loop->audio.getNumChannels(), 2) << what;
            // Always stereo, even from a mono file, and at most the analysed length at 48 kHz plus
            // one sample of rounding; for example, 0.05 s allows at most 2401 samples.
            EXPECT_LE (loop->audio.getNumSamples(), (int) (info->lengthSeconds * 48000.0) + 1) << what;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < loop->audio.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (loop->audio.getSample (ch, i))) << what;
        }
    }

    // The mutations must leave plenty of files readable, or the decoders were never exercised.
    EXPECT_GT (analysed, mutationsPerFormat);
    // More than 250 loops out of the 3000 files.
    EXPECT_GT (looped, mutationsPerFormat / 2);
}

} // namespace ReferenceFileFuzzTests

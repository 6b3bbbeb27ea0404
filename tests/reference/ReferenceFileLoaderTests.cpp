/*
 * Tests ReferenceFileLoader, which analyses files and cuts loops on its own worker thread and
 * hands each published result to a polling caller exactly once. loadFile starts an analysis.
 * takeAnalysis and takeLoopBuffer hand over a published result and then report nothing until the
 * next one. requestLoop cuts only from the last file that analysed successfully, and clear drops
 * both published and running work. The tests either poll with waitForAnalysis and waitForLoop, or
 * sleep a fixed time and then check that nothing was published. ForcedThreadKillDetector shows
 * whether destroying a loader ever had to kill its thread.
 */
#include "ForcedThreadKillDetector.h"
#include "reference/ReferenceFileLoader.h"
#include "ReferenceTestFiles.h"

#include <gtest/gtest.h>

namespace ReferenceFileLoaderTests
{
using namespace ReferenceTestFiles;

// Every test here runs the loader's own thread beside the test's: the suite name marks them
// for the ThreadSanitizer stage.
namespace
{
constexpr double rate = 44100.0;

/** Generous bound on any single job of these small files: only a hang reaches it. */
constexpr int hangGuardMs = 30000;

// Polls every millisecond until an analysis is handed over. A false result means a hang rather
// than a slow file.
bool waitForAnalysis (ReferenceFileLoader& loader, ReferenceTrackInfo& info)
{
    const auto deadline = juce::Time::getMillisecondCounter() + hangGuardMs;
    while (!loader.takeAnalysis (info))
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

// Same polling as waitForAnalysis; an empty pointer means no loop arrived within the bound.
std::unique_ptr<LoopBuffer> waitForLoop (ReferenceFileLoader& loader)
{
    const auto deadline = juce::Time::getMillisecondCounter() + hangGuardMs;
    for (;;)
    {
        if (auto loop = loader.takeLoopBuffer())
            return loop;
        if (juce::Time::getMillisecondCounter() > deadline)
            return {};
        juce::Thread::sleep (1);
    }
}

/** Long enough that an analysis is still running when the next request arrives. */
juce::File writeLongFile (const ScratchFolder& folder, const juce::String& name, double seconds)
{
    const auto file = folder.file (name);
    // 120 s of stereo at 44.1 kHz is about 10.6 million frames, far more than the short sleeps
    // below allow to be read.
    write (file, sine (2, (int) (seconds * rate), 220.0, rate, 0.25f), rate);
    return file;
}

struct LoaderFixture : ::testing::Test
{
    ScratchFolder folder;
    // The file is written afresh for each test. The initialiser reads folder, which is declared
    // above and is therefore constructed first.
    juce::File tone = [this]
    {
        const auto f = folder.file ("tone.wav");
        write (f, sine (2, (int) (5.0 * rate), 1000.0, rate, 0.5f), rate);
        return f;
    }();
};

using ReferenceFileLoaderThreaded = LoaderFixture;
} // namespace

TEST_F (ReferenceFileLoaderThreaded, AnalysisThenLoopReachThePoller)
{
    ReferenceFileLoader loader;
    loader.loadFile (tone.getFullPathName());

    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));
    ASSERT_TRUE (info.ok) << info.error;
    // The file was written with exactly 5 x 44100 frames, so its length is exactly 5.0 s.
    EXPECT_EQ (info.lengthSeconds, 5.0);
    EXPECT_FALSE (loader.takeAnalysis (info)) << "an outcome is taken once";

    loader.requestLoop (1.0, 3.0, 48000.0);
    const auto loop = waitForLoop (loader);
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->loopStartSeconds, 1.0);
    // A window from 1 s to 3 s at 48 kHz holds 2 x 48000 = 96000 samples.
    EXPECT_EQ (loop->audio.getNumSamples(), 96000);
    // The loop carries the loudness of the whole file from the analysis, not a measurement of its
    // own window.
    EXPECT_EQ (loop->integratedLufs, info.integratedLufs);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
}

TEST_F (ReferenceFileLoaderThreaded, FailureIsPublishedAndLoopsAreRefusedUntilAFileAnalyses)
{
    ReferenceFileLoader loader;
    // Sent before any file has been analysed, so it must be dropped rather than kept for later.
    loader.requestLoop (0.0, 1.0, 48000.0); // before any analysis
    loader.loadFile (folder.file ("missing.wav").getFullPathName());

    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));
    EXPECT_FALSE (info.ok);
    EXPECT_EQ (info.error, juce::String (ReferenceTrackInfo::unreadableError));

    loader.requestLoop (0.0, 1.0, 48000.0); // after a failure
    // Long enough for the worker to act on the request; nothing may appear, because no file has
    // analysed successfully.
    juce::Thread::sleep (300);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
}

TEST_F (ReferenceFileLoaderThreaded, OnlyTheNewestLoadIsPublished)
{
    const auto older = writeLongFile (folder, "older.wav", 120.0);
    ReferenceFileLoader loader;
    loader.loadFile (older.getFullPathName());
    // A short pause, so that the second load arrives while the first, 120 s analysis is under way.
    juce::Thread::sleep (5); // the older analysis is under way (or about to be)
    loader.loadFile (tone.getFullPathName());

    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));
    EXPECT_EQ (info.path, tone.getFullPathName());
    juce::Thread::sleep (300);
    // Waiting longer shows that the abandoned older analysis never publishes a second result.
    EXPECT_FALSE (loader.takeAnalysis (info)) << "the superseded analysis published late";
}

TEST_F (ReferenceFileLoaderThreaded, ALoopRequestAbandonsARunningAnalysis)
{
    const auto longFile = writeLongFile (folder, "long.wav", 120.0);
    ReferenceFileLoader loader;
    loader.loadFile (longFile.getFullPathName());
    juce::Thread::sleep (5);
    // A loop request while a file is still being analysed abandons that analysis, and there is no
    // analysed file to cut from.
    loader.requestLoop (0.0, 1.0, 48000.0);

    juce::Thread::sleep (1500);
    ReferenceTrackInfo info;
    EXPECT_FALSE (loader.takeAnalysis (info));
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr) << "no file was analysed, so no loop either";
}

TEST_F (ReferenceFileLoaderThreaded, TheSecondOfTwoLoopRequestsWins)
{
    ReferenceFileLoader loader;
    loader.loadFile (tone.getFullPathName());
    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));

    loader.requestLoop (0.0, 2.0, 48000.0);
    loader.requestLoop (2.0, 3.0, 48000.0);
    const auto loop = waitForLoop (loader);
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->loopStartSeconds, 2.0);

    juce::Thread::sleep (300);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
}

TEST_F (ReferenceFileLoaderThreaded, ClearDropsPublishedAndRunningWork)
{
    ReferenceFileLoader loader;
    loader.loadFile (tone.getFullPathName());
    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));

    // A loop published and never taken (a one-second cut of a small file is long done).
    loader.requestLoop (0.0, 1.0, 48000.0);
    juce::Thread::sleep (300);
    // Clears a loop that was published but not yet taken.
    loader.clear();
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);

    // A cut in flight: it finishes into nothing, and the file is forgotten.
    loader.loadFile (tone.getFullPathName());
    ASSERT_TRUE (waitForAnalysis (loader, info));
    // A 5 s cut at 96 kHz is still running when clear is called, so its result must be thrown away
    // when it finishes.
    loader.requestLoop (0.0, 5.0, 96000.0);
    loader.clear();
    juce::Thread::sleep (300);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
    EXPECT_FALSE (loader.takeAnalysis (info));
    // After clear no file is known, so a new loop request yields nothing.
    loader.requestLoop (0.0, 1.0, 48000.0);
    juce::Thread::sleep (300);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
}

TEST_F (ReferenceFileLoaderThreaded, LoadingForgetsTheOldFileAndItsUntakenLoop)
{
    ReferenceFileLoader loader;
    loader.loadFile (tone.getFullPathName());
    ReferenceTrackInfo info;
    ASSERT_TRUE (waitForAnalysis (loader, info));
    loader.requestLoop (0.0, 1.0, 48000.0);
    ASSERT_NE (waitForLoop (loader), nullptr);

    // This loop is given 100 ms to finish, so it has probably been published but not taken when
    // the next load starts.
    loader.requestLoop (0.0, 1.0, 48000.0);
    juce::Thread::sleep (100);
    loader.loadFile (folder.file ("missing.wav").getFullPathName());
    // Checked straight after loadFile, before the new analysis can finish: loading drops an
    // untaken loop at once.
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr);
    ASSERT_TRUE (waitForAnalysis (loader, info));
    EXPECT_FALSE (info.ok);
    loader.requestLoop (0.0, 1.0, 48000.0);
    juce::Thread::sleep (300);
    EXPECT_EQ (loader.takeLoopBuffer(), nullptr) << "loops are cut only from the last analysed file";
}

// Destroying the loader must end its thread within the timeout, whatever it is doing:
// idle, analysing a long file, cutting a long loop, or opening a FLAC stream without a
// stated length (the decoder then scans the whole file before it reports anything).
TEST_F (ReferenceFileLoaderThreaded, StopsWithinItsTimeoutWhateverItIsDoing)
{
    const auto longWav = writeLongFile (folder, "long.wav", 120.0);
    const auto longFlac = folder.file ("long.flac");
    ASSERT_TRUE (write (longFlac, sine (2, (int) (90.0 * rate), 220.0, rate, 0.25f), rate));
    const auto unknownLength = folder.file ("unknown.flac");
    {
        auto bytes = load (longFlac);
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // Clears these header bytes of the copy, so the stream states no length, as the comment
        // above the test describes.
        b[21] &= 0xf0;
        for (int i = 22; i < 26; ++i)
            b[i] = 0;
        ASSERT_TRUE (save (unknownLength, bytes));
    }

    ForcedThreadKillDetector kills;
    {
        // A loader destroyed before it is given any work.
        ReferenceFileLoader idle;
    }
    // Each loader is destroyed 20 ms into its analysis, whether of a long WAV file, a long FLAC
    // file or a FLAC file without a stated length.
    for (const auto& file : {longWav, longFlac, unknownLength})
    {
        ReferenceFileLoader loader;
        loader.loadFile (file.getFullPathName());
        juce::Thread::sleep (20);
    }
    {
        ReferenceFileLoader loader;
        loader.loadFile (longFlac.getFullPathName());
        ReferenceTrackInfo info;
        ASSERT_TRUE (waitForAnalysis (loader, info));
        // A 60 s window of the 90 s FLAC file, resampled to 96 kHz; the loader is destroyed 20 ms
        // into the cut.
        loader.requestLoop (10.0, 70.0, 96000.0);
        juce::Thread::sleep (20);
    }
    // A single forced kill in any of the loaders above fails the test.
    EXPECT_FALSE (kills.sawForcedKill());
}

} // namespace ReferenceFileLoaderTests

/*
 * Tests ReferencePanel by calling its timer callback by hand while its loader thread works beside
 * the test. Each test gets a fixture that builds a panel on a real ReferencePlayer and a fake
 * loudness source. The panel's callbacks record into fixture fields, and its file chooser and
 * popup menu are replaced so tests can answer them later. Helpers write sine files into a scratch
 * folder and tick the panel until the analysis and the loop have arrived. The tests cover loading,
 * loudness matching, trim and loop dragging, browsing, messages, hints, layout, saved-state
 * restore, teardown during a load, and themed renders.
 */
#include "ComponentRender.h"
#include "ui/common/HintManager.h"
#include "core/ILufsSource.h"
#include "reference/ReferencePanel.h"
#include "reference/ReferencePlayer.h"
#include "ReferenceTestFiles.h"
#include "ScopedSkinSettings.h"
#include "ScopedThemeState.h"
#include "core/SettingsKeys.h"
#include "ui/look/SkinBackground.h"
#include "SyntheticMouse.h"
#include "TemporaryHome.h"
#include "ui/look/TessarinLnfHolder.h"

#include <gtest/gtest.h>

namespace ReferencePanelTests
{
using namespace ReferenceTestFiles;

// The panel runs its loader's thread beside the test's: the suite name marks these tests for
// the ThreadSanitizer stage.
namespace
{
// Files are written at 44.1 kHz while the panel reports 48 kHz (see makePanel), so buffer lengths
// are checked in 48 kHz samples.
constexpr double rate = 44100.0;
// A stuck loader fails the wait after 30 s instead of hanging the run.
constexpr int hangGuardMs = 30000;

/** The processor's loudness results, as far as the panel reads them. */
class FakeLoudness : public ILufsSource
{
public:
    // The only value the tests change. -100 and NaN stand for "no mix loudness", which the match
    // ignores.
    float integrated = -100.0f;

    float getMomentaryLufs() const override { return -100.0f; }
    float getShortTermLufs() const override { return -100.0f; }
    float getIntegratedLufs() const override { return integrated; }
    float getPeakDb() const override { return -100.0f; }
    float getDynamicsLu() const override { return 0.0f; }
    float getCrestDb() const override { return 0.0f; }
    float getHeadroomDb() const override { return 0.0f; }
    float getLoudnessRangeLu() const override { return -100.0f; }
    float getMomentaryMaxLufs() const override { return -100.0f; }
    float getShortTermMaxLufs() const override { return -100.0f; }
    float getPeakMaxDb() const override { return -100.0f; }
    float getAverageDynamicsLu() const override { return 0.0f; }
    float getDcOffsetDb() const override { return -100.0f; }
    float getRmsDb() const override { return -100.0f; }
    float getIntegratedRmsDb() const override { return -100.0f; }
    float getRmsMomentaryMaxDb() const override { return -100.0f; }
    float getRmsMaxDb() const override { return -100.0f; }
    int copyShortTermHistory (float*, int) const override { return 0; }
    void requestReset() override {}
};

/** Runs the panel's timer (the test plays the 33 ms clock) until the condition holds. */
bool tickUntil (ReferencePanel& panel, const std::function<bool()>& condition)
{
    // Returns false on timeout so the caller's ASSERT reports which wait failed.
    const auto deadline = juce::Time::getMillisecondCounter() + hangGuardMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // Each pass stands in for one 33 ms timer tick. The 2 ms sleep gives the loader thread
        // time to run.
        panel.timerCallback();
        juce::Thread::sleep (2);
    }
    return true;
}

/** Ticks for a while, for checks that something does not arrive. */
void tickFor (ReferencePanel& panel, int ticks, int sleepMs = 20)
{
    // Runs a fixed count with no condition. With sleepMs 0 the ticks still count as 33 ms each,
    // because the panel counts ticks rather than time.
    for (int i = 0; i < ticks; ++i)
    {
        panel.timerCallback();
        juce::Thread::sleep (sleepMs);
    }
}

// Members are destroyed in reverse order, so the panel goes before the player and loudness source
// it references.
struct PanelFixture : ::testing::Test
{
    TemporaryHome home;
    ScratchFolder folder;
    ReferencePlayer player;
    FakeLoudness loudness;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();

    // One entry per onReferenceLoaded call: false when a load starts, fails or is cleared, true
    // when its analysis arrives.
    std::vector<bool> loadedCalls;
    int stateChanges = 0;
    std::vector<int> sourceChanges;
    int browses = 0;
    juce::File browsedFrom;
    // Holds the chooser's completion so a test can answer it later, even after the panel is gone.
    std::function<void (const juce::File&)> pendingChooser;
    std::unique_ptr<ReferencePanel> panel;

    void SetUp() override { panel = makePanel(); }

    std::unique_ptr<ReferencePanel> makePanel()
    {
        auto p = std::make_unique<ReferencePanel> (player, loudness);
        p->setSize (1100, ReferencePanel::preferredHeight);
        // Reports 48 kHz, so the player's buffer lengths are in 48 kHz samples.
        p->getSampleRate = [] { return 48000.0; };
        p->onReferenceLoaded = [this] (bool loaded) { loadedCalls.push_back (loaded); };
        p->onStateChanged = [this] { ++stateChanges; };
        p->onSourceChanged = [this] (int s) { sourceChanges.push_back (s); };
        // No dialog opens. The start folder and the completion are kept for the test to inspect
        // and call.
        p->launchFileChooser =
            [this] (const juce::File& start, std::function<void (const juce::File&)> chosen)
        {
            ++browses;
            browsedFrom = start;
            pendingChooser = std::move (chosen);
        };
        return p;
    }

    /** A stereo 1 kHz sine reading `lufs` integrated. */
    juce::File makeFile (const juce::String& name, double seconds, double lufs = -9.0)
    {
        const auto file = folder.file (name);
        // The frame count is seconds × 44100; for example, 5 s gives 220500 frames at an amplitude
        // chosen to read `lufs`.
        write (file, sine (2, (int) (seconds * rate), 1000.0, rate, sineAmplitudeForLufs (lufs)), rate);
        return file;
    }

    /** Loads the file and ticks until its analysis and first loop have arrived. */
    void loadAndWait (const juce::File& file, bool fromState = false)
    {
        panel->loadReferenceFile (file.getFullPathName(), fromState);
        // A failed ASSERT here returns only from this helper; the calling test then goes on.
        ASSERT_TRUE (tickUntil (*panel, [&] { return panel->getTrack().ok; })) << "no analysis";
        ASSERT_TRUE (tickUntil (*panel, [&] { return player.hasLoop(); })) << "no loop";
    }
};

using ReferencePanelThreaded = PanelFixture;
} // namespace

//==============================================================================
TEST_F (ReferencePanelThreaded, LoadsAnalysesCutsTheLoopAndMatchesTheLoudness)
{
    const auto file = makeFile ("master.wav", 5.0, -9.0);
    loudness.integrated = -14.0f;

    panel->loadReferenceFile (file.getFullPathName(), false);
    // The load is asynchronous: right after the call the strip shows "Reading..." and MATCH stays
    // disabled until the analysis arrives.
    EXPECT_EQ (panel->waveform.getMessage(), "Reading...");
    EXPECT_EQ (panel->filePill.getButtonText(), "master.wav");
    EXPECT_TRUE (panel->clearButton.isVisible());
    EXPECT_FALSE (panel->matchButton.isEnabled());
    EXPECT_EQ (loadedCalls, std::vector<bool> {false});

    ASSERT_TRUE (tickUntil (*panel, [&] { return panel->getTrack().ok; }));
    EXPECT_EQ (loadedCalls, (std::vector<bool> {false, true}));
    EXPECT_TRUE (panel->matchButton.isEnabled());
    EXPECT_TRUE (panel->waveform.isShowingFile());
    // The default window (0..20 s) becomes the first 20 s of the file, here all 5 s.
    EXPECT_EQ (panel->waveform.getLoopStart(), 0.0);
    EXPECT_EQ (panel->waveform.getLoopEnd(), 5.0);

    ASSERT_TRUE (tickUntil (*panel, [&] { return player.hasLoop(); }));
    EXPECT_NEAR (player.bufferLength.load(), 5 * 48000, 1);
    EXPECT_NEAR (player.bufferLufs.load(), -9.0, 0.1);
    // Match gain is mix minus reference: -14 - (-9) = -5 dB.
    EXPECT_NEAR (panel->getMatchGainDb(), -5.0, 0.1);
    EXPECT_NEAR (player.levelDb.load(), -5.0, 0.1);

    panel->setTrimDb (2.0f);
    // The player level is match plus trim: -5 + 2 = -3 dB.
    EXPECT_NEAR (player.levelDb.load(), -3.0, 0.1);
    EXPECT_EQ (panel->getLevelText(), "-3.0 dB");

    // A very quiet mix: the match stops at -24 dB.
    loudness.integrated = -60.0f;
    panel->updateLoudnessMatch (true);
    EXPECT_FLOAT_EQ (panel->getMatchGainDb(), -24.0f);

    // The file is remembered for the recent-files menu and for browsing.
    EXPECT_EQ (loadRecentReferenceFiles(), juce::StringArray (file.getFullPathName()));
    EXPECT_EQ (loadReferenceBrowseFolder(), folder.path());
}

TEST_F (ReferencePanelThreaded, MatchHoldsWhileAuditionedUnlessForcedAndNeedsBothValues)
{
    const auto file = makeFile ("master.wav", 3.0, -9.0);
    loudness.integrated = -14.0f;
    loadAndWait (file);
    EXPECT_NEAR (panel->getMatchGainDb(), -5.0, 0.1);

    bool auditioned = true;
    panel->isReferenceAuditioned = [&] { return auditioned; };
    loudness.integrated = -12.0f;
    // 35 ticks × 33 ms ≈ 1.16 s of panel time, with no real sleep.
    tickFor (*panel, 35, 0); // past the one-second match period
    EXPECT_NEAR (panel->getMatchGainDb(), -5.0, 0.1) << "the level moved while the user listened";

    // A click on MATCH (off, then on) forces it.
    SyntheticMouse::click (panel->matchButton, {5.0f, 5.0f});
    EXPECT_FALSE (panel->getMatchLoudness());
    EXPECT_EQ (panel->getMatchGainDb(), 0.0f);
    SyntheticMouse::click (panel->matchButton, {5.0f, 5.0f});
    EXPECT_NEAR (panel->getMatchGainDb(), -3.0, 0.1);

    // Not auditioned: the periodic match follows the mix.
    auditioned = false;
    loudness.integrated = -16.0f;
    // 31 ticks × 33 ms ≈ 1.02 s, just past the period: -16 - (-9) = -7 dB.
    tickFor (*panel, 31, 0);
    EXPECT_NEAR (panel->getMatchGainDb(), -7.0, 0.1);

    // No mix loudness: the previous gain stays.
    loudness.integrated = -100.0f;
    panel->updateLoudnessMatch (true);
    EXPECT_NEAR (panel->getMatchGainDb(), -7.0, 0.1);
    // NaN is treated like -100: the previous gain is held.
    loudness.integrated = std::numeric_limits<float>::quiet_NaN();
    panel->updateLoudnessMatch (true);
    EXPECT_NEAR (panel->getMatchGainDb(), -7.0, 0.1);

    panel->setMatchLoudness (false);
    EXPECT_EQ (panel->getMatchGainDb(), 0.0f);
    EXPECT_FALSE (panel->getMatchLoudness());
}

TEST_F (ReferencePanelThreaded, TrimIsDraggedOnTheReadoutTenPixelsPerDecibel)
{
    const auto trim = panel->getTrimArea();
    // A 56 × 56 square whose left edge is at x = 976.
    EXPECT_EQ (trim, juce::Rectangle<int> (1100 - 124, 0, 56, 56));
    const auto press = trim.getCentre().toFloat();

    SyntheticMouse::down (*panel, press);
    // 10 px up is +1 dB. The later 200 px up would be +20 dB and is clamped to +12.
    SyntheticMouse::drag (*panel, press.translated (0.0f, -10.0f));
    EXPECT_FLOAT_EQ (panel->getTrimDb(), 1.0f);
    SyntheticMouse::drag (*panel, press.translated (0.0f, -200.0f));
    EXPECT_FLOAT_EQ (panel->getTrimDb(), 12.0f);
    // Drag steps change only the value. onStateChanged fires once, on release.
    EXPECT_EQ (stateChanges, 0);
    SyntheticMouse::up (*panel, press.translated (0.0f, -200.0f));
    EXPECT_EQ (stateChanges, 1);
    // The player's level here equals the trim alone.
    EXPECT_FLOAT_EQ (player.levelDb.load(), 12.0f);

    SyntheticMouse::down (*panel, press);
    // The drag is relative to the value at the press: 12 - 3.5 = 8.5 dB.
    SyntheticMouse::drag (*panel, press.translated (0.0f, 34.6f)); // rounded to 35 px down
    EXPECT_FLOAT_EQ (panel->getTrimDb(), 8.5f);
    SyntheticMouse::up (*panel, press);

    // Presses elsewhere, or on a child seen through the panel's listening, change nothing.
    SyntheticMouse::down (*panel, {500.0f, 20.0f});
    SyntheticMouse::drag (*panel, {500.0f, -100.0f});
    SyntheticMouse::up (*panel, {500.0f, -100.0f});
    // An event whose source is a child, as the panel receives it through listening, must not start
    // a trim drag.
    panel->mouseDown (SyntheticMouse::event (panel->matchButton, {5.0f, 5.0f}));
    EXPECT_FLOAT_EQ (panel->getTrimDb(), 8.5f);

    // A NaN trim is stored as 0 dB.
    panel->setTrimDb (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (panel->getTrimDb(), 0.0f);
}

TEST_F (ReferencePanelThreaded, LoopDragsAreRequestedFourTicksAfterTheLastStepAndAtOnceOnRelease)
{
    const auto file = makeFile ("long.wav", 30.0);
    loadAndWait (file);
    const auto initialLength = player.bufferLength.load();
    // The default 20 s window on a 30 s file gives 20 × 48000 samples.
    EXPECT_NEAR (initialLength, 20 * 48000, 1);

    auto& wave = panel->waveform;
    // Grabbing the end edge at 20 s and dragging it to 12 s resizes the loop.
    const auto endEdge = juce::Point<float> (wave.timeToX (20.0), 10.0f);
    SyntheticMouse::down (wave, endEdge);
    SyntheticMouse::drag (wave, {wave.timeToX (12.0), 10.0f});
    // Unlike trim, each loop drag step reports a state change at once.
    const auto changesAfterStep = stateChanges;
    EXPECT_GT (changesAfterStep, 0);

    // Three ticks with a real 100 ms between them give the cut no request yet; it is requested on
    // the fourth.
    tickFor (*panel, 3, 100);
    EXPECT_EQ (player.bufferLength.load(), initialLength) << "requested before the fourth tick";
    ASSERT_TRUE (tickUntil (*panel, [&] { return player.bufferLength.load() != initialLength; }));
    // A tolerance of 48 samples is 1 ms at 48 kHz.
    EXPECT_NEAR (player.bufferLength.load(), 12 * 48000, 48.0);

    // A release asks at once: the moved loop plays within three ticks, before the four-tick
    // delay of the drag steps has run out. Ticks are counted, not time, so each one may wait
    // long enough for a slow (sanitized, loaded) machine to cut the loop. The test renders the
    // player as the audio thread would.
    SyntheticMouse::up (wave, {wave.timeToX (12.0), 10.0f});
    // A press inside the 0..12 s loop drags the whole loop by +2 s, so it becomes 2..14 s.
    SyntheticMouse::down (wave, {wave.timeToX (6.0), 10.0f});
    SyntheticMouse::drag (wave, {wave.timeToX (8.0), 10.0f});
    SyntheticMouse::up (wave, {wave.timeToX (8.0), 10.0f});
    const auto movedStart = wave.getLoopStart();
    EXPECT_NEAR (movedStart, 2.0, 0.1);

    // The player takes a new loop only while rendering, so the test renders eight 256-sample
    // blocks after each tick.
    player.prepare (48000.0);
    juce::AudioBuffer<float> scratch (2, 256);
    for (int tick = 0; tick < 3 && player.playLoopStart.load() != movedStart; ++tick)
    {
        // A real second per tick leaves room for a slow cut. The loop stops early once the new
        // start is playing.
        juce::Thread::sleep (1000);
        panel->timerCallback();
        for (int block = 0; block < 8; ++block)
            player.render (scratch, 256);
    }
    EXPECT_EQ (player.playLoopStart.load(), movedStart);
}

TEST_F (ReferencePanelThreaded, FileButtonBrowsesOnlyWhileNoPathIsSet)
{
    // With no path set, the FILE button both selects source 1 and opens the chooser in the user
    // music folder.
    SyntheticMouse::click (panel->fileButton, {5.0f, 5.0f});
    EXPECT_EQ (sourceChanges, std::vector<int> {1});
    EXPECT_EQ (browses, 1);
    EXPECT_EQ (browsedFrom, juce::File::getSpecialLocation (juce::File::userMusicDirectory));

    // The chooser comes back with nothing, then with a folder: nothing loads.
    pendingChooser (juce::File());
    pendingChooser (folder.path());
    EXPECT_TRUE (panel->getFilePath().isEmpty());

    // A path that failed to load still counts as set.
    panel->loadReferenceFile (folder.file ("gone.wav").getFullPathName(), false);
    EXPECT_EQ (panel->waveform.getMessage(), "File not found");
    SyntheticMouse::click (panel->fileButton, {5.0f, 5.0f});
    EXPECT_EQ (browses, 1);
    EXPECT_EQ (sourceChanges, (std::vector<int> {1, 1}));

    // The SC button reports source 0.
    SyntheticMouse::click (panel->scButton, {5.0f, 5.0f});
    EXPECT_EQ (sourceChanges, (std::vector<int> {1, 1, 0}));

    // After a file loaded, browsing starts in its folder, and the chosen file loads.
    const auto file = makeFile ("chosen.wav", 1.0);
    loadAndWait (file);
    panel->clearReference();
    // After a clear, browsing starts in the folder of the last loaded file, the same folder stored
    // by loadReferenceBrowseFolder.
    panel->browseForFile();
    EXPECT_EQ (browsedFrom, folder.path());
    pendingChooser (file);
    EXPECT_EQ (panel->getFilePath(), file.getFullPathName());
    // A file picked in the chooser is not a load from state.
    EXPECT_FALSE (panel->isLoadingFromState());

    // The panel went away before the chooser returned: nothing is touched.
    panel->browseForFile();
    auto late = std::move (pendingChooser);
    panel.reset();
    // The completion must return without touching the destroyed panel.
    late (file);
}

TEST_F (ReferencePanelThreaded, RecentFilesMenuOpensAndLoads)
{
    const auto a = makeFile ("first take.wav", 1.0);
    const auto b = makeFile ("second.wav", 1.0);
    panel->loadReferenceFile (a.getFullPathName(), false);
    panel->loadReferenceFile (b.getFullPathName(), false);
    panel->loadReferenceFile (a.getFullPathName(), false);
    // Loading "first take" again moves it to the front without a duplicate entry.
    EXPECT_EQ (loadRecentReferenceFiles(), juce::StringArray (a.getFullPathName(), b.getFullPathName()));

    juce::PopupMenu shown;
    std::function<void (int)> choose;
    // Replacing the menu launcher captures the menu and its completion instead of showing a popup.
    panel->showPopupMenu = [&] (const juce::PopupMenu& menu, std::function<void (int)> chosen)
    {
        shown = menu;
        choose = std::move (chosen);
    };
    SyntheticMouse::click (panel->filePill, {5.0f, 5.0f});
    ASSERT_TRUE (choose != nullptr);

    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (shown); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().isSeparator ? "---" : it.getItem().text);
    // ID 1 opens the chooser. Recent files start at ID 100, in recency order.
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> {
                          {1, "Open File..."}, {0, "---"}, {100, "first take.wav"}, {101, "second.wav"}}));

    choose (101);
    EXPECT_EQ (panel->getFilePath(), b.getFullPathName());
    // 0 (dismissed) and 102 (past the two recent files) leave the path unchanged.
    choose (0); // dismissed
    choose (102);
    EXPECT_EQ (panel->getFilePath(), b.getFullPathName());
    choose (1);
    // ID 1 opens the chooser; it is the first browse in this test.
    EXPECT_EQ (browses, 1);
}

TEST_F (ReferencePanelThreaded, MissingUnreadableAndClearedFilesShowWhatHappened)
{
    struct Case
    {
        juce::String path;
        const char* message;
        juce::String pill;
    };
    const auto m4a = folder.file ("album.m4a");
    const auto mixes = folder.file ("mixes");
    mixes.createDirectory();
    m4a.replaceWithText ("not audio");
    // An empty path shows the default message. A missing file, a folder and a relative path each
    // give "File not found" with their name on the pill.
    const Case cases[] = {{"", "Drop an audio file here or click to browse", "No reference file"},
                          {folder.file ("gone.wav").getFullPathName(), "File not found", "gone.wav"},
                          {mixes.getFullPathName(), "File not found", "mixes"},
                          {"relative.wav", "File not found", "relative.wav"}};
    for (const auto& c : cases)
    {
        panel->loadReferenceFile (c.path, false);
        EXPECT_EQ (panel->waveform.getMessage(), c.message) << c.path;
        EXPECT_EQ (panel->filePill.getButtonText(), c.pill) << c.path;
        // The Clear button is visible whenever a path is set, even one that failed.
        EXPECT_EQ (panel->clearButton.isVisible(), c.path.isNotEmpty()) << c.path;
        EXPECT_FALSE (panel->matchButton.isEnabled());
    }

    // The file exists, so the failure only shows once the loader thread has tried to read it.
    panel->loadReferenceFile (m4a.getFullPathName(), false);
    ASSERT_TRUE (tickUntil (*panel, [&] { return panel->waveform.getMessage() != "Reading..."; }));
    EXPECT_EQ (panel->waveform.getMessage(), "Unsupported or unreadable file");
    EXPECT_EQ (loadedCalls.back(), false);

    const auto file = makeFile ("good.wav", 2.0);
    loadAndWait (file);
    panel->clearReference();
    EXPECT_TRUE (panel->getFilePath().isEmpty());
    EXPECT_FALSE (player.hasLoop());
    EXPECT_EQ (panel->getMatchGainDb(), 0.0f);
    EXPECT_FALSE (panel->clearButton.isVisible());
    EXPECT_FALSE (panel->waveform.isShowingFile());
    EXPECT_EQ (panel->waveform.getMessage(), "Drop an audio file here or click to browse");
    EXPECT_EQ (loadedCalls.back(), false);
    // Ten ticks give any loop cut still in flight time to land. The clear must win over it.
    tickFor (*panel, 10);
    EXPECT_FALSE (player.hasLoop()) << "a loop cut before the clear arrived after it";
}

TEST_F (ReferencePanelThreaded, FileNamesOfTwentyThreeCharactersOrMoreAreShortened)
{
    // Names of up to 22 characters are shown whole. Longer ones keep 19 characters plus "...", for
    // example "abcdefghijklmnopqrs.wav" (23) becomes "abcdefghijklmnopqrs...".
    const std::pair<const char*, const char*> cases[] = {
        {"/music/exactly-22-chars.wav", "exactly-22-chars.wav"},
        {"/music/abcdefghijklmnopqr.wav", "abcdefghijklmnopqr.wav"},  // 22
        {"/music/abcdefghijklmnopqrs.wav", "abcdefghijklmnopqrs..."}, // 23
        {"C:\\Music\\Mixes\\short.wav", "short.wav"},
        {"/music/a much longer name than fits.flac", "a much longer name ..."}};
    for (auto [path, shown] : cases)
        EXPECT_EQ (ReferencePanel::displayName (path), shown) << path;
}

TEST_F (ReferencePanelThreaded, SourceButtonsShowTheActiveSource)
{
    // The second argument enables the SC button. When it is false, SC is neither enabled nor shown
    // on, even for source 0.
    panel->setSourceState (0, true);
    EXPECT_TRUE (panel->scButton.getToggleState());
    EXPECT_FALSE (panel->fileButton.getToggleState());
    EXPECT_TRUE (panel->scButton.isEnabled());

    panel->setSourceState (1, false);
    EXPECT_FALSE (panel->scButton.getToggleState());
    EXPECT_TRUE (panel->fileButton.getToggleState());
    EXPECT_FALSE (panel->scButton.isEnabled());

    panel->setSourceState (0, false);
    EXPECT_FALSE (panel->scButton.getToggleState()) << "no sidechain: SC cannot show on";
    // Showing a state never calls onSourceChanged.
    EXPECT_TRUE (sourceChanges.empty()) << "showing a state is not a choice";

    int closes = 0;
    panel->onClose = [&] { ++closes; };
    SyntheticMouse::click (panel->closeButton, {5.0f, 5.0f});
    EXPECT_EQ (closes, 1);
}

TEST_F (ReferencePanelThreaded, HoverHintsNameEachControl)
{
    HintManager hints;
    const auto hover = [&] (juce::Component& c)
    {
        panel->mouseEnter (SyntheticMouse::event (c, {2.0f, 2.0f}));
        return hints.getTopContent();
    };

    // Before setHintManager, hovering registers nothing.
    panel->mouseEnter (SyntheticMouse::event (panel->scButton, {2.0f, 2.0f}));
    EXPECT_TRUE (hints.getEntries().empty()) << "no registry, no hint";

    panel->setHintManager (&hints);
    // The panel's own area and the left divider share the trim hint.
    const std::tuple<juce::Component*, const char*, const char*> cases[] = {
        {&panel->waveform, "CLICK", "Browse for a reference file"},
        {&panel->scButton, "CLICK", "Compare against the host sidechain"},
        {&panel->fileButton, "CLICK", "Compare against a reference file"},
        {&panel->closeButton, "CLICK | KEY B", "Hide the reference panel"},
        {&panel->filePill, "CLICK", "Open a reference file  |  Recent files"},
        {&panel->clearButton, "CLICK", "Clear the reference file"},
        {&panel->matchButton, "CLICK", "Match reference loudness to your mix"},
        {&panel->leftDivider, "DRAG", "Reference trim  |  Drop a file to load"},
        {panel.get(), "DRAG", "Reference trim  |  Drop a file to load"}};
    for (auto [component, keys, text] : cases)
    {
        const auto shown = hover (*component);
        EXPECT_EQ (shown.keys, keys) << text;
        EXPECT_EQ (shown.text, text);
        EXPECT_EQ (hints.getEntries().size(), 1u) << "each hint replaces the previous one";
    }

    // Leaving the panel withdraws the hint.
    panel->mouseExit (SyntheticMouse::event (*panel, {2.0f, 2.0f}));
    EXPECT_TRUE (hints.getEntries().empty());

    loadAndWait (makeFile ("tone.wav", 1.0));
    // Once a file is loaded, the waveform's hint describes loop editing instead of browsing.
    EXPECT_EQ (hover (panel->waveform).text, "Move loop  |  Edges resize  |  Click sets start");
    panel.reset(); // the panel withdraws its hint as it goes
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST_F (ReferencePanelThreaded, ControlsAreLaidOutInOneCentredRow)
{
    const auto centredRow = [&] (juce::Component& c)
    {
        // Every control in the row is 28 px high at y = 14.
        EXPECT_EQ (c.getHeight(), 28) << c.getName();
        EXPECT_EQ (c.getY(), 14) << c.getName();
    };
    for (auto* c :
         std::initializer_list<juce::Component*> {&panel->scButton, &panel->fileButton, &panel->filePill,
                                                  &panel->waveform, &panel->matchButton, &panel->closeButton})
        centredRow (*c);

    EXPECT_EQ (panel->scButton.getX(), 12);
    EXPECT_EQ (panel->fileButton.getX(), panel->scButton.getRight());
    // The close button sits 12 px in from the right edge: x = 1060.
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (1100 - 12 - 28, 14, 28, 28));
    EXPECT_EQ (panel->rightDivider.getRight(), panel->closeButton.getX() - 8);
    // 1100 - 12 - 28 - 8 - 12 - 8 - 64 = 968, which is 8 px left of the trim area at 976.
    EXPECT_EQ (panel->matchButton.getRight(), 1100 - 12 - 28 - 8 - 12 - 8 - 64);
    EXPECT_EQ (panel->waveform.getRight(), panel->matchButton.getX() - 8);
    EXPECT_EQ (panel->waveform.getX(), panel->filePill.getRight() + 8);

    // With a file set, "Clear" joins the row after the file pill and the waveform gives way.
    const auto waveRight = panel->waveform.getRight();
    panel->loadReferenceFile (folder.file ("gone.wav").getFullPathName(), false);
    // Only the size and y are checked here; the x is checked on the next line.
    EXPECT_EQ (panel->clearButton.getBounds().withX (0), juce::Rectangle<int> (0, 14, 28, 28));
    EXPECT_EQ (panel->clearButton.getX(), panel->filePill.getRight() + 8);
    EXPECT_EQ (panel->waveform.getX(), panel->clearButton.getRight() + 8);
    // The waveform keeps its right edge and narrows to make room.
    EXPECT_EQ (panel->waveform.getRight(), waveRight);
}

// What the editor does with a saved state: the loop window is set first, possibly before the
// file is known, then the file loads "from state". The window survives the analysis, the
// loop is cut there, and the editor learns that this load came from the state.
TEST_F (ReferencePanelThreaded, ASavedStateRestoresItsWindowAndClosingStopsThePlayer)
{
    const auto file = makeFile ("session.wav", 30.0);
    // The window is set before the file is known.
    panel->getWaveform().setLoopRange (12.0, 17.0);
    panel->setMatchLoudness (false);
    panel->setTrimDb (-4.0f);
    loadAndWait (file, true);

    EXPECT_TRUE (panel->isLoadingFromState());
    EXPECT_EQ (panel->waveform.getLoopStart(), 12.0);
    EXPECT_EQ (panel->waveform.getLoopEnd(), 17.0);
    // The saved 12..17 s window gives a 5 s loop: 5 × 48000 samples.
    EXPECT_NEAR (player.bufferLength.load(), 5 * 48000, 1);
    // MATCH was switched off, so the level is the trim alone.
    EXPECT_FLOAT_EQ (player.levelDb.load(), -4.0f);

    // The editor closes: the player keeps nothing.
    panel.reset();
    EXPECT_FALSE (player.hasLoop());

    // It opens again and applies the same state.
    panel = makePanel();
    panel->getWaveform().setLoopRange (12.0, 17.0);
    loadAndWait (file, true);
    EXPECT_EQ (panel->waveform.getLoopStart(), 12.0);
    EXPECT_NEAR (player.bufferLength.load(), 5 * 48000, 1);

    // A saved window longer than the new file keeps its start as far as the file allows.
    const auto shorter = makeFile ("shorter.wav", 14.0);
    loadAndWait (shorter, false);
    // The 5 s window cannot start at 12 s in a 14 s file, so it keeps its length and ends at the
    // file's end: 14 - 5 = 9.
    EXPECT_EQ (panel->waveform.getLoopStart(), 9.0);
    EXPECT_EQ (panel->waveform.getLoopEnd(), 14.0);
    // This load passed fromState = false.
    EXPECT_FALSE (panel->isLoadingFromState());
}

TEST_F (ReferencePanelThreaded, ClosingTheEditorMidLoadIsSafe)
{
    const auto longFile = makeFile ("long.wav", 120.0);
    for (int round = 0; round < 3; ++round)
    {
        panel->loadReferenceFile (longFile.getFullPathName(), false);
        // The panel is destroyed 0, 10 and 20 ms into the load.
        juce::Thread::sleep (round * 10);
        panel.reset();
        EXPECT_FALSE (player.hasLoop());
        panel = makePanel();
    }

    // Mid-cut: the analysis is done and the loop is being cut when the panel goes.
    panel->loadReferenceFile (longFile.getFullPathName(), false);
    ASSERT_TRUE (tickUntil (*panel, [&] { return panel->getTrack().ok; }));
    panel.reset();
    // A worker still running gets time to finish; it must not leave a loop behind.
    juce::Thread::sleep (50);
    EXPECT_FALSE (player.hasLoop());
}

//==============================================================================
TEST_F (ReferencePanelThreaded, RendersLoadedLoopErrorAndEmpty)
{
    ScopedThemeState restoreTheme;
    ScopedSkinSettings restoreSkin;
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    // Run for each theme so the panel takes that theme's colours before rendering.
    const auto retheme = [&] { panel->applyThemeColours(); };

    // Renders the empty state before any file is loaded.
    ComponentRender::writeThemedSet (*panel, "ReferencePanel-empty", retheme);

    // A file with a quiet intro, a loud middle and a fade, and a loop set in the middle.
    const auto file = folder.file ("Mastered Single (Final).wav");
    auto audio = juce::AudioBuffer<float> (2, (int) (40.0 * rate));
    // A fixed seed keeps the render the same on every run.
    juce::Random random (11);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto t = i / rate;
        // A Gaussian bump centred at 20 s with an 8 s width, rising from 0.15 to 0.75. It shapes a
        // 110 Hz sine mixed with noise; the right channel is 0.9 × left.
        const auto envelope = (float) (0.15 + 0.6 * std::exp (-std::pow ((t - 20.0) / 8.0, 2.0)));
        const auto v =
            envelope * (0.6f * (float) std::sin (t * 2.0 * juce::MathConstants<double>::pi * 110.0) +
                        0.4f * (random.nextFloat() * 2.0f - 1.0f));
        audio.setSample (0, i, v);
        audio.setSample (1, i, v * 0.9f);
    }
    ASSERT_TRUE (write (file, audio, rate));
    loudness.integrated = -14.0f;
    panel->getWaveform().setLoopRange (14.0, 22.0);
    loadAndWait (file);
    panel->setTrimDb (1.5f);
    panel->setSourceState (1, true);
    panel->getWaveform().setPlayheadSeconds (17.2);
    ComponentRender::writeThemedSet (*panel, "ReferencePanel-loop", retheme);

    // The first load finds no file. After the file is written as text, the second load reaches the
    // reader and fails as unreadable.
    panel->loadReferenceFile (folder.file ("notes.m4a").getFullPathName(), false);
    folder.file ("notes.m4a").replaceWithText ("x");
    panel->loadReferenceFile (folder.file ("notes.m4a").getFullPathName(), false);
    ASSERT_TRUE (tickUntil (*panel, [&] { return panel->waveform.getMessage() != "Reading..."; }));
    ComponentRender::writeThemedSet (*panel, "ReferencePanel-error", retheme);

    // Narrow and with the largest text size: the readout and the message shorten.
    Theme::setTextScale (1.3f);
    panel->setSize (640, ReferencePanel::preferredHeight);
    ComponentRender::writeThemedSet (*panel, "ReferencePanel-narrow", retheme, {1.0f});
}

} // namespace ReferencePanelTests

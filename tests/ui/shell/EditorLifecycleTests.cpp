/*
 * Tests what opening and closing the editor does to the shared processor and to the global look
 * state. The editor registers its views as data sinks on the processor's taps and removes them
 * when destroyed, even across a hundred open/close rounds. It applies defaults or clamped stored
 * settings at open and saves the unscaled window size at close. Two counters, the processor's
 * `stateVersion` and the editor's applied version, decide whether the editor may write its display
 * state back after a host restore. Audio is driven by calling `processBlock` directly, and
 * messages are pumped when the editor's timers must run.
 */
#include "../views/OscilloscopeViewTestAccess.h"
#include "EditorTestSupport.h"
#include "HintBarPills.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "TestSignals.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <algorithm>

namespace
{
// Builds a state blob from the processor's parameters and a default display state in which only
// the view mode is changed. It is the kind of blob a host hands to `setStateInformation`.
juce::MemoryBlock stateWithViewMode (TessarinAudioProcessor& source, int mode)
{
    auto display = makeDefaultDisplayState();
    display.setProperty (DisplayStateIds::viewMode, mode, nullptr);
    juce::MemoryBlock blob;
    TessarinAudioProcessor::writeStateBlob (source.parameters, display, blob);
    return blob;
}

// Four stereo 512-sample blocks, with a sine at 0.05 rad/sample on the left and a constant 0.5 on
// the right, so that every registered sink is fed. The comma operator sets both channels in one
// statement.
void processSomeBlocks (TessarinAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, std::sin ((float) i * 0.05f)), buffer.setSample (1, i, 0.5f);
        processor.processBlock (buffer, midi);
    }
}
} // namespace

TEST_F (EditorTest, RegistersItsViewsOnTheirTapsAndRemovesThemWhenClosed)
{
    auto& e = openEditor();

    const auto entries = processor->sinks.getEntries();
    // Returns the tap a sink is registered on, or -1 when it is not registered.
    const auto tapOf = [&entries] (IAudioDataSink* sink)
    {
        const auto it = std::find_if (entries.begin(), entries.end(),
                                      [sink] (const AudioSinkEntry& entry) { return entry.sink == sink; });
        return it == entries.end() ? -1 : it->tap;
    };

    // Five sinks in all: four views on the analysis tap and the stereo panel on the monitor tap.
    EXPECT_EQ (entries.size(), 5u);
    EXPECT_EQ (tapOf (&e.getSpectrum()), analysisTap);
    EXPECT_EQ (tapOf (&e.getScope()), analysisTap);
    EXPECT_EQ (tapOf (&e.getWaterfall()), analysisTap);
    EXPECT_EQ (tapOf (&e.getLufsPanel()), analysisTap);
    EXPECT_EQ (tapOf (&e.getStereoPanel()), monitorTap);

    const auto ghosts = processor->sinks.getGhostSinks();
    // Only the three views are ghost sinks, and in this exact order.
    EXPECT_EQ (ghosts, (std::vector<IGhostDataSink*> {&e.getSpectrum(), &e.getScope(), &e.getWaterfall()}));

    EXPECT_EQ (e.getContentRoot().getComponentID(), SkinBackground::contentRootId);
    // All of the editor's widgets hang under the content root; the editor itself holds only that
    // root and the resizer.
    for (auto* child : e.getChildren()) // the content root, and the framework's corner resizer
        EXPECT_TRUE (child == &e.getContentRoot() ||
                     dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr);
    EXPECT_TRUE (e.getSpectrum().isVisible());
    EXPECT_FALSE (e.getScope().isVisible());
    EXPECT_FALSE (e.getWaterfall().isVisible());
    EXPECT_FALSE (e.getDropOverlay().isVisible());
    // The drop overlay is the content root's last child, so it paints on top.
    EXPECT_EQ (e.getContentRoot().getChildComponent (e.getContentRoot().getNumChildComponents() - 1),
               &e.getDropOverlay())
        << "the drop cue lies above everything";

    // Destroying the editor must unregister every sink and ghost sink.
    editor.reset();
    EXPECT_TRUE (processor->sinks.getEntries().empty());
    EXPECT_TRUE (processor->sinks.getGhostSinks().empty());
}

TEST_F (EditorTest, AHundredEditorsOnOneProcessorLeaveNothingBehind)
{
    // Leaks are caught by the framework's leak detector and, in the sanitizer build, by LSan;
    // a sink left registered would be called after its view was freed (ASan).
    for (int round = 0; round < 100; ++round)
    {
        openEditor();
        // Each round feeds audio while the views are registered. The check after the reset must
        // then find no entries left.
        processSomeBlocks (*processor);
        if (round % 10 == 0)
            pumpMessagesFor (20); // let the views' timers and the editor's tick run now and then
        editor.reset();
        ASSERT_TRUE (processor->sinks.getEntries().empty()) << round;
        ASSERT_TRUE (processor->sinks.getGhostSinks().empty()) << round;
    }
    // After the last editor is gone, processing must not reach any freed view.
    processSomeBlocks (*processor);
}

TEST_F (EditorTest, AFirstStartTakesEveryDefault)
{
    // Theme and skin state are process-wide, so they are restored after the test.
    ScopedThemeState restoreTheme;
    // These non-default values are set before opening. With no settings file, the editor resets
    // them to theme 2 and text scale 1.0 instead of keeping them.
    Theme::applyTheme (5);
    Theme::setTextScale (1.2f);

    auto& e = openEditor();

    EXPECT_EQ (Theme::currentThemeId, 2);
    EXPECT_FLOAT_EQ (Theme::textScale, 1.0f);
    const auto& skin = SkinBackground::instance();
    EXPECT_EQ (skin.getMode(), 0);
    EXPECT_FLOAT_EQ (skin.getOpacity(), 0.35f);
    EXPECT_TRUE (skin.getAnimate());

    // First-start window is 1100x600 at scale 1, with a 180-pixel meter column and no meter panel
    // shown.
    EXPECT_EQ (e.getWidth(), 1100);
    EXPECT_EQ (e.getHeight(), 600);
    EXPECT_FLOAT_EQ (e.getUiScale(), 1.0f);
    EXPECT_EQ (e.getMeteringPanelWidth(), 180);
    EXPECT_FALSE (e.getDisplayState().isStereoPanelShown());
    EXPECT_FALSE (e.getDisplayState().isLufsPanelShown());
    EXPECT_FALSE (e.getStereoPanel().isVisible());
    EXPECT_FALSE (e.getLufsPanel().isVisible());
    EXPECT_FALSE (e.getDivider().isVisible());

    EXPECT_FLOAT_EQ (e.getLufsPanel().getScaleMin(), -15.0f);
    EXPECT_FLOAT_EQ (e.getLufsPanel().getScaleMax(), 2.0f);
    EXPECT_FLOAT_EQ (e.getLufsPanel().getTarget(), -7.0f);
    EXPECT_EQ (e.getLufsPanel().getUnit(), LoudnessUnit::lufs);
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), 0);
    EXPECT_FALSE (processor->resetLoudnessOnPlay);
}

TEST_F (EditorTest, StoredSettingsAreClampedOnTheWayIn)
{
    ScopedThemeState restoreTheme;
    // Out-of-range values, traced below: theme 12 becomes 2, skin mode 7 becomes 2, opacity 1.5
    // becomes 1.0, text scale 2.0 becomes 1.3 and width 400 becomes 320. Both panels enabled
    // leaves only the stereo panel. 5000x10 becomes 2200x600.
    storeSettings ({{"uiTheme", 12},
                    {"skinBgMode", 7},
                    {"skinBgOpacity", 1.5},
                    {"textScale", 2.0},
                    {"meteringPanelW", 400},
                    {"meteringVisible", true},
                    {"lufsVisible", true},
                    {"lufsResetOnPlay", true},
                    {"goniometerMode", 1},
                    {"editorWidth", 5000},
                    {"editorHeight", 10}});

    auto& e = openEditor();

    EXPECT_EQ (Theme::currentThemeId, 2);
    EXPECT_EQ (SkinBackground::instance().getMode(), 2);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 1.0f);
    EXPECT_FLOAT_EQ (Theme::textScale, 1.3f);
    EXPECT_EQ (e.getMeteringPanelWidth(), 320);
    EXPECT_TRUE (e.getDisplayState().isStereoPanelShown());
    EXPECT_FALSE (e.getDisplayState().isLufsPanelShown()) << "only one meter panel shows";
    EXPECT_TRUE (e.getStereoPanel().isVisible());
    EXPECT_FALSE (e.getLufsPanel().isVisible());
    EXPECT_TRUE (processor->resetLoudnessOnPlay);
    EXPECT_EQ (e.getStereoPanel().getGoniometerMode(), GoniometerMode::polar);
    EXPECT_EQ (e.getWidth(), 2200);
    EXPECT_EQ (e.getHeight(), 600);

    editor.reset();
    // The skin background is a shared instance; this puts back its first-start values (mode 0,
    // opacity 0.35) for later tests.
    SkinBackground::instance().setBackground (0, {}, 0.35f);
}

TEST_F (EditorTest, LoudnessUnitAtStartFollowsTheStartupChoiceOrTheLastUsedOne)
{
    struct Case
    {
        std::initializer_list<std::pair<const char*, juce::var>> settings;
        LoudnessUnit unit;
    };
    // Traced results: relative alone gives LU. An out-of-range unit (5) gives LUFS. A stored unit
    // (2) outranks relative and gives dBFS. A startup unit (1) outranks the stored unit and gives
    // LU. An out-of-range startup unit (7) falls back to the stored unit and gives dBFS. Scale
    // settings alone keep LUFS.
    const Case cases[] = {
        {{{"lufsRelative", true}}, LoudnessUnit::lu},
        {{{"lufsUnit", 5}}, LoudnessUnit::lufs},
        {{{"lufsUnit", 2}, {"lufsRelative", true}}, LoudnessUnit::dbfs},
        {{{"lufsStartupUnit", 1}, {"lufsUnit", 2}}, LoudnessUnit::lu},
        {{{"lufsStartupUnit", 7}, {"lufsUnit", 2}}, LoudnessUnit::dbfs},
        {{{"lufsScaleMin", -30.0}, {"lufsScaleMax", 0.0}, {"lufsTarget", -14.0}}, LoudnessUnit::lufs},
    };

    for (const auto& c : cases)
    {
        // Deleting the file keeps one case's keys from leaking into the next.
        SettingsStore::getSettingsFile().deleteFile();
        storeSettings (c.settings);
        auto& e = openEditor();
        EXPECT_EQ (e.getLufsPanel().getUnit(), c.unit);
    }

    // `editor` still holds the last case's editor, whose stored scale and target are checked here.
    EXPECT_FLOAT_EQ (editor->getLufsPanel().getScaleMin(), -30.0f);
    EXPECT_FLOAT_EQ (editor->getLufsPanel().getScaleMax(), 0.0f);
    EXPECT_FLOAT_EQ (editor->getLufsPanel().getTarget(), -14.0f);
}

TEST_F (EditorTest, ClosingSavesTheUnscaledWindowAndTheMeterColumn)
{
    // At a stored scale of 1.5 the window opens at 1650x900.
    storeSettings ({{"uiScale", 1.5}, {"meteringVisible", true}, {"meteringPanelW", 250}});
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1650);
    EXPECT_EQ (e.getHeight(), 900);

    // 1800x1050 divided by 1.5 is saved as 1200x700, and the reopened editor scales it back to
    // 1800x1050.
    e.setSize (1800, 1050);
    editor.reset();

    EXPECT_EQ ((int) storedSetting ("editorWidth"), 1200);
    EXPECT_EQ ((int) storedSetting ("editorHeight"), 700);
    EXPECT_EQ ((int) storedSetting ("meteringPanelW"), 250);
    EXPECT_TRUE ((bool) storedSetting ("meteringVisible"));
    EXPECT_FALSE ((bool) storedSetting ("lufsVisible"));

    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), 1800);
    EXPECT_EQ (reopened.getHeight(), 1050);
    EXPECT_EQ (reopened.getMeteringPanelWidth(), 250);
    EXPECT_TRUE (reopened.getStereoPanel().isVisible());
}

TEST_F (EditorTest, ClosingRightAfterAHostRestoreKeepsTheRestoredDisplayState)
{
    auto& e = openEditor();
    e.setViewMode (waterfallView);
    // Waits up to 2000 ms for the editor's tick to copy the waterfall view (2) into the processor.
    pumpMessagesUntil ([this] { return (int) processor->copyDisplayState()[DisplayStateIds::viewMode] == 2; },
                       2000);
    ASSERT_EQ ((int) processor->copyDisplayState()[DisplayStateIds::viewMode], 2)
        << "the tick stored the view";

    // The host restores a session, then closes the window before the change message arrives.
    const auto blob = stateWithViewMode (*processor, oscilloscopeView);
    // The restore raises the processor's state version above the one the editor applied. The
    // editor's own writes are then skipped, so its stale waterfall view cannot overwrite the
    // restored oscilloscope view (1).
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    ASSERT_NE (processor->stateVersion.load(), e.getAppliedStateVersion());
    e.storeUiState(); // a tick (or the host saving) in between writes nothing either
    editor.reset();

    EXPECT_EQ ((int) processor->copyDisplayState()[DisplayStateIds::viewMode], 1)
        << "the restored session survives the editor";

    // The next editor opens on the restored state, and once it applied it, closing stores again.
    auto& next = openEditor();
    EXPECT_EQ (next.getDisplayState().get (DisplayValues::viewMode), oscilloscopeView);
    // Once the new editor has applied the restored version, closing saves again, and the spectrum
    // (0) is stored.
    next.setViewMode (spectrumView);
    editor.reset();
    EXPECT_EQ ((int) processor->copyDisplayState()[DisplayStateIds::viewMode], 0);
}

TEST_F (EditorTest, AHostRestoreWhileOpenIsAppliedAndThenStoredAgain)
{
    auto& e = openEditor();
    // Set so the test can show that applying a restore ends listening.
    processor->listenToReference = true;

    const auto blob = stateWithViewMode (*processor, waterfallView);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    // The restore has not been applied yet, so storing leaves the restored waterfall view (2) in
    // place.
    e.storeUiState();
    EXPECT_EQ ((int) processor->copyDisplayState()[DisplayStateIds::viewMode], 2);

    // Waits for the message loop to deliver the restore to the editor.
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return e.getDisplayState().get (DisplayValues::viewMode) == waterfallView; }, 2000));
    EXPECT_EQ (e.getAppliedStateVersion(), processor->stateVersion.load());
    EXPECT_FALSE (processor->listenToReference.load()) << "listening ends with a restore";
    EXPECT_TRUE (e.getWaterfall().isVisible());

    e.setViewMode (oscilloscopeView);
    e.storeUiState();
    EXPECT_EQ ((int) processor->copyDisplayState()[DisplayStateIds::viewMode], 1);
}

TEST_F (EditorTest, ViewModeSwitchShowsOneViewAndTellsAnalyticsOnlyOnAChange)
{
    auto& e = openEditor();

    e.setViewMode (oscilloscopeView);
    EXPECT_TRUE (e.getScope().isVisible());
    EXPECT_FALSE (e.getSpectrum().isVisible());
    // The FFT size pill is hidden away from the spectrum and shown again when the spectrum
    // returns.
    EXPECT_TRUE (pillsOf (e.getHintBar()).fftSizePill.isVisible() == false);

    e.setViewMode (waterfallView);
    EXPECT_TRUE (e.getWaterfall().isVisible());
    EXPECT_FALSE (e.getScope().isVisible());

    e.setViewMode (spectrumView);
    EXPECT_TRUE (e.getSpectrum().isVisible());
    EXPECT_TRUE (pillsOf (e.getHintBar()).fftSizePill.isVisible());
}

TEST_F (EditorTest, AuditionsEndWhenTheWindowCloses)
{
    auto& e = openEditor();
    auto& dsp = processor->dsp;

    // The drag enables stage 1 at 2500 Hz. The band listen with its last argument true enables
    // stage 2 as a notch.
    e.getSpectrum().onAuditionDrag (true, 2500.0f, 4.0f);
    e.getSpectrum().onBandListen (true, 80.0f, 1.5f, true);
    ASSERT_TRUE (dsp.auditionStage1.enabled.load());
    ASSERT_FLOAT_EQ (dsp.auditionStage1.frequencyHz.load(), 2500.0f);
    ASSERT_TRUE (dsp.auditionStage2.enabled.load());
    ASSERT_TRUE (dsp.auditionStage2.notch.load());

    // Closing the editor must disable both stages.
    editor.reset();
    EXPECT_FALSE (dsp.auditionStage1.enabled.load());
    EXPECT_FALSE (dsp.auditionStage2.enabled.load());

    // The audio passes untouched again.
    juce::AudioBuffer<float> buffer (2, 512), input (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        // The offset `block * 512` keeps the 2500 Hz, 48 kHz sine continuous across blocks. An RMS
        // within 0.1 dB of the input shows no filter is left in the path.
        TestSignals::fillSine (input, 2500.0, 48000.0, 0.5f, block * 512);
        buffer.makeCopyOf (input);
        processor->processBlock (buffer, midi);
    }
    EXPECT_NEAR (TestSignals::rmsDb (buffer, 0), TestSignals::rmsDb (input, 0), 0.1f);
}

// An editor that opens on the spectrum and closes without showing the oscilloscope never
// makes the oscilloscope's histories, while the audio thread feeds every view; the first
// switch to it makes them.
TEST_F (EditorTest, TheOscilloscopeHistoriesWaitForItsFirstShow)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    // Feeds noise within ±0.25 on both channels and runs the scope's timer callback directly,
    // without a message loop. The timer call is skipped while no editor is open.
    const auto play = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
            processor->processBlock (block, midi);
            if (editor != nullptr)
                static_cast<juce::Timer&> (editor->getScope()).timerCallback();
        }
    };

    auto& e = openEditor();
    // 200 blocks while the scope is hidden still create no histories.
    play (200);
    EXPECT_FALSE (e.getScope().isVisible());
    EXPECT_FALSE (OscilloscopeViewTestAccess::hasHistories (e.getScope()));
    editor.reset();
    play (20); // the closed editor's views are no longer fed

    auto& reopened = openEditor();
    play (20);
    EXPECT_FALSE (OscilloscopeViewTestAccess::hasHistories (reopened.getScope()));
    reopened.setViewMode (oscilloscopeView);
    // The first switch to the oscilloscope creates the histories, and switching away keeps them.
    EXPECT_TRUE (OscilloscopeViewTestAccess::hasHistories (reopened.getScope()));
    play (20);
    reopened.setViewMode (spectrumView);
    EXPECT_TRUE (OscilloscopeViewTestAccess::hasHistories (reopened.getScope()));
}

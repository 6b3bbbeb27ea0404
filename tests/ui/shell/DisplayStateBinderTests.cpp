/*
 * Tests the editor's display-state binding, driven through the editor itself. A ValueTree of
 * display properties goes in through applyDisplayState, and the test checks what each control,
 * view, the reference panel and the processor's reference source now hold. The state is then read
 * back through the preset manager's uiStateProvider. Out-of-range values are clamped or mapped to
 * a listed setting. A tree only touches the properties it holds. Reference loading runs on its own
 * thread, so the threaded test pumps messages until the track is loaded.
 */
#include "../views/WaterfallViewTestAccess.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "HintBarPills.h"
#include "MessageLoop.h"
#include "TemporaryHome.h"
#include "TestSignals.h"
#include "core/DisplayStateIds.h"
#include "core/ReferenceSource.h"

// The binder is driven through the editor that owns it: the footer, the hint bar, the views
// and the reference panel it maps are the real ones.

namespace ids = DisplayStateIds;

namespace
{
/** The interface state as the editor hands it to the processor. */
juce::ValueTree built (TessarinAudioProcessorEditor& e)
{
    // This is the same tree the processor stores, so comparing against it checks the full round
    // trip and not just the controls.
    return e.getPresetManager().uiStateProvider();
}

juce::ValueTree displayTree (std::initializer_list<std::pair<juce::Identifier, juce::var>> properties)
{
    // The tree carries ids::type, the type the read-back tree also has. Properties are set with no
    // undo manager, so building a tree records no undo history.
    juce::ValueTree tree (ids::type);
    for (const auto& [id, value] : properties)
        tree.setProperty (id, value, nullptr);
    return tree;
}

/** A short stereo file that the reference loader accepts. */
juce::File writeReferenceFile (const juce::File& folder)
{
    // The double extension matters: the threaded test expects referenceFileLabel to strip only the
    // last one and show "song.final".
    const auto file = folder.getChildFile ("song.final.wav");
    // Two channels of 96000 samples, which is two seconds at 48 kHz.
    juce::AudioBuffer<float> audio (2, 48000 * 2);
    TestSignals::fillSine (audio, 220.0, 48000.0, 0.25f, 0);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 24, {}, 0));
    // The writer is held in a unique_ptr, so it is destroyed and the file is finished before the
    // path is returned for the loader to read.
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}
} // namespace

TEST_F (EditorTest, ADisplayTreeReachesTheControlsAndComesBackUnchanged)
{
    auto& e = openEditor();

    // Every property away from its default, each within what its control can show.
    const auto tree = displayTree ({{ids::channelMode, 2},
                                    {ids::viewMode, 2},
                                    {ids::vScale, 3},
                                    {ids::timeDivision, 5},
                                    {ids::timeOffset, 1.5},
                                    {ids::scopeSync, 1},
                                    {ids::scopeFreeWindow, 4},
                                    {ids::spectralColoring, true},
                                    {ids::primaryVisible, false},
                                    {ids::secondaryVisible, true},
                                    {ids::ghostVisible, false},
                                    {ids::infinitePeak, true},
                                    {ids::wtfFftIndex, 0},
                                    {ids::wtfScrollSpeed, 3},
                                    {ids::wtfReassign, true},
                                    {ids::wtfColorScheme, 2},
                                    {ids::fftOrder, 14},
                                    {ids::overlapFactor, 16},
                                    {ids::curveDecay, 0.5},
                                    {ids::slope, 4.5},
                                    {ids::smoothing, 2},
                                    {ids::refPanelVisible, true},
                                    {ids::refFilePath, ""},
                                    {ids::refLoopStart, 2.0},
                                    {ids::refLoopEnd, 12.0},
                                    {ids::refMatchLoudness, true},
                                    {ids::refTrimDb, -3.5},
                                    {ids::refSource, 1}});
    // Guards the list itself: the read-back tree is expected to have exactly this many properties,
    // so every property the binder writes is set away from its default here.
    ASSERT_EQ (tree.getNumProperties(), 28);

    e.applyDisplayState (tree);

    // What the user sees.
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), waterfallView);
    // A viewMode of 2 is the waterfall, so the waterfall view must become visible.
    EXPECT_TRUE (e.getWaterfall().isVisible());
    EXPECT_EQ (controlsOf (e.getFooter()).channelPill.getSelectedIndex(), 2);
    EXPECT_EQ (WaterfallViewTestAccess::channelMode (e.getWaterfall()), 2)
        << "the channel mode reached the waterfall too";
    EXPECT_FALSE (controlsOf (e.getFooter()).midButton.getToggleState());
    EXPECT_TRUE (controlsOf (e.getFooter()).sharpButton.getToggleState());
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 14);
    // The FFT-size pill starts at order 8 (order 8 is index 0 and 16 is index 8 below), so order
    // 14 lands on index 6.
    EXPECT_EQ (pillsOf (e.getHintBar()).fftSizePill.getSelectedIndex(), 6);
    EXPECT_EQ (e.getSpectrum().getOverlapFactor(), 16);
    EXPECT_EQ (pillsOf (e.getHintBar()).overlapPill.getSelectedIndex(), 3);
    EXPECT_FLOAT_EQ (e.getSpectrum().getCurveDecay(), 0.5f);
    // The spectrum keeps 0.5 exactly; only the pill falls back to Med because 0.5 is not one of
    // its entries.
    EXPECT_EQ (pillsOf (e.getHintBar()).decayPill.getSelectedIndex(), 2) << "a decay off the list shows Med";
    EXPECT_EQ (pillsOf (e.getHintBar()).slopePill.getSelectedIndex(), 3);
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::referencePanelShown));
    EXPECT_TRUE (e.getReferencePanel().isVisible());
    EXPECT_FLOAT_EQ (e.getReferencePanel().getTrimDb(), -3.5f);
    // A refSource of 1 selects the file reference.
    EXPECT_EQ (processor->referenceSource.load(), fileReference);

    const auto back = built (e);
    EXPECT_EQ (back.getType(), ids::type);
    EXPECT_EQ (back.getNumProperties(), 28);
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto id = tree.getPropertyName (i);
        const auto& expected = tree[id];
        // Doubles may pass through float storage (curveDecay does, in the spectrum), so they get a
        // tolerance. Everything else is compared as text, so an int 1 and a bool true both read
        // "1".
        if (expected.isDouble())
            EXPECT_NEAR ((double) back[id], (double) expected, 1.0e-6) << id.toString();
        else
            EXPECT_EQ (back[id].toString(), expected.toString()) << id.toString();
    }
}

TEST_F (EditorTest, DisplayTreeValuesAreClampedOrMappedNeverRejected)
{
    auto& e = openEditor();
    auto bar = pillsOf (e.getHintBar());

    // Each case applies one property alone and then runs its own check against the editor.
    struct Case
    {
        juce::Identifier id;
        juce::var value;
        std::function<void()> check;
    };
    const Case cases[] = {
        {ids::fftOrder, 20,
         [&]
         {
             // Order 20 is above the range and clamps to 16, the last pill index 8. Order 3 below
             // clamps to 8, index 0.
             EXPECT_EQ (e.getSpectrum().getFftOrder(), 16);
             EXPECT_EQ (bar.fftSizePill.getSelectedIndex(), 8);
         }},
        {ids::fftOrder, 3,
         [&]
         {
             EXPECT_EQ (e.getSpectrum().getFftOrder(), 8);
             EXPECT_EQ (bar.fftSizePill.getSelectedIndex(), 0);
         }},
        {ids::overlapFactor, 12,
         [&]
         {
             // An overlap of 12 is not a listed factor, and it ends up as 4 (pill index 1) rather
             // than being rejected.
             EXPECT_EQ (e.getSpectrum().getOverlapFactor(), 4);
             EXPECT_EQ (bar.overlapPill.getSelectedIndex(), 1);
         }},
        {ids::curveDecay, 0.9505,
         [&]
         {
             // The spectrum keeps this off-list decay as given while the pill shows index 2.
             EXPECT_NEAR (e.getSpectrum().getCurveDecay(), 0.9505f, 1.0e-6f);
             EXPECT_EQ (bar.decayPill.getSelectedIndex(), 2);
         }},
        {ids::curveDecay, 0.997, [&] { EXPECT_EQ (bar.decayPill.getSelectedIndex(), 4); }},
        {ids::slope, 2.0,
         [&]
         {
             EXPECT_FLOAT_EQ (e.getSpectrum().getSlope(), 2.0f);
             EXPECT_EQ (bar.slopePill.getSelectedIndex(), 0);
         }},
        {ids::smoothing, 9, [&] { EXPECT_EQ (bar.smoothingPill.getSelectedIndex(), 3); }},
        {ids::channelMode, 7,
         [&] { EXPECT_EQ (controlsOf (e.getFooter()).channelPill.getSelectedIndex(), 3); }},
        {ids::vScale, -4,
         [&] { EXPECT_EQ (controlsOf (e.getFooter()).verticalScalePill.getSelectedIndex(), 0); }},
        {ids::wtfFftIndex, 9,
         [&] { EXPECT_EQ (controlsOf (e.getFooter()).fftSizePill.getSelectedIndex(), 2); }},
        {ids::timeDivision, "6",
         [&] { EXPECT_EQ (controlsOf (e.getFooter()).timeDivisionPill.getSelectedIndex(), 6); }},
        {ids::viewMode, 7,
         [&] { EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), spectrumView); }},
        {ids::refSource, 5, [&] { EXPECT_EQ (processor->referenceSource.load(), sidechainReference); }},
    };

    for (const auto& c : cases)
    {
        // The view and source are reset before every case so that each check sees this case's
        // effect. The viewMode 7 case expects spectrumView, which differs from the oscilloscope
        // set here, and the refSource 5 case expects sidechain, which differs from file.
        e.setViewMode (oscilloscopeView);
        processor->referenceSource = fileReference;
        e.applyDisplayState (displayTree ({{c.id, c.value}}));
        // The trace is opened after the apply, so it labels failures in the check with the id and
        // value being tried.
        SCOPED_TRACE (c.id.toString() + " = " + c.value.toString());
        c.check();
    }
}

TEST_F (EditorTest, ATreeChangesOnlyWhatItHolds)
{
    auto& e = openEditor();
    // Snapshot of the state before, used to prove that the single-property tree changed nothing
    // else.
    const auto before = built (e);

    e.applyDisplayState (displayTree ({{ids::viewMode, 2}}));
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), waterfallView);
    auto after = built (e);
    // Puts viewMode back to its value in the snapshot, 0, so the equivalence test covers only the
    // other properties.
    after.setProperty (ids::viewMode, 0, nullptr);
    EXPECT_TRUE (after.isEquivalentTo (before));

    // Neither an invalid tree nor a typed tree with no properties may change the view set just
    // above.
    for (const auto& nothing : {juce::ValueTree(), juce::ValueTree (ids::type)})
    {
        e.applyDisplayState (nothing);
        EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), waterfallView);
    }
}

TEST_F (EditorTest, TheSavedLoopIsKeptWithinAMinuteAndNeedsBothEnds)
{
    auto& e = openEditor();
    auto& waveform = e.getReferencePanel().getWaveform();

    // The loop start is clamped to 0 and the end to 60 seconds, so -3..100 becomes 0..60.
    e.applyDisplayState (displayTree ({{ids::refLoopStart, -3.0}, {ids::refLoopEnd, 100.0}}));
    EXPECT_DOUBLE_EQ (waveform.getLoopStart(), 0.0);
    EXPECT_DOUBLE_EQ (waveform.getLoopEnd(), 60.0);

    // An end only 0.2 s after the start is pushed out to one second after it: 10.0 gives an end of
    // 11.0.
    e.applyDisplayState (displayTree ({{ids::refLoopStart, 10.0}, {ids::refLoopEnd, 10.2}}));
    EXPECT_DOUBLE_EQ (waveform.getLoopEnd(), 11.0) << "at least one second";

    // Without a start, the end is not applied and the loop stays at 10..11.
    e.applyDisplayState (displayTree ({{ids::refLoopEnd, 30.0}}));
    EXPECT_DOUBLE_EQ (waveform.getLoopStart(), 10.0);
    EXPECT_DOUBLE_EQ (waveform.getLoopEnd(), 11.0) << "an end alone is ignored";
}

TEST_F (EditorTest, StatesFromBeforeTheSourceWasSavedPickItFromThePath)
{
    auto& e = openEditor();

    // This tree holds no refSource, so the source is derived from the path: a non-empty path
    // selects the file, even one that does not exist.
    processor->referenceSource = sidechainReference;
    e.applyDisplayState (displayTree ({{ids::refFilePath, "/nowhere/gone.wav"}}));
    EXPECT_EQ (processor->referenceSource.load(), fileReference);
    EXPECT_EQ (e.getReferencePanel().getFilePath(), "/nowhere/gone.wav") << "a missing file is still named";

    // An empty path with no refSource falls back to the sidechain.
    e.applyDisplayState (displayTree ({{ids::refFilePath, ""}}));
    EXPECT_EQ (processor->referenceSource.load(), sidechainReference);
    EXPECT_TRUE (e.getReferencePanel().getFilePath().isEmpty());
}

// The reference loader reads the file on a thread of its own.
using EditorThreaded = EditorTest;

TEST_F (EditorThreaded, ARestoredReferenceKeepsItsSourceAndADroppedOneBecomesTheSource)
{
    auto& e = openEditor();
    // The file is written into the fixture's temporary home folder.
    const auto file = writeReferenceFile (home.path());
    const auto loaded = [&] { return e.getReferencePanel().getTrack().ok; };

    // Here the tree names refSource 0 explicitly, and that wins over the source the path alone
    // would imply.
    e.applyDisplayState (displayTree ({{ids::refFilePath, file.getFullPathName()}, {ids::refSource, 0}}));
    ASSERT_TRUE (pumpMessagesUntil (loaded, 10000));
    // The extra 50 ms lets any late update from the finished load arrive, so the check would catch
    // a load that overwrites the saved source.
    pumpMessagesFor (50);
    EXPECT_EQ (processor->referenceSource.load(), sidechainReference) << "the saved source stays";

    // Clearing the reference unloads the track and hides the panel, which gives the drop below
    // something to change.
    e.getReferencePanel().clearReference();
    ASSERT_FALSE (loaded());
    ASSERT_FALSE (e.getDisplayState().get (DisplayValues::referencePanelShown));

    ASSERT_TRUE (e.isInterestedInFileDrag ({file.getFullPathName()}));
    // A folder comes first in the drop list; the file still becomes the reference.
    e.filesDropped ({home.path().getFullPathName(), file.getFullPathName()}, 10, 10);
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::referencePanelShown)) << "a drop opens the strip";
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::referencePanelShown));
    ASSERT_TRUE (pumpMessagesUntil (loaded, 10000));
    pumpMessagesFor (50);
    EXPECT_EQ (processor->referenceSource.load(), fileReference);
    // referenceFileLabel strips only ".wav" from "song.final.wav".
    EXPECT_EQ (TessarinAudioProcessorEditor::referenceFileLabel (e.getReferencePanel().getFilePath()),
               "song.final");

    // Closing the window ends the reference: the player forgets its loop.
    ASSERT_TRUE (
        pumpMessagesUntil ([this] { return processor->referencePlayer.hasBuffer.load() == 1; }, 10000));
    // Destroying the editor must empty the processor's reference player: no buffer, zero length.
    editor.reset();
    EXPECT_EQ (processor->referencePlayer.hasBuffer.load(), 0);
    EXPECT_EQ (processor->referencePlayer.bufferLength.load(), 0);
}

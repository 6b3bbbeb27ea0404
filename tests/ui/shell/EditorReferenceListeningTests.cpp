#include "../views/OscilloscopeViewTestAccess.h"
#include "../views/SpectrumAnalyzerTestSupport.h"
#include "../views/WaterfallViewTestAccess.h"
#include "ComponentRender.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "MessageLoop.h"
#include "PixelProbes.h"
#include "RepaintRecorder.h"
#include "SyntheticMouse.h"

#include <functional>

namespace EditorReferenceListeningTests
{

// Listening to the reference instead of the mix, as the editor holds it: the three ways in (the
// GHOST pill's speaker, the Reference key, a Ctrl press) and the editor's 200 ms reference poll
// that ends it. Each way reaches the processor, the GHOST pill and the spectrum's mark alike.

namespace
{
const juce::ModifierKeys listeningCtrl (juce::ModifierKeys::ctrlModifier);

/** Sets the framework's notion of the held modifiers for the key-state changes in its scope. */
class ListeningHeldModifiers
{
public:
    explicit ListeningHeldModifiers (juce::ModifierKeys held) { juce::ModifierKeys::currentModifiers = held; }
    ~ListeningHeldModifiers() { juce::ModifierKeys::currentModifiers = {}; }
};

class EditorReferenceListening : public EditorTest
{
protected:
    /** The editor open on a processor whose reference plays, the poll having seen it. */
    TessarinAudioProcessorEditor& openWithReference()
    {
        auto& e = openEditor();
        processor->referenceActive = true;
        e.getUIController().pollReferencePresence(); // what the editor's timer does every 200 ms
        return e;
    }

    /** Listening as every part of the window and the processor holds it; "mixed" when they
        disagree. */
    juce::String listeningState()
    {
        const bool processorListens = processor->listenToReference.load();
        const bool ghostShown = editor->getFooter().isListening();
        const bool markShown = SpectrumAnalyzerTestAccess::listeningToReference (editor->getSpectrum());
        if (processorListens == ghostShown && ghostShown == markShown)
            return processorListens ? "listening" : "mix";
        return juce::String ("mixed: processor ") + (processorListens ? "1" : "0") + ", GHOST " +
               (ghostShown ? "1" : "0") + ", mark " + (markShown ? "1" : "0");
    }

    void ctrlPress (juce::Component* origin = nullptr)
    {
        {
            ListeningHeldModifiers held (listeningCtrl);
            editor->keyStateChanged (true, origin != nullptr ? origin : editor.get());
        }
        editor->keyStateChanged (false, origin != nullptr ? origin : editor.get());
    }
};

bool listeningMarkShows (SpectrumAnalyzer& spectrum, float scale)
{
    const auto image = ComponentRender::paint (spectrum, scale);
    const auto area =
        (SpectrumAnalyzerTestAccess::listeningMarkArea (spectrum) * scale).getSmallestIntegerContainer();
    return PixelProbes::holds (image, area, spectrum.getRefMidColour(), 40);
}
} // namespace

TEST_F (EditorReferenceListening, EveryWayInSwitchesTheProcessorTheGhostPillAndTheSpectrumsMark)
{
    struct Case
    {
        const char* name;
        std::function<void()> toggle;
    };
    const Case cases[] {
        {"GHOST's speaker",
         [this]
         {
             auto& ghost = controlsOf (editor->getFooter()).ghostButton;
             SyntheticMouse::click (ghost, {5.0f, 14.0f});
         }},
        {"Reference key", [this] { EXPECT_TRUE (press ('r')); }},
        {"Ctrl press", [this] { ctrlPress(); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openWithReference();
        auto& spectrum = e.getSpectrum();
        ASSERT_EQ (listeningState(), "mix");
        ASSERT_FALSE (listeningMarkShows (spectrum, 1.0f));

        auto& repaints = RepaintRecorder::attach (spectrum);
        c.toggle();
        EXPECT_EQ (listeningState(), "listening");
        EXPECT_TRUE (repaints.region().containsRectangle (
            SpectrumAnalyzerTestAccess::listeningMarkArea (spectrum).toNearestInt()))
            << "the mark is repainted";

        repaints.clear();
        spectrum.setCachedComponentImage (nullptr); // paints the view itself again
        for (const auto scale : {1.0f, 2.0f})
            EXPECT_TRUE (listeningMarkShows (spectrum, scale)) << scale;

        auto& recorder = RepaintRecorder::attach (spectrum);
        c.toggle();
        EXPECT_EQ (listeningState(), "mix");
        EXPECT_TRUE (recorder.region().containsRectangle (
            SpectrumAnalyzerTestAccess::listeningMarkArea (spectrum).toNearestInt()));
        spectrum.setCachedComponentImage (nullptr);
        EXPECT_FALSE (listeningMarkShows (spectrum, 1.0f));
        editor.reset();
        EXPECT_FALSE (processor->listenToReference.load()) << "closing the window ends listening";
    }
}

TEST_F (EditorReferenceListening, TheTimersPollEndsListeningWheneverTheReferenceComesOrGoes)
{
    auto& e = openEditor();
    auto& footer = e.getFooter();
    footer.setGhostVisible (true);
    const auto& waterfall = e.getWaterfall();
    const auto& scope = e.getScope();
    // Neither a file nor a sidechain changes here: only the poll can bring REF's text up to date.
    const auto refText = [&footer] { return controlsOf (footer).refButton.getButtonText(); };

    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::referenceAvailable));
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::ghostShown (e.getSpectrum()));
    EXPECT_FALSE (OscilloscopeViewTestAccess::ghostActive (scope));
    EXPECT_FALSE (WaterfallViewTestAccess::ghostStripShown (waterfall));
    EXPECT_EQ (refText(), makeReferenceLabel ("NO SOURCE"));

    // A reference starts to play: the timer's next poll shows it in the footer, REF's text and
    // every view.
    processor->referenceActive = true;
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return e.getDisplayState().get (DisplayValues::referenceAvailable); }, 5000));
    EXPECT_TRUE (SpectrumAnalyzerTestAccess::ghostShown (e.getSpectrum()));
    EXPECT_TRUE (OscilloscopeViewTestAccess::ghostActive (scope));
    EXPECT_TRUE (WaterfallViewTestAccess::ghostStripShown (waterfall));
    EXPECT_EQ (refText(), makeReferenceLabel ("SIDECHAIN"));
    EXPECT_EQ (listeningState(), "mix");

    press ('r');
    ASSERT_EQ (listeningState(), "listening");
    pumpMessagesFor (450); // polls that see no change leave listening alone
    EXPECT_EQ (listeningState(), "listening");

    // It stops while the user listens: listening ends everywhere in the same step.
    processor->referenceActive = false;
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return !e.getDisplayState().get (DisplayValues::referenceAvailable); }, 5000));
    EXPECT_EQ (listeningState(), "mix");
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::ghostShown (e.getSpectrum()));
    EXPECT_FALSE (OscilloscopeViewTestAccess::ghostActive (scope));
    EXPECT_FALSE (WaterfallViewTestAccess::ghostStripShown (waterfall));
    EXPECT_EQ (refText(), makeReferenceLabel ("NO SOURCE"));

    // Ctrl held while nothing plays does nothing; the poll that finds the reference back forgets
    // it was down, so the next key-state change with Ctrl still held counts as a fresh press.
    {
        ListeningHeldModifiers held (listeningCtrl);
        e.keyStateChanged (true, &e);
        EXPECT_EQ (listeningState(), "mix");
        processor->referenceActive = true;
        ASSERT_TRUE (pumpMessagesUntil (
            [&] { return e.getDisplayState().get (DisplayValues::referenceAvailable); }, 5000));
        EXPECT_EQ (listeningState(), "mix") << "a reference coming back ends listening, never starts it";
        e.keyStateChanged (true, &e);
    }
    EXPECT_EQ (listeningState(), "listening");
    e.keyStateChanged (false, &e);
}

TEST_F (EditorReferenceListening, CtrlWhileTheGameIsOpenLeavesListeningAlone)
{
    auto& e = openWithReference();
    e.toggleGameOverlay();
    auto* game = e.getOverlayHost().get (OverlayKind::game);
    ASSERT_NE (game, nullptr);

    ctrlPress (game);
    EXPECT_EQ (listeningState(), "mix");

    // Listening that began before the game goes on through it.
    e.closeGameOverlayAsync();
    ASSERT_TRUE (
        pumpMessagesUntil ([&] { return e.getOverlayHost().get (OverlayKind::game) == nullptr; }, 5000));
    press ('r');
    ASSERT_EQ (listeningState(), "listening");
    e.toggleGameOverlay();
    game = e.getOverlayHost().get (OverlayKind::game);
    ctrlPress (game);
    EXPECT_EQ (listeningState(), "listening");

    // Ctrl pressed in the game and still held after it closed is no fresh press: the next key
    // changes nothing; releasing and pressing again does.
    {
        ListeningHeldModifiers held (listeningCtrl);
        e.keyStateChanged (true, game);
        e.closeGameOverlayAsync();
        ASSERT_TRUE (
            pumpMessagesUntil ([&] { return e.getOverlayHost().get (OverlayKind::game) == nullptr; }, 5000));
        e.keyStateChanged (true, &e); // another key while Ctrl is still held
        EXPECT_EQ (listeningState(), "listening");
    }
    e.keyStateChanged (false, &e);
    ctrlPress();
    EXPECT_EQ (listeningState(), "mix");
}

} // namespace EditorReferenceListeningTests

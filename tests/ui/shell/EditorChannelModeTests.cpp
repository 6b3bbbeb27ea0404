/*
 * Checks how the editor handles channel-mode choices, and checks that Mono hides the secondary
 * curve. The fixture gives the processor an AnalyticsManager whose sender records into `sent`,
 * then opens the editor in the waterfall view. The first test runs a table of steps. Before each
 * step it refills the waterfall history, then applies the choice and checks the waterfall's mode
 * and whether its history survived. At the end it drains the analytics thread and compares the
 * reported modes in order. The second test sets mode 3 (Mono) and drives the trace keys and the
 * MID click, then checks that leaving Mono shows the secondary curve as its switch says.
 */
#include "../views/OscilloscopeViewTestAccess.h"
#include "../views/SpectrumAnalyzerTestSupport.h"
#include "../views/WaterfallViewTestAccess.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "MessageLoop.h"
#include "SentAnalyticsLog.h"
#include "SyntheticMouse.h"
#include "online/AnalyticsManager.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace EditorChannelModeTests
{

// The editor's answer to a channel-mode choice: the waterfall follows a new mode (its history
// restarts) and is left alone on the mode it has; "channel_mode_changed" goes out on every choice.
// The events reach the test through the analytics thread: the suite name marks the test for the
// ThreadSanitizer stage.

namespace
{
class EditorChannelModeThreaded : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Consent is saved before the manager is built, so it is already on record when the
        // manager starts.
        saveAnalyticsConsent (true);
        // The sender writes into `sent`, and that is what `reportedModes` reads back.
        processor->analytics = std::make_unique<AnalyticsManager> (sent.makeSender());
        openEditor().setSize (1600, 900);
        editor->setViewMode (waterfallView);
    }

    /** Rows of history in the waterfall: noise fed until a few rows are drawn, as its timer
        would draw them. */
    void fillWaterfall()
    {
        auto& waterfall = editor->getWaterfall();
        // A fixed seed gives the same noise on every run, so the number of drawn rows does not
        // vary between runs.
        juce::Random random (7);
        juce::AudioBuffer<float> block (2, 1024);
        // There are 24 stereo blocks of 1024 samples, and each block gets one timer tick so that
        // it is drawn as a row.
        for (int i = 0; i < 24; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < block.getNumSamples(); ++n)
                    block.setSample (channel, n, random.nextFloat() * 0.5f - 0.25f);
            waterfall.pushAudio (block);
            // The call goes through the juce::Timer base, where timerCallback is public, so rows
            // are drawn now rather than when a real timer fires.
            static_cast<juce::Timer&> (waterfall).timerCallback();
        }
    }

    /** Pixels of the waterfall's history that hold a drawn row. */
    int historyPixels() const
    {
        const auto& indices = WaterfallViewTestAccess::mainStrip (editor->getWaterfall()).getPixelIndices();
        // A negative index marks a pixel with no row, so an emptied history counts 0.
        return (int) std::count_if (indices.begin(), indices.end(), [] (auto index) { return index >= 0; });
    }

    /** The "mode" of every "channel_mode_changed" sent so far, once all offered were sent. */
    std::vector<juce::String> reportedModes()
    {
        // A marker event is queued after every earlier one, so its arrival in `sent` shows that
        // the earlier events have gone out too.
        processor->analytics->trackEvent ({"drained", {}});
        // If the marker never arrives within the limit, the EXPECT fails and the modes read next
        // may be incomplete.
        EXPECT_TRUE (pumpMessagesUntil ([this] { return !sent.named ("drained").empty(); }, 10000));
        std::vector<juce::String> modes;
        for (const auto& event : sent.named ("channel_mode_changed"))
            modes.push_back (event.params["mode"]);
        return modes;
    }

    SentAnalyticsLog sent;
};
} // namespace

TEST_F (EditorChannelModeThreaded, EveryChoiceIsReportedAndOnlyANewModeRestartsTheWaterfall)
{
    // `waterfallMode` is the index the waterfall must show after the step, and `restarts` says
    // whether its history must be empty then.
    struct Step
    {
        const char* what;
        std::function<void (FooterBar&)> choose;
        int waterfallMode;
        bool restarts;
    };
    // Each choice calls the pill's onSelect directly with the index, as a menu pick would.
    const auto menuChoice = [] (int index)
    { return [index] (FooterBar& footer) { controlsOf (footer).channelPill.onSelect (index); }; };
    // The editor opens on M/S (index 0), so the first step repeats the current mode. The Tab key
    // from L+R (3) lands on 1, and the unknown 7 falls back to 0, which differs from the 1 before
    // it and so restarts the history.
    const Step steps[] {
        {"M/S again", menuChoice (0), 0, false},
        {"L/R", menuChoice (1), 1, true},
        {"L/R again", menuChoice (1), 1, false},
        {"TRN", menuChoice (2), 2, true},
        {"L+R", menuChoice (3), 3, true},
        {"Cycle Mode key from L+R", [this] (FooterBar&) { EXPECT_TRUE (press (juce::KeyPress::tabKey)); }, 1,
         true},
        {"an unknown mode counts as M/S", [] (FooterBar& footer) { footer.onChannelModeChanged (7); }, 0,
         true},
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // The history is refilled before every step, so a restart shows as a drop to zero, even
        // right after a step that restarted it.
        fillWaterfall();
        const auto before = historyPixels();
        // Without drawn rows, a restart could not be told apart from no change, so the test stops
        // here.
        ASSERT_GT (before, 0);

        step.choose (editor->getFooter());
        EXPECT_EQ (WaterfallViewTestAccess::channelMode (editor->getWaterfall()), step.waterfallMode);
        if (step.restarts)
            EXPECT_EQ (historyPixels(), 0);
        else
            EXPECT_EQ (historyPixels(), before) << "the same mode leaves the history alone";
    }

    // There is one event per step, seven in all, and repeats of the same mode are reported too.
    EXPECT_EQ (reportedModes(),
               (std::vector<juce::String> {"Mid/Side", "Left/Right", "Left/Right", "Tonal/Transient",
                                           "Mono (L+R)", "Left/Right", "Mid/Side"}));
}

TEST_F (EditorTest, InMonoTheSecondaryCurveStaysHiddenWhateverTheTraceKeysAndClicksDo)
{
    auto& e = openEditor();
    e.setSize (1600, 900);
    auto& state = e.getDisplayState();
    auto& mid = controlsOf (e.getFooter()).midButton;
    // The click lands 4 px in from the MID button's right edge and 14 px down.
    const auto clickMid = [&mid] { SyntheticMouse::click (mid, {(float) mid.getWidth() - 4.0f, 14.0f}); };
    const auto pressKey = [this] (int code) { return [this, code] { EXPECT_TRUE (press (code)); }; };

    // Channel mode 3 is Mono (L+R).
    e.getFooter().setChannelMode (3);
    // Kept so the end check can show that the steps change the switch itself even while Mono hides
    // the curve.
    const auto secondaryAtStart = state.get (DisplayValues::secondaryVisible);

    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    // Key '2' is pressed four times, an even count, so the secondary switch ends where it began.
    const Step steps[] {
        {"2", pressKey ('2')},           {"2 again", pressKey ('2')},
        {"1", pressKey ('1')},           {"2 with 1 off", pressKey ('2')},
        {"MID clicked", clickMid},       {"2", pressKey ('2')},
        {"MID clicked again", clickMid}, {"1", pressKey ('1')},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        for (const auto* view : {"spectrum", "scope"})
        {
            SCOPED_TRACE (view);
            const auto secondary = std::string (view) == "spectrum"
                                       ? e.getSpectrum().isSecondaryVisible()
                                       : OscilloscopeViewTestAccess::secondaryVisible (e.getScope());
            const auto primary = std::string (view) == "spectrum"
                                     ? SpectrumAnalyzerTestAccess::primaryVisible (e.getSpectrum())
                                     : OscilloscopeViewTestAccess::primaryVisible (e.getScope());
            // Mono keeps the secondary curve hidden in both views, whatever the switch holds.
            EXPECT_FALSE (secondary) << "Mono has no secondary curve";
            // The primary curve still follows its switch, which the '1' presses and MID clicks
            // flip.
            EXPECT_EQ (primary, state.get (DisplayValues::primaryVisible));
        }
    }
    EXPECT_EQ (state.get (DisplayValues::secondaryVisible), secondaryAtStart)
        << "the switch ends where it started";

    // Leaving Mono shows the secondary curve as its switch says, for either state of the switch.
    for (const auto switchOn : {true, false})
    {
        // Mono is entered first, the switch is set while Mono hides the curve, and then Left/Right
        // (1) is chosen.
        e.getFooter().setChannelMode (3);
        state.set (DisplayValues::secondaryVisible, switchOn);
        e.getFooter().setChannelMode (1);
        EXPECT_EQ (e.getSpectrum().isSecondaryVisible(), switchOn);
        EXPECT_EQ (OscilloscopeViewTestAccess::secondaryVisible (e.getScope()), switchOn);
    }
}

} // namespace EditorChannelModeTests

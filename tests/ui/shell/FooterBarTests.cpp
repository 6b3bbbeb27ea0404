/*
 * Checks the footer bar: which controls each view shows and where, and how pills and buttons write
 * the display model. Also covered are how a trace pill splits a click between its trace switch and
 * its output parameter, the reference labels, hover hints, theme colours, and output parameters
 * changed from other threads. The Footer fixture builds a FooterBar on its own DisplayState and
 * parameter tree. A logging scope and channel state hang off that model through ScopeBinder and
 * ProcessorBinder, so a click reaches them only through the model. CallLog records their calls in
 * order, so a test can compare the exact sequence a choice causes.
 */
#include "../look/WidgetTestSupport.h"
#include "AllocationCounter.h"
#include "BarTestSupport.h"
#include "ComponentRender.h"
#include "FooterControls.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/ProcessorBinder.h"
#include "ui/shell/ScopeBinder.h"
#include "ui/shell/WaterfallBinder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace FooterBarTests
{
using namespace BarTestSupport;

namespace
{
// The footer's width in an editor of the smallest and of a wide size (12-pixel margins).
constexpr int narrowWidth = 1100 - 24;
constexpr int wideWidth = 1600 - 24;
// Items are 28 high at y 12, which centres them: 12 + 28 + 12 = 52.
constexpr int footerHeight = 52;

// A click on a trace pill's body with one of these modifiers flips the output instead of the
// trace.
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);

/** The gain alone, without the two output parameters. */
juce::AudioProcessorValueTreeState::ParameterLayout layoutWithoutOutputs()
{
    // Leaves out outputPrimaryEnable and outputSecondaryEnable so the footer can be tested without
    // the parameters it listens to.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID {"gain", 1}, "gain", juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
    return layout;
}

/** A footer on a display model of its own and a real parameter tree (the product's, or one
    without the output parameters), with a logging oscilloscope and channel state following the
    model through their binders as in the editor: what a click changes reaches them only through
    the model. */
struct Footer
{
    // The binders and the model are members built before the body runs, so the bar is created last
    // and finds them ready.
    explicit Footer (bool withOutputs = true, int width = wideWidth)
        : host (withOutputs ? TessarinAudioProcessor::createParameterLayout() : layoutWithoutOutputs())
    {
        bar = std::make_unique<FooterBar> (state, host.parameters);
        bar->setBounds (0, 0, width, footerHeight);
        bar->setVisible (true);
        // The binders push the model's starting values as soon as they are built; clearing the log
        // leaves each test only its own calls.
        log.clear(); // what the binders gave at once
    }

    FooterBar& operator*() { return *bar; }
    FooterBar* operator->() { return bar.get(); }

    /** Picks a pill's item as its menu would: the index first, then the pill's action. */
    static void choose (DropdownPill& pill, int index)
    {
        // The index goes in before onSelect, so the action sees the pill already showing the new
        // choice.
        pill.setSelectedIndex (index);
        pill.onSelect (index);
    }

    /** The hint the registry shows on top, as "keys / text". */
    std::string topHint() const
    {
        const auto& top = hints.getTopContent();
        // This gives, for example, "CLICK | KEY V / Spectrum  |  Oscilloscope  |  Waterfall".
        return (top.keys + " / " + top.text).toStdString();
    }

    void hover (juce::Component& control, float x)
    {
        // The footer gets the child's event, as a listener on its children would; y 14 is about
        // the middle of a 28-high item.
        bar->mouseEnter (SyntheticMouse::event (control, {x, 14.0f}));
    }

    // Text is measured in the embedded typeface only while the product's look is installed.
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    CallLog log;
    LoggingScope scope {log};
    LoggingChannelState channelState {log};
    ParameterHost host;
    HintManager hints;
    DisplayState state;
    ScopeBinder scopeBinder {state, scope};
    ProcessorBinder processorBinder {state, channelState};
    // Members are destroyed in reverse order, so the bar goes first, before the binders, model and
    // parameters it refers to.
    std::unique_ptr<FooterBar> bar;
};

std::vector<juce::Component*> visibleChildren (FooterBar& footer)
{
    std::vector<juce::Component*> shown;
    for (auto* child : footer.getChildren())
        if (child->isVisible())
            shown.push_back (child);
    // Sorting by x makes the vector's order the left-to-right order on screen.
    std::sort (shown.begin(), shown.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return shown;
}
} // namespace

TEST (FooterBar, ConstructionShowsTheModelAndTheProcessorsOutputs)
{
    ParameterHost host;
    // The secondary output is turned off before the footer exists, so the footer must read it at
    // construction.
    host.parameters.getParameter ("outputSecondaryEnable")->setValueNotifyingHost (0.0f);

    DisplayState state;
    state.restore (DisplayValues::primaryVisible, false);
    FooterBar footer (state, host.parameters);

    // The toggle state is the trace switch from the model, and isShownOn is the speaker mark from
    // the output parameter; the two are set independently.
    EXPECT_FALSE (controlsOf (footer).midButton.getToggleState()) << "the trace switch as the model holds it";
    EXPECT_TRUE (controlsOf (footer).sideButton.getToggleState());
    EXPECT_TRUE (controlsOf (footer).midButton.isShownOn()) << "primary output on";
    EXPECT_FALSE (controlsOf (footer).sideButton.isShownOn()) << "secondary output off";

    // These are the starting indexes of a fresh model, for example 0.75x for the vertical scale at
    // index 1.
    EXPECT_EQ (controlsOf (footer).viewPill.getSelectedIndex(), 0);
    EXPECT_EQ (controlsOf (footer).channelPill.getSelectedIndex(), 0);
    EXPECT_EQ (controlsOf (footer).verticalScalePill.getSelectedIndex(), 1);
    EXPECT_EQ (controlsOf (footer).syncPill.getSelectedIndex(), 0);
    EXPECT_EQ (controlsOf (footer).timeDivisionPill.getSelectedIndex(), 2);
    EXPECT_EQ (controlsOf (footer).freeWindowPill.getSelectedIndex(), 1);
    EXPECT_EQ (controlsOf (footer).fftSizePill.getSelectedIndex(), 1);
    EXPECT_EQ (controlsOf (footer).scrollSpeedPill.getSelectedIndex(), 2);
    EXPECT_EQ (controlsOf (footer).colourSchemePill.getSelectedIndex(), 0);
    EXPECT_TRUE (controlsOf (footer).ghostButton.getToggleState());
    EXPECT_TRUE (controlsOf (footer).sharpButton.getToggleState());
    for (auto* off : {&controlsOf (footer).freezeButton, &controlsOf (footer).holdButton,
                      &controlsOf (footer).spectralButton, &controlsOf (footer).lufsButton,
                      &controlsOf (footer).stereoButton, &controlsOf (footer).refButton})
        EXPECT_FALSE (off->getToggleState()) << off->getButtonText();
    // An empty reference still gives a 14-character label.
    EXPECT_EQ (controlsOf (footer).refButton.getButtonText(), "REF  NO SOURCE");
    EXPECT_EQ (controlsOf (footer).midButton.getButtonText(), "MID  ");
    EXPECT_EQ (controlsOf (footer).sideButton.getButtonText(), "SIDE ");
}

TEST (FooterBar, EachViewShowsItsOwnControlsInOneRow)
{
    struct Case
    {
        const char* name;
        int view, sync;
        std::vector<juce::String> leftGroup; // component names or button texts, left to right
    };

    // Each left group lists the visible items before the two meter switches, which sit at the
    // right edge and are not part of the list.
    const Case cases[] {
        {"spectrum",
         0,
         0,
         {"view", "|", "channel", "MID  ", "SIDE ", "|", "REF", "GHOST", "|", "FREEZE", "HOLD"}},
        {"scope, host sync",
         1,
         0,
         {"view", "|", "channel", "MID  ", "SIDE ", "|", "REF", "GHOST", "|", "FREEZE", "|", "0.75x", "HOST",
          "1/4", "SPECTRAL"}},
        {"scope, free running",
         1,
         1,
         {"view", "|", "channel", "MID  ", "SIDE ", "|", "REF", "GHOST", "|", "FREEZE", "|", "0.75x", "FREE",
          "500ms", "SPECTRAL"}},
        {"waterfall", 2, 0, {"view", "|", "REF", "GHOST", "|", "FREEZE", "|", "4k", "120", "SHARP", "JET"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (auto width : {narrowWidth, wideWidth})
        {
            SCOPED_TRACE (width);
            Footer footer (true, width);
            footer->setViewMode (c.view);
            // The sync choice is made even for views that hide the sync pill, so that it cannot
            // change their rows.
            Footer::choose (controlsOf (*footer).syncPill, c.sync);

            // Pills are named by their selected item and buttons by their text; every other child
            // is taken to be a button.
            const auto label = [&] (juce::Component* child) -> juce::String
            {
                if (child == &controlsOf (*footer).viewPill)
                    return "view";
                if (child == &controlsOf (*footer).channelPill)
                    return "channel";
                if (dynamic_cast<VerticalDivider*> (child) != nullptr)
                    return "|";
                if (auto* pill = dynamic_cast<DropdownPill*> (child))
                    return pill->getItems()[pill->getSelectedIndex()];
                auto text = dynamic_cast<juce::Button*> (child)->getButtonText();
                // The REF label changes with the source, so only its prefix is compared.
                return text.startsWith ("REF") ? "REF" : text;
            };

            auto shown = visibleChildren (*footer);
            // Two more than the left group, for the LUFS and stereo switches.
            ASSERT_EQ (shown.size(), c.leftGroup.size() + 2);
            for (size_t i = 0; i < c.leftGroup.size(); ++i)
                EXPECT_EQ (label (shown[i]), c.leftGroup[i]) << i;

            // Every item 28 high and centred; 4 pixels between neighbours of the left group.
            for (size_t i = 0; i < shown.size(); ++i)
            {
                EXPECT_EQ (shown[i]->getY(), 12) << i;
                EXPECT_EQ (shown[i]->getHeight(), 28) << i;
                // Spacing is checked only inside the left group, because the meters are placed
                // from the right edge.
                if (i > 0 && i < c.leftGroup.size())
                {
                    EXPECT_EQ (shown[i]->getX(), shown[i - 1]->getRight() + 4) << i;
                }
            }
            EXPECT_EQ (shown.front()->getX(), 0);

            // The meter switches sit at the right edge, 4 pixels apart, clear of the left group.
            EXPECT_EQ (controlsOf (*footer).stereoButton.getRight(), width);
            EXPECT_EQ (controlsOf (*footer).lufsButton.getRight() + 4,
                       controlsOf (*footer).stereoButton.getX());
            // Even at the narrow width, the meters stay clear of the last item of the left group.
            EXPECT_GT (controlsOf (*footer).lufsButton.getX(), shown[c.leftGroup.size() - 1]->getRight());
        }
    }
}

TEST (FooterBar, ViewPillSwitchesTheViewInTheModel)
{
    Footer footer;

    Footer::choose (controlsOf (*footer).viewPill, 1);
    EXPECT_EQ (footer.state.get (DisplayValues::viewMode), 1);
    // Entering the scope view sends the scope its vertical scale again, which at the default index
    // 1 is 0.75.
    EXPECT_TRUE (logged (footer.log, "scope.setVerticalScale(0.75)")) << "the scope gets its scale again";
    EXPECT_TRUE (controlsOf (*footer).syncPill.isVisible());
    EXPECT_FALSE (controlsOf (*footer).holdButton.isVisible());

    Footer::choose (controlsOf (*footer).viewPill, 2);
    EXPECT_EQ (footer.state.get (DisplayValues::viewMode), 2);
    EXPECT_FALSE (controlsOf (*footer).channelPill.isVisible());
    EXPECT_FALSE (controlsOf (*footer).midButton.isVisible());

    // An index outside the list (only a programmatic call can make one) means the spectrum.
    controlsOf (*footer).viewPill.onSelect (7);
    EXPECT_EQ (footer.state.get (DisplayValues::viewMode), 0);
    // The pill is set back to 0 as well, so it shows what the model holds.
    EXPECT_EQ (controlsOf (*footer).viewPill.getSelectedIndex(), 0);

    // A view chosen elsewhere (a key, a restored state) shows as a choice in the pill does.
    footer.state.set (DisplayValues::viewMode, 1);
    EXPECT_EQ (controlsOf (*footer).viewPill.getSelectedIndex(), 1);
    EXPECT_TRUE (controlsOf (*footer).syncPill.isVisible());
    footer.state.set (DisplayValues::viewMode, 0);

    // The current mode again changes nothing, not even the layout.
    footer.log.clear();
    // Moving FREEZE to an odd rectangle shows whether a relayout ran: any layout would move it
    // back.
    controlsOf (*footer).freezeButton.setBounds (1, 2, 3, 4);
    footer->setViewMode (0);
    EXPECT_EQ (controlsOf (*footer).freezeButton.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_TRUE (footer.log.empty());
}

TEST (FooterBar, ChannelModeRelabelsTracesAndReachesTheViewsAndProcessorThroughTheModel)
{
    struct Case
    {
        int from, chosen;
        const char* primaryLabel;
        const char* secondaryLabel;
        bool sideShown;
        int mode; // as the model, the views and the processor take it
    };

    // "L+R" leaves SIDE's label as it was; an index outside the list (only a programmatic call
    // makes one) chooses "M/S".
    const Case cases[] {{0, 1, "LEFT ", "RIGHT", true, 1},
                        {0, 2, "TRANS", "TONAL", true, 2},
                        {0, 3, "L+R  ", "SIDE ", false, 3},
                        {1, 0, "MID  ", "SIDE ", true, 0},
                        {1, 7, "MID  ", "SIDE ", true, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        Footer footer;
        footer.state.set (DisplayValues::channelMode, c.from);
        std::vector<int> reported;
        // The callback is told the mode after the model, scope and processor have been told.
        footer->onChannelModeChanged = [&] (int mode) { reported.push_back (mode); };
        footer.log.clear();

        Footer::choose (controlsOf (*footer).channelPill, c.chosen);

        EXPECT_EQ (footer.state.get (DisplayValues::channelMode), c.mode);
        EXPECT_EQ (controlsOf (*footer).midButton.getButtonText(), c.primaryLabel);
        EXPECT_EQ (controlsOf (*footer).sideButton.getButtonText(), c.secondaryLabel);
        EXPECT_EQ (controlsOf (*footer).sideButton.isVisible(), c.sideShown);
        EXPECT_EQ (footer->isSideHidden(), !c.sideShown);
        // arg formats each value as the logging fakes write it.
        const auto m = arg (c.mode), secondary = arg (c.sideShown);
        // The order is fixed: the scope's mode, then the secondary trace's visibility, then the
        // processor.
        EXPECT_EQ (footer.log, (CallLog {"scope.setChannelMode(" + m + ")",
                                         "scope.setSecondaryVisible(" + secondary + ")",
                                         "processor.setChannelMode(" + m + ")"}));
        EXPECT_EQ (reported, (std::vector<int> {c.mode}));

        // The mode shown, chosen again, is reported again and tells nobody else anything.
        footer.log.clear();
        // For the out-of-range case, c.mode is 0, so this re-picks the mode the model already
        // holds.
        Footer::choose (controlsOf (*footer).channelPill, c.mode);
        EXPECT_TRUE (footer.log.empty());
        EXPECT_EQ (reported, (std::vector<int> {c.mode, c.mode}));
    }
}

TEST (FooterBar, MonoSumKeepsSidesSlotAndGoingBackResendsItsState)
{
    Footer footer;
    const auto refX = controlsOf (*footer).refButton.getX();
    // Positions are taken before the mono sum so the test can show that hiding SIDE moves nothing.
    const auto sideBounds = controlsOf (*footer).sideButton.getBounds();

    Footer::choose (controlsOf (*footer).channelPill, 3);
    EXPECT_FALSE (controlsOf (*footer).sideButton.isVisible());
    // SIDE is hidden but keeps its bounds, so the items after it do not shift.
    EXPECT_EQ (controlsOf (*footer).sideButton.getBounds(), sideBounds);
    EXPECT_EQ (controlsOf (*footer).refButton.getX(), refX) << "the pills after SIDE stay where they were";

    // SIDE switched off while hidden (its key): going back tells the views the switch, not
    // "visible".
    footer.state.set (DisplayValues::secondaryVisible, false);
    // Even while SIDE is hidden, its toggle follows the model.
    EXPECT_FALSE (controlsOf (*footer).sideButton.getToggleState());
    footer.log.clear();
    Footer::choose (controlsOf (*footer).channelPill, 0);
    EXPECT_TRUE (controlsOf (*footer).sideButton.isVisible());
    EXPECT_TRUE (logged (footer.log, "scope.setSecondaryVisible(false)"));
}

TEST (FooterBar, TracePillBodySwitchesTheTraceAndSpeakerZoneTheOutput)
{
    struct Case
    {
        const char* name;
        bool secondary;
        const char* parameter;
        const char* trace;
    };

    const Case cases[] {{"MID", false, "outputPrimaryEnable", "PrimaryVisible"},
                        {"SIDE", true, "outputSecondaryEnable", "SecondaryVisible"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Footer footer;
        auto& pill = c.secondary ? controlsOf (*footer).sideButton : controlsOf (*footer).midButton;
        // The body point is near the pill's right end, and the speaker point at x 5 is in the icon
        // zone on the left.
        const auto body = juce::Point<float> ((float) pill.getWidth() - 4.0f, 14.0f);
        const auto speaker = juce::Point<float> (5.0f, 14.0f);
        footer.log.clear();

        SyntheticMouse::click (pill, body);
        EXPECT_FALSE (pill.getToggleState());
        // A body click turns the trace off in the scope first and then in the processor.
        EXPECT_EQ (footer.log, (CallLog {std::string ("scope.set") + c.trace + "(false)",
                                         std::string ("processor.set") + c.trace + "(false)"}));
        EXPECT_EQ (footer.host.value (c.parameter), 1.0f) << "the body leaves the output alone";

        // The speaker zone and a click with Shift or Alt flip the output, not the trace; the
        // speaker mark follows the parameter.
        SyntheticMouse::click (pill, speaker);
        EXPECT_EQ (footer.host.value (c.parameter), 0.0f);
        // The speaker mark shows the parameter, here now off.
        EXPECT_FALSE (pill.isShownOn());
        SyntheticMouse::click (pill, body, shift);
        EXPECT_EQ (footer.host.value (c.parameter), 1.0f);
        EXPECT_TRUE (pill.isShownOn());
        SyntheticMouse::click (pill, body, alt);
        EXPECT_EQ (footer.host.value (c.parameter), 0.0f);
        EXPECT_FALSE (pill.getToggleState()) << "no output click touched the trace";

        // The host moving the parameter on the message thread shows at once.
        footer.host.parameters.getParameter (c.parameter)->setValueNotifyingHost (1.0f);
        EXPECT_TRUE (pill.isShownOn());
    }
}

TEST (FooterBar, GhostListensOnlyWithAReferenceAndAlwaysStops)
{
    Footer footer;
    auto& ghost = controlsOf (*footer).ghostButton;
    std::vector<bool> listening;
    footer->onListenToReferenceChanged = [&] (bool on) { listening.push_back (on); };
    const auto speaker = juce::Point<float> (5.0f, 14.0f);

    // With no reference available, a click on the speaker zone neither starts listening nor
    // reports anything.
    SyntheticMouse::click (ghost, speaker);
    EXPECT_TRUE (listening.empty()) << "no reference, not listening: nothing";
    EXPECT_FALSE (ghost.isShownOn());

    footer->setReferenceAvailable (true);
    SyntheticMouse::click (ghost, speaker);
    EXPECT_TRUE (ghost.isShownOn());

    // Listening already started can be stopped after the reference goes away.
    footer->setReferenceAvailable (false);
    SyntheticMouse::click (ghost, speaker);
    EXPECT_FALSE (ghost.isShownOn()) << "stopping needs no reference";
    EXPECT_EQ (listening, (std::vector<bool> {true, false}));

    // Shift changes neither listening nor the trace on GHOST; the trace is still on from its
    // default.
    SyntheticMouse::click (ghost, speaker, shift);
    EXPECT_EQ (listening.size(), 2u) << "Shift does nothing on GHOST";
    EXPECT_TRUE (ghost.getToggleState());

    footer.log.clear();
    // The body zone near the right end switches the ghost trace, which goes to the scope through
    // the model.
    SyntheticMouse::click (ghost, {(float) ghost.getWidth() - 4.0f, 14.0f});
    EXPECT_FALSE (ghost.getToggleState());
    EXPECT_FALSE (footer.state.get (DisplayValues::ghostVisible));
    EXPECT_EQ (footer.log, (CallLog {"scope.setGhostVisible(false)"}));

    footer.state.set (DisplayValues::ghostVisible, true);
    EXPECT_TRUE (ghost.getToggleState()) << "the trace switched elsewhere shows on GHOST";
}

TEST (FooterBar, ReferencePillOpensThePanelAndNamesTheSource)
{
    Footer footer;
    auto& ref = controlsOf (*footer).refButton;

    // Starting closed, each click flips the panel: open, closed, open.
    for (auto expected : {true, false, true})
    {
        SyntheticMouse::click (ref, {20.0f, 14.0f});
        EXPECT_EQ (footer.state.get (DisplayValues::referencePanelShown), expected);
        EXPECT_EQ (ref.getToggleState(), expected);
    }
    EXPECT_TRUE (footer.state.get (DisplayValues::referencePanelShown));

    footer.state.set (DisplayValues::referencePanelShown, false);
    EXPECT_FALSE (ref.getToggleState()) << "the strip closed elsewhere shows on REF";

    struct Case
    {
        bool available;
        ReferenceSource source;
        const char* fileName;
        const char* label;
    };

    const Case cases[] {{false, fileReference, "mix.wav", "REF  NO SOURCE"},
                        {true, sidechainReference, "mix.wav", "REF  SIDECHAIN"},
                        {true, fileReference, "mix.wav", "REF  mix.wav  "},
                        {true, fileReference, "final-master-v3.wav", "REF  final-..."}};

    for (const auto& c : cases)
    {
        footer->setReferenceAvailable (c.available);
        footer->setReferenceSource (c.source, c.fileName);
        EXPECT_EQ (ref.getButtonText(), c.label);
        // The speaker mark on REF shows whether a reference is available.
        EXPECT_EQ (ref.isShownOn(), c.available);
    }
}

TEST (FooterBar, ReferenceLabelsAreFourteenCharactersLong)
{
    struct Case
    {
        juce::String name, label;
    };

    // Names of up to nine characters fit as they are (5 + 9 = 14); ten or more are cut to six plus
    // "..."; an empty name gives nine spaces.
    const Case cases[] {
        {"NO SOURCE", "REF  NO SOURCE"},
        {"SIDECHAIN", "REF  SIDECHAIN"},
        {"kick", "REF  kick     "},
        {"abcdefghijkl", "REF  abcdef..."},
        {"123456789", "REF  123456789"},
        {"1234567890", "REF  123456..."},
        {"", "REF           "},
        // Code points, not bytes: six accented letters and "..." after them.
        {juce::String::fromUTF8 (
             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
         "REF  " + juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9") + "..."},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (makeReferenceLabel (c.name), c.label) << c.name;
        // Every label is exactly 14 characters long, whatever the name.
        EXPECT_EQ (makeReferenceLabel (c.name).length(), 14);
    }
}

TEST (FooterBar, ViewSettingsReachTheModelAndThroughItTheViews)
{
    Footer footer;
    // The scope view shows the scope's pills, so they can be clicked.
    footer->setViewMode (1);
    footer.log.clear();

    // Index 4 of the vertical scale is logged as a scale of 5.00.
    Footer::choose (controlsOf (*footer).verticalScalePill, 4);
    Footer::choose (controlsOf (*footer).timeDivisionPill, 7);
    Footer::choose (controlsOf (*footer).freeWindowPill, 5);
    // Out-of-range indexes (only programmatic calls make them) are ignored by the scope pills.
    controlsOf (*footer).verticalScalePill.onSelect (5);
    controlsOf (*footer).timeDivisionPill.onSelect (-1);
    controlsOf (*footer).freeWindowPill.onSelect (6);
    // Sync index 2 is out of range as well: no log line, and syncMode stays 0.
    controlsOf (*footer).syncPill.onSelect (2);
    SyntheticMouse::click (controlsOf (*footer).spectralButton, {5.0f, 14.0f});
    // HOLD is shown only in the spectrum view, so the test switches back before clicking it.
    footer->setViewMode (0);
    SyntheticMouse::click (controlsOf (*footer).holdButton, {5.0f, 14.0f});
    SyntheticMouse::click (controlsOf (*footer).freezeButton, {5.0f, 14.0f});

    // Only in-range choices reach the scope; HOLD writes infinitePeak to the model but does not
    // log a scope call.
    EXPECT_EQ (footer.log,
               (CallLog {"scope.setVerticalScale(5.00)", "scope.setTimeDivision(7)", "scope.setFreeWindow(5)",
                         "scope.setSpectralColouring(true)", "scope.setFrozen(true)"}));

    auto& state = footer.state;
    EXPECT_EQ (state.get (DisplayValues::verticalScale), 4);
    EXPECT_EQ (state.get (DisplayValues::timeDivision), 7);
    EXPECT_EQ (state.get (DisplayValues::freeWindow), 5);
    EXPECT_EQ (state.get (DisplayValues::syncMode), 0);
    EXPECT_TRUE (state.get (DisplayValues::spectralColouring));
    EXPECT_TRUE (state.get (DisplayValues::infinitePeak));
    EXPECT_TRUE (state.get (DisplayValues::frozen));

    // The waterfall's settings go to the model, which keeps each within its list.
    footer->setViewMode (2);
    Footer::choose (controlsOf (*footer).fftSizePill, 0);
    EXPECT_EQ (state.get (DisplayValues::waterfallFftSize), 0);
    Footer::choose (controlsOf (*footer).scrollSpeedPill, 3);
    Footer::choose (controlsOf (*footer).colourSchemePill, 2);
    // Index 9 for the FFT size is held at the top of its list: the model keeps 2, and the pill
    // shows 2.
    controlsOf (*footer).fftSizePill.onSelect (9);
    // SHARP starts on, so one click turns sharpening off.
    SyntheticMouse::click (controlsOf (*footer).sharpButton, {5.0f, 14.0f});
    EXPECT_EQ (state.get (DisplayValues::waterfallFftSize), 2);
    EXPECT_EQ (controlsOf (*footer).fftSizePill.getSelectedIndex(), 2);
    EXPECT_EQ (state.get (DisplayValues::waterfallScrollSpeed), 3);
    EXPECT_EQ (state.get (DisplayValues::waterfallColourScheme), 2);
    EXPECT_FALSE (state.get (DisplayValues::waterfallSharpen));
}

TEST (FooterBar, EachPillOffersTheIndexesItsDisplayValueHoldsAndEachTableHasAnEntryForEach)
{
    // A pill, a binder's table and the model's declaration name the same choices: a declaration
    // changed alone would leave a pill item without a value, or a value without an entry.
    Footer footer;
    auto controls = controlsOf (*footer);
    const std::pair<DropdownPill*, const DisplayValue<int>*> pills[] {
        {&controls.verticalScalePill, &DisplayValues::verticalScale},
        {&controls.syncPill, &DisplayValues::syncMode},
        {&controls.timeDivisionPill, &DisplayValues::timeDivision},
        {&controls.freeWindowPill, &DisplayValues::freeWindow},
        {&controls.fftSizePill, &DisplayValues::waterfallFftSize},
        {&controls.scrollSpeedPill, &DisplayValues::waterfallScrollSpeed},
        {&controls.colourSchemePill, &DisplayValues::waterfallColourScheme},
        {&controls.viewPill, &DisplayValues::viewMode},
        {&controls.channelPill, &DisplayValues::channelMode},
    };
    // Each value runs from 0 to high, so its pill must offer exactly high + 1 items.
    for (const auto& [pill, value] : pills)
    {
        EXPECT_EQ (value->low, 0);
        EXPECT_EQ (pill->getItems().size(), value->high + 1) << pill->getItems().joinIntoString (" ");
    }

    // The binders' lookup tables must also have one entry per index, or a valid index would read
    // past a table's end.
    EXPECT_EQ ((int) ScopeBinder::verticalScales.size(), DisplayValues::verticalScale.high + 1);
    EXPECT_EQ ((int) std::size (WaterfallBinder::fftOrders), DisplayValues::waterfallFftSize.high + 1);
    EXPECT_EQ ((int) std::size (WaterfallBinder::scrollSpeeds), DisplayValues::waterfallScrollSpeed.high + 1);
}

TEST (FooterBar, SyncPillSwapsTheWindowPillInPlace)
{
    Footer footer;
    footer->setViewMode (1);
    // The division pill's slot is kept so the test can show that the free-window pill takes the
    // same place.
    const auto divisionBounds = controlsOf (*footer).timeDivisionPill.getBounds();

    Footer::choose (controlsOf (*footer).syncPill, 1);
    EXPECT_TRUE (logged (footer.log, "scope.setSyncMode(1)"));
    EXPECT_FALSE (controlsOf (*footer).timeDivisionPill.isVisible());
    EXPECT_TRUE (controlsOf (*footer).freeWindowPill.isVisible());
    EXPECT_EQ (controlsOf (*footer).freeWindowPill.getX(), divisionBounds.getX());

    Footer::choose (controlsOf (*footer).syncPill, 0);
    EXPECT_TRUE (controlsOf (*footer).timeDivisionPill.isVisible());
    EXPECT_FALSE (controlsOf (*footer).freeWindowPill.isVisible());
    EXPECT_EQ (controlsOf (*footer).timeDivisionPill.getBounds(), divisionBounds);
}

TEST (FooterBar, PillWidthFollowsItsTextAndIcon)
{
    auto look = getSharedLnfHolder();
    ScopedThemeState restoreTheme;
    DropdownPill pill (juce::StringArray {"SPEC ", "SCOPE"}, juce::Colours::white);
    const auto font = Typography::makeFont (14.0f).boldened();
    const auto text = Typography::stringWidth (font, "SPEC ");
    const auto marker = Typography::stringWidth (font, juce::String::fromUTF8 ("\xe2\x96\xbe"));

    // The width is 8 + text + 8 + 1 + 8 + marker + 8, rounded up; an icon width of 10 adds another
    // 18.
    EXPECT_EQ (FooterBar::pillWidth (pill, 0.0f), (int) std::ceil (8 + text + 8 + 1 + 8 + marker + 8));
    EXPECT_EQ (FooterBar::pillWidth (pill, 10.0f), (int) std::ceil (8 + text + 8 + 1 + 8 + marker + 8 + 18));

    // All view names are five characters: the pill keeps its width in the monospaced face.
    pill.setSelectedIndex (1);
    // Both items are five characters in the monospaced face, so choosing the other item keeps the
    // width.
    EXPECT_EQ (FooterBar::pillWidth (pill, 10.0f), (int) std::ceil (8 + text + 8 + 1 + 8 + marker + 8 + 18));

    Theme::setTextScale (1.3f);
    // A larger text scale makes the measured text wider, so the pill grows.
    EXPECT_GT (FooterBar::pillWidth (pill, 10.0f), (int) std::ceil (8 + text + 8 + 1 + 8 + marker + 8 + 18));
}

TEST (FooterBar, HoverHintsNameEachControlAndItsKey)
{
    Footer footer;
    // Hints go out only once a manager is set; the scope view is chosen so that its pills are
    // visible.
    footer->setHintManager (&footer.hints);
    footer->setViewMode (1);

    struct Case
    {
        juce::Component* control;
        const char* hint;
    };

    const Case cases[] {
        {&controlsOf (*footer).viewPill, "CLICK | KEY V / Spectrum  |  Oscilloscope  |  Waterfall"},
        {&controlsOf (*footer).channelPill, "CLICK | KEY Tab / M/S  |  L/R  |  Transient  |  L+R"},
        {&controlsOf (*footer).refButton, "CLICK | KEY B / Reference panel  |  Load a file to compare"},
        {&controlsOf (*footer).freezeButton, "CLICK | KEY Z / Freeze / resume display"},
        {&controlsOf (*footer).holdButton, "CLICK | KEY H / Infinite peak hold"},
        {&controlsOf (*footer).spectralButton, "CLICK | KEY C / Spectral coloring on waveform"},
        {&controlsOf (*footer).stereoButton, "CLICK / Stereo metering panel"},
        {&controlsOf (*footer).lufsButton, "CLICK / LUFS loudness meter  |  maximize coach"},
        {&controlsOf (*footer).verticalScalePill, "CLICK / Vertical amplitude scale"},
        {&controlsOf (*footer).timeDivisionPill, "CLICK / Time division (musical)"},
        {&controlsOf (*footer).syncPill, "CLICK / HOST: follows transport  |  FREE: runs on its own"},
        {&controlsOf (*footer).freeWindowPill, "CLICK / Time window (ms)"},
        {&controlsOf (*footer).fftSizePill,
         "CLICK / FFT size  |  small = sharp transients, large = fine lows"},
        {&controlsOf (*footer).scrollSpeedPill, "CLICK / Scroll speed (rows/sec)"},
        {&controlsOf (*footer).sharpButton, "CLICK / Sharpen tones (reassignment)  |  off = plain"},
        {&controlsOf (*footer).colourSchemePill, "CLICK / Colour scheme  |  Jet / Fire / Viridis / Mono"},
        {&controlsOf (*footer).midButton, "CLICK | KEY 1 / Show / hide display"},
        {&controlsOf (*footer).sideButton, "CLICK | KEY 2 / Show / hide display"},
        {&controlsOf (*footer).ghostButton, "CLICK | KEY G / Show / hide the reference trace"},
    };

    for (const auto& c : cases)
    {
        // Hovering near each control's right end lands in the display zone of pills that have two
        // zones.
        footer.hover (*c.control, (float) c.control->getWidth() - 2.0f);
        EXPECT_EQ (footer.topHint(), c.hint);
        // A hover pushes exactly one entry at hover priority, and leaving the control removes it.
        EXPECT_EQ (footer.hints.getEntries().size(), 1u);
        EXPECT_EQ (footer.hints.getEntries().front().priority, HintManager::hoverPriority);
        footer->mouseExit (SyntheticMouse::event (*c.control, {0.0f, 0.0f}));
        EXPECT_TRUE (footer.hints.getEntries().empty());
    }

    footer->setReferenceAvailable (true);
    footer.hover (controlsOf (*footer).refButton, 3.0f);
    // With a reference available, REF's hint changes to describe the panel's contents.
    EXPECT_EQ (footer.topHint(), "CLICK | KEY B / Reference panel  |  Source, file, loop");

    // The footer's own events and a divider push nothing.
    footer->mouseExit (SyntheticMouse::event (controlsOf (*footer).refButton, {0.0f, 0.0f}));
    footer->mouseEnter (SyntheticMouse::event (*footer, {300.0f, 20.0f}));
    footer.hover (controlsOf (*footer).viewDivider, 3.0f);
    EXPECT_TRUE (footer.hints.getEntries().empty());
}

TEST (FooterBar, ZoneHintsChangeOnlyWhenTheZoneDoes)
{
    Footer footer;
    footer->setHintManager (&footer.hints);

    // Every push makes a new entry: the hints pushed are the entries seen, in order.
    std::vector<std::string> pushed;
    // -1 is not the id of any entry, so the first entry seen is always recorded.
    int lastId = -1;
    const auto observe = [&]
    {
        const auto& entries = footer.hints.getEntries();
        if (entries.empty() || entries.front().id == lastId)
            return;
        lastId = entries.front().id;
        pushed.push_back (footer.topHint());
    };

    // Across MID from left to right: the speaker part (first 40 %), then the display part.
    auto& mid = controlsOf (*footer).midButton;
    footer.hover (mid, 1.0f);
    observe();
    // The pointer moves in 3-pixel steps from x 2 to the right end; repeated moves inside one zone
    // must not push again.
    for (float x = 2.0f; x < (float) mid.getWidth(); x += 3.0f)
    {
        footer->mouseMove (SyntheticMouse::event (mid, {x, 14.0f}));
        observe();
    }
    EXPECT_EQ (pushed, (std::vector<std::string> {"CLICK | KEY Shift+1 / Mute / unmute audio",
                                                  "CLICK | KEY 1 / Show / hide display"}));
    footer->mouseExit (SyntheticMouse::event (mid, {(float) mid.getWidth(), 14.0f}));
    EXPECT_TRUE (footer.hints.getEntries().empty());

    pushed.clear();
    auto& ghost = controlsOf (*footer).ghostButton;
    // The x values sit on both sides of the icon zone's edge: below it the listen hint, at it and
    // beyond it the trace hint.
    for (auto x :
         {2.0f, ghost.getIconZoneWidth() - 1.0f, ghost.getIconZoneWidth(), ghost.getIconZoneWidth() + 9.0f})
    {
        footer->mouseMove (SyntheticMouse::event (ghost, {x, 14.0f}));
        observe();
    }
    EXPECT_EQ (pushed, (std::vector<std::string> {"CLICK | KEY R / Listen to the reference  |  CTRL toggles",
                                                  "CLICK | KEY G / Show / hide the reference trace"}));

    // A change of reference availability makes the next move push the zone's hint again.
    pushed.clear();
    footer->setReferenceAvailable (true);
    // The pointer stays in the trace zone, yet a new entry appears because availability changed.
    footer->mouseMove (SyntheticMouse::event (ghost, {ghost.getIconZoneWidth() + 2.0f, 14.0f}));
    observe();
    EXPECT_EQ (pushed, (std::vector<std::string> {"CLICK | KEY G / Show / hide the reference trace"}));
}

TEST (FooterBar, WithoutAHintManagerHoveringChangesNothing)
{
    Footer footer;
    // No manager is set, so hover, move and exit must do nothing.
    footer.hover (controlsOf (*footer).midButton, 2.0f);
    footer->mouseMove (SyntheticMouse::event (controlsOf (*footer).midButton, {50.0f, 14.0f}));
    footer.hover (controlsOf (*footer).freezeButton, 2.0f);
    footer->mouseExit (SyntheticMouse::event (controlsOf (*footer).freezeButton, {0.0f, 0.0f}));
    EXPECT_TRUE (footer.hints.getEntries().empty());
}

TEST (FooterBar, MissingOutputParametersAreIgnored)
{
    Footer footer (false);
    // Without the output parameters, the speaker mark stays off.
    EXPECT_FALSE (controlsOf (*footer).midButton.isShownOn());

    footer->toggleOutput (false);
    footer->toggleOutput (true);
    footer->syncOutputEnables();
    // x 5 is the speaker zone: the output would flip, but with no parameter nothing changes and
    // the trace stays on.
    SyntheticMouse::click (controlsOf (*footer).midButton, {5.0f, 14.0f});
    EXPECT_FALSE (controlsOf (*footer).midButton.isShownOn());
    EXPECT_TRUE (controlsOf (*footer).midButton.getToggleState());

    // Other parameters are not the footer's business.
    footer->parameterChanged ("gain", 1.0f);
    EXPECT_FALSE (controlsOf (*footer).midButton.isShownOn());
}

TEST (FooterBar, SyncOutputEnablesReadsTheParameters)
{
    Footer footer;
    // Without its listener the footer only learns the value by asking.
    footer.host.parameters.removeParameterListener ("outputPrimaryEnable", footer.bar.get());
    footer.host.parameters.getParameter ("outputPrimaryEnable")->setValueNotifyingHost (0.0f);
    // The footer no longer hears the parameter, so it still shows the old value.
    EXPECT_TRUE (controlsOf (*footer).midButton.isShownOn());

    // Asking reads the current parameter value and updates the mark.
    footer->syncOutputEnables();
    EXPECT_FALSE (controlsOf (*footer).midButton.isShownOn());
}

TEST (FooterBar, ThemeColoursFollowTheTheme)
{
    ScopedThemeState restoreTheme;
    Footer footer;

    // Two different themes show that the colours follow the theme rather than staying fixed.
    for (auto theme : {Theme::light, Theme::synthWave})
    {
        Theme::applyTheme (theme);
        footer->applyThemeColours();

        EXPECT_EQ (controlsOf (*footer).midButton.onColour, juce::Colour (Theme::primaryTrace));
        EXPECT_EQ (controlsOf (*footer).sideButton.onColour, juce::Colour (Theme::secondaryTrace));
        EXPECT_EQ (controlsOf (*footer).ghostButton.onColour, juce::Colour (Theme::referencePrimaryTrace));
        EXPECT_EQ (controlsOf (*footer).stereoButton.onColour, juce::Colour (Theme::primaryTrace));
        EXPECT_EQ (controlsOf (*footer).spectralButton.onColour, juce::Colour (Theme::primaryTrace));
        for (auto* button : {&controlsOf (*footer).refButton, &controlsOf (*footer).freezeButton,
                             &controlsOf (*footer).holdButton, &controlsOf (*footer).sharpButton,
                             &controlsOf (*footer).lufsButton})
            EXPECT_EQ (button->onColour, juce::Colour (Theme::accent));
        for (auto* pill : {&controlsOf (*footer).viewPill, &controlsOf (*footer).channelPill,
                           &controlsOf (*footer).syncPill, &controlsOf (*footer).colourSchemePill})
            EXPECT_EQ (pill->colour, juce::Colour (Theme::accent));
    }
}

TEST (FooterBar, PaintsItsEdgeLinesInTheOutlineColour)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    Footer footer;
    footer->setSize (200, footerHeight);
    for (auto* child : footer->getChildren())
        child->setVisible (false);

    const auto image = ComponentRender::paint (*footer);
    const auto background = juce::Colour (Theme::background);
    // The edge line is the outline colour, partly transparent, drawn over the background.
    const auto line = background.overlaidWith (juce::Colour (Theme::outline).withAlpha ((juce::uint8) 0x4C));
    // Only the top and bottom rows are lines; the rows just inside them are plain background, so
    // each line is one pixel thick.
    for (auto y : {0, footerHeight - 1})
        EXPECT_TRUE (WidgetTestSupport::near (image.getPixelAt (100, y), line)) << y;
    EXPECT_EQ (image.getPixelAt (100, 1), background);
    EXPECT_EQ (image.getPixelAt (100, footerHeight - 2), background);
}

//==============================================================================
// The host automates the outputs on its audio thread.
TEST (FooterBarThreaded, AudioThreadOutputChangeAllocatesNothingAndShowsOnTheMessageThread)
{
    Footer footer;
    auto* primary = footer.host.parameters.getParameter ("outputPrimaryEnable");
    auto* secondary = footer.host.parameters.getParameter ("outputSecondaryEnable");
    ASSERT_TRUE (controlsOf (*footer).midButton.isShownOn());

    // The count starts non-zero so the check fails if the thread never writes it.
    std::size_t allocations = 1000;
    std::thread audio (
        [&]
        {
            AllocationCounter counter;
            // Three changes on the audio thread; the secondary output ends back on, so only the
            // last state should show.
            primary->setValueNotifyingHost (0.0f);
            secondary->setValueNotifyingHost (0.0f);
            secondary->setValueNotifyingHost (1.0f);
            allocations = counter.count();
        });
    audio.join();

    EXPECT_EQ (allocations, 0u);
    // Right after the thread ends, nothing has changed yet: the update waits for the message
    // thread.
    EXPECT_TRUE (controlsOf (*footer).midButton.isShownOn()) << "the audio thread touches no component";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return !controlsOf (*footer).midButton.isShownOn(); }, 2000));
    // The secondary output went off and on again, and the mark shows on, the final value.
    EXPECT_TRUE (controlsOf (*footer).sideButton.isShownOn()) << "the latest state wins";
}

TEST (FooterBarThreaded, ChangesAfterTheFooterIsGoneDoNothing)
{
    Footer footer;
    auto* primary = footer.host.parameters.getParameter ("outputPrimaryEnable");

    // A change still waiting when the footer goes, then one after it has gone.
    std::thread ([&] { primary->setValueNotifyingHost (0.0f); }).join();
    footer.bar.reset();
    std::thread ([&] { primary->setValueNotifyingHost (1.0f); }).join();
    // A change from the message thread after the footer is gone must also do nothing.
    primary->setValueNotifyingHost (0.0f);
    pumpMessagesFor (100);

    // The parameter holds the last value set, and none of the late changes reached the destroyed
    // footer.
    EXPECT_EQ (footer.host.value ("outputPrimaryEnable"), 0.0f);
}

TEST (FooterBarThreaded, AutomationWhileTheMessageThreadWorksEndsOnTheLastValue)
{
    Footer footer;
    auto* primary = footer.host.parameters.getParameter ("outputPrimaryEnable");
    std::atomic<bool> done {false};

    std::thread audio (
        [&]
        {
            // 2000 alternating values, then a final 0, which is the value the mark must end on.
            for (int i = 0; i < 2000; ++i)
                primary->setValueNotifyingHost ((i % 2) == 0 ? 0.0f : 1.0f);
            primary->setValueNotifyingHost (0.0f);
            done = true;
        });

    // Meanwhile the message thread shows marks, clicks and lays out.
    while (!done)
    {
        pumpMessagesFor (5);
        // While the automation runs, clicks on MID's body switch its trace, and relayouts run at
        // the same time.
        SyntheticMouse::click (controlsOf (*footer).midButton,
                               {(float) controlsOf (*footer).midButton.getWidth() - 4.0f, 14.0f});
        footer->resized();
    }
    audio.join();

    // Once the queue drains, the mark shows the final value of 0 from the audio thread.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return !controlsOf (*footer).midButton.isShownOn(); }, 2000));
}

} // namespace FooterBarTests

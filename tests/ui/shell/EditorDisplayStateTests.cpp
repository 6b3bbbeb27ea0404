/*
 * Tests that each display toggle and choice is held by the editor's DisplayState, and that every
 * way of changing it reaches the views, controls and processor. The EditorDisplayState fixture
 * describes each value as a Row: a list of Ways that set it to its second state or back, plus a
 * `follows` check of everything bound to it. `runRow` gives each row a fresh processor and editor.
 * It adds a host-state way and a preset way for each tree way, then drives every way there and
 * back, checking the settings file after each. It also opens a second window on what a user's way
 * stored, restores snapshots and round-trips the Display tree. The other tests cover the analysis
 * choices and the settings file, the meter column, restoring a whole snapshot, and a window opened
 * on stored settings and a project tree.
 */
#include "../preferences/PreferenceTestSupport.h"
#include "../views/OscilloscopeViewTestAccess.h"
#include "../views/SpectrumAnalyzerTestSupport.h"
#include "../views/WaterfallViewTestAccess.h"
#include "EditorTestSupport.h"
#include "FindControl.h"
#include "FooterControls.h"
#include "HintBarPills.h"
#include "MessageLoop.h"
#include "SyntheticMouse.h"
#include "core/DisplayStateIds.h"
#include "core/SettingsKeys.h"
#include "ui/common/KeyCodes.h"

#include <functional>
#include <vector>

namespace EditorDisplayStateTests
{

// Every display toggle and choice has one writer, the editor's DisplayState: whichever way a
// value changes (a key, a footer or hint-bar pill, a preference page, the editor's own setter, a
// "Display" tree, a host's restored state, a preset, a restored snapshot, the settings file at
// start-up), every view, control, pill and page bound to it follows, and so does the processor.
// The user's ways store a value backed by a settings key; a project's (tree, host state,
// preset) store nothing.

namespace
{
using Editor = TessarinAudioProcessorEditor;
using Access = SpectrumAnalyzerTestAccess;
namespace ids = DisplayStateIds;

TessarinAudioProcessor& processorOf (Editor& e)
{
    // The static_cast takes the editor's processor to be a TessarinAudioProcessor.
    return static_cast<TessarinAudioProcessor&> (*e.getAudioProcessor());
}

PreferencePanel* openPanelOf (Editor& e)
{
    // Gives nullptr when no preferences overlay is open, so callers use it to ask whether the
    // panel is open.
    return dynamic_cast<PreferencePanel*> (e.getOverlayHost().get (OverlayKind::preferences));
}

/** The Display page of the open settings panel, opened first when it is not. */
LookTab& displayPage (Editor& e)
{
    // The toggle would close an open panel, so it is only called when the panel is shut.
    if (openPanelOf (e) == nullptr)
        e.togglePreferencePanel();
    return openPanelOf (e)->getLookTab();
}

bool isOn (const juce::Button& button)
{
    return button.getToggleState();
}

/** A click on a footer toggle's body (away from a speaker zone). */
void clickBody (ToggleButton& button)
{
    // The click lands 4 px in from the right edge, at half height.
    SyntheticMouse::click (button, {(float) button.getWidth() - 4.0f, (float) button.getHeight() * 0.5f});
}

void pick (DropdownPill& pill, int index)
{
    // The pill is given the index so that it shows the choice, and onSelect is then called as a
    // menu pick would call it. Setting the index is not relied on to run the callback.
    pill.setSelectedIndex (index);
    pill.onSelect (index);
}

void applyOne (Editor& e, const juce::Identifier& id, const juce::var& value)
{
    // The tree holds only this one property, so the editor applies just that value from it.
    juce::ValueTree tree (ids::type);
    tree.setProperty (id, value, nullptr);
    e.applyDisplayState (tree);
}

void setToggle (juce::Button& toggle, bool on)
{
    // Sync notification runs the listeners before the call returns, so the checks that follow see
    // the change.
    toggle.setToggleState (on, juce::sendNotificationSync);
}

class EditorDisplayState : public EditorTest
{
public:
    // What the ways in below reach from outside the fixture.
    Editor& window() { return *editor; }
    void typeKey (int code) { press (code); }

protected:
    /** One way in: brings the value to its second state (on) or back to its first (off). */
    struct Way
    {
        const char* name;
        // Called with true to reach the second state and with false to return to the first. runRow
        // always alternates the two.
        std::function<void (EditorDisplayState&, bool on)> set;
        /** A project's way (a "Display" tree and what carries one): it stores nothing. */
        bool project = false;
        /** For a tree's way: the property and its two values, which a host state and a preset
            carry as well. */
        juce::Identifier treeId = {};
        juce::var first = {}, second = {};
    };

    /** A toggle or choice: how to reach it and what must follow it. Its first state is the one
        a fresh editor shows after `prepare`. */
    struct Row
    {
        const char* name;
        std::vector<Way> ways;
        // Checks, on the given editor, every place the value must show for the wanted state.
        std::function<void (Editor&, bool on)> follows;
        // Chooses whether runRow also rebuilds the state in a second window from a Display tree.
        bool inDisplayTree = false;
        // Runs on each new editor before its first check, for example to pick the view that shows
        // the value.
        std::function<void (Editor&)> prepare = {};
    };

    /** A key that flips the value, pressed only when it shows the other state. */
    Way flipKey (int code, std::function<bool (Editor&)> isOn)
    {
        // Pressing only when the state differs makes a repeated call with the same `on` a no-op,
        // which keeps the off call from flipping the value back to on.
        return {"key", [code, isOn] (EditorDisplayState& t, bool on)
                {
                    if (isOn (t.window()) != on)
                        t.typeKey (code);
                }};
    }

    /** A key that steps through choices, pressed until the value is the wanted one: `isAt`
        tells whether the window shows the second state (on) or the first (off). */
    Way cycleKey (int code, std::function<bool (Editor&, bool on)> isAt)
    {
        return {"key", [code, isAt] (EditorDisplayState& t, bool on)
                {
                    // At most 12 presses are made. A cycle that has not reached the value by then
                    // fails the ASSERT, which returns only from this lambda.
                    for (int presses = 0; presses < 12 && !isAt (t.window(), on); ++presses)
                        t.typeKey (code);
                    ASSERT_TRUE (isAt (t.window(), on)) << "the key never reached it";
                }};
    }

    static Way tree (const juce::Identifier& id, juce::var first, juce::var second)
    {
        // A project's way: the row's checkStored then expects the settings key to stay as it was.
        return {"Display tree",
                [id, first, second] (EditorDisplayState& t, bool on)
                { applyOne (t.window(), id, on ? second : first); },
                true,
                id,
                first,
                second};
    }

    /** The host restores a session whose "Display" tree holds the value. */
    static Way hostState (const Way& treeWay)
    {
        return {"host state",
                [id = treeWay.treeId, first = treeWay.first, second = treeWay.second] (EditorDisplayState& t,
                                                                                       bool on)
                {
                    // The window's state is pushed into the processor first, so the copied tree
                    // holds every other value as the window shows it.
                    auto& processor = processorOf (t.window());
                    t.window().storeUiState();
                    auto display = processor.copyDisplayState();
                    display.setProperty (id, on ? second : first, nullptr);
                    juce::MemoryBlock blob;
                    // The edited tree is written out together with the parameters, as a host's
                    // saved session would be, and restored through setStateInformation.
                    TessarinAudioProcessor::writeStateBlob (processor.parameters, display, blob);
                    processor.setStateInformation (blob.getData(), (int) blob.getSize());
                    // The editor applies a restored state later, so the test waits until the
                    // editor's applied version reaches the processor's, or fails after the limit.
                    ASSERT_TRUE (pumpMessagesUntil (
                        [&] { return t.window().getAppliedStateVersion() == processor.stateVersion.load(); },
                        2000));
                },
                true};
    }

    /** A preset whose "Display" holds the value (the rest as the window shows it) is loaded. */
    static Way preset (const Way& treeWay)
    {
        return {"preset",
                [id = treeWay.treeId, first = treeWay.first, second = treeWay.second] (EditorDisplayState& t,
                                                                                       bool on)
                {
                    // The window's current state is saved as a preset file first, so only the one
                    // attribute changed in the XML below differs from what is shown.
                    auto& presets = t.window().getPresetManager();
                    ASSERT_TRUE (presets.savePreset ("Way in"));
                    const auto file = presets.getPresetsFolder().getChildFile ("Way in.xml");
                    auto xml = juce::XmlDocument::parse (file);
                    ASSERT_NE (xml, nullptr);
                    auto* display = xml->getChildByName (ids::type);
                    ASSERT_NE (display, nullptr);
                    // XML attributes are text, so the var is written as its string.
                    display->setAttribute (id, (on ? second : first).toString());
                    ASSERT_TRUE (xml->writeTo (file));
                    ASSERT_TRUE (presets.loadPreset ({"Way in", file}));
                },
                true};
    }

    static Way footerPill (DropdownPill& (*pillOf) (FooterControls&), int first, int second)
    {
        // `first` and `second` are pill indices, not the values they stand for.
        return {"footer pill", [pillOf, first, second] (EditorDisplayState& t, bool on)
                {
                    auto controls = controlsOf (t.window().getFooter());
                    pick (pillOf (controls), on ? second : first);
                }};
    }

    static Way hintBarPill (DropdownPill& (*pillOf) (HintBarPills&), int first, int second)
    {
        return {"hint-bar pill", [pillOf, first, second] (EditorDisplayState& t, bool on)
                {
                    auto pills = pillsOf (t.window().getHintBar());
                    pick (pillOf (pills), on ? second : first);
                }};
    }

    static Way footerToggle (ToggleButton& (*toggleOf) (FooterControls&) )
    {
        // Each call clicks once, whatever `on` asks, and relies on runRow alternating true and
        // false so that the clicks reach the second state and then the first.
        return {"footer pill", [toggleOf] (EditorDisplayState& t, bool on)
                {
                    auto controls = controlsOf (t.window().getFooter());
                    auto& toggle = toggleOf (controls);
                    // The trace pills show their first state as on.
                    clickBody (toggle);
                    (void) on;
                }};
    }

    /** After a way brought the window to a value backed by a settings key: a user's way stored
        it (a model reading the file takes the window's value), a project's left the key as it
        was. True when the way stored something. */
    static bool checkStored (Editor& e, const DisplayState::Snapshot& first,
                             const std::map<juce::String, juce::String>& fileBefore, bool project)
    {
        // Only values backed by a settings key and changed since the first snapshot are looked at
        // below.
        const auto now = e.getDisplayState().createSnapshot();
        const auto fileNow = PreferenceTestSupport::storedSettings();
        const auto textOf = [] (const std::map<juce::String, juce::String>& file, const juce::String& key)
        {
            const auto found = file.find (key);
            // A missing key reads as "<absent>", so a key the project way added shows up as a
            // difference.
            return found == file.end() ? juce::String ("<absent>") : found->second;
        };
        // A second DisplayState reads the file as a later model would, and it must show what the
        // window shows.
        DisplayState fromFile;
        fromFile.loadStoredSettings();

        bool stored = false;
        DisplayValues::forEach (
            [&] (const auto& value)
            {
                const auto slot = (size_t) value.id;
                // A value still equal to its first state says nothing about storing, so it is
                // skipped.
                if (value.setting == nullptr || now.values[slot] == first.values[slot])
                    return;

                const auto& key = value.setting->key;
                if (project)
                {
                    EXPECT_EQ (textOf (fileNow, key), textOf (fileBefore, key))
                        << key << ": a project's, not the user's";
                }
                else
                {
                    EXPECT_EQ (fromFile.get (value), e.getDisplayState().get (value)) << key << " stored";
                    // Marks that a user's way wrote the file, which lets runRow open one start-up
                    // window on it.
                    stored = true;
                }
            });
        return stored;
    }

    /** Runs every way of the row in one editor (a tree's also as a host's state and as a
        preset), each to the second state and back, checking what it stored; a window opened
        on the settings file a user's way wrote; then the snapshot restore and the "Display"
        tree's round trip. */
    void runRow (const Row& row)
    {
        SCOPED_TRACE (row.name);

        // A processor of its own: the last window's state stays with the one before.
        processor = std::make_unique<TessarinAudioProcessor>();
        // The rate and block size (48000 Hz, 512 samples) are set before the editor opens on this
        // processor.
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        auto& e = openEditor();
        if (row.prepare)
            row.prepare (e);
        // The first state is checked before any way runs, and the snapshot that comes next is
        // taken after `prepare`.
        row.follows (e, false);
        const auto first = e.getDisplayState().createSnapshot();

        // Every tree's value also comes in a host's restored session and in a preset.
        auto ways = row.ways;
        for (const auto& way : row.ways)
            if (!way.treeId.isNull())
            {
                ways.push_back (hostState (way));
                ways.push_back (preset (way));
            }

        // The snapshot taken the first time any way reaches the second state, restored later in
        // one step.
        std::optional<DisplayState::Snapshot> second;
        bool startUpSeen = false;
        for (const auto& way : ways)
        {
            SCOPED_TRACE (way.name);
            const auto fileBefore = PreferenceTestSupport::storedSettings();
            way.set (*this, true);
            row.follows (e, true);
            if (!second)
                second = e.getDisplayState().createSnapshot();
            // `std::exchange` returns the old flag and sets it, so the start-up window is opened
            // only after the first way that stored something.
            if (checkStored (e, first, fileBefore, way.project) && !std::exchange (startUpSeen, true))
            {
                // The next window of the user's opens with what was stored.
                SCOPED_TRACE ("settings file at start-up");
                // A separate processor carries no state from `processor`, so this window can show
                // the value only through the settings file.
                TessarinAudioProcessor fresh;
                Editor next (fresh);
                if (row.prepare)
                    row.prepare (next);
                row.follows (next, true);
            }
            // Each way returns to the first state, so the next way starts from where the row
            // began.
            way.set (*this, false);
            row.follows (e, false);
        }

        {
            SCOPED_TRACE ("snapshot restore");
            ASSERT_TRUE (second.has_value());
            // One restore has to bring every bound view and control to the second state at once.
            e.getDisplayState().restore (*second);
            row.follows (e, true);

            if (row.inDisplayTree)
            {
                // The tree built from it brings a second window to the same state.
                SCOPED_TRACE ("Display tree round trip");
                // The tree built from the window's state goes to another editor on the same
                // processor.
                const auto built = e.getPresetManager().uiStateProvider();
                Editor other (*processor);
                other.applyDisplayState (built);
                row.follows (other, true);
            }

            // The first snapshot is restored and checked before the window is closed.
            e.getDisplayState().restore (first);
            row.follows (e, false);
        }
        // The editor goes before the next row replaces the processor it refers to.
        editor.reset();
    }
};

// Control and pill accessors for the ways above (plain functions, so that a row names them).
ToggleButton& mid (FooterControls& c)
{
    return c.midButton;
}
ToggleButton& side (FooterControls& c)
{
    return c.sideButton;
}
ToggleButton& ghost (FooterControls& c)
{
    return c.ghostButton;
}
ToggleButton& freeze (FooterControls& c)
{
    return c.freezeButton;
}
ToggleButton& hold (FooterControls& c)
{
    return c.holdButton;
}
ToggleButton& spectral (FooterControls& c)
{
    return c.spectralButton;
}
ToggleButton& sharp (FooterControls& c)
{
    return c.sharpButton;
}
ToggleButton& ref (FooterControls& c)
{
    return c.refButton;
}
DropdownPill& viewPill (FooterControls& c)
{
    return c.viewPill;
}
DropdownPill& channelPill (FooterControls& c)
{
    return c.channelPill;
}
DropdownPill& scalePill (FooterControls& c)
{
    return c.verticalScalePill;
}
DropdownPill& syncPill (FooterControls& c)
{
    return c.syncPill;
}
DropdownPill& divisionPill (FooterControls& c)
{
    return c.timeDivisionPill;
}
DropdownPill& windowPill (FooterControls& c)
{
    return c.freeWindowPill;
}
DropdownPill& waterfallFftPill (FooterControls& c)
{
    return c.fftSizePill;
}
DropdownPill& speedPill (FooterControls& c)
{
    return c.scrollSpeedPill;
}
DropdownPill& schemePill (FooterControls& c)
{
    return c.colourSchemePill;
}
DropdownPill& fftPill (HintBarPills& p)
{
    return p.fftSizePill;
}
DropdownPill& overlapPill (HintBarPills& p)
{
    return p.overlapPill;
}
DropdownPill& decayPill (HintBarPills& p)
{
    return p.decayPill;
}
DropdownPill& slopePill (HintBarPills& p)
{
    return p.slopePill;
}
DropdownPill& smoothingPill (HintBarPills& p)
{
    return p.smoothingPill;
}
juce::Button& splitScope (LookTab& t)
{
    // Controls on the Display page are found by their label text.
    return FindControl::button (t, "Split Scope");
}
juce::Button& splitSpectrum (LookTab& t)
{
    return FindControl::button (t, "Split Spectrum");
}
juce::Button& dbCursor (LookTab& t)
{
    return FindControl::button (t, "Scope dB Cursor");
}
juce::Button& bandHints (LookTab& t)
{
    return FindControl::button (t, "Band Hints");
}
juce::Button& piano (LookTab& t)
{
    return FindControl::button (t, "Piano Keys");
}

void clickCentre (juce::Component& c)
{
    SyntheticMouse::click (c, c.getLocalBounds().getCentre().toFloat());
}
} // namespace

TEST_F (EditorDisplayState, EveryFooterToggleHasOneWriterThatEveryWayInAndEveryViewFollow)
{
    // In the three "hidden" rows the second state means the trace is off: the key's test inverts
    // the visible flag, the tree goes from true to false, and `follows` expects `!on`.
    const Row rows[] {
        {"primary trace hidden",
         {flipKey ('1', [] (Editor& e) { return !e.getDisplayState().get (DisplayValues::primaryVisible); }),
          footerToggle (mid), tree (ids::primaryVisible, true, false)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::primaryVisible), !on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).midButton), !on);
             EXPECT_EQ (Access::primaryVisible (e.getSpectrum()), !on);
             EXPECT_EQ (processorOf (e).isPrimaryVisible(), !on);
         },
         true},
        {"secondary trace hidden",
         {flipKey ('2',
                   [] (Editor& e) { return !e.getDisplayState().get (DisplayValues::secondaryVisible); }),
          footerToggle (side), tree (ids::secondaryVisible, true, false)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::secondaryVisible), !on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).sideButton), !on);
             EXPECT_EQ (Access::secondaryVisible (e.getSpectrum()), !on);
             EXPECT_EQ (processorOf (e).isSecondaryVisible(), !on);
         },
         true},
        {"reference trace hidden",
         {flipKey ('g', [] (Editor& e) { return !e.getDisplayState().get (DisplayValues::ghostVisible); }),
          footerToggle (ghost), tree (ids::ghostVisible, true, false)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::ghostVisible), !on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).ghostButton), !on);
             EXPECT_EQ (Access::ghostVisible (e.getSpectrum()), !on);
             // The reference strip can show only when a reference is present, which this row's
             // `prepare` sets up.
             EXPECT_EQ (WaterfallViewTestAccess::ghostStripShown (e.getWaterfall()), !on)
                 << "a reference is present";
         },
         true,
         [] (Editor& e) { e.getWaterfall().setGhostActive (true); }},
        {"freeze",
         {flipKey ('z', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::frozen); }),
          footerToggle (freeze)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::frozen), on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).freezeButton), on);
             EXPECT_EQ (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()), on);
             EXPECT_EQ (OscilloscopeViewTestAccess::frozen (e.getScope()), on);
             EXPECT_EQ (WaterfallViewTestAccess::frozen (e.getWaterfall()), on);
         }},
        {"hold",
         {flipKey ('h', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::infinitePeak); }),
          footerToggle (hold), tree (ids::infinitePeak, false, true)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::infinitePeak), on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).holdButton), on);
             EXPECT_EQ (e.getSpectrum().getInfinitePeak(), on);
         },
         true},
        {"spectral colouring",
         {flipKey ('c',
                   [] (Editor& e) { return e.getDisplayState().get (DisplayValues::spectralColouring); }),
          footerToggle (spectral), tree (ids::spectralColoring, false, true)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::spectralColouring), on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).spectralButton), on);
             EXPECT_EQ (OscilloscopeViewTestAccess::spectralColouring (e.getScope()), on);
         },
         true,
         [] (Editor& e) { e.setViewMode (oscilloscopeView); }},
        {"sharpen off",
         {footerToggle (sharp), tree (ids::wtfReassign, true, false)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::waterfallSharpen), !on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).sharpButton), !on);
             EXPECT_EQ (WaterfallViewTestAccess::reassign (e.getWaterfall()), !on);
         },
         true,
         [] (Editor& e) { e.setViewMode (waterfallView); }},
        {"reference strip",
         {flipKey ('b',
                   [] (Editor& e) { return e.getDisplayState().get (DisplayValues::referencePanelShown); }),
          footerToggle (ref), tree (ids::refPanelVisible, false, true)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::referencePanelShown), on);
             EXPECT_EQ (isOn (controlsOf (e.getFooter()).refButton), on);
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::referencePanelShown), on);
             EXPECT_EQ (e.getReferencePanel().isVisible(), on);
         },
         true},
    };

    for (const auto& row : rows)
        runRow (row);
}

TEST_F (EditorDisplayState, EveryChoiceOfTheViewsHasOneWriterThatEveryWayInAndEveryViewFollow)
{
    const Row rows[] {
        {"view mode",
         {cycleKey ('v',
                    [] (Editor& e, bool on) {
                        // The key cycles views and is pressed until the wanted one comes up. `on`
                        // means the waterfall and off means the spectrum.
                        return e.getDisplayState().get (DisplayValues::viewMode) ==
                               (on ? waterfallView : spectrumView);
                    }),
          footerPill (viewPill, spectrumView, waterfallView),
          tree (ids::viewMode, spectrumView, waterfallView),
          {"editor's setter",
           [] (auto& t, bool on) { t.window().setViewMode (on ? waterfallView : spectrumView); }}},
         [] (Editor& e, bool on)
         {
             const auto mode = on ? waterfallView : spectrumView;
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), mode);
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), mode);
             EXPECT_EQ (controlsOf (e.getFooter()).viewPill.getSelectedIndex(), mode);
             // The sharpen toggle is shown only in the waterfall view, and the hint bar's FFT pill
             // only outside it.
             EXPECT_EQ (controlsOf (e.getFooter()).sharpButton.isVisible(), on);
             EXPECT_EQ (e.getWaterfall().isVisible(), on);
             EXPECT_EQ (e.getSpectrum().isVisible(), !on);
             EXPECT_EQ (pillsOf (e.getHintBar()).fftSizePill.isVisible(), !on);
         },
         true},
        {"channel mode",
         {cycleKey (KeyCodes::tab, [] (Editor& e, bool on)
                    { return e.getDisplayState().get (DisplayValues::channelMode) == (on ? 2 : 0); }),
          footerPill (channelPill, 0, 2), tree (ids::channelMode, 0, 2)},
         [] (Editor& e, bool on)
         {
             const auto mode = on ? 2 : 0;
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::channelMode), mode);
             EXPECT_EQ (controlsOf (e.getFooter()).channelPill.getSelectedIndex(), mode);
             // The MID toggle reads "TRANS" in mode 2 and "MID  ", with two trailing spaces, in
             // mode 0. The comparison is exact.
             EXPECT_EQ (controlsOf (e.getFooter()).midButton.getButtonText(), on ? "TRANS" : "MID  ");
             EXPECT_EQ (WaterfallViewTestAccess::channelMode (e.getWaterfall()), mode);
             // The processor's copy of the Display tree must carry the mode as well.
             EXPECT_EQ ((int) processorOf (e).copyDisplayState()[ids::channelMode], mode);
         },
         true},
        {"oscilloscope scale, sync, window",
         {footerPill (syncPill, 0, 1), tree (ids::scopeSync, 0, 1)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::syncMode), on ? 1 : 0);
             EXPECT_EQ (controlsOf (e.getFooter()).syncPill.getSelectedIndex(), on ? 1 : 0);
             // The free-window pill is shown only with sync choice 1.
             EXPECT_EQ (controlsOf (e.getFooter()).freeWindowPill.isVisible(), on);
             EXPECT_EQ (e.getScope().getSyncMode(), on ? 1 : 0);
         },
         true,
         [] (Editor& e) { e.setViewMode (oscilloscopeView); }},
        {"oscilloscope vertical scale",
         {footerPill (scalePill, 1, 3), tree (ids::vScale, 1, 3)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::verticalScale), on ? 3 : 1);
             EXPECT_EQ (controlsOf (e.getFooter()).verticalScalePill.getSelectedIndex(), on ? 3 : 1);
         },
         true},
        {"oscilloscope time division and free window",
         {footerPill (divisionPill, 2, 6), tree (ids::timeDivision, 2, 6)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::timeDivision), on ? 6 : 2);
             EXPECT_EQ (controlsOf (e.getFooter()).timeDivisionPill.getSelectedIndex(), on ? 6 : 2);
         },
         true},
        {"oscilloscope free window",
         {footerPill (windowPill, 1, 4), tree (ids::scopeFreeWindow, 1, 4)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::freeWindow), on ? 4 : 1);
             EXPECT_EQ (controlsOf (e.getFooter()).freeWindowPill.getSelectedIndex(), on ? 4 : 1);
         },
         true},
        {"waterfall FFT size",
         {footerPill (waterfallFftPill, 1, 2), tree (ids::wtfFftIndex, 1, 2)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::waterfallFftSize), on ? 2 : 1);
             EXPECT_EQ (controlsOf (e.getFooter()).fftSizePill.getSelectedIndex(), on ? 2 : 1);
             // Pill index 1 gives FFT order 12 and index 2 gives 13.
             EXPECT_EQ (WaterfallViewTestAccess::fftOrder (e.getWaterfall()), on ? 13 : 12);
         },
         true},
        {"waterfall scroll speed",
         {footerPill (speedPill, 2, 0), tree (ids::wtfScrollSpeed, 2, 0)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::waterfallScrollSpeed), on ? 0 : 2);
             EXPECT_EQ (controlsOf (e.getFooter()).scrollSpeedPill.getSelectedIndex(), on ? 0 : 2);
             // Index 2 shows speed 120 and index 0 shows 30.
             EXPECT_EQ (e.getWaterfall().getScrollSpeed(), on ? 30 : 120);
         },
         true},
        {"waterfall colour scheme",
         {footerPill (schemePill, 0, 3), tree (ids::wtfColorScheme, 0, 3)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::waterfallColourScheme), on ? 3 : 0);
             EXPECT_EQ (controlsOf (e.getFooter()).colourSchemePill.getSelectedIndex(), on ? 3 : 0);
             EXPECT_EQ (WaterfallViewTestAccess::colourMap (e.getWaterfall()), on ? 3 : 0);
         },
         true},
    };

    for (const auto& row : rows)
        runRow (row);
}

TEST_F (EditorDisplayState, TheFiveAnalysisChoicesHaveOneWriterThatKeysPillsTreesAndTheSpectrumFollow)
{
    // Keys and pills are the user's choices and are stored; a tree is a project's and is not.
    const auto stored = [] (const char* key) { return RawSettings::read (key); };

    const Row rows[] {
        {"slope",
         {cycleKey ('s', [] (Editor& e, bool on)
                    { return e.getDisplayState().get (DisplayValues::slope) == (on ? 3.0f : 0.0f); }),
          hintBarPill (slopePill, 0, 2), tree (ids::slope, 0.0, 3.0)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::slope), on ? 3.0f : 0.0f);
             EXPECT_EQ (pillsOf (e.getHintBar()).slopePill.getSelectedIndex(), on ? 2 : 0);
             EXPECT_EQ (e.getSpectrum().getSlope(), on ? 3.0f : 0.0f);
         },
         true},
        {"decay",
         {cycleKey ('d', [] (Editor& e, bool on)
                    { return e.getDisplayState().get (DisplayValues::curveDecay) == (on ? 0.99f : 0.95f); }),
          hintBarPill (decayPill, 2, 3), tree (ids::curveDecay, (double) 0.95f, (double) 0.99f)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::curveDecay), on ? 0.99f : 0.95f);
             EXPECT_EQ (pillsOf (e.getHintBar()).decayPill.getSelectedIndex(), on ? 3 : 2);
             EXPECT_EQ (e.getSpectrum().getCurveDecay(), on ? 0.99f : 0.95f);
         },
         true},
        {"overlap",
         {cycleKey ('o', [] (Editor& e, bool on)
                    { return e.getDisplayState().get (DisplayValues::overlapFactor) == (on ? 16 : 4); }),
          hintBarPill (overlapPill, 1, 3), tree (ids::overlapFactor, 4, 16)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::overlapFactor), on ? 16 : 4);
             EXPECT_EQ (pillsOf (e.getHintBar()).overlapPill.getSelectedIndex(), on ? 3 : 1);
             EXPECT_EQ (e.getSpectrum().getOverlapFactor(), on ? 16 : 4);
         },
         true},
        {"FFT size",
         {cycleKey ('f', [] (Editor& e, bool on)
                    { return e.getDisplayState().get (DisplayValues::fftOrder) == (on ? 15 : 13); }),
          hintBarPill (fftPill, 5, 7), tree (ids::fftOrder, 13, 15)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::fftOrder), on ? 15 : 13);
             EXPECT_EQ (pillsOf (e.getHintBar()).fftSizePill.getSelectedIndex(), on ? 7 : 5);
             EXPECT_EQ (e.getSpectrum().getFftOrder(), on ? 15 : 13);
         },
         true},
        {"smoothing",
         {hintBarPill (smoothingPill, 0, 2), tree (ids::smoothing, 0, 2)},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::smoothingMode), on ? 2 : 0);
             EXPECT_EQ (pillsOf (e.getHintBar()).smoothingPill.getSelectedIndex(), on ? 2 : 0);
             EXPECT_EQ (e.getSpectrum().getSmoothingMode(), on ? 2 : 0);
         },
         true},
    };

    for (const auto& row : rows)
        runRow (row);

    // What the user chose last is in the settings file; the trees wrote nothing there.
    openEditor();
    applyOne (*editor, ids::fftOrder, 9);
    // The tree set order 9 but stored nothing, so the file still holds 13, the last value a user's
    // way left there.
    EXPECT_EQ (stored ("fftOrder"), "13");
    press ('f');
    // The key steps from the order shown (9) to 10, and that user's choice is stored.
    EXPECT_EQ (stored ("fftOrder"), "10");
    pick (pillsOf (editor->getHintBar()).fftSizePill, 3);
    // Pill index 3 gives order 3 + 8 = 11.
    EXPECT_EQ (stored ("fftOrder"), "11");
}

TEST_F (EditorDisplayState, AProjectsAnalysisStaysOutOfTheSettingsFileWhateverSavesTheSpectrumSettings)
{
    // The window shows a project's analysis; the file keeps the user's, through a level zoom
    // (which saves the spectrum's settings), the panel's Save and its Reset then Cancel.
    openEditor();
    // The key steps the default order 13 to 14.
    press ('f'); // the user's 14, stored
    ASSERT_EQ (RawSettings::read ("fftOrder"), "14");
    juce::ValueTree project (ids::type);
    // Each value here differs from what the user chose or from the default.
    for (const auto& [id, value] : {std::pair<juce::Identifier, juce::var> {ids::fftOrder, 11},
                                    {ids::overlapFactor, 16},
                                    {ids::curveDecay, 0.99},
                                    {ids::slope, -3.0},
                                    {ids::smoothing, 2}})
        project.setProperty (id, value, nullptr);
    const auto userAnalysis = [] (const char* step)
    {
        SCOPED_TRACE (step);
        EXPECT_EQ (RawSettings::read ("fftOrder"), "14");
        // The file names the slope "slopeDb". None of these keys was ever set by the user, so each
        // must stay absent.
        for (const auto* key : {"overlapFactor", "curveDecay", "slopeDb", "smoothingMode"})
            EXPECT_EQ (RawSettings::read (key), "<absent>") << key << ": never chosen by the user";
    };

    const std::vector<std::pair<const char*, std::function<void (Editor&)>>> saves {
        {"level zoom", [] (Editor& e) { e.getSpectrum().onSettingsChanged(); }},
        {"Save",
         [] (Editor& e)
         {
             e.togglePreferencePanel();
             openPanelOf (e)->save();
         }},
        {"Reset, Cancel",
         [] (Editor& e)
         {
             e.togglePreferencePanel();
             openPanelOf (e)->resetAll();
             openPanelOf (e)->cancel();
         }},
    };
    for (const auto& [name, save] : saves)
    {
        // The project tree is applied again before each save path, so every path starts from the
        // window showing the project's analysis.
        editor->applyDisplayState (project);
        // Confirms the window shows the project's order, 11, before the save runs.
        ASSERT_EQ (editor->getSpectrum().getFftOrder(), 11);
        save (*editor);
        userAnalysis (name);
    }
}

TEST_F (EditorDisplayState, LayoutsBrightnessAndViewOptionsHaveOneWriterThatKeysPagesAndViewsFollow)
{
    // A Display page toggle, clicked to its second state (`secondIsOn`: its toggle is on there).
    const auto page = [] (juce::Button& (*toggleOf) (LookTab&), bool secondIsOn = true)
    {
        // The page toggle is set on when `on` equals `secondIsOn`, so for rows where `secondIsOn`
        // is false the second state is the toggle off.
        return Way {"Display page", [toggleOf, secondIsOn] (EditorDisplayState& t, bool on)
                    { setToggle (toggleOf (displayPage (t.window())), on == secondIsOn); }};
    };
    const auto shownOnPage = [] (Editor& e, juce::Button& (*toggleOf) (LookTab&) ) -> std::optional<bool>
    {
        // Gives no value when the panel is shut. The checks then use `value_or` with the expected
        // state, so a closed panel passes.
        if (auto* panel = openPanelOf (e))
            return toggleOf (panel->getLookTab()).getToggleState();
        return std::nullopt;
    };

    const Row rows[] {
        {"oscilloscope split",
         {flipKey ('x', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::scopeSplitView); }),
          page (splitScope),
          {"editor's setter",
           [] (auto& t, bool on) { t.window().getDisplayState().set (DisplayValues::scopeSplitView, on); }}},
         [shownOnPage] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::scopeSplitView), on);
             EXPECT_EQ (e.getScope().getSplitView(), on);
             EXPECT_EQ (shownOnPage (e, splitScope).value_or (on), on);
         },
         false,
         [] (Editor& e) { e.setViewMode (oscilloscopeView); }},
        {"spectrum split",
         {flipKey ('x', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::spectrumSplit); }),
          page (splitSpectrum),
          {"editor's setter",
           [] (auto& t, bool on) { t.window().getDisplayState().set (DisplayValues::spectrumSplit, on); }}},
         [shownOnPage] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::spectrumSplit), on);
             EXPECT_EQ (e.getSpectrum().getDisplaySettings().splitSpectrum, on);
             EXPECT_EQ (shownOnPage (e, splitSpectrum).value_or (on), on);
         }},
        {"oscilloscope dB cursor off",
         {page (dbCursor, false)},
         [shownOnPage] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::scopeDbCursor), !on);
             EXPECT_EQ (e.getScope().getDbCursor(), !on);
             EXPECT_EQ (shownOnPage (e, dbCursor).value_or (!on), !on);
         }},
        {"band hints off",
         {page (bandHints, false)},
         [shownOnPage] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::bandHints), !on);
             EXPECT_EQ (e.getSpectrum().getBandHints(), !on);
             EXPECT_EQ (shownOnPage (e, bandHints).value_or (!on), !on);
         }},
        {"piano keys",
         {page (piano)},
         [shownOnPage] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::pianoKeyboard), on);
             EXPECT_EQ (SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum()), on);
             EXPECT_EQ (shownOnPage (e, piano).value_or (on), on);
         }},
        {"high-resolution spectrum off",
         {{"System page",
           [] (EditorDisplayState& t, bool on)
           {
               // Opens the panel if needed before the System tab is reached.
               displayPage (t.window());
               // Id 1 is chosen for on and id 2 for off, and `follows` expects highDpi false with
               // id 1 and true with id 2.
               FindControl::comboBox (openPanelOf (t.window())->getSystemTab(), "High-DPI Spectrum")
                   .setSelectedId (on ? 1 : 2, juce::sendNotificationSync);
           }}},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::highDpiSpectrum), !on);
             EXPECT_EQ (e.getSpectrum().getDisplaySettings().highDpi, !on);
         }},
        {"brightness",
         {{"Display page",
           [] (EditorDisplayState& t, bool on)
           {
               FindControl::slider (displayPage (t.window()), "Brightness")
                   .setValue (on ? 0.6 : 1.0, juce::sendNotificationSync);
           }}},
         [] (Editor& e, bool on)
         {
             const auto b = on ? 0.6f : 1.0f;
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::brightness), b);
             EXPECT_EQ (e.getSpectrum().getBrightness(), b);
             EXPECT_EQ (e.getScope().getBrightness(), b);
             EXPECT_EQ (e.getWaterfall().getBrightness(), b);
             if (auto* panel = openPanelOf (e))
             {
                 // The slider is compared within a tolerance because its value is a double and the
                 // brightness a float.
                 EXPECT_NEAR (FindControl::slider (panel->getLookTab(), "Brightness").getValue(), b, 1.0e-6);
             }
         }},
        {"full window",
         {flipKey ('w', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::compact); }),
          {"spectrum's button",
           [] (auto& t, bool on) { t.window().getSpectrum().onFullscreenToggled (on); }}},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::compact), on);
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::compact), on);
             // Full window means the `compact` state, which hides both the footer and the header.
             EXPECT_EQ (e.getFooter().isVisible(), !on);
             EXPECT_EQ (e.getHeader()->isVisible(), !on);
         }},
        {"load readout",
         {flipKey ('p', [] (Editor& e) { return e.getDisplayState().get (DisplayValues::performanceShown); }),
          {"editor's setter", [] (auto& t, bool on)
           { t.window().getDisplayState().set (DisplayValues::performanceShown, on); }}},
         [] (Editor& e, bool on)
         {
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::performanceShown), on);
             EXPECT_EQ (e.getDisplayState().get (DisplayValues::performanceShown), on);
             EXPECT_EQ (e.getPerformanceDisplay().isVisible(), on);
         }},
    };

    for (const auto& row : rows)
        runRow (row);
}

TEST_F (EditorDisplayState, TheMeterColumnIsOneChoiceThatEveryWayInAndBothPanelsFollow)
{
    using Column = DisplayState::MeterColumn;
    struct Case
    {
        const char* way;
        std::function<void (Editor&, Column)> choose;
    };
    const Case cases[] {
        {"footer pills",
         [] (Editor& e, Column c)
         {
             auto controls = controlsOf (e.getFooter());
             // Stereo is chosen by clicking the stereo pill. So is "none" while stereo is shown,
             // which turns it off. Every other choice clicks the loudness pill.
             if (c == Column::stereo || (c == Column::none && controls.stereoButton.getToggleState()))
                 clickCentre (controls.stereoButton);
             else
                 clickCentre (controls.lufsButton);
         }},
        {"editor's setters",
         [] (Editor& e, Column c)
         {
             if (c == Column::none)
                 e.getDisplayState().setStereoPanelShown (false),
                     e.getDisplayState().setLufsPanelShown (false);
             else
                 c == Column::stereo ? e.getDisplayState().setStereoPanelShown (true)
                                     : e.getDisplayState().setLufsPanelShown (true);
         }},
        {"key callback",
         [] (Editor& e, Column c)
         {
             // No key shows or hides the loudness panel: the editor's setter stands in for it.
             if (c == Column::loudness || (c == Column::none && e.getDisplayState().isLufsPanelShown()))
                 e.getDisplayState().setLufsPanelShown (c == Column::loudness);
             else
                 e.getUIController().getCallbacks().setStereoPanelShown (c == Column::stereo);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.way);
        auto& e = openEditor();
        // Stereo and loudness follow each other directly, so choosing one panel must turn the
        // other off, and "none" is reached from each of them.
        for (auto column :
             {Column::stereo, Column::loudness, Column::stereo, Column::none, Column::loudness, Column::none})
        {
            SCOPED_TRACE ((int) column);
            c.choose (e, column);
            const auto stereo = column == Column::stereo, loudness = column == Column::loudness;
            EXPECT_EQ (e.getDisplayState().getMeterColumn(), column);
            EXPECT_EQ (isOn (controlsOf (e.getFooter()).stereoButton), stereo);
            EXPECT_EQ (isOn (controlsOf (e.getFooter()).lufsButton), loudness);
            EXPECT_EQ (e.getDisplayState().isStereoPanelShown(), stereo);
            EXPECT_EQ (e.getDisplayState().isLufsPanelShown(), loudness);
            EXPECT_EQ (e.getStereoPanel().isVisible(), stereo);
            EXPECT_EQ (e.getLufsPanel().isVisible(), loudness);
            // The divider shows whenever either panel does.
            EXPECT_EQ (e.getDivider().isVisible(), stereo || loudness);
            EXPECT_EQ (e.getUIController().getCallbacks().getPillState().stereoOn, stereo);
        }
        // Closing the window stores the last choice, "none", so both keys read "0".
        editor.reset();
        EXPECT_EQ (RawSettings::read ("meteringVisible"), "0");
        EXPECT_EQ (RawSettings::read ("lufsVisible"), "0");
    }
}

TEST_F (EditorDisplayState, ASnapshotPutsBackEveryToggleAndChoiceInOneStep)
{
    auto& e = openEditor();
    auto& state = e.getDisplayState();
    // The snapshot taken at open is the target that a single restore must reach again.
    const auto opened = state.createSnapshot();

    // Change everything, through the ways the user has.
    press ('1');
    press ('g');
    press ('z');
    press ('h');
    press ('x');
    press ('s');
    press ('f');
    press (KeyCodes::tab);
    press ('b');
    press ('p');
    pick (pillsOf (e.getHintBar()).smoothingPill, 3);
    clickCentre (controlsOf (e.getFooter()).stereoButton);
    FindControl::slider (displayPage (e), "Brightness").setValue (0.4, juce::sendNotificationSync);
    setToggle (FindControl::button (displayPage (e), "Piano Keys"), true);
    // The oscilloscope view is chosen before 'c', which drives that view's spectral colouring.
    e.setViewMode (oscilloscopeView);
    press ('c');
    // Guards the restore check: if nothing had changed, restoring could not be seen.
    ASSERT_NE (state.createSnapshot(), opened);

    state.restore (opened);
    EXPECT_EQ (state.createSnapshot(), opened);
    auto footer = controlsOf (e.getFooter());
    EXPECT_TRUE (isOn (footer.midButton));
    EXPECT_TRUE (isOn (footer.ghostButton));
    EXPECT_FALSE (isOn (footer.freezeButton));
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    EXPECT_FALSE (WaterfallViewTestAccess::frozen (e.getWaterfall()));
    EXPECT_FALSE (e.getSpectrum().getInfinitePeak());
    EXPECT_FALSE (e.getSpectrum().getDisplaySettings().splitSpectrum);
    EXPECT_FLOAT_EQ (e.getSpectrum().getSlope(), 0.0f);
    // 13 is the FFT order a fresh window shows, as in the other tests.
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 13);
    EXPECT_EQ (e.getSpectrum().getSmoothingMode(), 0);
    EXPECT_EQ (pillsOf (e.getHintBar()).smoothingPill.getSelectedIndex(), 0);
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), 0);
    EXPECT_EQ (WaterfallViewTestAccess::channelMode (e.getWaterfall()), 0);
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::referencePanelShown));
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::performanceShown));
    EXPECT_FALSE (e.getStereoPanel().isVisible());
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), spectrumView);
    EXPECT_TRUE (e.getSpectrum().isVisible());
    EXPECT_FALSE (OscilloscopeViewTestAccess::spectralColouring (e.getScope()));
    EXPECT_EQ (e.getWaterfall().getBrightness(), 1.0f);
    // Opening the Display page after the restore shows that the page also takes the restored
    // brightness.
    EXPECT_EQ (FindControl::slider (displayPage (e), "Brightness").getValue(), 1.0);
    EXPECT_FALSE (FindControl::button (displayPage (e), "Piano Keys").getToggleState());
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum()));
}

TEST_F (EditorDisplayState, AStoredStateOpensTheWindowWithEveryValueAndStoresItBackUnchanged)
{
    // Settings of a previous session and a project's tree: a new window shows them all, and its
    // first tick hands the processor the same tree.
    storeSettings ({{"bandHints", false},
                    {"pianoKeyboard", true},
                    {"highDpiSpectrum", false},
                    {"splitView", true},
                    {"splitSpectrum", true},
                    {"scopeDbCursor", false},
                    {"displayBrightness", 0.5},
                    {"meteringVisible", true},
                    {"fftOrder", 10},
                    {"overlapFactor", 8}});
    // A project's tree that leaves out what an older version did not save.
    juce::ValueTree project (ids::type);
    project.setProperty (ids::viewMode, 1, nullptr);
    project.setProperty (ids::fftOrder, 14, nullptr);
    project.setProperty (ids::ghostVisible, false, nullptr);
    // The project tree is handed to the processor before the window opens, so the window reads
    // both the file and the tree.
    processor->replaceDisplayState (project);

    auto& e = openEditor();
    auto& state = e.getDisplayState();
    EXPECT_FALSE (state.get (DisplayValues::bandHints));
    EXPECT_FALSE (e.getSpectrum().getBandHints());
    EXPECT_TRUE (SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum()));
    EXPECT_FALSE (e.getSpectrum().getDisplaySettings().highDpi);
    EXPECT_TRUE (e.getScope().getSplitView());
    EXPECT_TRUE (e.getSpectrum().getDisplaySettings().splitSpectrum);
    EXPECT_FALSE (e.getScope().getDbCursor());
    EXPECT_FLOAT_EQ (e.getWaterfall().getBrightness(), 0.5f);
    EXPECT_TRUE (e.getDisplayState().isStereoPanelShown());
    EXPECT_TRUE (isOn (controlsOf (e.getFooter()).stereoButton));
    // The file holds 10 and the project 14, and the project's value wins.
    EXPECT_EQ (state.get (DisplayValues::fftOrder), 14) << "the project's tree comes after the settings file";
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 14);
    EXPECT_EQ (state.get (DisplayValues::overlapFactor), 8);
    // Overlap 8 lies between pill index 1 (4) and index 3 (16), at index 2.
    EXPECT_EQ (pillsOf (e.getHintBar()).overlapPill.getSelectedIndex(), 2);
    // Tree view mode 1 is the oscilloscope view.
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), oscilloscopeView);
    EXPECT_FALSE (WaterfallViewTestAccess::ghostStripShown (e.getWaterfall()) ||
                  state.get (DisplayValues::ghostVisible));

    // Pushes the window's state into the processor, as its first tick would.
    e.storeUiState();
    auto stored = processor->copyDisplayState();
    // The preset name is dropped, so that the comparison covers only the display values.
    stored.removeProperty (ids::presetName, nullptr);
    // Only the project's three values and the file's overlap are put into the default tree. Every
    // other property of the stored tree must equal its default.
    auto expected = makeDefaultDisplayState();
    for (const auto& [id, value] : {std::pair<juce::Identifier, juce::var> {ids::viewMode, 1},
                                    {ids::fftOrder, 14},
                                    {ids::ghostVisible, false},
                                    {ids::overlapFactor, 8}}) // the file's, which the project left out
        expected.setProperty (id, value, nullptr);
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto id = expected.getPropertyName (i);
        // Values are compared as text, so that numbers read as int or double compare alike.
        EXPECT_EQ (stored[id].toString(), expected[id].toString()) << id.toString();
    }
    // Once the preset name is removed, the stored tree must hold exactly 28 properties.
    EXPECT_EQ (stored.getNumProperties(), 28);
}

} // namespace EditorDisplayStateTests

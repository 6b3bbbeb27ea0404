/*
 * Drives the settings panel through the editor that opens it, as a user would. Each test opens an
 * editor, often after storing settings first, opens the panel with the header's settings button,
 * changes controls on its pages, and leaves it by Cancel, Save, Ctrl+S, Escape, the backdrop or a
 * second press of the button. The checks compare the views, the stored settings and the files on
 * disk before and after. A closed panel is hidden at once but deleted later from the message loop,
 * so tests pump messages until panel() turns null before they go on. viewValues gives a text
 * snapshot of every view a page can change, so two snapshots can be compared as a whole.
 */
#include "../preferences/PreferenceTestSupport.h"
#include "ComponentRender.h"
#include "EditorTestSupport.h"
#include "FindControl.h"
#include "MessageLoop.h"
#include "ScopedFailingFileWrites.h"
#include "SettingsPanelAccess.h"
#include "ui/shell/EditorLayout.h"
#include "ui/shell/PanelBackdrop.h"

// The settings panel as the editor opens it: the header's settings button, the backdrop, Escape
// and Ctrl+S, every callback reaching the view it drives, and a Cancel that leaves the settings
// file and the window as they were.

using PreferenceTestSupport::spectrumValues;
using PreferenceTestSupport::storedSettings;

namespace
{
// Walks every item and selects each one whose text matches, so with duplicates the last match
// wins. If no item matches, nothing is selected and no notification is sent. A ComboBox selects by
// ID, so the matching index is turned into its ID first. sendNotificationSync runs the panel's
// onChange before this returns.
void selectItem (juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
            box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);
}

// Fixture for the panel tests. The theme and skin guards live as long as each test, because the
// theme and text scale are static state that a test changes.
class EditorPreferences : public EditorTest
{
protected:
    // Null when no panel exists. Tests wait for this to turn null to know a closed panel has been
    // deleted.
    PreferencePanel* panel() { return SettingsPanelAccess::panelOf (*editor); }

    // Presses the header's settings button. The first press opens the panel and returns it; a
    // second press on an open panel cancels it.
    PreferencePanel& clickSettings() { return SettingsPanelAccess::clickSettings (*editor); }

    /** Everything the window shows that a page can change, as text. */
    std::vector<std::string> viewValues()
    {
        // Each entry is "name=value", starting with the spectrum's own list. Flags are cast to
        // int, so Band Hints off gives "bandHints=0". Comparing two whole vectors shows any change
        // at all.
        auto& e = *editor;
        auto values = spectrumValues (e.getSpectrum());
        const auto add = [&values] (const char* name, const juce::String& value)
        { values.push_back (std::string (name) + "=" + value.toStdString()); };
        add ("bandHints", juce::String ((int) e.getSpectrum().getBandHints()));
        add ("piano", juce::String ((int) SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum())));
        add ("highDpi", juce::String ((int) e.getSpectrum().getDisplaySettings().highDpi));
        add ("waterfallNyquist", juce::String ((int) e.getWaterfall().getFollowNyquist()));
        add ("goniometer", juce::String ((int) e.getStereoPanel().getGoniometerMode()));
        // Both LUFS scale ends go into one entry, e.g. a minimum of -30 gives an entry that starts
        // "lufsRange=-30..".
        add ("lufsRange", juce::String (e.getLufsPanel().getScaleMin()) + ".." +
                              juce::String (e.getLufsPanel().getScaleMax()));
        add ("lufsTarget", juce::String (e.getLufsPanel().getTarget()));
        add ("lufsUnit", juce::String ((int) e.getLufsPanel().getUnit()));
        // This flag lives on the processor, not the editor, and is read through its atomic load.
        add ("resetOnPlay", juce::String ((int) processor->resetLoudnessOnPlay.load()));
        add ("uiScale", juce::String (e.getUiScale()));
        // The bounds string catches the resize that a UI scale change makes.
        add ("size", e.getBounds().toString());
        // Theme id and text scale are process-wide statics, not members of the editor.
        add ("theme", juce::String (Theme::currentThemeId));
        add ("textScale", juce::String (Theme::textScale));
        add ("scopeMid", e.getScope().primaryColour.toString());
        // Joins every live key code with a trailing comma, so a remapped key shows up as a changed
        // entry.
        juce::String keys;
        for (auto code : e.getUIController().keyCodes)
            keys << code << ",";
        add ("keys", keys);
        return values;
    }

    // Guard around the theme statics so one test's theme does not leak into the next.
    ScopedThemeState theme;
    PreferenceTestSupport::ScopedSkinState skin;
};
} // namespace

TEST_F (EditorPreferences, TheSettingsButtonOpensThePanelAndASecondPressCancelsIt)
{
    auto& e = openEditor();
    auto& opened = clickSettings();
    // The content root's local bounds are the unscaled area that the panel and the backdrop are
    // laid out in.
    const auto content = e.getContentRoot().getLocalBounds();

    EXPECT_TRUE (opened.isVisible());
    // The panel sits where EditorLayout places it for that content area.
    EXPECT_EQ (opened.getBounds(), EditorLayout::preferencePanelBounds (content));
    ASSERT_NE (e.getOverlayHost().getBackdrop(), nullptr);
    // The backdrop covers the whole content area, so a click anywhere outside the panel lands on
    // it.
    EXPECT_EQ (e.getOverlayHost().getBackdrop()->getBounds(), content);
    const auto& live = e.getUIController().keyCodes;
    // std::equal walks the length of the live table, so the Keys page must hold at least that many
    // codes, and they must match one by one.
    EXPECT_TRUE (std::equal (std::begin (live), std::end (live), opened.getKeysTab().getKeyCodes().begin()))
        << "the Keys page shows the live table";

    // A live change, then the button again: the change is undone as by "Cancel".
    FindControl::button (opened.getSpectrumTab(), "To Nyquist")
        .setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (e.getWaterfall().getFollowNyquist());
    // SafePointer turns null once the component is deleted, which shows when the deferred deletion
    // has run.
    juce::Component::SafePointer<juce::Component> closing (&opened);
    // Second press on the open panel: it acts as Cancel and undoes the live change.
    clickSettings();
    // Hidden at once, though the object still exists until the message loop deletes it.
    EXPECT_FALSE (closing->isVisible());
    // The spectrum was never false, yet its follow flag is also checked after the undo.
    EXPECT_TRUE (e.getSpectrum().getFollowNyquist());
    EXPECT_TRUE (e.getWaterfall().getFollowNyquist());

    // Waits up to 2000 ms of message pumping for the posted deletion.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return closing == nullptr; }, 2000));
    EXPECT_EQ (panel(), nullptr);
    // The backdrop goes together with the panel.
    EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);
}

// Three ways to leave the panel; saved tells whether the live change is expected to be kept and
// written.
TEST_F (EditorPreferences, TheBackdropAndEscapeCancelCtrlSSaves)
{
    struct Case
    {
        const char* name;
        std::function<void()> leave;
        bool saved;
    };
    const Case cases[] {
        {"backdrop",
         [this]
         {
             // A click on the backdrop itself, away from the panel, cancels the panel.
             auto& backdrop = *editor->getOverlayHost().getBackdrop();
             SyntheticMouse::click (backdrop, {20.0f, 300.0f});
         },
         false},
        {"Escape", [this] { EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey))); }, false},
        {"Ctrl+S", [this] { EXPECT_TRUE (press ('s', juce::ModifierKeys::ctrlModifier)); }, true},
    };

    auto& e = openEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Read again on each pass, because the end of each pass writes true back.
        const auto storedBefore = RawSettings::read ("followNyquist");
        // Each case opens a new panel, since the previous one was left.
        auto& opened = clickSettings();
        FindControl::button (opened.getSpectrumTab(), "To Nyquist")
            .setToggleState (false, juce::sendNotificationSync);
        // Leave by this case's route before any check.
        c.leave();

        EXPECT_FALSE (opened.isVisible());
        // Saved: the views keep false. Cancelled: both return to true.
        EXPECT_EQ (e.getSpectrum().getFollowNyquist(), !c.saved);
        EXPECT_EQ (e.getWaterfall().getFollowNyquist(), !c.saved);
        // A save writes "0" for the unticked box; a cancel leaves whatever was stored before.
        EXPECT_EQ (RawSettings::read ("followNyquist"), c.saved ? juce::String ("0") : storedBefore);
        // The old panel must be deleted before the next case opens a new one.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));

        // Put the window back for the next case.
        e.getSpectrum().setFollowNyquist (true);
        e.getWaterfall().setFollowNyquist (true);
        RawSettings::write ("followNyquist", true);
    }

    // Without an open panel Ctrl+S is no key of the editor's.
    EXPECT_FALSE (press ('s', juce::ModifierKeys::ctrlModifier));
}

// While the Keys page captures a key, Ctrl+S is taken as that key rather than as Save.
TEST_F (EditorPreferences, CtrlSDuringAKeyCaptureGoesToTheCapture)
{
    openEditor();
    auto& opened = clickSettings();
    auto& keys = opened.getKeysTab();
    // Starts capturing a new key for the first entry of the table.
    keys.beginCapture (0);
    ASSERT_EQ (keys.getCapturingIndex(), 0);

    // The return value is not checked here; what matters is where the key went.
    press ('s', juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (opened.isVisible()) << "the capture took the key, the panel stays open";
    // -1 means no capture is running, so the capture received the key and ended.
    EXPECT_EQ (keys.getCapturingIndex(), -1);
}

// One case per page control: a change made through the panel and a check on the view, or on the
// processor, that it drives.
TEST_F (EditorPreferences, EveryCallbackReachesTheViewItDrives)
{
    struct Case
    {
        const char* name;
        std::function<void (PreferencePanel&)> change;
        std::function<void (TessarinAudioProcessorEditor&, TessarinAudioProcessor&)> check;
    };

    // Item IDs in the cases are the combo boxes' IDs as the panel fills them, not list indexes.
    const Case cases[] {
        {"To Nyquist reaches the waterfall live",
         [] (PreferencePanel& p)
         {
             FindControl::button (p.getSpectrumTab(), "To Nyquist")
                 .setToggleState (false, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_FALSE (e.getWaterfall().getFollowNyquist()); }},
        {"UI Scale 150%",
         [] (PreferencePanel& p) {
             // ID 5 is the 150% entry that the check expects.
             FindControl::comboBox (p.getLookTab(), "UI Scale").setSelectedId (5, juce::sendNotificationSync);
         },
         [] (auto& e, auto&)
         {
             EXPECT_FLOAT_EQ (e.getUiScale(), 1.5f);
             // 1100 x 600 at scale 1.5 gives 1650 x 900, while the content root keeps its unscaled
             // 1100 width.
             EXPECT_EQ (e.getWidth(), 1650);
             EXPECT_EQ (e.getHeight(), 900);
             EXPECT_EQ (e.getContentRoot().getWidth(), 1100) << "the unscaled size is kept";
         }},
        {"Text Size 130%",
         [] (PreferencePanel& p) {
             // ID 3 gives a text scale of 1.3 per the check.
             FindControl::comboBox (p.getLookTab(), "Text Size")
                 .setSelectedId (3, juce::sendNotificationSync);
         },
         [] (auto&, auto&) { EXPECT_FLOAT_EQ (Theme::textScale, 1.3f); }},
        {"High-DPI off",
         [] (PreferencePanel& p)
         {
             // ID 1 turns the high-DPI spectrum off per the check.
             FindControl::comboBox (p.getSystemTab(), "High-DPI Spectrum")
                 .setSelectedId (1, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_FALSE (e.getSpectrum().getDisplaySettings().highDpi); }},
        {"Band Hints off",
         [] (PreferencePanel& p) {
             FindControl::button (p.getLookTab(), "Band Hints")
                 .setToggleState (false, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_FALSE (e.getSpectrum().getBandHints()); }},
        {"Piano Keys on",
         [] (PreferencePanel& p) {
             FindControl::button (p.getLookTab(), "Piano Keys")
                 .setToggleState (true, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_TRUE (SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum())); }},
        {"Polar goniometer",
         [] (PreferencePanel& p) {
             // ID 2 selects the polar mode per the check.
             FindControl::comboBox (p.getMetersTab(), "Display")
                 .setSelectedId (2, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_EQ (e.getStereoPanel().getGoniometerMode(), GoniometerMode::polar); }},
        {"LUFS range",
         [] (PreferencePanel& p)
         { FindControl::slider (p.getMetersTab(), "LUFS Min").setValue (-30.0, juce::sendNotificationSync); },
         [] (auto& e, auto&) { EXPECT_FLOAT_EQ (e.getLufsPanel().getScaleMin(), -30.0f); }},
        {"LU Target",
         [] (PreferencePanel& p) {
             FindControl::slider (p.getMetersTab(), "LU Target").setValue (-23.0, juce::sendNotificationSync);
         },
         [] (auto& e, auto&) { EXPECT_FLOAT_EQ (e.getLufsPanel().getTarget(), -23.0f); }},
        {"Reset On Play",
         [] (PreferencePanel& p)
         {
             FindControl::button (p.getMetersTab(), "Reset On Play")
                 .setToggleState (true, juce::sendNotificationSync);
         },
         [] (auto&, auto& owner) { EXPECT_TRUE (owner.resetLoudnessOnPlay.load()); }},
        {"Default Unit dBFS shows and is the last used",
         [] (PreferencePanel& p) {
             // ID 4 shows dBFS at once and also stores it as the last used unit, "2" in the file.
             FindControl::comboBox (p.getMetersTab(), "Default Unit")
                 .setSelectedId (4, juce::sendNotificationSync);
         },
         [] (auto& e, auto&)
         {
             EXPECT_EQ (e.getLufsPanel().getUnit(), LoudnessUnit::dbfs);
             EXPECT_EQ (RawSettings::read ("lufsUnit"), "2");
         }},
        {"Default Unit Last used changes nothing",
         [] (PreferencePanel& p)
         {
             // ID 3 and then ID 1. The check expects the unit to stay lu and the file to hold "1",
             // so the final choice neither switches the unit nor stores another one.
             FindControl::comboBox (p.getMetersTab(), "Default Unit")
                 .setSelectedId (3, juce::sendNotificationSync);
             FindControl::comboBox (p.getMetersTab(), "Default Unit")
                 .setSelectedId (1, juce::sendNotificationSync);
         },
         [] (auto& e, auto&)
         {
             EXPECT_EQ (e.getLufsPanel().getUnit(), LoudnessUnit::lu);
             EXPECT_EQ (RawSettings::read ("lufsUnit"), "1");
         }},
        {"Theme re-colours the views and the oscilloscope's traces",
         [] (PreferencePanel& p)
         { selectItem (FindControl::comboBox (p.getLookTab(), "Theme"), Theme::getName (Theme::light)); },
         [] (auto& e, auto&)
         {
             EXPECT_EQ (Theme::currentThemeId, Theme::light);
             // A theme change also re-colours the oscilloscope's primary trace to the spectrum's
             // mid colour.
             EXPECT_EQ (e.getScope().primaryColour, e.getSpectrum().getMidColour());
         }},
        {"Trace colours reach the oscilloscope",
         // What the Traces page calls after it changed a colour of the spectrum.
         [] (PreferencePanel& p) { p.onTraceColoursChanged(); },
         [] (auto& e, auto&) { EXPECT_EQ (e.getScope().primaryColour, e.getSpectrum().getMidColour()); }},
    };

    // Every case runs on a fresh editor and a fresh panel.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case restores the theme statics, so the Light theme of one case cannot reach the
        // next.
        ScopedThemeState themeOfThisCase;
        openEditor();
        // The trace case first sets a mid colour that differs from the scope's, so the equality
        // check can only pass if the callback copied it across.
        if (juce::String (c.name).startsWith ("Trace"))
            editor->getSpectrum().setMidColour (juce::Colours::orchid);
        c.change (clickSettings());
        c.check (*editor, *processor);
        // Closes this case's editor before the next one opens.
        editor.reset();
    }
}

TEST_F (EditorPreferences, BrightnessReachesTheWaterfallFromTheFileTheDisplayPageAndReset)
{
    // The waterfall is the one view the Display page does not drive itself: the editor hands
    // it every brightness, held to 0..2.
    struct StoredCase
    {
        double stored;
        float waterfall;
    };
    // Stored brightness is held to 0..2 when the window opens: 1.6 passes unchanged, 3.0 becomes
    // 2, and -1 becomes 0.
    for (const auto c : {StoredCase {1.6, 1.6f}, StoredCase {3.0, 2.0f}, StoredCase {-1.0, 0.0f}})
    {
        SCOPED_TRACE (c.stored);
        // Stored before the editor opens, because the window reads the file when it is built.
        storeSettings ({{"displayBrightness", c.stored}});
        auto& e = openEditor();
        EXPECT_FLOAT_EQ (e.getWaterfall().getBrightness(), c.waterfall);
        editor.reset();
    }

    storeSettings ({{"displayBrightness", 1.6}});
    auto& e = openEditor();
    auto& opened = clickSettings();
    // One slider change reaches all three views and the file while the panel is still open.
    FindControl::slider (opened.getLookTab(), "Brightness").setValue (0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (e.getWaterfall().getBrightness(), 0.4f);
    EXPECT_FLOAT_EQ (e.getSpectrum().getBrightness(), 0.4f);
    EXPECT_FLOAT_EQ (e.getScope().getBrightness(), 0.4f);
    EXPECT_FLOAT_EQ (RawSettings::read ("displayBrightness").getFloatValue(), 0.4f);

    // Reset puts the brightness back to 1 in both the waterfall and the spectrum.
    SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});
    EXPECT_FLOAT_EQ (e.getWaterfall().getBrightness(), 1.0f);
    EXPECT_FLOAT_EQ (e.getSpectrum().getBrightness(), 1.0f);
}

TEST_F (EditorPreferences, ASettingsFileThatCannotBeWrittenWhileThePagesStoreLosesNothing)
{
    // Every store of the pages, the Save and the window's own saves on closing fail while the
    // panel is open. A failed save is silent: no message; the window shows what the user chose;
    // what stands at the file's path is as it was, so the next window opens as the last one did.
    // The writes fail either where the file stands (no byte can be written, root included), or
    // because something else has taken the file's place or its folder's.
    struct Case
    {
        // Label used by SCOPED_TRACE.
        const char* name;
        /** Puts something in the way after the user's folder was moved aside; none for writes that
            fail where the file stands. */
        std::function<void (const juce::File& settingsFile)> block;
        /** What stands in the way is as it was after the failed writes. */
        std::function<bool (const juce::File& settingsFile)> unchanged;
    };
    // The first case leaves block empty, so it runs with failing file writes instead of moving the
    // folder aside.
    const Case cases[] {
        {"no byte can be written", {}, {}},
        {"a folder in the file's place",
         [] (const juce::File& f) { ASSERT_TRUE (f.getChildFile ("x").create()); },
         [] (const juce::File& f)
         {
             // Still a directory holding exactly the one empty child that block created.
             return f.isDirectory() && f.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 1 &&
                    f.getChildFile ("x").getSize() == 0;
         }},
        {"a file in the folder's place",
         [] (const juce::File& f) { ASSERT_TRUE (f.getParentDirectory().create()); },
         [] (const juce::File& f)
         { return f.getParentDirectory().existsAsFile() && f.getParentDirectory().getSize() == 0; }},
    };
    // Recursive listing of "relative path:size", sorted so that order does not matter. A new or
    // half-written file shows up as a difference.
    const auto listing = [] (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (f.getRelativePathFrom (folder) + ":" + juce::String (f.getSize()));
        names.sort (false);
        return names.joinIntoString (", ");
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Values that differ from the defaults, so a wrong load or a lost value changes what the
        // window shows.
        storeSettings ({{"displayBrightness", 0.6},
                        {"bandHints", false},
                        {"lufsTarget", -14.0},
                        {"goniometerMode", 1},
                        {"keyRemap_2", (int) 'Q'}});
        const auto settingsFile = SettingsStore::getSettingsFile();
        const auto folder = settingsFile.getParentDirectory();
        const auto userFile = settingsFile.loadFileAsString();
        // The user's folder is parked here while something takes its place, then moved back at the
        // end.
        const auto aside = folder.getSiblingFile ("Tessarin-aside");
        auto& e = openEditor();
        // Snapshot taken before the panel opens, for comparison with the next window.
        const auto viewsBefore = viewValues();
        auto& opened = clickSettings();
        // Listing taken while the file can still be written, so it holds only the user's files.
        const auto folderBefore = listing (folder);

        // An empty block means the writes fail where the file stands and the folder stays in
        // place.
        const bool moveAside = c.block != nullptr;
        if (moveAside)
        {
            // Moving the whole folder aside keeps the user's file intact while block puts
            // something in its path.
            ASSERT_TRUE (folder.moveFileTo (aside));
            c.block (settingsFile);
        }

        // Only what happens in this scope; its findings are checked after it.
        bool failing = false, saved = false, closed = false;
        int keyAfterSave = 0;
        float waterfallBrightness = 0.0f;
        juce::String fileDuring, statusAfterSave;
        std::vector<std::string> viewsChosen;
        {
            // The write limit exists only inside this scope and only in the case without moving
            // aside.
            const auto limit = moveAside ? nullptr : std::make_unique<ScopedFailingFileWrites>();
            // Moving aside counts as failing by itself; otherwise the limit must actually be in
            // force.
            failing = limit == nullptr || limit->isActive();

            FindControl::slider (opened.getLookTab(), "Brightness")
                .setValue (1.5, juce::sendNotificationSync);
            FindControl::button (opened.getLookTab(), "Band Hints")
                .setToggleState (true, juce::sendNotificationSync);
            FindControl::slider (opened.getMetersTab(), "LU Target")
                .setValue (-20.0, juce::sendNotificationSync);
            FindControl::comboBox (opened.getMetersTab(), "Display")
                .setSelectedId (1, juce::sendNotificationSync);
            // Reading still works under the limit, so this shows what the pages' stores left on
            // disk.
            fileDuring = settingsFile.loadFileAsString();

            // True when the editor handled the key, even though the save behind it fails.
            saved = press ('s', juce::ModifierKeys::ctrlModifier);
            // Saving closes the panel even though the write failed.
            closed = pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000);
            statusAfterSave = e.getHeader()->getStatusMessage();
            viewsChosen = viewValues();
            keyAfterSave = (int) e.getUIController().keyCodes[2];
            waterfallBrightness = e.getWaterfall().getBrightness();
            // Destroying the editor inside the scope makes its closing saves meet the failure too.
            editor.reset(); // its own saves fail too
        }
        // Checked outside the scope, after the limit has been lifted.
        ASSERT_TRUE (failing) << "the file size limit could not be set";
        ASSERT_TRUE (saved);
        EXPECT_TRUE (closed);
        EXPECT_TRUE (statusAfterSave.isEmpty()) << "a failed save is silent: " << statusAfterSave;

        // The window keeps what the user chose, and the key stored before.
        const auto shown = [] (const std::vector<std::string>& views, const std::string& name)
        {
            for (const auto& value : views)
                if (value.rfind (name + "=", 0) == 0)
                    return value.substr (name.size() + 1);
            return std::string ("<none>");
        };
        // Compared as juce::String formats a float, the same form viewValues uses.
        EXPECT_EQ (shown (viewsChosen, "brightness"), juce::String (1.5f).toStdString());
        EXPECT_FLOAT_EQ (waterfallBrightness, 1.5f);
        EXPECT_EQ (shown (viewsChosen, "bandHints"), "1");
        EXPECT_EQ (shown (viewsChosen, "lufsTarget"), juce::String (-20.0f).toStdString());
        EXPECT_EQ (shown (viewsChosen, "goniometer"),
                   juce::String ((int) GoniometerMode::lissajous).toStdString());
        // The remapped key that was stored before stays, because no failed write replaced it.
        EXPECT_EQ (keyAfterSave, (int) 'Q');

        if (moveAside)
        {
            EXPECT_TRUE (c.unchanged (settingsFile)) << "what took the file's place is as it was";
            // Removes the directory that stood in the file's place, or the file that stood in the
            // folder's place.
            ASSERT_TRUE (settingsFile.isDirectory() ? settingsFile.deleteRecursively() : folder.deleteFile());
            // Puts the user's folder back before the file is compared.
            ASSERT_TRUE (aside.moveFileTo (folder));
        }
        else
        {
            EXPECT_EQ (fileDuring, userFile) << "the pages' stores left the file as it was";
            EXPECT_EQ (listing (folder), folderBefore) << "no half-written file is left beside it";
        }
        // In every case the file reads exactly as the user left it.
        EXPECT_EQ (settingsFile.loadFileAsString(), userFile);
        openEditor();
        // A new editor built from the untouched file shows the same values as the first one did.
        EXPECT_EQ (viewValues(), viewsBefore) << "the next window opens as the last one did";
        editor.reset();
    }
}

TEST_F (EditorPreferences, AnAnalysisKeyWhileThePanelIsOpenStoresOnlyWhatItChanged)
{
    // The hint bar's keys still work over the open panel. Each stores its own setting at once,
    // but the panel's previewed values reach the file only through its Save: after a Cancel
    // they are gone from the window and from the next one.
    struct Case
    {
        int key;
        const char* storedKey;
    };
    openEditor();
    // Each hint-bar key against the setting it stores, as the check expects.
    for (const auto c : {Case {'s', "slopeDb"}, Case {'d', "curveDecay"}, Case {'o', "overlapFactor"},
                         Case {'f', "fftOrder"}})
    {
        SCOPED_TRACE (c.storedKey);
        // Read fresh on each pass, since the previous key changed its own setting.
        const auto fileBefore = storedSettings();
        auto& opened = clickSettings();
        FindControl::button (opened.getSpectrumTab(), "To Nyquist")
            .setToggleState (false, juce::sendNotificationSync);
        // A second previewed change, so more than one value could leak into the file.
        FindControl::slider (opened.getSpectrumTab(), "Min dB").setValue (-60.0, juce::sendNotificationSync);
        ASSERT_FALSE (editor->getSpectrum().getFollowNyquist()) << "the page previews in the window";

        // Pressed over the open panel; the hint bar's key must still be handled.
        EXPECT_TRUE (press (c.key));
        SyntheticMouse::click (opened.getCancelButton(), {10.0f, 10.0f});
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));

        // Copies, so the erase below leaves fileBefore intact.
        auto before = fileBefore, after = storedSettings();
        ASSERT_EQ (after.count (c.storedKey), 1u) << "the key's own setting is stored";
        // The key's own setting changed on disk even though the panel was cancelled.
        EXPECT_NE (after[c.storedKey], before[c.storedKey]);
        // All analysis settings are dropped from both sides, so that a key which also touches a
        // neighbour's value does not fail the comparison.
        for (auto* analysisKey : {"slopeDb", "curveDecay", "overlapFactor", "fftOrder", "smoothingMode"})
            before.erase (analysisKey), after.erase (analysisKey);
        // What remains must match exactly: none of the panel's previewed values was written.
        EXPECT_EQ (after, before) << "nothing the panel previewed";
        // Cancel also took the preview back out of the window.
        EXPECT_TRUE (editor->getSpectrum().getFollowNyquist());
    }
}

TEST_F (EditorPreferences, ASavedPanelWaitingForItsDeletionIsNotCancelledAgain)
{
    // Keys queued behind Ctrl+S reach the editor before the closed panel's deletion message.
    struct Case
    {
        const char* name;
        std::function<void()> again;
    };
    // Each route would cancel an open panel if the saved one were still taken as open.
    const Case cases[] {
        {"Escape", [this] { pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); }},
        {"settings button", [this] { editor->togglePreferencePanel(); }},
    };
    openEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Restores the stored and shown value before each case.
        RawSettings::write ("followNyquist", true);
        editor->getSpectrum().setFollowNyquist (true);
        auto& opened = clickSettings();
        FindControl::button (opened.getSpectrumTab(), "To Nyquist")
            .setToggleState (false, juce::sendNotificationSync);
        ASSERT_TRUE (press ('s', juce::ModifierKeys::ctrlModifier));
        // Runs before any pumping, while the saved panel still waits for deletion.
        c.again();

        // The saved "0" survives the second Escape or button press.
        EXPECT_EQ (RawSettings::read ("followNyquist"), "0");
        EXPECT_FALSE (editor->getSpectrum().getFollowNyquist()) << "the saved value stays in the window";
        // Lets the deletion run before the next case opens a panel.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));
    }
}

TEST_F (EditorPreferences, OpeningAndCancellingOnEveryPageChangesNoSettingAndNoViewValue)
{
    // A user whose settings differ from the defaults wherever a page would show them.
    storeSettings ({{"uiTheme", Theme::light},
                    {"followNyquist", false},
                    {"maxFreq", 16000.0},
                    {"lufsTarget", -14.0},
                    {"lufsScaleMin", -30.0},
                    {"goniometerMode", 1},
                    {"lufsResetOnPlay", true},
                    {"bandHints", false},
                    {"pianoKeyboard", true},
                    {"highDpiSpectrum", false},
                    {"keyRemap_3", (int) 'Q'}});
    // The editor reads the stored non-default values before the snapshots are taken.
    openEditor();
    const auto fileBefore = storedSettings();
    const auto viewsBefore = viewValues();

    // Opens and cancels once on every page.
    for (int page = 0; page < PreferencePanel::numPages; ++page)
    {
        SCOPED_TRACE (page);
        auto& opened = clickSettings();
        // Switches page through its button, the way a click would.
        SyntheticMouse::click (opened.getPageButton (page), {10.0f, 10.0f});
        ASSERT_EQ (opened.getCurrentPage(), page);
        // A paint at scale 1 so that any state the page builds only while painting also runs.
        ComponentRender::paint (*editor, 1.0f); // shown as the user would see it
        SyntheticMouse::click (opened.getCancelButton(), {10.0f, 10.0f});
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));

        // Neither the file nor any view value may change.
        EXPECT_EQ (storedSettings(), fileBefore);
        EXPECT_EQ (viewValues(), viewsBefore);
    }
}

TEST_F (EditorPreferences, ResetThenCancelLeavesTheNextWindowAsThisOneLooks)
{
    storeSettings ({{"uiTheme", Theme::light}, {"minDb", -100.0}});
    // The mid colour is stored under the Light theme's key, as a signed int of its ARGB value.
    RawSettings::write (themedColourKey (SettingsKeys::midColour, Theme::light), (int) 0xff102030);
    openEditor();
    const auto shown = spectrumValues (editor->getSpectrum());
    ASSERT_EQ (Theme::currentThemeId, Theme::light);
    ASSERT_EQ (editor->getSpectrum().getMidColour(), juce::Colour (0xff102030));

    auto& opened = clickSettings();
    SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});
    // Reset moves away from the stored Light theme.
    ASSERT_NE (Theme::currentThemeId, Theme::light);
    SyntheticMouse::click (opened.getCancelButton(), {10.0f, 10.0f});
    // Cancel restores both the theme and every spectrum value.
    EXPECT_EQ (Theme::currentThemeId, Theme::light);
    EXPECT_EQ (spectrumValues (editor->getSpectrum()), shown);

    editor.reset();
    // Forces the Dark theme so that the next window has to read Light from the file.
    Theme::applyTheme (Theme::dark); // what a fresh process would show before reading the file
    openEditor();
    EXPECT_EQ (Theme::currentThemeId, Theme::light);
    EXPECT_EQ (spectrumValues (editor->getSpectrum()), shown);
    // The scope's primary colour follows the stored mid colour in the next window.
    EXPECT_EQ (editor->getScope().primaryColour, juce::Colour (0xff102030));
}

TEST_F (EditorPreferences, ATextSizeChangeKeepsATraceColourPickedAndNotYetSaved)
{
    openEditor();
    auto& opened = clickSettings();
    const juce::Colour picked (0xff20c040);
    // The first trace's swatch on the Traces page.
    auto& swatch = PreferenceTestSupport::traceSwatch (opened.getTracesTab(), 0);
    swatch.colour = picked;
    // Hands the pick on through the swatch's callback, as the colour selector would.
    swatch.onColourChanged (picked); // as the selector hands a pick on
    ASSERT_EQ (editor->getSpectrum().getMidColour(), picked);

    // ID 3 changes the text size while the pick is previewed and not yet saved.
    FindControl::comboBox (opened.getLookTab(), "Text Size").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (editor->getSpectrum().getMidColour(), picked);
    EXPECT_EQ (editor->getScope().primaryColour, picked);

    ASSERT_TRUE (press ('s', juce::ModifierKeys::ctrlModifier));
    // Saved under the current theme's key as the int form of its ARGB value.
    EXPECT_EQ (RawSettings::read (themedColourKey (SettingsKeys::midColour, Theme::currentThemeId)),
               juce::String ((int) picked.getARGB()));
}

TEST_F (EditorPreferences, ATextScaleChangeWhileOpenReselectsTextSizeAndRefontsThePages)
{
    struct Case
    {
        float scale;
        int item;
    };
    openEditor();
    auto& opened = clickSettings();
    // Each text scale against the Text Size item it should reselect: 1.15 gives 2, 1.3 gives 3,
    // and 1.0 gives 1.
    for (const auto c : {Case {1.15f, 2}, Case {1.3f, 3}, Case {1.0f, 1}})
    {
        SCOPED_TRACE (c.scale);
        // As another window's Display page or a restored state would leave it.
        Theme::setTextScale (c.scale);
        // Tells the open window about the changed static scale.
        editor->applyTextScale();
        EXPECT_EQ (FindControl::comboBox (opened.getLookTab(), "Text Size").getSelectedId(), c.item);
        // Labels are refonted at 14 times the scale, e.g. 14 x 1.3 = 18.2.
        EXPECT_FLOAT_EQ (FindControl::label (opened.getSpectrumTab(), "Min dB").getFont().getHeight(),
                         14.0f * c.scale);
    }
    // Reselecting sends no change notification, so the panel is not closed or cancelled.
    EXPECT_TRUE (opened.isVisible()) << "re-selecting notifies nothing";
}

TEST_F (EditorPreferences, ATextSizeChoiceReFontsTheWindowAndThePanelWithOneLookAndFeelChange)
{
    // Each look-and-feel change re-reads every component's colours and fonts and redraws the
    // views' cached images: a choice needs one, wherever the component sits.
    struct LookChangeCounter : juce::Component
    {
        // Counts every look-and-feel change that reaches this component.
        void lookAndFeelChanged() override { ++changes; }
        int changes = 0;
    };

    openEditor();
    auto& opened = clickSettings();
    LookChangeCounter inWindow, inPanel;
    // Added without being made visible; a hidden child still receives the notification.
    editor->getContentRoot().addChildComponent (inWindow);
    opened.addChildComponent (inPanel);

    FindControl::comboBox (opened.getLookTab(), "Text Size").setSelectedId (3, juce::sendNotificationSync);

    // Exactly one change in the window and one in the panel.
    EXPECT_EQ (inWindow.changes, 1);
    EXPECT_EQ (inPanel.changes, 1);
    EXPECT_EQ (FindControl::comboBox (opened.getLookTab(), "Text Size").getSelectedId(), 3);
    EXPECT_FLOAT_EQ (FindControl::label (opened.getSpectrumTab(), "Min dB").getFont().getHeight(),
                     14.0f * 1.3f);
}

TEST_F (EditorPreferences, AStaleCloseMessageLeavesThePanelOpenedBeforeItRan)
{
    openEditor();
    // Kept as a raw address, which may be reused by the panel opened next.
    auto* first = &clickSettings();

    // Close, reopen, close again, queued in that order: the second close still names the first
    // panel when the reopened one may sit at its address.
    first->cancel();
    // Queued between the two cancels, so it runs after the first close and before the second.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<juce::Component> (editor.get())]
        {
            // Does nothing if the editor is already gone.
            if (auto* e = findEditor (safe))
                e->togglePreferencePanel();
        });
    // Cancels again through the old pointer, after the first cancel has already closed it.
    first->cancel();
    // Runs all three queued steps in order.
    pumpMessagesFor (100);

    // The panel reopened in between stays open, and so does its backdrop.
    ASSERT_NE (panel(), nullptr);
    EXPECT_TRUE (panel()->isVisible());
    ASSERT_NE (editor->getOverlayHost().getBackdrop(), nullptr);
    EXPECT_TRUE (editor->getOverlayHost().getBackdrop()->isVisible());
}

TEST_F (EditorPreferences, TheWindowClosesWithThePanelOpenOrItsDeletionPending)
{
    openEditor();
    clickSettings();
    // Tracks the open panel across the editor's destruction.
    juce::Component::SafePointer<juce::Component> open (panel());
    // Destroying the editor deletes the open panel with it.
    editor.reset();
    EXPECT_EQ (open, nullptr);

    openEditor();
    clickSettings();
    // Second press: the panel is cancelled and its deletion is posted.
    clickSettings(); // cancelled, the deletion posted
    juce::Component::SafePointer<juce::Component> pending (panel());
    ASSERT_NE (pending, nullptr);
    // The editor goes while the deletion is still pending.
    editor.reset();
    EXPECT_EQ (pending, nullptr);
    // The posted deletion runs with no editor left.
    pumpMessagesFor (50); // the deletion finds no editor
}

TEST_F (EditorPreferences, AColourPickedOnTheTracesPageReachesTheOscilloscopeAndSaveKeepsIt)
{
    // One distinct colour for each trace.
    const juce::Colour picks[] {juce::Colour (0xff20c060), juce::Colour (0xffe04010),
                                juce::Colour (0xff3070f0), juce::Colour (0xffc0c020)};
    // The four oscilloscope colours, in the order of the Traces page swatches.
    const auto scopeColours = [] (OscilloscopeView& scope)
    {
        return std::vector<juce::Colour> {scope.primaryColour, scope.secondaryColour,
                                          scope.referencePrimaryColour, scope.referenceSecondaryColour};
    };

    struct Case
    {
        const char* leave;
        bool kept;
    };
    // Cancel first: after a Save the next window starts from the picks.
    for (const auto& c : {Case {"Cancel", false}, Case {"Save", true}})
    {
        SCOPED_TRACE (c.leave);
        auto& e = openEditor();
        const auto before = scopeColours (e.getScope());
        auto& opened = clickSettings();
        SyntheticMouse::click (opened.getPageButton (PreferencePanel::tracesPage), {10.0f, 10.0f});
        auto& traces = opened.getTracesTab();
        ASSERT_EQ (opened.getCurrentPage(), PreferencePanel::tracesPage);

        // One pass per trace: open its selector, drag to the colour, close the call-out.
        for (size_t k = 0; k < TracesTab::traceCount; ++k)
        {
            SCOPED_TRACE (k);
            auto& swatch = PreferenceTestSupport::traceSwatch (traces, k);
            // Clicking the swatch opens its selector in a call-out.
            SyntheticMouse::click (swatch, swatch.getLocalBounds().getCentre().toFloat());
            auto* selector = swatch.getSelector();
            ASSERT_NE (selector, nullptr);

            // The user drags the selector's red, green and blue sliders to the colour.
            const std::pair<const char*, juce::uint8> channels[] {
                {"red", picks[k].getRed()}, {"green", picks[k].getGreen()}, {"blue", picks[k].getBlue()}};
            // Finds the slider named for each channel and sets its value, notifying synchronously.
            for (const auto& [name, value] : channels)
                for (auto* child : selector->getChildren())
                    if (auto* slider = dynamic_cast<juce::Slider*> (child);
                        slider != nullptr && slider->getName() == name)
                        slider->setValue ((double) value, juce::sendNotificationSync);
            ASSERT_EQ (selector->getCurrentColour(), picks[k]);

            // The pick arrives from the message loop, live in the oscilloscope while the panel is open.
            EXPECT_TRUE (
                pumpMessagesUntil ([&] { return scopeColours (e.getScope())[k] == picks[k]; }, 2000));

            // A click outside the modal call-out closes it. The framework itself dismisses a
            // call-out of a process that is not in the foreground (checked every 200 ms), so
            // on a slow run it may be gone already.
            if (auto* callOut = swatch.getCallOutBox())
                callOut->inputAttemptWhenModal();
            // The call-out must be gone before the next swatch opens one.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return swatch.getCallOutBox() == nullptr; }, 2000));
        }

        // Cancel runs first, so after the Save the next window starts from the picks.
        auto& leaveButton = c.kept ? opened.getSaveButton() : opened.getCancelButton();
        SyntheticMouse::click (leaveButton, leaveButton.getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));

        // Save keeps all four picks; Cancel restores the colours from before the panel opened.
        const auto expected =
            c.kept ? std::vector<juce::Colour> (std::begin (picks), std::end (picks)) : before;
        EXPECT_EQ (scopeColours (e.getScope()), expected);

        // The next window shows what was kept.
        editor.reset();
        // A fresh editor shows exactly what was kept.
        EXPECT_EQ (scopeColours (openEditor().getScope()), expected);
        editor.reset();
    }
}

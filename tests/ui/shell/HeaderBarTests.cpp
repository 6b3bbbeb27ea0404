/*
 * Tests the header bar through DrivenHeader, a subclass that records each popup menu and
 * confirmation box instead of showing it. A test can then read a menu's items with describe and
 * answer the menu by calling its stored result callback. The Header fixture builds that bar over a
 * PresetManager in a temporary home, counts settings and calibration clicks, and records the names
 * of presets that were loaded or saved. The tests cover the layout, the preset and help menus,
 * loading, saving and deleting presets with their failure messages, answers that arrive after the
 * bar is destroyed, the update badge, hover hints, and the optional callbacks.
 */
#include "../look/WidgetTestSupport.h"
#include "BarTestSupport.h"
#include "ComponentRender.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "TemporaryHome.h"
#include "core/PresetManager.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/shell/HeaderBar.h"

#include <gtest/gtest.h>

namespace HeaderBarTests
{
using namespace BarTestSupport;

namespace
{
/** A header whose menus and confirmation box are recorded instead of shown, so a test can
    read them and answer them. */
class DrivenHeader : public HeaderBar
{
public:
    using HeaderBar::HeaderBar;

    // One captured popup. Calling onResult with an item id stands in for the user picking that
    // item, and 0 stands for dismissing the menu.
    struct ShownMenu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        std::function<void (int)> onResult;
    };

    struct ShownBox
    {
        juce::MessageBoxOptions options;
        std::function<void (int)> onResult;
    };

    // Both lists only grow, in the order the header asked, and are never cleared. The tests read
    // back() for the latest request and size() to prove that nothing new was shown.
    std::vector<ShownMenu> menus;
    std::vector<ShownBox> boxes;

protected:
    // Stores the menu and its callback instead of opening anything, so no popup window appears and
    // the answer waits until the test gives it.
    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> onResult) override
    {
        menus.push_back ({std::move (menu), options, std::move (onResult)});
    }

    void showConfirmation (const juce::MessageBoxOptions& options,
                           std::function<void (int)> onResult) override
    {
        boxes.push_back ({options, std::move (onResult)});
    }
};

/** The menu's items as "text#id", with " [x]" for a tick and " (off)" when disabled, and
    "---" for a separator. */
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            items.push_back ("---");
            continue;
        }
        auto text = item.text + "#" + juce::String (item.itemID);
        if (item.isTicked)
            text << " [x]";
        if (!item.isEnabled)
            text << " (off)";
        items.push_back (text.toStdString());
    }
    return items;
}

/** A header over a preset folder in a temporary home, as the editor sets it up (with a
    calibration action unless told otherwise). */
struct Header
{
    // When withCalibration is false the calibration function stays empty, and the layout test
    // shows that the header then leaves the CAL pill out. The lambdas capture this, so a Header
    // must stay where it was built. The 1076 px width is the one the layout test's numbers are
    // worked out from.
    explicit Header (bool withCalibration = true)
    {
        std::function<void()> calibration;
        if (withCalibration)
            calibration = [this] { ++calibrationCalls; };
        header = std::make_unique<DrivenHeader> ([this] { ++settingsClicks; }, calibration);
        header->setBounds (0, 0, 1076, 40);
        header->setVisible (true);
        header->onPresetLoaded = [this] (const juce::String& name) { loaded.push_back (name.toStdString()); };
        header->onPresetSaved = [this] (const juce::String& name) { saved.push_back (name.toStdString()); };
        header->setPresetManager (&presets);
    }

    DrivenHeader& operator*() { return *header; }
    DrivenHeader* operator->() { return header.get(); }

    /** Opens the preset menu and answers it with an item id. */
    void choose (int itemId)
    {
        // Each call opens a fresh menu and appends it, so the answer always goes to the newest
        // menu, never to an older one.
        header->showPresetMenu();
        header->menus.back().onResult (itemId);
    }

    juce::File presetFile (const juce::String& name) const
    {
        return presets.getPresetsFolder().getChildFile (name + ".xml");
    }

    // Ids are firstPresetItemId plus the preset's index in the list, so with Bass first and Drums
    // second they are 100 and 101, as the menu test expects. A name that is not in the list gives
    // -1.
    int itemIdOf (const juce::String& presetName) const
    {
        const auto list = presets.getPresetList();
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name == presetName)
                return HeaderBar::firstPresetItemId + i;
        return -1;
    }

    // Goes through setValueNotifyingHost, like a host edit, so the preset manager sees the current
    // preset as modified and the label gains a "*".
    void setGain (float normalised)
    {
        host.parameters.getParameter ("gain")->setValueNotifyingHost (normalised);
    }

    // Members are built in the order they are declared: the temporary home first, and host before
    // presets, which reads host.parameters. The header is declared last, so it is destroyed first,
    // while the preset manager it points at still exists.
    TemporaryHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    ParameterHost host;
    PresetManager presets {host.parameters};
    HintManager hints;
    int settingsClicks = 0, calibrationCalls = 0;
    std::vector<std::string> loaded, saved;
    std::unique_ptr<DrivenHeader> header;
};
} // namespace

TEST (HeaderBar, ButtonsSitAgainstTheRightEdgeAndTheLogoTakesTheRest)
{
    {
        // Without a calibration action the "CAL" pill is not shown.
        Header plain (false);
        // With a 1076 px bar the buttons are 28 px wide with 8 px gaps, counting back from the
        // right edge: help at 1048, settings at 1012, snapshot at 976, then a 12 px divider at
        // 964.
        EXPECT_EQ (plain->helpButton.getBounds(), juce::Rectangle<int> (1048, 0, 28, 28));
        EXPECT_EQ (plain->settingsButton.getBounds(), juce::Rectangle<int> (1012, 0, 28, 28));
        EXPECT_EQ (plain->snapshotButton.getBounds(), juce::Rectangle<int> (976, 0, 28, 28));
        EXPECT_EQ (plain->divider.getBounds(), juce::Rectangle<int> (964, 0, 12, 28));
        EXPECT_EQ (plain->presetButton.getRight(), 964);
        EXPECT_EQ (plain->calibrationButton.getParentComponent(), nullptr);
    }

    // With it, "CAL" sits between the snapshot and settings buttons, 8 from each.
    Header header;
    // CAL ends at 1004, which is 8 px left of settings. Its width comes from its text, so every
    // position to its left is worked out from calWidth.
    const auto calWidth = header->calibrationButton.getIdealWidth();
    EXPECT_EQ (header->helpButton.getBounds(), juce::Rectangle<int> (1048, 0, 28, 28));
    EXPECT_EQ (header->settingsButton.getBounds(), juce::Rectangle<int> (1012, 0, 28, 28));
    EXPECT_EQ (header->calibrationButton.getBounds(),
               juce::Rectangle<int> (1004 - calWidth, 0, calWidth, 28));
    EXPECT_TRUE (header->calibrationButton.isVisible());
    // For example, a calWidth of 40 puts CAL at 964, the snapshot button at 928 and the divider at
    // 916.
    const auto snapshotX = 1004 - calWidth - 8 - 28;
    EXPECT_EQ (header->snapshotButton.getBounds(), juce::Rectangle<int> (snapshotX, 0, 28, 28));
    EXPECT_EQ (header->divider.getBounds(), juce::Rectangle<int> (snapshotX - 12, 0, 12, 28));
    EXPECT_EQ (header->presetButton.getRight(), snapshotX - 12);
    EXPECT_EQ (header->presetButton.getWidth(), header->presetButton.getIdealWidth());
    // The logo takes the whole width from 0 up to the preset button, so any change in the button's
    // width moves into the logo.
    EXPECT_EQ (header->logo.getBounds(), juce::Rectangle<int> (0, 0, header->presetButton.getX(), 28));

    // A modified preset shows "*" and the button widens by that character.
    EXPECT_EQ (header->presetButton.getButtonText(), "Init");
    const auto plainWidth = header->presetButton.getWidth();
    header.setGain (0.9f);
    header->refreshPresetLabel();
    EXPECT_EQ (header->presetButton.getButtonText(), "Init*");
    // The star's width is measured in the button's font, bold at 14, and the result may differ by
    // up to 1 px because of rounding.
    const auto starWidth = Typography::stringWidth (Typography::makeFont (14.0f).boldened(), "*");
    EXPECT_NEAR (header->presetButton.getWidth() - plainWidth, starWidth, 1.0f);
    // The right edge stays where it was, so the button widens to the left and the logo shrinks.
    EXPECT_EQ (header->presetButton.getRight(), snapshotX - 12);
}

TEST (HeaderBar, PresetMenuListsThePresetsWithTicksAndTheDeleteItem)
{
    Header header;
    // Answering with 0 dismisses the menu, so only its contents are checked.
    header.choose (0);
    EXPECT_EQ (describe (header->menus.back().menu),
               (std::vector<std::string> {"Init#1", "---", "Save Preset...#50", "Delete \"Init\"#51 (off)"}));
    EXPECT_EQ (header->menus.back().options.getTargetComponent(), &header->presetButton);
    EXPECT_EQ (header->menus.back().options.getMinimumWidth(), header->presetButton.getWidth());

    // The last save becomes the current preset, so Drums is ticked and Delete names it. Saved
    // presets get ids from 100 and sit between two separators.
    ASSERT_TRUE (header.presets.savePreset ("Bass"));
    ASSERT_TRUE (header.presets.savePreset ("Drums"));
    header.choose (0);
    EXPECT_EQ (describe (header->menus.back().menu),
               (std::vector<std::string> {"Init#1", "---", "Bass#100", "Drums#101 [x]", "---",
                                          "Save Preset...#50", "Delete \"Drums\"#51"}));

    // While the current preset has unsaved changes nothing is ticked.
    header.setGain (0.9f);
    // Delete still names Drums even though nothing is ticked.
    header.choose (0);
    EXPECT_EQ (describe (header->menus.back().menu),
               (std::vector<std::string> {"Init#1", "---", "Bass#100", "Drums#101", "---",
                                          "Save Preset...#50", "Delete \"Drums\"#51"}));
}

TEST (HeaderBar, ChoosingAPresetLoadsItAndInitResets)
{
    Header header;
    // Each save stores the gain as it was at that moment, so Bass holds 0.25 and Drums holds 0.75.
    header.setGain (0.25f);
    ASSERT_TRUE (header.presets.savePreset ("Bass"));
    header.setGain (0.75f);
    ASSERT_TRUE (header.presets.savePreset ("Drums"));
    int saveDialogs = 0;
    header->onSavePreset = [&] { ++saveDialogs; };

    header.choose (header.itemIdOf ("Bass"));
    EXPECT_EQ (header->presetButton.getButtonText(), "Bass");
    EXPECT_NEAR (header.host.value ("gain"), 0.25f, 1.0e-3f);

    // Init brings every parameter back to its default instead of reading a file, and it is still
    // reported through onPresetLoaded.
    header.choose (HeaderBar::initItemId);
    EXPECT_EQ (header->presetButton.getButtonText(), "Init");
    EXPECT_NEAR (header.host.value ("gain"), header.host.parameters.getParameter ("gain")->getDefaultValue(),
                 1.0e-6f);
    EXPECT_EQ (header.loaded, (std::vector<std::string> {"Bass", "Init"}));

    // This item only calls onSavePreset; it does not save anything itself.
    header.choose (HeaderBar::savePresetItemId);
    EXPECT_EQ (saveDialogs, 1);

    // Dismissed, unknown, and one past the list shown: nothing.
    for (auto id : {0, 2, 77, HeaderBar::firstPresetItemId + 2})
        header.choose (id);
    // 0 is a dismissal, 2 and 77 are not assigned, and with two presets at 100 and 101 the id 102
    // is one past the end. None of them loads anything or opens the save dialog.
    EXPECT_EQ (header.loaded.size(), 2u);
    EXPECT_EQ (header->presetButton.getButtonText(), "Init");
    EXPECT_EQ (saveDialogs, 1);
}

TEST (HeaderBar, APresetThatCannotBeReadIsReportedAndNotMadeCurrent)
{
    Header header;
    ASSERT_TRUE (header.presets.savePreset ("Drums"));
    // The file lands in the presets folder, so it is listed and gets an id, but it has no
    // parameters to load.
    header.presetFile ("Broken").replaceWithText ("<Preset><Display/></Preset>"); // no parameters
    header->refreshPresetLabel();

    header.choose (header.itemIdOf ("Broken"));

    EXPECT_EQ (header->presetButton.getButtonText(), "Drums") << "the label keeps the preset that is current";
    EXPECT_TRUE (header.loaded.empty()) << "no \"preset_loaded\" for a preset that was not loaded";
    EXPECT_EQ (header->getStatusMessage(), "Could not load \"Broken\"");

    // The notice goes with the next preset that loads.
    header.choose (header.itemIdOf ("Drums"));
    EXPECT_TRUE (header->getStatusMessage().isEmpty());
    EXPECT_EQ (header.loaded, (std::vector<std::string> {"Drums"}));
}

TEST (HeaderBar, SavingRefreshesTheLabelAndReportsOnlyRealSaves)
{
    Header header;

    EXPECT_TRUE (header->savePreset ("Keys"));
    EXPECT_EQ (header->presetButton.getButtonText(), "Keys");
    EXPECT_TRUE (header.presetFile ("Keys").existsAsFile());

    // A folder with a file in it where the preset should go: the write fails.
    ASSERT_TRUE (header.presetFile ("Pads").getChildFile ("keep").create());
    header.setGain (0.9f);
    // The gain change after Keys was saved is still unsaved, so the label shows Keys as current
    // and modified.
    EXPECT_FALSE (header->savePreset ("Pads"));
    EXPECT_EQ (header->presetButton.getButtonText(), "Keys*") << "still the real current preset";
    EXPECT_EQ (header->getStatusMessage(), "Could not save \"Pads\"");

    EXPECT_EQ (header.saved, (std::vector<std::string> {"Keys"}));
}

TEST (HeaderBar, DeleteAsksFirstAndActsOnTheCurrentPreset)
{
    Header header;
    ASSERT_TRUE (header.presets.savePreset ("Drums"));
    header->refreshPresetLabel();

    // Delete does not act at once; it only adds a confirmation box.
    header.choose (HeaderBar::deletePresetItemId);
    ASSERT_EQ (header->boxes.size(), 1u);
    const auto& box = header->boxes.back().options;
    EXPECT_EQ (box.getTitle(), "Delete Preset");
    EXPECT_EQ (box.getMessage(), "Delete \"Drums\"? This cannot be undone.");
    EXPECT_EQ (box.getIconType(), juce::MessageBoxIconType::WarningIcon);
    ASSERT_EQ (box.getNumButtons(), 2);
    EXPECT_EQ (box.getButtonText (0), "Delete");
    EXPECT_EQ (box.getButtonText (1), "Cancel");
    EXPECT_EQ (box.getAssociatedComponent(), header.header.get());

    // The two calls here show that 0 keeps the file and 1 deletes it, so 1 answers the first
    // button, Delete, and 0 the last, Cancel.
    header->boxes.back().onResult (0);
    EXPECT_TRUE (header.presetFile ("Drums").existsAsFile()) << "Cancel keeps the preset";

    // After the delete the label falls back to Init and keeps the "*", because the modified values
    // stay in place.
    header.setGain (0.9f);
    header.choose (HeaderBar::deletePresetItemId);
    header->boxes.back().onResult (1);
    EXPECT_FALSE (header.presetFile ("Drums").existsAsFile());
    EXPECT_EQ (header->presetButton.getButtonText(), "Init*");

    // With "Init" current, or the current preset's file gone, there is nothing to confirm.
    header.choose (HeaderBar::deletePresetItemId);
    ASSERT_TRUE (header.presets.savePreset ("Keys"));
    header.presetFile ("Keys").deleteFile();
    header.choose (HeaderBar::deletePresetItemId);
    // Neither of the last two requests added a box, so the count is still the two asked for above.
    EXPECT_EQ (header->boxes.size(), 2u);
}

TEST (HeaderBar, AnswersArrivingAfterTheBarIsGoneDoNothing)
{
    Header header;
    ASSERT_TRUE (header.presets.savePreset ("Drums"));
    int abouts = 0;
    header->onAbout = [&] { ++abouts; };

    header->showPresetMenu();
    // The callbacks are copied out now, so they can still be called after the header that made
    // them is gone.
    const auto presetMenuResult = header->menus.back().onResult;
    header->showHelpMenu();
    const auto helpMenuResult = header->menus.back().onResult;
    header.choose (HeaderBar::deletePresetItemId);
    const auto boxResult = header->boxes.back().onResult;

    // Destroys only the bar; the preset manager and its files remain and can be checked.
    header.header.reset();
    presetMenuResult (HeaderBar::initItemId);
    helpMenuResult (HeaderBar::aboutItemId);
    boxResult (1);

    EXPECT_EQ (header.presets.getCurrentPresetName(), "Drums");
    EXPECT_TRUE (header.presetFile ("Drums").existsAsFile());
    EXPECT_EQ (abouts, 0);
}

TEST (HeaderBar, HelpMenuOffersWhatIsKnownAndSet)
{
    struct Case
    {
        const char* name;
        bool update, audioSettings;
        std::vector<std::string> items;
    };

    // An update that is known replaces the label of item 2 but keeps its id. The Audio Settings
    // item appears only when its callback is set.
    const Case cases[] {
        {"plug-in, nothing known",
         false,
         false,
         {"About Tessarin#1", "Check for Updates#2", "---", "Manual#3"}},
        {"update known", true, false, {"About Tessarin#1", "Update available: 1.4.0#2", "---", "Manual#3"}},
        {"standalone",
         false,
         true,
         {"About Tessarin#1", "Check for Updates#2", "---", "Manual#3", "---", "Audio Settings...#4"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Header header;
        std::vector<int> called;
        header->onAbout = [&] { called.push_back (1); };
        header->onCheckForUpdates = [&] { called.push_back (2); };
        header->onManual = [&] { called.push_back (3); };
        if (c.audioSettings)
            header->onAudioSettings = [&] { called.push_back (4); };
        header->setUpdateStatus (c.update, "1.4.0");

        // The click lands at the centre of the 28 px button.
        SyntheticMouse::click (header->helpButton, {14.0f, 14.0f});
        ASSERT_EQ (header->menus.size(), 1u);
        const auto& shown = header->menus.back();
        EXPECT_EQ (describe (shown.menu), c.items);
        EXPECT_EQ (shown.options.getTargetComponent(), &header->helpButton);
        EXPECT_EQ (shown.options.getMinimumWidth(), 160);

        // Ids 0 and 5 match no callback. In the first two cases, 4 also finds no callback to call.
        for (auto result : {0, 1, 2, 3, 4, 5})
            shown.onResult (result);
        EXPECT_EQ (called, c.audioSettings ? (std::vector<int> {1, 2, 3, 4}) : (std::vector<int> {1, 2, 3}));
    }
}

TEST (HeaderBar, UpdateBadgeMarksTheHelpButtonAndRepaintsOnlyOnChange)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    Header header;
    const auto help = header->helpButton.getBounds();
    // The point 5 px in from the help button's right edge and 5 px down from its top, checked
    // against the trace colour within a tolerance of 8.
    const auto badgeCentre = juce::Point<int> (help.getRight() - 8 + 3, help.getY() + 2 + 3);
    const auto badge = juce::Colour (Theme::primaryTrace);

    auto image = ComponentRender::paint (*header);
    EXPECT_FALSE (WidgetTestSupport::near (image.getPixelAt (badgeCentre.x, badgeCentre.y), badge, 8));

    header->setUpdateStatus (true, "1.4.0");
    image = ComponentRender::paint (*header);
    EXPECT_TRUE (WidgetTestSupport::near (image.getPixelAt (badgeCentre.x, badgeCentre.y), badge, 8));

    // Counting starts here, so the repaints caused by the earlier status changes are not counted.
    auto& repaints = WidgetTestSupport::RepaintCounter::installOn (*header);
    header->setUpdateStatus (true, "1.4.0");
    EXPECT_EQ (repaints.count, 0);
    // Only the first call changes the version, so the two calls together cause exactly one
    // repaint.
    header->setUpdateStatus (true, "1.4.1");
    header->setUpdateStatus (true, "1.4.1");
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (header->getLatestVersion(), "1.4.1");
}

TEST (HeaderBar, HoverHintsNameTheButtons)
{
    Header header;
    header->setHintManager (&header.hints);
    // The events are sent to the header with a child as their source, which is how the header
    // learns which button the mouse is over.
    const auto enter = [&] (juce::Component& c) {
        header->mouseEnter (SyntheticMouse::event (c, {5.0f, 5.0f}));
    };
    const auto exit = [&] (juce::Component& c) {
        header->mouseExit (SyntheticMouse::event (c, {5.0f, 5.0f}));
    };
    const auto top = [&]
    {
        const auto& content = header.hints.getTopContent();
        return (content.keys + " / " + content.text).toStdString();
    };

    const std::pair<juce::Component*, const char*> cases[] {
        {&header->presetButton, "CLICK / Preset menu"},
        {&header->snapshotButton, "CLICK | KEY E / Save a PNG of this view"},
        {&header->calibrationButton, "CLICK / Test signal: check the meters"},
        {&header->settingsButton, "CLICK / Analyzer settings"},
        {&header->helpButton, "CLICK / Help menu"}};

    for (const auto& [button, hint] : cases)
    {
        // Each hover adds a single entry at hover priority, and leaving the button removes it
        // again.
        enter (*button);
        EXPECT_EQ (top(), hint);
        EXPECT_EQ (header.hints.getEntries().front().priority, HintManager::hoverPriority);
        exit (*button);
        EXPECT_TRUE (header.hints.getEntries().empty());
    }

    // Straight from one button onto the next: one header hint, the second one's.
    enter (header->snapshotButton);
    // Leaving the snapshot button clears its hint before the next one is added, so only one header
    // entry remains.
    exit (header->snapshotButton);
    enter (header->settingsButton);
    ASSERT_EQ (header.hints.getEntries().size(), 1u);
    EXPECT_EQ (top(), "CLICK / Analyzer settings");
    exit (header->settingsButton);

    // The bar itself, the logo and the divider show nothing.
    header->mouseEnter (SyntheticMouse::event (*header, {500.0f, 20.0f}));
    // No exit follows these calls, so the empty list shows that they never added an entry.
    enter (header->logo);
    enter (header->divider);
    EXPECT_TRUE (header.hints.getEntries().empty());
}

TEST (HeaderBar, ButtonsAndTheLogoCallTheirCallbacksOnlyWhenSet)
{
    Header header;

    // Nothing set: every control is harmless.
    for (auto* button : {&header->snapshotButton, &header->settingsButton})
        SyntheticMouse::click (*button, {14.0f, 14.0f});
    // With no callbacks set, clicking these buttons and firing the logo's own callbacks must cause
    // no harm.
    header->logo.onHotspotClick();
    header->logo.onAnimationToggled (true);

    int snapshots = 0, hotspots = 0;
    std::vector<bool> animations;
    header->onSnapshot = [&] { ++snapshots; };
    header->onLogoHotspotClick = [&] { ++hotspots; };
    header->onLogoAnimationChanged = [&] (bool on) { animations.push_back (on); };

    SyntheticMouse::click (header->snapshotButton, {14.0f, 14.0f});
    header->logo.onHotspotClick();
    header->logo.onAnimationToggled (true);
    header->logo.onAnimationToggled (false);

    EXPECT_EQ (snapshots, 1);
    // The single settings click comes from the first loop, because the settings callback was given
    // to the constructor.
    EXPECT_EQ (header.settingsClicks, 1);
    EXPECT_EQ (header.calibrationCalls, 0);
    SyntheticMouse::click (header->calibrationButton, {14.0f, 14.0f});
    EXPECT_EQ (header.calibrationCalls, 1);
    EXPECT_FALSE (header->calibrationButton.getToggleState()); // a push button, never left lit
    EXPECT_EQ (hotspots, 1);
    EXPECT_EQ (animations, (std::vector<bool> {true, false}));

    // Clicking the button opens the same menu that showPresetMenu opens.
    SyntheticMouse::click (header->presetButton, {14.0f, 14.0f});
    EXPECT_EQ (header->menus.size(), 1u);

    // Without a preset manager the preset button opens nothing and the label stays.
    header->setPresetManager (nullptr);
    // With no preset manager, neither the click nor a label refresh shows a menu, and saving is
    // refused.
    SyntheticMouse::click (header->presetButton, {14.0f, 14.0f});
    header->refreshPresetLabel();
    EXPECT_EQ (header->menus.size(), 1u);
    EXPECT_FALSE (header->savePreset ("Keys"));
}

} // namespace HeaderBarTests

/*
 * Tests the preset manager against a live processor's parameter tree and a plain display ValueTree
 * held by the fixture. The fixture wires the manager's three callbacks to that tree:
 * uiStateProvider hands out a copy, applyUiState merges loaded properties into it and counts the
 * calls, and onParametersLoaded counts parameter loads. Tests write preset files directly or
 * through savePreset, then check listing order, name cleaning, refusal of broken files, the
 * modified flag, deletion and reset.
 */
#include "OfflineHome.h"
#include "core/DisplayStateIds.h"
#include "core/PresetManager.h"
#include "core/TessarinAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class PresetManagerTest : public ::testing::Test
{
protected:
    // The callbacks are set in the constructor body, after every member has been initialised, so
    // the captured ui and counters exist whenever the manager calls them.
    PresetManagerTest()
    {
        manager.uiStateProvider = [this] { return ui.createCopy(); };
        manager.applyUiState = [this] (const juce::ValueTree& state)
        {
            // Copies each property of the incoming tree onto ui and leaves absent properties as
            // they are, so any reset of missing values has to come from the manager.
            for (int i = 0; i < state.getNumProperties(); ++i)
                ui.setProperty (state.getPropertyName (i), state.getProperty (state.getPropertyName (i)),
                                nullptr);
            ++applyCount;
        };
        manager.onParametersLoaded = [this] { ++parametersLoadedCount; };
    }

    juce::File folder() const { return manager.getPresetsFolder(); }

    // Writes straight into the manager's folder, bypassing savePreset, so tests can place
    // malformed or hand-made files.
    juce::File writeFile (const juce::String& fileName, const juce::String& text) const
    {
        auto file = folder().getChildFile (fileName);
        file.replaceWithText (text);
        return file;
    }

    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (const auto& info : manager.getPresetList())
            names.add (info.name);
        return names;
    }

    // Reads the plain, denormalised value that the tree holds for id.
    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    // Takes a plain value and converts it, since setValueNotifyingHost expects a normalised 0..1
    // value.
    void setPlain (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    OfflineHome home; // before the processor: its services read the settings
    TessarinAudioProcessor processor;
    // Starts from the default display state, which the reset and broken-file tests compare
    // against.
    juce::ValueTree ui {makeDefaultDisplayState()};
    int applyCount = 0;
    int parametersLoadedCount = 0;
    // Declared last so that processor.parameters exists when the manager is built on it.
    PresetManager manager {processor.parameters};
};
} // namespace

TEST_F (PresetManagerTest, FolderLivesInTheUsersApplicationData)
{
    EXPECT_TRUE (folder().isDirectory());
    EXPECT_TRUE (folder().isAChildOf (home.path()));
    // The folder ends in vendor and product folders and then Presets; with nothing loaded, the
    // name is Init and nothing counts as modified.
    EXPECT_TRUE (folder().getFullPathName().endsWith ("Kestrelfen/Tessarin/Presets"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_FALSE (manager.isModified());
}

// Only regular .xml files are listed, named without the extension and sorted by code point, so
// upper-case A comes before lower-case a; the text file and the folder named folder.xml are
// skipped.
TEST_F (PresetManagerTest, ListsOnlyXmlFilesInCodePointOrder)
{
    EXPECT_TRUE (manager.getPresetList().isEmpty());
    writeFile ("b.xml", "<Preset/>");
    writeFile ("A.xml", "<Preset/>");
    writeFile ("a.xml", "<Preset/>");
    writeFile ("notes.txt", "text");
    folder().getChildFile ("folder.xml").createDirectory();

    EXPECT_EQ (listedNames(), juce::StringArray ({"A", "a", "b"}));
}

TEST_F (PresetManagerTest, SaveAndLoadRoundTripParametersAndDisplay)
{
    setPlain ("gain", -12.0f);
    setPlain ("testSignalEnable", 1.0f);
    ui.setProperty (DisplayStateIds::viewMode, 2, nullptr);
    ui.setProperty (DisplayStateIds::fftOrder, 15, nullptr);

    // Saving names the current state after the preset and clears the modified flag.
    ASSERT_TRUE (manager.savePreset ("Bright"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Bright");
    EXPECT_FALSE (manager.isModified());

    const auto text = folder().getChildFile ("Bright.xml").loadFileAsString();
    EXPECT_TRUE (text.contains ("<Preset>"));
    EXPECT_TRUE (text.contains ("<Parameters>"));
    EXPECT_TRUE (text.contains ("<Display "));

    // Every saved value is moved back and the display tree is replaced, so the load below has
    // something to restore.
    setPlain ("gain", 0.0f);
    setPlain ("testSignalEnable", 0.0f);
    ui = makeDefaultDisplayState();
    EXPECT_TRUE (manager.isModified());

    const auto presets = manager.getPresetList();
    ASSERT_EQ (presets.size(), 1);
    // Loading applies the parameters, the test-signal switch among them, and the display
    // properties, fires onParametersLoaded once and takes the preset's name.
    ASSERT_TRUE (manager.loadPreset (presets[0]));
    EXPECT_FLOAT_EQ (value ("gain"), -12.0f);
    EXPECT_FLOAT_EQ (value ("testSignalEnable"), 1.0f) << "presets restore the test signal too";
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::viewMode]), 2);
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::fftOrder]), 15);
    EXPECT_EQ (parametersLoadedCount, 1);
    EXPECT_EQ (manager.getCurrentPresetName(), "Bright");
    EXPECT_FALSE (manager.isModified());
}

TEST_F (PresetManagerTest, NamesAreTrimmedAndCannotLeaveThePresetFolder)
{
    struct Case
    {
        const char* name;
        bool saved;
    };
    // Names with separators or parent steps are still saved, under a name inside the folder; blank
    // names, .. and / are refused.
    const Case cases[] = {{"  Warm Mix  ", true},
                          {"../escape", true},
                          {"a/b", true},
                          {"back\\slash", true},
                          {"/etc/passwd", true},
                          {"   ", false},
                          {"", false},
                          {"..", false},
                          {"/", false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (manager.savePreset (c.name), c.saved);
        if (c.saved)
        {
            // The stored name must have no separators and no outer spaces, and must match a file
            // directly inside the folder.
            const auto current = manager.getCurrentPresetName();
            EXPECT_FALSE (current.containsAnyOf ("/\\"));
            EXPECT_EQ (current, current.trim());
            EXPECT_TRUE (folder().getChildFile (current + ".xml").existsAsFile());
        }
    }

    // Nothing was written anywhere but directly inside the preset folder.
    for (const auto& file : home.path().findChildFiles (juce::File::findFiles, true, "*.xml"))
        EXPECT_EQ (file.getParentDirectory(), folder()) << file.getFullPathName();
    // Outer spaces are trimmed from the saved file name too.
    EXPECT_TRUE (folder().getChildFile ("Warm Mix.xml").existsAsFile());
}

TEST_F (PresetManagerTest, BrokenFilesAreRefusedAndApplyNothing)
{
    // A known gain and name are set first, then a non-XML file and a file without a Parameters
    // element are tried; each load must fail before anything is applied.
    setPlain ("gain", -3.0f);
    manager.setCurrentPresetName ("Mine");

    const auto notXml = writeFile ("broken.xml", "this is { not xml");
    const auto noParameters = writeFile ("noparams.xml", "<Preset><Display viewMode=\"2\"/></Preset>");

    for (const auto& file : {notXml, noParameters})
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_FALSE (manager.loadPreset ({file.getFileNameWithoutExtension(), file}));
        EXPECT_FLOAT_EQ (value ("gain"), -3.0f);
        // viewMode is still the default 0, so the Display element of noparams.xml was not applied
        // either.
        EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::viewMode]), 0);
        EXPECT_EQ (manager.getCurrentPresetName(), "Mine");
        // Neither callback ran, so the refusal comes before any part of the preset is applied.
        EXPECT_EQ (applyCount, 0);
        EXPECT_EQ (parametersLoadedCount, 0);
    }
}

TEST_F (PresetManagerTest, MissingSpectrumSettingsKeepThePresentOnes)
{
    // The file carries only a gain and two display properties; absent spectrum settings such as
    // fftOrder keep their current value, while other absent display values return to their
    // defaults.
    ui.setProperty (DisplayStateIds::fftOrder, 15, nullptr);
    ui.setProperty (DisplayStateIds::smoothing, 3, nullptr);
    const auto file =
        writeFile ("partial.xml", "<Preset><Parameters><PARAM id=\"gain\" value=\"-6\"/></Parameters>"
                                  "<Display viewMode=\"1\" smoothing=\"1\"/></Preset>");

    ASSERT_TRUE (manager.loadPreset ({"partial", file}));
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::fftOrder]), 15) << "absent from the file: kept";
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::smoothing]), 1) << "present in the file: applied";
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::viewMode]), 1);
    EXPECT_EQ (static_cast<int> (ui[DisplayStateIds::channelMode]), 0) << "absent non-spectrum values reset";
    EXPECT_FALSE (manager.isModified()) << "a freshly loaded preset is not modified";
}

// Any parameter or display change since the last load or naming sets the flag;
// setCurrentPresetName takes a fresh baseline.
TEST_F (PresetManagerTest, ModifiedFlagFollowsParametersAndUiState)
{
    // An empty Parameters element is still accepted; only a missing one is refused.
    const auto file = writeFile ("p.xml", "<Preset><Parameters/><Display/></Preset>");
    ASSERT_TRUE (manager.loadPreset ({"p", file}));
    EXPECT_FALSE (manager.isModified());

    setPlain ("dryWet", 50.0f);
    EXPECT_TRUE (manager.isModified()) << "any parameter move counts, even with the UI unchanged";

    manager.setCurrentPresetName ("p");
    EXPECT_FALSE (manager.isModified());
    ui.setProperty (DisplayStateIds::viewMode, 1, nullptr);
    EXPECT_TRUE (manager.isModified());
}

// Deleting the current preset's file renames the state Init but leaves the parameters alone;
// deleting a missing file, a folder or an empty info returns false.
TEST_F (PresetManagerTest, DeletingTheCurrentPresetNamesTheStateInit)
{
    setPlain ("gain", -9.0f);
    ASSERT_TRUE (manager.savePreset ("Gone"));
    const auto presets = manager.getPresetList();
    ASSERT_EQ (presets.size(), 1);

    EXPECT_TRUE (manager.deletePreset (presets[0]));
    EXPECT_FALSE (presets[0].file.exists());
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_FLOAT_EQ (value ("gain"), -9.0f);

    EXPECT_FALSE (manager.deletePreset (presets[0])) << "already gone";
    EXPECT_FALSE (manager.deletePreset ({"folder", folder()}));
    EXPECT_FALSE (manager.deletePreset ({}));
}

// Every ranged parameter returns to its default, the display tree to the default state and the
// name to Init.
TEST_F (PresetManagerTest, ResetRestoresDefaultsAndNamesInit)
{
    setPlain ("gain", -20.0f);
    setPlain ("dryWet", 10.0f);
    setPlain ("testSignalEnable", 1.0f);
    ui.setProperty (DisplayStateIds::viewMode, 2, nullptr);
    manager.setCurrentPresetName ("Something");

    manager.resetToDefaults();
    EXPECT_FLOAT_EQ (value ("gain"), 0.0f);
    EXPECT_FLOAT_EQ (value ("dryWet"), 100.0f);
    EXPECT_FLOAT_EQ (value ("testSignalEnable"), 0.0f);
    // Checks every parameter in normalised units, not just the three moved above.
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            EXPECT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
        }
    }
    EXPECT_TRUE (ui.isEquivalentTo (makeDefaultDisplayState()));
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_FALSE (manager.isModified());
}

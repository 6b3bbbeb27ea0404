#pragma once

#include "core/PresetInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** Lists, loads, saves and deletes the user's presets (one XML file each: "Preset" holding
    "Parameters" and "Display"), and tracks the current preset's name and whether the state
    has moved away from it. Owned by the editor; message thread, except the parameter
    callback, which may come from any thread. */
class PresetManager : private juce::AudioProcessorParameter::Listener
{
public:
    /** Returns the current UI state as a "Display" tree. Bound by the editor. */
    std::function<juce::ValueTree()> uiStateProvider;

    /** Applies a "Display" tree to the UI. Bound by the editor. */
    std::function<void (const juce::ValueTree&)> applyUiState;

    /** Called after a preset replaced the parameter state. Bound by the editor. */
    std::function<void()> onParametersLoaded;

    /** Listens to every parameter of the tree's processor and creates the preset folder. */
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterTree);
    ~PresetManager() override;

    /** The folder the presets live in: "Presets" beside the settings file
        (Kestrelfen/Tessarin/Presets in the user's application-data folder). */
    static juce::File getDefaultPresetsFolder();

    const juce::File& getPresetsFolder() const { return presetsFolder; }

    /** Every "*.xml" file directly in the preset folder, sorted by name in code-point order. */
    juce::Array<PresetInfo> getPresetList() const;

    /** Applies a preset file. A file that is not XML or has no valid "Parameters" is refused
        whole: nothing changes and the result is false. */
    bool loadPreset (const PresetInfo& info);

    /** Writes the current parameters and UI state under `makeLegalName` of the name; the file
        always lies directly in the preset folder. False when nothing usable is left of the
        name or the file cannot be written (then nothing changes). */
    bool savePreset (const juce::String& name);

    /** The name a preset is saved under: trimmed, without the characters a file name cannot
        hold, trimmed again; empty when nothing usable is left (dots alone count as nothing). */
    static juce::String makeLegalName (const juce::String& name);

    /** Deletes a preset file; deleting the current preset names the state "Init". */
    bool deletePreset (const PresetInfo& info);

    /** Every parameter and the UI back to their defaults, named "Init". */
    void resetToDefaults();

    /** Names the present state (empty means "Init") and makes it the unmodified baseline. */
    void setCurrentPresetName (const juce::String& name);

    juce::String getCurrentPresetName() const { return currentName; }

    /** True after any parameter change since the last load, save, reset or naming, or when
        the UI state differs from the one at that moment. */
    bool isModified() const;

    static constexpr const char* initName = "Init";

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    juce::ValueTree currentUiStateOrDefault() const;
    juce::File fileForName (const juce::String& legalName) const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::String currentName {initName};
    juce::File presetsFolder;
    // Written by whichever thread changes a parameter (the host may automate on the audio
    // thread), read on the message thread; a lone flag, so relaxed ordering is enough.
    std::atomic<bool> modified {false};
    juce::ValueTree baseline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

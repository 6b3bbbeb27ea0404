/*
 * Manages preset files in a Presets folder beside the settings file. Each file holds the parameter
 * state and a Display tree. Loading replaces the parameters, calls onParametersLoaded, applies the
 * UI state through applyUiState, then records a baseline. A preset counts as modified once any
 * host parameter changes, which the listener on every parameter records in an atomic flag. It also
 * counts as modified when uiStateProvider's tree no longer matches the baseline. Saving, loading,
 * resetting and renaming all clear the flag and reset the baseline.
 */
#include "core/PresetManager.h"

#include "core/DisplayStateIds.h"
#include "core/SettingsStore.h"

namespace
{
const juce::Identifier presetRootType {"Preset"};

/** The UI state a preset file describes: the defaults overridden by the file's "Display",
    without the optional spectrum settings the file leaves out. */
juce::ValueTree uiStateFromPreset (const juce::XmlElement& root)
{
    // Starting from the defaults means a property the file lacks is reset rather than left as it
    // was.
    auto uiState = makeDefaultDisplayState();
    const auto* displayXml = root.getChildByName (DisplayStateIds::type);
    if (displayXml == nullptr)
        return uiState;

    const auto fromFile = juce::ValueTree::fromXml (*displayXml);
    // Every property in the file is copied, including names the defaults do not have.
    for (int i = 0; i < fromFile.getNumProperties(); ++i)
    {
        const auto name = fromFile.getPropertyName (i);
        uiState.setProperty (name, fromFile.getProperty (name), nullptr);
    }

    for (const auto& optional : DisplayStateIds::optionalSpectrumProperties)
        if (!fromFile.hasProperty (optional))
            uiState.removeProperty (optional, nullptr);

    return uiState;
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree)
    : parameters (parameterTree)
    , presetsFolder (getDefaultPresetsFolder())
    , baseline (makeDefaultDisplayState())
{
    presetsFolder.createDirectory();
    // The manager listens to every parameter, not just the processing six, so any change marks the
    // preset modified.
    for (auto* parameter : parameters.processor.getParameters())
        parameter->addListener (this);
}

PresetManager::~PresetManager()
{
    for (auto* parameter : parameters.processor.getParameters())
        parameter->removeListener (this);
}

juce::File PresetManager::getDefaultPresetsFolder()
{
    // Beside the settings file, so the two can never drift apart.
    return SettingsStore::getSettingsFolder().getChildFile ("Presets");
}

juce::Array<PresetInfo> PresetManager::getPresetList() const
{
    juce::Array<PresetInfo> presets;
    // The search is not recursive, and only files ending in .xml are listed.
    for (const auto& file : presetsFolder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        presets.add ({file.getFileNameWithoutExtension(), file});

    // Code-point order, so upper-case names come before lower-case ones on every platform.
    std::sort (presets.begin(), presets.end(),
               [] (const PresetInfo& a, const PresetInfo& b) { return a.name.compare (b.name) < 0; });
    return presets;
}

bool PresetManager::loadPreset (const PresetInfo& info)
{
    const auto root = juce::XmlDocument::parse (info.file);
    if (root == nullptr)
        return false;

    // The parameters are found as the child named after the parameter tree's own type.
    const auto* parametersXml = root->getChildByName (parameters.state.getType());
    if (parametersXml == nullptr)
        return false;

    const auto parameterState = juce::ValueTree::fromXml (*parametersXml);
    if (!parameterState.isValid())
        return false;

    // Everything in the file is applied, or nothing: a preset without parameters would
    // otherwise take the preset's name while the sound stays as it was.
    parameters.replaceState (parameterState);
    // The parameters are replaced first, then the callback runs, then the UI state is applied.
    if (onParametersLoaded)
        onParametersLoaded();

    const auto uiState = uiStateFromPreset (*root);
    if (applyUiState)
        applyUiState (uiState);

    // The UI keeps its present spectrum settings where the file has none, so the state it
    // now shows (not the partial tree applied) is what counts as unmodified.
    baseline = uiStateProvider ? uiStateProvider() : uiState;
    currentName = info.name;
    modified.store (false, std::memory_order_relaxed);
    return true;
}

juce::File PresetManager::fileForName (const juce::String& legalName) const
{
    return presetsFolder.getChildFile (legalName + ".xml");
}

juce::String PresetManager::makeLegalName (const juce::String& name)
{
    // createLegalFileName removes path separators, so the name cannot leave the folder.
    const auto legalName = juce::File::createLegalFileName (name.trim()).trim();
    // Names made only of dots, such as "." or "..", become empty, which savePreset rejects.
    return legalName.containsOnly (".") ? juce::String() : legalName;
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto legalName = makeLegalName (name);
    if (legalName.isEmpty())
        return false;

    const auto file = fileForName (legalName);
    // This check ensures the file lands directly in the presets folder.
    if (file.getParentDirectory() != presetsFolder)
        return false;

    const auto parameterState = parameters.copyState();
    const auto uiState = currentUiStateOrDefault();

    juce::XmlElement root (presetRootType);
    // Without parameter XML nothing is written. A missing UI part only leaves the Display child
    // out.
    if (auto parametersXml = parameterState.createXml())
        root.addChildElement (parametersXml.release());
    else
        return false;
    if (auto uiXml = uiState.createXml())
        root.addChildElement (uiXml.release());

    presetsFolder.createDirectory();
    // An existing preset of the same name is overwritten.
    if (!root.writeTo (file))
        return false;

    currentName = legalName;
    baseline = uiState;
    modified.store (false, std::memory_order_relaxed);
    return true;
}

bool PresetManager::deletePreset (const PresetInfo& info)
{
    if (info.file.getFullPathName().isEmpty() || !info.file.existsAsFile())
        return false;
    if (!info.file.deleteFile())
        return false;

    // Deleting the current preset returns the name to initName. The parameter-modified flag is
    // left as it was.
    if (info.name == currentName)
    {
        currentName = initName;
        baseline = currentUiStateOrDefault();
    }
    return true;
}

void PresetManager::resetToDefaults()
{
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    const auto uiState = makeDefaultDisplayState();
    if (applyUiState)
        applyUiState (uiState);

    currentName = initName;
    baseline = uiState;
    modified.store (false, std::memory_order_relaxed);
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    // An empty name falls back to initName.
    currentName = name.isEmpty() ? juce::String (initName) : name;
    if (uiStateProvider)
        baseline = uiStateProvider();
    modified.store (false, std::memory_order_relaxed);
}

bool PresetManager::isModified() const
{
    if (modified.load (std::memory_order_relaxed))
        return true;
    // Without a provider or a baseline, only parameter changes count as modifications.
    if (!uiStateProvider || !baseline.isValid())
        return false;
    return !uiStateProvider().isEquivalentTo (baseline);
}

void PresetManager::parameterValueChanged (int, float)
{
    // This runs for any parameter and may come from whichever thread changed it, so the flag is
    // atomic.
    modified.store (true, std::memory_order_relaxed);
}

juce::ValueTree PresetManager::currentUiStateOrDefault() const
{
    // Without a provider, the defaults stand in for the UI state.
    return uiStateProvider ? uiStateProvider() : makeDefaultDisplayState();
}

#include "ui/shell/StandaloneAudioSettings.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// The app's window switches to the system's title bar, which hides the framework's own
// "Options" button: the header's menu is then the way to the device settings.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

bool showStandaloneAudioSettings()
{
    // Finds the app's window among the desktop's windows; none outside the Standalone app.
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
    {
        holder->showAudioSettingsDialog();
        return true;
    }

    return false;
}

#include "core/TessarinAudioProcessor.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

// The processor's one reach into the editor, kept on the editor's side: the audio library
// (core and below) then links without the UI library, which the layer check relies on.
juce::AudioProcessorEditor* TessarinAudioProcessor::createEditor()
{
    if (analytics != nullptr)
        analytics->trackEvent (AnalyticsEvent {"editor_opened", {}});

    return new TessarinAudioProcessorEditor (*this);
}

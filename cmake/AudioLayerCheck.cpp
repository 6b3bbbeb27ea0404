// Linked from every object of the audio library and nothing of the UI library (Product.cmake):
// a call from audio code into UI code leaves a symbol that nothing here defines, and the link
// fails. Never run.

#include "core/TessarinAudioProcessor.h"

// The one reach upwards: the processor's editor factory, which the UI library defines.
juce::AudioProcessorEditor* TessarinAudioProcessor::createEditor()
{
    return nullptr;
}

int main()
{
    return 0;
}

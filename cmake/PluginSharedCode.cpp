// The plug-in's shared-code library takes everything from the product's libraries
// (TessarinProduct). With JUCE 8 the plug-in client module gives it no source of its own, and CMake
// wants one for every library: this file is that source.

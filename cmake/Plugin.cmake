# The VST3 plug-in and the Standalone app. juce_add_plugin's shared-code library (the target
# Tessarin) compiles only the plug-in client's own sources, with the client's definitions, and
# links the product's libraries (TessarinProduct, with the JUCE modules under it) compiled once for
# everything in this folder; both formats link it.

# JUCE 8 links its plug-in client module into the shared code, and through the module's
# dependencies the sources of every module under it, which TessarinJuce has compiled already: a
# second copy of them would be linked beside the first. The shared code takes the modules from
# TessarinProduct instead, as it does with JUCE 7, which links the client's own parts only.
if (TARGET juce_audio_plugin_client)
    set_property (TARGET juce_audio_plugin_client PROPERTY INTERFACE_LINK_LIBRARIES "")
endif()

juce_add_plugin (Tessarin
    PRODUCT_NAME "Tessarin"
    COMPANY_NAME "Kestrelfen"
    VERSION "${PROJECT_VERSION}"
    PLUGIN_MANUFACTURER_CODE KsFn
    PLUGIN_CODE tSrn
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources (Tessarin PRIVATE "${PROJECT_SOURCE_DIR}/cmake/PluginSharedCode.cpp")
target_link_libraries (Tessarin PRIVATE TessarinProduct juce::juce_recommended_warning_flags)

# Where the JUCE modules carry the tests' VST3 hosting (juce-modules/CMakeLists.txt), the VST3
# SDK's definitions are already in them: the wrapper then takes the SDK's headers only.
if (TESSARIN_JUCE_HAS_TEST_HOSTING AND TARGET Tessarin_VST3)
    target_compile_definitions (Tessarin_VST3 PRIVATE JUCE_PLUGINHOST_VST3=1)
endif()

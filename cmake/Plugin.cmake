# The VST3 plug-in and the Standalone app. Both wrap the same processor, whose sources come from
# SharedCode (an INTERFACE target, so they compile here with the plug-in client's definitions).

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

# Link-time optimisation only for what ships: on the test and benchmark binaries it would
# multiply build time and memory for no benefit.
target_link_libraries (Tessarin PRIVATE SharedCode PUBLIC juce::juce_recommended_lto_flags)

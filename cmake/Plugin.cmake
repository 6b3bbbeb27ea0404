# The VST3 plug-in and the Standalone app. juce_add_plugin's shared-code library (the target
# Tessarin) compiles JUCE's modules and the product's sources with the plug-in client's definitions
# and link-time optimisation; both formats link it.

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

target_sources (Tessarin PRIVATE ${TESSARIN_SOURCES})

# Link-time optimisation only for what ships: on the test and benchmark binaries it would
# multiply build time and memory for no benefit. A developer's build that relinks the plug-in
# often may switch it off (TESSARIN_PLUGIN_LTO=OFF).
option (TESSARIN_PLUGIN_LTO "Link the plug-in and the app with link-time optimisation" ON)
target_link_libraries (Tessarin
    PRIVATE ${TESSARIN_JUCE_MODULES} TessarinJuceConfig TessarinSourceConfig juce::juce_recommended_warning_flags)
if (TESSARIN_PLUGIN_LTO)
    target_link_libraries (Tessarin PUBLIC juce::juce_recommended_lto_flags)
endif()

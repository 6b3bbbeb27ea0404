# The resource table (BinaryData): the three JetBrains Mono faces, the themes' background
# pictures, the logo icon and a note. The fonts are not committed: they come from Debian's
# fonts-jetbrains-mono package (installed by .ci/setup) and are read from its folder when
# the project is configured.

set (TESSARIN_FONT_FOLDER "/usr/share/fonts/truetype/jetbrains-mono"
     CACHE PATH "Folder holding JetBrainsMono-Regular.ttf, -Bold.ttf and -Light.ttf")

set (TESSARIN_FONT_FILES)
# In the order of the resource names, as the table lists them.
foreach (face IN ITEMS Bold Light Regular)
    set (font_file "${TESSARIN_FONT_FOLDER}/JetBrainsMono-${face}.ttf")
    if (NOT EXISTS "${font_file}")
        message (FATAL_ERROR "Missing ${font_file}: install fonts-jetbrains-mono (.ci/setup) "
                             "or point TESSARIN_FONT_FOLDER at a folder holding it")
    endif()
    list (APPEND TESSARIN_FONT_FILES "${font_file}")
endforeach()

set (TESSARIN_RESOURCE_FILES
     ${TESSARIN_FONT_FILES}
     "${PROJECT_SOURCE_DIR}/resources/README.md"
     "${PROJECT_SOURCE_DIR}/resources/christmas-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/corvalune-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/dnb-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/halloween-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/hiphop-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/logo-icon.svg"
     "${PROJECT_SOURCE_DIR}/resources/synthwave-bg.svg"
     "${PROJECT_SOURCE_DIR}/resources/techno-bg.svg")

juce_add_binary_data (TessarinResources
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES ${TESSARIN_RESOURCE_FILES})

# The plug-in is a shared module, so the table must be position-independent.
set_target_properties (TessarinResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

# juceaide's generated sources only depend on the list of names; make an edited picture
# or an updated font package regenerate them too.
add_custom_command (OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_TessarinResources/JuceLibraryCode/BinaryData1.cpp"
                    APPEND DEPENDS ${TESSARIN_RESOURCE_FILES})

# Product.cmake links the table into the product library and the plug-in.

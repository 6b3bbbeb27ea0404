#pragma once

#include "ui/look/SkinBackground.h"

/** Puts the process-wide background picture's settings (mode, file, opacity, animation) back
    as they were and drops what was loaded, so a test that changes them cannot change what
    later tests paint. Message thread. */
class ScopedSkinSettings
{
public:
    ScopedSkinSettings() = default;

    ~ScopedSkinSettings()
    {
        skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
        skin.setAnimate (savedAnimate);
        skin.releaseResources();
    }

private:
    SkinBackground& skin = SkinBackground::instance();
    const int savedMode = skin.getMode();
    const juce::String savedPath = skin.getPath();
    const float savedOpacity = skin.getOpacity();
    const bool savedAnimate = skin.getAnimate();

    JUCE_DECLARE_NON_COPYABLE (ScopedSkinSettings)
};

#pragma once

#include "ScopedThemeState.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

/** Shows a theme's built-in background picture (still, at 60 % opacity) behind every panel
    for the life of the object, then restores the skin and the theme. Message thread. */
struct ScopedSkinPicture
{
    explicit ScopedSkinPicture (int themeId = Theme::synthWave)
    {
        Theme::applyTheme (themeId);
        skin.setBackground (SkinBackground::themeDefault, {}, 0.6f);
        skin.setAnimate (false);
    }

    ~ScopedSkinPicture()
    {
        skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
        skin.setAnimate (savedAnimate);
        skin.releaseResources();
    }

    SkinBackground& skin = SkinBackground::instance();
    const int savedMode = skin.getMode();
    const juce::String savedPath = skin.getPath();
    const float savedOpacity = skin.getOpacity();
    const bool savedAnimate = skin.getAnimate();
    ScopedThemeState restoreTheme;
};

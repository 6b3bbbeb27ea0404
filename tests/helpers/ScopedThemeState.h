#pragma once

#include "ui/look/Theme.h"

/** Puts the process-wide theme and text scale back as they were, so a test that applies a
    theme cannot change what later tests (or the initial-state checks) see. */
class ScopedThemeState
{
public:
    ScopedThemeState() = default;

    ~ScopedThemeState()
    {
        Theme::applyTheme (savedId);
        Theme::setTextScale (savedScale);
    }

private:
    int savedId = Theme::currentThemeId;
    float savedScale = Theme::textScale;
};

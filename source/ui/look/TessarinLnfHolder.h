#pragma once

#include "ui/look/TessarinLookAndFeel.h"

#include <memory>

/** Owns the process's one `TessarinLookAndFeel` and keeps it installed as the framework's
    default look and feel for as long as it lives. Message thread. */
struct TessarinLnfHolder
{
    /** Themes the look and feel with the current colours and installs it as the default. */
    TessarinLnfHolder();

    /** Uninstalls the look and feel before it is destroyed. */
    ~TessarinLnfHolder();

    TessarinLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (TessarinLnfHolder)
};

/** The shared holder: the living one while any pointer to it is held, else a new one.
    Editors and pending dialogs keep their pointer for as long as they need the look, so
    it is released with the last of them. Message thread (safe from any thread). */
std::shared_ptr<TessarinLnfHolder> getSharedLnfHolder();

#pragma once

#include <X11/Xlib.h>
// X names an event type KeyPress; in the tests it is always JUCE's class.
#undef KeyPress

#include <cstdlib>

/** Readies the process for tests that need a real window (scripts/test.sh runs them under Xvfb).
    Returns false where no display exists, so the test can skip.

    A host keeps X errors from ending the process; a bare display without a window manager lacks
    atoms that the window code asks for, so errors are ignored here as a host would. */
inline bool prepareRealDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;

    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}

#pragma once

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
// X names an event type KeyPress; in the tests it is always JUCE's class.
#undef KeyPress

#include <cstdlib>
#include <functional>

namespace RealDisplayDetail
{
/** A connection of the tests' own, held to the end of the run. The focus is looked at and taken
    through it, as a window manager does, so that no round trip on the framework's connection
    reads the framework's focus events into its queue, where nothing would hand them on until
    some later event arrived. */
inline Display* ownConnection()
{
    static Display* const display = XOpenDisplay (nullptr);
    return display;
}

inline ::Window windowOf (const juce::ComponentPeer& peer)
{
    return (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
}
} // namespace RealDisplayDetail

/** Readies the process for tests that need a real window (scripts/test.sh runs them under Xvfb).
    Returns false where no display exists or none answers (a stale DISPLAY), so the test can
    skip.

    A host keeps X errors from ending the process; a bare display without a window manager lacks
    atoms that the window code asks for, so errors are ignored here as a host would. */
inline bool prepareRealDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0 || RealDisplayDetail::ownConnection() == nullptr)
        return false;

    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}

/** Whether the window of `peer` holds the display's keyboard focus now. */
inline bool holdsDisplayFocus (const juce::ComponentPeer& peer)
{
    auto* display = RealDisplayDetail::ownConnection();
    if (display == nullptr)
        return false;

    ::Window focused = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focused, &revertTo);
    return focused == RealDisplayDetail::windowOf (peer);
}

/** Runs the message loop until `condition` holds while the window of `peer` holds the display's
    keyboard focus; returns false when the two never hold together within the timeout.

    The display may be shared: ctest runs the on-screen suites in processes of their own, in
    parallel, on one Xvfb. Every window that opens takes the focus, and without a window manager
    nothing hands it back when that window goes. The window is given it back, as a window
    manager gives it on a click into the window, and the framework then gives it to the
    component that had it when it went. Only a window that has lost the focus is given it back,
    so a component that should have been given the focus and was not is still seen. */
inline bool pumpMessagesWithFocusUntil (juce::ComponentPeer& peer, const std::function<bool()>& condition,
                                        int timeoutMs)
{
    return pumpMessagesUntil (
        [&]
        {
            if (holdsDisplayFocus (peer))
                return condition();

            if (auto* display = RealDisplayDetail::ownConnection())
            {
                XSetInputFocus (display, RealDisplayDetail::windowOf (peer), RevertToParent, CurrentTime);
                XFlush (display);
            }
            return false;
        },
        timeoutMs);
}

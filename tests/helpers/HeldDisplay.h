#pragma once

// Xlib's display, named without its headers, whose macros would reach the files that include this.
struct _XDisplay;

/** Holds a connection to the X display that DISPLAY names, if any, from construction to
    destruction.

    An X server that loses its last client resets itself and refuses connections while it does.
    ctest runs each suite in a process of its own, several at once on one Xvfb, so a process
    that starts as the others' last connections close would find no display. The connection is
    opened before the framework opens its own, waiting out such a reset, and then keeps the
    server from resetting under this process. */
class HeldDisplay
{
public:
    HeldDisplay();
    ~HeldDisplay();

    HeldDisplay (const HeldDisplay&) = delete;
    HeldDisplay& operator= (const HeldDisplay&) = delete;

private:
    _XDisplay* display = nullptr;
};

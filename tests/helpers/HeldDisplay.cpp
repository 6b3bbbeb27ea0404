#include "HeldDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

HeldDisplay::HeldDisplay()
{
    const auto* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return;

    // A reset takes milliseconds; a display that stays away for a second is not there (a stale
    // DISPLAY), and the tests that need it find that out themselves.
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts && display == nullptr; ++attempt)
    {
        display = XOpenDisplay (name);
        if (display == nullptr)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

HeldDisplay::~HeldDisplay()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

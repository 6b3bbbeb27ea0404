#pragma once

#include <juce_core/juce_core.h>

/** What the editor hands to the desktop: a web page to the default browser, a written file
    to the system's file browser. The editor and its panels reach the desktop only through
    this, so tests and CI put a recording stand-in in its place and never start a browser or
    a file manager. Message thread.
*/
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    /** Opens the page (its whole address: query and fragment included) in the default browser.
        A browser that cannot be started is ignored. */
    virtual void openWebPage (const juce::URL& page) = 0;

    /** Shows the file in the system's file browser (selected where the system can). */
    virtual void revealFile (const juce::File& file) = 0;

    /** The real desktop: `juce::URL::launchInDefaultBrowser` and `juce::File::revealToUser`.
        Lives as long as the process. */
    static DesktopServices& system();
};

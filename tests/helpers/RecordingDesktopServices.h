#pragma once

#include "ui/shell/DesktopServices.h"

#include <vector>

/** Desktop services that only remember what they were asked: no browser or file manager
    starts during a test. */
class RecordingDesktopServices : public DesktopServices
{
public:
    /** Whole addresses, as a browser would get them. */
    void openWebPage (const juce::URL& page) override { openedPages.push_back (page.toString (true)); }
    void revealFile (const juce::File& file) override { revealedFiles.push_back (file); }

    std::vector<juce::String> openedPages;
    std::vector<juce::File> revealedFiles;
};

#include "ui/shell/DesktopServices.h"

namespace
{
class SystemDesktopServices final : public DesktopServices
{
public:
    void openWebPage (const juce::URL& page) override
    {
        // Nothing to tell the user when no browser starts: the address is on the about panel.
        [[maybe_unused]] const auto launched = page.launchInDefaultBrowser();
    }

    void revealFile (const juce::File& file) override { file.revealToUser(); }
};
} // namespace

DesktopServices& DesktopServices::system()
{
    static SystemDesktopServices instance;
    return instance;
}

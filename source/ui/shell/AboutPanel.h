#pragma once

#include "ui/look/PillButton.h"
#include "ui/shell/DesktopServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The card that "About Tessarin" opens over the editor: the logo, the product name,
    "Spectrum Analyzer", the version line, a link to the maker's web site, two credit lines and
    a "Close" pill. It sits on the editor's backdrop; opening and closing are the editor's.

    The labels, the link and the pill keep the theme colours current when the panel was built;
    `paint` draws in the colours current at paint time. The link opens its page through the
    given desktop services. Message thread.
*/
class AboutPanel : public juce::Component
{
public:
    static constexpr int defaultWidth = 360;
    static constexpr int defaultHeight = 300;

    /** `versionText` is the whole version line ("Version 1.3.8"); `desktop` must outlive the
        panel. */
    AboutPanel (const juce::String& versionText, DesktopServices& desktop);
    ~AboutPanel() override;

    /** Called by "Close" and by plain Escape or Return; set by the editor. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Plain Escape or Return (no Shift, Ctrl or Alt) calls `onClose` and is consumed, also
        when `onClose` is unset; every other key is left to the parent. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** The line between the version and the link, as last laid out; empty when the layout
        left it no pixel. */
    juce::Rectangle<int> getSeparator() const noexcept { return separator; }

    /** The logo drawing; null when its SVG did not parse. */
    const juce::Drawable* getLogo() const noexcept { return logo.get(); }

    /** A web link that opens its page through the desktop services instead of starting the
        browser itself. */
    class Link : public juce::HyperlinkButton
    {
    public:
        Link (const juce::String& linkText, const juce::URL& target, DesktopServices& desktop);

    protected:
        void clicked() override;

    private:
        // Both overloads, so that neither hides the other.
        void clicked (const juce::ModifierKeys&) override { clicked(); }

        DesktopServices& desktop;
    };

    juce::Label title;
    juce::Label subtitle;
    juce::Label version;
    juce::Label developmentCredit;
    juce::Label visualsCredit;
    Link link;
    PillButton closeButton;

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

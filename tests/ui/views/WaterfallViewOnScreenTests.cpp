#include "MessageLoop.h"
#include "WaterfallViewTestAccess.h"
#include "ui/look/FastPaths.h"
#include "ui/look/OpaqueImageBlit.h"
#include "ui/views/WaterfallView.h"

#include <gtest/gtest.h>

// After every framework header: X's headers define names (None) that they use.
#include "RealDisplay.h"

namespace
{
/** Notes the format of the image each paint of the window goes into. */
struct FormatProbe : public juce::Component
{
    void paint (juce::Graphics& g) override { painted = OpaqueImageBlit::copyTargetFormat (g); }
    juce::Image::PixelFormat painted = juce::Image::UnknownFormat;
};

struct Content : public juce::Component
{
    Content()
    {
        addAndMakeVisible (view);
        addAndMakeVisible (probe);
        setSize (500, 300);
    }

    void resized() override
    {
        view.setBounds (getLocalBounds());
        probe.setBounds (0, 0, 4, 4);
    }

    WaterfallView view;
    FormatProbe probe;
};
} // namespace

// In a real window the history takes the format the window paints into (ARGB where the X server's
// shared images have 32 bits a pixel, as Xvfb's do), so that painting it copies rows.
TEST (WaterfallViewOnScreen, HistoryTakesThePixelFormatOfTheWindow)
{
    if (!prepareRealDisplay())
        GTEST_SKIP() << "needs a display";
    if (!FastPaths::uses (FastPaths::opaqueBlit))
        GTEST_SKIP() << "the window's format is read from the renderer only with the opaque copy";

    juce::DocumentWindow window ("waterfall", juce::Colours::black, 0);
    auto* content = new Content();
    window.setContentOwned (content, true);
    window.setVisible (true);

    const auto& strip = WaterfallViewTestAccess::mainStrip (content->view);
    const auto taken = pumpMessagesUntil (
        [&]
        {
            content->view.repaint();
            return content->probe.painted != juce::Image::UnknownFormat &&
                   strip.getImage().getFormat() == content->probe.painted;
        },
        3000);

    EXPECT_TRUE (taken) << "window paints into " << content->probe.painted << ", history in "
                        << strip.getImage().getFormat();
}

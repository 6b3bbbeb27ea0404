#include "Gallery.h"
#include "SyntheticMouse.h"
#include "core/ParameterIds.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/ColourSwatch.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

// The calibration panel, a colour swatch's call-out and the curve stacking list.

namespace
{
/** A parameter tree of the product's layout, without the processor's services. */
struct ParameterHost : juce::AudioProcessor
{
    using juce::AudioProcessor::processBlock;
    const juce::String getName() const override { return "gallery"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void set (const char* id, float plainValue)
    {
        auto* parameter = parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    juce::AudioProcessorValueTreeState parameters {*this, nullptr, "Parameters",
                                                   TessarinAudioProcessor::createParameterLayout()};
};
} // namespace

GALLERY_RENDER (preferences, CalibrationPanel)
{
    auto look = getSharedLnfHolder();
    ParameterHost host;

    // The panel takes its colours when it is built: one per theme.
    struct Setting
    {
        const char* variant;
        int type;
        float dc;
        bool on;
    };
    for (const auto& setting : {Setting {"sine-dc", 0, -2.5f, true}, Setting {"sweep", 1, 0.0f, true},
                                Setting {"silence-off", 4, 0.0f, false}})
    {
        host.set (ParameterIds::testSignalType, (float) setting.type);
        host.set (ParameterIds::testSignalDcOffset, setting.dc);
        host.set (ParameterIds::testSignalEnable, setting.on ? 1.0f : 0.0f);
        for (auto themeId : {Theme::dark, Theme::light})
        {
            Theme::applyTheme (themeId);
            look->lookAndFeel.applyThemeColours();
            CalibrationPanel panel (host.parameters);
            panel.setSize (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight);
            for (auto scale : {1.0f, 2.0f})
                gallery.paint (panel,
                               juce::String (setting.variant) + (themeId == Theme::dark ? "-dark" : "-light"),
                               scale);
        }
    }
}

GALLERY_RENDER (preferences, ColourSwatchCallOut)
{
    auto look = getSharedLnfHolder();
    juce::Component root;
    root.setComponentID (SkinBackground::contentRootId);
    root.setSize (420, 380);
    ColourSwatch swatch;
    swatch.colour = juce::Colour (0xff3366aa);
    swatch.setBounds (40, 40, 60, 24);
    root.addAndMakeVisible (swatch);

    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        look->lookAndFeel.applyThemeColours();
        root.sendLookAndFeelChange();
        SyntheticMouse::down (swatch, {10.0f, 10.0f});
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (root, themeId == Theme::dark ? "dark" : "light", scale);
        swatch.closeSelector(); // hidden at once; the modal manager deletes it later
    }
}

GALLERY_RENDER (preferences, CurveOrderPanelDrag)
{
    auto look = getSharedLnfHolder();
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    CurveOrderPanel panel (spectrum, &scope);
    panel.setSize (420, 130);
    panel.setVisible (true);
    gallery.themedSet (panel, "idle");

    // "Primary" dragged half way up: swapped with "Secondary", both highlights on its row.
    SyntheticMouse::down (panel, {60.0f, 96.0f});
    SyntheticMouse::drag (panel, {60.0f, 60.0f});
    gallery.themedSet (panel, "dragging");
    SyntheticMouse::up (panel, {60.0f, 60.0f});
}

/*
 * Tests the calibration panel and the ExpectedMeterReading helpers it uses.
 * `ExpectedMeterReading::describe` turns a signal type, level, frequency and DC offset into the
 * text that the meters should show, and `sweepHoldOffsetDb` gives how far below its level a
 * sweep's held spectrum lies. The panel tests build a processor and a panel bound to its parameter
 * tree. They then check the binding in both directions: parameter changes reach the controls and
 * the reading, and control changes reach the parameters. They also cover which controls are
 * enabled, the layout at full and cramped sizes, hints, a tree without the test-signal parameters,
 * and the red bar painted while the signal is on.
 */
#include "ComponentRender.h"
#include "FindControl.h"
#include "OfflineHome.h"
#include "ParameterHost.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "core/ParameterIds.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/ExpectedMeterReading.h"

#include <gtest/gtest.h>

namespace
{
// Member order matters: `home` and `look` exist before the processor, and the processor exists
// before the panel that keeps its tree. Members are destroyed in reverse, so the panel goes before
// the processor.
struct PanelFixture
{
    // Sizing to the default lays the children out at the editor's size, which the layout and paint
    // tests rely on.
    PanelFixture() { panel.setSize (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight); }

    // Changes a parameter the way a host or preset would. `id` must name a parameter in the
    // processor's tree.
    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // The plain value is mapped through the parameter's own range, so callers pass plain units
        // such as Hz or dB. Notifying the host also notifies the panel's listeners.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Reads the raw value in plain units, not the 0 to 1 form, so expectations can be written as
    // 20000 Hz or -6 dB.
    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    OfflineHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    TessarinAudioProcessor processor;
    CalibrationPanel panel {processor.parameters};
};

} // namespace

// Checks the reading text for each type from 0 to 4, with and without DC, and for types outside
// that range.
TEST (ExpectedMeterReading, TextsForEachTypeLevelAndOffset)
{
    struct Case
    {
        int type;
        float level, frequency, dc;
        const char* text;
    };
    // Worked numbers for the DC row: -6 dB is an amplitude of about 0.501, and adding 0.10 DC
    // gives 0.601, which is -4.4 dBFS. The DC alone is 20·log10(0.10), which is -20 dB. Likewise,
    // 1 % gives -40 dB and -0.5 % gives -46 dB. A DC of 0.004 % is dropped, and types -1 and 5
    // give an empty string.
    const Case cases[] = {
        {0, -18.0f, 1000.0f, 0.0f, "Peak:  -18.0 dBFS\nFFT bin (bin-aligned):  -18.0 dB  at  1000.0 Hz"},
        {0, -6.0f, 1000.0f, 10.0f,
         "Peak:  -4.4 dBFS\nFFT bin (bin-aligned):  -6.0 dB  at  1000.0 Hz\nDC meter:  -20.0 dB  (+10.00 %)"},
        {1, -18.0f, 1000.0f, 0.0f,
         "Peak:  -18.0 dBFS\nFFT:  flat line at about -18.0 dB over 20 Hz-20 kHz (peak hold)"},
        {2, -18.0f, 1000.0f, 0.0f,
         "Peak:  up to -18.0 dBFS (random)\nFFT:  flat spectrum (white); noise floor depends on bin width"},
        {3, -18.0f, 1000.0f, 0.0f, "Peak:  bursts (random)\nFFT:  -3 dB per octave slope"},
        {4, -18.0f, 1000.0f, 0.0f, "Peak:  -inf dBFS\nFFT:  noise floor only"},
        {4, -18.0f, 1000.0f, 1.0f,
         "Peak:  -40.0 dBFS\nFFT:  noise floor only\nDC meter:  -40.0 dB  (+1.00 %)"},
        {4, -18.0f, 1000.0f, -0.5f,
         "Peak:  -46.0 dBFS\nFFT:  noise floor only\nDC meter:  -46.0 dB  (-0.50 %)"},
        {4, -18.0f, 1000.0f, 0.004f, "Peak:  -inf dBFS\nFFT:  noise floor only"}, // too small to count
        {-1, -18.0f, 1000.0f, 5.0f, ""},
        {5, -18.0f, 1000.0f, 5.0f, ""},
    };
    // The streamed values label each failing case.
    for (const auto& c : cases)
        EXPECT_EQ (ExpectedMeterReading::describe (c.type, c.level, c.frequency, c.dc), c.text)
            << c.type << " " << c.level << " " << c.dc;

    // The sweep's held spectrum lies below its level by what the analysis spreads it over.
    EXPECT_EQ (ExpectedMeterReading::describe (1, -12.0f, 1000.0f, 0.0f, -4.94),
               "Peak:  -12.0 dBFS\nFFT:  flat line at about -16.9 dB over 20 Hz-20 kHz (peak hold)");
}

// Faster sweeps (fewer seconds per decade) and longer analyses both push the held spectrum further
// below the level.
TEST (ExpectedMeterReading, SweepSpreadsMoreWhenFasterOrAnalysedLonger)
{
    using ExpectedMeterReading::Analysis;
    using ExpectedMeterReading::sweepHoldOffsetDb;
    // The analysis the panel assumes by default; the expected offsets below are for these values.
    const Analysis standard {48000.0, 8192, 2048};
    // Worked out for the default analysis (and confirmed against the engine end to end).
    EXPECT_NEAR (sweepHoldOffsetDb (10.0f, standard), -4.94, 0.02);
    // At 1 s/dec, the sweep crosses more of the spectrum per frame and spreads further, to about
    // -14.75 dB.
    EXPECT_NEAR (sweepHoldOffsetDb (1.0f, standard), -14.75, 0.02);
    // At 60 s/dec, the sweep barely spreads, to about -0.40 dB.
    EXPECT_NEAR (sweepHoldOffsetDb (60.0f, standard), -0.40, 0.02);
    // A larger analysis than the standard one spreads the same 10 s/dec sweep further.
    EXPECT_LT (sweepHoldOffsetDb (10.0f, {48000.0, 32768, 8192}), sweepHoldOffsetDb (10.0f, standard));
    EXPECT_GT (sweepHoldOffsetDb (10.0f, {48000.0, 256, 64}), -0.01); // a short frame barely notices

    // Out-of-range inputs are limited as the generator and the engine limit them.
    EXPECT_EQ (sweepHoldOffsetDb (0.0f, standard), sweepHoldOffsetDb (1.0f, standard));
    // A NaN rate gives the same result as the 10 s/dec default.
    EXPECT_EQ (sweepHoldOffsetDb (NAN, standard), sweepHoldOffsetDb (10.0f, standard));
    // A zero sample rate gives the same result as the 48000 Hz analysis.
    EXPECT_EQ (sweepHoldOffsetDb (10.0f, {0.0, 8192, 2048}), sweepHoldOffsetDb (10.0f, standard));
    // Even with every analysis value invalid, the result stays a finite number.
    EXPECT_TRUE (std::isfinite (sweepHoldOffsetDb (10.0f, {NAN, 1 << 30, -5})));
}

// The panel starts from the tree's defaults: type 0 at -18 dBFS and 1000 Hz with no DC, as the
// first reading shows.
TEST (CalibrationPanel, FollowsTheParametersAndDrivesThem)
{
    PanelFixture f;
    EXPECT_EQ (FindControl::comboBox (f.panel, "Type").getNumItems(), 5);
    EXPECT_EQ (FindControl::comboBox (f.panel, "Stereo").getNumItems(), 6);
    EXPECT_EQ (FindControl::comboBox (f.panel, "Type").getItemText (3), "Pink Noise");
    EXPECT_EQ (FindControl::comboBox (f.panel, "Stereo").getItemText (5), "Quadrature");
    EXPECT_EQ (FindControl::titled<juce::Label> (f.panel, "Reading").getText(),
               "Peak:  -18.0 dBFS\nFFT bin (bin-aligned):  -18.0 dB  at  1000.0 Hz");
    EXPECT_EQ (FindControl::slider (f.panel, "Level").getTextFromValue (-18.0), "-18.0 dBFS");
    EXPECT_EQ (FindControl::slider (f.panel, "DC").getTextFromValue (1.0), "1.00 %");
    EXPECT_EQ (FindControl::slider (f.panel, "Sweep").getTextFromValue (10.0), "10.0 s/dec");
    EXPECT_EQ (FindControl::slider (f.panel, "Freq").getTextFromValue (1000.0), "1000.0 Hz");
    EXPECT_EQ (FindControl::slider (f.panel, "Freq")
                   .getTextFromValue (FindControl::slider (f.panel, "Freq").getValue()),
               "1000.0 Hz");
    // Typed text is read by the parameter and limited to its range.
    FindControl::slider (f.panel, "Freq")
        .setValue (FindControl::slider (f.panel, "Freq").getValueFromText ("25000 Hz"),
                   juce::sendNotificationSync);
    // The 25000 Hz typed into the field is limited to the parameter's 20000 Hz maximum.
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalFreq), 20000.0f);
    // Restores 1000 Hz so that later readings match the case table.
    FindControl::slider (f.panel, "Freq").setValue (1000.0, juce::sendNotificationSync);

    // The host (or a preset) changes a parameter: the panel and its reading follow.
    f.set (ParameterIds::testSignalType, 4.0f);
    f.set (ParameterIds::testSignalDcOffset, 1.0f);
    EXPECT_EQ (FindControl::comboBox (f.panel, "Type").getSelectedItemIndex(), 4);
    EXPECT_EQ (FindControl::titled<juce::Label> (f.panel, "Reading").getText(),
               "Peak:  -40.0 dBFS\nFFT:  noise floor only\nDC meter:  -40.0 dB  (+1.00 %)");

    // The panel's controls drive the parameters.
    FindControl::comboBox (f.panel, "Type").setSelectedItemIndex (1, juce::sendNotificationSync);
    FindControl::slider (f.panel, "Level").setValue (-6.0, juce::sendNotificationSync);
    FindControl::comboBox (f.panel, "Stereo").setSelectedItemIndex (2, juce::sendNotificationSync);
    FindControl::button (f.panel, "Test Signal").setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalType), 1.0f);
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalLevelDb), -6.0f);
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalStereoMode), 2.0f);
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalEnable), 1.0f);

    // Closing leaves the test signal running.
    int closes = 0;
    // Closing the panel should call this exactly once.
    f.panel.onClose = [&closes] { ++closes; };
    FindControl::button (f.panel, "Close").triggerClick();
    // Lets any callback posted by the click run before counting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (closes, 1);
    EXPECT_FLOAT_EQ (f.plain (ParameterIds::testSignalEnable), 1.0f);
}

// The reading is overwritten without notification, so only a refresh can restore it. The stereo
// mode is not an input to the text, so the refresh rebuilds the same text.
TEST (CalibrationPanel, StereoModeRefreshesWithoutChangingTheText)
{
    PanelFixture f;
    FindControl::titled<juce::Label> (f.panel, "Reading").setText ("stale", juce::dontSendNotification);
    FindControl::comboBox (f.panel, "Stereo").setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (FindControl::titled<juce::Label> (f.panel, "Reading").getText(),
               "Peak:  -18.0 dBFS\nFFT bin (bin-aligned):  -18.0 dB  at  1000.0 Hz");
}

TEST (CalibrationPanel, SweepRateOnlyForTheSweep)
{
    PanelFixture f;
    // The sweep slider and its label are enabled only for type 1.
    for (int type = 0; type < 5; ++type)
    {
        FindControl::comboBox (f.panel, "Type").setSelectedItemIndex (type, juce::sendNotificationSync);
        EXPECT_EQ (FindControl::slider (f.panel, "Sweep").isEnabled(), type == 1) << type;
        EXPECT_EQ (FindControl::label (f.panel, "Sweep").isEnabled(), type == 1) << type;
    }

    // A panel opened while the sweep is chosen starts with the slider enabled.
    f.set (ParameterIds::testSignalType, 1.0f);
    // A panel built after the type is already 1 must take its enablement from the parameter at
    // construction, not only on later changes.
    CalibrationPanel second (f.processor.parameters);
    EXPECT_TRUE (FindControl::slider (second, "Sweep").isEnabled());
}

// The six rows start at y = 72 and step by 34, which is 30 high plus a 4 gap. Row 6 therefore sits
// at 242 to 272, before the heading at 284. Labels span x = 8 to 128, and controls span 128 to
// 604.
TEST (CalibrationPanel, LayoutAtTheEditorsSize)
{
    PanelFixture f;
    auto& p = f.panel;
    EXPECT_EQ (FindControl::button (p, "Test Signal").getBounds(), juce::Rectangle<int> (120, 38, 484, 30));
    const juce::Component* labels[] {&FindControl::label (p, "Type"),  &FindControl::label (p, "Stereo"),
                                     &FindControl::label (p, "Freq"),  &FindControl::label (p, "Level"),
                                     &FindControl::label (p, "Sweep"), &FindControl::label (p, "DC")};
    const juce::Component* controls[] {
        &FindControl::comboBox (p, "Type"), &FindControl::comboBox (p, "Stereo"),
        &FindControl::slider (p, "Freq"),   &FindControl::slider (p, "Level"),
        &FindControl::slider (p, "Sweep"),  &FindControl::slider (p, "DC")};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (labels[i]->getBounds(), juce::Rectangle<int> (8, 72 + 34 * i, 120, 30)) << i;
        EXPECT_EQ (controls[i]->getBounds(), juce::Rectangle<int> (128, 72 + 34 * i, 476, 30)) << i;
    }
    EXPECT_EQ (FindControl::label (p, "Expected meter reading").getBounds(),
               juce::Rectangle<int> (8, 284, 596, 30));
    EXPECT_EQ (FindControl::titled<juce::Label> (p, "Reading").getBounds(),
               juce::Rectangle<int> (8, 314, 596, 90));
    EXPECT_EQ (FindControl::button (p, "Close").getBounds(), juce::Rectangle<int> (128, 416, 74, 26));

    // Too small for everything: the rows keep their places and their heights are cut to what
    // is left above the bottom margin, never negative.
    p.setSize (60, 100);
    // The bottom margin ends at 100 - 8 = 92, so the Type row at y = 72 keeps a height of 92 - 72
    // = 20.
    EXPECT_EQ (FindControl::comboBox (p, "Type").getBounds(),
               juce::Rectangle<int> (44, 72, 0, 20)); // A = 60 - 16 - 8
    for (auto* child : p.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0);
        EXPECT_GE (child->getHeight(), 0);
        // Every child either ends at or above y = 92 or has been cut to zero height.
        EXPECT_TRUE (child->getBottom() <= 92 || child->getHeight() == 0) << child->getBounds().toString();
    }
}

TEST (CalibrationPanel, HintOnlyOverControls)
{
    PanelFixture f;
    HintManager hints;
    f.panel.setHintManager (&hints);

    // Entering the panel's own background adds no hint.
    SyntheticMouse::enter (f.panel, {300.0f, 5.0f}); // the panel's own background
    EXPECT_TRUE (hints.getEntries().empty());

    f.panel.mouseEnter (SyntheticMouse::event (FindControl::slider (f.panel, "Level"), {5.0f, 5.0f}));
    // ASSERT stops the test here if no entry exists, so entry [0] is never read from an empty
    // list.
    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getTopContent().keys, "CLICK | DRAG");
    EXPECT_EQ (hints.getTopContent().text, "Test signal  |  Verify meters read expected levels");
    EXPECT_EQ (hints.getEntries()[0].priority, 20);

    // Leaving the control removes its hint again.
    f.panel.mouseExit (SyntheticMouse::event (FindControl::slider (f.panel, "Level"), {5.0f, 5.0f}));
    EXPECT_TRUE (hints.getEntries().empty());

    // The panel listens to its nested children (the slider's text box among them).
    f.panel.mouseEnter (SyntheticMouse::event (FindControl::comboBox (f.panel, "Type"), {5.0f, 5.0f}));
    EXPECT_EQ (hints.getEntries().size(), 1u);
}

// The panel must build and compute its reading from its own controls when none of its parameters
// exist in the tree.
TEST (CalibrationPanel, WorksWithoutTheTestSignalParameters)
{
    OfflineHome home;
    // A tree without any of the test-signal parameters.
    juce::AudioProcessorValueTreeState::ParameterLayout gainOnly;
    gainOnly.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID {"gain", 1}, "Gain", -60.0f,
                                                               12.0f, 0.0f));
    ParameterHost host (std::move (gainOnly));
    CalibrationPanel panel (host.parameters);
    panel.setSize (620, 450);
    FindControl::comboBox (panel, "Type").setSelectedItemIndex (4, juce::sendNotificationSync);
    FindControl::slider (panel, "DC").setValue (1.0, juce::sendNotificationSync);
    // Type 4 with 1 % DC still yields -40 dBFS with no parameters behind the controls.
    EXPECT_TRUE (
        FindControl::titled<juce::Label> (panel, "Reading").getText().startsWith ("Peak:  -40.0 dBFS"));
    // Painting must also complete with the parameters absent.
    ComponentRender::paint (panel);
}

TEST (CalibrationPanel, RedBarAcrossTheTopWhileTheSignalIsOn)
{
    // Restores the global theme when the test ends.
    ScopedThemeState theme;
    PanelFixture f;
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        f.look->lookAndFeel.applyThemeColours();
        CalibrationPanel panel (f.processor.parameters); // colours are taken when the panel is built
        panel.setSize (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight);

        // With the signal off, the top rows show the plain surface colour.
        f.set (ParameterIds::testSignalEnable, 0.0f);
        auto off = ComponentRender::paint (panel);
        EXPECT_EQ (off.getPixelAt (300, 1).getARGB(), Theme::surface);

        f.set (ParameterIds::testSignalEnable, 1.0f);
        // A non-zero DC offset is in effect while the bar is checked; it is reset after each theme
        // pass.
        f.set (ParameterIds::testSignalDcOffset, -2.5f);
        for (auto scale : {1.0f, 2.0f})
        {
            const auto on = ComponentRender::paint (panel, scale);
            // Pixel rows are scaled so the bar is checked at 1x and 2x. At scale 2, device row 2
            // must be red and device row 8 must be surface.
            EXPECT_EQ (on.getPixelAt ((int) (300 * scale), (int) (1 * scale)).getARGB(),
                       CalibrationPanel::activeColour);
            // Row 4 is already the surface colour, so the bar ends above it.
            EXPECT_EQ (on.getPixelAt ((int) (300 * scale), (int) (4 * scale)).getARGB(), Theme::surface);
        }
        f.set (ParameterIds::testSignalDcOffset, 0.0f);
    }
}

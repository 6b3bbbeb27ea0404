#include "EditorTestSupport.h"
#include "FindControl.h"
#include "MessageLoop.h"
#include "SyntheticMouse.h"
#include "core/ParameterIds.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/shell/EditorLayout.h"
#include "ui/shell/PanelBackdrop.h"

// The calibration panel in the editor: the header's "CAL" pill opens and closes it over a
// backdrop, and every way out (Close, the pill again, the backdrop, Escape, another panel)
// hides it at once and deletes it later; the test signal keeps running.

namespace
{
class EditorCalibration : public EditorTest
{
protected:
    CalibrationPanel* panel()
    {
        return dynamic_cast<CalibrationPanel*> (editor->getOverlayHost().get (OverlayKind::calibration));
    }

    void clickCal() { editor->getHeader()->calibrationButton.triggerClick(); }

    float parameter (const char* id) { return processor->parameters.getRawParameterValue (id)->load(); }
};
} // namespace

TEST_F (EditorCalibration, TheCalPillOpensThePanelBesideTheSettingsButton)
{
    auto& e = openEditor();
    auto& cal = e.getHeader()->calibrationButton;
    EXPECT_TRUE (cal.isVisible());
    EXPECT_EQ (cal.getParentComponent(), e.getHeader());
    EXPECT_EQ (cal.getRight() + 8, e.getHeader()->settingsButton.getX());

    // Hovering it names it in the hint bar.
    e.getHeader()->mouseEnter (SyntheticMouse::event (cal, {5.0f, 5.0f}));
    EXPECT_EQ (e.getHintManager().getTopContent().text, "Test signal: check the meters");
    e.getHeader()->mouseExit (SyntheticMouse::event (cal, {5.0f, 5.0f}));

    clickCal();
    pumpMessagesFor (10); // the click arrives from the message loop
    ASSERT_NE (panel(), nullptr);
    EXPECT_TRUE (panel()->isVisible());
    const auto content = e.getContentRoot().getLocalBounds();
    EXPECT_EQ (panel()->getBounds(), EditorLayout::calibrationPanelBounds (content));
    EXPECT_EQ (panel()->getBounds().getWidth(), 620);
    EXPECT_EQ (panel()->getBounds().getHeight(), 450);
    ASSERT_NE (e.getOverlayHost().getBackdrop(), nullptr);
    EXPECT_EQ (e.getOverlayHost().getBackdrop()->getBounds(), content);

    // Its controls are the processor's parameters; its hints reach the editor's hint bar.
    FindControl::button (*panel(), "Test Signal").setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter (ParameterIds::testSignalEnable), 1.0f);
    panel()->mouseEnter (SyntheticMouse::event (FindControl::slider (*panel(), "Level"), {4.0f, 4.0f}));
    EXPECT_EQ (e.getHintManager().getTopContent().keys, "CLICK | DRAG");
    panel()->mouseExit (SyntheticMouse::event (FindControl::slider (*panel(), "Level"), {4.0f, 4.0f}));

    // The pill again closes it: hidden now, deleted later, the test signal still on.
    clickCal();
    pumpMessagesFor (30);
    EXPECT_EQ (panel(), nullptr);
    EXPECT_EQ (e.getOverlayHost().getBackdrop(), nullptr);
    EXPECT_EQ (parameter (ParameterIds::testSignalEnable), 1.0f);
}

TEST_F (EditorCalibration, EveryWayOutHidesAtOnceAndDeletesLater)
{
    auto& e = openEditor();
    enum class Way
    {
        closeButton,
        backdrop,
        escape,
        aboutAction,
        settingsAction
    };
    for (auto way : {Way::closeButton, Way::backdrop, Way::escape, Way::aboutAction, Way::settingsAction})
    {
        SCOPED_TRACE ((int) way);
        e.toggleCalibrationPanel();
        juce::Component::SafePointer<juce::Component> open (panel());
        ASSERT_NE (open, nullptr);

        switch (way)
        {
            case Way::closeButton:
                FindControl::button (*panel(), "Close").triggerClick();
                pumpMessagesFor (5);
                break;
            case Way::backdrop:
                SyntheticMouse::down (*e.getOverlayHost().getBackdrop(), {20.0f, 300.0f});
                break;
            case Way::escape:
                EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
                break;
            case Way::aboutAction:
                e.toggleAboutPanel(); // closes the calibration panel first
                break;
            case Way::settingsAction:
                e.togglePreferencePanel(); // likewise
                break;
        }

        if (open != nullptr)
        {
            EXPECT_FALSE (open->isVisible());
        }
        pumpMessagesFor (30);
        EXPECT_EQ (open, nullptr);
        for (auto other : {OverlayKind::about, OverlayKind::preferences})
            if (e.getOverlayHost().isHeld (other))
                e.getOverlayHost().dismiss (other);
        pumpMessagesFor (30);
    }
}

TEST_F (EditorCalibration, TheSweepReadingFollowsTheSpectrumAnalysis)
{
    auto& e = openEditor();
    e.toggleCalibrationPanel();
    ASSERT_NE (panel(), nullptr);
    FindControl::comboBox (*panel(), "Type").setSelectedItemIndex (1, juce::sendNotificationSync);
    const auto atDefault = FindControl::titled<juce::Label> (*panel(), "Reading").getText();
    EXPECT_TRUE (atDefault.contains ("about -22.9 dB")) << atDefault; // 10 s/dec, 8192 points at 48 kHz

    // A longer FFT spreads the sweep further; the panel's tick picks it up.
    e.getSpectrum().setFftOrder (15);
    static_cast<juce::Timer&> (*panel()).timerCallback();
    EXPECT_NE (FindControl::titled<juce::Label> (*panel(), "Reading").getText(), atDefault);
}

TEST_F (EditorCalibration, TheWindowClosesWithThePanelOpen)
{
    openEditor();
    editor->toggleCalibrationPanel();
    juce::Component::SafePointer<juce::Component> open (panel());
    editor.reset();
    EXPECT_EQ (open, nullptr);
    pumpMessagesFor (30);

    // With its deletion pending, too.
    openEditor();
    editor->toggleCalibrationPanel();
    editor->toggleCalibrationPanel();
    editor.reset();
    pumpMessagesFor (30);
}

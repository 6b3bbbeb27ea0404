#pragma once

#include "ui/common/HintManager.h"
#include "ui/look/PillButton.h"
#include "ui/preferences/ExpectedMeterReading.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The overlay that drives the processor's test-signal generator: one control per test-signal
    parameter (attached to the parameter tree, so hosts see gestures) and, for the chosen
    signal, what the peak meter, the spectrum and the DC meter should read. The editor places it
    at 620 x 450 over a backdrop. Message thread.
*/
class CalibrationPanel : public juce::Component, public juce::Timer
{
public:
    /** Builds the controls and attaches each to its parameter in `parameters` (a missing
        parameter leaves its control unattached). */
    explicit CalibrationPanel (juce::AudioProcessorValueTreeState& parameters);
    ~CalibrationPanel() override;

    /** "Close" was clicked; the editor hides and later deletes the panel. */
    std::function<void()> onClose;

    /** The spectrum view's analysis (rate, FFT size, hop), which the sweep's expected spectrum
        depends on; read while the sweep is chosen. Unset: 48 kHz, 8192 points, hop 2048 (the
        view's defaults). */
    std::function<ExpectedMeterReading::Analysis()> analysisSource;

    /** Where hover hints over the controls go (not owned; may be null). Also makes the panel
        listen to the mouse over all its nested children. Call once, right after construction. */
    void setHintManager (HintManager* manager);

    /** Recomputes the reading text from the type, level, frequency and DC controls (and, for
        the sweep, its rate and the spectrum view's analysis). */
    void updateExpectedReading();

    /** Colours and fonts of the controls from the current theme; run once by the constructor. */
    void applyThemeColours();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    //==============================================================================
    /** Size the editor gives the panel. */
    static constexpr int defaultWidth = 620;
    static constexpr int defaultHeight = 450;

    /** Colour of the tick and of the bar across the top while the test signal is on. */
    static constexpr juce::uint32 activeColour = 0xffff5050;

    // Each control is titled as the label beside it ("Test Signal", "Type", "Stereo", "Freq",
    // "Level", "Sweep", "DC"; the button "Close"; the reading's text "Reading"), which screen
    // readers announce.

private:
    juce::ToggleButton enableToggle {"Test Signal"};
    juce::ComboBox typeBox;
    juce::Label typeLabel {{}, "Type"};
    juce::ComboBox stereoBox;
    juce::Label stereoLabel {{}, "Stereo"};
    juce::Slider frequencySlider;
    juce::Label frequencyLabel {{}, "Freq"};
    juce::Slider levelSlider;
    juce::Label levelLabel {{}, "Level"};
    juce::Slider sweepSlider;
    juce::Label sweepLabel {{}, "Sweep"};
    juce::Slider dcSlider;
    juce::Label dcLabel {{}, "DC"};
    juce::Label readingTitle {{}, "Expected meter reading"};
    juce::Label readingText;
    PillButton closeButton;

    void timerCallback() override;
    void buildControls();
    void attachControls();
    void updateSweepEnablement();
    double currentSweepOffsetDb();

    juce::AudioProcessorValueTreeState& parameters;

    std::unique_ptr<juce::ButtonParameterAttachment> enableAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> typeAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> stereoAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> frequencyAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> levelAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> sweepAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> dcAttachment;

    HintManager* hintManager = nullptr;
    HintManager::Handle hintHandle;

    // The sweep's offset for the rate and analysis it was last worked out for.
    float sweepOffsetRate = -1.0f;
    ExpectedMeterReading::Analysis sweepOffsetAnalysis;
    double sweepOffsetDb = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationPanel)
};

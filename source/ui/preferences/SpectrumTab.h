#pragma once

#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** The "Analyzer" page: the spectrum's level and frequency range, following half the sample
    rate, the log or linear axis, interpolation and curve simplification, and the processor's
    "transientLength". Every control acts on the spectrum (or the parameter) at once; the page
    saves nothing itself (the panel's "Save" and "Reset" store the spectrum settings, the host
    stores the parameter); "Cancel" is the panel's. Message thread. */
class SpectrumTab : public PreferenceTab
{
public:
    SpectrumTab (ISpectrumDisplaySettings& settings, juce::AudioProcessorValueTreeState& parameters);
    ~SpectrumTab() override;

    /** "To Nyquist", after the spectrum took it (the owner tells the views the page does not
        reach); may be empty. */
    std::function<void (bool)> onFollowNyquistChanged;

    void applyThemeColours() override;

    /** Lets go of a slider drag (or a typed value) still under way: from now on the sliders
        reach neither the spectrum nor the parameter, and a gesture the drag began ends. */
    void revertChanges() override;

    /** As `revertChanges`: the values the sliders set are already the spectrum's and the
        parameter's, which "Save" keeps. */
    void commitChanges() override;

    void resetToDefaults() override;
    void resized() override;

    /** "Trans Len" after "Reset": 2 ms, not the parameter's own default. */
    static constexpr float resetTransientLengthMs = 2.0f;

private:
    juce::Label frequencyTitle, levelTitle;
    juce::Slider minDbSlider, maxDbSlider;
    juce::Label minDbLabel, maxDbLabel;
    juce::Slider minHzSlider, maxHzSlider;
    juce::Label minHzLabel, maxHzLabel;
    juce::ToggleButton followNyquistToggle;
    juce::Label followNyquistLabel;
    juce::ComboBox frequencyScaleBox;
    juce::Label frequencyScaleLabel;
    juce::ToggleButton interpolationToggle;
    juce::Label interpolationLabel;
    juce::ToggleButton simplifyToggle;
    juce::Label simplifyLabel;
    juce::Slider transientLengthSlider;
    juce::Label transientLengthLabel;

    /** What the page can change. */
    struct Values
    {
        float minDb, maxDb, minHz, maxHz;
        bool linearScale, interpolation, simplify;
        float transientLengthMs;
        bool followNyquist;
    };

    void buildControls();
    void installHandlers();
    void applyLevelRange();
    void applyFrequencyRange();
    void applyFollowNyquist();
    void updateMaxHzSlider();
    void setTransientLength (float ms);
    void showValues (const Values& values);
    float currentTransientLength() const;
    void detachTransientLength();
    void letGoOfSliders();

    ISpectrumDisplaySettings& settings;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transientLengthAttachment;
    // Between the drag's start and its release the attachment holds a gesture open.
    bool transientLengthGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumTab)
};

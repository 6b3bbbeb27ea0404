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
    stores the parameter). Message thread. */
class SpectrumTab : public PreferenceTab
{
public:
    /** `onFollowNyquistChanged` points at the panel's callback; may be null. */
    SpectrumTab (ISpectrumDisplaySettings& settings, juce::AudioProcessorValueTreeState& parameters,
                 std::function<void (bool)>* onFollowNyquistChanged);
    ~SpectrumTab() override;

    void applyThemeColours() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    /** "Trans Len" after "Reset": 2 ms, not the parameter's own default. */
    static constexpr float resetTransientLengthMs = 2.0f;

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

private:
    /** What the page can change, as it was when the page was built. */
    struct Captured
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
    void showValues (const Captured& values);
    float currentTransientLength() const;

    ISpectrumDisplaySettings& settings;
    juce::AudioProcessorValueTreeState& parameters;
    std::function<void (bool)>* onFollowNyquistChanged;
    Captured initial;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transientLengthAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumTab)
};

/*
 * Builds the "Analyzer" preference page and connects its controls to the spectrum's settings
 * interface and to the processor's transient-length parameter. The constructor first reads the
 * current values, then builds the controls and shows those values without notifications. Only
 * after that does it install the change handlers and the parameter attachment, so setting up the
 * page writes nothing back. Each handler passes its control's value straight to the settings, and
 * updateMaxHzSlider keeps the Max Hz slider in step with the Nyquist toggle. Reverting or
 * committing detaches the sliders and closes any open parameter gesture; reset writes the stored
 * defaults, then shows them again.
 */
#include "ui/preferences/SpectrumTab.h"

#include "core/ParameterIds.h"
#include "ui/look/Theme.h"
#include "ui/preferences/SpectrumSettings.h"

#include <utility>

namespace
{
constexpr int spectrumTabLabelWidth = 120;
constexpr int spectrumTabValueBoxWidth = 90;
constexpr int spectrumTabValueBoxHeight = 24;
constexpr int spectrumTabSectionGap = 8;
// Four rows of 30 pixels with three 4-pixel gaps: 120 + 12 = 132.
constexpr int optionsBoxHeight = 4 * 30 + 3 * 4;
// A title row plus three control rows, as resized lays them out: also 132.
constexpr int frequencyBoxHeight = 4 * 30 + 3 * 4;
// A title row plus two slider rows: 90 + 8 = 98.
constexpr int levelBoxHeight = 3 * 30 + 2 * 4;

// A horizontal slider with an editable value box on its right; setRange clamps any later value
// into min..max and rounds it to step.
void makeRangeSlider (juce::Slider& slider, double min, double max, double step, const juce::String& suffix)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, spectrumTabValueBoxWidth,
                            spectrumTabValueBoxHeight);
    slider.setRange (min, max, step);
    slider.setTextValueSuffix (suffix);
}

} // namespace

SpectrumTab::SpectrumTab (ISpectrumDisplaySettings& settingsToUse, juce::AudioProcessorValueTreeState& tree)
    : settings (settingsToUse), parameters (tree)
{
    // showValues never reads maxHz: the Max Hz slider is filled from the settings by
    // updateMaxHzSlider.
    const Values shown {settings.getMinDb(),
                        settings.getMaxDb(),
                        settings.getMinFrequency(),
                        settings.getMaxFrequency(),
                        settings.getLinearFrequencyScale(),
                        settings.getInterpolation(),
                        settings.getCurveSimplify(),
                        currentTransientLength(),
                        settings.getFollowNyquist()};

    // The ranges are set before showValues, so the shown values are clamped to the page's ranges
    // rather than to a slider's initial one.
    buildControls();
    showValues (shown);

    // After every initial value is in place: building the page changes nothing.
    installHandlers();
    // From here on the attachment moves the parameter with the slider and the slider with the
    // parameter.
    transientLengthAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, ParameterIds::transientLength, transientLengthSlider);
    // These only record whether a drag is under way, so detachTransientLength can close the
    // gesture if the attachment goes mid-drag.
    transientLengthSlider.onDragStart = [this] { transientLengthGestureOpen = true; };
    transientLengthSlider.onDragEnd = [this] { transientLengthGestureOpen = false; };
}

SpectrumTab::~SpectrumTab()
{
    // A page closed while "Trans Len" is still held would otherwise leave the host's gesture open.
    detachTransientLength();
}

void SpectrumTab::buildControls()
{
    setHeading (frequencyTitle, "Frequency range");
    setHeading (levelTitle, "Level range");

    // The same limits as the ClampRange of SpectrumKeys::minDb and maxDb, so every slider value
    // survives loadSpectrumSettings unchanged.
    makeRangeSlider (minDbSlider, -120.0, -12.0, 1.0, {});
    makeRangeSlider (maxDbSlider, -24.0, 12.0, 1.0, {});
    setRowLabel (minDbLabel, "Min dB", minDbSlider);
    setRowLabel (maxDbLabel, "Max dB", maxDbSlider);

    // The minimum matches minFreq's 1..200 Hz clamp; the maximum moves in 50 Hz steps between 5
    // kHz and 96 kHz.
    makeRangeSlider (minHzSlider, 1.0, 200.0, 1.0, " Hz");
    makeRangeSlider (maxHzSlider, 5000.0, 96000.0, 50.0, " Hz");
    setRowLabel (followNyquistLabel, "To Nyquist", followNyquistToggle);
    setRowLabel (minHzLabel, "Min Hz", minHzSlider);
    setRowLabel (maxHzLabel, "Max Hz", maxHzSlider);

    // Item ids start at 1 because a ComboBox id of 0 means nothing is selected; id 2 stands for
    // the linear axis everywhere on this page.
    frequencyScaleBox.addItem ("Log", 1);
    frequencyScaleBox.addItem ("Linear", 2);
    setRowLabel (frequencyScaleLabel, "Freq Scale", frequencyScaleBox);

    setRowLabel (interpolationLabel, "Interpolation", interpolationToggle);
    setRowLabel (simplifyLabel, "Simplify Curve", simplifyToggle);

    makeRangeSlider (transientLengthSlider, 0.1, 10.0, 0.1, " ms");
    transientLengthSlider.setNumDecimalPlacesToDisplay (1);
    setRowLabel (transientLengthLabel, "Trans Len", transientLengthSlider);

    for (auto* c : std::initializer_list<juce::Component*> {
             &frequencyTitle,    &levelTitle,          &minDbSlider,           &maxDbSlider,
             &minDbLabel,        &maxDbLabel,          &minHzSlider,           &maxHzSlider,
             &minHzLabel,        &maxHzLabel,          &followNyquistToggle,   &followNyquistLabel,
             &frequencyScaleBox, &frequencyScaleLabel, &interpolationToggle,   &interpolationLabel,
             &simplifyToggle,    &simplifyLabel,       &transientLengthSlider, &transientLengthLabel})
        addAndMakeVisible (c);
}

// Every control is set without notification, so a call made after installHandlers (as from
// resetToDefaults) does not send each value back to the settings.
void SpectrumTab::showValues (const Values& values)
{
    minDbSlider.setValue (values.minDb, juce::dontSendNotification);
    maxDbSlider.setValue (values.maxDb, juce::dontSendNotification);
    minHzSlider.setValue (values.minHz, juce::dontSendNotification);
    followNyquistToggle.setToggleState (values.followNyquist, juce::dontSendNotification);
    frequencyScaleBox.setSelectedId (values.linearScale ? 2 : 1, juce::dontSendNotification);
    interpolationToggle.setToggleState (values.interpolation, juce::dontSendNotification);
    simplifyToggle.setToggleState (values.simplify, juce::dontSendNotification);
    transientLengthSlider.setValue (values.transientLengthMs, juce::dontSendNotification);
    // Last, because it reads the Nyquist toggle state set above.
    updateMaxHzSlider();
}

void SpectrumTab::installHandlers()
{
    // Either level slider sends both bounds, so the settings always receive a matching pair.
    minDbSlider.onValueChange = [this] { applyLevelRange(); };
    maxDbSlider.onValueChange = [this] { applyLevelRange(); };
    minHzSlider.onValueChange = [this] { applyFrequencyRange(); };
    maxHzSlider.onValueChange = [this] { applyFrequencyRange(); };
    followNyquistToggle.onClick = [this] { applyFollowNyquist(); };
    frequencyScaleBox.onChange = [this]
    { settings.setLinearFrequencyScale (frequencyScaleBox.getSelectedId() == 2); };
    interpolationToggle.onClick = [this]
    { settings.setInterpolation (interpolationToggle.getToggleState()); };
    simplifyToggle.onClick = [this] { settings.setCurveSimplify (simplifyToggle.getToggleState()); };
}

//==============================================================================
void SpectrumTab::applyLevelRange()
{
    settings.setLevelRange ((float) minDbSlider.getValue(), (float) maxDbSlider.getValue());
}

void SpectrumTab::applyFrequencyRange()
{
    // While following half the sample rate the "Max Hz" slider shows that limit and is
    // disabled: the maximum the user asked for stays as it was.
    const auto requestedMax =
        followNyquistToggle.getToggleState() ? settings.getMaxFrequency() : (float) maxHzSlider.getValue();
    settings.setFrequencyRange ((float) minHzSlider.getValue(), requestedMax);
}

void SpectrumTab::applyFollowNyquist()
{
    const auto follow = followNyquistToggle.getToggleState();
    // The settings take the flag first, so getEffectiveMaxFrequency in updateMaxHzSlider already
    // reflects it, and the owner is told last.
    settings.setFollowNyquist (follow);
    updateMaxHzSlider();
    notify (onFollowNyquistChanged, follow);
}

void SpectrumTab::updateMaxHzSlider()
{
    // When following, the slider is disabled and shows the effective limit; otherwise it shows the
    // stored maximum. No notification is sent, so applyFrequencyRange does not run.
    const auto follow = followNyquistToggle.getToggleState();
    maxHzSlider.setEnabled (!follow);
    maxHzSlider.setValue (follow ? settings.getEffectiveMaxFrequency() : settings.getMaxFrequency(),
                          juce::dontSendNotification);
}

float SpectrumTab::currentTransientLength() const
{
    // The parameter holds a 0..1 value, converted here back to milliseconds; without that
    // parameter the slider's own value is returned.
    if (auto* parameter = parameters.getParameter (ParameterIds::transientLength))
        return parameter->convertFrom0to1 (parameter->getValue());
    return (float) transientLengthSlider.getValue();
}

void SpectrumTab::detachTransientLength()
{
    // The attachment goes first, so nothing the slider does from now on reaches the parameter.
    transientLengthAttachment.reset();
    transientLengthSlider.onDragStart = nullptr;
    transientLengthSlider.onDragEnd = nullptr;

    // The attachment would have ended it at the release, which no longer reaches it.
    if (std::exchange (transientLengthGestureOpen, false))
        if (auto* parameter = parameters.getParameter (ParameterIds::transientLength))
            parameter->endChangeGesture();
}

void SpectrumTab::setTransientLength (float ms)
{
    if (auto* parameter = parameters.getParameter (ParameterIds::transientLength))
    {
        // The value is snapped into the parameter's legal range before normalising; when it
        // already equals the stored value, no gesture is sent.
        const auto normalised =
            parameter->convertTo0to1 (parameter->getNormalisableRange().snapToLegalValue (ms));
        if (normalised != parameter->getValue())
        {
            // One gesture, so the host records the change as the user's.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (normalised);
            parameter->endChangeGesture();
        }
    }

    // The slider is set directly, so it shows the value even without the parameter or after
    // detaching.
    transientLengthSlider.setValue (ms, juce::dontSendNotification);
}

//==============================================================================
void SpectrumTab::revertChanges()
{
    // A drag still under way would go on moving the view and the parameter after the panel put
    // back the values of its opening, while the file keeps those.
    letGoOfSliders();
}

void SpectrumTab::commitChanges()
{
    // Every slider acts on the spectrum (or the parameter) as it moves, so the window already
    // shows what "Save" stores; a drag going on would move the view away from the file.
    letGoOfSliders();
}

void SpectrumTab::letGoOfSliders()
{
    // Only the four range sliders lose their handler; the toggles and the scale box still act on
    // the settings.
    for (auto* slider : {&minDbSlider, &maxDbSlider, &minHzSlider, &maxHzSlider})
        slider->onValueChange = nullptr;
    detachTransientLength();
}

void SpectrumTab::resetToDefaults()
{
    // The stored settings' own defaults, which the panel saves right after.
    const Values defaults {SpectrumKeys::minDb.defaultValue,
                           SpectrumKeys::maxDb.defaultValue,
                           SpectrumKeys::minFreq.defaultValue,
                           SpectrumKeys::maxFreq.defaultValue,
                           SpectrumKeys::frequencyScale.defaultValue == 1,
                           SpectrumKeys::interpolation.defaultValue,
                           SpectrumKeys::curveSimplify.defaultValue,
                           resetTransientLengthMs,
                           SpectrumKeys::followNyquist.defaultValue};

    // The settings are written before showValues, because updateMaxHzSlider reads the maximum and
    // the effective maximum back from them.
    settings.setLevelRange (defaults.minDb, defaults.maxDb);
    settings.setFrequencyRange (defaults.minHz, defaults.maxHz);
    settings.setFollowNyquist (defaults.followNyquist);
    // Set without notification, so applyFollowNyquist does not run a second time; the owner is
    // told directly on the next line.
    followNyquistToggle.setToggleState (defaults.followNyquist, juce::dontSendNotification);
    notify (onFollowNyquistChanged, defaults.followNyquist);
    settings.setLinearFrequencyScale (defaults.linearScale);
    settings.setInterpolation (defaults.interpolation);
    settings.setCurveSimplify (defaults.simplify);
    setTransientLength (defaults.transientLengthMs);
    showValues (defaults);
}

//==============================================================================
void SpectrumTab::applyThemeColours()
{
    for (auto* label : {&minDbLabel, &maxDbLabel, &minHzLabel, &maxHzLabel, &frequencyScaleLabel,
                        &transientLengthLabel, &interpolationLabel, &simplifyLabel, &followNyquistLabel})
        styleRowLabel (*label);

    styleHeading (frequencyTitle);
    styleHeading (levelTitle);

    // Bright text on the surface colour.
    styleComboBox (frequencyScaleBox, juce::Colour (Theme::textBright), juce::Colour (Theme::surface));

    for (auto* slider : {&minDbSlider, &maxDbSlider, &minHzSlider, &maxHzSlider, &transientLengthSlider})
        styleSliderBox (*slider);
}

void SpectrumTab::resized()
{
    // Each layout starts from an empty box list; the boxes stack top to bottom as options,
    // frequency and level, with 8 pixels between them.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto options = addSectionBox (area, optionsBoxHeight);
    layoutRows (options,
                {{&interpolationLabel, &interpolationToggle},
                 {&simplifyLabel, &simplifyToggle},
                 {&frequencyScaleLabel, &frequencyScaleBox},
                 {&transientLengthLabel, &transientLengthSlider}},
                spectrumTabLabelWidth);

    cutTop (area, spectrumTabSectionGap);
    auto frequency = addSectionBox (area, frequencyBoxHeight);
    // The heading takes one row and a row gap, leaving the three label-and-control rows counted in
    // frequencyBoxHeight.
    frequencyTitle.setBounds (cutTop (frequency, rowHeight));
    cutTop (frequency, rowGap);
    layoutRows (frequency,
                {{&followNyquistLabel, &followNyquistToggle},
                 {&minHzLabel, &minHzSlider},
                 {&maxHzLabel, &maxHzSlider}},
                spectrumTabLabelWidth);

    cutTop (area, spectrumTabSectionGap);
    auto level = addSectionBox (area, levelBoxHeight);
    levelTitle.setBounds (cutTop (level, rowHeight));
    cutTop (level, rowGap);
    layoutRows (level, {{&minDbLabel, &minDbSlider}, {&maxDbLabel, &maxDbSlider}}, spectrumTabLabelWidth);
}

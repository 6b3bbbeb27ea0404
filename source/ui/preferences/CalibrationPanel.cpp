/*
 * Builds the calibration overlay, binds each control to its test-signal parameter when the tree
 * has one, and keeps a text of expected meter readings current. The constructor attaches the
 * controls before it works out sweep enablement and the first reading, so both reflect the
 * parameters' current values. Control callbacks refresh the reading on each edit. The timer covers
 * the sweep, whose reading also follows inputs that change without notice. Hover hints are pushed
 * while the mouse is over a child control and dropped when it leaves.
 */
#include "ui/preferences/CalibrationPanel.h"

#include "core/ParameterIds.h"
#include "core/TestSignalChoices.h"
#include "dsp/TestSignalGenerator.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/preferences/ExpectedMeterReading.h"

namespace
{
constexpr int margin = 8;
constexpr int calibrationPanelTitleHeight = 30;
constexpr int rowHeight = 30;
constexpr int rowGap = 4;
constexpr int labelWidth = 120;
constexpr int toggleIndent = 112;
// Rows start at an absolute 72. The toggle sits at margin plus title height (38) and ends at 68,
// and one row gap follows.
constexpr int firstRowY = 72;
constexpr int closeWidth = 74;
constexpr int readingTextHeight = 90;
constexpr float calibrationPanelFontHeight = 14.0f;
constexpr int timerMs = 100;

juce::Colour themeColour (juce::uint32 argb)
{
    return juce::Colour (argb);
}

// Returns null when the tree has no parameter with that id, which leaves the control usable but
// unbound; no undo manager is passed.
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attachIfPresent (juce::AudioProcessorValueTreeState& tree, const char* id,
                                             Control& control)
{
    if (auto* parameter = tree.getParameter (id))
        return std::make_unique<Attachment> (*parameter, control, nullptr);
    return nullptr;
}

/** A rectangle whose height is cut to what is left above `bottom`. */
juce::Rectangle<int> cutAt (int x, int y, int width, int height, int bottom)
{
    // Example: with bottom 442, y 430 and height 30, the height becomes 12. A y past bottom or a
    // negative width clamps to 0 and never goes negative.
    return {x, y, std::max (0, width), std::max (0, std::min (height, bottom - y))};
}
} // namespace

CalibrationPanel::CalibrationPanel (juce::AudioProcessorValueTreeState& tree)
    : closeButton ("Close", themeColour (Theme::buttonText), calibrationPanelFontHeight), parameters (tree)
{
    buildControls();
    attachControls();
    applyThemeColours();
    updateSweepEnablement();
    updateExpectedReading();
    startTimer (timerMs);
}

CalibrationPanel::~CalibrationPanel()
{
    // The timer stops first so no callback runs during destruction; the hint handle is then reset,
    // as mouseExit does.
    stopTimer();
    hintHandle.reset();
    // The attachments (declared after the controls) go before them, DC first.
}

void CalibrationPanel::buildControls()
{
    // Opaque holds because paint fills the whole area with the surface colour.
    setOpaque (true);

    addAndMakeVisible (enableToggle);
    enableToggle.onClick = [this]
    {
        updateExpectedReading();
        // The repaint shows or hides the bar that paint draws along the top while the signal is
        // on.
        repaint();
    };

    addAndMakeVisible (typeBox);
    // IDs start at 1 because a ComboBox ID of 0 means no selection. The selected index is compared
    // with TestSignalGenerator::sweep, so the order of this list must match the generator's.
    typeBox.addItemList (TestSignalChoices::types(), 1);
    typeBox.onChange = [this]
    {
        updateSweepEnablement();
        updateExpectedReading();
    };

    addAndMakeVisible (stereoBox);
    stereoBox.addItemList (TestSignalChoices::stereoModes(), 1);
    stereoBox.onChange = [this] { updateExpectedReading(); };

    // Holds a reference so the loop configures the member sliders themselves. The sweep row
    // doesn't refresh the reading on change because the timer picks up its rate.
    struct SliderRow
    {
        juce::Slider& slider;
        const char* suffix;
        int decimals;
        bool refreshesReading;
    };
    for (const auto& row : {SliderRow {frequencySlider, " Hz", 1, true}, SliderRow {levelSlider, " dBFS", 1, true},
                            SliderRow {sweepSlider, " s/dec", 1, false}, SliderRow {dcSlider, " %", 2, true}})
    {
        row.slider.setSliderStyle (juce::Slider::LinearHorizontal);
        row.slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, 24);
        row.slider.setTextValueSuffix (row.suffix);
        row.slider.setNumDecimalPlacesToDisplay (row.decimals);
        if (row.refreshesReading)
            row.slider.onValueChange = [this] { updateExpectedReading(); };
        addAndMakeVisible (row.slider);
    }

    for (auto* label : {&typeLabel, &stereoLabel, &frequencyLabel, &levelLabel, &sweepLabel, &dcLabel})
    {
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (*label);
    }

    readingTitle.setJustificationType (juce::Justification::centredLeft);
    readingText.setJustificationType (juce::Justification::centredLeft);
    readingText.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (readingTitle);
    addAndMakeVisible (readingText);

    closeButton.onClick = [this]
    {
        // onClose may be unset, so it is checked before the call.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

void CalibrationPanel::attachControls()
{
    using namespace ParameterIds;
    enableAttachment = attachIfPresent<juce::ButtonParameterAttachment> (parameters, testSignalEnable, enableToggle);
    typeAttachment = attachIfPresent<juce::ComboBoxParameterAttachment> (parameters, testSignalType, typeBox);
    stereoAttachment =
        attachIfPresent<juce::ComboBoxParameterAttachment> (parameters, testSignalStereoMode, stereoBox);
    frequencyAttachment =
        attachIfPresent<juce::SliderParameterAttachment> (parameters, testSignalFreq, frequencySlider);
    levelAttachment = attachIfPresent<juce::SliderParameterAttachment> (parameters, testSignalLevelDb, levelSlider);
    sweepAttachment =
        attachIfPresent<juce::SliderParameterAttachment> (parameters, testSignalSweepRate, sweepSlider);
    dcAttachment = attachIfPresent<juce::SliderParameterAttachment> (parameters, testSignalDcOffset, dcSlider);

    // An attachment shows the parameter's own text, which for the frequency (a range without a
    // step) has seven decimals; the boxes keep their own number of decimals and suffix. Typed
    // text is still read by the parameter.
    for (auto* slider : {&frequencySlider, &levelSlider, &sweepSlider, &dcSlider})
    {
        slider->textFromValueFunction = nullptr;
        slider->updateText();
    }
}

void CalibrationPanel::updateSweepEnablement()
{
    // An index of -1 (nothing selected) also disables the sweep controls.
    const bool sweep = typeBox.getSelectedItemIndex() == TestSignalGenerator::sweep;
    sweepSlider.setEnabled (sweep);
    sweepLabel.setEnabled (sweep);
}

void CalibrationPanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
    // Listening to nested children routes their enter and exit events here; the handlers filter
    // out the panel's own events.
    addMouseListener (this, true);
}

double CalibrationPanel::currentSweepOffsetDb()
{
    // Without a source, a default-constructed Analysis is used.
    const auto analysis = analysisSource ? analysisSource() : ExpectedMeterReading::Analysis {};
    const auto rate = (float) sweepSlider.getValue();
    // The offset is recomputed only when the rate or the analysis differs from the cached pair;
    // the initial rate of -1 forces the first computation.
    if (rate != sweepOffsetRate || !(analysis == sweepOffsetAnalysis))
    {
        sweepOffsetDb = ExpectedMeterReading::sweepHoldOffsetDb (rate, analysis);
        sweepOffsetRate = rate;
        sweepOffsetAnalysis = analysis;
    }
    return sweepOffsetDb;
}

void CalibrationPanel::updateExpectedReading()
{
    const auto type = typeBox.getSelectedItemIndex();
    // Only the sweep has a hold offset; every other type passes 0.
    const auto sweepOffset = type == TestSignalGenerator::sweep ? currentSweepOffsetDb() : 0.0;
    readingText.setText (ExpectedMeterReading::describe (type, (float) levelSlider.getValue(),
                                                         (float) frequencySlider.getValue(),
                                                         (float) dcSlider.getValue(), sweepOffset),
                         juce::dontSendNotification);
}

void CalibrationPanel::applyThemeColours()
{
    // One font, scaled by Theme::textScale, serves the labels, the bold reading title and the
    // reading text.
    const auto font = Typography::makeFont (calibrationPanelFontHeight * Theme::textScale);
    const auto bright = themeColour (Theme::textBright);
    const auto surface = themeColour (Theme::surface);

    for (auto* label : {&typeLabel, &stereoLabel, &frequencyLabel, &levelLabel, &sweepLabel, &dcLabel})
    {
        label->setFont (font);
        label->setMinimumHorizontalScale (1.0f);
        label->setColour (juce::Label::textColourId, bright);
    }

    readingTitle.setFont (font.boldened());
    readingTitle.setMinimumHorizontalScale (1.0f);
    readingTitle.setColour (juce::Label::textColourId, themeColour (Theme::buttonText));
    readingText.setFont (font);
    readingText.setColour (juce::Label::textColourId, bright);

    for (auto* box : {&typeBox, &stereoBox})
    {
        box->setColour (juce::ComboBox::textColourId, bright);
        box->setColour (juce::ComboBox::arrowColourId, bright);
        box->setColour (juce::ComboBox::backgroundColourId, surface);
        box->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    }

    for (auto* slider : {&frequencySlider, &levelSlider, &sweepSlider, &dcSlider})
    {
        slider->setColour (juce::Slider::textBoxTextColourId, bright);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, surface);
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    }

    enableToggle.setColour (juce::ToggleButton::textColourId, bright);
    // The tick shares activeColour with the top bar that paint draws.
    enableToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (activeColour));
}

// Does nothing unless the sweep is chosen, because the control callbacks already keep the other
// types current.
void CalibrationPanel::timerCallback()
{
    // The sweep's expected spectrum follows its rate and the spectrum view's analysis, which
    // change without telling the panel.
    if (typeBox.getSelectedItemIndex() == TestSignalGenerator::sweep)
        updateExpectedReading();
}

void CalibrationPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (Theme::surface));

    g.setColour (themeColour (Theme::headingText));
    g.setFont (Typography::makeFont (calibrationPanelFontHeight * Theme::textScale).boldened());
    // When the panel is shorter than 30 px, the title strip is cut to the panel's height.
    g.drawText ("Calibration", juce::Rectangle<int> (0, 0, getWidth(), std::min (getHeight(), calibrationPanelTitleHeight)),
                juce::Justification::centred, true);

    if (enableToggle.getToggleState())
    {
        g.setColour (juce::Colour (activeColour));
        g.fillRect (0, 0, getWidth(), 3);
    }
}

void CalibrationPanel::resized()
{
    // At 620 x 450, inner is 604 and a is 596, which leaves 16 px on the right against 8 on the
    // left; bottom is 442 and labelW is 120, so controls are 476 wide.
    const auto inner = std::max (getWidth() - 2 * margin, 0);
    const auto a = inner - std::min (inner, margin);
    const auto bottom = margin + std::max (getHeight() - 2 * margin, 0);
    const auto labelW = std::min (a, labelWidth);

    // The toggle starts 8 px left of the controls column: at 620 wide it begins at x 120 and is
    // 484 wide.
    enableToggle.setBounds (cutAt (margin + std::min (a, toggleIndent), margin + calibrationPanelTitleHeight, a - std::min (a, toggleIndent),
                                   rowHeight, bottom));

    const std::pair<juce::Label*, juce::Component*> rows[] {
        {&typeLabel, &typeBox},           {&stereoLabel, &stereoBox}, {&frequencyLabel, &frequencySlider},
        {&levelLabel, &levelSlider},      {&sweepLabel, &sweepSlider}, {&dcLabel, &dcSlider}};

    auto y = firstRowY;
    for (const auto& [label, control] : rows)
    {
        label->setBounds (cutAt (margin, y, labelW, rowHeight, bottom));
        control->setBounds (cutAt (margin + labelW, y, a - labelW, rowHeight, bottom));
        // At 620 x 450 the rows land at y 72, 106, 140, 174, 208 and 242.
        y += rowHeight + rowGap;
    }

    // The loop leaves one trailing row gap; this line replaces it with a 12 px gap, which puts the
    // title at 284.
    y += 12 - rowGap;
    readingTitle.setBounds (cutAt (margin, y, a, rowHeight, bottom));
    y += rowHeight;
    readingText.setBounds (cutAt (margin, y, a, readingTextHeight, bottom));
    y += readingTextHeight + 12;
    // At 620 x 450 the button sits at y 416 and bottom 442 cuts it from 30 to 26 px; it is 74 wide
    // and sits under the controls column.
    closeButton.setBounds (cutAt (margin + labelW, y, std::min (a - labelW, closeWidth), rowHeight, bottom));
}

void CalibrationPanel::mouseEnter (const juce::MouseEvent& e)
{
    // Events for the panel itself are ignored, so only child controls raise hints. Entering
    // another child pushes a new hint, which replaces the handle.
    if (hintManager == nullptr || e.eventComponent == this)
        return;
    hintHandle = hintManager->push ("CLICK | DRAG", "Test signal  |  Verify meters read expected levels",
                                    HintManager::hoverPriority);
}

void CalibrationPanel::mouseExit (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this)
        return;
    // Leaving a child drops the hint held by the handle.
    hintHandle.reset();
}

/*
 * Builds the Meters page and keeps its controls, the settings store and the owner's callbacks in
 * step. The constructor reads the stored values, fills the controls without notifications and only
 * then installs the change handlers, so filling them neither stores nor reports anything. Every
 * handler ends in a save method that writes its key and passes the value to the owner's callback
 * through notify. Slider saves skip the write while a drag is under way and write once on release.
 * commitChanges and revertChanges end any drag and detach the slider handlers, and resetToDefaults
 * shows the defaults and saves them through storeValues.
 */
#include "ui/preferences/MetersTab.h"

#include "core/SettingsKeys.h"
#include "ui/look/Theme.h"

#include <utility>

namespace
{
constexpr int metersTabLabelWidth = 120;
constexpr int valueBoxWidth = 90;
constexpr int valueBoxHeight = 24;
// 30 + 5 * (4 + 30) = 200 pixels: the heading row, then five rows each behind a 4-pixel gap, one
// for each label row resized lays out in this box.
constexpr int loudnessBoxHeight = 30 + 5 * (4 + 30);
// 30 + 4 + 30 = 64 pixels: the heading, a gap and the single "Display" row.
constexpr int goniometerBoxHeight = 30 + 4 + 30;
constexpr int metersTabSectionGap = 4;
// These bound both the target slider's range and the clamp applied to the stored target, so a
// stored value always lands on the slider.
constexpr float minTarget = -40.0f;
constexpr float maxTarget = 0.0f;

// The step is the slider's snapping interval: 1 LUFS for the scale ends, 0.5 for the target.
void makeLufsSlider (juce::Slider& slider, double min, double max, double step)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, valueBoxWidth, valueBoxHeight);
    slider.setRange (min, max, step);
    slider.setTextValueSuffix (" LUFS");
}

} // namespace

MetersTab::MetersTab()
{
    using namespace SettingsKeys;
    // Scale and target start from their defaults, and the two load calls below are given these
    // fields to fill in.
    Values stored {lufsScaleMin.defaultValue, lufsScaleMax.defaultValue, lufsTarget.defaultValue,
                   loadLufsResetOnPlay(),     loadGoniometerMode(),      loadLufsStartupUnit()};
    loadLufsScale (stored.scaleMin, stored.scaleMax);
    loadLufsTarget (stored.target);
    // A stored target outside the slider's range is shown clamped, e.g. -50 appears as -40; it is
    // written back only when the control next changes.
    stored.target = juce::jlimit (minTarget, maxTarget, stored.target);

    buildControls();
    showValues (stored);

    // After every initial value is in place: building the page changes nothing.
    installHandlers();
}

MetersTab::~MetersTab() = default;

void MetersTab::buildControls()
{
    setHeading (loudnessHeading, "Loudness meter");
    // Both ranges span 66 LUFS and the maximum's is shifted up by 6, the minimumScaleSpan, so
    // pushing one end to keep the span (see installHandlers) always stays inside the other
    // slider's range: min 6 pushes max to 12, max -54 pushes min to -60.
    makeLufsSlider (scaleMinSlider, -60.0, 6.0, 1.0);
    makeLufsSlider (scaleMaxSlider, -54.0, 12.0, 1.0);
    setRowLabel (scaleMinLabel, "LUFS Min", scaleMinSlider);
    setRowLabel (scaleMaxLabel, "LUFS Max", scaleMaxSlider);

    // Item ids run 1 to 4; showValues and shownValues map them to startupUnit as id - 2, with id 1
    // standing for -1, "Last used".
    int id = 1;
    for (const auto* text : {"Last used", "LUFS", "LU (relative)", "dBFS (RMS)"})
        unitBox.addItem (text, id++);
    setRowLabel (unitLabel, "Default Unit", unitBox);

    makeLufsSlider (targetSlider, minTarget, maxTarget, 0.5);
    setRowLabel (targetLabel, "LU Target", targetSlider);

    setHeading (goniometerHeading, "Goniometer");
    // Ids are the goniometer mode plus one: mode 0 is id 1, mode 1 is id 2.
    goniometerBox.addItem ("Lissajous", 1);
    goniometerBox.addItem ("Polar", 2);
    setRowLabel (goniometerLabel, "Display", goniometerBox);
    setRowLabel (resetOnPlayLabel, "Reset On Play", resetOnPlayToggle);

    for (auto* c : std::initializer_list<juce::Component*> {
             &loudnessHeading, &scaleMinSlider, &scaleMaxSlider, &scaleMinLabel, &scaleMaxLabel, &unitBox,
             &unitLabel, &targetSlider, &targetLabel, &goniometerHeading, &goniometerBox, &goniometerLabel,
             &resetOnPlayToggle, &resetOnPlayLabel})
        addAndMakeVisible (c);
}

void MetersTab::showValues (const Values& values)
{
    // A stored pair closer than the minimum span is shown as stored; the rule applies from the
    // next change.
    scaleMinSlider.setValue (values.scaleMin, juce::dontSendNotification);
    scaleMaxSlider.setValue (values.scaleMax, juce::dontSendNotification);
    targetSlider.setValue (values.target, juce::dontSendNotification);
    // startupUnit -1 selects id 1, and 0 to 2 select ids 2 to 4.
    unitBox.setSelectedId (values.startupUnit + 2, juce::dontSendNotification);
    resetOnPlayToggle.setToggleState (values.resetOnPlay, juce::dontSendNotification);
    goniometerBox.setSelectedId (values.goniometerMode + 1, juce::dontSendNotification);
}

MetersTab::Values MetersTab::shownValues() const
{
    // The inverse of showValues: only id 2 gives mode 1, anything else (including 0, nothing
    // selected) gives mode 0; ids 2 to 4 give units 0 to 2, and any other id gives -1.
    const auto unitId = unitBox.getSelectedId();
    const auto modeId = goniometerBox.getSelectedId();
    return {(float) scaleMinSlider.getValue(),
            (float) scaleMaxSlider.getValue(),
            (float) targetSlider.getValue(),
            resetOnPlayToggle.getToggleState(),
            modeId == 2 ? 1 : 0,
            unitId >= 2 && unitId <= 4 ? unitId - 2 : -1};
}

void MetersTab::installHandlers()
{
    // Moving the minimum pushes the maximum up to keep the span: min set to 0 with max at 3 moves
    // max to 6. The push sends no notification, so the other handler does not run and saveScale
    // handles both ends once.
    scaleMinSlider.onValueChange = [this]
    {
        const auto min = scaleMinSlider.getValue();
        if (scaleMaxSlider.getValue() < min + minimumScaleSpan)
            scaleMaxSlider.setValue (min + minimumScaleSpan, juce::dontSendNotification);
        saveScale();
    };
    scaleMaxSlider.onValueChange = [this]
    {
        const auto max = scaleMaxSlider.getValue();
        if (scaleMinSlider.getValue() > max - minimumScaleSpan)
            scaleMinSlider.setValue (max - minimumScaleSpan, juce::dontSendNotification);
        saveScale();
    };
    for (auto* slider : {&scaleMinSlider, &scaleMaxSlider})
    {
        // While the flag is set, saveScale reports each step to the owner but writes nothing; the
        // release clears it and writes the final pair once.
        slider->onDragStart = [this] { draggingScale = true; };
        slider->onDragEnd = [this]
        {
            draggingScale = false;
            saveScale();
        };
    }

    targetSlider.onValueChange = [this] { saveTarget(); };
    targetSlider.onDragStart = [this] { draggingTarget = true; };
    targetSlider.onDragEnd = [this]
    {
        draggingTarget = false;
        saveTarget();
    };

    // Combo boxes and the toggle have no drag, so each change stores at once.
    unitBox.onChange = [this] { saveStartupUnit(); };
    resetOnPlayToggle.onClick = [this] { saveResetOnPlay(); };
    goniometerBox.onChange = [this] { saveGoniometerMode(); };
}

//==============================================================================
void MetersTab::saveScale()
{
    // Both ends are read together so the stored pair and the reported pair always match, including
    // an end just pushed by the other slider's handler.
    const auto min = (float) scaleMinSlider.getValue();
    const auto max = (float) scaleMaxSlider.getValue();
    if (!draggingScale)
        saveLufsScale (min, max);
    notify (onLufsRangeChanged, min, max);
}

void MetersTab::saveTarget()
{
    const auto target = (float) targetSlider.getValue();
    if (!draggingTarget)
        saveLufsTarget (target);
    notify (onLufsTargetChanged, target);
}

void MetersTab::saveStartupUnit()
{
    const auto unit = shownValues().startupUnit;
    saveLufsStartupUnit (unit);
    notify (onLufsUnitChanged, unit);
}

void MetersTab::saveResetOnPlay()
{
    const auto reset = resetOnPlayToggle.getToggleState();
    saveLufsResetOnPlay (reset);
    notify (onLufsResetOnPlayChanged, reset);
}

void MetersTab::saveGoniometerMode()
{
    // The leading :: reaches the free function; unqualified, the name would find this member and
    // call it recursively.
    const auto mode = shownValues().goniometerMode;
    ::saveGoniometerMode (mode);
    notify (onGoniometerModeChanged, goniometerModeFromInt (mode));
}

void MetersTab::storeValues (const Values& values)
{
    // The values are shown silently, so no handler runs; each save below then writes and reports
    // its key explicitly.
    showValues (values);
    saveScale();
    saveTarget();
    saveResetOnPlay();
    saveGoniometerMode();
    saveStartupUnit();
}

void MetersTab::revertChanges()
{
    // A slider drag still under way would store and report its value after the panel put the
    // opening values back.
    letGoOfSliders();
}

void MetersTab::commitChanges()
{
    // The meter already shows a drag's value, which its release would have stored: it is
    // stored now, and the drag moves nothing after "Save".
    if (std::exchange (draggingScale, false))
        saveLufsScale ((float) scaleMinSlider.getValue(), (float) scaleMaxSlider.getValue());
    if (std::exchange (draggingTarget, false))
        saveLufsTarget ((float) targetSlider.getValue());
    letGoOfSliders();
}

void MetersTab::letGoOfSliders()
{
    // Only the sliders lose their handlers, so a release arriving later neither stores nor
    // reports; the combo boxes and toggle keep theirs.
    for (auto* slider : {&scaleMinSlider, &scaleMaxSlider, &targetSlider})
    {
        slider->onValueChange = nullptr;
        slider->onDragStart = nullptr;
        slider->onDragEnd = nullptr;
    }
    draggingScale = draggingTarget = false;
}

void MetersTab::resetToDefaults()
{
    using namespace SettingsKeys;
    // The fields follow the order of Values: scale min, scale max, target, reset on play,
    // goniometer mode, startup unit.
    storeValues ({lufsScaleMin.defaultValue, lufsScaleMax.defaultValue, lufsTarget.defaultValue,
                  lufsResetOnPlay.defaultValue, goniometerMode.defaultValue, lufsStartupUnit.defaultValue});
}

//==============================================================================
void MetersTab::applyThemeColours()
{
    for (auto* label :
         {&scaleMinLabel, &scaleMaxLabel, &targetLabel, &resetOnPlayLabel, &goniometerLabel, &unitLabel})
        styleRowLabel (*label);

    styleHeading (loudnessHeading);
    styleHeading (goniometerHeading);

    for (auto* box : {&unitBox, &goniometerBox})
        styleComboBox (*box, juce::Colour (Theme::textBright), juce::Colour (Theme::surface));

    resetOnPlayToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (Theme::textBright));
    resetOnPlayToggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (Theme::outline));

    for (auto* slider : {&scaleMinSlider, &scaleMaxSlider, &targetSlider})
        styleSliderBox (*slider);
}

void MetersTab::resized()
{
    // The list is emptied before addSectionBox runs again, so each layout starts from no boxes.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto loudness = addSectionBox (area, loudnessBoxHeight);
    loudnessHeading.setBounds (cutTop (loudness, rowHeight));
    cutTop (loudness, rowGap);
    // The five rows here are the five counted in loudnessBoxHeight; the goniometer box below holds
    // one.
    layoutRows (loudness,
                {{&scaleMinLabel, &scaleMinSlider},
                 {&scaleMaxLabel, &scaleMaxSlider},
                 {&targetLabel, &targetSlider},
                 {&unitLabel, &unitBox},
                 {&resetOnPlayLabel, &resetOnPlayToggle}},
                metersTabLabelWidth);

    cutTop (area, metersTabSectionGap);
    auto goniometer = addSectionBox (area, goniometerBoxHeight);
    goniometerHeading.setBounds (cutTop (goniometer, rowHeight));
    cutTop (goniometer, rowGap);
    layoutRow (goniometer, goniometerLabel, goniometerBox, metersTabLabelWidth);
}

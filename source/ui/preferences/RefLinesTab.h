#pragma once

#include "ui/look/PillButton.h"
#include "ui/preferences/ColourSwatch.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/ReferenceLine.h"

#include <array>

/** The "Guidelines" page: one row per guide line of the spectrum (on/off, colour, slope,
    anchor, label, remove) and "+ Add" below them, up to six lines. Every edit goes live into
    the spectrum; the lines are stored only by the panel's "Save" or "Reset", and "Cancel" (the
    panel's) puts back the lines it found. Message thread. */
class RefLinesTab : public PreferenceTab
{
public:
    explicit RefLinesTab (ISpectrumDisplaySettings& settings);
    ~RefLinesTab() override;

    /** Header and row fonts and colours from the theme and text scale. */
    void applyThemeColours() override;

    /** Closes an open colour selector and lets go of a slider drag still under way: neither
        reaches the spectrum after "Cancel". */
    void revertChanges() override;

    /** Lets go of a slider drag still under way: the spectrum keeps the line as "Save"
        stored it. */
    void commitChanges() override;

    /** The four default lines ("Flat", "Pink", "Beige", "Red", all off), live. */
    void resetToDefaults() override;

    void resized() override;

    /** One row per existing line, each loaded from the spectrum; "+ Add" enabled below six. */
    void refresh();

    /** "+ Add": appends the spectrum's default line (nothing when six exist). */
    void addRow();

    /** A row's "x": removes line `index`, the later ones move up. */
    void removeRow (int index);

    /** The most lines the spectrum holds, and so the rows this page has. */
    static constexpr int maxLines = 6;

    /** Component id every row carries; row i (titled "Guide line " and i + 1) edits line i,
        its controls titled "Enabled", "Colour", "Slope", "Anchor", "Label" and "Remove". */
    static constexpr const char* rowComponentId = "tessarin.guidelineRow";

private:
    /** The editor of one line. */
    class Row : public juce::Component
    {
    public:
        Row();
        void resized() override;

        juce::ToggleButton enableToggle;
        ColourSwatch swatch;
        juce::Slider slopeSlider;
        juce::Slider anchorSlider;
        juce::TextEditor labelEditor;
        PillButton removeButton;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    void bindRow (int index);
    void showLine (int index);
    void setLine (int index, const ReferenceLine& line);
    void closeColourSelectors();
    void letGoOfSliders();

    ISpectrumDisplaySettings& settings;
    juce::Label slopeHeader;
    juce::Label anchorHeader;
    juce::Label labelHeader;
    std::array<Row, maxLines> rows;
    PillButton addButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefLinesTab)
};

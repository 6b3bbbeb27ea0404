#pragma once

#include "ui/look/PillButton.h"
#include "ui/preferences/ColourSwatch.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/ReferenceLine.h"

#include <array>

/** The "Guidelines" page: one row per guide line of the spectrum (on/off, colour, slope,
    anchor, label, remove) and "+ Add" below them, up to six lines. Every edit goes live into
    the spectrum; the lines are stored only by the panel's "Save" or "Reset". The page keeps
    the lines it found so that "Cancel" can put them back. Message thread. */
class RefLinesTab : public PreferenceTab
{
public:
    explicit RefLinesTab (ISpectrumDisplaySettings& settings);
    ~RefLinesTab() override;

    /** Header and row fonts and colours from the theme and text scale. */
    void applyThemeColours() override;

    /** The line count and lines found when the page was built, live again. */
    void revertChanges() override;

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

    /** The editor of one line; row i always edits line i. */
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

        /** Component id every row carries. */
        static constexpr const char* componentId = "tessarin.guidelineRow";

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    juce::Label slopeHeader;
    juce::Label anchorHeader;
    juce::Label labelHeader;
    std::array<Row, maxLines> rows;
    PillButton addButton;

private:
    void bindRow (int index);
    void showLine (int index);
    void setLine (int index, const ReferenceLine& line);
    void closeColourSelectors();

    ISpectrumDisplaySettings& settings;
    std::array<ReferenceLine, maxLines> initialLines;
    int initialCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefLinesTab)
};

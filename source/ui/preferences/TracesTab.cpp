/*
 * Builds the Traces page from a four-row table that ties each swatch to its label, its
 * stored-settings key, its `TraceColours` field and its settings setter, so every loop below walks
 * swatches, labels and colours by the same index. A pick goes through the setter straight into the
 * display settings and then raises the trace-colour notification. The colours read at construction
 * are what "Cancel" writes back. "Reset" first deletes the stored per-theme colours and then
 * writes the current theme's palette. The stacking list exists only when a spectrum view was
 * given, and every use of it checks for null.
 */
#include "ui/preferences/TracesTab.h"

#include "core/SettingsStore.h"
#include "ui/look/Theme.h"
#include "core/SettingsKeys.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

namespace
{
constexpr int tracesTabLabelWidth = 120;
// With four traces this is 30 + 4 × (4 + 30) = 166 pixels: the heading row plus a gap and a row
// for each swatch.
constexpr int coloursContentHeight = 30 + TracesTab::traceCount * (4 + 30);
constexpr int tracesTabSectionGap = 8;
// The panel's Save/Cancel/Reset row lies over the bottom of the page.
constexpr int tracesTabActionRowClearance = 38;

/** How each swatch reads and writes its trace, in swatch order. */
struct Trace
{
    const char* label;
    const char* baseName;
    // A pointer to the `TraceColours` field of this trace, read as `colours.*member`, so one loop
    // serves all four fields.
    juce::Colour TraceColours::*member;
    // Called as `settings.*setter`, so the display settings object must be an `IColorSettings` for
    // these calls to apply.
    void (IColorSettings::*setter) (juce::Colour);
};

const std::array<Trace, TracesTab::traceCount>& traces()
{
    // Built once on first call. Row k here is swatch k, label k and the k-th field, so reordering
    // rows reorders the page.
    static const std::array<Trace, TracesTab::traceCount> table {{
        {"Primary", SettingsKeys::midColour, &TraceColours::mid, &IColorSettings::setMidColour},
        {"Secondary", SettingsKeys::sideColour, &TraceColours::side, &IColorSettings::setSideColour},
        {"Reference P", SettingsKeys::refMidColour, &TraceColours::refMid, &IColorSettings::setRefMidColour},
        {"Reference S", SettingsKeys::refSideColour, &TraceColours::refSide, &IColorSettings::setRefSideColour},
    }};
    return table;
}

/** Forgets the trace colours stored for every theme, so that each shows its palette again. */
void removeStoredTraceColours()
{
    auto access = SettingsStore::open();
    // Nothing is removed when the store cannot be opened; the reset still goes on to apply the
    // palette.
    if (!access)
        return;

    auto& file = *access.get();
    for (int theme = 0; theme < Theme::numThemes; ++theme)
        for (const auto& trace : traces())
            SettingsKeys::themedColour (trace.baseName, theme).remove (file);

    // The store's lock is held while it writes to disk.
    const juce::ScopedLock lock (file.getLock());
    file.saveIfNeeded();
}
} // namespace

TracesTab::TracesTab (ISpectrumDisplaySettings& settingsToUse, std::function<void()>* traceColoursCallback,
                      SpectrumAnalyzer* spectrum, OscilloscopeView* scope)
    : settings (settingsToUse), onTraceColoursChanged (traceColoursCallback), initialColours (currentColours())
{
    setHeading (colourTitle, "Colours");
    addAndMakeVisible (colourTitle);

    for (size_t k = 0; k < traces().size(); ++k)
    {
        const auto& trace = traces()[k];
        auto& swatch = swatches[k];
        swatch.colour = initialColours.*trace.member;
        // The setter is captured by value, so each swatch writes its own trace even after the
        // loop's references go out of scope.
        swatch.onColourChanged = [this, setter = trace.setter] (juce::Colour picked)
        {
            (settings.*setter) (picked);
            traceColoursChanged();
        };
        addAndMakeVisible (swatch);

        auto& label = colourLabels[k];
        label.setText (trace.label, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (label);
    }

    setHeading (stackingTitle, "Stacking");
    addAndMakeVisible (stackingTitle);

    // Without a spectrum view there is no stacking panel; `resized` and `resetToDefaults` check
    // for null.
    if (spectrum != nullptr)
    {
        stackingPanel = std::make_unique<CurveOrderPanel> (*spectrum, scope);
        addAndMakeVisible (*stackingPanel); // fills its rows from the spectrum's order
    }
}

TracesTab::~TracesTab() = default;

//==============================================================================
void TracesTab::applyThemeColours()
{
    for (auto& label : colourLabels)
        styleRowLabel (label);
    styleHeading (colourTitle);
    styleHeading (stackingTitle);
    // A theme change replaces the spectrum's colours, so the swatches are read back rather than
    // kept.
    refreshSwatches();
}

void TracesTab::revertChanges()
{
    closeColourSelectors();
    // The snapshot goes through the live setters, so the spectrum shows it at once; nothing is
    // saved here.
    applyColours (initialColours);
    // The swatches are reread from the settings after the write, so they show what the settings
    // hold.
    refreshSwatches();
    traceColoursChanged();
}

void TracesTab::resetToDefaults()
{
    closeColourSelectors();
    // The stored keys go first, so the palette written next is not overridden by a stored value
    // for this theme.
    removeStoredTraceColours();
    applyColours (TraceColours::forTheme (Theme::currentThemeId));
    refreshSwatches();
    traceColoursChanged();

    if (stackingPanel != nullptr)
        stackingPanel->resetOrder();
}

void TracesTab::refreshSwatches()
{
    const auto colours = currentColours();
    for (size_t k = 0; k < traces().size(); ++k)
    {
        // Each swatch is repainted because only its colour field changed.
        swatches[k].colour = colours.*traces()[k].member;
        swatches[k].repaint();
    }
}

//==============================================================================
void TracesTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto colours = addSectionBox (area, coloursContentHeight);
    colourTitle.setBounds (cutTop (colours, rowHeight));
    for (size_t k = 0; k < swatches.size(); ++k)
    {
        cutTop (colours, rowGap);
        layoutRow (colours, colourLabels[k], swatches[k], tracesTabLabelWidth);
    }

    cutTop (area, tracesTabSectionGap);
    // The stacking box leaves room for the Save/Cancel/Reset row. `jmin` keeps the trim within
    // what is left: with 20 pixels remaining the trim is 20, which gives an empty box instead of a
    // negative height.
    auto stacking = addSectionBoxAt (area.withTrimmedBottom (juce::jmin (tracesTabActionRowClearance, area.getHeight())));
    stackingTitle.setBounds (cutTop (stacking, rowHeight));
    cutTop (stacking, rowGap);
    if (stackingPanel != nullptr)
        stackingPanel->setBounds (stacking);
}

//==============================================================================
TraceColours TracesTab::currentColours() const
{
    // Same field order as `TraceColours`: mid, side, reference mid, reference side.
    return {settings.getMidColour(), settings.getSideColour(), settings.getRefMidColour(),
            settings.getRefSideColour()};
}

void TracesTab::applyColours (const TraceColours& colours)
{
    // Writes every trace in table order, each a live change through its setter.
    for (const auto& trace : traces())
        (settings.*trace.setter) (colours.*trace.member);
}

void TracesTab::closeColourSelectors()
{
    // A pick still on its way from an open selector would land after the colours put back.
    for (auto& swatch : swatches)
        swatch.closeSelector();
}

void TracesTab::traceColoursChanged()
{
    notify (onTraceColoursChanged);
}

#pragma once

#include "ui/preferences/ColourSwatch.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/preferences/TraceColours.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <array>
#include <functional>
#include <memory>

class SpectrumAnalyzer;

/** The "Traces" page: the spectrum's four trace colours of the current theme, one swatch each,
    and the curve stacking list. A picked colour goes live into the spectrum at once and the
    page's trace-colour callback lets the oscilloscope follow; the colours are stored only by
    the panel's "Save" or "Reset", while the stacking list saves each reorder itself.
    Message thread. */
class TracesTab : public PreferenceTab
{
public:
    /** `spectrum` gives the stacking list its model and `scope` follows its order (both may be
        null: without a spectrum view there is no stacking list). */
    TracesTab (ISpectrumDisplaySettings& settings, SpectrumAnalyzer* spectrum, IOscilloscopeControls* scope);
    ~TracesTab() override;

    /** After the page changed the spectrum's trace colours (the owner lets the oscilloscope
        follow); may be empty. */
    std::function<void()> onTraceColoursChanged;

    /** Label and heading fonts and colours; the swatches from the spectrum's colours, which a
        theme change replaces. */
    void applyThemeColours() override;

    /** Closes an open colour selector: a pick on its way would land after "Cancel". */
    void revertChanges() override;

    /** Removes the stored trace colours of every theme, shows the current palette's colours
        and puts the default stacking back (saved). */
    void resetToDefaults() override;

    void resized() override;

    /** Each swatch from the spectrum's colour, repainted. */
    void refreshSwatches();

    /** The stacking list; null when the page has no spectrum view. */
    CurveOrderPanel* getStackingPanel() const noexcept { return stackingPanel.get(); }

    /** Swatches (and their labels) in the order primary, secondary, reference primary,
        reference secondary. */
    static constexpr int traceCount = 4;

private:
    TraceColours currentColours() const;
    void applyColours (const TraceColours& colours);
    void traceColoursChanged();
    void closeColourSelectors();

    ISpectrumDisplaySettings& settings;
    juce::Label colourTitle;
    std::array<ColourSwatch, traceCount> swatches;
    std::array<juce::Label, traceCount> colourLabels;
    juce::Label stackingTitle;
    std::unique_ptr<CurveOrderPanel> stackingPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracesTab)
};

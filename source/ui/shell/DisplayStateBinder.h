#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>

class FooterBar;
class HintBar;
class OscilloscopeView;
class ReferencePanel;
class SpectrumAnalyzer;

/** The two-way mapping between the "Display" tree (the interface state that travels with the
    plug-in state and with presets) and the controls that show it: `apply` pushes a tree into
    the footer (through its one operation per control), the hint bar, the views and the
    reference panel; `build` reads the same
    controls back into a new tree. The binder owns nothing but its two source functions.
    Message thread.
*/
class DisplayStateBinder
{
public:
    using SourceGetter = std::function<int()>;
    using SourceSetter = std::function<void (int)>;

    /** Waterfall FFT order by "wtfFftIndex". */
    static constexpr std::array<int, 3> waterfallFftOrders {11, 12, 13};
    /** Waterfall rows per second by "wtfScrollSpeed". */
    static constexpr std::array<int, 4> waterfallScrollSpeeds {30, 60, 120, 240};

    /** The pointers are not owned and must outlive the binder. `getSource` returns and
        `setSource` stores the processor's `ReferenceSource`. The waterfall's values go through
        the footer's controls, which hand them on as a click does. */
    DisplayStateBinder (FooterBar& footer, SpectrumAnalyzer& spectrum, OscilloscopeView& scope,
                        HintBar& hintBar, ReferencePanel& referencePanel, SourceGetter getSource,
                        SourceSetter setSource);

    /** Applies the properties the tree holds, in a fixed order; absent ones change nothing.
        Values are converted as `juce::var` converts them and clamped, never rejected.
        `setViewMode` (may be empty) receives 0, 1 or 2. */
    void apply (const juce::ValueTree& tree, const std::function<void (int)>& setViewMode);

    /** A new "Display" tree with all 28 properties read from the controls as they stand. */
    juce::ValueTree build (int viewMode) const;

private:
    void applyFooterToggles (const juce::ValueTree& tree);
    void applyScope (const juce::ValueTree& tree);
    void applyWaterfall (const juce::ValueTree& tree);
    void applySpectrumAnalysis (const juce::ValueTree& tree);
    void applyReference (const juce::ValueTree& tree);

    FooterBar& footer;
    SpectrumAnalyzer& spectrum;
    OscilloscopeView& scope;
    HintBar& hintBar;
    ReferencePanel& referencePanel;
    SourceGetter getSource;
    SourceSetter setSource;

    JUCE_DECLARE_NON_COPYABLE (DisplayStateBinder)
};

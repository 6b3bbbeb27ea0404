#pragma once

#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <functional>

class SpectrumAnalyzer;
class OscilloscopeView;

/** The "Traces" page: the spectrum's four trace colours of the current theme and the curve
    stacking list. Empty for now: the page keeps its place in the panel, so the panel's page
    order, buttons and actions already hold. Message thread. */
class TracesTab : public PreferenceTab
{
public:
    /** `onTraceColoursChanged` points at the panel's callback (may be null); `spectrum` gives
        the stacking list its model and `scope` follows its order (both may be null). */
    TracesTab (ISpectrumDisplaySettings& settings, std::function<void()>* onTraceColoursChanged,
               SpectrumAnalyzer* spectrum, OscilloscopeView* scope);
    ~TracesTab() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracesTab)
};

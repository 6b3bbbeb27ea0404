#pragma once

#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"

/** The "Guidelines" page: the spectrum's guide lines. Empty for now: the page keeps its
    place in the panel, so the panel's page order, buttons and actions already hold.
    Message thread. */
class RefLinesTab : public PreferenceTab
{
public:
    explicit RefLinesTab (ISpectrumDisplaySettings& settings);
    ~RefLinesTab() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefLinesTab)
};

#include "ui/preferences/TracesTab.h"

TracesTab::TracesTab (ISpectrumDisplaySettings&, std::function<void()>*, SpectrumAnalyzer*, OscilloscopeView*)
{
}

TracesTab::~TracesTab() = default;

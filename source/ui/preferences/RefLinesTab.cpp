#include "ui/preferences/RefLinesTab.h"

RefLinesTab::RefLinesTab (ISpectrumDisplaySettings&) {}

RefLinesTab::~RefLinesTab() = default;

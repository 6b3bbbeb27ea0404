/*
 * Keeps the spectrum view's curve stacking order as a vector of ids, turns it into and out of
 * comma-joined text, and writes it through the settings helpers. load takes stored text only when
 * it parses to as many ids as the current order. set and resetToDefault save and then call
 * onChange, while restore only calls onChange. Every path that changes the order keeps its length
 * at five.
 */
#include "ui/common/CurveDrawOrder.h"

#include "core/SettingsKeys.h"

#include <cstdlib>

juce::String curveName (int curveId)
{
    switch (curveId)
    {
        case CurveId::ghost:
            return "Ghost";
        case CurveId::primary:
            return "Primary";
        case CurveId::secondary:
            return "Secondary";
        case CurveId::peakHold:
            return "Peak Hold";
        case CurveId::referenceLines:
            return "Reference Lines";
        default:
            return "Unknown";
    }
}

std::vector<int> CurveDrawOrder::makeDefaultOrder()
{
    return {CurveId::primary, CurveId::secondary, CurveId::ghost, CurveId::peakHold, CurveId::referenceLines};
}

juce::String CurveDrawOrder::toText (const std::vector<int>& ids)
{
    juce::StringArray fields;
    for (auto id : ids)
        fields.add (juce::String (id));
    return fields.joinIntoString (",");
}

std::vector<int> CurveDrawOrder::parseText (const juce::String& text)
{
    juce::StringArray fields;
    // Splits on commas only, with no quote characters, so each field between commas is read on its
    // own.
    fields.addTokens (text, ",", "");

    std::vector<int> ids;
    // Example: "1, 2,x,7,-1" gives fields 1, " 2", "x", "7" and "-1", which read as 1, 2, 0, 7 and
    // -1; 7 and -1 are dropped, leaving {1, 2, 0}.
    for (const auto& field : fields)
    {
        // Read as the C library reads a leading integer: blanks skipped, an optional sign, the
        // digits up to the first other character; none reads as 0. Out-of-range values
        // saturate and are dropped below.
        const auto value = std::strtol (field.toRawUTF8(), nullptr, 10);
        // Only ids 0 to count - 1 are kept, so every id in the result names a known curve.
        if (value >= 0 && value < CurveId::count)
            ids.push_back ((int) value);
    }
    return ids;
}

void CurveDrawOrder::load()
{
    const auto text = loadCurveDrawOrderText();
    if (text.isEmpty())
        return;

    auto ids = parseText (text);
    // A parse of a different length leaves the order unchanged; the {1, 2, 0} from above would be
    // ignored.
    if (ids.size() == order.size())
        order = std::move (ids);
}

void CurveDrawOrder::save() const
{
    saveCurveDrawOrderText (toText (order));
}

void CurveDrawOrder::set (const std::vector<int>& newOrder)
{
    if (newOrder.size() != order.size())
        return;
    order = newOrder;
    // Saved before onChange runs, so a listener that reads the settings sees the new text.
    save();
    if (onChange)
        onChange();
}

void CurveDrawOrder::restore (const std::vector<int>& previousOrder)
{
    if (previousOrder.size() != order.size())
        return;
    order = previousOrder;
    if (onChange)
        onChange();
}

void CurveDrawOrder::resetToDefault()
{
    order = makeDefaultOrder();
    save();
    if (onChange)
        onChange();
}

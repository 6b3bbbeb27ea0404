#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** Curve kinds of the spectrum view, in the ids that the stacking order stores. */
namespace CurveId
{
constexpr int ghost = 0;
constexpr int primary = 1;
constexpr int secondary = 2;
constexpr int peakHold = 3;
constexpr int referenceLines = 4;
constexpr int count = 5;
} // namespace CurveId

/** Display name of a curve id ("Ghost", "Primary", "Secondary", "Peak Hold", "Reference
    Lines"); "Unknown" for any other id. */
juce::String curveName (int curveId);

/** The order in which the spectrum view stacks its five curve kinds (first drawn first, at the
    bottom), kept in the per-user settings under "curveDrawOrder" as ids joined by ",".
    Message thread.
*/
class CurveDrawOrder
{
public:
    /** Primary at the bottom, then Secondary, Ghost, Peak Hold, the guide lines on top. */
    static std::vector<int> makeDefaultOrder();

    CurveDrawOrder() = default;

    /** Takes the stored order when it reads as exactly five ids of 0..4 (repeats allowed);
        otherwise, or with nothing stored, the order stays. Does not call onChange. */
    void load();

    /** Writes the order to the settings; nothing when the store is unavailable. */
    void save() const;

    /** Takes, saves and announces a new order of the same length; others are ignored. */
    void set (const std::vector<int>& newOrder);

    /** Back to the default order, saved and announced. */
    void resetToDefault();

    /** Takes and announces an order of the same length without saving it: for a caller that
        puts the stored text back itself (the settings panel's Cancel). Others are ignored. */
    void restore (const std::vector<int>& previousOrder);

    /** The ids in drawing order. */
    const std::vector<int>& getOrder() const noexcept { return order; }

    /** The stored text form of an order: "1,2,0,3,4". */
    static juce::String toText (const std::vector<int>& ids);

    /** The ids of a stored text as the loader reads them, before the length rule: every field
        read as a leading integer (blanks skipped, no digits reading 0), values outside 0..4
        dropped. */
    static std::vector<int> parseText (const juce::String& text);

    /** Called after every saved change (not after load). */
    std::function<void()> onChange;

private:
    std::vector<int> order = makeDefaultOrder();
};

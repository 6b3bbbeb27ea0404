/*
 * Keeps, per bin, the highest level each of the four held curves has reached. `resize` refills
 * every curve with the floor and empties the four paths. Each merge raises the main or reference
 * pair bin by bin and reports whether any bin rose.
 */
#include "ui/views/PeakHoldState.h"

#include <algorithm>

namespace
{
bool raise (std::vector<float>& held, const std::vector<float>& fresh, int count)
{
    // Only bins that exist in both vectors are compared, and a negative count reads as 0. For
    // example, count 512 with 256 held and 300 fresh values compares 256 bins.
    const auto n = std::min ({static_cast<size_t> (std::max (count, 0)), held.size(), fresh.size()});
    bool rose = false;

    for (size_t i = 0; i < n; ++i)
    {
        // "Greater than" is false for a NaN, so a broken frame cannot poison the hold.
        if (fresh[i] > held[i])
        {
            held[i] = fresh[i];
            rose = true;
        }
    }
    return rose;
}
} // namespace

void PeakHoldState::resize (int numBins, float floorDb)
{
    const auto n = static_cast<size_t> (std::max (numBins, 0));
    for (auto* curve : {&mainPrimary, &mainSecondary, &referencePrimary, &referenceSecondary})
        curve->assign (n, floorDb);
    // Paths built from the old curves no longer match the refilled values.
    clearPaths();
}

bool PeakHoldState::mergeMain (const std::vector<float>& primary, const std::vector<float>& secondary,
                               int count)
{
    // The primary result is stored first so that `||` cannot skip raising the secondary curve.
    const auto primaryRose = raise (mainPrimary, primary, count);
    return raise (mainSecondary, secondary, count) || primaryRose;
}

bool PeakHoldState::mergeReference (const std::vector<float>& primary, const std::vector<float>& secondary,
                                    int count)
{
    const auto primaryRose = raise (referencePrimary, primary, count);
    return raise (referenceSecondary, secondary, count) || primaryRose;
}

void PeakHoldState::clearPaths()
{
    for (auto* path : {&mainPrimaryPath, &mainSecondaryPath, &referencePrimaryPath, &referenceSecondaryPath})
        path->clear();
}

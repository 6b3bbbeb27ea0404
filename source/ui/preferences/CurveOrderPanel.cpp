/*
 * Shows the spectrum view's signal curves as rows with the frontmost on top, and lets a drag
 * reorder them. mouseDown picks the row under the pointer. mouseDrag swaps it with the row now
 * under the pointer once the pointer has moved more than half a row pitch since the last swap.
 * mouseUp turns the rows back into a full order, writes it to the model and hands it to the
 * oscilloscope. The rows are reloaded whenever the panel becomes visible, and resetOrder goes
 * through the same model-then-scope-then-rows path.
 */
#include "ui/preferences/CurveOrderPanel.h"

#include "ui/common/CurveDrawOrder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <algorithm>

namespace
{
bool isSignalCurve (int id) noexcept
{
    // Only ids from ghost to secondary count; any other id stays out of the rows and is carried
    // through by orderFromRows.
    return id >= CurveId::ghost && id <= CurveId::secondary;
}

std::vector<int> signalCurves (const std::vector<int>& order)
{
    std::vector<int> kept;
    // Keeps the model's relative order; a repeated id gives a repeated row.
    std::copy_if (order.begin(), order.end(), std::back_inserter (kept), isSignalCurve);
    return kept;
}

/** Half the row pitch: the pointer must travel this far past the last swap to swap again. */
constexpr int swapDistance = CurveOrderPanel::rowPitch / 2;
} // namespace

CurveOrderPanel::CurveOrderPanel (SpectrumAnalyzer& analyzerToEdit, IOscilloscopeControls* scopeToFollow)
    : analyzer (analyzerToEdit), scope (scopeToFollow)
{
    setOpaque (false);
}

void CurveOrderPanel::rebuildRows()
{
    // The model lists back to front and the rows front to back, so the kept ids are reversed: a
    // model order 0,1,2,3,4 gives rows 2,1,0.
    rows = signalCurves (analyzer.getDrawOrder().getOrder());
    std::reverse (rows.begin(), rows.end());
    repaint();
}

void CurveOrderPanel::syncScopeOrder (const std::vector<int>& order)
{
    if (scope != nullptr)
        scope->setCurveOrder (order);
}

void CurveOrderPanel::resetOrder()
{
    auto& model = analyzer.getDrawOrder();
    // The model is reset first so that the scope and the rows both read the default.
    model.resetToDefault();
    syncScopeOrder (model.getOrder());
    rebuildRows();
}

int CurveOrderPanel::rowAt (int y) const noexcept
{
    // A stored order may list none of the three (say 3,3,4,4,3): then no row exists to drag.
    if (rows.empty())
        return -1;
    // For example, y 8..43 gives row 0 and y 44 gives row 1.
    const auto r = (y - inset) / rowPitch; // truncates toward zero: y 0..7 gives row 0
    if (r < 0)
        return 0;
    return std::min (r, (int) rows.size() - 1);
}

juce::Rectangle<int> CurveOrderPanel::getRowBounds (int row) const noexcept
{
    return {inset, inset + rowPitch * row, getWidth() - 2 * inset, rowHeight};
}

std::vector<int> CurveOrderPanel::orderFromRows() const
{
    // Example: rows 0,2,1 with a model order 1,2,0,3,4 give 1,2,0 and then 3,4.
    std::vector<int> order (rows.rbegin(), rows.rend());
    for (auto id : analyzer.getDrawOrder().getOrder())
        if (!isSignalCurve (id))
            order.push_back (id);
    return order;
}

void CurveOrderPanel::visibilityChanged()
{
    if (isVisible())
        rebuildRows();
}

void CurveOrderPanel::mouseDown (const juce::MouseEvent& e)
{
    dragIndex = rowAt (e.y);
    // A swap needs the pointer to move more than swapDistance away from where the press was made.
    lastSwapY = e.y;
    repaint();
}

void CurveOrderPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragIndex < 0)
        return;

    dropIndex = rowAt (e.y);
    // A fast drag can jump several rows; the two rows are exchanged, and the rows in between stay
    // where they are.
    if (std::abs (e.y - lastSwapY) > swapDistance && dropIndex != dragIndex)
    {
        std::swap (rows[(size_t) dragIndex], rows[(size_t) dropIndex]);
        dragIndex = dropIndex;
        lastSwapY = e.y;
    }
    repaint();
}

void CurveOrderPanel::mouseUp (const juce::MouseEvent&)
{
    // Commits whenever the press landed on a row, even if nothing moved.
    if (dragIndex >= 0)
    {
        const auto order = orderFromRows();
        analyzer.getDrawOrder().set (order);
        syncScopeOrder (order);
    }
    dragIndex = -1;
    dropIndex = -1;
    repaint();
}

void CurveOrderPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Theme::surface));
    g.setFont (Typography::makeFont (12.0f * Theme::textScale).boldened());

    const auto accent = juce::Colour (Theme::accent);
    const auto dim = juce::Colour (Theme::textDim);
    const auto width = getWidth();

    for (int i = 0; i < (int) rows.size(); ++i)
    {
        const auto top = inset + rowPitch * i;
        const juce::Rectangle<float> row ((float) inset, (float) top, (float) (width - 2 * inset),
                                          (float) rowHeight);

        // The drop highlight is fainter (alpha 38); when it is on the dragged row, the stronger
        // drag fill (76) is painted over it.
        if (i == dropIndex)
        {
            g.setColour (accent.withAlpha ((juce::uint8) 38));
            g.fillRoundedRectangle (row, 4.0f);
        }
        if (i == dragIndex)
        {
            g.setColour (accent.withAlpha ((juce::uint8) 76));
            g.fillRoundedRectangle (row, 4.0f);
        }
        g.setColour (dim.withAlpha ((juce::uint8) 76));
        g.drawRoundedRectangle (row, 4.0f, 1.0f);

        g.setColour (dim);
        g.drawText (curveName (rows[(size_t) i]),
                    juce::Rectangle<int> (16, top, std::max (0, width - 32), rowHeight),
                    juce::Justification::centredLeft, false);

        g.setColour (dim.withAlpha ((juce::uint8) 128));
        // Grip marks: two columns of three dots near the right edge.
        for (const auto x : {width - 28, width - 24})
            for (const auto dy : {8, 12, 16})
                g.fillEllipse ((float) x, (float) (top + dy), 2.0f, 2.0f);
    }
}

#pragma once

#include "ui/views/IOscilloscopeControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SpectrumAnalyzer;

/** The stacking list of the Traces page: the three signal curves (Ghost, Primary, Secondary),
    the frontmost at the top. Dragging a row swaps it with the row under the pointer; the
    release writes the new order into the spectrum view's model (saved at once) and hands it to
    the oscilloscope. Peak hold and the guide lines are not listed: a committed order puts them
    on top of the three, in their present relative order. Message thread.
*/
class CurveOrderPanel : public juce::Component
{
public:
    /** `scope` may be null: the order then goes to the spectrum view only. */
    CurveOrderPanel (SpectrumAnalyzer& analyzer, IOscilloscopeControls* scope);

    /** Rows from the spectrum view's order (ids 0..2, reversed), then a repaint. */
    void rebuildRows();

    /** Gives the oscilloscope the order (it stacks its three traces by it). */
    void syncScopeOrder (const std::vector<int>& order);

    /** The default order, saved; the oscilloscope follows and the rows are rebuilt. */
    void resetOrder();

    /** The row under a y coordinate: the truncated (y - 8) / 36, kept within the rows; -1
        when there are none. */
    int rowAt (int y) const noexcept;

    /** Row i's rectangle: x 8 to width - 8, from y 8 + 36 i, 32 high. */
    juce::Rectangle<int> getRowBounds (int row) const noexcept;

    /** The curve ids from top (frontmost) to bottom. */
    const std::vector<int>& getRows() const noexcept { return rows; }
    int getDragIndex() const noexcept { return dragIndex; }
    int getDropIndex() const noexcept { return dropIndex; }

    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int inset = 8;
    static constexpr int rowPitch = 36;
    static constexpr int rowHeight = 32;

private:
    /** The order the release commits: the rows bottom first, then the model's ids above 2. */
    std::vector<int> orderFromRows() const;

    SpectrumAnalyzer& analyzer;
    IOscilloscopeControls* scope;
    std::vector<int> rows {1, 2, 0};
    int dragIndex = -1;
    int dropIndex = -1;
    int lastSwapY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveOrderPanel)
};

#pragma once

#include "core/ILufsSource.h"
#include "ui/common/HintManager.h"
#include "ui/look/PillButton.h"
#include "ui/meters/LoudnessReadings.h"
#include "ui/meters/LoudnessReadout.h"
#include "ui/meters/LoudnessUnit.h"
#include "ui/views/AudioVisualizerBase.h"

#include <array>
#include <functional>

/** The loudness meter of the meter column: a level bar with its scale, target and markers,
    seven readout rows, three maximum rows, three unit pills and a reset button.

    It measures nothing itself: each tick of the base's display timer polls the processor's
    loudness results through `ILufsSource` (lock-free reads of values the audio thread
    publishes) and repaints. The samples its queue receives are drained and ignored.
    Message thread, except the sink calls.
*/
class LufsMeterPanel : public AudioVisualizerBase
{
public:
    static constexpr int queueCapacity = 8192;
    static constexpr int historyLength = 1024;

    static constexpr float defaultTarget = -7.0f;
    static constexpr float minTarget = -40.0f, maxTarget = 0.0f;
    static constexpr float defaultScaleMin = -15.0f, defaultScaleMax = 2.0f;
    static constexpr float lowestScaleMin = -60.0f, highestScaleMin = 6.0f, highestScaleMax = 12.0f;
    /** The scale always spans at least this many dB. */
    static constexpr float minScaleSpan = 6.0f;

    /** The circular-arrow button that asks the meter to clear its long-term results. */
    /** A juce::Button is already a settable tooltip client. */
    class ResetButton : public juce::Button
    {
    public:
        ResetButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Path iconPath;
    };

    explicit LufsMeterPanel (ILufsSource& source);
    ~LufsMeterPanel() override;

    /** Null pushes no hints. */
    void setHintManager (HintManager* manager);

    /** Called when the user picks another unit on the pills. */
    std::function<void (LoudnessUnit)> onUnitChanged;
    /** Called with the new target (LUFS) when a drag of the target label changed it. */
    std::function<void (float)> onTargetChanged;

    /** Shows the unit; the pills follow. Calls no callback. */
    void setUnit (LoudnessUnit newUnit);
    /** Target in LUFS, clamped to -40..0; not finite gives -7. Calls no callback. */
    void setTarget (float lufs);
    /** The bar's range (LUFS, or dBFS in unit dBFS): min within -60..6, max within min + 6..12;
        not finite gives -15 and 2. */
    void setScaleRange (float min, float max);

    /** Re-reads the theme colours the pills copied. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    LoudnessUnit getUnit() const noexcept { return unit; }
    float getTarget() const noexcept { return target; }
    float getScaleMin() const noexcept { return scaleMin; }
    float getScaleMax() const noexcept { return scaleMax; }
    /** Highlighted maximum row 0..2, or -1. */
    int getSelectedMaxRow() const noexcept { return selectedMaxRow; }
    const LoudnessReadings& getReadings() const noexcept { return readings; }

    /** The value, colour and validity of maximum row 0..2 in the current unit. */
    LoudnessReadout::Row getMaxRowValue (int row) const;
    /** Readout row 0..6 (short term first) as the panel prints it in the current unit. */
    LoudnessReadout::Row getReadoutRow (int row) const;

    /** The longest target label that fits the width in the label font, or empty. */
    juce::String chooseTargetText (int width) const;
    /** In unit LU when a target label fits: it is drawn and can be dragged. */
    bool isTargetLabelVisible() const;

    // Layout results, for tests and the owner.
    juce::Rectangle<int> getBarArea() const noexcept { return barArea; }
    juce::Rectangle<int> getReadoutArea() const noexcept { return readoutArea; }
    juce::Rectangle<int> getMaxArea() const noexcept { return maxArea; }
    juce::Rectangle<int> getResetArea() const noexcept { return resetArea; }
    juce::Rectangle<int> getTargetArea() const noexcept { return targetArea; }
    juce::Rectangle<int> getPillArea (int index) const noexcept { return pillAreas[(size_t) index]; }
    juce::Rectangle<int> getRowArea (int index) const noexcept { return rowAreas[(size_t) index]; }
    juce::Rectangle<int> getMaxRowArea (int index) const noexcept { return maxRowAreas[(size_t) index]; }
    int getSeparatorY() const noexcept { return separatorY; }

    juce::Button& getResetButton() noexcept { return resetButton; }
    juce::Button& getUnitPill (LoudnessUnit u) noexcept;

    /** The first of 1, 2, 3, 5, 10, 20 whose labels lie at least 14 px apart on a track of
        trackHeight px spanning range dB (1 when range <= 0, 20 when none does). */
    static int chooseScaleStep (float range, float trackHeight) noexcept;

    void resized() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** Polls the source and asks for a repaint (every tick). */
    void processNewSamples (int numNew) override;
    void paintVisualization (juce::Graphics& g) override;

private:
    struct RowFonts
    {
        juce::Font label, value, unit;
        int gap;
    };

    void unitClicked (LoudnessUnit clicked);
    void updateUnitTooltips();
    void updateHover (juce::Point<int> position);
    void pushTargetHint();

    void drawMeterBar (juce::Graphics& g) const;
    void drawScale (juce::Graphics& g, float top, float bottom, float targetY) const;
    void drawRow (juce::Graphics& g, const LoudnessReadout::Row& row, juce::Rectangle<int> r,
                  const RowFonts& fonts, juce::Colour labelColour) const;

    juce::String targetHintText() const;

    bool dragging = false;
    float dragStartTarget = defaultTarget;
    bool hoverOverTarget = false;
    int selectedMaxRow = -1;

    ILufsSource& source;
    float scaleMin = defaultScaleMin;
    float scaleMax = defaultScaleMax;
    float target = defaultTarget;
    LoudnessUnit unit = LoudnessUnit::lufs;

    ResetButton resetButton;
    PillButton lufsPill, luPill, dbfsPill;

    juce::Rectangle<int> barArea, readoutArea, maxArea, resetArea, targetArea;
    std::array<juce::Rectangle<int>, 3> pillAreas;
    int separatorY = 0;
    std::array<juce::Rectangle<int>, 7> rowAreas;
    std::array<juce::Rectangle<int>, 3> maxRowAreas;

    LoudnessReadings readings;

    HintManager* hintManager = nullptr;
    HintManager::Handle hintHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LufsMeterPanel)
};

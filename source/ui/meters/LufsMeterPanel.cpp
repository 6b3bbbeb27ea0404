/*
 * Draws the loudness meter panel and handles its mouse input. The constructor wires the reset
 * button and three radio-grouped unit pills. `resized` computes every area (header, separator,
 * optional target strip, bar, readout rows, maximum rows) into members that painting and the mouse
 * handlers read later. Each timer tick, `processNewSamples` copies the source's results into
 * `readings`; `paintVisualization` then builds the rows from `readings`, `unit` and `target`
 * through `LoudnessReadout` and draws them beside the bar. Changing the unit must be followed by
 * `resized`, because unit LU can add a row for the target label.
 */
#include "ui/meters/LufsMeterPanel.h"

#include "ui/look/PillStyle.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace
{
// Outer margin of the panel, and the spacing between its areas.
constexpr int edge = 6;
constexpr int headerHeight = 22;
constexpr int resetButtonSide = 18;
constexpr int pillGap = 4;
// Passed to each pill's constructor, so it helps decide the ideal widths used in `resized`.
constexpr float pillFontHeight = 12.0f;
constexpr int barWidth = 48;
/** The rows grow smoothly between these body heights. */
constexpr int compactBodyHeight = 379, roomyBodyHeight = 438;
/** The panel's only radio group (ids are per parent component). */
constexpr int unitPillRadioGroup = 1;

// SVG path data for the reset icon; the button parses it once in its constructor and scales it to
// fit on each paint.
const char* const resetIconPath =
    "M12 5V1L7 6l5 5V7c3.31 0 6 2.69 6 6s-2.69 6-6 6-6-2.69-6-6H4c0 4.42 3.58 8 8 8s8-3.58 "
    "8-8-3.58-8-8-8z";

// One font for measuring the target label (`chooseTargetText`), sizing its own row (`resized`) and
// drawing it, so that measuring and drawing agree.
juce::Font targetLabelFont()
{
    return Typography::makeBoldFont (10.0f);
}

// Rounds up so the value and unit boxes in `drawRow` are never narrower than the measured text.
int ceilWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (Typography::stringWidth (font, text));
}
} // namespace

//==============================================================================
LufsMeterPanel::ResetButton::ResetButton() : juce::Button ("LufsReset")
{
    iconPath = juce::Drawable::parseSVGPath (resetIconPath);
    setTooltip ("Reset integrated LUFS, max trackers and histogram");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LufsMeterPanel::ResetButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Pressed is brightest, hovered is normal text, idle is dim.
    g.setColour (juce::Colour (down ? Theme::textBright : (highlighted ? Theme::text : Theme::textDim)));
    // Insets the icon by 1 px; `std::max` keeps a button narrower than 2 px from giving a negative
    // size, and an empty box returns before any fit transform is asked for.
    const juce::Rectangle<float> box (1.0f, 1.0f, (float) std::max (0, getWidth() - 2),
                                      (float) std::max (0, getHeight() - 2));
    if (box.isEmpty())
        return;
    g.fillPath (iconPath, iconPath.getTransformToScaleToFit (box, true, juce::Justification::centred));
}

//==============================================================================
LufsMeterPanel::LufsMeterPanel (ILufsSource& sourceToPoll)
    : AudioVisualizerBase (queueCapacity, historyLength)
    , source (sourceToPoll)
    , lufsPill ("LUFS", juce::Colour (Theme::buttonText), pillFontHeight)
    , luPill ("LU", juce::Colour (Theme::buttonText), pillFontHeight)
    , dbfsPill ("dBFS", juce::Colour (Theme::buttonText), pillFontHeight)
{
    // The panel clears nothing itself; cleared values appear only once later polls copy them into
    // `readings`.
    resetButton.onClick = [this] { source.requestReset(); };
    addAndMakeVisible (resetButton);

    // Pairs each pill with its unit so that all three are set up alike; the lambda captures the
    // unit by value, so each pill reports its own unit.
    const std::array<std::pair<PillButton*, LoudnessUnit>, 3> pills {
        {{&lufsPill, LoudnessUnit::lufs}, {&luPill, LoudnessUnit::lu}, {&dbfsPill, LoudnessUnit::dbfs}}};
    for (auto [pill, pillUnit] : pills)
    {
        pill->setClickingTogglesState (true);
        // Sharing one radio group makes a click on one pill untoggle the others.
        pill->setRadioGroupId (unitPillRadioGroup, juce::dontSendNotification);
        pill->onClick = [this, u = pillUnit] { unitClicked (u); };
        addAndMakeVisible (*pill);
    }
    // Matches the initial `unit` member; no notification is sent, so `unitClicked` does not run.
    lufsPill.setToggleState (true, juce::dontSendNotification);
    dbfsPill.setTooltip (
        "Unweighted RMS in dBFS (a full-scale sine reads -3.0) - default unit is set in Meters preferences");
    // Gives the LUFS and LU pills a tooltip with the current target; the dBFS tooltip above is
    // fixed.
    updateUnitTooltips();

    // Every paint covers the panel (its own background first), so nothing behind it is drawn
    // for its many repaints.
    setOpaque (true);
}

LufsMeterPanel::~LufsMeterPanel()
{
    // Stops the polling timer first, so that no tick reads `source` or repaints while the members
    // are being destroyed.
    stopTimer();
    hintHandle.reset();
}

void LufsMeterPanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
}

juce::Button& LufsMeterPanel::getUnitPill (LoudnessUnit u) noexcept
{
    // Any value other than lu or dbfs selects the LUFS pill.
    return u == LoudnessUnit::lu ? luPill : (u == LoudnessUnit::dbfs ? dbfsPill : lufsPill);
}

//==============================================================================
void LufsMeterPanel::setUnit (LoudnessUnit newUnit)
{
    // The pills are set before the early return, so they always end up showing `newUnit`, even if
    // it is already the current unit.
    lufsPill.setToggleState (newUnit == LoudnessUnit::lufs, juce::dontSendNotification);
    luPill.setToggleState (newUnit == LoudnessUnit::lu, juce::dontSendNotification);
    dbfsPill.setToggleState (newUnit == LoudnessUnit::dbfs, juce::dontSendNotification);

    if (newUnit == unit)
        return;

    unit = newUnit;
    // Layout depends on the unit, because unit LU may move the target label to a row of its own.
    resized();
    repaint();
}

void LufsMeterPanel::setTarget (float lufs)
{
    // For example, -50 becomes -40, 3 becomes 0, and NaN becomes -7. An unchanged value returns
    // early, which avoids tooltip and layout work when a drag lands on the same target.
    lufs = std::isfinite (lufs) ? juce::jlimit (minTarget, maxTarget, lufs) : defaultTarget;
    if (juce::approximatelyEqual (lufs, target))
        return;

    target = lufs;
    // The tooltip text contains the target, so it must be rebuilt even when the layout stays the
    // same.
    updateUnitTooltips();

    // Only unit LU shows the target, and its label may need the extra row.
    if (unit == LoudnessUnit::lu)
    {
        resized();
        repaint();
    }
}

void LufsMeterPanel::setScaleRange (float min, float max)
{
    // Min is clamped first, then max is forced into min + 6 ..12. For example, (-20, -17) gives
    // max -14, and (0, 30) gives max 12. Because highestScaleMin + 6 equals highestScaleMax, the
    // span is always at least 6, so `yOf` never divides by zero.
    min = std::isfinite (min) ? juce::jlimit (lowestScaleMin, highestScaleMin, min) : defaultScaleMin;
    max = std::isfinite (max) ? max : defaultScaleMax;
    if (max < min + minScaleSpan)
        max = min + minScaleSpan;
    else if (max > highestScaleMax)
        max = highestScaleMax;

    if (juce::approximatelyEqual (min, scaleMin) && juce::approximatelyEqual (max, scaleMax))
        return;

    scaleMin = min;
    scaleMax = max;
    repaint();
}

// The pills keep their own copy of the colour, so a theme change has to overwrite it and repaint
// each pill.
void LufsMeterPanel::applyThemeColours()
{
    for (auto* pill : {&lufsPill, &luPill, &dbfsPill})
    {
        pill->colour = juce::Colour (Theme::buttonText);
        pill->repaint();
    }
    repaint();
}

void LufsMeterPanel::lookAndFeelChanged()
{
    applyThemeColours();
}

// A click on the pill that is already selected changes nothing. Only this user path calls
// `onUnitChanged`; `setUnit` never does.
void LufsMeterPanel::unitClicked (LoudnessUnit clicked)
{
    if (clicked == unit)
        return;

    unit = clicked;
    if (onUnitChanged)
        onUnitChanged (clicked);
    resized();
    repaint();
}

void LufsMeterPanel::updateUnitTooltips()
{
    const auto tip =
        "Absolute LUFS, or LU relative to " + juce::String (target, 1) + " LUFS (set in Meters preferences)";
    lufsPill.setTooltip (tip);
    luPill.setTooltip (tip);
}

//==============================================================================
void LufsMeterPanel::processNewSamples (int)
{
    // The sample count and the samples are ignored; each tick just copies the source's results and
    // flags a repaint.
    readings.pollFrom (source);
    needsRepaint = true;
}

LoudnessReadout::Row LufsMeterPanel::getMaxRowValue (int row) const
{
    // Clamping the index makes an out-of-range row return the nearest row instead of reading past
    // the array; the whole array is rebuilt on each call.
    return LoudnessReadout::maximumRows (readings, unit, target)[(size_t) juce::jlimit (0, 2, row)];
}

LoudnessReadout::Row LufsMeterPanel::getReadoutRow (int row) const
{
    return LoudnessReadout::readoutRows (readings, unit, target)[(size_t) juce::jlimit (0, 6, row)];
}

//==============================================================================
juce::String LufsMeterPanel::targetHintText() const
{
    return "LU target " + juce::String (target, 1) + " LUFS  |  also in Meters tab";
}

bool LufsMeterPanel::isTargetLabelVisible() const
{
    // Depends on the `targetArea` width from the last `resized`, so it stays accurate only while
    // the layout is current.
    return unit == LoudnessUnit::lu && chooseTargetText (targetArea.getWidth()).isNotEmpty();
}

void LufsMeterPanel::mouseMove (const juce::MouseEvent& event)
{
    updateHover (event.getPosition());
}

void LufsMeterPanel::mouseEnter (const juce::MouseEvent& event)
{
    updateHover (event.getPosition());
}

// While dragging, the resize cursor stays, because the drag continues outside the panel.
void LufsMeterPanel::mouseExit (const juce::MouseEvent&)
{
    hintHandle.reset();
    hoverOverTarget = false;
    if (!dragging)
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void LufsMeterPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // The target label takes precedence over the maximum rows. `dragStartTarget` makes the drag
    // relative to the target at press time, not cumulative across events.
    if (isTargetLabelVisible() && targetArea.contains (p))
    {
        dragging = true;
        dragStartTarget = target;
        return;
    }

    for (int row = 0; row < (int) maxRowAreas.size(); ++row)
    {
        if (maxRowAreas[(size_t) row].contains (p))
        {
            // Clicking the selected row again clears the selection (-1); `drawMeterBar` draws a
            // line for the selected row.
            selectedMaxRow = selectedMaxRow == row ? -1 : row;
            repaint();
            return;
        }
    }
}

void LufsMeterPanel::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragging)
        return;

    // Every 4 px upwards raise the target by 0.5 LU; the first step comes after 2 px.
    const auto steps = std::round (-(float) event.getDistanceFromDragStartY() * 0.25f);
    const auto before = target;
    // `setTarget` clamps, so dragging past -40 or 0 leaves the target unchanged, and the check
    // below then skips the hint and the callback.
    setTarget (dragStartTarget + 0.5f * steps);
    if (juce::approximatelyEqual (before, target))
        return;

    pushTargetHint();
    if (onTargetChanged)
        onTargetChanged (target);
}

void LufsMeterPanel::mouseUp (const juce::MouseEvent& event)
{
    if (!dragging)
        return;
    dragging = false;
    // The drag may end away from the label, so the cursor and hint are recomputed for the release
    // position.
    updateHover (event.getPosition());
}

void LufsMeterPanel::pushTargetHint()
{
    // A null manager shows nothing; otherwise the new handle replaces any earlier one stored in
    // `hintHandle`.
    if (hintManager != nullptr)
        hintHandle = hintManager->push ("DRAG", targetHintText(), HintManager::hoverPriority);
}

void LufsMeterPanel::updateHover (juce::Point<int> position)
{
    // The cursor is updated on every move, but a hint is pushed only when the over-label state
    // changes or the current hint is no longer active, not on each mouse move.
    const bool over = isTargetLabelVisible() && targetArea.contains (position);
    setMouseCursor (over || dragging ? juce::MouseCursor::UpDownResizeCursor
                                     : juce::MouseCursor::NormalCursor);

    if (hintManager == nullptr || (over == hoverOverTarget && hintHandle.isActive()))
        return;

    hoverOverTarget = over;
    if (over)
        pushTargetHint();
    else if (unit == LoudnessUnit::dbfs)
        hintHandle =
            hintManager->push ("HOVER", "dBFS = RMS  |  S=3s  |  I=mean > -70", HintManager::hoverPriority);
    else
        hintHandle = hintManager->push ("HOVER", "M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342",
                                        HintManager::hoverPriority);
}

//==============================================================================
juce::String LufsMeterPanel::chooseTargetText (int width) const
{
    const auto font = targetLabelFont();
    const auto value = juce::String (target, 1);
    // Candidates run from longest to shortest. For example, if "TARGET -7.0" fits but "TARGET -7.0
    // LUFS" does not, the shorter one is chosen; if even "-7.0" does not fit, the result is empty,
    // which makes `resized` give the label its own row.
    for (const auto& candidate : {"TARGET " + value + " LUFS", "TARGET " + value, value + " LUFS", value})
        if (Typography::stringWidth (font, candidate) <= (float) width)
            return candidate;
    return {};
}

void LufsMeterPanel::resized()
{
    // Content is inset by `edge` on every side; `std::max` keeps the size at zero for panels
    // smaller than the margins.
    auto content = juce::Rectangle<int> (edge, edge, std::max (0, getWidth() - 2 * edge),
                                         std::max (0, getHeight() - 2 * edge));

    auto header = content.removeFromTop (headerHeight);
    const int h0 = header.getHeight();

    // The reset square is no taller than the header and is centred vertically within it; its y is
    // measured from `edge` because the header starts there.
    const int s = std::min (h0, resetButtonSide);
    const auto resetPiece = header.removeFromRight (s);
    resetArea = {resetPiece.getX() + (resetPiece.getWidth() - s) / 2, edge + (h0 - s) / 2, s, s};

    // The pills share what is left of the header, shrunk in proportion when it is too narrow.
    const std::array<int, 3> idealWidths {lufsPill.getIdealWidth(), luPill.getIdealWidth(),
                                          dbfsPill.getIdealWidth()};
    const int total = idealWidths[0] + idealWidths[1] + idealWidths[2];
    // Keeps 8 px in reserve. For example, ideal widths 40, 30 and 44 (total 114) with 57 px
    // available shrink to 20, 15 and 22, with integer division rounding down.
    const int available = std::max (0, header.getWidth() - 8);
    for (size_t i = 0; i < 3; ++i)
    {
        const int w = available < total ? idealWidths[i] * available / std::max (total, 1) : idealWidths[i];
        pillAreas[i] = header.removeFromLeft (w).withSizeKeepingCentre (w, h0);
        if (i < 2)
            header.removeFromLeft (pillGap);
    }

    header.removeFromLeft (edge);
    header.removeFromRight (edge);
    // Whatever header width is left after the pills and two margins holds the target label when it
    // fits there.
    targetArea = header;

    // A 1 px separator with 5 px above and below; `paintVisualization` draws it at `separatorY`
    // across the full width.
    content.removeFromTop (5);
    separatorY = content.removeFromTop (1).getY();
    content.removeFromTop (5);

    // A target label too wide for the header gets a row of its own, lined up with the
    // text inside the "LUFS" pill.
    if (unit == LoudnessUnit::lu && chooseTargetText (targetArea.getWidth()).isEmpty())
    {
        // The strip is the label font height plus 4 px, and its left inset is clamped into the
        // strip, so it stays valid on narrow panels.
        auto strip = content.removeFromTop (juce::roundToInt (targetLabelFont().getHeight()) + 4);
        const auto& pill = pillAreas[0];
        strip.removeFromLeft (juce::jlimit (
            0, strip.getWidth(), pill.getX() + (pill.getWidth() + 16 - idealWidths[0]) / 2 - edge));
        targetArea = strip;
    }

    auto body = content;
    body.removeFromTop (edge);
    body.removeFromBottom (edge);
    barArea = body.removeFromLeft (barWidth);
    body.removeFromLeft (edge);
    auto column = body;

    // At column height 379, t = 0 gives rows of 34, 44, 35 and a gap of 8: readout 8 + 2*44 + 5*35
    // = 271 and maximum area 3*34 + 6 = 108, which fill 379 exactly. At 438, t = 1 gives 12 + 100
    // + 200 = 312 and 126, which fill 438.
    const auto t = juce::jlimit (0.0f, 1.0f,
                                 (float) (column.getHeight() - compactBodyHeight) /
                                     (float) (roomyBodyHeight - compactBodyHeight));
    const int maxRowH = juce::roundToInt (34.0f + 6.0f * t);
    const int bigRowH = juce::roundToInt (44.0f + 6.0f * t);
    const int smallRowH = juce::roundToInt (35.0f + 5.0f * t);
    const int gapH = juce::roundToInt (8.0f + 4.0f * t);

    // The readout area is taken from the top and the maximum area from the bottom, so any extra
    // height ends up between them.
    readoutArea = column.removeFromTop (gapH + 5 * smallRowH + 2 * bigRowH);
    maxArea = column.removeFromBottom (3 * maxRowH + 6);

    auto rows = readoutArea;
    // Rows 0 and 1 (short term and integrated) are big, followed by the gap and then the five
    // small rows, in the same order as `readoutRows`.
    rowAreas[0] = rows.removeFromTop (bigRowH);
    rowAreas[1] = rows.removeFromTop (bigRowH);
    rows.removeFromTop (gapH);
    for (size_t i = 2; i < rowAreas.size(); ++i)
        rowAreas[i] = rows.removeFromTop (smallRowH);

    // Spaces the rows 3 px apart, which is why the maximum area adds 6 px for the two gaps.
    for (int k = 0; k < 3; ++k)
        maxRowAreas[(size_t) k] = {column.getX(), maxArea.getY() + k * (maxRowH + 3), column.getWidth(),
                                   maxRowH};

    // The child bounds are applied last, from the areas computed above.
    resetButton.setBounds (resetArea);
    lufsPill.setBounds (pillAreas[0]);
    luPill.setBounds (pillAreas[1]);
    dbfsPill.setBounds (pillAreas[2]);
}

//==============================================================================
void LufsMeterPanel::paintVisualization (juce::Graphics& g)
{
    // The panel is opaque, so the background has to be drawn first on every paint.
    SkinBackground::paintBehind (g, *this);

    g.setColour (juce::Colour (Theme::outline));
    g.fillRect (0, separatorY, getWidth(), 1);

    if (unit == LoudnessUnit::lu)
    {
        // The label sits either in the header or in its own strip, depending on where `resized`
        // placed `targetArea`.
        const auto text = chooseTargetText (targetArea.getWidth());
        if (text.isNotEmpty())
        {
            g.setFont (targetLabelFont());
            g.setColour (juce::Colour (Theme::secondaryTrace).withAlpha ((juce::uint8) 230));
            g.drawText (text, targetArea, juce::Justification::centredLeft, false);
        }
    }

    drawMeterBar (g);

    const float ts = Theme::textScale;
    // Label and unit fonts follow `Theme::textScale`; the value fonts keep a fixed size.
    const RowFonts big {Typography::makeFont (14.0f * ts), Typography::makeBoldFont (24.0f),
                        Typography::makeFont (12.0f * ts), 6};
    const RowFonts small {Typography::makeFont (11.0f * ts), Typography::makeBoldFont (18.0f),
                          Typography::makeFont (11.0f * ts), 4};

    const auto rows = LoudnessReadout::readoutRows (readings, unit, target);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto r = rowAreas[i];
        if (rows[i].card)
        {
            g.setColour (PillStyle::dimmedFill());
            g.fillRoundedRectangle ((float) r.getX() + 1.0f, (float) r.getY() + 1.0f,
                                    (float) std::max (0, r.getWidth() - 2),
                                    (float) std::max (0, r.getHeight() - 2), 4.0f);
        }
        // The first two rows use the big fonts; labels on filled cards get the brighter text
        // colour.
        drawRow (g, rows[i], r, i < 2 ? big : small,
                 juce::Colour (rows[i].card ? Theme::text : Theme::textDim));
    }

    const auto maxima = LoudnessReadout::maximumRows (readings, unit, target);
    for (size_t k = 0; k < maxima.size(); ++k)
    {
        const auto r = maxRowAreas[k];
        // Skips rows that have collapsed to zero size on very short panels.
        if (r.getWidth() <= 0 || r.getHeight() <= 0)
            continue;

        // The selected row tints the button fill with the row's own colour at alpha 56/255.
        const auto fill = (int) k == selectedMaxRow
                              ? juce::Colour (Theme::buttonFill)
                                    .overlaidWith (maxima[k].colour.withAlpha ((juce::uint8) 56))
                              : PillStyle::dimmedFill();
        g.setColour (fill);
        g.fillRoundedRectangle (r.toFloat(), 10.0f);

        drawRow (g, maxima[k], r, small, juce::Colour (Theme::textDim));
    }
}

void LufsMeterPanel::drawRow (juce::Graphics& g, const LoudnessReadout::Row& row, juce::Rectangle<int> r,
                              const RowFonts& fonts, juce::Colour labelColour) const
{
    // The label gets a band of font height + 4 px at the top; the value and unit share the rest,
    // centred together.
    const int labelHeight = (int) fonts.label.getHeight();

    g.setFont (fonts.label);
    g.setColour (labelColour);
    g.drawText (row.label, r.getX(), r.getY(), r.getWidth(), std::max (0, labelHeight + 4),
                juce::Justification::centred, true);

    const int vw = ceilWidth (fonts.value, row.valueText);
    const int uw = ceilWidth (fonts.unit, row.unitText);
    // For example, width 100, value 40, unit 30 and gap 4 give x1 = x + 13, which leaves 13 px on
    // each side.
    const int x1 = r.getX() + (r.getWidth() - fonts.gap - vw - uw) / 2;
    const int y1 = r.getY() + labelHeight + 4;
    const int h1 = std::max (0, r.getHeight() - labelHeight - 4);

    g.setFont (fonts.value);
    g.setColour (row.colour);
    g.drawText (row.valueText, x1, y1, vw, h1, juce::Justification::centredLeft, false);
    g.setFont (fonts.unit);
    g.setColour (juce::Colour (Theme::textDim));
    g.drawText (row.unitText, x1 + vw + fonts.gap, y1, uw, h1, juce::Justification::centredLeft, false);
}

int LufsMeterPanel::chooseScaleStep (float range, float trackHeight) noexcept
{
    // For example, 17 dB on a 300 px track: step 1 is 17.6 px apart, so 1 is chosen. On a 200 px
    // track, 1 gives 11.8 px and 2 gives 23.5 px, so 2 is chosen.
    constexpr int steps[] {1, 2, 3, 5, 10, 20};
    if (range <= 0.0f)
        return steps[0];
    for (auto step : steps)
        if ((float) step * trackHeight / range >= 14.0f)
            return step;
    return 20;
}

void LufsMeterPanel::drawMeterBar (juce::Graphics& g) const
{
    const auto bar = barArea.toFloat();
    // The track starts 32 px in, which leaves room for the 24 px scale labels and the tick at x +
    // 29..32.
    const float x0 = bar.getX() + 32.0f;
    const float top = bar.getY() + 6.0f;
    const float tw = std::max (0.0f, bar.getWidth() - 34.0f);
    const float th = std::max (0.0f, bar.getHeight() - 12.0f);
    const float bottom = top + th;
    const float range = scaleMax - scaleMin;
    // Values outside the scale pin to the top or bottom edge of the track.
    const auto yOf = [&] (float v)
    { return bottom - (juce::jlimit (scaleMin, scaleMax, v) - scaleMin) / range * th; };

    g.setColour (PillStyle::dimmedFill());
    g.fillRoundedRectangle (x0, top, tw, th, 2.0f);
    g.setColour (juce::Colour (Theme::outline).withAlpha ((juce::uint8) 0x66));
    g.drawRoundedRectangle (x0, top, tw, th, 2.0f, 1.0f);

    const auto level = LoudnessReadout::barLevel (readings, unit);
    // The fill is drawn only when there is a reading and it lies above `scaleMin`.
    if (LoudnessReadout::hasValue (level) && bottom - yOf (level) > 0.0f)
    {
        g.setColour (juce::Colour (Theme::primaryTrace));
        g.fillRoundedRectangle (x0, yOf (level), tw, bottom - yOf (level), 2.0f);
    }

    // Computed in every unit because `drawScale` receives it, even though only unit LU uses it.
    const float targetY = yOf (target);
    if (unit == LoudnessUnit::lu)
    {
        const auto colour = juce::Colour (Theme::secondaryTrace);
        // When the target is out of range, a small triangle at the top or bottom end points toward
        // it, and the label is drawn dimmed at the clamped position.
        const bool inRange = scaleMin <= target && target <= scaleMax;
        if (inRange)
        {
            const float dashes[] {3.0f, 3.0f};
            g.setColour (colour.withAlpha ((juce::uint8) 0xD9));
            g.drawDashedLine (juce::Line<float> (x0, targetY, x0 + tw, targetY), dashes, 2, 1.0f);
        }
        else
        {
            const float cx = x0 + tw * 0.5f;
            juce::Path arrow;
            if (target > scaleMax)
                arrow.addTriangle (cx - 3.5f, top + 7.0f, cx + 3.5f, top + 7.0f, cx, top + 1.0f);
            else
                arrow.addTriangle (cx - 3.5f, bottom - 7.0f, cx + 3.5f, bottom - 7.0f, cx, bottom - 1.0f);
            g.setColour (colour.withAlpha ((juce::uint8) 0x99));
            g.fillPath (arrow);
        }

        g.setColour (inRange ? colour : colour.withAlpha ((juce::uint8) 0x99));
        g.setFont (Typography::makeBoldFont (11.0f));
        // The bar's label is rounded to whole LUFS: -7.4 prints "-7".
        g.drawText (juce::String (juce::roundToInt (target)), barArea.getX(), juce::roundToInt (targetY) - 7,
                    24, 14, juce::Justification::centredRight, false);
    }

    if (selectedMaxRow >= 0)
    {
        // Marks the selected maximum at its absolute value; rows without a valid value draw
        // nothing.
        const auto row = getMaxRowValue (selectedMaxRow);
        if (row.valid)
        {
            const float y = yOf (row.value);
            g.setColour (row.colour.withAlpha ((juce::uint8) 0x40));
            g.fillRect (x0, y - 1.5f, tw, 3.0f);
            g.setColour (row.colour.withAlpha ((juce::uint8) 0xD9));
            g.fillRect (x0, y - 0.5f, tw, 1.0f);
        }
    }

    drawScale (g, top, bottom, targetY);

    // The integrated marker is a left-pointing triangle just right of the track, drawn after the
    // scale.
    const auto integrated = LoudnessReadout::integratedLevel (readings, unit);
    if (LoudnessReadout::hasValue (integrated))
    {
        const float y = yOf (integrated);
        juce::Path marker;
        marker.addTriangle (x0 + tw + 6.0f, y - 5.0f, x0 + tw + 6.0f, y + 5.0f, x0 + tw + 1.0f, y);
        g.setColour (juce::Colour (Theme::secondaryTrace));
        g.fillPath (marker);
    }
}

void LufsMeterPanel::drawScale (juce::Graphics& g, float top, float bottom, float targetY) const
{
    const float th = bottom - top;
    const float range = scaleMax - scaleMin;
    // In unit LU, tick 0 sits at the target. For example, with target -7, scale -15..2 and step 2:
    // first = ceil(-8/2)*2 = -8 and last = floor(9/2)*2 = 8, so the ticks read -8..+8 at -15..1
    // LUFS.
    const float offset = unit == LoudnessUnit::lu ? target : 0.0f;
    const int step = chooseScaleStep (range, th);
    const auto yOf = [&] (float v)
    { return bottom - (juce::jlimit (scaleMin, scaleMax, v) - scaleMin) / range * th; };

    const int first = (int) std::ceil ((scaleMin - offset) / (float) step) * step;
    const int last = (int) std::floor ((scaleMax - offset) / (float) step) * step;

    g.setFont (Typography::makeLightFont (12.0f));
    for (int k = first; k <= last; k += step)
    {
        const float y = yOf ((float) k + offset);
        // Never overdraw the target's own label.
        if (unit == LoudnessUnit::lu && std::abs (y - targetY) < 9.0f)
            continue;

        g.setColour (juce::Colour (Theme::outline));
        g.fillRect ((float) barArea.getX() + 29.0f, y, 3.0f, 1.0f);
        g.setColour (juce::Colour (Theme::gridLabel));
        // Positive ticks get an explicit "+"; 0 and negative values print as they are.
        g.drawText (k > 0 ? "+" + juce::String (k) : juce::String (k), barArea.getX(),
                    juce::roundToInt (y) - 7, 24, 14, juce::Justification::centredRight, false);
    }
}

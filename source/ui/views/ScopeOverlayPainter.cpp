/*
 * Draws the scope's overlay marks from a State copied in at construction: the transport marks
 * (play cursor with its fading band, scroll bar while zoomed, host-synced offset label) and the
 * level cursor with its readout box. playCursorArea and offsetLabelArea repeat the geometry that
 * paintPlayCursor and paintOffsetLabel draw with, so the view can repaint only those rectangles; a
 * change to either paint method needs the matching change there. The level readout turns the
 * mouse's y back into an amplitude through ScopeLane, the same lane split the traces are placed
 * with, so the reading matches the drawn trace.
 */
#include "ui/views/ScopeOverlayPainter.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/ReadoutFormatting.h"
#include "ui/views/ScopeLane.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint8 scrollTrackAlpha = 89;
constexpr float scopeOverlayPainterLabelFontHeight = 12.0f, cursorFontHeight = 14.0f;
// Below this magnitude 20·log10 falls under −100 dB; formatDbText shows "-inf dB" instead.
constexpr float silentAmplitude = 1.0e-5f;
// The band right of the play cursor, as a fraction of the plot's width.
constexpr float playBandFraction = 0.02f;
} // namespace

//==============================================================================
void ScopeOverlayPainter::paintTransportMarks (juce::Graphics& g) const
{
    paintPlayCursor (g);
    paintScrollBar (g);
    paintOffsetLabel (g);
}

std::optional<float> ScopeOverlayPainter::playCursorX (float plotWidth) const noexcept
{
    const auto position = state.writePosition;
    const auto visible = state.visible;
    // No cursor at position 0, at or past the window's end, or outside the visible range; the last
    // test also keeps the division below from dividing by zero.
    if (position <= 0 || position >= state.captureLength || position < visible.getStart() ||
        position > visible.getEnd() || visible.getLength() <= 0)
        return std::nullopt;

    // Example: visible 1000..3000, position 1500, plot width 400: 500 / 2000 × 400 = 100 units
    // from the left edge.
    return (float) (position - visible.getStart()) / (float) visible.getLength() * plotWidth;
}

juce::Rectangle<int> ScopeOverlayPainter::playCursorArea() const
{
    // Where paintPlayCursor draws: the cursor line and the fading band right of it.
    const auto plot = state.plot.toNearestInt();
    const auto width = (float) plot.getWidth();
    const auto x = playCursorX (width);
    if (!x)
        return {};

    // Must match paintPlayCursor: the line at floor(x), one unit wide, then the band from x + 1;
    // bandWidth + 2 covers both, and the 1-unit expansion takes in fractional edges before
    // clipping to the plot. A 500-wide plot gives a 10-unit band.
    const auto bandWidth = playBandFraction * width;
    return juce::Rectangle<float> ((float) plot.getX() + std::floor (*x), (float) plot.getY(),
                                   bandWidth + 2.0f, (float) plot.getHeight())
        .getSmallestIntegerContainer()
        .expanded (1, 0)
        .getIntersection (plot);
}

void ScopeOverlayPainter::paintPlayCursor (juce::Graphics& g) const
{
    const auto plot = state.plot.toNearestInt();
    const auto width = (float) plot.getWidth(), height = (float) plot.getHeight();
    const auto cursorX = playCursorX (width);
    if (!cursorX)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plot);
    g.setOrigin (plot.getTopLeft());

    const auto x = *cursorX;
    const auto background = state.backgroundColour;
    // White on the dark themes; on a light background white would vanish.
    const auto cursorColour =
        background.getPerceivedBrightness() > 0.5f ? juce::Colour (Theme::text) : juce::Colours::white;
    g.setColour (cursorColour.withAlpha ((juce::uint8) 204));
    // The cast drops the fraction, so the line sits on whole units, where floor puts it in
    // playCursorArea (x is never negative here).
    g.fillRect ((float) (int) x, 0.0f, 1.0f, height);

    // The band right of the cursor fades out the old pass that is about to be overwritten.
    const auto bandWidth = playBandFraction * width;
    // The band fades from alpha 178 just right of the line to fully transparent at its far edge.
    g.setGradientFill (juce::ColourGradient (background.withAlpha ((juce::uint8) 178), x + 1.0f, 0.0f,
                                             background.withAlpha ((juce::uint8) 0), x + bandWidth, 0.0f,
                                             false));
    g.fillRect (x + 1.0f, 0.0f, bandWidth, height);
}

void ScopeOverlayPainter::paintScrollBar (juce::Graphics& g) const
{
    const auto& viewport = state.viewport;
    // Nothing while the whole window is shown, or when the plot is 2 units wide or less.
    if (!viewport.isZoomed() || state.plot.getWidth() - 2.0f <= 0.0f)
        return;

    g.setColour (state.gridColour.withAlpha (scrollTrackAlpha));
    g.fillRoundedRectangle (viewport.getTrackBounds (state.plot), 3.0f);
    g.setColour (state.labelColour.withAlpha (state.thumbDragging ? 0.95f : 0.6f));
    g.fillRoundedRectangle (viewport.getThumbBounds (state.plot), 3.0f);
}

void ScopeOverlayPainter::paintOffsetLabel (juce::Graphics& g) const
{
    if (!state.hostSynced)
        return;

    const auto beats = state.windowBeats;
    // Example: a 4-beat window, offset 5.5 beats at 120 BPM: fmod gives 1.5 beats, and 1.5 × 60000
    // / 120 = 750 ms.
    const auto intoWindow = std::fmod (state.timeOffset, beats);
    const auto ms = intoWindow * 60000.0 / state.tempo;
    // Hidden when the offset would read as zero: under half a millisecond, or a remainder within
    // 1e-6 beats of a whole window, which fmod can leave instead of 0.
    if (ms < 0.5 || beats - intoWindow < 1.0e-6)
        return;

    // One decimal below 100 ms (12.3), whole milliseconds from there on (750).
    const auto value = ms < 100.0 ? juce::String (ms, 1) : juce::String (juce::roundToInt (ms));
    g.setColour (state.labelColour);
    g.setFont (Typography::makeLightFont (scopeOverlayPainterLabelFontHeight));
    g.drawText ("Offset " + value + " ms", offsetLabelArea(), juce::Justification::centredLeft, false);
}

juce::Rectangle<float> ScopeOverlayPainter::offsetLabelArea() const noexcept
{
    // A fixed 120 × 14 box inset 6 and 4 from the plot's corner; paintOffsetLabel draws into this
    // same rectangle, so repainting it replaces the label.
    return {state.plot.getX() + 6.0f, state.plot.getY() + 4.0f, 120.0f, 14.0f};
}

//==============================================================================
void ScopeOverlayPainter::paintLevelCursor (juce::Graphics& g) const
{
    if (!state.levelCursorShown || state.plot.isEmpty())
        return;

    const auto plot = state.plot;
    // Kept on the plot so the line and the reading stay inside it when the mouse is above or
    // below.
    const auto y = std::clamp (state.mouse.y, plot.getY(), plot.getBottom());
    const auto amplitude = amplitudeAt (y, plot, state.splitView, state.verticalScale);

    g.setColour (state.labelColour.withAlpha ((juce::uint8) 115));
    g.fillRect (plot.getX(), (float) (int) y, plot.getWidth(), 1.0f);

    const auto font = Typography::makeFont (cursorFontHeight * Theme::textScale);
    const auto levelText = formatDbText (amplitude);
    const auto amplitudeText = juce::String (amplitude, 3);
    const auto lineHeight = (int) std::ceil (font.getHeight());
    const auto textWidth =
        std::max (measureTextWidth (font, levelText), measureTextWidth (font, amplitudeText));
    // 8 units of margin each side, at least 64 wide; the height holds two text rows of lineHeight
    // + 2 with 5 above and 5 below: 5 + 2 × (lineHeight + 2) + 5.
    const auto boxWidth = (float) std::max (textWidth + 16, 64);
    const auto boxHeight = (float) (2 * lineHeight + 14);

    const auto box = placeReadoutBox (state.mouse, y, boxWidth, boxHeight, plot);
    const auto boxX = box.getX(), boxY = box.getY();
    drawReadoutBox (g, box);

    g.setFont (font);
    g.setColour (juce::Colour (Theme::text));
    g.drawText (levelText, (int) boxX + 8, (int) boxY + 5, (int) boxWidth - 16, lineHeight + 2,
                juce::Justification::centredLeft, false);
    g.setColour (state.labelColour);
    g.drawText (amplitudeText, (int) boxX + 8, (int) boxY + lineHeight + 7, (int) boxWidth - 16,
                lineHeight + 2, juce::Justification::centredLeft, false);
}

juce::String ScopeOverlayPainter::formatDbText (float amplitude)
{
    const auto magnitude = std::abs (amplitude);
    // Written as a negated >= so that NaN also gives "-inf dB".
    if (!(magnitude >= silentAmplitude))
        return "-inf dB";

    // Read by magnitude, so −0.5 and 0.5 alike give 20 × log10(0.5) ≈ −6.02 before formatting.
    return formatSignedDb (20.0f * std::log10 (magnitude), " dB");
}

juce::Rectangle<float> ScopeOverlayPainter::placeReadoutBox (juce::Point<float> mouse, float y,
                                                             float boxWidth, float boxHeight,
                                                             juce::Rectangle<float> plot) noexcept
{
    // Example: plot 0..400, mouse x 380, box 80 wide: 392 + 80 passes 400, so the box moves left
    // to 380 − 80 − 12 = 288; the clamps below then hold it inside the plot.
    auto boxX = mouse.x + 12.0f;
    if (plot.getRight() < boxWidth + boxX)
        boxX = mouse.x - boxWidth - 12.0f;
    if (boxX < plot.getX())
        boxX = plot.getX();
    else if (boxX > plot.getRight() - boxWidth)
        boxX = plot.getRight() - boxWidth;

    // The top edge wins when the plot is lower than the box.
    const auto boxY = std::max (plot.getY(), std::min (y - boxHeight - 6.0f, plot.getBottom() - boxHeight));
    // The box sits 6 units above the cursor line, raised when it would cross the plot's bottom.
    return {boxX, boxY, boxWidth, boxHeight};
}

float ScopeOverlayPainter::amplitudeAt (float y, juce::Rectangle<float> plot, bool splitView,
                                        float verticalScale) noexcept
{
    // In split view everything from the midpoint down belongs to the secondary lane. Example: plot
    // y 0, height 200, scale 1: y 150 is in the lower lane (centre 150, half-height 50) and reads
    // 0; y 100 also counts as lower and reads (150 − 100) / 50 = 1.
    const auto lowerLane = splitView && y >= plot.getY() + plot.getHeight() / 2.0f;
    return ScopeLane::of (lowerLane, splitView, plot.getY(), plot.getHeight())
        .yToAmplitude (y, verticalScale);
}

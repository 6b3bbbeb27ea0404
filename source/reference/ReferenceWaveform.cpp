/*
 * Draws the reference file as a min/max overview with the loop window and playhead, and edits the
 * loop with the mouse. setOverview stores the bins and length, then rebuilds one column per pixel
 * (as resized also does), so paint only draws. A press picks a drag mode with hitTestLoop and
 * records where the loop was grabbed. Every drag step and release goes through setLoop, which
 * clamps the window and reports it through onLoopChanged. setLoopRange is the one path that stores
 * a window without clamping or reporting.
 */
#include "reference/ReferenceWaveform.h"

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float cornerRadius = 4.0f;
constexpr float minimumLoopWidth = 4.0f; // pixels: a short loop stays visible
// Start and end moves smaller than this, in seconds, count as no change in setLoop.
constexpr double unchangedLoop = 1.0e-6;
constexpr double unchangedPlayhead = 1.0e-4;
constexpr float messageFontHeight = 12.0f;

constexpr juce::uint8 loopFillAlpha = 26;    // 0.1
constexpr juce::uint8 loopColumnAlpha = 217; // 0.85
constexpr juce::uint8 otherColumnAlpha = 89; // 0.35
} // namespace

ReferenceWaveform::ReferenceWaveform() = default;

void ReferenceWaveform::setOverview (std::vector<float> minima, std::vector<float> maxima, double seconds)
{
    overviewMin = std::move (minima);
    overviewMax = std::move (maxima);
    lengthSeconds = seconds;
    updateColumns();
    repaint();
}

void ReferenceWaveform::setMessage (const juce::String& text)
{
    message = text;
    repaint();
}

void ReferenceWaveform::setPlayheadSeconds (double seconds)
{
    if (std::abs (seconds - playheadSeconds) < unchangedPlayhead)
        return;
    playheadSeconds = seconds;
    repaint();
}

void ReferenceWaveform::setLoop (double start, double end, bool finished)
{
    const auto length = lengthSeconds;
    // Written as a negation so that a NaN length is rejected too.
    if (!(length > 0.0))
        return;

    // The value under test goes second: std::min and std::max then keep the limit when it
    // is NaN.
    const auto minimum = std::min (length, 1.0);
    // The start stays early enough for a loop of minimum length to fit, e.g. length 30 s and start
    // 35 give 29. A file under 1 s gets minimum equal to its length, so the loop covers all of it.
    const auto newStart = start < 0.0 ? 0.0 : std::min (length - minimum, start);
    // Too short an end is pushed out to the minimum; otherwise the end is the smallest of 60 s
    // past the start, the file end and the request. For example, length 120, start 10 and end 100
    // give 70.
    const auto newEnd = end < newStart + minimum
                            ? newStart + minimum
                            : std::min ({newStart + std::min (length, maxLoopSeconds), length, end});

    // A finished call skips this early return, so the owner always hears the final value.
    if (std::abs (newStart - loopStart) < unchangedLoop && std::abs (newEnd - loopEnd) < unchangedLoop &&
        !finished)
        return;

    loopStart = newStart;
    loopEnd = newEnd;
    repaint();
    if (onLoopChanged)
        onLoopChanged (loopStart, loopEnd, finished);
}

void ReferenceWaveform::setLoopRange (double start, double end)
{
    loopStart = start;
    loopEnd = end;
    repaint();
}

int ReferenceWaveform::hitTestLoop (float x) const
{
    const auto startX = timeToX (loopStart);
    const auto endX = timeToX (loopEnd);
    if (std::abs (x - startX) <= edgeGrabPixels)
        return startEdge;
    if (std::abs (x - endX) <= edgeGrabPixels)
        return endEdge;
    if (x > startX && x < endX)
        return moveLoop;
    return noDrag;
}

float ReferenceWaveform::timeToX (double seconds) const
{
    if (!(lengthSeconds > 0.0))
        return 0.0f;
    // Linear in the width, e.g. 15 s of a 30 s file at 400 px is x 200.
    return (float) (seconds / lengthSeconds * getWidth());
}

double ReferenceWaveform::xToTime (float x) const
{
    if (getWidth() <= 0 || !(lengthSeconds > 0.0))
        return 0.0;
    return juce::jlimit (0.0, lengthSeconds, (double) x / getWidth() * lengthSeconds);
}

//==============================================================================
void ReferenceWaveform::mouseMove (const juce::MouseEvent& e)
{
    if (!(lengthSeconds > 0.0))
    {
        // The pointing hand only hints at a click when someone listens for browse requests.
        setMouseCursor (onBrowse ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        return;
    }

    switch (hitTestLoop (e.position.x))
    {
        case moveLoop:
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
            break;
        case startEdge:
        case endEdge:
            setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
            break;
        default:
            setMouseCursor (juce::MouseCursor::NormalCursor);
            break;
    }
}

void ReferenceWaveform::mouseDown (const juce::MouseEvent& e)
{
    if (!(lengthSeconds > 0.0))
    {
        if (onBrowse)
            onBrowse();
        return;
    }

    const auto t = xToTime (e.position.x);
    dragMode = hitTestLoop (e.position.x);
    if (dragMode != noDrag)
    {
        // Keeps the grab point relative to the start, so a moved loop stays under the pointer
        // rather than jumping its start there.
        dragOffset = t - loopStart;
        return;
    }

    // A click outside moves the loop there at once, and the same press goes on to move it.
    setLoop (t, t + (loopEnd - loopStart), true);
    // With offset 0, following drags put the loop start at the pointer.
    dragMode = moveLoop;
    dragOffset = 0.0;
}

void ReferenceWaveform::mouseDrag (const juce::MouseEvent& e)
{
    if (dragMode == noDrag || !(lengthSeconds > 0.0))
        return;

    const auto t = xToTime (e.position.x);
    switch (dragMode)
    {
        case moveLoop:
        {
            const auto start = t - dragOffset;
            setLoop (start, start + (loopEnd - loopStart), false);
            break;
        }
        case startEdge:
            // The start stops 1 ms short of the end, and setLoop then pushes the end out to the
            // minimum length. For example, end 20 and a start dragged to 19.5 give a loop of 19.5
            // to 20.5.
            setLoop (std::min (loopEnd - 0.001, t), loopEnd, false);
            break;
        case endEdge:
            setLoop (loopStart, t, false);
            break;
        default:
            break;
    }
}

void ReferenceWaveform::mouseUp (const juce::MouseEvent&)
{
    if (dragMode == noDrag)
        return;

    // The owner always hears a finished change at the end of a gesture, even a still one.
    dragMode = noDrag;
    setLoop (loopStart, loopEnd, true);
}

//==============================================================================
void ReferenceWaveform::resized()
{
    updateColumns();
}

void ReferenceWaveform::updateColumns()
{
    columns.clear();
    const auto width = getWidth();
    // Using the shorter vector keeps mismatched sizes from reading past either one.
    const auto bins = (int) std::min (overviewMin.size(), overviewMax.size());
    if (bins == 0 || width <= 0)
        return;

    const auto last = bins - 1;
    const auto k = (juce::int64) std::max (1, width);
    columns.reserve ((size_t) width);
    for (juce::int64 i = 0; i < width; ++i)
    {
        // Column i covers bins bins*i/width to bins*(i+1)/width - 1. With 2048 bins and 400 px,
        // column 0 takes bins 0 to 4 and column 1 takes 5 to 9. When pixels outnumber bins, the
        // max below keeps one bin per column.
        const auto first = (int) juce::jlimit ((juce::int64) 0, (juce::int64) last, bins * i / k);
        const auto end = std::max (first, (int) std::min (bins * (i + 1) / k - 1, (juce::int64) last));
        // Starting at 0 makes each column reach the centre line, as the bins themselves do.
        float lo = 0.0f, hi = 0.0f;
        for (int j = first; j <= end; ++j)
        {
            lo = std::min (lo, overviewMin[(size_t) j]);
            hi = std::max (hi, overviewMax[(size_t) j]);
        }
        // Clamped so that values beyond full scale cannot draw outside the strip.
        columns.emplace_back (juce::jlimit (-1.0f, 1.0f, lo), juce::jlimit (-1.0f, 1.0f, hi));
    }
}

void ReferenceWaveform::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (SkinBackground::dimAlpha (juce::Colour (Theme::buttonFill)));
    g.fillRoundedRectangle (bounds, cornerRadius);

    // A loaded file takes the place of the message.
    if (isShowingFile())
    {
        paintOverview (g, bounds.getWidth(), bounds.getHeight());
        return;
    }

    if (message.isNotEmpty())
    {
        g.setColour (juce::Colour (Theme::textDim));
        g.setFont (Typography::makeFont (messageFontHeight * Theme::textScale));
        g.drawText (message, getLocalBounds(), juce::Justification::centred, true);
    }
}

void ReferenceWaveform::paintOverview (juce::Graphics& g, float width, float height)
{
    const auto loopColour = juce::Colour (Theme::referencePrimaryTrace);
    // isShowingFile guarantees a positive length before this division.
    const auto loopLeft = (float) (loopStart / lengthSeconds * width);
    // The loop window is at least 4 px wide, so a short loop stays visible.
    const auto loopRight = std::max (loopLeft + minimumLoopWidth, (float) (loopEnd / lengthSeconds * width));

    g.setColour (loopColour.withAlpha (loopFillAlpha));
    g.fillRect (loopLeft, 0.0f, loopRight - loopLeft, height);

    const auto centre = height / 2.0f;
    const auto radius = height / 2.0f - 2.0f;
    const auto inside = loopColour.withAlpha (loopColumnAlpha);
    const auto outside = juce::Colour (Theme::textDim).withAlpha (otherColumnAlpha);
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto x = (float) i;
        const auto top = centre - columns[i].second * radius;
        // At least 1 px tall, so silence still draws a line.
        const auto bottom = std::max (top + 1.0f, centre - columns[i].first * radius);
        // A column takes the loop colour only when its x lies inside the drawn window.
        g.setColour (x >= loopLeft && x < loopRight ? inside : outside);
        g.fillRect (x, top, 1.0f, bottom - top);
    }

    g.setColour (loopColour);
    g.fillRect (loopLeft, 0.0f, 1.0f, height);
    // The end line is drawn inside the right edge of the window.
    g.fillRect (loopRight - 1.0f, 0.0f, 1.0f, height);

    if (playheadSeconds >= 0.0)
    {
        g.setColour (juce::Colour (Theme::primaryTrace));
        g.fillRect ((float) (playheadSeconds / lengthSeconds * width), 0.0f, 1.0f, height);
    }

    g.setColour (juce::Colour (Theme::outline));
    // Inset half a pixel so that the 1 px stroke sits on whole pixels.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (width - 1.0f, 0.0f), std::max (height - 1.0f, 0.0f),
                            cornerRadius, 1.0f);
}

/*
 * Shows processing-load statistics and the process's CPU load as four coloured text lines in a
 * translucent box. `setProcessor` or `setLoadStats` points the box at the statistics. While the
 * box is visible, a 100 ms timer samples the CPU clock and builds a signature string from the
 * values at the precision shown, repainting only when that string changes. `getLines` formats the
 * values and picks each colour through `loadColour`, and `paint` draws them. A click clears the
 * statistics, and hiding the box stops the timer and resets the sampler so that no reading spans
 * the hidden time.
 */
#include "ui/meters/PerformanceDisplay.h"

#include "core/ProcessingLoadStats.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace
{
constexpr float performanceDisplayFontHeight = 12.0f;
constexpr int lineHeight = 14;
// Lines start 5 px from the top and step 14 px, so the four lines end at 5 + 3 * 14 + 14 = 61 px.
// The text is inset 5 px on both sides.
constexpr int firstLineY = 5, lineStep = 14, textInset = 5;

const juce::Colour goodColour (0xff90ee90);
const juce::Colour warningColour (0xffffff00);
const juce::Colour badColour (0xffff0000);
const juce::Colour greyColour (0xff808080);

/** Light green below the first limit, yellow below the second, red from there on. */
juce::Colour loadColour (double value, double yellowFrom, double redFrom)
{
    // For example, an average of 2.0 ms with limits 1.0 and 3.0 is not below 1.0 but is below 3.0,
    // so it gets the warning colour.
    if (value < yellowFrom)
        return goodColour;
    return value < redFrom ? warningColour : badColour;
}
} // namespace

// A null clock is passed on unchanged; `ProcessCpuSampler` then falls back to the system clock.
PerformanceDisplay::PerformanceDisplay (std::unique_ptr<IProcessCpuClock> clock) : cpu (std::move (clock)) {}

PerformanceDisplay::~PerformanceDisplay()
{
    stopTimer();
}

void PerformanceDisplay::setProcessor (TessarinAudioProcessor* newProcessor)
{
    processor = newProcessor;
    // The statistics live inside the processor, so a null processor also clears the statistics
    // pointer and the box shows "No processor".
    setLoadStats (processor != nullptr ? &processor->loadStats : nullptr);
}

void PerformanceDisplay::setLoadStats (ProcessingLoadStats* stats)
{
    loadStats = stats;
    // The signature is refreshed together with the repaint, so the next tick compares against what
    // is now on screen instead of repainting a second time.
    lastSignature = makeSignature();
    repaint();
}

juce::Array<PerformanceDisplay::Line> PerformanceDisplay::getLines() const
{
    if (loadStats == nullptr)
        return {{"No processor", juce::Colours::white}};

    // Each atomic is loaded once, so a line's text and its colour come from the same value while
    // the audio thread keeps writing.
    const auto averageMs = loadStats->averageMs.load();
    const auto loadPercent = loadStats->loadPercent.load();
    juce::Array<Line> lines;
    // For example, 0.5 ms reads "Avg: 0.50 ms" in the good colour. The DSP and CPU lines both
    // switch colour at 25 and 75 percent.
    lines.add ({juce::String::formatted ("Avg: %.2f ms", averageMs), loadColour (averageMs, 1.0, 3.0)});
    lines.add ({juce::String::formatted ("DSP: %.0f%%", loadPercent), loadColour (loadPercent, 25.0, 75.0)});
    // A negative reading is the sampler's "not measured" value of -1, which is shown as grey
    // dashes.
    if (cpu.cpuPercent < 0.0)
        lines.add ({"CPU: --", greyColour});
    else
        lines.add ({juce::String::formatted ("CPU: %.0f%%", cpu.cpuPercent),
                    loadColour (cpu.cpuPercent, 25.0, 75.0)});
    lines.add ({"GPU: n/a", greyColour});
    return lines;
}

// The signature is built at the same precision as `getLines`: 0.498 ms and 0.504 ms both give
// "0.50", so the signature (such as "0.50|12|--") stays the same and no repaint follows.
juce::String PerformanceDisplay::makeSignature() const
{
    // The values at the resolution they are shown with: a steady load repaints nothing.
    juce::String signature;
    // Without statistics, only the CPU part is in the signature.
    if (loadStats != nullptr)
        signature << juce::String::formatted ("%.2f", loadStats->averageMs.load()) << '|'
                  << juce::String::formatted ("%.0f", loadStats->loadPercent.load()) << '|';
    signature << (cpu.cpuPercent < 0.0 ? juce::String ("--")
                                       : juce::String::formatted ("%.0f", cpu.cpuPercent));
    return signature;
}

void PerformanceDisplay::timerCallback()
{
    // The CPU sample is taken first so that the signature already contains the new reading.
    cpu.update();
    auto signature = makeSignature();
    if (signature != lastSignature)
    {
        lastSignature = std::move (signature);
        repaint();
    }
}

void PerformanceDisplay::mouseDown (const juce::MouseEvent&)
{
    if (loadStats == nullptr)
        return;
    loadStats->clear();
    // The signature is retaken after clearing, so the following tick does not repaint for the same
    // change.
    lastSignature = makeSignature();
    repaint();
}

void PerformanceDisplay::visibilityChanged()
{
    if (isVisible())
    {
        // The first reading needs a sample to measure from: take it now, so the box shows
        // the CPU load one interval after it appears.
        cpu.update();
        // `intervalMs` is 100, so the second sample, and with it the first CPU percentage, arrives
        // one tick after the box appears.
        startTimer (intervalMs);
    }
    else
    {
        // Nothing samples while hidden; an average over the hidden time would mislead.
        stopTimer();
        // `reset` sets `cpuPercent` to -1, so the box reads "CPU: --" until two samples exist
        // after the next show.
        cpu.reset();
        // The signature is matched to the reset "--" state, so the first tick after showing
        // compares against it.
        lastSignature = makeSignature();
    }
}

void PerformanceDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // An alpha of 204 of 255 gives black at about 80 % opacity.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 204));
    g.setColour (greyColour);
    g.drawRect (bounds, 1);

    g.setFont (Typography::makeFont (performanceDisplayFontHeight * Theme::textScale));
    const auto lines = getLines();
    // Without statistics, `getLines` returned only the "No processor" line, and it is centred in
    // the box.
    if (loadStats == nullptr)
    {
        g.setColour (lines.getReference (0).colour);
        g.drawText (lines.getReference (0).text, bounds, juce::Justification::centred, false);
        return;
    }

    // For example, a 120 px wide box gives 110 px of text width. Boxes narrower than 11 px get 0,
    // so the width is never negative.
    const auto width = bounds.getWidth() >= 2 * textInset + 1 ? bounds.getWidth() - 2 * textInset : 0;
    auto y = firstLineY;
    for (const auto& line : lines)
    {
        g.setColour (line.colour);
        g.drawText (line.text, textInset, y, width, lineHeight, juce::Justification::centredLeft, false);
        y += lineStep;
    }
}

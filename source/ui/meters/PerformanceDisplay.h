#pragma once

#include "ui/meters/ProcessCpuSampler.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessarinAudioProcessor;
struct ProcessingLoadStats;

/** A small diagnostic box: the running mean of the block processing time, the processing
    load in percent of the block duration, the process's CPU load and a GPU line. It reads the
    processor's processing-load statistics and samples the process's CPU time itself every
    100 ms while it is visible; a click resets the statistics. It repaints only when a value
    changes at the resolution shown.

    Message thread only (the statistics it reads are atomics written by the audio thread).
*/
class PerformanceDisplay : public juce::Component, private juce::Timer
{
public:
    /** Sampling interval while visible, in ms. */
    static constexpr int intervalMs = 100;

    /** Samples the given clock; the process's own clock when none is given. */
    explicit PerformanceDisplay (std::unique_ptr<IProcessCpuClock> clock = {});
    ~PerformanceDisplay() override;

    /** The processor whose statistics the box shows; null shows "No processor". The editor
        sets it after construction and clears it before it goes. */
    void setProcessor (TessarinAudioProcessor* newProcessor);

    /** Shows these statistics without a processor (null: none). */
    void setLoadStats (ProcessingLoadStats* stats);

    /** The four lines as shown, top to bottom, each with its colour; "No processor" alone
        without statistics. */
    struct Line
    {
        juce::String text;
        juce::Colour colour;
    };
    juce::Array<Line> getLines() const;

    /** Samples the CPU time and repaints when a shown value changed (every 100 ms while
        visible). */
    void timerCallback() override;

    const ProcessCpuSampler& getCpuSampler() const noexcept { return cpu; }
    /** The 100 ms sampling runs (it does while the box is visible). */
    bool isSampling() const noexcept { return isTimerRunning(); }

    //==============================================================================
    /** Any click zeroes the four statistics and repaints. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Sampling runs while the box is visible and stops while it is hidden. */
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;

private:
    juce::String makeSignature() const;

    TessarinAudioProcessor* processor = nullptr;
    ProcessingLoadStats* loadStats = nullptr;
    ProcessCpuSampler cpu;
    juce::String lastSignature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceDisplay)
};

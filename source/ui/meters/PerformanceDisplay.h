#pragma once

#include "ui/meters/ProcessCpuSampler.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessarinAudioProcessor;
struct ProcessingLoadStats;

/** A small diagnostic box: the running mean of the block processing time, the processing
    load in percent of the block duration, the process's CPU load and a GPU line. It reads the
    processor's processing-load statistics and samples the process's CPU time itself every
    100 ms while it is visible, or all the time once its owner started the sampling; a click
    resets the statistics. It repaints only when a value changes at the resolution shown.

    Message thread only (the statistics it reads are atomics written by the audio thread).
*/
class PerformanceDisplay : public juce::Component, private juce::Timer
{
public:
    /** Sampling interval, in ms. */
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

    /** Samples every 100 ms from now on, shown or hidden, so that the box has a current
        reading the moment it appears instead of "CPU: --". The editor starts it once. */
    void startSampling();

    /** Samples the CPU time and repaints when a shown value changed (every 100 ms while
        sampling). */
    void timerCallback() override;

    const ProcessCpuSampler& getCpuSampler() const noexcept { return cpu; }
    /** The 100 ms sampling runs (while the box is visible, or always once started). */
    bool isSampling() const noexcept { return isTimerRunning(); }

    //==============================================================================
    /** Any click zeroes the four statistics and repaints. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Sampling runs while the box is visible; it stops while it is hidden unless it was
        started with `startSampling`. */
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;

private:
    juce::String makeSignature() const;
    void beginSampling();

    TessarinAudioProcessor* processor = nullptr;
    ProcessingLoadStats* loadStats = nullptr;
    ProcessCpuSampler cpu;
    juce::String lastSignature;
    bool samplesWhileHidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceDisplay)
};

#pragma once

#include "core/IAudioDataSink.h"
#include "ui/look/CrtEffect.h"
#include "ui/views/StereoSampleFifo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** Base of the live views: takes the audio thread's blocks into a lock-free queue, drains it
    into history rings on a 16 ms timer, hands the analysis to the view and repaints only when
    something changed; optionally renders the view through the CRT screen effect.

    It is the view's `IAudioDataSink`: register the view with the processor's sink registry and
    `pushAudio` queues each block, `setSampleRate` hands the rate to the next tick. Views that
    show the reference signal own a second `StereoSampleFifo`, push into it from
    `IGhostDataSink::pushGhostAudio` and empty it each tick with `drainReferenceQueue`.

    Everything except `pushAudio` and `setSampleRate` runs on the message thread.
*/
class AudioVisualizerBase : public juce::Component, public juce::Timer, public IAudioDataSink
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr double minSampleRate = 1000.0;
    static constexpr double maxSampleRate = 768000.0;
    /** Change of the CRT strength per tick: a full fade takes 20 ticks. */
    static constexpr float crtFadeStep = 0.05f;

    /** Builds the main queue (see StereoSampleFifo for the capacity actually used) and starts
        the timer at once, so the view is live as soon as it exists. */
    AudioVisualizerBase (int fifoCapacity, int historySize);
    ~AudioVisualizerBase() override;

    /** Queues one block of the main signal. Audio thread. */
    void pushAudio (const juce::AudioBuffer<float>& buffer) override;

    /** Hands a sample rate to the next tick, which takes it when it is finite and within
        1000..768000 Hz and drops it otherwise. Only the latest value survives. Any thread. */
    void setSampleRate (double newSampleRate) override;

    /** Switches the CRT effect on (restarting its flicker phase) or off; the strength fades
        there over 20 ticks. */
    void setCrtEffect (bool on);

    /** The rate the view analyses with: 44100 until the first accepted hand-over. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** Current CRT strength 0..1 and the strength it fades toward (0 or 1). */
    float getCrtAmount() const noexcept { return crtAmount; }
    float getCrtTarget() const noexcept { return crtTarget; }

    /** Asks for a repaint of the whole view with its next frame instead of a paint of its own
        now: what shows behind the view changed, and the view repaints at its ticks anyway while
        anything moves in it. The repaint goes with the next tick that repaints the view for
        anything else, and waits `ticksToWaitForAFrame` ticks at most. */
    void repaintWithNextFrame() noexcept { behindChanged = true; }

    /** How long a change behind the view waits for the view's next frame. A view that draws
        its frames at its own pace (the spectrum, one per hop of its transform) then takes a
        change behind it with one of them rather than painting once more between two. */
    static constexpr int ticksToWaitForAFrame = 2;

    /** Paints the view, through the CRT image while the effect is on or fading. */
    void paint (juce::Graphics& g) override;

    /** One display tick: takes a pending rate, drains the queue, lets the view analyse (also
        when nothing arrived, so views can animate), fades the effect, and repaints when
        samples arrived (unless the view repaints on its own, see `repaintOnNewSamples`), a
        positive rate was handed over, a repaint was asked for or the effect is on or fading. */
    void timerCallback() override;

protected:
    /** The view's own drawing. */
    virtual void paintVisualization (juce::Graphics& g) = 0;

    /** The view's analysis after each drain; `numNew` frames were just added to the history. */
    virtual void processNewSamples (int numNew) = 0;

    /** Called on the tick that accepted a new sample rate, after `sampleRate` took it. */
    virtual void sampleRateChanged() {}

    /** Length of the main history rings (zeroed, write position 0). */
    void setHistorySize (int n) { fifo.setHistorySize (n); }

    /** True while the view's analysis should rest: it is hidden (its own visible flag) or
        frozen. The main history keeps filling either way, so the view resumes from current
        audio. */
    bool isAnalysisPaused (bool frozen) const noexcept { return frozen || !isVisible(); }

    /** Empties a reference queue on each tick: drops what waits while `paused` (nobody reads
        it then and it must not fill up), else moves it into its history. Returns the number
        of frames moved. */
    static int drainReferenceQueue (StereoSampleFifo& queue, bool paused) noexcept;

    // Utilities for the views' cached background images, rendered at physical resolution.

    /** Physical pixels per logical unit: the component's transform scale times its display's. */
    float getPhysicalScale() const;

    /** A cleared native ARGB image of at least 1 x 1 pixels; re-render it when
        `isImageBackingLost` says so. */
    static juce::Image createCacheImage (int width, int height);

    /** When the physical scale moved more than 0.01 from `stored`: stores it, returns true. */
    bool updateCachedScale (float& stored) const;

    /** When the fractional part of the view's origin in physical pixels moved more than 0.01
        from `stored`: stores it, returns true. */
    bool updatePixelPhase (juce::Point<float>& stored) const;

    /** Draws an image rendered with scale(scale) then a translation by `phase` back onto the
        logical coordinates, pixel for pixel. Nothing for a null image or an empty clip. An RGB
        image, or an ARGB one said to be `opaque` (every alpha 255), is copied rather than blended
        where it lands on whole pixels. */
    static void drawCacheImage (juce::Graphics& g, const juce::Image& image, float scale,
                                juce::Point<float> phase, bool opaque = false);

    /** The main signal's queue and history. */
    StereoSampleFifo fifo;

    /** The rate the view analyses with (see getSampleRate). */
    double sampleRate = 44100.0;

    /** Forces one repaint on the next tick. */
    bool needsRepaint = false;

    /** Whether a tick that drained samples repaints the whole view (the default). A view whose
        picture changes only with what its analysis produces turns it off and repaints the area
        that changed itself, so that ticks between its frames draw nothing; it calls
        `repaintsNewFrame` when it does. */
    bool repaintOnNewSamples = true;

    /** Tells the base that this tick repaints part of the view for a new frame of its own, so
        that a change behind the view waiting for a frame (`repaintWithNextFrame`) goes with it. */
    void repaintsNewFrame() noexcept { frameRepainted = true; }

private:
    void fadeCrt() noexcept;
    /** Whether a change behind the view that waits for a frame is to be painted this tick, when
        the tick repaints the view `anyway` or not; counts the ticks it waited. */
    bool takeChangeBehind (bool anyway) noexcept;

    bool behindChanged = false;
    bool frameRepainted = false;
    int ticksWaited = 0;

    // Written by whoever prepares the processor (or the editor), taken by the timer.
    std::atomic<double> pendingSampleRate {0.0};
    CrtEffect crt;
    juce::Image crtImage;
    float crtAmount = 0.0f;
    float crtTarget = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioVisualizerBase)
};

/*
 * Shared timer-driven engine for the live views. Audio blocks and sample rates arrive from other
 * threads, through the fifo and an atomic. Each 16 ms tick takes a pending rate, drains the fifo,
 * lets the subclass analyse, steps the CRT fade and decides whether to repaint. The paint path
 * either draws directly or renders into a reused image that the CRT effect then processes. The
 * remaining helpers let subclasses keep background caches at physical resolution and blit them
 * back pixel-aligned.
 */
#include "ui/views/AudioVisualizerBase.h"

#include "ui/look/OpaqueImageBlit.h"
#include "ui/look/PixelAlignedCachedImage.h"

#include <cmath>

namespace
{
bool isAcceptedSampleRate (double rate) noexcept
{
    // Also rejects NaN, infinities and the 0.0 that marks nothing pending, so a tick without a
    // hand-over leaves the rate alone.
    return std::isfinite (rate) && rate >= AudioVisualizerBase::minSampleRate &&
           rate <= AudioVisualizerBase::maxSampleRate;
}
} // namespace

AudioVisualizerBase::AudioVisualizerBase (int fifoCapacity, int historySize)
    : fifo (fifoCapacity, historySize)
{
    startTimer (timerIntervalMs);
}

AudioVisualizerBase::~AudioVisualizerBase()
{
    stopTimer();
}

void AudioVisualizerBase::pushAudio (const juce::AudioBuffer<float>& buffer)
{
    fifo.push (buffer);
}

void AudioVisualizerBase::setSampleRate (double newSampleRate)
{
    // Release pairs with the tick's acquire exchange. A second store before the tick overwrites
    // the first.
    pendingSampleRate.store (newSampleRate, std::memory_order_release);
}

void AudioVisualizerBase::setCrtEffect (bool on)
{
    // Forces at least one repaint even if the strength is already at its target.
    needsRepaint = true;
    crtTarget = on ? 1.0f : 0.0f;
    if (on)
        crt.reset();
}

void AudioVisualizerBase::timerCallback()
{
    // Exchanging in 0.0 reads and clears in one atomic step, so a rate stored between a separate
    // read and clear could not be lost.
    const auto handedOver = pendingSampleRate.exchange (0.0, std::memory_order_acquire);
    if (isAcceptedSampleRate (handedOver))
    {
        sampleRate = handedOver;
        sampleRateChanged();
    }

    const auto numNew = fifo.pullIntoHistory();
    // Cleared before processNewSamples, so only a repaintsNewFrame made during this tick counts.
    frameRepainted = false;
    processNewSamples (numNew);
    fadeCrt();

    // A positive rate repaints even when it was rejected: 500 Hz is refused, yet it still triggers
    // one repaint.
    const auto repaintsWhole = (numNew > 0 && repaintOnNewSamples) || handedOver > 0.0 || needsRepaint ||
                               crtAmount > 0.0f || crtTarget > 0.0f;
    // takeChangeBehind runs first, so its wait counter advances even on ticks that repaint anyway.
    if (takeChangeBehind (repaintsWhole || frameRepainted) || repaintsWhole)
    {
        needsRepaint = false;
        repaint();
    }
}

bool AudioVisualizerBase::takeChangeBehind (bool anyway) noexcept
{
    // With no repaint pending for other reasons, the change waits: the first tick counts 1 and
    // returns false, the second counts 2 and lets it through.
    if (!behindChanged || (!anyway && ++ticksWaited < ticksToWaitForAFrame))
        return false;
    behindChanged = false;
    ticksWaited = 0;
    return true;
}

void AudioVisualizerBase::fadeCrt() noexcept
{
    // Linear steps of 0.05 clamped to the target; from 1 down to 0 takes 20 ticks.
    if (crtTarget > crtAmount)
        crtAmount = std::min (crtAmount + crtFadeStep, crtTarget);
    else if (crtTarget < crtAmount)
        crtAmount = std::max (crtAmount - crtFadeStep, crtTarget);
}

void AudioVisualizerBase::paint (juce::Graphics& g)
{
    // A zero-sized image cannot be made, so empty bounds bypass the effect.
    if (crtAmount <= 0.0f || getWidth() < 1 || getHeight() < 1)
    {
        paintVisualization (g);
        return;
    }

    if (!crtImage.isValid() || crtImage.getWidth() != getWidth() || crtImage.getHeight() != getHeight())
        crtImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), false, juce::SoftwareImageType());

    // The image is reused between frames, so it is cleared first; otherwise the last frame would
    // show through wherever the view paints transparently.
    crtImage.clear (crtImage.getBounds());
    {
        // The scope ends the image's Graphics before the effect processes the pixels.
        juce::Graphics imageGraphics (crtImage);
        paintVisualization (imageGraphics);
    }
    crt.apply (crtImage, crtAmount);
    g.drawImageAt (crtImage, 0, 0);
}

int AudioVisualizerBase::drainReferenceQueue (StereoSampleFifo& queue, bool paused) noexcept
{
    if (paused)
    {
        // Dropping the queued frames while paused keeps the queue from filling and stalling its
        // writer.
        queue.discardAll();
        return 0;
    }
    return queue.pullIntoHistory();
}

float AudioVisualizerBase::getPhysicalScale() const
{
    return juce::Component::getApproximateScaleFactorForComponent (this) * getDisplayScale (*this);
}

juce::Image AudioVisualizerBase::createCacheImage (int width, int height)
{
    // Layers are written through BitmapData as well as drawn into: they live in main memory,
    // whatever kind of image the window's renderer would make.
    return juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true,
                        juce::SoftwareImageType());
}

bool AudioVisualizerBase::updateCachedScale (float& stored) const
{
    const auto scale = getPhysicalScale();
    // The 0.01 tolerance keeps tiny float jitter from forcing a cache re-render.
    if (std::abs (scale - stored) <= 0.01f)
        return false;
    stored = scale;
    return true;
}

bool AudioVisualizerBase::updatePixelPhase (juce::Point<float>& stored) const
{
    const auto origin = localPointToGlobal (juce::Point<float>()) * getDisplayScale (*this);
    // Keeps only the fractional pixel offset: an origin at physical x 10.25 gives a phase of 0.25.
    const juce::Point<float> phase (origin.x - std::floor (origin.x), origin.y - std::floor (origin.y));
    if (phase.getDistanceFrom (stored) <= 0.01f)
        return false;
    stored = phase;
    return true;
}

void AudioVisualizerBase::drawCacheImage (juce::Graphics& g, const juce::Image& image, float scale,
                                          juce::Point<float> phase, bool opaque)
{
    // Written as !(scale > 0) so that a NaN scale is refused as well.
    if (!image.isValid() || g.getClipBounds().isEmpty() || !(scale > 0.0f))
        return;

    // Maps logical x to scale*x + phase.x. Its inverse takes image pixels back, so with scale 2
    // and phase 0.5, image pixel 6.5 lands at logical 3.
    const juce::AffineTransform toImage (scale, 0.0f, phase.x, 0.0f, scale, phase.y);
    // An RGB cache is opaque: copied rather than blended where it lands on whole pixels.
    if (opaque || image.getFormat() == juce::Image::RGB)
        OpaqueImageBlit::drawTransformed (g, image, toImage.inverted());
    else
        g.drawImageTransformed (image, toImage.inverted());
}

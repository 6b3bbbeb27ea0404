#pragma once

#include "TestSignals.h"
#include "WaterfallViewTestAccess.h"
#include "dsp/TestSignalGenerator.h"
#include "ui/views/WaterfallView.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives a WaterfallView headless: sized, visible, at a known rate, fed block by block with
    one display tick per block as the editor's timer would. Message thread. */
class WaterfallDriver
{
public:
    explicit WaterfallDriver (int width = 600, int height = 300, double rate = 48000.0, float scale = 1.0f)
        : sampleRate (rate)
    {
        view.setVisible (true);
        if (scale != 1.0f)
            view.setTransform (juce::AffineTransform::scale (scale));
        view.setSize (width, height);
        view.setSampleRate (rate);
        tick();
    }

    /** One run of the view's 16 ms timer. */
    void tick() { static_cast<juce::Timer&> (view).timerCallback(); }

    /** Queues the samples (in pieces that fit the queue) and ticks once. */
    void feed (const juce::AudioBuffer<float>& block)
    {
        constexpr int piece = 8192;
        for (int start = 0; start < block.getNumSamples(); start += piece)
        {
            const auto n = std::min (piece, block.getNumSamples() - start);
            juce::AudioBuffer<float> part (const_cast<float* const*> (block.getArrayOfReadPointers()),
                                           block.getNumChannels(), start, n);
            view.pushAudio (part);
        }
        tick();
    }

    /** Feeds n samples of silence and ticks once. */
    void feedSilence (int n)
    {
        juce::AudioBuffer<float> block (2, n);
        block.clear();
        feed (block);
    }

    /** Feeds one FFT's worth of silence, so the warm-up after an order change is over. */
    void warmUp() { feedSilence (WaterfallViewTestAccess::fftSize (view)); }

    /** Feeds a sine of the given peak amplitude for `seconds`, one tick per 16 ms block. */
    void feedSine (double hz, float amplitude, double seconds)
    {
        const auto block = blockSize();
        juce::AudioBuffer<float> buffer (2, block);
        for (int i = 0; i < blocksIn (seconds); ++i)
        {
            TestSignals::fillSine (buffer, hz, sampleRate, amplitude, sinePosition);
            sinePosition += block;
            feed (buffer);
        }
    }

    /** Feeds the product's test signal (sweep, pink noise, ...) for `seconds`. */
    void feedGenerator (TestSignalGenerator& generator, double seconds)
    {
        juce::AudioBuffer<float> buffer (2, blockSize());
        for (int i = 0; i < blocksIn (seconds); ++i)
        {
            generator.render (buffer);
            feed (buffer);
        }
    }

    /** Image rows the main strip's ring has moved since the last call. */
    int rowsSinceLastCall()
    {
        const auto height = WaterfallViewTestAccess::mainStrip (view).getImage().getHeight();
        const auto ring = WaterfallViewTestAccess::mainStrip (view).getRingRow();
        const auto moved = height > 0 ? (lastRing - ring + height) % height : 0;
        lastRing = ring;
        return moved;
    }

    /** Colour index stored at a logical point of the main strip (-1 never drawn). */
    int indexAt (juce::Point<float> position) const
    {
        WaterfallRowStrip::Pick pick;
        const auto& strip = WaterfallViewTestAccess::mainStrip (view);
        if (!strip.pick (position, WaterfallViewTestAccess::physicalScale (view), {}, pick))
            return -2;
        const auto width = strip.getImage().getWidth();
        const auto row = (juce::roundToInt ((position.y - strip.getBounds().getY()) *
                                            WaterfallViewTestAccess::physicalScale (view)) +
                          strip.getRingRow()) %
                         strip.getImage().getHeight();
        return strip.getPixelIndices()[static_cast<size_t> (row * width + pick.pointerColumn)];
    }

    /** Logical x of a frequency in the main strip. */
    float xOf (float hz) const
    {
        const auto bounds = WaterfallViewTestAccess::mainStrip (view).getBounds().toFloat();
        return bounds.getX() + WaterfallViewTestAccess::axis (view).frequencyToX (hz, bounds.getWidth());
    }

    int blockSize() const { return juce::roundToInt (sampleRate * 0.016); }

    WaterfallView view;
    double sampleRate;

private:
    int blocksIn (double seconds) const { return juce::roundToInt (seconds / 0.016); }

    int64_t sinePosition = 0;
    int lastRing = 0;
};

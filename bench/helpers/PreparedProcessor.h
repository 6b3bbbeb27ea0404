#pragma once

#include "BenchHome.h"
#include "core/TessarinAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What an editor benchmark opens on: a processor prepared at 48 kHz, in a bench home whose
    stored window size is `width` x `height`. */
struct PreparedProcessor
{
    PreparedProcessor (int width, int height, int blockSize = 512) : home (width, height)
    {
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
    }

    BenchHome home;
    TessarinAudioProcessor processor;
};

/** Paints the whole component into `image` at the display scale, as a window's frame does. */
inline void paintInto (juce::Image& image, juce::Component& component, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
}

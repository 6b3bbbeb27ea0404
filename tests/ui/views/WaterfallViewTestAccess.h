#pragma once

#include "ui/views/WaterfallView.h"

/** Reads the waterfall's private state for the tests and benchmarks: the analysis, the history
    strips and the pointer readout. */
struct WaterfallViewTestAccess
{
    using View = WaterfallView;
    using HoverSample = View::HoverSample;

    static int fftOrder (const View& v) { return v.fftOrder; }
    static int fftSize (const View& v) { return v.fftSize; }
    static int numBins (const View& v) { return v.numBins; }
    static int hopSamples (const View& v) { return v.hopSamples; }
    static int warmupSamples (const View& v) { return v.warmupSamples; }
    static int channelMode (const View& v) { return v.channelMode; }
    static bool reassign (const View& v) { return v.reassign; }
    static bool frozen (const View& v) { return v.frozen; }
    static bool ghostStripShown (const View& v) { return v.ghostStripShown; }
    static bool hoverActive (const View& v) { return v.hoverActive; }

    static int colourMap (const View& v) { return v.colourMap; }
    static const View::ColourTable& colourTable (const View& v) { return v.colourTable; }
    static const FrequencyAxis& axis (const View& v) { return v.axis; }
    /** The plot rectangle in view coordinates. */
    static juce::Rectangle<int> plotBounds (const View& v) { return v.plotBounds; }
    static const View::RowStrip& mainStrip (const View& v) { return v.mainStrip; }
    static const View::RowStrip& referenceStrip (const View& v) { return v.referenceStrip; }
    /** The display scale the strips were last drawn at. */
    static float physicalScale (const View& v) { return v.physicalScale; }

    /** What the history holds under a point of the view (logical coordinates). */
    static HoverSample lookupHover (const View& v, juce::Point<float> position)
    {
        return v.lookupHover (position);
    }
    static juce::StringArray readoutLines (const HoverSample& sample) { return View::readoutLines (sample); }
};

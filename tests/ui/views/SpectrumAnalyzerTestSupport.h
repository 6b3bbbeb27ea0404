#pragma once

#include "SyntheticMouse.h"
#include "TemporaryHome.h"
#include "dsp/PinkNoiseFilter.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>

/** Reads the spectrum view's private state for the tests. */
struct SpectrumAnalyzerTestAccess
{
    using View = SpectrumAnalyzer;

    static const std::vector<float>& rawPrimary (const View& v) { return v.analysis.getRawPrimary(); }
    static const std::vector<float>& rawSecondary (const View& v) { return v.analysis.getRawSecondary(); }
    static const std::vector<float>& displayPrimary (const View& v) { return v.analysis.getDisplayPrimary(); }
    static const std::vector<float>& displaySecondary (const View& v)
    {
        return v.analysis.getDisplaySecondary();
    }
    static const std::vector<float>& referenceRaw (const View& v)
    {
        return v.analysis.getReference().rawPrimary;
    }
    static const std::vector<float>& referenceDisplay (const View& v)
    {
        return v.analysis.getReference().displayPrimary;
    }
    static const PeakHoldState& peakHold (const View& v) { return v.analysis.getPeakHold(); }
    static const juce::Path& primaryPath (const View& v) { return v.analysis.getPrimaryPath(); }
    static const juce::Path& secondaryPath (const View& v) { return v.analysis.getSecondaryPath(); }
    static const std::vector<float>& binX (const View& v) { return v.analysis.getBinPositions(); }
    static const FrequencyAxis& axis (const View& v) { return v.axis; }
    static const SpectrumEngine& engine (const View& v) { return v.analysis.getEngine(); }
    static const StereoSampleFifo& queue (const View& v) { return v.fifo; }
    static const StereoSampleFifo& referenceQueue (const View& v) { return v.analysis.getReference().fifo; }
    static const CursorReadout& readout (const View& v) { return v.readout; }
    static const MeasureState& measure (const View& v) { return v.measure; }
    static const AuditionOverlay& audition (const View& v) { return v.audition; }
    static int fftSize (const View& v) { return v.analysis.getFftSize(); }
    static int numBins (const View& v) { return v.analysis.getNumBins(); }
    static int hopSize (const View& v) { return v.analysis.getHopSize(); }
    static int frames (const View& v) { return v.analysis.getFramesAnalysed(); }
    static float infrasoundLevel (const View& v) { return v.analysis.getInfrasoundLevel(); }
    static bool frozen (const View& v) { return v.frozen; }
    static bool ghostShown (const View& v) { return v.ghostShown; }
    static bool primaryVisible (const View& v) { return v.primaryVisible; }
    static bool secondaryVisible (const View& v) { return v.secondaryVisible; }
    static bool ghostVisible (const View& v) { return v.ghostVisible; }
    static bool pianoKeyboard (const View& v) { return v.pianoKeyboard; }
    static bool listeningToReference (const View& v) { return v.listeningToReference; }
    /** The plot rectangle in view coordinates (empty before the first layout). */
    static juce::Rectangle<float> plotArea (const View& v) { return v.plotArea; }
    /** Where the listening mark lies, in view coordinates (empty before the first layout). */
    static juce::Rectangle<float> listeningMarkArea (const View& v) { return v.getListeningMarkArea(); }
    static int listenedBand (const View& v) { return v.listenedBand; }
    static bool keepListening (const View& v) { return v.keepListening; }
    static bool listenNotch (const View& v) { return v.listenNotch; }
    static int hoveredBand (const View& v) { return v.hoveredBand; }
    static int hoverZone (const View& v) { return v.hoverZone; }
    static double sampleRate (const View& v) { return v.getSampleRate(); }
    static bool curvesDirty (const View& v) { return v.curvesDirty; }
    static const juce::Image& curvesLayer (const View& v) { return v.curvesImage; }
    static void tick (View& v) { v.timerCallback(); }
};

namespace SpectrumViewTest
{
using Access = SpectrumAnalyzerTestAccess;

constexpr double rate = 48000.0;
constexpr int samplesPerTick = 768; // 16 ms at 48 kHz

/** A block of `n` stereo samples, each channel from its own generator of the sample index. */
inline juce::AudioBuffer<float> block (int n, const std::function<float (int)>& left,
                                       const std::function<float (int)>& right, int offset = 0)
{
    juce::AudioBuffer<float> buffer (2, n);
    for (int i = 0; i < n; ++i)
    {
        buffer.setSample (0, i, left (offset + i));
        buffer.setSample (1, i, right (offset + i));
    }
    return buffer;
}

inline std::function<float (int)> sine (double hz, float amplitude)
{
    return [=] (int i) {
        return amplitude *
               static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    };
}

inline std::function<float (int)> silence()
{
    return [] (int) { return 0.0f; };
}

/** Every point of the curve is exactly `level` (the floor a silent or cleared curve rests on). */
inline bool allAt (const std::vector<float>& curve, float level)
{
    return std::all_of (curve.begin(), curve.end(), [=] (float v) { return v == level; });
}

inline float loudest (const std::vector<float>& curve)
{
    return *std::max_element (curve.begin(), curve.end());
}

/** Repeatable pink noise, one generator per channel. */
inline std::function<float (int)> pinkNoise (juce::int64 seed, float gain = 1.0f)
{
    auto random = std::make_shared<juce::Random> (seed);
    auto filter = std::make_shared<PinkNoiseFilter>();
    return [=] (int) { return gain * filter->process (random->nextFloat() * 2.0f - 1.0f); };
}

/** A stereo pink noise whose right channel is the left one scaled by `rightGain` plus a little
    noise of its own, so that the side lies well below the mid. The block helper calls the left
    generator before the right one for each sample. */
inline std::pair<std::function<float (int)>, std::function<float (int)>>
stereoPinkNoise (juce::int64 seed, float gain, float rightGain)
{
    auto shared = std::make_shared<float> (0.0f);
    auto left = pinkNoise (seed, gain);
    auto own = pinkNoise (seed + 100, gain * 0.1f);
    return {[=] (int i) { return *shared = left (i); },
            [=] (int i) { return rightGain * *shared + own (i); }};
}

/** The spectrum view at 1600 x 900 and 48 kHz in a fresh home, visible, its timer driven by
    hand (`tick`). */
struct ViewFixture
{
    TemporaryHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    SpectrumAnalyzer view;
    int samplesFed = 0;

    explicit ViewFixture (int width = 1600, int height = 900)
    {
        view.setSize (width, height);
        view.setVisible (true);
        view.setSampleRate (rate);
        Access::tick (view);
    }

    /** Pushes `ticks` ticks of `perTick` samples each, ticking after each push. */
    void feed (int ticks, const std::function<float (int)>& left, const std::function<float (int)>& right,
               int perTick = samplesPerTick)
    {
        for (int t = 0; t < ticks; ++t)
        {
            view.pushAudio (block (perTick, left, right, samplesFed));
            samplesFed += perTick;
            Access::tick (view);
        }
    }

    void feedReference (int ticks, const std::function<float (int)>& left,
                        const std::function<float (int)>& right)
    {
        for (int t = 0; t < ticks; ++t)
            view.pushGhostAudio (block (samplesPerTick, left, right, t * samplesPerTick));
    }

    /** Enough samples for the warm-up and a few frames, in ticks. */
    int ticksToSettle() const
    {
        return (Access::fftSize (view) + 4 * Access::hopSize (view)) / samplesPerTick + 1;
    }

    int binOf (double hz) const
    {
        return static_cast<int> (std::lround (hz * Access::fftSize (view) / rate));
    }

    double binCentre (int bin) const { return bin * rate / Access::fftSize (view); }
};

} // namespace SpectrumViewTest

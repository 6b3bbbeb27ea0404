#pragma once

#include "analysis/SpectrumEngine.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/GhostTrace.h"
#include "ui/views/HopSchedule.h"
#include "ui/views/PeakHoldState.h"
#include "ui/views/SpectrumPath.h"
#include "ui/views/StereoSampleFifo.h"

#include <vector>

/** The spectrum view's analysis pipeline, without the component: the hop schedules of the
    main and the reference ("ghost") signal through one SpectrumEngine, the display
    ballistics between frames, the infinite peak hold, the sub-20 Hz level and the curve
    paths built from the displayed spectra.

    The main signal's queue and history rings belong to the view (its AudioVisualizerBase);
    the pipeline is given them at construction and resizes them with the FFT size. The
    reference queue is its own. Everything runs on the message thread, except
    `pushReference`, which the audio thread calls.
*/
class SpectrumAnalysis
{
public:
    static constexpr int minFftOrder = SpectrumLimits::minFftOrder;
    static constexpr int maxFftOrder = SpectrumLimits::maxFftOrder;
    static constexpr int defaultFftOrder = SpectrumLimits::defaultFftOrder;
    static constexpr int minOverlap = SpectrumLimits::minOverlap;
    static constexpr int maxOverlap = SpectrumLimits::maxOverlap;

    /** Where the curve paths are laid: the plot's size in logical pixels, its level range and
        the split. An empty size leaves the paths as they are. */
    struct CurveGeometry
    {
        float width = 0.0f, height = 0.0f;
        float minDb = -90.0f, maxDb = 3.0f;
        bool split = false;    ///< primary in the upper half, secondary in the lower
        bool simplify = false; ///< paths thinned to a 1-pixel tolerance

        bool hasSize() const noexcept { return width > 0.0f && height > 0.0f; }
    };

    /** Analyses the samples that arrive in `mainQueue`'s history. Starts at order 13, overlap
        4, 44100 Hz and a floor of -90 dB; no frame until 8192 samples have arrived. */
    explicit SpectrumAnalysis (StereoSampleFifo& mainQueue);

    //==============================================================================
    /** FFT size 1 << order, the order clamped to 8..16. Both queues (whatever waits in them is
        dropped), both histories, every curve and the peak hold start again; no frame until
        fftSize fresh samples have arrived. */
    void setFftOrder (int order);

    /** Frames per FFT length, clamped to 2..64; the hop count starts again. */
    void setOverlapFactor (int factor);

    /** 0 off, 1 1/3, 2 1/6, 3 1/12 octave; any other value is ignored (returns false). */
    bool setSmoothingMode (int mode);

    /** Release ballistics of the engine's curves, clamped to 0..1; a non-finite value is
        ignored. */
    void setCurveDecay (float decay);

    /** Display tilt in dB per octave around 1 kHz, clamped to -9..9, from the next frame on;
        a non-finite value is ignored. */
    void setSlope (float dbPerOctave);

    /** Lets the display glide between frames (one sixtieth of a second per update). */
    void setInterpolation (bool enabled) noexcept { interpolation = enabled; }

    /** ChannelMode 1, 2, 3 as given, anything else 0; every curve starts again. */
    void setChannelMode (int mode);

    /** Infinite peak hold on or off; every curve starts again. */
    void setPeakHold (bool enabled);

    /** The lowest level of the analysis (the bottom of the level range), in dB. The curves
        keep their values; the next reset fills them with it. */
    void setLevelFloor (float floorDb);

    /** The rate the samples come at; queues, histories and curves stay. */
    void setSampleRate (double rate);

    int getFftOrder() const noexcept { return fftOrder; }
    int getFftSize() const noexcept { return fftSize; }
    int getNumBins() const noexcept { return numBins; }
    int getHopSize() const noexcept { return hopSize; }
    int getOverlapFactor() const noexcept { return overlapFactor; }
    int getSmoothingMode() const noexcept { return smoothingMode; }
    float getCurveDecay() const noexcept { return curveDecay; }
    float getSlope() const noexcept { return slopeDbPerOct; }
    bool getInterpolation() const noexcept { return interpolation; }
    int getChannelMode() const noexcept { return channelMode; }
    bool isPeakHoldOn() const noexcept { return peakHold.enabled; }
    float getLevelFloor() const noexcept { return floorDb; }
    double getSampleRate() const noexcept { return sampleRate; }

    //==============================================================================
    /** Queues one block of the reference signal. Audio thread. */
    void pushReference (const juce::AudioBuffer<float>& buffer) { ghost.fifo.push (buffer); }

    /** One display tick, after `numNew` main samples were moved into the main history: every
        main frame that fell due, then the reference queue moved into its history and its
        frames (with the hop size of the main signal), then the display ballistics when the
        geometry has a size (the reference's only while `referenceShown`). Nothing, not even
        the reference, on a tick without main samples. Returns true when the curves moved. */
    bool processTick (int numNew, const CurveGeometry& geometry, bool referenceShown);

    /** Drops the queued reference samples (while the view rests: hidden or frozen). */
    void discardReference() noexcept { ghost.fifo.discardAll(); }

    //==============================================================================
    /** The x of each bin in a plot `plotWidth` wide on `axis` (bins outside the range lie
        outside 0..width). Nothing without a rate or a width. */
    void updateBinPositions (const FrequencyAxis& axis, float plotWidth);

    /** The ballistics step of the main curves: takes a new frame (at once after a reset, else
        by the interpolation factor), rebuilds the two paths when something moved, and after
        a frame updates the sub-20 Hz level and the held peaks. `force` rebuilds the paths
        even without movement. Returns true when the paths were rebuilt. */
    bool updateDisplayCurves (const CurveGeometry& geometry, bool newFrame, bool force);

    /** The same for the reference curves and their held peaks. */
    bool updateReferenceCurves (const CurveGeometry& geometry, bool newFrame, bool force);

    /** The held peaks' paths of the main (or reference) curves, open, split like the curves. */
    void rebuildPeakPaths (const CurveGeometry& geometry);
    void rebuildReferencePeakPaths (const CurveGeometry& geometry);

    /** The reference trace starts showing: its display takes the reference's current state at
        once instead of gliding up from old values. */
    void showReference (const CurveGeometry& geometry);

    /** Every curve, the reference and the held peaks back to the floor, every path empty. */
    void resetCurves();

    //==============================================================================
    /** The engine's output per bin in dB (with its decay), and the curves as displayed. */
    const std::vector<float>& getRawPrimary() const noexcept { return rawPrimary; }
    const std::vector<float>& getRawSecondary() const noexcept { return rawSecondary; }
    const std::vector<float>& getDisplayPrimary() const noexcept { return displayPrimary; }
    const std::vector<float>& getDisplaySecondary() const noexcept { return displaySecondary; }

    /** The displayed curves' paths in plot coordinates, open. */
    const juce::Path& getPrimaryPath() const noexcept { return primaryPath; }
    const juce::Path& getSecondaryPath() const noexcept { return secondaryPath; }

    /** The reference signal: its queue, spectra and paths. */
    const GhostTrace& getReference() const noexcept { return ghost; }

    /** The held peaks and their paths. */
    const PeakHoldState& getPeakHold() const noexcept { return peakHold; }

    /** Smoothed level below 20 Hz, 0 (at -20 dB or less) to 1 (at -1 dB or more). */
    float getInfrasoundLevel() const noexcept { return infrasoundLevel; }

    /** The x of each bin (see updateBinPositions). */
    const std::vector<float>& getBinPositions() const noexcept { return binX; }

    const SpectrumEngine& getEngine() const noexcept { return engine; }

    /** Main and reference frames analysed since construction. */
    int getFramesAnalysed() const noexcept { return analysedFrames; }

private:
    bool analyseHops (StereoSampleFifo& queue, HopSchedule& schedule, int numNew, int hop,
                      std::vector<float>& primaryOut, std::vector<float>& secondaryOut);
    void resetReference();
    void fillFloor (std::vector<float>& curve) const;
    float interpolationFactor() const noexcept;
    void buildCurvePaths (juce::Path& primary, juce::Path& secondary, const std::vector<float>& primaryLevels,
                          const std::vector<float>& secondaryLevels, const CurveGeometry& geometry);
    void updateInfrasoundLevel();

    StereoSampleFifo& fifo; // the view's main queue and history
    double sampleRate = 44100.0;
    float floorDb = -90.0f;
    int fftOrder = defaultFftOrder;
    int fftSize = 1 << defaultFftOrder;
    int fifoCapacity = 16384;
    int numBins = (1 << defaultFftOrder) / 2 + 1;
    int overlapFactor = 4;
    int hopSize = 2048;
    SpectrumEngine engine;
    HopSchedule mainHops;
    int analysedFrames = 0;
    std::vector<float> rawPrimary, rawSecondary;
    std::vector<float> displayPrimary, displaySecondary;
    bool snapDisplay = true;
    juce::Path primaryPath, secondaryPath;
    float infrasoundLevel = 0.0f;
    PeakHoldState peakHold;
    float slopeDbPerOct = 0.0f;
    bool interpolation = false;
    int smoothingMode = 0;
    float curveDecay = SpectrumLimits::defaultDecay;
    GhostTrace ghost;
    int channelMode = 0;
    std::vector<float> binX;
    SpectrumPathScratch pathScratch;

    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalysis)
};

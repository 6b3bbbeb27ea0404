#pragma once

#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/AuditionOverlay.h"
#include "ui/views/CursorReadout.h"
#include "ui/views/CurveAreaFill.h"
#include "ui/preferences/CurveDrawOrder.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/GhostTrace.h"
#include "ui/shell/HintManager.h"
#include "ui/views/HopSchedule.h"
#include "core/IGhostDataSink.h"
#include "ui/views/ISpectrumControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/MeasureState.h"
#include "ui/views/PeakHoldState.h"
#include "ui/views/ReferenceLineSet.h"
#include "analysis/SpectrumEngine.h"
#include "ui/views/SpectrumPath.h"
#include "ui/look/ToggleButton.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

/** The editor's spectrum analyser: the main signal and the reference ("ghost") signal
    analysed once per hop, shown as two curves each (split by channel mode) with display
    ballistics, an infinite peak hold, guide lines, a sub-20 Hz glow, and the pointer
    gestures of measuring, auditioning a band and zooming the level range.

    Samples arrive from the audio thread through the base's queue (`pushAudio`) and the
    reference queue (`pushGhostAudio`); everything else runs on the message thread, analysis
    included, inside the base's 16 ms timer. The footer, shortcuts and editor drive it through
    ISpectrumControls, the preferences and the settings reader and writer through
    ISpectrumDisplaySettings.
*/
class SpectrumAnalyzer : public AudioVisualizerBase,
                         public IGhostDataSink,
                         public ISpectrumControls,
                         public ISpectrumDisplaySettings
{
public:
    static constexpr int minFftOrder = 8;
    static constexpr int maxFftOrder = 16;
    static constexpr int defaultFftOrder = 13;
    static constexpr int minOverlap = 2;
    static constexpr int maxOverlap = 64;
    static constexpr int queueCapacity = 131072;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer() override;

    //==============================================================================
    /** Queues one block of the reference signal. Audio thread. */
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override;

    // IVisualizerControls and ISpectrumControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldFreeze) override;
    bool isFrozen() const override { return frozen; }
    void setChannelMode (int mode) override;
    void setGhostActive (bool active) override;
    void setInfinitePeak (bool enabled) override;
    bool getInfinitePeak() const override { return peakHold.enabled; }
    void requestBandListen (bool enabled, float frequencyHz, float q, bool notch) override;

    // IRangeSettings
    void setLevelRange (float minDb, float maxDb) override;
    void setFrequencyRange (float minHz, float maxHz) override;
    float getMinDb() const override { return axis.minDb; }
    float getMaxDb() const override { return axis.maxDb; }
    float getMinFrequency() const override { return axis.minHz; }
    float getMaxFrequency() const override { return requestedMaxHz; }
    void setFollowNyquist (bool follow) override;
    bool getFollowNyquist() const override { return followNyquist; }
    float getEffectiveMaxFrequency() const override { return axis.maxHz; }

    // ISpectrumDisplaySettings
    void setFillMode (int mode) override;
    int getFillMode() const override { return fillMode; }
    void setHighDpi (bool enabled) override;
    void setShowTooltip (bool show) override;
    bool getShowTooltip() const override { return showTooltip; }
    void setInterpolation (bool enabled) override { interpolation = enabled; }
    bool getInterpolation() const override { return interpolation; }
    void setCurveSimplify (bool enabled) override;
    bool getCurveSimplify() const override { return curveSimplify; }
    void setBrightness (float newBrightness) override;
    float getBrightness() const override { return brightness; }
    void setLinearFrequencyScale (bool linear) override;
    bool getLinearFrequencyScale() const override { return axis.scale == FrequencyAxis::linearScale; }
    void setSplitSpectrum (bool split) override;
    bool getSplitSpectrum() const override { return splitSpectrum; }

    // IColorSettings
    void setMidColour (juce::Colour colour) override;
    void setSideColour (juce::Colour colour) override;
    void setRefMidColour (juce::Colour colour) override;
    void setRefSideColour (juce::Colour colour) override;
    juce::Colour getMidColour() const override { return midColour; }
    juce::Colour getSideColour() const override { return sideColour; }
    juce::Colour getRefMidColour() const override { return refMidColour; }
    juce::Colour getRefSideColour() const override { return refSideColour; }

    // IFftSettings
    void setFftOrder (int order) override;
    int getFftOrder() const override { return fftOrder; }
    void setOverlapFactor (int factor) override;
    int getOverlapFactor() const override { return overlapFactor; }
    void setSmoothingMode (int mode) override;
    int getSmoothingMode() const override { return smoothingMode; }
    void setCurveDecay (float decay) override;
    float getCurveDecay() const override { return curveDecay; }
    void setSlope (float dbPerOctave) override;
    float getSlope() const override { return slopeDbPerOct; }

    // IReferenceLineSettings
    int getLineCount() const override { return referenceLines.count; }
    void setLineCount (int count) override;
    int addLine() override;
    void removeLine (int index) override;
    void setLineSlope (int index, float dbPerOctave) override;
    float getLineSlope (int index) const override;
    void setLineEnabled (int index, bool enabled) override;
    bool isLineEnabled (int index) const override;
    void setLineAnchorDb (int index, float db) override;
    float getLineAnchorDb (int index) const override;
    void setLineColour (int index, juce::Colour colour) override;
    juce::Colour getLineColour (int index) const override;
    void setLineLabel (int index, const juce::String& label) override;
    juce::String getLineLabel (int index) const override;

    //==============================================================================
    /** The band strip above the plot (shown and clickable). */
    void setBandHints (bool show);

    /** The piano strip under the plot, which takes 16 px of the plot's height. */
    void setPianoKeyboard (bool show);

    /** Takes the theme's colours and the trace colours stored for the current theme. */
    void applyThemeColours();

    /** Sets the full-screen button's state without calling onFullscreenToggled. */
    void setFullscreenState (bool fullscreen);

    /** Lays the plot out again and marks the grid layer for re-rendering at the next paint. */
    void rebuildGridImage();

    /** Rebuilds every curve path from the displayed spectra (after a layout or range change). */
    void rebuildCurvePaths();

    /** Every curve, the reference and the peak hold back to the floor. */
    void resetCurves();

    /** The registry the hover hints go to; null for none. */
    void setHintManager (HintManager* manager);

    /** The stacking order of the five curve kinds. Its `set` and `resetToDefault` save the
        order and redraw the curves. Message thread. */
    CurveDrawOrder& getDrawOrder() noexcept { return drawOrder; }
    const CurveDrawOrder& getDrawOrder() const noexcept { return drawOrder; }

    // Callbacks the editor installs; an empty one is skipped.
    /** Right-drag audition: (active, centre in Hz, Q); (false, 1000, 0.5) when it ends. */
    std::function<void (bool active, float frequencyHz, float q)> onAuditionDrag;
    /** Band-strip audition: (enabled, centre in Hz, Q, notch); (false, 1000, 1, false) at its end. */
    std::function<void (bool enabled, float frequencyHz, float q, bool notch)> onBandListen;
    /** The full-screen button was clicked; the new state. */
    std::function<void (bool fullscreen)> onFullscreenToggled;
    /** The view changed a persisted setting itself (the level range, by the wheel). */
    std::function<void()> onSettingsChanged;

    //==============================================================================
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** The plot rectangle in view coordinates (empty before the first layout). */
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    /** Test access to the pipeline's and the gestures' state. */
    friend struct SpectrumAnalyzerTestAccess;

protected:
    void paintVisualization (juce::Graphics& g) override;
    void processNewSamples (int numNew) override;
    void sampleRateChanged() override;

private:
    struct FadeStrip
    {
        juce::Image image;
        juce::Colour colour;
        float brightness = -1.0f;
    };

    /** One signal's hop schedule through a tick. */
    bool analyseHops (StereoSampleFifo& queue, HopSchedule& schedule, int numNew, int hop,
                      std::vector<float>& primaryOut, std::vector<float>& secondaryOut);
    void resetReference();
    void fillFloor (std::vector<float>& curve) const;
    float levelFloor() const noexcept { return axis.minDb; }
    float interpolationFactor() const noexcept;
    bool updateDisplayCurves (float width, float height, bool newFrame, bool force);
    bool updateReferenceCurves (float width, float height, bool newFrame, bool force);
    void buildCurvePaths (juce::Path& primary, juce::Path& secondary, const std::vector<float>& primaryLevels,
                          const std::vector<float>& secondaryLevels, float width, float height);
    void updateInfrasoundLevel();
    void rebuildPeakPaths (float width, float height);
    void rebuildReferencePeakPaths (float width, float height);
    void updateGhostShown();
    void updateFrequencyRange();
    void updateBinPositions();
    void markCurvesDirty();
    void stopBandListen();
    void startBandListen (int band, bool notch, bool keep);
    void switchListenedBand (int band);

    // Drawing
    void layoutPlot();
    void renderGridLayer (bool opaque);
    void renderCurvesLayer();
    bool composesFrame (bool skinShowing) const;
    void renderFrameLayer();
    juce::Rectangle<int> plotPixelArea (const juce::Image& layer) const;
    /** One line or quadratic piece of a curve, from the end of the one before. */
    struct CurvePiece
    {
        bool quadratic = false;
        juce::Point<float> start, control, end;

        float left() const { return std::min ({start.x, end.x, quadratic ? control.x : end.x}); }
        float right() const { return std::max ({start.x, end.x, quadratic ? control.x : end.x}); }
    };
    static bool splitIntoPieces (const juce::Path& path, std::vector<CurvePiece>& pieces);

    /** The image the curves are drawn into, and the transform from the view to its pixels. */
    struct CurveLayer
    {
        juce::Image& image;
        juce::AffineTransform transform;
    };
    void drawCurveKinds (juce::Graphics& g, const juce::AffineTransform& layerTransform, juce::Image& layer);
    juce::Rectangle<float> curveBand (bool secondary) const;
    void layFill (const CurveLayer& target, const juce::Path& curve, juce::Rectangle<float> band);
    void drawCurve (juce::Graphics& g, const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                    juce::Rectangle<float> band);
    void drawFadeFill (const CurveLayer& target, const juce::Path& curve, juce::Rectangle<float> band,
                       juce::Colour drawColour);
    const juce::Image& getFadeStrip (juce::Colour drawColour, int heightInPixels);
    void drawPeakCurve (juce::Graphics& g, const CurveLayer& target, const juce::Path& path,
                        juce::Colour colour, juce::Rectangle<float> band);
    void strokeCurve (juce::Graphics& g, const CurveLayer& target, const juce::Path& path,
                      juce::Colour colour);
    void drawReferenceCurve (juce::Graphics& g, const CurveLayer& target, const juce::Path& path,
                             juce::Colour colour, juce::Rectangle<float> band);
    void drawInfrasoundGlow (juce::Graphics& g) const;
    void drawBandHighlights (juce::Graphics& g) const;
    void drawPointerOverlays (juce::Graphics& g);
    juce::AffineTransform plotTransform() const;

    // Mouse
    int bandAt (float x) const;
    bool isOnBandStrip (juce::Point<float> p) const;
    juce::Rectangle<int> plotRepaintArea() const;
    void repaintBandStrip();
    void setHoverZone (int zone);
    bool measureSecondaryAt (juce::Point<float> p) const;

    //==============================================================================
    // Analysis pipeline
    int fftOrder = defaultFftOrder;
    int fftSize = 1 << defaultFftOrder;
    int fifoCapacity = 16384;
    int numBins = (1 << defaultFftOrder) / 2 + 1;
    int overlapFactor = 4;
    int hopSize = 2048;
    SpectrumEngine engine;
    HopSchedule mainHops;
    int analysedFrames = 0; // main and reference frames since construction
    std::vector<float> rawPrimary, rawSecondary;
    std::vector<float> displayPrimary, displaySecondary;
    bool snapDisplay = true;
    juce::Path primaryPath, secondaryPath;
    float infrasoundLevel = 0.0f;
    bool frozen = false;
    PeakHoldState peakHold;
    float slopeDbPerOct = 0.0f;
    bool interpolation = false;
    int smoothingMode = 0;
    float curveDecay = 0.95f;
    GhostTrace ghost;
    int channelMode = 0;

    // Drawing
    CurveDrawOrder drawOrder;
    ToggleButton fullscreenButton;
    juce::Image gridImage;
    bool gridDirty = true;
    bool gridOpaque = false; // the grid layer carries the theme background
    juce::Image curvesImage;
    bool curvesDirty = true;
    bool curvesImageFullRes = false;
    float curvesLayerScale = 1.0f;
    juce::Point<float> curvesOrigin; // the layer's top-left, in the pixels of its scale
    // Without a picture behind the view: the grid with the glow and the curves drawn into it,
    // one opaque image that each paint copies out once.
    juce::Image frameImage;
    bool frameDirty = true;
    float frameGlowLevel = 0.0f;
    std::array<FadeStrip, 2> fadeStrips;
    size_t lastFadeStrip = 0;
    juce::Rectangle<float> plotArea;
    FrequencyAxis axis;
    float requestedMinHz = 20.0f;
    float requestedMaxHz = 20000.0f;
    bool followNyquist = true;
    SpectrumPathScratch pathScratch;
    CurveAreaFill areaFill;
    std::vector<CurvePiece> curvePieces;
    juce::Path stripPath;
    std::vector<float> binX;
    juce::Colour midColour, sideColour, refMidColour, refSideColour;
    bool primaryVisible = true, secondaryVisible = true;
    bool ghostShown = false, ghostVisible = false, ghostActive = false;
    int fillMode = 0;
    bool highDpi = true;
    bool showTooltip = true;
    bool curveSimplify = false;
    float brightness = 1.0f;
    bool splitSpectrum = false;
    float gridScale = 0.0f;
    juce::Point<float> pixelPhase;
    ReferenceLineSet referenceLines;

    // Pointer gestures
    CursorReadout readout;
    MeasureState measure;
    bool bandHints = true;
    bool pianoKeyboard = false;
    int listenedBand = -1;
    float listenedLowHz = 0.0f, listenedHighHz = 0.0f;
    bool keepListening = false;
    bool listenNotch = false;
    int hoveredBand = -1;
    AuditionOverlay audition;
    HintManager* hintManager = nullptr;
    HintManager::Handle hoverHint;
    int hoverZone = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};

#pragma once

#include "core/IGhostDataSink.h"
#include "ui/common/CurveDrawOrder.h"
#include "ui/common/HintManager.h"
#include "ui/look/CurveAreaFill.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/ToggleButton.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/AuditionOverlay.h"
#include "ui/views/BackdropGridLayer.h"
#include "ui/views/CursorReadout.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/ISpectrumControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/MeasureState.h"
#include "ui/views/ReferenceLineSet.h"
#include "ui/views/SpectrumAnalysis.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

/** The editor's spectrum analyser: the main signal and the reference ("ghost") signal
    analysed once per hop, shown as two curves each (split by channel mode) with display
    ballistics, an infinite peak hold, guide lines, a sub-20 Hz glow, and the pointer
    gestures of measuring, auditioning a band and zooming the level range.

    Samples arrive from the audio thread through the base's queue (`pushAudio`) and the
    reference queue (`pushGhostAudio`); everything else runs on the message thread, analysis
    included, inside the base's 16 ms timer. The analysis pipeline is a SpectrumAnalysis of
    its own; the display values live in one SpectrumDisplaySettings. The editor's display model
    drives it through ISpectrumControls (its binder), the preferences and the settings reader
    and writer through ISpectrumDisplaySettings.
*/
class SpectrumAnalyzer : public AudioVisualizerBase,
                         public IGhostDataSink,
                         public ISpectrumControls,
                         public ISpectrumDisplaySettings
{
public:
    static constexpr int minFftOrder = SpectrumAnalysis::minFftOrder;
    static constexpr int maxFftOrder = SpectrumAnalysis::maxFftOrder;
    static constexpr int defaultFftOrder = SpectrumAnalysis::defaultFftOrder;
    static constexpr int minOverlap = SpectrumAnalysis::minOverlap;
    static constexpr int maxOverlap = SpectrumAnalysis::maxOverlap;
    static constexpr int queueCapacity = 131072;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer() override;

    //==============================================================================
    /** Queues one block of the reference signal. Audio thread. */
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override;

    // IVisualizerControls and ISpectrumControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    bool isSecondaryVisible() const override { return secondaryVisible; }
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldFreeze) override;
    void setChannelMode (int mode) override;
    void setGhostActive (bool active) override;
    void setInfinitePeak (bool enabled) override;
    bool getInfinitePeak() const override { return analysis.isPeakHoldOn(); }
    void setSplitSpectrum (bool split) override;
    void setBrightness (float newBrightness) override;
    float getBrightness() const override { return settings.brightness; }
    void setBandHints (bool show) override;
    bool getBandHints() const override { return bandHints; }
    void setPianoKeyboard (bool show) override;
    void setHighDpi (bool enabled) override;
    bool getHighDpi() const override { return settings.highDpi; }
    void setFullscreenState (bool fullscreen) override;

    // IRangeSettings
    void setLevelRange (float minDb, float maxDb) override;
    void setFrequencyRange (float minHz, float maxHz) override;
    float getMinDb() const override { return settings.minDb; }
    float getMaxDb() const override { return settings.maxDb; }
    float getMinFrequency() const override { return settings.minFrequency; }
    float getMaxFrequency() const override { return settings.maxFrequency; }
    void setFollowNyquist (bool follow) override;
    bool getFollowNyquist() const override { return settings.followNyquist; }
    float getEffectiveMaxFrequency() const override { return axis.maxHz; }

    // ISpectrumDisplaySettings
    void setFillMode (int mode) override;
    int getFillMode() const override { return settings.fillMode; }
    void setShowTooltip (bool show) override;
    bool getShowTooltip() const override { return settings.showTooltip; }
    void setInterpolation (bool enabled) override;
    bool getInterpolation() const override { return settings.interpolation; }
    void setCurveSimplify (bool enabled) override;
    bool getCurveSimplify() const override { return settings.curveSimplify; }
    void setLinearFrequencyScale (bool linear) override;
    bool getLinearFrequencyScale() const override { return settings.linearFrequencyScale; }
    SpectrumDisplaySettings getDisplaySettings() const override;
    void applyDisplaySettings (const SpectrumDisplaySettings& wanted) override;

    // IColorSettings
    void setMidColour (juce::Colour colour) override;
    void setSideColour (juce::Colour colour) override;
    void setRefMidColour (juce::Colour colour) override;
    void setRefSideColour (juce::Colour colour) override;
    juce::Colour getMidColour() const override { return settings.midColour; }
    juce::Colour getSideColour() const override { return settings.sideColour; }
    juce::Colour getRefMidColour() const override { return settings.refMidColour; }
    juce::Colour getRefSideColour() const override { return settings.refSideColour; }

    // IFftSettings
    void setFftOrder (int order) override;
    int getFftOrder() const override { return settings.fftOrder; }
    void setOverlapFactor (int factor) override;
    int getOverlapFactor() const override { return settings.overlapFactor; }
    void setSmoothingMode (int mode) override;
    int getSmoothingMode() const override { return settings.smoothingMode; }
    void setCurveDecay (float decay) override;
    float getCurveDecay() const override { return settings.curveDecay; }
    void setSlope (float dbPerOctave) override;
    float getSlope() const override { return settings.slopeDbPerOct; }

    // IReferenceLineSettings
    int getLineCount() const override { return settings.referenceLines.count; }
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
    /** Takes the theme's colours and the trace colours stored for the current theme. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme or the text size changes)
        re-reads the theme's colours; the trace colours only when the theme is not the one they
        were read for. Message thread. */
    void lookAndFeelChanged() override;

    /** Whether the user hears the reference instead of the mix (the editor keeps it in step
        with the processor). While set, the plot carries a mark in the reference colour at its
        top; the curves layer is redrawn either way. Message thread. */
    void setListeningToReference (bool listening);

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

    // The analysis's steps for a plot of this size, with the view's ranges and split.
    SpectrumAnalysis::CurveGeometry curveGeometry (float width, float height) const;
    bool updateDisplayCurves (float width, float height, bool newFrame, bool force);
    bool updateReferenceCurves (float width, float height, bool newFrame, bool force);
    void rebuildPeakPaths (float width, float height);
    void rebuildReferencePeakPaths (float width, float height);
    void updateGhostShown();
    void applyReferenceLines (const ReferenceLineSet& wanted);
    void updateFrequencyRange();
    void updateBinPositions();
    void markCurvesDirty();
    juce::Rectangle<int> curvesRepaintArea() const;
    void stopBandListen();
    void startBandListen (int band, bool notch, bool keep);
    void switchListenedBand (int band);

    // Drawing
    void layoutPlot();
    void paintGrid (juce::Graphics& g) const;
    void renderCurvesLayer();
    bool composesFrame() const;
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
    void drawCurveKinds (juce::Image& layer, const juce::AffineTransform& layerTransform);
    juce::Rectangle<float> curveBand (bool secondary) const;
    void layFill (const CurveLayer& target, const juce::Path& curve, juce::Rectangle<float> band);
    void fillAreaThroughFramework (const CurveLayer& target, const juce::Path& curve,
                                   juce::Rectangle<float> band, const juce::FillType& fill);
    juce::Rectangle<int> bandClip (juce::Rectangle<float> band, const juce::AffineTransform& toPixels) const;
    void drawCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                    juce::Rectangle<float> band);
    void drawFadeFill (const CurveLayer& target, const juce::Path& curve, juce::Rectangle<float> band,
                       juce::Colour drawColour);
    const juce::Image& getFadeStrip (juce::Colour drawColour, int heightInPixels);
    void drawPeakCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                        juce::Rectangle<float> band);
    void strokeCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                      juce::Rectangle<float> band);
    void drawReferenceCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                             juce::Rectangle<float> band);
    void drawInfrasoundGlow (juce::Graphics& g) const;
    struct ListeningMarkLayout
    {
        float textScale = -1.0f; // the text scale the rest was measured at
        std::optional<juce::Font> font;
        juce::Point<float> size;
    };
    const ListeningMarkLayout& listeningMarkLayout() const;
    void drawListeningMark (juce::Graphics& g) const;
    void drawBandHighlights (juce::Graphics& g) const;
    void drawPointerOverlays (juce::Graphics& g);
    juce::AffineTransform plotTransform() const;
    /** Where the listening mark lies, in view coordinates (empty before the first layout). */
    juce::Rectangle<float> getListeningMarkArea() const;

    // Mouse
    int bandAt (float x) const;
    bool isOnBandStrip (juce::Point<float> p) const;
    juce::Rectangle<int> plotRepaintArea() const;
    void repaintBandStrip();
    void setHoverZone (int zone);
    bool measureSecondaryAt (juce::Point<float> p) const;

    //==============================================================================
    // The display values the settings interfaces reach: ranges, colours, analysis settings,
    // display options and guide lines.
    SpectrumDisplaySettings settings;

    // The analysis pipeline over the base's queue (`fifo`) and its own reference queue.
    SpectrumAnalysis analysis;
    bool frozen = false;

    // Drawing
    CurveDrawOrder drawOrder;
    ToggleButton fullscreenButton;
    // The grid over the theme background or the window's animated frame (opaque), or alone
    // over a still picture.
    BackdropGridLayer grid {[this] (juce::Graphics& g) { paintGrid (g); },
                            BackdropGridLayer::FlatGrid::blended};
    juce::Image curvesImage;
    bool curvesDirty = true;
    bool curvesImageFullRes = false;
    float curvesLayerScale = 1.0f;
    juce::Point<float> curvesOrigin; // the layer's top-left, in the pixels of its scale
    // Without a picture behind the view: the grid with the glow and the curves drawn into it,
    // one opaque image that each paint copies out once.
    juce::Image frameImage;
    bool frameDirty = true;
    juce::RectangleList<int> frameStale; // grid pixels that changed since the last frame
    float frameGlowLevel = 0.0f;
    std::array<FadeStrip, 2> fadeStrips;
    size_t lastFadeStrip = 0;
    juce::Rectangle<float> plotArea;
    FrequencyAxis axis; // the ranges as drawn, kept with the settings
    CurveAreaFill areaFill;
    std::vector<CurvePiece> curvePieces;
    juce::Path stripPath;
    bool primaryVisible = true, secondaryVisible = true;
    bool ghostShown = false, ghostVisible = false, ghostActive = false;
    bool listeningToReference = false;
    mutable ListeningMarkLayout listeningMark;
    float gridScale = 0.0f; // the grid's, which every layer is drawn at
    juce::Point<float> pixelPhase;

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
    int traceColoursThemeId = -1;

    void loadThemeTraceColours();
    void applyChromeColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};

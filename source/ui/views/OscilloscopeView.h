#pragma once

#include "core/IGhostDataSink.h"
#include "ui/common/HintManager.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/BackdropGridLayer.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ScopeCapture.h"
#include "ui/views/ScopeGridPainter.h"
#include "ui/views/ScopeOverlayPainter.h"
#include "ui/views/ScopeTraceRenderer.h"
#include "ui/views/ScopeTransport.h"
#include "ui/views/ScopeViewport.h"
#include "ui/views/StereoSampleFifo.h"

#include <vector>

/** The waveform view: a time window of the analysed signal, split into a primary and a
    secondary trace by channel mode, with the reference signal as a dimmed ghost. The window
    is locked to the host's tempo and position or free-running (ScopeCapture); the view
    zooms and scrolls inside it, can split the traces into two lanes, colour them by their
    spectral centroid, show a level cursor under the mouse and freeze.

    Drawing uses two cached layers at physical-pixel resolution: a grid image of the whole
    view (drawn by ScopeGridPainter), rebuilt when the layout, scale, zoom or window changes,
    and a trace image of the plot (ScopeTraceRenderer) into which new capture positions are
    rendered column by column as they arrive. The play cursor, scroll bar, offset label and
    level cursor are drawn over both at every paint (ScopeOverlayPainter).

    The audio thread calls only `pushAudio`, `setSampleRate`, `setTransportInfo` and
    `pushGhostAudio`; everything else runs on the message thread.
*/
class OscilloscopeView : public AudioVisualizerBase, public IGhostDataSink, public IOscilloscopeControls
{
public:
    static constexpr int fifoCapacity = 8192;
    /** The newest samples kept per channel: also the longest window (about 21.8 s at 48 kHz).
        The live and reference histories (16 MB together) are made when the view is first
        shown: until then nothing reads them. */
    static constexpr int historyLength = 1048576;

    /** Plot margins in logical units: amplitude labels left, time labels below. */
    static constexpr float plotLeft = 40.0f, plotTop = 24.0f, plotRight = 22.0f, plotBottom = 26.0f;

    OscilloscopeView();
    ~OscilloscopeView() override;

    //==============================================================================
    /** The host transport at the end of the block. Audio thread. */
    void setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq,
                           double loopStartPpq) override;

    /** Queues a block of the reference signal. Audio thread. */
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override;

    //==============================================================================
    // IVisualizerControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldFreeze) override;
    void setChannelMode (int mode) override;
    void setGhostActive (bool active) override;

    // IOscilloscopeControls
    void setVerticalScale (float scale) override;
    void setTimeDivision (int division) override;
    void setSyncMode (int mode) override;
    int getSyncMode() const override { return capture.getSyncMode(); }
    void setFreeWindow (int index) override;
    float getWindowMs() const override;
    void setTimeOffset (double beats) override;
    double getTimeOffset() const override { return capture.getTimeOffset(); }
    void setTempo (double bpm) override;
    void setSpectralColouring (bool on) override;
    void setSplitView (bool split) override;
    bool getSplitView() const override { return splitView; }
    void setDbCursor (bool enabled) override;
    bool getDbCursor() const override { return dbCursorEnabled; }
    void setBrightness (float newBrightness) override;
    float getBrightness() const override { return brightness; }
    void setCurveOrder (const std::vector<int>& curveOrder) override;
    std::vector<int> getCurveOrder() const override { return drawOrder; }

    //==============================================================================
    /** Takes the theme's grid, label, background and ghost colours (not the trace colours,
        which the editor writes) and redraws. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    /** Reads the "curveDrawOrder" setting into `drawOrder`. */
    void loadDrawOrder();

    /** The trace order a "curveDrawOrder" text gives: its pieces read as integers (an empty
        or non-numeric piece as 0), ids 0..2 kept in order; exactly three kept or {0, 1, 2}. */
    static std::vector<int> parseDrawOrder (const juce::String& text);

    /** Recomputes the window length from the sync mode, division, free window and tempo. */
    void updateWindow();

    /** Zeroes the captured window and blanks the picture. */
    void resetCapture();

    /** The grid (lines and labels) and the traces over it are drawn anew at the next paint. */
    void updateLayout();

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;
    /** The first show makes the histories (see historyLength). */
    void visibilityChanged() override;

    //==============================================================================
    // The trace colours are written directly by the editor's trace-colour sync, which then sets
    // `needsRender` and repaints; the order comes through `setCurveOrder`. The view draws its
    // ghost in a colour derived from the theme instead of the two reference colours.
    juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
    /** Trace ids in drawing order: 0 ghost, 1 primary, 2 secondary. */
    std::vector<int> drawOrder {0, 1, 2};
    /** The trace image must be rebuilt at the next paint. */
    bool needsRender = true;
    /** The editor's hint registry (not owned); null until the editor sets it. */
    HintManager* hints = nullptr;

    /** Test access to the capture, the viewport, the layout, the cursor and the grid's labels. */
    friend struct OscilloscopeViewTestAccess;

protected:
    void paintVisualization (juce::Graphics& g) override;
    void processNewSamples (int numNew) override;
    void sampleRateChanged() override;

private:
    /** A time label of the grid: where (ms into the window) and what it reads. */
    using TimeLabel = ScopeGridPainter::TimeLabel;

    /** The labels of the visible part of the window, as the grid draws them. */
    std::vector<TimeLabel> getTimeLabels() const;

    /** Amplitude at y of the plot in the lane that holds y; 0 for a lane without height. */
    float yToAmplitude (float y) const noexcept;

    /** Draws one of the cached layers at a pixel position of the current (pixel) coordinates. */
    void drawLayer (juce::Graphics& g, const juce::Image& layer, int x, int y) const;
    /** From the view's coordinates to the pixels of its cached images. */
    juce::AffineTransform toPhysical() const;

    juce::Range<int> visibleRange() const noexcept;
    float getShownWindowBeats() const;
    double beatsPerPixel() const;
    bool isInsidePlot (juce::Point<float> p) const noexcept;
    bool isHostSynced() const noexcept { return capture.getSyncMode() == ScopeCapture::hostSync; }
    void viewportChanged();
    void traceSettingChanged();

    ScopeGridPainter::Layout gridLayout() const;
    ScopeTraceRenderer::Look traceLook() const noexcept;
    void rebuildTraceImage();
    void renderTraceColumns (int from, int to) { traceRenderer.renderTraceColumns (from, to, traceLook()); }
    void clearColumns (int from, int to) { traceRenderer.clearColumns (from, to); }
    ScopeOverlayPainter::State overlayState() const;
    void repaintChangedArea (juce::Rectangle<int> cursorBefore);
    juce::Rectangle<int> traceColumnsArea (juce::Range<int> columns) const;
    juce::Rectangle<int> playCursorArea() const;

    void ensureHistories();

    void updateHoverHint (bool altDown);
    void updateDbCursor (juce::Point<float> p);

    ScopeCapture capture;
    ScopeViewport viewport;
    ScopeTraceRenderer traceRenderer {capture, viewport};
    ScopeTransport transport;
    StereoSampleFifo ghostFifo;

    float verticalScale = 0.75f;
    bool spectralColouring = false;
    bool splitView = false;
    bool dbCursorEnabled = true;
    bool cursorVisible = false;
    juce::Point<float> cursorPosition;
    float brightness = 1.0f;
    bool frozen = false;
    bool primaryVisible = true;
    bool secondaryVisible = true;
    bool ghostVisible = false;
    bool ghostActive = false;

    juce::Colour ghostBaseColour, backgroundColour, gridColour, labelColour;

    // The grid over the flat background or the window's animated frame (opaque), or alone over a
    // still picture.
    BackdropGridLayer grid {[this] (juce::Graphics& g) { ScopeGridPainter (gridLayout()).paint (g); },
                            BackdropGridLayer::FlatGrid::drawnOn};
    juce::Rectangle<float> plotBounds;
    float cacheScale = 0.0f;
    juce::Point<float> pixelPhase;

    bool panning = false;
    bool offsetDragging = false;
    bool thumbDragging = false;
    bool mouseInside = false;
    float dragStartScroll = 0.0f;
    float dragStartX = 0.0f;
    double dragStartOffset = 0.0;

    HintManager::Handle hoverHint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeView)
};

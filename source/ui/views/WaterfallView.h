#pragma once

#include "analysis/ReassignedSpectrumEngine.h"
#include "analysis/SpectrumEngine.h"
#include "core/IGhostDataSink.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/FrequencyAxis.h"
#include "ui/views/IWaterfallControls.h"
#include "ui/views/StereoSampleFifo.h"
#include "ui/views/WaterfallRowStrip.h"

#include <cstdint>
#include <functional>
#include <vector>

class HintManager;

/** The scrolling spectrogram: one short-time spectrum per row, newest at the top, level as
    colour; while a reference signal is shown, a second, smaller strip below for it.

    The audio thread only pushes into the two sample queues (the main one through the base's
    `IAudioDataSink`, the reference one through `IGhostDataSink`). Everything else runs on the
    message thread: the base's 16 ms timer analyses at most once per signal and tick and
    draws the row into ring images at physical resolution, so painting only blits them.
    The editor's display model drives the view through IWaterfallControls (its binder); the
    editor sets the range and its hooks through the public operations and members.
*/
class WaterfallView : public AudioVisualizerBase, public IGhostDataSink, public IWaterfallControls
{
public:
    using RowStrip = WaterfallRowStrip;
    using ColourTable = WaterfallRowStrip::ColourTable;

    struct ColourStop
    {
        float position;
        juce::uint8 red, green, blue;
    };

    static constexpr ColourStop jetStops[] = {
        {0.0f, 0, 0, 0},      {0.15f, 0, 0, 160}, {0.35f, 0, 190, 200}, {0.55f, 0, 200, 40},
        {0.75f, 235, 220, 0}, {0.9f, 235, 40, 0}, {1.0f, 255, 255, 255}};
    static constexpr ColourStop fireStops[] = {
        {0.0f, 0, 0, 4},      {0.2f, 40, 11, 84},    {0.4f, 101, 21, 110},  {0.6f, 159, 42, 99},
        {0.75f, 212, 72, 66}, {0.88f, 245, 130, 32}, {0.96f, 250, 187, 74}, {1.0f, 252, 255, 164}};
    static constexpr ColourStop viridStops[] = {{0.0f, 68, 1, 84},
                                                {0.25f, 59, 82, 139},
                                                {0.5f, 33, 145, 140},
                                                {0.75f, 94, 201, 98},
                                                {1.0f, 253, 231, 37}};
    static constexpr ColourStop monoStops[] = {{0.0f, 0, 0, 0}, {1.0f, 255, 255, 255}};

    /** Colour map ids, also the "wtfColorScheme" values. */
    enum ColourMap
    {
        jet = 0,
        fire = 1,
        virid = 2,
        mono = 3
    };

    static constexpr int minFftOrder = 11;
    static constexpr int maxFftOrder = 13;
    static constexpr int minRowsPerSecond = 1;
    static constexpr int maxRowsPerSecond = 1000;
    /** Rows drawn per tick at most; above this many due hops rows are dropped. */
    static constexpr int maxRowsPerTick = 4;
    static constexpr float minDb = -100.0f;
    static constexpr float maxDb = 0.0f;

    WaterfallView();
    ~WaterfallView() override;

    //==============================================================================
    // Audio side: the main signal arrives through the base's IAudioDataSink.

    /** Queues a block of the reference signal. Audio thread. */
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override;

    //==============================================================================
    // IWaterfallControls

    /** Recolours the history from its stored indices. */
    void setColourMap (int map) override;
    void setScrollSpeed (int rowsPerSecondToUse) override;
    int getScrollSpeed() const override { return rowsPerSecond; }
    /** After a change, waits for one FFT's worth of new samples before the next row. */
    void setFftOrder (int order) override;
    void setGhostVisible (bool visible) override;
    void setGhostActive (bool active) override;
    void setChannelMode (int mode) override;
    void setReassign (bool shouldReassign) override;
    void setFrozen (bool shouldFreeze) override { frozen = shouldFreeze; }
    /** Repaints. */
    void setBrightness (float newBrightness) override;
    float getBrightness() const override { return brightness; }

    //==============================================================================
    // Operations (message thread)

    /** Whether the top of the range is half the sample rate. A change restarts the history. */
    void setFollowNyquist (bool shouldFollow);
    bool getFollowNyquist() const noexcept { return followNyquist; }

    void clearHistory();
    void updateLayout();
    void updateFrequencyRange();
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void resized() override;

    //==============================================================================
    // Members the editor writes directly (message thread)

    /** Asked before the readout box is drawn; the crosshair shows either way. */
    std::function<bool()> isReadoutEnabled;

    /** The editor's hint registry; the view pushes nothing itself. */
    HintManager* hintManager = nullptr;

    /** Test access to the analysis, the history and the readout. */
    friend struct WaterfallViewTestAccess;

private:
    struct HoverSample
    {
        bool valid = false;
        bool onReference = false;
        float hz = 0.0f;
        bool hasLevel = false;
        bool clippedHigh = false;
        bool atFloor = false;
        float levelDb = 0.0f;
        float secondsAgo = 0.0f;
    };

    /** What the history holds under a point of the view (logical coordinates). */
    HoverSample lookupHover (juce::Point<float> position) const;

    /** The readout's four lines: frequency, level ("-- dB" without one, ">= " clipped high,
        "<= " at the floor), note name (may be empty), age ("now" or "-0.25 s"). */
    static juce::StringArray readoutLines (const HoverSample& sample);

    /** One analysed signal: its engines and their outputs. */
    struct Analysis
    {
        SpectrumEngine engine;
        ReassignedSpectrumEngine reassignedEngine;
        std::vector<float> binLevels, secondaryLevels, columnLevels;
    };

    void processNewSamples (int numNew) override;
    void sampleRateChanged() override;
    void paintVisualization (juce::Graphics& g) override;

    void prepareEngines (Analysis& analysis);
    float rowBrightness() const noexcept;
    void updateHop() noexcept;
    void updateGhostShown();
    void computeRow (Analysis& analysis, const StereoSampleFifo& source);
    void resampleBinsToColumns (Analysis& analysis, int numColumns) const;
    void rebuildColourTable() noexcept;
    const RowStrip* stripAt (juce::Point<float> position) const noexcept;

    void paintBackground (juce::Graphics& g);
    void drawStripImage (juce::Graphics& g, const RowStrip& strip) const;
    void drawDecorations (juce::Graphics& g) const;
    void drawCrosshairAndReadout (juce::Graphics& g) const;
    void setHover (bool active, juce::Point<float> position);
    void repaintRows();
    juce::Rectangle<int> readoutArea() const;

    int fftOrder = 0;
    int fftSize = 4096;
    int numBins = 2049;
    // Samples between two rows (follows the rate, the speed and the FFT size), and those still
    // to skip after an FFT-size change.
    int hopSamples = 1;
    int warmupSamples = 0;
    int hopCounter = 0;
    int channelMode = 0;  // `ChannelMode` of the analysis
    bool reassign = true; // the reassigned engine ("wtfReassign")
    bool frozen = false;  // analysis paused; the picture stays

    Analysis main;
    StereoSampleFifo ghostFifo;
    Analysis ghost;

    bool ghostVisible = false;
    bool ghostActive = false;
    bool ghostStripShown = false; // ghostVisible && ghostActive
    int rowsPerSecond = 120;
    float brightness = 1.0f; // the gain applied when a row is drawn, 0..2

    FrequencyAxis axis;
    float minFrequencySetting = 20.0f;
    float maxFrequencySetting = 20000.0f;
    bool followNyquist = true;

    juce::Rectangle<int> plotBounds;
    float physicalScale = 1.0f;
    juce::Point<float> pixelPhase;

    RowStrip mainStrip, referenceStrip;

    int colourMap = jet;
    ColourTable colourTable {};

    juce::Colour backgroundColour, labelColour, gridColour;
    bool hoverActive = false; // the pointer is over the plot
    juce::Point<float> hoverPosition;
    /** Where the readout box was last drawn, or may have been: a new row repaints it too. */
    juce::Rectangle<int> shownReadoutArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaterfallView)
};

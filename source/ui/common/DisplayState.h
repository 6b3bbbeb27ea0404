#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** Every display toggle and choice of the editor, each held once: the view and the channel
    mode, the traces, freeze, hold, the oscilloscope's and the waterfall's settings, the five
    spectrum analysis choices, the reference strip, the meter column, the split layouts, the
    brightness and the view options read from the settings file.

    Whatever shows or acts on one of these (the footer's pills, the hint bar's pills, the keys,
    the preference pages, the views) reads it here and changes it only through its setter here;
    the setter clamps the value as the views do and tells every listener when it changed. A
    listener that drives a view or a control therefore follows every way in alike: a click, a
    key, a page, a "Display" tree or a restored snapshot.

    Saving is not the model's: the settings file and the "Display" tree are written by those who
    decide to store (a user's choice, the editor's timer), never by a change itself.

    Message thread only.
*/
class DisplayState
{
public:
    /** The values, in the order a snapshot restores them. */
    enum class Value
    {
        channelMode,           ///< int `ChannelMode` 0..3
        viewMode,              ///< int `ViewMode` 0..2
        primaryVisible,        ///< bool
        secondaryVisible,      ///< bool
        ghostVisible,          ///< bool, the reference trace
        frozen,                ///< bool, every view
        infinitePeak,          ///< bool, the spectrum's hold
        spectralColouring,     ///< bool, the oscilloscope
        verticalScale,         ///< int, oscilloscope scale index 0..4
        syncMode,              ///< int, oscilloscope 0 host, 1 free running
        timeDivision,          ///< int, oscilloscope index 0..7
        freeWindow,            ///< int, oscilloscope index 0..5
        waterfallFftSize,      ///< int, waterfall index 0..2
        waterfallScrollSpeed,  ///< int, waterfall index 0..3
        waterfallSharpen,      ///< bool, waterfall reassignment
        waterfallColourScheme, ///< int, waterfall index 0..3
        fftOrder,              ///< int, spectrum 8..16
        overlapFactor,         ///< int, spectrum 2..64
        curveDecay,            ///< float, spectrum 0..1
        slope,                 ///< float, spectrum dB per octave -9..9
        smoothingMode,         ///< int, spectrum 0..3
        referencePanelShown,   ///< bool, the reference strip
        meterColumn,           ///< `MeterColumn`
        scopeSplitView,        ///< bool, "splitView"
        spectrumSplit,         ///< bool, "splitSpectrum"
        brightness,            ///< float 0..2, every view
        bandHints,             ///< bool, spectrum band strip
        pianoKeyboard,         ///< bool, spectrum piano strip
        highDpiSpectrum,       ///< bool, spectrum drawn at the display's resolution
        scopeDbCursor,         ///< bool, oscilloscope level readout
        compact,               ///< bool, the view fills the window
        performanceShown,      ///< bool, the load readout
        count
    };

    static constexpr int numValues = static_cast<int> (Value::count);

    /** What the column beside the view shows: at most one meter panel. */
    enum class MeterColumn
    {
        none,
        loudness,
        stereo
    };

    /** Told after a value changed (never when a setter left it as it was). */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void displayValueChanged (Value which) = 0;
    };

    /** Every value as it stood, for putting back in one step. */
    struct Snapshot
    {
        std::array<juce::var, (size_t) numValues> values;
        bool operator== (const Snapshot& other) const;
        bool operator!= (const Snapshot& other) const { return !operator== (other); }
    };

    /** Every value at its default (the views' own initial state). */
    DisplayState();

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    Snapshot createSnapshot() const;

    /** Puts every value of the snapshot back through its setter: listeners hear of the values
        that differ, one by one, in `Value` order. */
    void restore (const Snapshot& snapshot);

    //==============================================================================
    /** Values outside 0..3 give 0. */
    void setChannelMode (int mode);
    int getChannelMode() const;

    /** Values other than 1 and 2 give 0. */
    void setViewMode (int mode);
    int getViewMode() const;

    void setPrimaryVisible (bool visible);
    bool isPrimaryVisible() const;
    void setSecondaryVisible (bool visible);
    bool isSecondaryVisible() const;
    void setGhostVisible (bool visible);
    bool isGhostVisible() const;
    void setFrozen (bool frozen);
    bool isFrozen() const;
    void setInfinitePeak (bool hold);
    bool isInfinitePeak() const;
    void setSpectralColouring (bool on);
    bool isSpectralColouring() const;

    /** The oscilloscope's pill indexes, each clamped to its list. */
    void setVerticalScaleIndex (int index);
    int getVerticalScaleIndex() const;
    void setSyncMode (int mode);
    int getSyncMode() const;
    void setTimeDivisionIndex (int index);
    int getTimeDivisionIndex() const;
    void setFreeWindowIndex (int index);
    int getFreeWindowIndex() const;

    /** The waterfall's pill indexes, each clamped to its list, and its sharpening. */
    void setWaterfallFftSizeIndex (int index);
    int getWaterfallFftSizeIndex() const;
    void setWaterfallScrollSpeedIndex (int index);
    int getWaterfallScrollSpeedIndex() const;
    void setWaterfallSharpen (bool sharp);
    bool isWaterfallSharpen() const;
    void setWaterfallColourSchemeIndex (int index);
    int getWaterfallColourSchemeIndex() const;

    /** The spectrum's analysis, clamped as the spectrum clamps it: FFT order 8..16, overlap
        2..64, decay 0..1, slope -9..9 dB per octave; a smoothing mode outside 0..3 and a
        decay or slope that is not finite leave the value as it was. */
    void setFftOrder (int order);
    int getFftOrder() const;
    void setOverlapFactor (int factor);
    int getOverlapFactor() const;
    void setCurveDecay (float decay);
    float getCurveDecay() const;
    void setSlope (float dbPerOctave);
    float getSlope() const;
    void setSmoothingMode (int mode);
    int getSmoothingMode() const;

    void setReferencePanelShown (bool shown);
    bool isReferencePanelShown() const;

    void setMeterColumn (MeterColumn column);
    MeterColumn getMeterColumn() const;
    /** Shows the stereo (or loudness) panel, hiding the other; hiding it empties the column only
        while it is the one shown. */
    void setStereoPanelShown (bool shown);
    bool isStereoPanelShown() const { return getMeterColumn() == MeterColumn::stereo; }
    void setLufsPanelShown (bool shown);
    bool isLufsPanelShown() const { return getMeterColumn() == MeterColumn::loudness; }

    void setScopeSplitView (bool split);
    bool isScopeSplitView() const;
    void setSpectrumSplit (bool split);
    bool isSpectrumSplit() const;

    /** 0..2 (clamped); a value that is not finite leaves it as it was. */
    void setBrightness (float brightness);
    float getBrightness() const;

    void setBandHints (bool show);
    bool getBandHints() const;
    void setPianoKeyboard (bool show);
    bool getPianoKeyboard() const;
    void setHighDpiSpectrum (bool highDpi);
    bool getHighDpiSpectrum() const;
    void setScopeDbCursor (bool show);
    bool getScopeDbCursor() const;

    void setCompact (bool compact);
    bool isCompact() const;
    void setPerformanceShown (bool shown);
    bool isPerformanceShown() const;

private:
    void set (Value which, const juce::var& value);
    const juce::var& get (Value which) const { return values[(size_t) which]; }

    std::array<juce::var, (size_t) numValues> values;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (DisplayState)
};

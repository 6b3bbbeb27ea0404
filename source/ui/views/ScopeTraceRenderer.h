#pragma once

#include "ui/views/ScopeCapture.h"
#include "ui/views/ScopeLane.h"
#include "ui/views/ScopeViewport.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The oscilloscope's trace image: the visible part of the captured window drawn over the
    plot at physical-pixel resolution, one column per pixel. New capture positions are drawn
    column by column as they arrive; the whole image is drawn again only when the view asks
    (a setting, the zoom, the size or the scale changed). Columns are cleared to the plot's
    part of the grid image, so the view blits the image instead of layering it over the grid.

    Reads the capture and the viewport it is given; message thread.
*/
class ScopeTraceRenderer
{
public:
    /** What the traces look like; the view fills it from its settings for every call. */
    struct Look
    {
        /** Trace ids in drawing order: 0 reference, 1 primary, 2 secondary. */
        const std::vector<int>* drawOrder = nullptr;
        juce::Colour primaryColour, secondaryColour;
        /** The reference traces are drawn in a pale version of this colour. */
        juce::Colour ghostBaseColour;
        bool primaryVisible = true, secondaryVisible = true;
        /** The reference is switched on and present. */
        bool ghostShown = false;
        bool spectralColouring = false;
        bool splitView = false;
        float verticalScale = 1.0f;
        /** 0..2: alpha and, above 1, lightness of the traces. */
        float brightness = 1.0f;
    };

    ScopeTraceRenderer (const ScopeCapture& captureToDraw, const ScopeViewport& viewportToShow)
        : capture (captureToDraw), viewport (viewportToShow)
    {
    }

    /** Makes the image anew for a plot (whole logical units) at a cache scale and pixel phase,
        starting from the grid image's part of the plot, and draws the captured positions that
        hold data. Returns false when the plot covers no pixel (the image is left as it was). */
    bool rebuildTraceImage (const juce::Image& gridImage, juce::Rectangle<int> plot, float cacheScale,
                            juce::Point<float> pixelPhase, const Look& look);

    /** Over a background that changes more often than the traces (the window's animated frame),
        the traces are kept in a clear layer of their own and laid over the plot's part of the
        grid image in the product's own pixels, so a new background costs one blend instead of
        drawing every trace again. Takes effect at the next `rebuildTraceImage`. */
    void setLayered (bool shouldBeLayered) noexcept { layered = shouldBeLayered; }

    /** Takes the parts `changed` (grid image pixels) of a grid image of the same size and format
        as the last one as the background there, and lays the traces over them anew without
        drawing them again. Only when layered; returns false otherwise (the image must then be
        made anew). */
    bool replaceBackground (const juce::Image& gridImage, const juce::RectangleList<int>& changed);

    /** Draws capture positions [from, to) into their columns. */
    void renderTraceColumns (int from, int to, const Look& look);

    /** Clears the columns of capture positions [from, to) (truncated, not rounded up). */
    void clearColumns (int from, int to);

    /** Clears the picture outside the host loop, when a loop shorter than the window runs. */
    void clearOutsideLoop();

    /** Clears the whole picture. */
    void clearTraceImage();

    /** The image's columns changed since the last call (drawn, cleared or made anew), in the
        image's pixels, as ranges apart (a sweep that wraps changes both ends); empty when none.
        Resets the record. */
    juce::SparseSet<int> takeChangedColumns();

    const juce::Image& getTraceImage() const noexcept { return traceImage; }
    /** Physical-pixel position and size of the image in the view. */
    juce::Rectangle<int> getPixelBounds() const noexcept { return traceImagePixelBounds; }

private:
    void clearTraceRegion (juce::Rectangle<int> area, bool tracesLaidAfter = false);
    void layTracesOverBackground (juce::Rectangle<int> area);
    void copyPlotBackground (const juce::Image& gridImage, juce::Rectangle<int> area);
    void drawTraces (juce::Graphics& g, int c0, int c1, int to, juce::Range<int> visible, double spc,
                     int height, const Look& look);
    void drawEnvelopeTrace (juce::Graphics& g, const std::vector<float>& buffer, ScopeLane lane,
                            juce::Colour colour, float alphaFactor, int c0, int c1, int to,
                            juce::Range<int> visible, double spc, const Look& look);
    void drawSpectralTrace (juce::Graphics& g, const std::vector<float>& buffer,
                            const std::vector<float>& hues, ScopeLane lane, bool isPrimary, int c0, int c1,
                            juce::Range<int> visible, double spc, const Look& look);
    juce::Range<int> visibleRange() const noexcept;

    const ScopeCapture& capture;
    const ScopeViewport& viewport;

    juce::Image traceImage;
    juce::Rectangle<int> traceImagePixelBounds;
    juce::Image plotBackground; // the grid image's part of the plot: what the trace image clears to
    juce::Image traceLayer;     // when layered: the traces alone, over transparency
    bool layered = false;
    juce::SparseSet<int> changedColumns;
};

#pragma once

#include <juce_graphics/juce_graphics.h>

class StrokeRasteriser;

/** Draws a whole cached image stretched into the logical rectangle (x, y, w, h). Nothing for a
    null image, an empty clip, or a clip that misses the rectangle. */
void drawImageRegion (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h);

/** Strokes a path so that its width is a whole number of physical pixels: the thickness snaps
    to the context's pixel grid, and a stroke wider than one pixel is drawn as one-pixel passes
    shifted pixel by pixel (horizontally, then vertically), each pass with the alpha that makes
    the overlap come out at the colour's own. Nothing for an empty path or clip. */
void strokePathPixelAligned (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                             const juce::AffineTransform& transform, float thickness);

/** The same stroke drawn straight into an image (ARGB or RGB) that one owns, as a context on it
    with the transform `toPixels` and the clip `clip` (in the image's pixels) would draw it, at
    a fraction of the cost for a stroke of several passes: the passes' outline is rasterised
    once and moved by whole pixels for each pass. Nothing for an empty path or clip, or
    another image format. */
void strokePathPixelAligned (juce::Image& image, juce::Rectangle<int> clip,
                             const juce::AffineTransform& toPixels, const juce::Path& path,
                             juce::Colour colour, const juce::AffineTransform& transform, float thickness);

/** The same, rasterised by `rasteriser`, which keeps its rows for the caller's next stroke: a
    painter that strokes every frame keeps one and allocates nothing once warmed up. */
void strokePathPixelAligned (StrokeRasteriser& rasteriser, juce::Image& image, juce::Rectangle<int> clip,
                             const juce::AffineTransform& toPixels, const juce::Path& path,
                             juce::Colour colour, const juce::AffineTransform& transform, float thickness);

/** The transform a juce::Graphics on an image draws with after `addTransform (transform)`:
    a translation by less than 8/256 pixel beyond whole pixels is kept as the whole pixels. */
juce::AffineTransform contextTransformFor (const juce::AffineTransform& transform);

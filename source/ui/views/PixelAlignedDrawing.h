#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws a whole cached image stretched into the logical rectangle (x, y, w, h). Nothing for a
    null image, an empty clip, or a clip that misses the rectangle. */
void drawImageRegion (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h);

/** Strokes a path so that its width is a whole number of physical pixels: the thickness snaps
    to the context's pixel grid, and a stroke wider than one pixel is drawn as one-pixel passes
    shifted pixel by pixel (horizontally, then vertically), each pass with the alpha that makes
    the overlap come out at the colour's own. Nothing for an empty path or clip. */
void strokePathPixelAligned (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                             const juce::AffineTransform& transform, float thickness);

/** The same stroke drawn into an image (ARGB or RGB) that one owns, as a context on it with the
    transform `toPixels` and the clip `clip` (in the image's pixels) draws it. Nothing for an
    empty path or clip, or another image format. */
void strokePathPixelAligned (juce::Image& image, juce::Rectangle<int> clip,
                             const juce::AffineTransform& toPixels, const juce::Path& path,
                             juce::Colour colour, const juce::AffineTransform& transform, float thickness);

/** The transform a juce::Graphics on an image draws with after `addTransform (transform)`:
    a translation by less than 8/256 pixel beyond whole pixels is kept as the whole pixels. */
juce::AffineTransform contextTransformFor (const juce::AffineTransform& transform);

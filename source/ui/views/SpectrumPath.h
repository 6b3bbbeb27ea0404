#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** How one spectrum is laid into a plot band: bin positions, level range and band size. */
struct SpectrumPathLayout
{
    const std::vector<float>* binX = nullptr; ///< x of each bin in the plot, from 0 at its left
    float minDb = -90.0f, maxDb = 3.0f;
    float width = 0.0f, height = 0.0f; ///< the plot's width and the band's height
    float yOffset = 0.0f;              ///< top of the band within the plot
    bool simplify = false;             ///< thin the points to a 1-pixel tolerance
};

/** Scratch space of the path builder, kept by the caller so that building a path does not
    allocate once the vectors have grown. */
struct SpectrumPathScratch
{
    std::vector<juce::Point<float>> points;
    std::vector<std::uint8_t> keep;
    std::vector<std::pair<int, int>> ranges;
};

/** The spectrum `levels` (dB per bin) as a path in plot coordinates, y growing downward from
    the band's top. Bin 0 is never drawn; bins sharing a bucket of round (width / 512) pixels
    (at least 2, else 1) keep only their loudest point, so that the path stays small at any
    FFT size; the points are then joined by straight lines where they are less than 3.5 px
    apart and by Catmull-Rom quadratic curves elsewhere, or, simplified, by straight lines
    between the points a Douglas-Peucker pass keeps. A closed path runs down to the band's
    bottom at both ends so that it can be filled. Empty for fewer than 3 bins or unknown bin
    positions. Message thread. */
void buildSpectrumPath (juce::Path& path, const std::vector<float>& levels, int numBins,
                        const SpectrumPathLayout& layout, bool closed, SpectrumPathScratch& scratch);

/** The bucket width in pixels that buildSpectrumPath uses for a plot `width` wide. */
int spectrumPathBucketWidth (float width);

#include "core/DisplayStateIds.h"

juce::ValueTree makeDefaultDisplayState()
{
    using namespace DisplayStateIds;

    juce::ValueTree tree (type);
    tree.setProperty (channelMode, 0, nullptr);
    tree.setProperty (viewMode, 0, nullptr);
    tree.setProperty (vScale, 1, nullptr);
    tree.setProperty (timeDivision, 2, nullptr);
    tree.setProperty (timeOffset, 0.0, nullptr);
    tree.setProperty (scopeSync, 0, nullptr);
    tree.setProperty (scopeFreeWindow, 1, nullptr);
    tree.setProperty (spectralColoring, false, nullptr);
    tree.setProperty (primaryVisible, true, nullptr);
    tree.setProperty (secondaryVisible, true, nullptr);
    tree.setProperty (ghostVisible, true, nullptr);
    tree.setProperty (infinitePeak, false, nullptr);
    tree.setProperty (wtfFftIndex, 1, nullptr);
    tree.setProperty (wtfScrollSpeed, 2, nullptr);
    tree.setProperty (wtfReassign, true, nullptr);
    tree.setProperty (wtfColorScheme, 0, nullptr);
    tree.setProperty (fftOrder, 13, nullptr);
    tree.setProperty (overlapFactor, 4, nullptr);
    // The spectrum engine's decay is a float; the tree keeps that float widened to double.
    tree.setProperty (curveDecay, static_cast<double> (0.95f), nullptr);
    tree.setProperty (slope, 0.0, nullptr);
    tree.setProperty (smoothing, 0, nullptr);
    tree.setProperty (refPanelVisible, false, nullptr);
    tree.setProperty (refFilePath, juce::String(), nullptr);
    tree.setProperty (refLoopStart, 0.0, nullptr);
    tree.setProperty (refLoopEnd, 20.0, nullptr);
    tree.setProperty (refMatchLoudness, true, nullptr);
    tree.setProperty (refTrimDb, 0.0, nullptr);
    tree.setProperty (refSource, 0, nullptr);
    return tree;
}

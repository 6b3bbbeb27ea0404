/*
 * Builds the default Display tree. Most properties take the default declared by their
 * DisplayValues entry, converted by that entry's own toVar; the time offset and the reference
 * settings get literal values here. Properties are appended in the order set, which fixes the
 * tree's order.
 */
#include "core/DisplayStateIds.h"

#include "core/DisplayValues.h"

juce::ValueTree makeDefaultDisplayState()
{
    using namespace DisplayStateIds;
    namespace V = DisplayValues;

    // Turns a display value's own default into the var the tree stores, so each default is written
    // in one place only.
    const auto defaultOf = [] (const auto& value) { return value.toVar (value.defaultValue()); };

    juce::ValueTree tree (type);
    // A null undo manager: building the tree records no undoable actions.
    const auto set = [&tree] (const juce::Identifier& id, const juce::var& value)
    { tree.setProperty (id, value, nullptr); };

    // The canonical order; the display values' defaults are their declarations'.
    set (channelMode, defaultOf (V::channelMode));
    set (viewMode, defaultOf (V::viewMode));
    set (vScale, defaultOf (V::verticalScale));
    set (timeDivision, defaultOf (V::timeDivision));
    set (timeOffset, 0.0);
    set (scopeSync, defaultOf (V::syncMode));
    set (scopeFreeWindow, defaultOf (V::freeWindow));
    set (spectralColoring, defaultOf (V::spectralColouring));
    set (primaryVisible, defaultOf (V::primaryVisible));
    set (secondaryVisible, defaultOf (V::secondaryVisible));
    set (ghostVisible, defaultOf (V::ghostVisible));
    set (infinitePeak, defaultOf (V::infinitePeak));
    set (wtfFftIndex, defaultOf (V::waterfallFftSize));
    set (wtfScrollSpeed, defaultOf (V::waterfallScrollSpeed));
    set (wtfReassign, defaultOf (V::waterfallSharpen));
    set (wtfColorScheme, defaultOf (V::waterfallColourScheme));
    set (fftOrder, defaultOf (V::fftOrder));
    set (overlapFactor, defaultOf (V::overlapFactor));
    // The spectrum engine's decay is a float; the tree keeps that float widened to double.
    set (curveDecay, defaultOf (V::curveDecay));
    set (slope, defaultOf (V::slope));
    set (smoothing, defaultOf (V::smoothingMode));
    set (refPanelVisible, defaultOf (V::referencePanelShown));
    // The reference settings have literal defaults: no file, a loop from 0 to 20, loudness
    // matching on, no trim, source 0.
    set (refFilePath, juce::String());
    set (refLoopStart, 0.0);
    set (refLoopEnd, 20.0);
    set (refMatchLoudness, true);
    set (refTrimDb, 0.0);
    set (refSource, 0);
    return tree;
}

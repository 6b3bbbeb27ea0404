#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Names of the "Display" tree: everything about the editor's view that belongs to a
    project rather than to the user's machine. The identifiers are made once when the
    module loads and shared by the processor, the editor and the preset manager. */
namespace DisplayStateIds
{
inline const juce::Identifier type {"Display"};

/** The name older versions gave the same tree; still accepted when restoring. */
inline const juce::Identifier legacyType {"DisplaySettings"};

inline const juce::Identifier channelMode {"channelMode"};
inline const juce::Identifier viewMode {"viewMode"};
inline const juce::Identifier vScale {"vScale"};
inline const juce::Identifier timeDivision {"timeDivision"};
inline const juce::Identifier timeOffset {"timeOffset"};
inline const juce::Identifier scopeSync {"scopeSync"};
inline const juce::Identifier scopeFreeWindow {"scopeFreeWindow"};
inline const juce::Identifier spectralColoring {"spectralColoring"};
inline const juce::Identifier primaryVisible {"primaryVisible"};
inline const juce::Identifier secondaryVisible {"secondaryVisible"};
inline const juce::Identifier ghostVisible {"ghostVisible"};
inline const juce::Identifier infinitePeak {"infinitePeak"};
inline const juce::Identifier wtfFftIndex {"wtfFftIndex"};
inline const juce::Identifier wtfScrollSpeed {"wtfScrollSpeed"};
inline const juce::Identifier wtfReassign {"wtfReassign"};
inline const juce::Identifier wtfColorScheme {"wtfColorScheme"};
inline const juce::Identifier fftOrder {"fftOrder"};
inline const juce::Identifier overlapFactor {"overlapFactor"};
inline const juce::Identifier curveDecay {"curveDecay"};
inline const juce::Identifier slope {"slope"};
inline const juce::Identifier smoothing {"smoothing"};
inline const juce::Identifier refPanelVisible {"refPanelVisible"};
inline const juce::Identifier refFilePath {"refFilePath"};
inline const juce::Identifier refLoopStart {"refLoopStart"};
inline const juce::Identifier refLoopEnd {"refLoopEnd"};
inline const juce::Identifier refMatchLoudness {"refMatchLoudness"};
inline const juce::Identifier refTrimDb {"refTrimDb"};
inline const juce::Identifier refSource {"refSource"};

/** Only in the processor's tree: the current preset's name. */
inline const juce::Identifier presetName {"presetName"};

/** The spectrum settings a preset file may leave out; a load then keeps the present ones. */
inline const juce::Identifier optionalSpectrumProperties[] {fftOrder, overlapFactor, curveDecay, slope,
                                                            smoothing};
} // namespace DisplayStateIds

/** A fresh "Display" tree with the 28 properties at their defaults, in their canonical order.
    Message thread (or any thread that owns the returned tree). */
juce::ValueTree makeDefaultDisplayState();

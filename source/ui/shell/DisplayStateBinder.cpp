#include "ui/shell/DisplayStateBinder.h"

#include "core/DisplayStateIds.h"
#include "core/ReferenceSource.h"
#include "reference/ReferencePanel.h"
#include "ui/common/DisplayState.h"
#include "ui/shell/HintBar.h"
#include "ui/views/IOscilloscopeControls.h"

namespace ids = DisplayStateIds;

namespace
{
constexpr double maxLoopSeconds = 60.0;
constexpr double minLoopSeconds = 1.0;

bool has (const juce::ValueTree& tree, const juce::Identifier& id)
{
    return tree.hasProperty (id);
}

int readClamped (const juce::ValueTree& tree, const juce::Identifier& id, int low, int high)
{
    return juce::jlimit (low, high, static_cast<int> (tree[id]));
}

float readFloat (const juce::ValueTree& tree, const juce::Identifier& id)
{
    return static_cast<float> (static_cast<double> (tree[id]));
}
} // namespace

DisplayStateBinder::DisplayStateBinder (DisplayState& stateToUse, IOscilloscopeControls& scopeToUse,
                                        ReferencePanel& referencePanelToUse, SourceGetter getter,
                                        SourceSetter setter)
    : state (stateToUse)
    , scope (scopeToUse)
    , referencePanel (referencePanelToUse)
    , getSource (std::move (getter))
    , setSource (std::move (setter))
{
}

void DisplayStateBinder::apply (const juce::ValueTree& tree,
                                const std::function<void (int)>& chooseChannelMode)
{
    if (!tree.isValid() || tree.getNumProperties() == 0)
        return;

    applyFooterToggles (tree);

    if (has (tree, ids::channelMode))
    {
        const auto mode = readClamped (tree, ids::channelMode, 0, 3);
        if (chooseChannelMode)
            chooseChannelMode (mode);
        else
            state.setChannelMode (mode);
    }

    if (has (tree, ids::viewMode))
        state.setViewMode (tree[ids::viewMode]);

    applyScope (tree);
    applyWaterfall (tree);
    applySpectrumAnalysis (tree);
    applyReference (tree);
}

void DisplayStateBinder::applyFooterToggles (const juce::ValueTree& tree)
{
    if (has (tree, ids::primaryVisible))
        state.setPrimaryVisible (tree[ids::primaryVisible]);

    if (has (tree, ids::secondaryVisible))
        state.setSecondaryVisible (tree[ids::secondaryVisible]);

    if (has (tree, ids::ghostVisible))
        state.setGhostVisible (tree[ids::ghostVisible]);

    if (has (tree, ids::infinitePeak))
        state.setInfinitePeak (tree[ids::infinitePeak]);
}

void DisplayStateBinder::applyScope (const juce::ValueTree& tree)
{
    if (has (tree, ids::vScale))
        state.setVerticalScaleIndex (readClamped (tree, ids::vScale, 0, 4));

    if (has (tree, ids::scopeSync))
        state.setSyncMode (readClamped (tree, ids::scopeSync, 0, 1));

    if (has (tree, ids::scopeFreeWindow))
        state.setFreeWindowIndex (readClamped (tree, ids::scopeFreeWindow, 0, 5));

    if (has (tree, ids::timeDivision))
        state.setTimeDivisionIndex (readClamped (tree, ids::timeDivision, 0, 7));

    // A position the user drags within the view: the oscilloscope keeps it itself.
    if (has (tree, ids::timeOffset))
        scope.setTimeOffset (static_cast<double> (tree[ids::timeOffset]));

    if (has (tree, ids::spectralColoring))
        state.setSpectralColouring (tree[ids::spectralColoring]);
}

void DisplayStateBinder::applyWaterfall (const juce::ValueTree& tree)
{
    if (has (tree, ids::wtfFftIndex))
        state.setWaterfallFftSizeIndex (readClamped (tree, ids::wtfFftIndex, 0, 2));

    if (has (tree, ids::wtfScrollSpeed))
        state.setWaterfallScrollSpeedIndex (readClamped (tree, ids::wtfScrollSpeed, 0, 3));

    if (has (tree, ids::wtfReassign))
        state.setWaterfallSharpen (tree[ids::wtfReassign]);

    if (has (tree, ids::wtfColorScheme))
        state.setWaterfallColourSchemeIndex (readClamped (tree, ids::wtfColorScheme, 0, 3));
}

void DisplayStateBinder::applySpectrumAnalysis (const juce::ValueTree& tree)
{
    if (has (tree, ids::fftOrder))
        state.setFftOrder (readClamped (tree, ids::fftOrder, HintBar::smallestFftOrder, 16));

    // An overlap the hint bar does not offer becomes its middle choice.
    if (has (tree, ids::overlapFactor))
        state.setOverlapFactor (HintBar::overlapChoices[(size_t) overlapFactorToIndex (
            static_cast<int> (tree[ids::overlapFactor]))]);

    if (has (tree, ids::curveDecay))
        state.setCurveDecay (readFloat (tree, ids::curveDecay));

    if (has (tree, ids::slope))
        state.setSlope (readFloat (tree, ids::slope));

    if (has (tree, ids::smoothing))
        state.setSmoothingMode (readClamped (tree, ids::smoothing, 0, 3));
}

void DisplayStateBinder::applyReference (const juce::ValueTree& tree)
{
    if (has (tree, ids::refFilePath))
    {
        const auto path = tree[ids::refFilePath].toString();
        if (path.isNotEmpty())
            referencePanel.loadReferenceFile (juce::File (path).getFullPathName(), true);
        else
            referencePanel.clearReference();
    }

    if (setSource)
    {
        if (has (tree, ids::refSource))
        {
            const int source = tree[ids::refSource];
            setSource (source == fileReference ? fileReference : sidechainReference);
        }
        else if (has (tree, ids::refFilePath))
        {
            // States from before the source was saved: a saved file meant the file played.
            setSource (tree[ids::refFilePath].toString().isNotEmpty() ? fileReference : sidechainReference);
        }
    }

    if (has (tree, ids::refLoopStart) && has (tree, ids::refLoopEnd))
    {
        const auto start = juce::jmax (0.0, static_cast<double> (tree[ids::refLoopStart]));
        const auto end = juce::jlimit (start + minLoopSeconds, start + maxLoopSeconds,
                                       static_cast<double> (tree[ids::refLoopEnd]));
        referencePanel.getWaveform().setLoopRange (start, end);
        referencePanel.repaint();
        if (referencePanel.getTrack().ok)
            referencePanel.requestLoopBuffer();
    }

    if (has (tree, ids::refMatchLoudness))
        referencePanel.setMatchLoudness (tree[ids::refMatchLoudness]);

    if (has (tree, ids::refTrimDb))
        referencePanel.setTrimDb (readFloat (tree, ids::refTrimDb));

    if (has (tree, ids::refPanelVisible))
        state.setReferencePanelShown (tree[ids::refPanelVisible]);
}

juce::ValueTree DisplayStateBinder::build() const
{
    juce::ValueTree tree (ids::type);
    const auto set = [&tree] (const juce::Identifier& id, const juce::var& value)
    { tree.setProperty (id, value, nullptr); };

    set (ids::channelMode, state.getChannelMode());
    set (ids::viewMode, state.getViewMode());
    set (ids::vScale, state.getVerticalScaleIndex());
    set (ids::timeDivision, state.getTimeDivisionIndex());
    set (ids::timeOffset, scope.getTimeOffset());
    set (ids::scopeSync, state.getSyncMode());
    set (ids::scopeFreeWindow, state.getFreeWindowIndex());
    set (ids::spectralColoring, state.isSpectralColouring());
    set (ids::primaryVisible, state.isPrimaryVisible());
    set (ids::secondaryVisible, state.isSecondaryVisible());
    set (ids::ghostVisible, state.isGhostVisible());
    set (ids::infinitePeak, state.isInfinitePeak());
    set (ids::wtfFftIndex, state.getWaterfallFftSizeIndex());
    set (ids::wtfScrollSpeed, state.getWaterfallScrollSpeedIndex());
    set (ids::wtfReassign, state.isWaterfallSharpen());
    set (ids::wtfColorScheme, state.getWaterfallColourSchemeIndex());
    set (ids::fftOrder, state.getFftOrder());
    set (ids::overlapFactor, state.getOverlapFactor());
    set (ids::curveDecay, (double) state.getCurveDecay());
    set (ids::slope, (double) state.getSlope());
    set (ids::smoothing, state.getSmoothingMode());
    set (ids::refPanelVisible, state.isReferencePanelShown());
    set (ids::refFilePath, referencePanel.getFilePath());
    set (ids::refLoopStart, referencePanel.getWaveform().getLoopStart());
    set (ids::refLoopEnd, referencePanel.getWaveform().getLoopEnd());
    set (ids::refMatchLoudness, referencePanel.getMatchLoudness());
    set (ids::refTrimDb, (double) referencePanel.getTrimDb());
    set (ids::refSource, getSource ? getSource() : (int) sidechainReference);

    return tree;
}

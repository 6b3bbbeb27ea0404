#include "ui/shell/DisplayStateBinder.h"

#include "core/DisplayStateIds.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/HintBar.h"
#include "ui/views/OscilloscopeView.h"
#include "reference/ReferencePanel.h"
#include "core/ReferenceSource.h"
#include "ui/views/SpectrumAnalyzer.h"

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

/** Shows the index without calling the pill's action (the caller applies the value). */
void showIndex (DropdownPill& pill, int index)
{
    pill.setSelectedIndex (index);
}
} // namespace

DisplayStateBinder::DisplayStateBinder (FooterBar& footerToUse, SpectrumAnalyzer& spectrumToUse,
                                        OscilloscopeView& scopeToUse, HintBar& hintBarToUse, ReferencePanel& referencePanelToUse,
                                        SourceGetter getter, SourceSetter setter)
    : footer (footerToUse)
    , spectrum (spectrumToUse)
    , scope (scopeToUse)
    , hintBar (hintBarToUse)
    , referencePanel (referencePanelToUse)
    , getSource (std::move (getter))
    , setSource (std::move (setter))
{
}

void DisplayStateBinder::apply (const juce::ValueTree& tree, const std::function<void (int)>& setViewMode)
{
    if (!tree.isValid() || tree.getNumProperties() == 0)
        return;

    applyFooterToggles (tree);

    if (has (tree, ids::channelMode))
        footer.setChannelMode (readClamped (tree, ids::channelMode, 0, 3));

    if (has (tree, ids::viewMode) && setViewMode)
    {
        const int mode = tree[ids::viewMode];
        setViewMode (mode == 1 || mode == 2 ? mode : 0);
    }

    applyScope (tree);
    applyWaterfall (tree);
    applySpectrumAnalysis (tree);
    applyReference (tree);
}

void DisplayStateBinder::applyFooterToggles (const juce::ValueTree& tree)
{
    // Each goes through the footer's operation for its control, which drives the views and
    // the processor as a click would.
    if (has (tree, ids::primaryVisible))
        footer.setPrimaryVisible (tree[ids::primaryVisible]);

    if (has (tree, ids::secondaryVisible))
        footer.setSecondaryVisible (tree[ids::secondaryVisible]);

    if (has (tree, ids::ghostVisible))
        footer.setGhostVisible (tree[ids::ghostVisible]);

    if (has (tree, ids::infinitePeak))
        footer.setInfinitePeak (tree[ids::infinitePeak]);
}

void DisplayStateBinder::applyScope (const juce::ValueTree& tree)
{
    if (has (tree, ids::vScale))
        footer.setVerticalScaleIndex (readClamped (tree, ids::vScale, 0, 4));

    if (has (tree, ids::scopeSync))
        footer.setSyncMode (readClamped (tree, ids::scopeSync, 0, 1));

    if (has (tree, ids::scopeFreeWindow))
        footer.setFreeWindowIndex (readClamped (tree, ids::scopeFreeWindow, 0, 5));

    if (has (tree, ids::timeDivision))
        footer.setTimeDivisionIndex (readClamped (tree, ids::timeDivision, 0, 7));

    if (has (tree, ids::timeOffset))
        scope.setTimeOffset (static_cast<double> (tree[ids::timeOffset]));

    if (has (tree, ids::spectralColoring))
        footer.setSpectralColouring (tree[ids::spectralColoring]);
}

void DisplayStateBinder::applyWaterfall (const juce::ValueTree& tree)
{
    // The footer hands these to the waterfall through its callbacks.
    if (has (tree, ids::wtfFftIndex))
        footer.setWaterfallFftSizeIndex (readClamped (tree, ids::wtfFftIndex, 0, 2));

    if (has (tree, ids::wtfScrollSpeed))
        footer.setWaterfallScrollSpeedIndex (readClamped (tree, ids::wtfScrollSpeed, 0, 3));

    if (has (tree, ids::wtfReassign))
        footer.setWaterfallSharpen (tree[ids::wtfReassign]);

    if (has (tree, ids::wtfColorScheme))
        footer.setWaterfallColourSchemeIndex (readClamped (tree, ids::wtfColorScheme, 0, 3));
}

void DisplayStateBinder::applySpectrumAnalysis (const juce::ValueTree& tree)
{
    if (has (tree, ids::fftOrder))
    {
        const auto order = readClamped (tree, ids::fftOrder, HintBar::smallestFftOrder, 16);
        spectrum.setFftOrder (order);
        showIndex (hintBar.fftSizePill, order - HintBar::smallestFftOrder);
    }

    if (has (tree, ids::overlapFactor))
    {
        const auto index = overlapFactorToIndex (static_cast<int> (tree[ids::overlapFactor]));
        spectrum.setOverlapFactor (HintBar::overlapChoices[(size_t) index]);
        showIndex (hintBar.overlapPill, index);
    }

    if (has (tree, ids::curveDecay))
    {
        const auto decay = static_cast<float> (static_cast<double> (tree[ids::curveDecay]));
        spectrum.setCurveDecay (decay);
        showIndex (hintBar.decayPill, decayToIndex (decay));
    }

    if (has (tree, ids::slope))
    {
        const auto slope = static_cast<float> (static_cast<double> (tree[ids::slope]));
        spectrum.setSlope (slope);
        showIndex (hintBar.slopePill, slopeToIndex (slope));
    }

    if (has (tree, ids::smoothing))
    {
        const auto mode = readClamped (tree, ids::smoothing, 0, 3);
        spectrum.setSmoothingMode (mode);
        showIndex (hintBar.smoothingPill, mode);
    }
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
        referencePanel.setTrimDb (static_cast<float> (static_cast<double> (tree[ids::refTrimDb])));

    if (has (tree, ids::refPanelVisible))
    {
        const bool open = tree[ids::refPanelVisible];
        footer.setReferencePanelOpen (open);
        if (footer.onReferencePanelToggled)
            footer.onReferencePanelToggled (open);
    }
}

juce::ValueTree DisplayStateBinder::build (int viewMode) const
{
    juce::ValueTree tree (ids::type);
    const auto set = [&tree] (const juce::Identifier& id, const juce::var& value)
    { tree.setProperty (id, value, nullptr); };

    set (ids::channelMode, footer.getChannelMode());
    set (ids::viewMode, viewMode);
    set (ids::vScale, footer.getVerticalScaleIndex());
    set (ids::timeDivision, footer.getTimeDivisionIndex());
    set (ids::timeOffset, scope.getTimeOffset());
    set (ids::scopeSync, footer.getSyncMode());
    set (ids::scopeFreeWindow, footer.getFreeWindowIndex());
    set (ids::spectralColoring, scope.getSpectralColouring());
    set (ids::primaryVisible, footer.isPrimaryVisible());
    set (ids::secondaryVisible, footer.isSecondaryVisible());
    set (ids::ghostVisible, footer.isGhostVisible());
    set (ids::infinitePeak, spectrum.getInfinitePeak());
    set (ids::wtfFftIndex, footer.getWaterfallFftSizeIndex());
    set (ids::wtfScrollSpeed, footer.getWaterfallScrollSpeedIndex());
    set (ids::wtfReassign, footer.isWaterfallSharpen());
    set (ids::wtfColorScheme, footer.getWaterfallColourSchemeIndex());
    set (ids::fftOrder, spectrum.getFftOrder());
    set (ids::overlapFactor, spectrum.getOverlapFactor());
    set (ids::curveDecay, (double) spectrum.getCurveDecay());
    set (ids::slope, (double) spectrum.getSlope());
    set (ids::smoothing, spectrum.getSmoothingMode());
    set (ids::refPanelVisible, footer.isReferencePanelOpen());
    set (ids::refFilePath, referencePanel.getFilePath());
    set (ids::refLoopStart, referencePanel.getWaveform().getLoopStart());
    set (ids::refLoopEnd, referencePanel.getWaveform().getLoopEnd());
    set (ids::refMatchLoudness, referencePanel.getMatchLoudness());
    set (ids::refTrimDb, (double) referencePanel.getTrimDb());
    set (ids::refSource, getSource ? getSource() : (int) sidechainReference);

    return tree;
}

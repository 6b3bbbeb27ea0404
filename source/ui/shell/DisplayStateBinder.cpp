#include "ui/shell/DisplayStateBinder.h"

#include "core/DisplayStateIds.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/HintBar.h"
#include "ui/views/OscilloscopeView.h"
#include "reference/ReferencePanel.h"
#include "core/ReferenceSource.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/WaterfallView.h"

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

void setToggle (juce::Button& button, bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
}

/** Shows the index without calling the pill's action (the caller applies the value). */
void showIndex (DropdownPill& pill, int index)
{
    pill.setSelectedIndex (index);
}

/** Shows the index, then runs the pill's action as a menu choice would. */
void chooseIndex (DropdownPill& pill, int index)
{
    pill.setSelectedIndex (index);
    if (pill.onSelect)
        pill.onSelect (index);
}
} // namespace

DisplayStateBinder::DisplayStateBinder (FooterBar& footerToUse, SpectrumAnalyzer& spectrumToUse,
                                        OscilloscopeView& scopeToUse, WaterfallView& waterfallToUse,
                                        HintBar& hintBarToUse, ReferencePanel& referencePanelToUse,
                                        SourceGetter getter, SourceSetter setter)
    : footer (footerToUse)
    , spectrum (spectrumToUse)
    , scope (scopeToUse)
    , waterfall (waterfallToUse)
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
        chooseIndex (footer.channelPill, readClamped (tree, ids::channelMode, 0, 3));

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
    // The trace pills run their own click handling, which tells both views and the processor.
    for (auto [id, button] :
         {std::pair<juce::Identifier, ToggleButton*> {ids::primaryVisible, &footer.midButton},
          {ids::secondaryVisible, &footer.sideButton}})
    {
        if (!has (tree, id))
            continue;

        setToggle (*button, tree[id]);
        if (button->onToggle)
            button->onToggle();
    }

    if (has (tree, ids::ghostVisible))
    {
        const bool visible = tree[ids::ghostVisible];
        setToggle (footer.ghostButton, visible);
        footer.setGhostVisible (visible);
    }

    if (has (tree, ids::infinitePeak))
    {
        const bool hold = tree[ids::infinitePeak];
        setToggle (footer.holdButton, hold);
        if (hold != spectrum.getInfinitePeak())
            spectrum.setInfinitePeak (hold);
    }
}

void DisplayStateBinder::applyScope (const juce::ValueTree& tree)
{
    if (has (tree, ids::vScale))
    {
        const auto index = readClamped (tree, ids::vScale, 0, 4);
        showIndex (footer.verticalScalePill, index);
        scope.setVerticalScale (verticalScales[(size_t) index]);
    }

    if (has (tree, ids::scopeSync))
        chooseIndex (footer.syncPill, readClamped (tree, ids::scopeSync, 0, 1));

    if (has (tree, ids::scopeFreeWindow))
    {
        const auto index = readClamped (tree, ids::scopeFreeWindow, 0, 5);
        showIndex (footer.freeWindowPill, index);
        scope.setFreeWindow (index);
    }

    if (has (tree, ids::timeDivision))
    {
        const auto index = readClamped (tree, ids::timeDivision, 0, 7);
        showIndex (footer.timeDivisionPill, index);
        scope.setTimeDivision (index);
    }

    if (has (tree, ids::timeOffset))
        scope.setTimeOffset (static_cast<double> (tree[ids::timeOffset]));

    if (has (tree, ids::spectralColoring))
    {
        const bool on = tree[ids::spectralColoring];
        setToggle (footer.spectralButton, on);
        scope.setSpectralColouring (on);
    }
}

void DisplayStateBinder::applyWaterfall (const juce::ValueTree& tree)
{
    if (has (tree, ids::wtfFftIndex))
    {
        const auto index = readClamped (tree, ids::wtfFftIndex, 0, 2);
        showIndex (footer.fftSizePill, index);
        waterfall.setFftOrder (waterfallFftOrders[(size_t) index]);
    }

    if (has (tree, ids::wtfScrollSpeed))
    {
        const auto index = readClamped (tree, ids::wtfScrollSpeed, 0, 3);
        showIndex (footer.scrollSpeedPill, index);
        waterfall.setScrollSpeed (waterfallScrollSpeeds[(size_t) index]);
    }

    if (has (tree, ids::wtfReassign))
    {
        const bool sharp = tree[ids::wtfReassign];
        setToggle (footer.sharpButton, sharp);
        waterfall.setReassign (sharp);
    }

    if (has (tree, ids::wtfColorScheme))
    {
        const auto index = readClamped (tree, ids::wtfColorScheme, 0, 3);
        showIndex (footer.colourSchemePill, index);
        waterfall.setColourMap (index);
    }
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

    set (ids::channelMode, footer.channelPill.getSelectedIndex());
    set (ids::viewMode, viewMode);
    set (ids::vScale, footer.verticalScalePill.getSelectedIndex());
    set (ids::timeDivision, footer.timeDivisionPill.getSelectedIndex());
    set (ids::timeOffset, scope.getTimeOffset());
    set (ids::scopeSync, footer.syncPill.getSelectedIndex());
    set (ids::scopeFreeWindow, footer.freeWindowPill.getSelectedIndex());
    set (ids::spectralColoring, scope.getSpectralColouring());
    set (ids::primaryVisible, footer.midButton.getToggleState());
    set (ids::secondaryVisible, footer.sideButton.getToggleState());
    set (ids::ghostVisible, footer.ghostButton.getToggleState());
    set (ids::infinitePeak, spectrum.getInfinitePeak());
    set (ids::wtfFftIndex, footer.fftSizePill.getSelectedIndex());
    set (ids::wtfScrollSpeed, footer.scrollSpeedPill.getSelectedIndex());
    set (ids::wtfReassign, footer.sharpButton.getToggleState());
    set (ids::wtfColorScheme, footer.colourSchemePill.getSelectedIndex());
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

/*
 * Builds the text of the snapshot's band. makeSnapshotInfo turns the window's view and
 * channel-mode numbers into names, adds the build version and, for the spectrum view only, the
 * analysis settings. joinSnapshotInfo joins whichever of those fields are not empty into one line.
 */
#include "ui/shell/SnapshotInfo.h"

#include "TessarinVersion.h"
#include "ui/shell/ViewMode.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IRangeSettings.h"

namespace
{
const char* const snapshotInfoSeparator = "  |  ";

juce::String channelModeName (int mode)
{
    switch (mode)
    {
        case 1: return "Left/Right";
        case 2: return "Tonal/Transient";
        case 3: return "Mono (L+R)";
        default: return "Mid/Side";
    }
}

juce::String viewName (int mode)
{
    switch (mode)
    {
        case oscilloscopeView: return "Oscilloscope";
        case waterfallView: return "Waterfall";
        default: return "Spectrum";
    }
}

juce::String spectrumDetails (const IFftSettings& fft, const IRangeSettings& range)
{
    // The FFT size is 2 to the power of the order, so order 12 gives "FFT 4096". The slope keeps
    // one decimal, and the levels are rounded to whole dB: -90.4 and 0.2 give "-90..0 dB".
    return "FFT " + juce::String (1 << fft.getFftOrder()) + snapshotInfoSeparator + "Slope " +
           juce::String (fft.getSlope(), 1) + " dB/oct" + snapshotInfoSeparator + juce::String (juce::roundToInt (range.getMinDb())) +
           ".." + juce::String (juce::roundToInt (range.getMaxDb())) + " dB";
}
} // namespace

juce::String joinSnapshotInfo (const SnapshotInfo& info)
{
    juce::StringArray parts;
    // The order is fixed as view, channel mode, details; empty fields leave no stray separator
    // behind.
    for (const auto* part : {&info.viewName, &info.channelModeName, &info.details})
        if (part->isNotEmpty())
            parts.add (*part);

    return parts.joinIntoString (snapshotInfoSeparator);
}

SnapshotInfo makeSnapshotInfo (int viewMode, int channelMode, const IFftSettings& fft, const IRangeSettings& range)
{
    SnapshotInfo info;
    info.version = TESSARIN_VERSION_STRING;
    info.viewName = viewName (viewMode);
    info.channelModeName = channelModeName (channelMode);

    // Any mode other than the oscilloscope and waterfall, unknown ones included, counts as the
    // spectrum here, as in viewName.
    if (viewMode != oscilloscopeView && viewMode != waterfallView)
        info.details = spectrumDetails (fft, range);

    return info;
}

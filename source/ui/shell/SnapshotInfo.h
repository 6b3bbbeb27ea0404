#pragma once

#include <juce_core/juce_core.h>

struct IFftSettings;
struct IRangeSettings;

/** What a snapshot's information band says besides the logo. Empty strings are left out of
    the picture. */
struct SnapshotInfo
{
    juce::String version;
    juce::String viewName;
    juce::String channelModeName;
    juce::String details;
};

/** The band's description line: the view name, the channel-mode name and the details, each
    only when not empty, joined with "  |  ". The version is not part of it. */
juce::String joinSnapshotInfo (const SnapshotInfo& info);

/** The information of the window as it is: the product version, the view's name for a
    `ViewMode` ("Spectrum" for anything unknown), the name of a `ChannelMode` ("Mid/Side" for
    anything unknown) and, for the spectrum view only, its FFT size, slope and level range
    ("FFT 4096  |  Slope 3.0 dB/oct  |  -90..0 dB"). Message thread (reads the spectrum's
    settings). */
SnapshotInfo makeSnapshotInfo (int viewMode, int channelMode, const IFftSettings& fft,
                               const IRangeSettings& range);

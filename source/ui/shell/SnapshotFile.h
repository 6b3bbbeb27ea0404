#pragma once

#include "ui/shell/SnapshotInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The folder snapshots go to: "Tessarin" inside the first existing of the user's pictures,
    desktop and home folders; empty when none of them exists. The folder itself is not
    created here. Message thread. */
juce::String getSnapshotFolder();

/** The short form of a folder for the "Saved to" message: its parent's name and its own,
    joined with "/" ("Pictures/Tessarin"). A folder right under the root gives its full path;
    an empty path gives an empty text. */
juce::String describeSnapshotFolder (const juce::String& folderPath);

/** "Tessarin-" + the local time as "%Y%m%d-%H%M%S" + ".png". */
juce::String snapshotFileName (juce::Time time);

/** Writes the picture as a PNG into `folder` (created with its parents when missing), named
    after `time`; when a file of that name exists, the next free numbered sibling is used.
    The PNG is written to a hidden temporary sibling and moved into place once it is complete,
    so a failure at any step leaves no file behind. Returns the written file, or a null
    `juce::File` on any failure (invalid picture, no folder, a folder or any other item in the
    file's place, a write error). Message thread. */
juce::File writeSnapshotFile (const juce::Image& picture, const juce::File& folder, juce::Time time);

/** The whole export: composes the picture of `content` (`renderSnapshotImage`) and writes it
    into the snapshot folder under the current time. Returns the written file's full path, or
    an empty text on any failure. Message thread. */
juce::String saveSnapshot (juce::Component& content, const SnapshotInfo& info);

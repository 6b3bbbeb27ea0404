/*
 * Turns rendered content into a PNG file. It picks a folder under the first existing user
 * directory, names the file after the current time, writes to a hidden temporary file beside the
 * target, and moves that file into place only when nothing occupies the name. Each failure gives
 * an empty result.
 */
#include "ui/shell/SnapshotFile.h"

#include "ui/shell/SnapshotImage.h"
#include "ui/shell/SnapshotPngEncoder.h"

namespace
{
// Big enough that the encoder's output reaches the file in a few large writes.
constexpr size_t streamBufferBytes = 16384;

bool writePng (const juce::Image& picture, const juce::File& file)
{
    juce::FileOutputStream stream (file, streamBufferBytes);
    if (!stream.openedOk())
        return false;

    if (!SnapshotPngEncoder::write (picture, stream))
        return false;

    stream.flush();
    // The flush comes before the status check, so a failed write of the buffered tail counts as a
    // failed save.
    return !stream.getStatus().failed();
}
} // namespace

juce::String getSnapshotFolder()
{
    // Tries pictures, then desktop, then home; the subfolder itself need not exist yet, because
    // `writeSnapshotFile` creates it. The result is empty when none of the three is a directory.
    for (auto location :
         {juce::File::userPicturesDirectory, juce::File::userDesktopDirectory, juce::File::userHomeDirectory})
    {
        const auto candidate = juce::File::getSpecialLocation (location);
        if (candidate.isDirectory())
            return candidate.getChildFile ("Tessarin").getFullPathName();
    }

    return {};
}

juce::String describeSnapshotFolder (const juce::String& folderPath)
{
    // Empty or relative paths come back unchanged.
    if (folderPath.isEmpty() || !juce::File::isAbsolutePath (folderPath))
        return folderPath;

    const juce::File folder (folderPath);
    const auto parent = folder.getParentDirectory();

    // A root folder (its own parent, or one whose parent has no name) is shown whole; otherwise
    // only the last two levels appear, so /a/b/c gives b/c.
    if (parent == folder || parent.getFileName().isEmpty())
        return folder.getFullPathName();

    return parent.getFileName() + "/" + folder.getFileName();
}

juce::String snapshotFileName (juce::Time time)
{
    // Names resolve to the second, so two shots in the same second share a name, and
    // `writeSnapshotFile` then takes a free sibling of it.
    return "Tessarin-" + time.formatted ("%Y%m%d-%H%M%S") + ".png";
}

juce::File writeSnapshotFile (const juce::Image& picture, const juce::File& folder, juce::Time time)
{
    // An invalid picture, a default-constructed folder or a folder that cannot be created ends the
    // save before anything is written.
    if (!picture.isValid() || folder == juce::File() || !folder.createDirectory().wasOk())
        return {};

    auto file = folder.getChildFile (snapshotFileName (time));
    if (file.existsAsFile())
        file = file.getNonexistentSibling();

    // The temporary file deletes itself when it goes out of scope unless it was moved.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    if (!writePng (picture, temporary.getFile()))
        return {};

    // Never replaces anything: a folder or another file in the target's place fails the save.
    if (file.exists() || !temporary.getFile().moveFileTo (file))
        return {};

    return file;
}

// Returns the full path of the written file, or empty when rendering, finding the folder or
// writing failed.
juce::String saveSnapshot (juce::Component& content, const SnapshotInfo& info)
{
    const auto picture = renderSnapshotImage (content, info);
    if (!picture.isValid())
        return {};

    const auto folderPath = getSnapshotFolder();
    if (folderPath.isEmpty())
        return {};

    const auto file = writeSnapshotFile (picture, juce::File (folderPath), juce::Time::getCurrentTime());
    return file == juce::File() ? juce::String() : file.getFullPathName();
}

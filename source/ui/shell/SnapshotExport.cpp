/*
 * Carries out each snapshot attempt: renders and saves through `saveSnapshot`, reveals the written
 * file, and reports through a single hint handle that each new message replaces. `messageCount`
 * ties each scheduled removal to the message it was scheduled for.
 */
#include "ui/shell/SnapshotExport.h"

#include "ui/shell/SnapshotFile.h"

SnapshotExport::SnapshotExport (HintManager& hintsToUse, DesktopServices& desktopToUse)
    : hints (hintsToUse)
    , desktop (&desktopToUse)
    , scheduler ([] (int milliseconds, std::function<void()> callback)
                 { juce::Timer::callAfterDelay (milliseconds, std::move (callback)); })
{
}

SnapshotExport::~SnapshotExport()
{
    hintHandle.reset();
}

void SnapshotExport::refuse()
{
    showMessage ("Close the panel first");
}

void SnapshotExport::take (juce::Component& content, const SnapshotInfo& info)
{
    // The previous message must not end up in the picture.
    hintHandle.reset();

    // An empty path means rendering, finding a folder or writing failed; that failure message is
    // never scheduled for removal.
    const auto path = saveSnapshot (content, info);
    if (path.isEmpty())
    {
        showMessage ("Snapshot failed to save");
        return;
    }

    const juce::File file (path);
    desktop->revealFile (file);

    const auto folder = describeSnapshotFolder (file.getParentDirectory().getFullPathName());
    showMessage (folder.isNotEmpty() ? "Saved to " + folder : juce::String ("Snapshot saved"));

    // The captured count is compared when the call arrives: if another message was shown since,
    // for example 3 captured while the count is now 4, the newer message stays; the weak reference
    // makes a call after destruction do nothing.
    scheduler (successMessageMs,
               [safeThis = juce::WeakReference<SnapshotExport> (this), shown = messageCount]
               {
                   if (safeThis != nullptr && safeThis->messageCount == shown)
                       safeThis->hintHandle.reset();
               });
}

void SnapshotExport::showMessage (const juce::String& text)
{
    // The count goes up before the push, so a pending removal from an earlier snapshot no longer
    // matches.
    ++messageCount;
    hintHandle = hints.push (keyLabel, text, HintManager::statusPriority);
}

#pragma once

#include "ui/common/HintManager.h"
#include "ui/shell/DesktopServices.h"
#include "ui/shell/SnapshotInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The snapshot action behind the header's camera button and the snapshot key: saves the
    window content as a PNG (`saveSnapshot`), shows the written file in the system's file
    browser and reports the outcome in the hint bar as a status message.

    One status message at a time: each attempt replaces the previous one. A success message
    goes 2500 ms later, refusal and failure messages stay until the next attempt; a delayed
    removal only ever removes the message of its own snapshot. Message thread.
*/
class SnapshotExport
{
public:
    /** Runs `callback` once after `milliseconds` on the message thread. */
    using Scheduler = std::function<void (int milliseconds, std::function<void()> callback)>;

    /** How long a success message stays, in milliseconds. */
    static constexpr int successMessageMs = 2500;
    /** The key label of every message. */
    static constexpr const char* keyLabel = "KEY E";

    /** `hints` and `desktop` must outlive the export. */
    SnapshotExport (HintManager& hints, DesktopServices& desktop);
    ~SnapshotExport();

    /** Says "Close the panel first" and saves nothing (a panel or the game covers the view). */
    void refuse();

    /** Saves the content's picture with the band describing `info`, reveals the file and says
        "Saved to " + the folder (or "Snapshot saved"), else "Snapshot failed to save". */
    void take (juce::Component& content, const SnapshotInfo& info);

    /** Where revealed files go from now on (must outlive the export). */
    void setDesktopServices (DesktopServices& services) noexcept { desktop = &services; }

    /** How the success message's removal is scheduled; `juce::Timer::callAfterDelay` until
        replaced (tests drive time themselves). */
    void setScheduler (Scheduler newScheduler) { scheduler = std::move (newScheduler); }

    /** True while a status message of the export is in the registry. */
    bool isShowingMessage() const noexcept { return hintHandle.isActive(); }

private:
    void showMessage (const juce::String& text);

    HintManager& hints;
    DesktopServices* desktop;
    Scheduler scheduler;
    HintManager::Handle hintHandle;
    // Counts the messages shown, so a delayed removal can tell whether its message is still
    // the one held.
    juce::uint32 messageCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SnapshotExport)
    JUCE_DECLARE_NON_COPYABLE (SnapshotExport)
};

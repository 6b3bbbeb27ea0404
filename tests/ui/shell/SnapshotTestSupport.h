#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

/** Pieces of the snapshot tests: content to capture and a clock the test moves by hand. */
namespace SnapshotTestSupport
{
/** A block of one colour with a transparent square in its top-left corner. */
class CornerCutContent : public juce::Component
{
public:
    explicit CornerCutContent (juce::Colour fillToUse, int cornerToUse = 10)
        : fill (fillToUse), corner (cornerToUse)
    {
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (fill);
        g.fillRect (getLocalBounds().withTrimmedLeft (corner));
        g.fillRect (getLocalBounds().withTrimmedTop (corner).removeFromLeft (corner));
    }

    juce::Colour fill;
    int corner;
};

/** Collects delayed calls instead of starting timers; `runNext` plays the earliest. */
class ManualScheduler
{
public:
    void schedule (int milliseconds, std::function<void()> callback)
    {
        pending.push_back ({milliseconds, std::move (callback)});
    }

    void runNext()
    {
        auto call = std::move (pending.front().second);
        pending.erase (pending.begin());
        call();
    }

    std::vector<std::pair<int, std::function<void()>>> pending;
};

/** Every item in a folder, hidden ones included. */
inline juce::Array<juce::File> itemsIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
}
} // namespace SnapshotTestSupport

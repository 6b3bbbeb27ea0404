/*
 * Keeps the hint bar's entries in a vector sorted by descending priority. After each push,
 * removal, listener change or default change, it reports the front entry, or the default content
 * when the vector is empty, to one listener. push returns a Handle that carries the registry
 * pointer, the entry id and the registry's shared alive flag. A handle calls remove only while
 * that flag still reads true.
 */
#include "ui/common/HintManager.h"

#include <algorithm>
#include <limits>
#include <utility>

//==============================================================================
HintManager::Handle::Handle (HintManager* ownerToUse, int idToUse,
                             std::shared_ptr<std::atomic<bool>> aliveFlag) noexcept
    : owner (ownerToUse), id (idToUse), alive (std::move (aliveFlag))
{
}

HintManager::Handle::~Handle()
{
    reset();
}

// The moved-from handle loses its owner, so its destructor removes nothing.
HintManager::Handle::Handle (Handle&& other) noexcept
    : owner (std::exchange (other.owner, nullptr)), id (other.id), alive (std::move (other.alive))
{
}

HintManager::Handle& HintManager::Handle::operator= (Handle&& other) noexcept
{
    if (this != &other)
    {
        reset();
        owner = std::exchange (other.owner, nullptr);
        id = other.id;
        alive = std::move (other.alive);
    }

    return *this;
}

void HintManager::Handle::reset()
{
    // remove notifies even when no entry with this id is left.
    if (isActive())
        owner->remove (id);

    owner = nullptr;
    alive.reset();
}

bool HintManager::Handle::isActive() const noexcept
{
    return owner != nullptr && alive != nullptr && alive->load();
}

//==============================================================================
HintManager::HintManager() : alive (std::make_shared<std::atomic<bool>> (true)) {}

HintManager::~HintManager()
{
    // Handles destroyed after this point read the flag and leave the registry alone.
    alive->exchange (false);
    alive.reset();
}

HintManager::Handle HintManager::push (juce::String keys, juce::String text, int priority)
{
    const auto id = nextId;
    // Wrapping keeps the counter defined; ids only need to differ among live entries.
    nextId = nextId == std::numeric_limits<int>::max() ? 0 : nextId + 1;

    entries.push_back ({id, priority, {std::move (keys), std::move (text)}});
    // stable_sort keeps push order among equal priorities. Example: hover (20), then status (30),
    // then hover (20) sorts to status, first hover, second hover.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const Entry& a, const Entry& b) { return a.priority > b.priority; });
    notifyListener();

    // The handle shares the alive flag; the destructor clears that flag before dropping its own
    // reference.
    return Handle (this, id, alive);
}

void HintManager::setListener (Listener newListener)
{
    listener = std::move (newListener);
    notifyListener();
}

void HintManager::setDefaultContent (HintContent content)
{
    defaultContent = std::move (content);
    notifyListener();
}

const HintManager::HintContent& HintManager::getTopContent() const noexcept
{
    return entries.empty() ? defaultContent : entries.front().content;
}

void HintManager::remove (int entryId)
{
    // Removes every entry with this id; the same id can only come back after the counter wraps.
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [entryId] (const Entry& e) { return e.id == entryId; }),
                   entries.end());
    notifyListener();
}

void HintManager::notifyListener()
{
    // Without a listener, changes still update the entries but report nothing.
    if (!listener)
        return;

    // A copy, so a listener that pushes or resets handles cannot invalidate its argument.
    const auto top = getTopContent();
    listener (top);
}

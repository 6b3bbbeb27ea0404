#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** The editor's registry of hover hints and short status messages.

    A component that wants a line in the hint bar pushes an entry and keeps the returned
    `Handle`; the entry lives exactly as long as the handle holds it. Entries are kept in
    priority order (highest first, earliest pushed first among equals) and the single
    listener hears the top entry, or the default content when none is left, after every
    change. Message thread only.

    Handles may outlive the registry (a component destroyed after the editor's registry):
    they share a flag that the registry clears in its destructor, and a handle that finds
    it cleared touches nothing.
*/
class HintManager
{
public:
    /** Priority of hover hints of controls. */
    static constexpr int hoverPriority = 20;
    /** Priority of the editor's status messages, which stay above every hover hint. */
    static constexpr int statusPriority = 30;

    /** What the hint bar shows: the key label ("CLICK", "CLICK | KEY V") and the text. */
    struct HintContent
    {
        juce::String keys;
        juce::String text;

        bool operator== (const HintContent& other) const { return keys == other.keys && text == other.text; }
        bool operator!= (const HintContent& other) const { return !operator== (other); }
    };

    struct Entry
    {
        int id;
        int priority;
        HintContent content;
    };

    using Listener = std::function<void (const HintContent&)>;

    /** Move-only token of a pushed entry; resetting, reassigning or destroying it removes
        the entry. A default-constructed handle is empty. */
    class Handle
    {
    public:
        Handle() = default;
        ~Handle();

        Handle (Handle&& other) noexcept;
        /** Removes this handle's own entry first (notifying the listener), then takes over
            the other handle's entry. Self-assignment does nothing. */
        Handle& operator= (Handle&& other) noexcept;

        Handle (const Handle&) = delete;
        Handle& operator= (const Handle&) = delete;

        /** Removes the entry (notifying the listener even when it was already gone) while
            the registry lives, then empties the handle. Harmless on an empty handle. */
        void reset();

        /** True while the handle holds an entry of a live registry. */
        bool isActive() const noexcept;

    private:
        friend class HintManager;
        Handle (HintManager* ownerToUse, int idToUse, std::shared_ptr<std::atomic<bool>> aliveFlag) noexcept;

        HintManager* owner = nullptr;
        int id = -1;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    HintManager();
    ~HintManager();

    HintManager (const HintManager&) = delete;
    HintManager& operator= (const HintManager&) = delete;

    /** Adds an entry and notifies the listener. Empty strings are stored as they are. */
    [[nodiscard]] Handle push (juce::String keys, juce::String text, int priority);

    /** Replaces the listener and, when the new one is not empty, calls it at once with the
        current top. An empty function removes the listener. */
    void setListener (Listener newListener);

    /** Content reported while no entry is left; notifies the listener. */
    void setDefaultContent (HintContent content);

    /** The content the listener would hear now. */
    const HintContent& getTopContent() const noexcept;

    /** The live entries, highest priority first. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

private:
    void remove (int entryId);
    void notifyListener();

    std::vector<Entry> entries;
    HintContent defaultContent;
    int nextId = 0;
    Listener listener;
    std::shared_ptr<std::atomic<bool>> alive;
};

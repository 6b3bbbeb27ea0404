#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The single way in to the per-user settings file.

    Nothing is cached between accesses: every access loads the file afresh under one
    process-wide lock, so every plug-in instance and every thread sees the latest saved
    values, and two accesses never interleave inside one host process.

    A reader or writer does: open, read or set its keys, for a writer saveIfNeeded, close.
    The audio thread never uses the store.
*/
class SettingsStore
{
public:
    /** One open access: holds the process-wide lock and the file loaded for this access.
        Move-only; it closes itself when destroyed, so an early return cannot leave the
        lock held. It must be closed on the thread that opened it. */
    class Access
    {
    public:
        Access() = default;
        Access (juce::CriticalSection* lockToRelease,
                std::unique_ptr<juce::PropertiesFile> openedFile) noexcept;
        Access (Access&& other) noexcept;
        Access& operator= (Access&& other) noexcept;
        ~Access();

        Access (const Access&) = delete;
        Access& operator= (const Access&) = delete;

        /** The file of this access, or null when the store is not available (then readers
            return their defaults and writers write nothing). */
        juce::PropertiesFile* operator->() const noexcept { return file.get(); }
        juce::PropertiesFile* get() const noexcept { return file.get(); }
        explicit operator bool() const noexcept { return file != nullptr; }

        /** True while this object still holds the lock. */
        bool isOpen() const noexcept { return lock != nullptr; }

        juce::CriticalSection* lock = nullptr;
        std::unique_ptr<juce::PropertiesFile> file;
    };

    /** Enters the process-wide lock (blocking while another access is in progress) and
        loads the settings file. A missing or unreadable file gives a file without keys.
        Any thread except the audio thread. */
    static Access open();

    /** Deletes the file object (which writes any change not yet saved) and leaves the lock.
        Harmless on an access that is already closed. Same thread as the matching open. */
    static void close (Access& access);

    /** The options every access builds its file from. */
    static juce::PropertiesFile::Options makeSettingsOptions();

    /** Where the settings file lives: on Linux ~/.config/Kestrelfen/Tessarin/Tessarin.settings
        (the user's application-data folder), elsewhere the framework's place for the options.
        Resolved on every call, so it follows the current HOME. */
    static juce::File getSettingsFile();

    /** The folder that holds the settings file (and the user's Presets folder). */
    static juce::File getSettingsFolder();

    /** Where an unreadable settings file is kept before the first write replaces it. */
    static juce::File getBackupFile();

private:
    static juce::CriticalSection& processLock();
};

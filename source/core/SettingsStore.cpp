#include "core/SettingsStore.h"

#include <utility>

namespace
{
const char* const vendorFolder = "Kestrelfen/Tessarin";
const char* const applicationName = "Tessarin";
const char* const settingsSuffix = ".settings";

/** Keeps an unreadable settings file before anything can replace it.

    The framework reads a file it cannot parse as an empty set, and the next save would
    write only the keys of that one access over it: every other preference the user had
    would be gone. So the first change of such an access first copies the old file aside;
    when that copy cannot be made, the access does not write at all. Reads never touch
    the disk. */
class GuardedPropertiesFile final : public juce::PropertiesFile
{
public:
    GuardedPropertiesFile (const juce::File& f, const Options& o) : juce::PropertiesFile (f, o) {}

protected:
    void propertyChanged() override
    {
        // Without a kept copy the change stays in memory only: it is never marked for
        // saving, so neither the writer's save nor the delayed save can replace the file.
        if (keepUnreadableOriginal())
            juce::PropertiesFile::propertyChanged();
    }

private:
    bool keepUnreadableOriginal()
    {
        if (originalKept || isValidFile())
            return true;

        const auto& original = getFile();

        // An empty or vanished file holds nothing to lose.
        if (!original.existsAsFile() || original.getSize() == 0)
            return originalKept = true;

        auto backup = SettingsStore::getBackupFile();

        if (backup.existsAsFile() && !backup.hasIdenticalContentTo (original))
            backup = backup.getNonexistentSibling (false);

        if (backup.existsAsFile() || original.copyFileTo (backup))
            originalKept = true;

        return originalKept;
    }

    bool originalKept = false;
};
} // namespace

SettingsStore::Access::Access (juce::CriticalSection* lockToRelease,
                               std::unique_ptr<juce::PropertiesFile> openedFile) noexcept
    : lock (lockToRelease), file (std::move (openedFile))
{
}

SettingsStore::Access::Access (Access&& other) noexcept
    : lock (std::exchange (other.lock, nullptr)), file (std::move (other.file))
{
}

SettingsStore::Access& SettingsStore::Access::operator= (Access&& other) noexcept
{
    if (this != &other)
    {
        SettingsStore::close (*this);
        lock = std::exchange (other.lock, nullptr);
        file = std::move (other.file);
    }

    return *this;
}

SettingsStore::Access::~Access()
{
    SettingsStore::close (*this);
}

juce::CriticalSection& SettingsStore::processLock()
{
    // Created on first use and kept until the module unloads; shared by every plug-in
    // instance in the host process.
    static juce::CriticalSection lock;
    return lock;
}

juce::PropertiesFile::Options SettingsStore::makeSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = settingsSuffix;
    options.folderName = vendorFolder;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File SettingsStore::getSettingsFile()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's own Linux place is ~/<folderName>; per-user configuration belongs
    // in the XDG configuration folder instead.
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (appData == juce::File())
        return {};

    return appData.getChildFile (vendorFolder).getChildFile (juce::String (applicationName) + settingsSuffix);
#else
    return makeSettingsOptions().getDefaultFile();
#endif
}

juce::File SettingsStore::getSettingsFolder()
{
    return getSettingsFile().getParentDirectory();
}

juce::File SettingsStore::getBackupFile()
{
    const auto file = getSettingsFile();
    return file.getSiblingFile (file.getFileName() + ".bak");
}

SettingsStore::Access SettingsStore::open()
{
    auto& lock = processLock();
    lock.enter();

    const auto location = getSettingsFile();
    std::unique_ptr<juce::PropertiesFile> file;

    if (location != juce::File())
        file = std::make_unique<GuardedPropertiesFile> (location, makeSettingsOptions());

    return Access (&lock, std::move (file));
}

void SettingsStore::close (Access& access)
{
    if (access.file != nullptr)
    {
        // Save before destruction so that the delayed-save timer is stopped on this
        // thread, not raced by a callback on the message thread.
        access.file->saveIfNeeded();
        access.file.reset();
    }

    if (auto* lock = std::exchange (access.lock, nullptr))
        lock->exit();
}

/*
 * Reads and writes the per-user settings through the declared keys, with each public function
 * making one settings-store access. Reads fall back to the caller's value or the declared default
 * when the store cannot be opened. Writes that group several keys go through `writeSettings`,
 * which saves the file at once. A few readers reconcile pairs of keys (the loudness scale, the
 * loudness unit and its flag), the shortcut flag is cached in memory, and the recent reference
 * files are held as one newline-joined string, newest first.
 */
#include "core/SettingsKeys.h"

#include "core/SettingsStore.h"

#include <atomic>

namespace keys = SettingsKeys;

namespace
{
/** One read access: `read` gets the open file; `fallback` when the store is unavailable. */
template <typename Result, typename Read> Result readSettings (Result fallback, Read&& read)
{
    auto access = SettingsStore::open();

    if (!access)
        return fallback;

    return read (*access.get());
}

/** One write access: `write` sets its keys, then the file is saved at once rather than
    after the framework's delay, so another instance's next read sees the change. */
template <typename Write> void writeSettings (Write&& write)
{
    auto access = SettingsStore::open();

    if (!access)
        return;

    write (*access.get());
    access->saveIfNeeded();
}

// -1 until read from a file that holds the key, then 0 or 1. Atomic only so that a stray
// call from another thread cannot tear it; its callers are on the message thread.
std::atomic<int> shortcutsEnabledCache {-1};
} // namespace

juce::String SettingsKeys::keyRemapKey (int actionId)
{
    // Example: a prefix followed by action 12 gives the prefix with "12" appended; each action has
    // its own key.
    return keys::keyRemapPrefix + juce::String (actionId);
}

Setting<int> SettingsKeys::keyRemap (int actionId)
{
    // Built on each call rather than declared once, because the key depends on the action; 0 is
    // its default.
    return {keyRemapKey (actionId), 0};
}

Setting<juce::Colour> SettingsKeys::themedColour (const juce::String& baseName, int themeId)
{
    // The default is the framework's default colour, ARGB 0.
    return {themedColourKey (baseName, themeId), juce::Colour()};
}

//==============================================================================
int loadUiTheme()
{
    return keys::uiTheme.load();
}
void saveUiTheme (int themeId)
{
    keys::uiTheme.save (themeId);
}

float loadUiScale (float fallback)
{
    // The caller's fallback replaces the declared default, both for an absent key and for a stored
    // value outside the valid range.
    return (float) keys::uiScale.load (fallback);
}
void saveUiScale (float scale)
{
    keys::uiScale.save (scale);
}

float loadTextScale()
{
    return (float) keys::textScale.load();
}
void saveTextScale (float scale)
{
    keys::textScale.save (scale);
}

SkinBackgroundSettings loadSkinBackground()
{
    // All four keys are read in one access; each absent or invalid key gives its own declared
    // default rather than the whole struct's.
    return readSettings (SkinBackgroundSettings {},
                         [] (juce::PropertiesFile& f)
                         {
                             return SkinBackgroundSettings {
                                 keys::skinBgMode.read (f), keys::skinBgPath.read (f),
                                 keys::skinBgOpacity.read (f), keys::skinBgAnimate.read (f)};
                         });
}

void saveSkinBackground (const SkinBackgroundSettings& s)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            keys::skinBgMode.write (f, s.mode);
            keys::skinBgPath.write (f, s.path);
            keys::skinBgOpacity.write (f, s.opacity);
            keys::skinBgAnimate.write (f, s.animate);
        });
}

EditorSize loadEditorSize()
{
    return readSettings (EditorSize {},
                         [] (juce::PropertiesFile& f) {
                             return EditorSize {keys::editorWidth.read (f), keys::editorHeight.read (f)};
                         });
}

void saveEditorSize (EditorSize size)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            keys::editorWidth.write (f, size.width);
            keys::editorHeight.write (f, size.height);
        });
}

void loadMeteringPanelLayout (int& width, bool& visible)
{
    // When the store is unavailable both arguments keep the caller's values.
    if (auto access = SettingsStore::open())
    {
        // The caller's width is the fallback, while visibility falls back to the declared default.
        width = keys::meteringPanelW.read (*access.get(), width);
        visible = keys::meteringVisible.read (*access.get());
    }
}

void saveMeteringPanelLayout (int width, bool visible)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            keys::meteringPanelW.write (f, width);
            keys::meteringVisible.write (f, visible);
        });
}

bool loadLufsVisible()
{
    return keys::lufsVisible.load();
}
void saveLufsVisible (bool visible)
{
    keys::lufsVisible.save (visible);
}
bool loadSoftwareRenderer()
{
    return keys::softwareRenderer.load();
}
void saveSoftwareRenderer (bool software)
{
    keys::softwareRenderer.save (software);
}

//==============================================================================
void loadLufsScale (float& min, float& max)
{
    auto access = SettingsStore::open();

    // Both keys must be present; one alone leaves the caller's range untouched.
    if (!access || !keys::lufsScaleMin.isStoredIn (*access.get()) ||
        !keys::lufsScaleMax.isStoredIn (*access.get()))
        return;

    const auto a = keys::lufsScaleMin.readIfStored (*access.get());
    const auto b = keys::lufsScaleMax.readIfStored (*access.get());

    // The pair is applied only when both pass the valid range and min is below max, so a stored
    // -40..-40 or an inverted pair keeps the caller's values.
    if (a && b && *a < *b)
    {
        min = *a;
        max = *b;
    }
}

void saveLufsScale (float min, float max)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            keys::lufsScaleMin.write (f, min);
            keys::lufsScaleMax.write (f, max);
        });
}

void loadLufsTarget (float& target)
{
    if (auto access = SettingsStore::open())
        target = keys::lufsTarget.readIfStored (*access.get()).value_or (target);
}

void saveLufsTarget (float target)
{
    keys::lufsTarget.save (target);
}

int loadLufsUnit()
{
    return readSettings (keys::lufsUnit.defaultValue,
                         [] (juce::PropertiesFile& f)
                         {
                             // The unit key wins; without it the flag key maps true to 1 and false
                             // to 0, and with neither the declared default is used.
                             if (keys::lufsUnit.isStoredIn (f))
                                 return keys::lufsUnit.read (f);

                             if (keys::lufsRelative.isStoredIn (f))
                                 return keys::lufsRelative.read (f) ? 1 : 0;

                             return keys::lufsUnit.defaultValue;
                         });
}

void saveLufsUnit (int unit)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            keys::lufsUnit.write (f, unit);
            // The flag key is kept in step with the unit: unit 1 writes true, any other unit
            // writes false.
            keys::lufsRelative.write (f, unit == 1);
        });
}

int loadLufsStartupUnit()
{
    return keys::lufsStartupUnit.load();
}
void saveLufsStartupUnit (int unit)
{
    keys::lufsStartupUnit.save (unit);
}
bool loadLufsResetOnPlay()
{
    return keys::lufsResetOnPlay.load();
}
void saveLufsResetOnPlay (bool reset)
{
    keys::lufsResetOnPlay.save (reset);
}
int loadGoniometerMode()
{
    return keys::goniometerMode.load();
}
void saveGoniometerMode (int mode)
{
    keys::goniometerMode.save (mode);
}

//==============================================================================
bool loadKeyboardShortcutsEnabled()
{
    const auto cached = shortcutsEnabledCache.load();

    // Any value other than 0 or 1 means the cache is unset, so the file is read.
    if (cached == 0 || cached == 1)
        return cached == 1;

    auto access = SettingsStore::open();

    // Nothing is cached here or when the key is absent, so the next call tries the file again.
    if (!access)
        return keys::keyboardShortcutsEnabled.defaultValue;

    const auto stored = keys::keyboardShortcutsEnabled.readIfStored (*access.get());

    if (!stored)
        return keys::keyboardShortcutsEnabled.defaultValue;

    shortcutsEnabledCache = *stored ? 1 : 0;
    return *stored;
}

void saveKeyboardShortcutsEnabled (bool enabled)
{
    keys::keyboardShortcutsEnabled.save (enabled);
    // The cache takes the value even when the store could not be opened, so later reads in this
    // process see the choice.
    shortcutsEnabledCache = enabled ? 1 : 0;
}

void resetKeyboardShortcutsEnabledCache()
{
    // Setting -1 makes the next read go back to the file, picking up a change written by another
    // instance.
    shortcutsEnabledCache = -1;
}

//==============================================================================
namespace
{
juce::StringArray splitRecentFiles (const juce::String& text)
{
    juce::StringArray entries;
    entries.addTokens (text, "\n", "");
    // The false argument keeps entries made only of whitespace; only entries with no characters at
    // all are dropped.
    entries.removeEmptyStrings (false);
    return entries;
}
} // namespace

juce::StringArray loadRecentReferenceFiles()
{
    return splitRecentFiles (keys::refRecentFiles.load());
}

void saveRecentReferenceFile (const juce::String& path)
{
    // The list is newline-separated, so such a path could only be stored as broken pieces.
    if (path.isEmpty() || path.containsAnyOf ("\r\n"))
        return;

    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            auto entries = splitRecentFiles (keys::refRecentFiles.read (f));
            // The removal is case-sensitive, so a path stored with other letter case stays as a
            // separate entry.
            entries.removeString (path, false);
            entries.insert (0, path);
            // The path moves to the front and the tail is cut to the limit; with a limit of 3,
            // saving B into [A, B, C] gives [B, A, C], and then saving D gives [D, B, A].
            entries.removeRange (keys::maxRecentReferenceFiles, entries.size());
            keys::refRecentFiles.write (f, entries.joinIntoString ("\n"));
        });
}

juce::File loadReferenceBrowseFolder()
{
    const auto path = keys::refBrowseDir.load();

    // A relative path would resolve against whatever the host's working folder is.
    if (!juce::File::isAbsolutePath (path))
        return {};

    const juce::File folder (path);
    // A folder that no longer exists reads as an empty File, so the caller falls back to its own
    // start folder.
    return folder.isDirectory() ? folder : juce::File();
}

void saveReferenceBrowseFolder (const juce::File& folder)
{
    keys::refBrowseDir.save (folder.getFullPathName());
}

juce::String loadCurveDrawOrderText()
{
    return keys::curveDrawOrder.load();
}
void saveCurveDrawOrderText (const juce::String& text)
{
    keys::curveDrawOrder.save (text);
}

//==============================================================================
bool loadAnalyticsConsent()
{
    return keys::analyticsConsent.load();
}
void saveAnalyticsConsent (bool consent)
{
    keys::analyticsConsent.save (consent);
}

juce::String loadOrCreateAnalyticsClientId (const std::function<juce::String()>& makeNewId)
{
    auto access = SettingsStore::open();

    // A stored empty id counts as absent, so a new one is made.
    if (access)
    {
        const auto stored = keys::analyticsClientId.read (*access.get());

        if (stored.isNotEmpty())
            return stored;
    }

    // Without a generator the result is empty and nothing is stored.
    const auto id = makeNewId != nullptr ? makeNewId() : juce::String();

    // When the store cannot be opened the new id is returned but not kept, so the next call makes
    // another.
    if (access && id.isNotEmpty())
    {
        keys::analyticsClientId.write (*access.get(), id);
        access->saveIfNeeded();
    }

    return id;
}

juce::String loadLastUpdateCheckDate()
{
    return keys::lastUpdateCheckDate.load();
}
juce::String loadLatestKnownVersion()
{
    return keys::latestKnownVersion.load();
}

void saveUpdateCheckResult (const juce::String& checkDate, const juce::String& latestVersion)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            // Both keys are written in one access, so a reader never sees a check date paired with
            // another check's version.
            keys::lastUpdateCheckDate.write (f, checkDate);
            keys::latestKnownVersion.write (f, latestVersion);
        });
}

//==============================================================================
juce::String themedColourKey (const juce::String& baseName, int themeId)
{
    // Example: "accent" with theme 3 gives "accent_3", so each theme keeps its own value of the
    // colour.
    return baseName + "_" + juce::String (themeId);
}

void saveThemedColour (juce::PropertiesFile& file, int themeId, const juce::String& baseName,
                       juce::Colour colour, juce::Colour paletteDefault)
{
    // The file is opened and saved by the caller, so several colours can be written in one access.
    const auto setting = keys::themedColour (baseName, themeId);

    // An absent key lets a later change of the palette show through.
    if (colour.getARGB() == paletteDefault.getARGB())
        setting.remove (file);
    else
        setting.write (file, colour);
}

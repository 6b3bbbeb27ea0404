/*
 * Reads and writes the program's stored preferences through SettingsStore, opening one short-lived
 * access per call. The helpers readSettings and writeSettings open the store and pass the open
 * PropertiesFile to a lambda. If the store cannot be opened, readSettings returns the fallback and
 * writeSettings does nothing; a successful write is flushed straight away. Loaders clamp or reject
 * out-of-range and non-finite values, so a damaged file gives defaults instead of bad state. The
 * keyboard-shortcut switch is cached in an atomic that saving sets and a reset clears. Themed
 * colours are keyed by base name plus theme id and are stored only when they differ from the
 * palette.
 */
#include "ui/preferences/SettingsKeys.h"

#include "ui/shell/KeyCodes.h"
#include "core/SettingsStore.h"
#include "ui/look/Theme.h"

#include <atomic>
#include <cmath>

namespace keys = SettingsKeys;

namespace
{
/** One read access: `read` gets the open file; `fallback` when the store is unavailable. */
template <typename Result, typename Read> Result readSettings (Result fallback, Read&& read)
{
    auto access = SettingsStore::open();

    // If the store is unavailable, `fallback` is returned without calling `read`, so the read
    // lambdas never need their own null check.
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
    // This is the single flush for the whole write access, so all keys set by `write` reach the
    // disk together.
    access->saveIfNeeded();
}

void writeValue (const char* key, const juce::var& value)
{
    writeSettings ([&] (juce::PropertiesFile& f) { f.setValue (key, value); });
}

bool readBool (const char* key, bool fallback)
{
    return readSettings (fallback, [&] (juce::PropertiesFile& f) { return f.getBoolValue (key, fallback); });
}

juce::String readString (const char* key)
{
    return readSettings (juce::String(), [&] (juce::PropertiesFile& f) { return f.getValue (key); });
}

/** An int key whose valid values are lo..hi; anything else gives `fallback`. */
int readIntInRange (const char* key, int fallback, int lo, int hi)
{
    // The fallback also covers a missing key, because getIntValue returns it in that case.
    const auto v =
        readSettings (fallback, [&] (juce::PropertiesFile& f) { return f.getIntValue (key, fallback); });
    // With lo 0, hi 1 and fallback 0, a stored 5 gives 0 and a stored 1 gives 1. The fallback
    // itself is returned unchecked, which is how loadLufsStartupUnit can return -1, outside 0..2.
    return (v >= lo && v <= hi) ? v : fallback;
}

/** The stored value when the key exists and is finite. */
bool readFinite (juce::PropertiesFile& f, const char* key, float& out)
{
    // On every failure `out` is left untouched. Callers pass their current value in and keep it
    // when the key is missing, NaN or infinite.
    if (!f.containsKey (key))
        return false;

    const auto v = (float) f.getDoubleValue (key);

    if (!std::isfinite (v))
        return false;

    out = v;
    return true;
}

// -1 until read from a file that holds the key, then 0 or 1. Atomic only so that a stray
// call from another thread cannot tear it; its callers are on the message thread.
std::atomic<int> shortcutsEnabledCache {-1};
} // namespace

// Each action id gets its own key: the prefix followed by the decimal id, so id 12 gives the
// prefix plus "12".
juce::String SettingsKeys::keyRemapKey (int actionId)
{
    return keys::keyRemapPrefix + juce::String (actionId);
}

//==============================================================================
int loadUiTheme()
{
    // Valid theme ids run from 0 to numThemes - 1; a stored id outside that range falls back to
    // the default theme.
    return readIntInRange (keys::uiTheme, Theme::defaultThemeId, 0, Theme::numThemes - 1);
}

void saveUiTheme (int themeId)
{
    writeValue (keys::uiTheme, themeId);
}

float loadUiScale (float fallback)
{
    const auto v = readSettings ((double) fallback, [&] (juce::PropertiesFile& f)
                                 { return f.getDoubleValue (keys::uiScale, fallback); });

    // `fallback` covers three cases: an unavailable store, a missing key, and a stored value that
    // is non-finite or not positive. Any other value is clamped to 0.5..2.0, so 3.0 loads as 2.0
    // and 0.25 as 0.5.
    if (!std::isfinite (v) || v <= 0.0)
        return fallback;

    return (float) juce::jlimit (0.5, 2.0, v);
}

void saveUiScale (float scale)
{
    writeValue (keys::uiScale, (double) scale);
}

float loadTextScale()
{
    const auto v =
        readSettings (1.0, [] (juce::PropertiesFile& f) { return f.getDoubleValue (keys::textScale, 1.0); });

    // A missing key or unavailable store gives 1.0, which is then clamped like any valid value. A
    // non-finite or non-positive stored value gives the smallest text scale instead.
    if (!std::isfinite (v) || v <= 0.0)
        return Theme::minTextScale;

    return juce::jlimit (Theme::minTextScale, Theme::maxTextScale, (float) v);
}

void saveTextScale (float scale)
{
    writeValue (keys::textScale, (double) scale);
}

float loadDisplayBrightness()
{
    return (float) readSettings (1.0, [] (juce::PropertiesFile& f)
                                 { return f.getDoubleValue (keys::displayBrightness, 1.0); });
}

void saveDisplayBrightness (float brightness)
{
    writeValue (keys::displayBrightness, (double) brightness);
}

SkinBackgroundSettings loadSkinBackground()
{
    // `defaults` serves twice: as the result when the store is unavailable, and as each key's own
    // fallback.
    const SkinBackgroundSettings defaults;

    return readSettings (
        defaults,
        [&] (juce::PropertiesFile& f)
        {
            SkinBackgroundSettings s;
            // Each field is checked on its own. Mode is clamped to 0..2, so 7 becomes 2, and the
            // path is taken as stored (empty when missing).
            s.mode = juce::jlimit (0, 2, f.getIntValue (keys::skinBgMode, defaults.mode));
            s.path = f.getValue (keys::skinBgPath);
            const auto opacity = (float) f.getDoubleValue (keys::skinBgOpacity, defaults.opacity);
            // A non-finite opacity takes the default; any other opacity is clamped to 0..1, so 1.5
            // becomes 1.
            s.opacity = std::isfinite (opacity) ? juce::jlimit (0.0f, 1.0f, opacity) : defaults.opacity;
            s.animate = f.getBoolValue (keys::skinBgAnimate, defaults.animate);
            return s;
        });
}

void saveSkinBackground (const SkinBackgroundSettings& s)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            f.setValue (keys::skinBgMode, s.mode);
            f.setValue (keys::skinBgPath, s.path);
            f.setValue (keys::skinBgOpacity, (double) s.opacity);
            f.setValue (keys::skinBgAnimate, s.animate);
        });
}

EditorSize loadEditorSize()
{
    const EditorSize defaults;

    return readSettings (defaults,
                         [&] (juce::PropertiesFile& f)
                         {
                             // Width and height are taken as stored; each falls back to its own
                             // default when its key is missing.
                             return EditorSize {f.getIntValue (keys::editorWidth, defaults.width),
                                                f.getIntValue (keys::editorHeight, defaults.height)};
                         });
}

void saveEditorSize (EditorSize size)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            f.setValue (keys::editorWidth, size.width);
            f.setValue (keys::editorHeight, size.height);
        });
}

void loadMeteringPanelLayout (int& width, bool& visible)
{
    auto access = SettingsStore::open();

    // This function opens the store directly and answers through out-parameters. If the store is
    // unavailable, both keep the values the caller passed.
    if (!access)
        return;

    // A missing width key keeps the caller's width.
    width = access->getIntValue (keys::meteringPanelW, width);
    visible = access->getBoolValue (keys::meteringVisible, false);
}

void saveMeteringPanelLayout (int width, bool visible)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            f.setValue (keys::meteringPanelW, width);
            f.setValue (keys::meteringVisible, visible);
        });
}

// Each load/save pair below handles one bool key. Load gives the default shown when the key is
// missing or the store is unavailable; save writes and flushes at once.
bool loadLufsVisible()
{
    return readBool (keys::lufsVisible, false);
}
void saveLufsVisible (bool visible)
{
    writeValue (keys::lufsVisible, visible);
}
bool loadSplitView()
{
    return readBool (keys::splitView, false);
}
void saveSplitView (bool split)
{
    writeValue (keys::splitView, split);
}
bool loadSplitSpectrum()
{
    return readBool (keys::splitSpectrum, false);
}
void saveSplitSpectrum (bool split)
{
    writeValue (keys::splitSpectrum, split);
}
bool loadScopeDbCursor()
{
    return readBool (keys::scopeDbCursor, true);
}
void saveScopeDbCursor (bool show)
{
    writeValue (keys::scopeDbCursor, show);
}
bool loadBandHints()
{
    return readBool (keys::bandHints, true);
}
void saveBandHints (bool show)
{
    writeValue (keys::bandHints, show);
}
bool loadPianoKeyboard()
{
    return readBool (keys::pianoKeyboard, false);
}
void savePianoKeyboard (bool show)
{
    writeValue (keys::pianoKeyboard, show);
}
bool loadHighDpiSpectrum()
{
    return readBool (keys::highDpiSpectrum, true);
}
void saveHighDpiSpectrum (bool highDpi)
{
    writeValue (keys::highDpiSpectrum, highDpi);
}
bool loadSoftwareRenderer()
{
    return readBool (keys::softwareRenderer, false);
}
void saveSoftwareRenderer (bool software)
{
    writeValue (keys::softwareRenderer, software);
}

//==============================================================================
void loadLufsScale (float& min, float& max)
{
    auto access = SettingsStore::open();

    // Both bounds must be present for any change. A file holding only one bound keeps the caller's
    // whole range.
    if (!access || !access->containsKey (keys::lufsScaleMin) || !access->containsKey (keys::lufsScaleMax))
        return;

    // The temporaries stop a half-valid pair from touching `min`. Both values must be finite and
    // min must be strictly below max, so min 0 with max -10 changes nothing.
    float a = min, b = max;

    if (readFinite (*access.get(), keys::lufsScaleMin, a) &&
        readFinite (*access.get(), keys::lufsScaleMax, b) && a < b)
    {
        min = a;
        max = b;
    }
}

void saveLufsScale (float min, float max)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            f.setValue (keys::lufsScaleMin, (double) min);
            f.setValue (keys::lufsScaleMax, (double) max);
        });
}

void loadLufsTarget (float& target)
{
    auto access = SettingsStore::open();

    // A missing or non-finite target leaves `target` as passed.
    if (access)
        readFinite (*access.get(), keys::lufsTarget, target);
}

void saveLufsTarget (float target)
{
    writeValue (keys::lufsTarget, (double) target);
}

int loadLufsUnit()
{
    return readSettings (0,
                         [] (juce::PropertiesFile& f)
                         {
                             // A present unit key wins and gives 0..2, or 0 for anything else.
                             // Without it, the bool lufsRelative key maps true to 1 and false to
                             // 0; with neither key the result is 0.
                             if (f.containsKey (keys::lufsUnit))
                             {
                                 const auto unit = f.getIntValue (keys::lufsUnit, 0);
                                 return (unit >= 0 && unit <= 2) ? unit : 0;
                             }

                             if (f.containsKey (keys::lufsRelative))
                                 return f.getBoolValue (keys::lufsRelative, false) ? 1 : 0;

                             return 0;
                         });
}

void saveLufsUnit (int unit)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            f.setValue (keys::lufsUnit, unit);
            // The bool key mirrors unit == 1, the same mapping loadLufsUnit uses when the unit key
            // is absent. Unit 2 is therefore stored as false.
            f.setValue (keys::lufsRelative, unit == 1);
        });
}

int loadLufsStartupUnit()
{
    return readIntInRange (keys::lufsStartupUnit, -1, 0, 2);
}
void saveLufsStartupUnit (int unit)
{
    writeValue (keys::lufsStartupUnit, unit);
}
bool loadLufsResetOnPlay()
{
    return readBool (keys::lufsResetOnPlay, false);
}
void saveLufsResetOnPlay (bool reset)
{
    writeValue (keys::lufsResetOnPlay, reset);
}
int loadGoniometerMode()
{
    // Only modes 0 and 1 are accepted; any other stored value gives 0.
    return readIntInRange (keys::goniometerMode, 0, 0, 1);
}
void saveGoniometerMode (int mode)
{
    writeValue (keys::goniometerMode, mode);
}

//==============================================================================
bool loadKeyboardShortcutsEnabled()
{
    const auto cached = shortcutsEnabledCache.load();

    // Only 0 and 1 count as cached values. A -1 sends the call on to the file.
    if (cached == 0 || cached == 1)
        return cached == 1;

    auto access = SettingsStore::open();

    // A missing key or unavailable store gives true without caching anything, so each such call
    // opens the store again until the key exists.
    if (!access || !access->containsKey (keys::keyboardShortcutsEnabled))
        return true;

    const auto enabled = access->getBoolValue (keys::keyboardShortcutsEnabled, true);
    shortcutsEnabledCache = enabled ? 1 : 0;
    return enabled;
}

void saveKeyboardShortcutsEnabled (bool enabled)
{
    writeValue (keys::keyboardShortcutsEnabled, enabled);
    // The cache is set even when writeValue skipped an unavailable store, so later loads in this
    // process still answer `enabled`.
    shortcutsEnabledCache = enabled ? 1 : 0;
}

void resetKeyboardShortcutsEnabledCache()
{
    // The next loadKeyboardShortcutsEnabled will then read the file instead of answering from
    // memory.
    shortcutsEnabledCache = -1;
}

void loadKeyRemap (int (&keyCodes)[keys::numKeyCodes])
{
    auto access = SettingsStore::open();

    if (!access)
        return;

    // A missing key keeps the value already in that slot, and that value is also getIntValue's
    // fallback. The array must therefore hold the defaults before the call.
    for (int n = 0; n < keys::numKeyCodes; ++n)
    {
        const auto key = keys::keyRemapKey (n);

        if (!access->containsKey (key))
            continue;

        // Letters are bound by their upper-case code (older files hold lower-case ones), and
        // a file written on another platform may hold that platform's codes of special keys.
        keyCodes[n] = KeyCodes::fromAnyPlatformCode (access->getIntValue (key, keyCodes[n]));
    }
}

void saveKeyRemap (const int (&keyCodes)[keys::numKeyCodes])
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            // Every slot is written, changed or not, so a later load finds a key for each code.
            for (int n = 0; n < keys::numKeyCodes; ++n)
                f.setValue (keys::keyRemapKey (n), keyCodes[n]);
        });
}

//==============================================================================
namespace
{
juce::StringArray splitRecentFiles (const juce::String& text)
{
    juce::StringArray entries;
    // The text is split on newlines only, and empty entries are dropped. A trailing newline or
    // "a\n\nb" therefore yields no blank paths.
    entries.addTokens (text, "\n", "");
    entries.removeEmptyStrings (false);
    return entries;
}
} // namespace

juce::StringArray loadRecentReferenceFiles()
{
    return splitRecentFiles (readString (keys::refRecentFiles));
}

void saveRecentReferenceFile (const juce::String& path)
{
    // The list is newline-separated, so such a path could only be stored as broken pieces.
    if (path.isEmpty() || path.containsAnyOf ("\r\n"))
        return;

    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            auto entries = splitRecentFiles (f.getValue (keys::refRecentFiles));
            // This moves `path` to the front, with a case-sensitive match. The list is then cut to
            // maxRecentReferenceFiles. With a limit of 3 and the list [A, B, C], path B gives [B,
            // A, C] and path D gives [D, A, B].
            entries.removeString (path, false);
            entries.insert (0, path);
            entries.removeRange (keys::maxRecentReferenceFiles, entries.size());
            f.setValue (keys::refRecentFiles, entries.joinIntoString ("\n"));
        });
}

juce::File loadReferenceBrowseFolder()
{
    const auto path = readString (keys::refBrowseDir);

    // A relative path would resolve against whatever the host's working folder is.
    if (!juce::File::isAbsolutePath (path))
        return {};

    // A path that does not name an existing directory gives a default File, as does an empty or
    // relative value.
    const juce::File folder (path);
    return folder.isDirectory() ? folder : juce::File();
}

void saveReferenceBrowseFolder (const juce::File& folder)
{
    writeValue (keys::refBrowseDir, folder.getFullPathName());
}

juce::String loadCurveDrawOrderText()
{
    return readString (keys::curveDrawOrder);
}
void saveCurveDrawOrderText (const juce::String& text)
{
    writeValue (keys::curveDrawOrder, text);
}

//==============================================================================
bool loadAnalyticsConsent()
{
    return readBool (keys::analyticsConsent, false);
}
void saveAnalyticsConsent (bool consent)
{
    writeValue (keys::analyticsConsent, consent);
}

juce::String loadOrCreateAnalyticsClientId (const std::function<juce::String()>& makeNewId)
{
    auto access = SettingsStore::open();

    if (access)
    {
        const auto stored = access->getValue (keys::analyticsClientId);

        // A non-empty stored id is returned as is, and makeNewId is not called.
        if (stored.isNotEmpty())
            return stored;
    }

    // The new id is stored and flushed only if the store is open and the id is non-empty. Without
    // a store it is still returned, so the next call may make a different one.
    const auto id = makeNewId != nullptr ? makeNewId() : juce::String();

    if (access && id.isNotEmpty())
    {
        access->setValue (keys::analyticsClientId, id);
        access->saveIfNeeded();
    }

    return id;
}

juce::String loadLastUpdateCheckDate()
{
    return readString (keys::lastUpdateCheckDate);
}
juce::String loadLatestKnownVersion()
{
    return readString (keys::latestKnownVersion);
}

void saveUpdateCheckResult (const juce::String& checkDate, const juce::String& latestVersion)
{
    writeSettings (
        [&] (juce::PropertiesFile& f)
        {
            // Date and version are written in one access and flushed together.
            f.setValue (keys::lastUpdateCheckDate, checkDate);
            f.setValue (keys::latestKnownVersion, latestVersion);
        });
}

//==============================================================================
juce::String themedColourKey (const juce::String& baseName, int themeId)
{
    // Base "trace" with theme 2 gives "trace_2", so each theme keeps its own override.
    return baseName + "_" + juce::String (themeId);
}

void saveThemedColour (juce::PropertiesFile& file, int themeId, const juce::String& baseName,
                       juce::Colour colour, juce::Colour paletteDefault)
{
    const auto key = themedColourKey (baseName, themeId);

    // A colour equal to the palette default has its key removed. loadThemedColour then calls no
    // setter, and the caller's current colour stands.
    if (colour.getARGB() == paletteDefault.getARGB())
        file.removeValue (key);
    else
        file.setValue (key, (int) colour.getARGB()); // opaque colours are stored as negative ints
}

void loadThemedColour (juce::PropertiesFile& file, int themeId, const juce::String& baseName,
                       const std::function<void (juce::Colour)>& setter)
{
    const auto key = themedColourKey (baseName, themeId);

    // Nothing happens when `setter` is empty or the key is missing.
    if (setter != nullptr && file.containsKey (key))
        // Read wide so that an ARGB word written unsigned (above the int range) survives too.
        setter (juce::Colour ((juce::uint32) file.getValue (key).getLargeIntValue()));
}

TraceColours TraceColours::forTheme (int themeId)
{
    const auto& p = Theme::getPalette (themeId);
    return {juce::Colour (p.primaryTrace), juce::Colour (p.secondaryTrace),
            juce::Colour (p.referencePrimaryTrace), juce::Colour (p.referenceSecondaryTrace)};
}

void loadTraceColours (juce::PropertiesFile& file, TraceColours& colours)
{
    // Only the current theme's overrides are read. Traces with no stored override keep the values
    // already in `colours`.
    const auto theme = Theme::currentThemeId;
    loadThemedColour (file, theme, keys::midColour, [&] (juce::Colour c) { colours.mid = c; });
    loadThemedColour (file, theme, keys::sideColour, [&] (juce::Colour c) { colours.side = c; });
    loadThemedColour (file, theme, keys::refMidColour, [&] (juce::Colour c) { colours.refMid = c; });
    loadThemedColour (file, theme, keys::refSideColour, [&] (juce::Colour c) { colours.refSide = c; });
}

void saveTraceColours (juce::PropertiesFile& file, int themeId, const TraceColours& colours)
{
    // Defaults come from `themeId`'s own palette, so saving for a theme other than the current one
    // compares against that theme's colours.
    const auto defaults = TraceColours::forTheme (themeId);
    saveThemedColour (file, themeId, keys::midColour, colours.mid, defaults.mid);
    saveThemedColour (file, themeId, keys::sideColour, colours.side, defaults.side);
    saveThemedColour (file, themeId, keys::refMidColour, colours.refMid, defaults.refMid);
    saveThemedColour (file, themeId, keys::refSideColour, colours.refSide, defaults.refSide);
}

#pragma once

#include "analysis/SpectrumLimits.h"
#include "core/Setting.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The per-user settings keys, each declared once with its name, its default and the limits
    that its reader applies to a stored value (see `Setting`). A preference page resets to
    `SettingsKeys::splitView.defaultValue`, and a cancel writes a captured value back with
    `SettingsKeys::splitView.save (captured)`. The named readers and writers below are
    the usual way in; they read these declarations. The keys of the editor's display values
    (the split layouts, the brightness, the view options, the analysis) have none: the display
    model (`DisplayValues`) reads and stores them. */
namespace SettingsKeys
{
// Look, layout and views. The theme ids and text-scale limits are those of `Theme`.
inline const Setting<int> uiTheme {"uiTheme", 2, ValidRange {0, 9}};
/** The editor passes its own fallback (1.0) to `loadUiScale`. */
inline const Setting<double> uiScale {"uiScale", 1.0, ValidRange<double>::aboveZero(), ClampRange {0.5, 2.0}};
inline const Setting<double> textScale {"textScale", 1.0, ValidRange<double>::aboveZero(),
                                        ClampRange {1.0, 1.3}};
/** Unchecked here: the display model clamps it to 0..2. */
inline const Setting<float> displayBrightness {"displayBrightness", 1.0f};
/** 0 the theme's own picture, 1 none, 2 an image file. */
inline const Setting<int> skinBgMode {"skinBgMode", 0, ClampRange {0, 2}};
inline const Setting<juce::String> skinBgPath {"skinBgPath", {}};
inline const Setting<float> skinBgOpacity {"skinBgOpacity", 0.35f, ValidRange<float>::finite(),
                                           ClampRange {0.0f, 1.0f}};
inline const Setting<bool> skinBgAnimate {"skinBgAnimate", true};
/** Unscaled window size, unchecked here: the editor clamps it to 1100..2200 x 600..1200. */
inline const Setting<int> editorWidth {"editorWidth", 1100};
inline const Setting<int> editorHeight {"editorHeight", 600};
/** Unchecked here (the editor clamps it to 160..320); its reader takes the caller's width as
    fallback, and the declared default is the editor's own. */
inline const Setting<int> meteringPanelW {"meteringPanelW", 180};
inline const Setting<bool> meteringVisible {"meteringVisible", false};
inline const Setting<bool> lufsVisible {"lufsVisible", false};
inline const Setting<bool> splitView {"splitView", false};
inline const Setting<bool> splitSpectrum {"splitSpectrum", false};
inline const Setting<bool> scopeDbCursor {"scopeDbCursor", true};
inline const Setting<bool> bandHints {"bandHints", true};
inline const Setting<bool> pianoKeyboard {"pianoKeyboard", false};
inline const Setting<bool> highDpiSpectrum {"highDpiSpectrum", true};
inline const Setting<bool> softwareRenderer {"softwareRenderer", false};

// The spectrum's analysis: the user's choices for the next window (a project keeps its own in
// its "Display" tree). The display model clamps the overlap (2..64), the decay (0..1) and the
// slope (-9..9) as it takes them.
inline const Setting<int> fftOrder {"fftOrder", SpectrumLimits::defaultFftOrder,
                                    ClampRange {SpectrumLimits::minFftOrder, SpectrumLimits::maxFftOrder}};
inline const Setting<int> overlapFactor {"overlapFactor", SpectrumLimits::defaultOverlap};
inline const Setting<float> curveDecay {"curveDecay", SpectrumLimits::defaultDecay};
inline const Setting<float> slopeDb {"slopeDb", 0.0f};
/** Values outside 0..3 are ignored. */
inline const Setting<int> smoothingMode {"smoothingMode", 0,
                                         ValidRange {0, SpectrumLimits::numSmoothingModes - 1}};

// Meters. The scale and target readers take the caller's values as fallbacks; the declared
// defaults are the loudness panel's own.
inline const Setting<float> lufsScaleMin {"lufsScaleMin", -15.0f, ValidRange<float>::finite()};
inline const Setting<float> lufsScaleMax {"lufsScaleMax", 2.0f, ValidRange<float>::finite()};
inline const Setting<float> lufsTarget {"lufsTarget", -7.0f, ValidRange<float>::finite()};
/** `LoudnessUnit`. */
inline const Setting<int> lufsUnit {"lufsUnit", 0, ValidRange {0, 2}};
/** Older form of "lufsUnit" (true for unit 1), still written beside it. */
inline const Setting<bool> lufsRelative {"lufsRelative", false};
/** -1 is "last used" (then "lufsUnit" decides), else a `LoudnessUnit`. */
inline const Setting<int> lufsStartupUnit {"lufsStartupUnit", -1, ValidRange {-1, 2}};
inline const Setting<bool> lufsResetOnPlay {"lufsResetOnPlay", false};
/** `GoniometerMode`. */
inline const Setting<int> goniometerMode {"goniometerMode", 0, ValidRange {0, 1}};

// Keys, reference track, curve order and online services
inline const Setting<bool> keyboardShortcutsEnabled {"keyboardShortcutsEnabled", true};
constexpr const char* keyRemapPrefix = "keyRemap_";
/** Newline-separated paths, newest first. */
inline const Setting<juce::String> refRecentFiles {"refRecentFiles", {}};
inline const Setting<juce::String> refBrowseDir {"refBrowseDir", {}};
inline const Setting<juce::String> curveDrawOrder {"curveDrawOrder", {}};
inline const Setting<bool> analyticsConsent {"analyticsConsent", false};
inline const Setting<juce::String> analyticsClientId {"analyticsClientId", {}};
/** "%Y-%m-%d" of the last successful update check. */
inline const Setting<juce::String> lastUpdateCheckDate {"lastUpdateCheckDate", {}};
inline const Setting<juce::String> latestKnownVersion {"latestKnownVersion", {}};

// Base names of the per-theme trace colours (see themedColourKey)
constexpr const char* midColour = "midColour";
constexpr const char* sideColour = "sideColour";
constexpr const char* refMidColour = "refMidColour";
constexpr const char* refSideColour = "refSideColour";

/** Number of entries of the key table ("keyRemap_0" .. "keyRemap_18"). */
constexpr int numKeyCodes = 19;

/** Most recent reference files kept in "refRecentFiles". */
constexpr int maxRecentReferenceFiles = 8;

/** "keyRemap_" followed by the decimal action id. */
juce::String keyRemapKey (int actionId);

/** The key code of one action (0, no key, by default; its reader takes the table's entry as
    fallback). */
Setting<int> keyRemap (int actionId);

/** The colour of a trace for one theme, stored under `themedColourKey`; no default of its
    own (the theme's palette colour stands for an absent key). */
Setting<juce::Colour> themedColour (const juce::String& baseName, int themeId);
} // namespace SettingsKeys

/*  Typed readers and writers of the settings keys.

    Each one is a single store access: open (the process-wide settings lock, a freshly
    loaded file), get or set, for a writer an immediate save, close. When the store cannot
    be opened readers give their defaults and writers write nothing. Message thread unless
    stated; no reader is meant to be called per frame or per audio block.
*/

//==============================================================================
// Look, layout and views

/** "uiTheme": ids outside 0..9 give 2 (Balanced). */
int loadUiTheme();
void saveUiTheme (int themeId);

/** "uiScale": taken only when finite and above 0, then clamped to 0.5..2.0; else `fallback`. */
float loadUiScale (float fallback);
void saveUiScale (float scale);

/** "textScale": non-finite or not above 0 give 1.0; then clamped to 1.0..1.3. */
float loadTextScale();
void saveTextScale (float scale);

/** The four skin-background keys, read and written together. */
struct SkinBackgroundSettings
{
    int mode = SettingsKeys::skinBgMode.defaultValue; ///< 0 the theme's own picture, 1 none, 2 an image file
    juce::String path = SettingsKeys::skinBgPath.defaultValue; ///< image file of mode 2, "" for none
    float opacity = SettingsKeys::skinBgOpacity.defaultValue;  ///< 0..1
    bool animate = SettingsKeys::skinBgAnimate.defaultValue;
};

/** Mode clamped to 0..2, opacity clamped to 0..1 (a non-finite opacity gives 0.35). */
SkinBackgroundSettings loadSkinBackground();
void saveSkinBackground (const SkinBackgroundSettings& settings);

/** Unscaled window size in pixels, unchecked here (the editor clamps it). */
struct EditorSize
{
    int width = SettingsKeys::editorWidth.defaultValue;
    int height = SettingsKeys::editorHeight.defaultValue;
};

/** "editorWidth" and "editorHeight"; 1100 x 600 when absent or the store is unavailable. */
EditorSize loadEditorSize();
void saveEditorSize (EditorSize size);

/** `width` keeps its value unless "meteringPanelW" is stored; `visible` becomes
    "meteringVisible" (default false). Both stay untouched when the store is unavailable. */
void loadMeteringPanelLayout (int& width, bool& visible);
void saveMeteringPanelLayout (int width, bool visible);

bool loadLufsVisible(); ///< "lufsVisible", default false
void saveLufsVisible (bool visible);
bool loadSoftwareRenderer(); ///< "softwareRenderer", default false
void saveSoftwareRenderer (bool software);

//==============================================================================
// Meters

/** Replaces both only when both keys are stored, both finite and min < max. */
void loadLufsScale (float& min, float& max);
void saveLufsScale (float min, float max);

/** Replaces `target` only when "lufsTarget" is stored and finite. */
void loadLufsTarget (float& target);
void saveLufsTarget (float target);

/** The last used loudness unit: "lufsUnit" when stored (outside 0..2 gives 0), else the
    older "lufsRelative" when stored (true gives 1), else 0. */
int loadLufsUnit();

/** Writes "lufsUnit" and, for older readers, "lufsRelative" = (unit == 1). */
void saveLufsUnit (int unit);

/** "lufsStartupUnit": -1 ("last used") by default and for values outside 0..2. */
int loadLufsStartupUnit();
void saveLufsStartupUnit (int unit);

bool loadLufsResetOnPlay(); ///< "lufsResetOnPlay", default false
void saveLufsResetOnPlay (bool reset);

/** "goniometerMode": values outside 0..1 give 0. */
int loadGoniometerMode();
void saveGoniometerMode (int mode);

//==============================================================================
// Keyboard shortcuts

/** "keyboardShortcutsEnabled", default true. Asked on every key event, so the value is
    cached once it has been read from a file that holds it; while the key is absent every
    call reads the file again. Message thread. */
bool loadKeyboardShortcutsEnabled();

/** Writes the key and makes the cache follow it. Message thread. */
void saveKeyboardShortcutsEnabled (bool enabled);

/** Forgets the cached value, for when the settings file was replaced behind our back
    (a fresh home folder in tests). Message thread. */
void resetKeyboardShortcutsEnabledCache();

//==============================================================================
// Reference track and curve order

/** "refRecentFiles" split at newlines, empty entries dropped; newest first. */
juce::StringArray loadRecentReferenceFiles();

/** Moves `path` to the front of the recent list (dropping equal entries) and keeps at
    most 8, in one access so two editors cannot lose each other's entries. An empty path or
    one holding a line break is ignored. */
void saveRecentReferenceFile (const juce::String& path);

/** "refBrowseDir" when it names an existing folder by an absolute path; else File(). */
juce::File loadReferenceBrowseFolder();
void saveReferenceBrowseFolder (const juce::File& folder);

juce::String loadCurveDrawOrderText(); ///< "curveDrawOrder", default ""
void saveCurveDrawOrderText (const juce::String& text);

//==============================================================================
// Online services (any thread: the analytics and update threads use these too)

bool loadAnalyticsConsent(); ///< "analyticsConsent", default false
void saveAnalyticsConsent (bool consent);

/** The stored "analyticsClientId"; when there is none, the id from `makeNewId`, stored in
    the same access so that two instances cannot each create an id. */
juce::String loadOrCreateAnalyticsClientId (const std::function<juce::String()>& makeNewId);

juce::String loadLastUpdateCheckDate(); ///< "lastUpdateCheckDate" ("%Y-%m-%d"), default ""
juce::String loadLatestKnownVersion();  ///< "latestKnownVersion", default ""

/** Records a successful update check: both keys in one access. */
void saveUpdateCheckResult (const juce::String& checkDate, const juce::String& latestVersion);

//==============================================================================
// Per-theme trace colours. These work on a file the caller has already opened
// (`SettingsStore::open`) and open nothing themselves.

/** Base name, "_" and the decimal theme id: ("midColour", 2) -> "midColour_2". */
juce::String themedColourKey (const juce::String& baseName, int themeId);

/** Removes the key when `colour` equals `paletteDefault` (so a later change of the
    palette shows through), else stores the ARGB value as an int. Does not save. */
void saveThemedColour (juce::PropertiesFile& file, int themeId, const juce::String& baseName,
                       juce::Colour colour, juce::Colour paletteDefault);

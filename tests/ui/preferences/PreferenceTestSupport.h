/*
 * Shared helpers for the preference-panel tests: readers that turn the settings file and a
 * spectrum's reported values into maps and strings that compare directly, lookups of page controls
 * that have no row label, and a fixture that builds a panel over real views. PanelTest owns the
 * views, binders, display model and a fresh home, and builds the panel only when openPanel is
 * called. openPanel also binds a CallbackLog, so every panel callback is counted from the start.
 * ScopedSkinState and the theme state member record process-wide look settings when they are built
 * and put them back when they are destroyed, so a test that changes the skin or theme leaves
 * nothing behind for the next one.
 */
#pragma once

#include "../shell/BarTestSupport.h"
#include "../views/SpectrumAnalyzerTestSupport.h"
#include "FindControl.h"
#include "OfflineHome.h"
#include "RawSettings.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/common/ShortcutAction.h"
#include "ui/look/SkinBackground.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/ScopeBinder.h"
#include "ui/shell/SpectrumBinder.h"
#include "ui/shell/UIController.h"
#include "ui/shell/WaterfallBinder.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/WaterfallView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PreferenceTestSupport
{
/** Every key of the settings file with its stored text. */
inline std::map<juce::String, juce::String> storedSettings()
{
    std::map<juce::String, juce::String> values;
    // If the store cannot be opened, the result is an empty map rather than an error.
    auto access = SettingsStore::open();
    if (!access)
        return values;
    const auto& all = access->getAllProperties();
    // Keys and values are read at the same index from the property set's two parallel arrays. The
    // std::map orders entries by key, so two reads compare equal whenever their contents match,
    // whatever order the file keeps.
    for (int i = 0; i < all.size(); ++i)
        values[all.getAllKeys()[i]] = all.getAllValues()[i];
    return values;
}

/** The stored text of a key, or "<absent>". */
inline juce::String stored (const juce::String& key)
{
    auto access = SettingsStore::open();
    // A marker is returned instead of an empty string, so a key that was never written stays
    // distinct from one stored as empty text.
    return access && access->containsKey (key) ? access->getValue (key) : juce::String ("<absent>");
}

/** Everything the spectrum's settings interfaces report, as text, in one string per value. */
inline std::vector<std::string> spectrumValues (const SpectrumAnalyzer& s)
{
    std::vector<std::string> v;
    // Each entry is written as name=text, so a failed vector comparison prints readably. Booleans
    // are cast to int so they print as 0 or 1.
    const auto add = [&v] (const char* name, const juce::String& value)
    { v.push_back (std::string (name) + "=" + value.toStdString()); };
    add ("minDb", juce::String (s.getMinDb()));
    add ("maxDb", juce::String (s.getMaxDb()));
    add ("minHz", juce::String (s.getMinFrequency()));
    add ("maxHz", juce::String (s.getMaxFrequency()));
    add ("follow", juce::String ((int) s.getFollowNyquist()));
    add ("fill", juce::String (s.getFillMode()));
    add ("tooltip", juce::String ((int) s.getShowTooltip()));
    add ("interpolation", juce::String ((int) s.getInterpolation()));
    add ("simplify", juce::String ((int) s.getCurveSimplify()));
    add ("brightness", juce::String (s.getBrightness()));
    add ("linear", juce::String ((int) s.getLinearFrequencyScale()));
    add ("split", juce::String ((int) s.getDisplaySettings().splitSpectrum));
    add ("mid", s.getMidColour().toString());
    add ("side", s.getSideColour().toString());
    add ("refMid", s.getRefMidColour().toString());
    add ("refSide", s.getRefSideColour().toString());
    add ("fftOrder", juce::String (s.getFftOrder()));
    add ("overlap", juce::String (s.getOverlapFactor()));
    add ("smoothing", juce::String (s.getSmoothingMode()));
    add ("decay", juce::String (s.getCurveDecay()));
    add ("slope", juce::String (s.getSlope()));
    add ("lines", juce::String (s.getLineCount()));
    // Line entries follow the count, one per line, with slope, anchor, enabled flag, colour and
    // label joined by slashes. Adding, removing or editing any line therefore changes the vector.
    for (int i = 0; i < s.getLineCount(); ++i)
        add ("line", juce::String (s.getLineSlope (i)) + "/" + juce::String (s.getLineAnchorDb (i)) + "/" +
                         juce::String ((int) s.isLineEnabled (i)) + "/" + s.getLineColour (i).toString() +
                         "/" + s.getLineLabel (i));
    return v;
}

//==============================================================================
// The pages' controls that have no row label of their own, found by the titles they announce.

/** The names (and swatch titles) of the Traces page's four colours, in swatch order. */
inline const char* const traceNames[] {"Primary", "Secondary", "Reference P", "Reference S"};

/** Swatch k of the Traces page (0 primary .. 3 reference secondary). */
template <typename Index> ColourSwatch& traceSwatch (juce::Component& page, Index k)
{
    // The index is cast to size_t, so enum and int indices both work. k must lie from 0 to 3:
    // traceNames has four entries and nothing here checks the bound.
    return FindControl::titled<ColourSwatch> (page, traceNames[static_cast<size_t> (k)]);
}

/** The label beside swatch k. */
template <typename Index> juce::Label& traceLabel (juce::Component& page, Index k)
{
    return FindControl::label (page, traceNames[static_cast<size_t> (k)]);
}

/** The Guidelines page's row of line i (0-based). */
template <typename Index> juce::Component& guideLineRow (juce::Component& page, Index i)
{
    return FindControl::titled (page, "Guide line " + juce::String (static_cast<int> (i) + 1));
}

/** The Keys page's key button of an action. */
inline juce::TextButton& keyButton (juce::Component& page, int action)
{
    return FindControl::titled<juce::TextButton> (page, getShortcutActionName (action));
}

/** Puts the process-wide skin background back as it was. */
class ScopedSkinState
{
public:
    // Records mode, path, opacity and animation when built. It must be constructed before anything
    // in the test touches the skin.
    ScopedSkinState()
    {
        const auto& skin = SkinBackground::instance();
        mode = skin.getMode();
        path = skin.getPath();
        opacity = skin.getOpacity();
        animate = skin.getAnimate();
    }

    ~ScopedSkinState()
    {
        auto& skin = SkinBackground::instance();
        // The setBackground call restores mode, path and opacity together, and an empty saved path
        // is passed back as an empty File. Animation is set on its own afterwards.
        skin.setBackground (mode, path.isEmpty() ? juce::File() : juce::File (path), opacity);
        skin.setAnimate (animate);
    }

private:
    int mode;
    juce::String path;
    float opacity;
    bool animate;
};

/** Counts every call of the panel's callbacks, with the last argument of each. */
struct CallbackLog
{
    // Calls per callback name. A name that never fired has no entry here, and count() reports it
    // as 0.
    std::map<std::string, int> calls;
    // Last argument per name, as formatted by BarTestSupport::arg. Callbacks without arguments
    // record an empty string.
    std::map<std::string, std::string> last;

    // Replaces any handlers the panel already had, so it must run after the panel is built and
    // before any interaction; openPanel does this.
    void bind (PreferencePanel& panel)
    {
        using BarTestSupport::arg;
        panel.onTraceColoursChanged = [this] { note ("traceColours", ""); };
        panel.onUiScaleChanged = [this] (float s) { note ("uiScale", arg (s)); };
        panel.onTextScaleChanged = [this] (float s) { note ("textScale", arg (s)); };
        panel.onRendererChanged = [this] (bool v) { note ("renderer", arg (v)); };
        panel.onFollowNyquistChanged = [this] (bool v) { note ("followNyquist", arg (v)); };
        panel.onGoniometerModeChanged = [this] (GoniometerMode m) { note ("goniometer", arg ((int) m)); };
        // Both ends of the range go into one entry, joined by a comma, e.g. "a,b".
        panel.onLufsRangeChanged = [this] (float a, float b) { note ("lufsRange", arg (a) + "," + arg (b)); };
        panel.onLufsTargetChanged = [this] (float t) { note ("lufsTarget", arg (t)); };
        panel.onLufsResetOnPlayChanged = [this] (bool v) { note ("resetOnPlay", arg (v)); };
        panel.onLufsUnitChanged = [this] (int u) { note ("unit", arg (u)); };
        // Records "after reset" or an empty string, so a test can tell the two kinds of restore
        // apart.
        panel.onRestoreWindow = [this] (bool afterReset)
        { note ("restoreWindow", afterReset ? "after reset" : ""); };
        panel.onSave = [this] { note ("save", ""); };
        panel.onClose = [this] { note ("close", ""); };
    }

    void note (const std::string& name, const std::string& value)
    {
        ++calls[name];
        last[name] = value;
    }

    int count (const std::string& name) const
    {
        const auto it = calls.find (name);
        return it == calls.end() ? 0 : it->second;
    }

    int total() const
    {
        // Sums over all names, so a total of zero shows that an action fired no callback at all.
        int n = 0;
        for (const auto& [name, count] : calls)
            n += count;
        return n;
    }
};

/** A panel over a real spectrum, oscilloscope and waterfall following a display model through
    the editor's binders, and a parameter tree, in a fresh home. */
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the cached shortcut setting so each test reads it again from its fresh home. The
        // spectrum then gets a size, a 48 kHz rate and one tick before any panel reads from it.
        resetKeyboardShortcutsEnabledCache();
        spectrum.setSize (1600, 900);
        spectrum.setSampleRate (48000.0);
        SpectrumAnalyzerTestAccess::tick (spectrum); // takes the rate
    }

    void TearDown() override
    {
        // The panel is destroyed here, before the shortcut cache is cleared again, rather than
        // with the other members.
        panel.reset();
        resetKeyboardShortcutsEnabledCache();
    }

    PreferencePanel& openPanel (bool withScope = true)
    {
        // Each call builds a new panel and destroys any earlier one. The spectrum is passed both
        // as the settings source and as a curve owner, the scope is left out when withScope is
        // false, and the theme handler only counts its calls.
        panel =
            std::make_unique<PreferencePanel> (spectrum, displayState, host.parameters, &spectrum,
                                               withScope ? &scope : nullptr, [this] { ++themeHandlerCalls; });
        log.bind (*panel);
        panel->setSize (PreferencePanel::defaultWidth, PreferencePanel::defaultHeight);
        return *panel;
    }

    static void click (juce::Component& c)
    {
        // Clicks at the centre of the component's own bounds, so the component needs a non-empty
        // size to be hit.
        SyntheticMouse::click (c, c.getLocalBounds().getCentre().toFloat());
    }

    juce::RangedAudioParameter& transientLength()
    {
        // The pointer is dereferenced without a check, so the parameter tree must define
        // "transientLength".
        return *host.parameters.getParameter ("transientLength");
    }

    // Member order matters. The home and the saved theme and skin states are built first and
    // destroyed last. The binders are declared after the display model and the views they take by
    // reference.
    OfflineHome home;
    ScopedThemeState themeState;
    ScopedSkinState skinState;
    ParameterHost host;
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    WaterfallView waterfall;
    DisplayState displayState;
    SpectrumBinder spectrumBinder {displayState, spectrum};
    ScopeBinder scopeBinder {displayState, scope};
    WaterfallBinder waterfallBinder {displayState, waterfall};
    UIController controller;
    std::unique_ptr<PreferencePanel> panel;
    CallbackLog log;
    int themeHandlerCalls = 0;
};
} // namespace PreferenceTestSupport

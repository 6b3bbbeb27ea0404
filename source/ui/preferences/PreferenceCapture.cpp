#include "ui/preferences/PreferenceCapture.h"

#include "core/SettingsKeys.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/shell/UIController.h"

#include <algorithm>

namespace
{
juce::StringArray join (juce::StringArray a, const juce::StringArray& b)
{
    a.addArray (b);
    return a;
}

/** The display model's values the Display page's "Cancel" puts back: the split layouts and the
    dB cursor. */
constexpr DisplayState::Value displayValuesRevertedByCancel[] {DisplayState::Value::scopeSplitView,
                                                               DisplayState::Value::spectrumSplit,
                                                               DisplayState::Value::scopeDbCursor};

/** The display model's values the Display and System pages set and keep, stored the moment they
    change: only a "Cancel" after a "Reset" puts them back. The rest of the model (the view, the
    traces, the analysis, ...) belongs to the footer, the hint bar and the keys, which stay usable
    while the panel is open. */
constexpr DisplayState::Value displayValuesKeptByCancel[] {
    DisplayState::Value::brightness, DisplayState::Value::bandHints, DisplayState::Value::pianoKeyboard,
    DisplayState::Value::highDpiSpectrum};

/** The spectrum's values as `capture` holds them, but those it takes from elsewhere as they are
    now: the analysis (the panel never changes it, and the hint bar's keys may have while it was
    open) and what the display model gives it (put back through the model). */
SpectrumDisplaySettings withValuesOfOthers (SpectrumDisplaySettings capture,
                                            const SpectrumDisplaySettings& now)
{
    capture.fftOrder = now.fftOrder;
    capture.overlapFactor = now.overlapFactor;
    capture.smoothingMode = now.smoothingMode;
    capture.curveDecay = now.curveDecay;
    capture.slopeDbPerOct = now.slopeDbPerOct;
    capture.brightness = now.brightness;
    capture.splitSpectrum = now.splitSpectrum;
    capture.highDpi = now.highDpi;
    return capture;
}

bool sameTraceColours (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b)
{
    return a.midColour == b.midColour && a.sideColour == b.sideColour && a.refMidColour == b.refMidColour &&
           a.refSideColour == b.refSideColour;
}

/** The analysis keys whose value the window changed since `opening`: the display model stores
    each choice of the hint bar's pills and keys at once, so the file holds what the window
    shows there, and keeps it. */
juce::StringArray analysisKeysChangedSince (const SpectrumDisplaySettings& opening,
                                            const SpectrumDisplaySettings& now)
{
    juce::StringArray keys;
    const std::pair<bool, const juce::String*> analysis[] {
        {now.fftOrder != opening.fftOrder, &SettingsKeys::fftOrder.key},
        {now.overlapFactor != opening.overlapFactor, &SettingsKeys::overlapFactor.key},
        {now.smoothingMode != opening.smoothingMode, &SettingsKeys::smoothingMode.key},
        {now.curveDecay != opening.curveDecay, &SettingsKeys::curveDecay.key},
        {now.slopeDbPerOct != opening.slopeDbPerOct, &SettingsKeys::slopeDb.key}};
    for (const auto& [changed, key] : analysis)
        if (changed)
            keys.add (*key);
    return keys;
}

void notify (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

//==============================================================================
juce::StringArray PreferenceCapture::keysRevertedByCancel()
{
    using namespace SettingsKeys;
    juce::StringArray keys;
    for (const auto* key : {// Display page: the split layouts and the dB cursor
                            &splitView.key, &splitSpectrum.key, &scopeDbCursor.key,
                            // Meters page, and the last used unit its "Default Unit" sets through the owner
                            &lufsScaleMin.key, &lufsScaleMax.key, &lufsTarget.key, &lufsStartupUnit.key,
                            &lufsResetOnPlay.key, &goniometerMode.key, &lufsUnit.key, &lufsRelative.key})
        keys.add (*key);
    return keys;
}

juce::StringArray PreferenceCapture::keysKeptByCancel()
{
    using namespace SettingsKeys;
    juce::StringArray keys;
    for (const auto* key :
         {// Display page
          &uiScale.key, &SettingsKeys::textScale.key, &displayBrightness.key, &skinBgMode.key,
          &skinBgPath.key, &skinBgOpacity.key, &skinBgAnimate.key, &bandHints.key, &pianoKeyboard.key,
          // System page, the shortcuts' master switch and the stacking list
          &analyticsConsent.key, &highDpiSpectrum.key, &softwareRenderer.key, &keyboardShortcutsEnabled.key,
          &curveDrawOrder.key})
        keys.add (*key);
    return keys;
}

juce::StringArray PreferenceCapture::keysStoredAtOnce()
{
    return join (keysRevertedByCancel(), keysKeptByCancel());
}

juce::StringArray PreferenceCapture::keysStoredBySaveOrReset()
{
    juce::StringArray keys;
    keys.add (SettingsKeys::uiTheme.key);
    keys.addArray (spectrumSettingsKeys());

    for (int theme = 0; theme < Theme::numThemes; ++theme)
        for (const auto* name : {SettingsKeys::midColour, SettingsKeys::sideColour,
                                 SettingsKeys::refMidColour, SettingsKeys::refSideColour})
            keys.add (themedColourKey (name, theme));

    for (int action = 0; action < SettingsKeys::numKeyCodes; ++action)
        keys.add (SettingsKeys::keyRemapKey (action));

    return keys;
}

//==============================================================================
bool PreferenceCapture::Background::operator== (const Background& other) const
{
    return mode == other.mode && path == other.path && opacity == other.opacity && animate == other.animate;
}

PreferenceCapture::Background PreferenceCapture::currentBackground()
{
    const auto& skin = SkinBackground::instance();
    return {skin.getMode(), skin.getPath(), skin.getOpacity(), skin.getAnimate()};
}

PreferenceCapture::PreferenceCapture (Targets targetsToUse)
    : targets (targetsToUse)
    , storedKeys (StoredKeySnapshot::capture (join (keysStoredAtOnce(), keysStoredBySaveOrReset())))
    , themeId (Theme::currentThemeId)
    , textScale (Theme::textScale)
    , background (currentBackground())
    , display (targets.displayState.createSnapshot())
    , spectrum (targets.spectrum.getDisplaySettings())
{
    if (targets.scope != nullptr)
        scopeOrder = targets.scope->getCurveOrder();
    if (targets.curveOrder != nullptr)
        curveOrder = targets.curveOrder->getOrder();
    if (targets.transientLength != nullptr)
        transientLength = targets.transientLength->getValue();
}

void PreferenceCapture::captureKeyTable (UIController* liveTable)
{
    liveKeys = liveTable;
    if (liveKeys != nullptr)
        std::copy (std::begin (liveKeys->keyCodes), std::end (liveKeys->keyCodes), keyTable.begin());
}

//==============================================================================
void PreferenceCapture::restore (const Notifications& tell)
{
    // The file first: the theme's handler reads the trace colours stored for it, and the
    // owner's renderer reads its key.
    restoreStoredKeys();

    const auto themeChanged = Theme::currentThemeId != themeId;
    if (themeChanged)
    {
        Theme::applyTheme (themeId);
        notify (tell.themeChanged);
    }

    if (resetSinceOpening && Theme::textScale != textScale)
    {
        Theme::setTextScale (textScale);
        notify (tell.textScaleChanged);
    }

    restoreDisplayValues();
    if (restoreSpectrum() || themeChanged)
        notify (tell.traceColoursChanged);

    if (resetSinceOpening)
        restoreCurveOrder();
    restoreTransientLength();

    if (resetSinceOpening && restoreBackground())
        notify (tell.backgroundChanged);

    restoreKeyTable();
}

void PreferenceCapture::restoreStoredKeys() const
{
    const auto reverted = keysRevertedByCancel();
    const auto keptByWindow = analysisKeysChangedSince (spectrum, targets.spectrum.getDisplaySettings());
    const auto putBack = storedKeys.restoreWhere (
        [this, &reverted, &keptByWindow] (const juce::String& key)
        { return !keptByWindow.contains (key) && (resetSinceOpening || reverted.contains (key)); });

    // The switch is read on every key press from a cache the file does not refresh.
    if (putBack.contains (SettingsKeys::keyboardShortcutsEnabled.key))
        resetKeyboardShortcutsEnabledCache();
}

void PreferenceCapture::restoreDisplayValues()
{
    auto& model = targets.displayState;
    auto wanted = model.createSnapshot();
    const auto takeOpening = [this, &wanted] (DisplayState::Value value)
    { wanted.values[(size_t) value] = display.values[(size_t) value]; };

    for (const auto value : displayValuesRevertedByCancel)
        takeOpening (value);
    if (resetSinceOpening)
        for (const auto value : displayValuesKeptByCancel)
            takeOpening (value);

    // Only the values that differ reach the model's listeners.
    model.restore (wanted);
}

bool PreferenceCapture::restoreSpectrum()
{
    auto& view = targets.spectrum;
    const auto now = view.getDisplaySettings();
    const auto wanted = withValuesOfOthers (spectrum, now);
    if (wanted == now)
        return false;

    view.applyDisplaySettings (wanted);
    return !sameTraceColours (wanted, now);
}

void PreferenceCapture::restoreCurveOrder()
{
    if (auto* view = targets.scope; view != nullptr && view->getCurveOrder() != scopeOrder)
        view->setCurveOrder (scopeOrder);

    // The stored text is back already: the model takes the order without saving it.
    if (auto* order = targets.curveOrder; order != nullptr && order->getOrder() != curveOrder)
        order->restore (curveOrder);
}

void PreferenceCapture::restoreTransientLength()
{
    auto* parameter = targets.transientLength;
    if (parameter == nullptr || !transientLength.has_value() || parameter->getValue() == *transientLength)
        return;

    // One gesture, so the host records the change as the user's.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (*transientLength);
    parameter->endChangeGesture();
}

bool PreferenceCapture::restoreBackground()
{
    if (currentBackground() == background)
        return false;

    auto& skin = SkinBackground::instance();
    const auto file =
        juce::File::isAbsolutePath (background.path) ? juce::File (background.path) : juce::File();
    skin.setBackground (background.mode, file, background.opacity);
    skin.setAnimate (background.animate);
    return true;
}

void PreferenceCapture::restoreKeyTable()
{
    if (liveKeys == nullptr)
        return;

    if (!std::equal (keyTable.begin(), keyTable.end(), std::begin (liveKeys->keyCodes)))
        std::copy (keyTable.begin(), keyTable.end(), std::begin (liveKeys->keyCodes));
}

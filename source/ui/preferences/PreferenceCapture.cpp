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

/** The spectrum's values as `capture` holds them, with the analysis as it is now: the panel
    never changes the analysis, and the hint bar's keys may have changed it while it was open. */
SpectrumDisplaySettings withCurrentAnalysis (SpectrumDisplaySettings capture,
                                             const SpectrumDisplaySettings& now)
{
    capture.fftOrder = now.fftOrder;
    capture.overlapFactor = now.overlapFactor;
    capture.smoothingMode = now.smoothingMode;
    capture.curveDecay = now.curveDecay;
    capture.slopeDbPerOct = now.slopeDbPerOct;
    return capture;
}

bool sameTraceColours (const SpectrumDisplaySettings& a, const SpectrumDisplaySettings& b)
{
    return a.midColour == b.midColour && a.sideColour == b.sideColour && a.refMidColour == b.refMidColour &&
           a.refSideColour == b.refSideColour;
}

void notify (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

//==============================================================================
juce::StringArray PreferenceCapture::keysStoredAtOnce()
{
    using namespace SettingsKeys;
    juce::StringArray keys;
    for (const auto* key :
         {// Display page
          &uiScale.key, &SettingsKeys::textScale.key, &displayBrightness.key, &skinBgMode.key,
          &skinBgPath.key, &skinBgOpacity.key, &skinBgAnimate.key, &splitView.key, &splitSpectrum.key,
          &scopeDbCursor.key, &bandHints.key, &pianoKeyboard.key,
          // Meters page, and the last used unit its "Default Unit" sets through the owner
          &lufsScaleMin.key, &lufsScaleMax.key, &lufsTarget.key, &lufsStartupUnit.key, &lufsResetOnPlay.key,
          &goniometerMode.key, &lufsUnit.key, &lufsRelative.key,
          // System page, the shortcuts' master switch and the stacking list
          &analyticsConsent.key, &highDpiSpectrum.key, &softwareRenderer.key, &keyboardShortcutsEnabled.key,
          &curveDrawOrder.key})
        keys.add (*key);
    return keys;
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
    , spectrum (targets.spectrum.getDisplaySettings())
{
    if (targets.scope != nullptr)
        scope = Scope {targets.scope->getSplitView(), targets.scope->getDbCursor(),
                       targets.scope->getBrightness(), targets.scope->getCurveOrder()};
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

    if (Theme::textScale != textScale)
    {
        Theme::setTextScale (textScale);
        notify (tell.textScaleChanged);
    }

    if (restoreSpectrum() || themeChanged)
        notify (tell.traceColoursChanged);

    restoreScopeAndOrder();
    restoreTransientLength();

    if (restoreBackground())
        notify (tell.backgroundChanged);

    restoreKeyTable();
}

void PreferenceCapture::restoreStoredKeys() const
{
    const auto atOnce = keysStoredAtOnce();
    const auto putBack = storedKeys.restoreWhere ([this, &atOnce] (const juce::String& key)
                                                  { return resetSinceOpening || atOnce.contains (key); });

    // The switch is read on every key press from a cache the file does not refresh.
    if (putBack.contains (SettingsKeys::keyboardShortcutsEnabled.key))
        resetKeyboardShortcutsEnabledCache();
}

bool PreferenceCapture::restoreSpectrum()
{
    auto& view = targets.spectrum;
    const auto now = view.getDisplaySettings();
    const auto wanted = withCurrentAnalysis (spectrum, now);
    if (wanted == now)
        return false;

    view.applyDisplaySettings (wanted);
    return !sameTraceColours (wanted, now);
}

void PreferenceCapture::restoreScopeAndOrder()
{
    if (auto* view = targets.scope; view != nullptr && scope.has_value())
    {
        if (view->getSplitView() != scope->split)
            view->setSplitView (scope->split);
        if (view->getDbCursor() != scope->dbCursor)
            view->setDbCursor (scope->dbCursor);
        if (view->getBrightness() != scope->brightness)
            view->setBrightness (scope->brightness);
        if (view->getCurveOrder() != scope->curveOrder)
            view->setCurveOrder (scope->curveOrder);
    }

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

#include "ui/shell/TessarinAudioProcessorEditor.h"

#include "core/ReferenceSource.h"
#include "core/SettingsKeys.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/Theme.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/ProcessorBinder.h"
#include "ui/shell/SavePresetDialog.h"
#include "ui/shell/ScopeBinder.h"
#include "ui/shell/SpectrumBinder.h"
#include "ui/shell/StandaloneAudioSettings.h"
#include "ui/shell/StandaloneWindowPlacement.h"
#include "ui/shell/WaterfallBinder.h"
#include "ui/shell/WebPages.h"

#include <array>

namespace
{
constexpr int timerIntervalMs = 200;
constexpr int idlePacerMs = 1000 / 2;
constexpr int animatedPacerMs = static_cast<int> (SkinBackdrop::stepSeconds * 1000.0 + 0.5);

/** The shared look and feel, with the stored theme in place first: every component below
    reads its colours when it is made, and again only when told of a look-and-feel change. */
std::shared_ptr<TessarinLnfHolder> themedLnfHolder()
{
    Theme::applyTheme (loadUiTheme());
    auto holder = getSharedLnfHolder();
    holder->lookAndFeel.applyThemeColours();
    return holder;
}

/** Whether the component and its parents up to `root` are visible: what the window would
    show of it, without asking the display server whether the window is minimised. */
bool isVisibleWithin (const juce::Component& component, const juce::Component& root)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (!c->isVisible())
            return false;
        if (c == &root)
            return true;
    }
    return false;
}

void relayoutComponentTree (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        child->resized();
        relayoutComponentTree (*child);
    }
}
} // namespace

//==============================================================================
struct TessarinAudioProcessorEditor::Binders
{
    Binders (DisplayState& state, SpectrumAnalyzer& spectrumView, OscilloscopeView& scopeView,
             WaterfallView& waterfallView, IChannelDisplayState& processor)
        : spectrum (state, spectrumView)
        , scope (state, scopeView)
        , waterfall (state, waterfallView)
        , processorBinder (state, processor)
    {
    }

    SpectrumBinder spectrum;
    ScopeBinder scope;
    WaterfallBinder waterfall;
    ProcessorBinder processorBinder;
};

//==============================================================================
TessarinAudioProcessorEditor::TessarinAudioProcessorEditor (TessarinAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processorRef (owner)
    , keyboardEngagement (*this, KeyboardEngagement::isNeededFor (owner.wrapperType))
    , lnfHolder (themedLnfHolder())
    , binders (std::make_unique<Binders> (displayState, spectrum, scope, waterfall, owner))
    , lufsPanel (owner)
    , referencePanel (owner.referencePlayer, owner)
    , presetManager (owner.parameters)
    , footer (displayState, owner.parameters)
    , hintBar (displayState)
    , displayStateBinder (
          displayState, scope, referencePanel, [this] { return (int) processorRef.referenceSource.load(); },
          [this] (int source)
          {
              processorRef.referenceSource.exchange (source);
              refreshReferenceControls();
          })
    , overlays (contentRoot, [this] { resized(); })
    , backgroundPacer ([this] { paceBackground(); })
{
    applyLookSettings();

    contentRoot.setComponentID (SkinBackground::contentRootId);
    addAndMakeVisible (contentRoot);
    setOpaque (true); // paint covers the window, so the host's window need not fill behind it
    contentRoot.onResized = [this] { layoutContent (contentBounds()); };

    addViews();
    defineOverlays();

    hintManager.setListener ([this] (const HintManager::HintContent& content) { hintBar.setHint (content); });
    hintManager.setDefaultContent ({"HOVER", "To see tooltips"});

    registerSinks();
    setUpMeterPanels();
    setUpDivider();
    syncScopeTraceColours();

    // The layout follows the model from here on, the view chosen by a restored state included.
    followLayout();
    loadDisplaySources();

    bindSpectrumCallbacks();
    bindFooterCallbacks();
    createHeader();
    bindPresetCallbacks();
    bindHeaderCallbacks();
    bindUpdateChecker();

    contentRoot.addAndMakeVisible (*header);
    contentRoot.addAndMakeVisible (footer);
    contentRoot.addChildComponent (referencePanel);

    bindReferencePanel();
    lastSampleRate = processorRef.getSampleRate();

    layoutContent (contentBounds());

    footer.onListenToReferenceChanged = [this] (bool listening) { setReferenceListening (listening); };

    attachPerformanceDisplay();

    dropOverlay.text = "Drop to load as reference";
    dropOverlay.setInterceptsMouseClicks (false, false);
    contentRoot.addChildComponent (dropOverlay);

    restoreMeterColumn();
    restoreWindowSize();

    setWantsKeyboardFocus (true);
    addKeyListener (this);

    header->setHintManager (&hintManager);
    footer.setHintManager (&hintManager);
    hintBar.setHintManager (&hintManager);
    stereoPanel.setHintManager (&hintManager);
    lufsPanel.setHintManager (&hintManager);
    referencePanel.setHintManager (&hintManager);
    spectrum.setHintManager (&hintManager);
    scope.hints = &hintManager;
    waterfall.hintManager = &hintManager;

    waterfall.isReadoutEnabled = [this] { return spectrum.getShowTooltip(); };

    bindKeyCallbacks();

    startTimer (timerIntervalMs);
    backgroundPacer.startTimer (idlePacerMs);

    stateVersion = processorRef.stateVersion.load();
    processorRef.addChangeListener (this);
}

TessarinAudioProcessorEditor::~TessarinAudioProcessorEditor()
{
    setVisible (false);
    stopTimer();
    removeKeyListener (this);
    processorRef.removeChangeListener (this);

    processorRef.listenToReference.exchange (false);
    processorRef.updateChecker.setCallback ({});

    storeStateOnClose();
    presetManager.uiStateProvider = nullptr;
    presetManager.applyUiState = nullptr;
    presetManager.onParametersLoaded = nullptr;

    unregisterSinks();
    hintManager.setListener (nullptr);
    performanceDisplay.setProcessor (nullptr);

    spectrum.onFullscreenToggled = nullptr;
    waterfall.isReadoutEnabled = nullptr;
    referencePanel.onStateChanged = nullptr;
    referencePanel.onReferenceLoaded = nullptr;
    referencePanel.onSourceChanged = nullptr;
    referencePanel.onClose = nullptr;
    referencePanel.isReferenceAuditioned = nullptr;
    referencePanel.getSampleRate = nullptr;

    // An audition the user left running would keep filtering the processor's output after
    // the window closed: both stages end with the editor, whatever the views still report.
    processorRef.dsp.auditionStage1.setTargets (false, 1000.0f, 0.5f, false);
    processorRef.dsp.auditionStage2.setTargets (false, 1000.0f, 1.0f, false);

    saveWindowSettings();

    setLookAndFeel (nullptr);

    backgroundPacer.stopTimer();

    // The last editor's release resets the default look and feel, which tells every window on
    // the desktop, this editor's own window among them: a window that lays out its content
    // again (the Standalone app's, a host's) must still find the editor whole, not halfway
    // through destroying its members.
    lnfHolder.reset();
}

//==============================================================================
// Construction steps

void TessarinAudioProcessorEditor::applyLookSettings()
{
    const auto skin = loadSkinBackground();
    auto& background = SkinBackground::instance();
    background.setBackground (skin.mode, skin.path.isEmpty() ? juce::File() : juce::File (skin.path),
                              skin.opacity);
    background.setAnimate (skin.animate);

    Theme::setTextScale (loadTextScale());
    textScale = Theme::textScale;

    if (&getLookAndFeel() != &lnfHolder->lookAndFeel)
    {
        setLookAndFeel (&lnfHolder->lookAndFeel);
        sendLookAndFeelChange();
    }
}

void TessarinAudioProcessorEditor::addViews()
{
    contentRoot.addAndMakeVisible (spectrum);
    contentRoot.addChildComponent (scope);
    contentRoot.addChildComponent (waterfall);
    contentRoot.addAndMakeVisible (hintBar);
}

void TessarinAudioProcessorEditor::registerSinks()
{
    const auto sampleRate = processorRef.getSampleRate();

    for (auto* view :
         {static_cast<AudioVisualizerBase*> (&spectrum), static_cast<AudioVisualizerBase*> (&scope),
          static_cast<AudioVisualizerBase*> (&waterfall)})
        processorRef.addAudioSink (view, analysisTap);

    processorRef.addGhostSink (&spectrum);
    processorRef.addGhostSink (&scope);
    processorRef.addGhostSink (&waterfall);

    for (auto* view :
         {static_cast<AudioVisualizerBase*> (&spectrum), static_cast<AudioVisualizerBase*> (&scope),
          static_cast<AudioVisualizerBase*> (&waterfall)})
        view->setSampleRate (sampleRate);

    contentRoot.addChildComponent (stereoPanel);
    processorRef.addAudioSink (&stereoPanel, monitorTap);
    stereoPanel.setSampleRate (sampleRate);

    contentRoot.addChildComponent (lufsPanel);
    processorRef.addAudioSink (&lufsPanel, analysisTap);
    lufsPanel.setSampleRate (sampleRate);
}

void TessarinAudioProcessorEditor::unregisterSinks()
{
    processorRef.removeGhostSink (&waterfall);
    processorRef.removeGhostSink (&scope);
    processorRef.removeGhostSink (&spectrum);

    processorRef.removeAudioSink (&lufsPanel);
    processorRef.removeAudioSink (&stereoPanel);
    processorRef.removeAudioSink (&waterfall);
    processorRef.removeAudioSink (&scope);
    processorRef.removeAudioSink (&spectrum);
}

void TessarinAudioProcessorEditor::setUpMeterPanels()
{
    float scaleMin = LufsMeterPanel::defaultScaleMin, scaleMax = LufsMeterPanel::defaultScaleMax;
    loadLufsScale (scaleMin, scaleMax);
    lufsPanel.setScaleRange (scaleMin, scaleMax);

    float target = LufsMeterPanel::defaultTarget;
    loadLufsTarget (target);
    lufsPanel.setTarget (target);

    auto unit = loadLufsStartupUnit();
    if (unit < 0)
        unit = loadLufsUnit();
    lufsPanel.setUnit (static_cast<LoudnessUnit> (unit));

    lufsPanel.onUnitChanged = [] (LoudnessUnit newUnit) { saveLufsUnit (static_cast<int> (newUnit)); };
    lufsPanel.onTargetChanged = [] (float newTarget) { saveLufsTarget (newTarget); };

    stereoPanel.setGoniometerMode (goniometerModeFromInt (loadGoniometerMode()));
    processorRef.resetLoudnessOnPlay = loadLufsResetOnPlay();
}

void TessarinAudioProcessorEditor::setUpDivider()
{
    contentRoot.addChildComponent (divider);
    divider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    divider.onDragStart = [this]
    {
        dragStartWidth = meteringPanelWidth;
        dragDistance = 0.0f;
    };
    divider.onDrag = [this] (float dx) { dragMeterColumn (dx); };
}

void TessarinAudioProcessorEditor::loadDisplaySources()
{
    // The spectrum's own settings (ranges, colours, guide lines, display options); its analysis
    // is the model's.
    loadSpectrumSettings (spectrum);
    waterfall.setFollowNyquist (spectrum.getFollowNyquist());

    // Every display value from one ordered list of sources: the default, then the settings
    // file, then the project's "Display" tree. The tree is applied before the bars' other
    // callbacks exist: restoring a state must not reach the handlers that would store it back
    // half-applied.
    displayState.loadStoredSettings();
    applyDisplayState (processorRef.copyDisplayState());
}

void TessarinAudioProcessorEditor::bindSpectrumCallbacks()
{
    spectrum.onFullscreenToggled = [this] (bool on) { displayState.set (DisplayValues::compact, on); };

    // The processor outlives the editor, so these stay bound while the view is destroyed and
    // can end an audition it still holds.
    auto& dsp = processorRef.dsp;
    spectrum.onAuditionDrag = [&dsp] (bool active, float frequencyHz, float q)
    { dsp.auditionStage1.setTargets (active, frequencyHz, q, false); };
    spectrum.onBandListen = [&dsp] (bool enabled, float frequencyHz, float q, bool notch)
    { dsp.auditionStage2.setTargets (enabled, frequencyHz, q, notch); };

    spectrum.onSettingsChanged = [this] { saveSpectrumSettingsNow(); };
}

void TessarinAudioProcessorEditor::bindFooterCallbacks()
{
    footer.onChannelModeChanged = [this] (int mode) { handleChannelModeChange (mode); };
}

void TessarinAudioProcessorEditor::createHeader()
{
    header = std::make_unique<HeaderBar> ([this] { togglePreferencePanel(); },
                                          [this] { toggleCalibrationPanel(); });
}

void TessarinAudioProcessorEditor::bindHeaderCallbacks()
{
    header->setPresetManager (&presetManager);
    header->refreshPresetLabel();
    header->onPresetLoaded = [this] (const juce::String& name) { trackPresetLoaded (name); };
    header->onPresetSaved = [this] (const juce::String& name)
    { trackNamedEvent ("preset_saved", "name", name); };
    header->onSavePreset = [this] { showSavePresetDialog(); };
    header->onAbout = [this] { toggleAboutPanel(); };
    header->onLogoHotspotClick = [this] { toggleGameOverlay(); };
    header->onCheckForUpdates = [this] { openWebPage (WebPages::downloadPage()); };
    header->onManual = [this] { openWebPage (WebPages::manualPage()); };
    header->onSnapshot = [this] { takeSnapshot(); };
    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        header->onAudioSettings = [] { showStandaloneAudioSettings(); };
    header->onLogoAnimationChanged = [this] (bool on)
    {
        spectrum.setCrtEffect (on);
        scope.setCrtEffect (on);
        waterfall.setCrtEffect (on);
    };
}

void TessarinAudioProcessorEditor::bindUpdateChecker()
{
    // The checker may report after this editor is gone: the safe pointer tells.
    processorRef.updateChecker.setCallback (
        [safeThis = juce::Component::SafePointer<TessarinAudioProcessorEditor> (this)] (juce::String latest,
                                                                                        bool available)
        {
            if (safeThis != nullptr && safeThis->header != nullptr)
                safeThis->header->setUpdateStatus (available, latest);
        });
    header->setUpdateStatus (processorRef.updateChecker.isUpdateKnownAvailable(),
                             processorRef.updateChecker.getLatestKnownVersion());
}

void TessarinAudioProcessorEditor::bindReferencePanel()
{
    referencePanel.getSampleRate = [this] { return processorRef.getSampleRate(); };
    referencePanel.isReferenceAuditioned = [this] { return processorRef.listenToReference.load(); };
    referencePanel.onStateChanged = [this] { storeUiState(); };
    referencePanel.onSourceChanged = [this] (int source)
    {
        processorRef.referenceSource.exchange (source == fileReference ? fileReference : sidechainReference);
        refreshReferenceControls();
    };
    referencePanel.onClose = [this] { toggleReferencePanel(); };
    referencePanel.onReferenceLoaded = [this] (bool loaded)
    {
        // A file the user chose becomes the source; one restored with a saved state keeps the
        // saved source.
        if (loaded && !referencePanel.isLoadingFromState())
            processorRef.referenceSource.exchange (fileReference);
        refreshReferenceControls();
    };
}

void TessarinAudioProcessorEditor::bindPresetCallbacks()
{
    presetManager.uiStateProvider = [this] { return displayStateBinder.build(); };
    presetManager.onParametersLoaded = [this]
    {
        if (processorRef.parameterListener != nullptr)
            processorRef.parameterListener->syncAll();
        footer.syncOutputEnables();
    };
    presetManager.setCurrentPresetName (
        processorRef.copyDisplayState().getProperty (DisplayStateIds::presetName).toString());
    presetManager.applyUiState = [this] (const juce::ValueTree& tree) { applyDisplayState (tree); };
}

void TessarinAudioProcessorEditor::restoreMeterColumn()
{
    int width = EditorLayout::defaultMeterColumnWidth;
    bool stereoShown = false;
    loadMeteringPanelLayout (width, stereoShown);
    meteringPanelWidth = EditorLayout::clampMeterColumnWidth (width);

    if (stereoShown)
        displayState.setStereoPanelShown (true);
    else if (loadLufsVisible())
        displayState.setLufsPanelShown (true);
}

void TessarinAudioProcessorEditor::restoreWindowSize()
{
    uiScale = loadUiScale (1.0f);
    const auto stored = loadEditorSize();
    const auto size = EditorLayout::windowSizeFor (stored.width, stored.height, uiScale);

    setSize (size.x, size.y);
    setResizable (true, true);
    const auto limits = EditorLayout::windowLimits (uiScale);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

//==============================================================================
// Lifecycle

void TessarinAudioProcessorEditor::timerCallback()
{
    uiController.pollReferencePresence();

    if (Theme::textScale != textScale || std::isnan (Theme::textScale) || std::isnan (textScale))
        applyTextScale();

    if (header != nullptr)
        header->refreshPresetLabel();

    scope.setTempo (processorRef.hostBpm.load());

    if ((int) isFileReferencePlaying() != lastReferenceAvailable ||
        processorRef.sidechainConnected.load() != lastSidechainConnected)
        refreshReferenceControls();

    const auto sampleRate = processorRef.getSampleRate();
    if (sampleRate != lastSampleRate || std::isnan (sampleRate) || std::isnan (lastSampleRate))
    {
        lastSampleRate = sampleRate;
        referencePanel.requestLoopBuffer();
    }

    storeUiState();
}

void TessarinAudioProcessorEditor::paceBackground()
{
    auto& background = SkinBackground::instance();
    background.ensureLoaded();

    // Whether the window shows asks the display server (is it minimised?) and waits for its
    // answer: while the skin animates it is asked every few steps, not at each one.
    constexpr int ticksPerLook = 6;
    if (!background.isAnimating() || !pacerSawShowing || --pacerTicksUntilLook <= 0)
    {
        pacerSawShowing = background.isAnimating() && isShowing();
        pacerTicksUntilLook = ticksPerLook;
    }
    const bool animating = background.isAnimating() && pacerSawShowing;

    const auto interval = animating ? animatedPacerMs : idlePacerMs;
    if (backgroundPacer.getTimerInterval() != interval)
        backgroundPacer.startTimer (interval);

    // Each tick is one step of the animation: the window's frame is composed once for it and
    // every component copies its part out of that frame. Only what changed is repainted.
    auto& backdrop = contentRoot.getSkinBackdrop();
    if (animating)
    {
        juce::RectangleList<int> changed;
        if (backdrop.advance (background.animatedScene(), changed))
            repaintBackdropChanges (std::move (changed));
        else
            repaint();
    }
    else
    {
        backdrop.release();
    }
}

void TessarinAudioProcessorEditor::repaintBackdropChanges (juce::RectangleList<int> changed)
{
    // The views and meters repaint themselves at their own ticks while anything moves in them:
    // a step's change under a view goes with the view's next frame (at most two ticks later)
    // instead of painting the view once more now, between two of its own frames.
    const std::array<AudioVisualizerBase*, 5> views {&spectrum, &scope, &waterfall, &stereoPanel, &lufsPanel};
    for (auto* view : views)
    {
        if (!isVisibleWithin (*view, contentRoot))
            continue;
        const auto bounds = contentRoot.getLocalArea (view->getParentComponent(), view->getBounds());
        if (!changed.intersectsRectangle (bounds))
            continue;
        view->repaintWithNextFrame();
        changed.subtract (bounds);
    }

    for (const auto& area : changed)
        contentRoot.repaint (area);
}

void TessarinAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    stateVersion = processorRef.stateVersion.load();
    applyDisplayState (processorRef.copyDisplayState());
    footer.setListening (false);
    setReferenceListening (false);
    footer.syncOutputEnables();

    const auto restored = processorRef.copyDisplayState();
    if (restored.hasProperty (DisplayStateIds::presetName))
        presetManager.setCurrentPresetName (restored[DisplayStateIds::presetName].toString());
}

void TessarinAudioProcessorEditor::applyDisplayState (const juce::ValueTree& tree)
{
    const auto copy = tree.createCopy();
    const auto wasApplying = applyingDisplayState;
    applyingDisplayState = true;

    // The channel mode is applied as the footer's pill chooses it, which the editor tells analytics of.
    displayStateBinder.apply (copy, [this] (int mode) { footer.setChannelMode (mode); });

    applyingDisplayState = wasApplying;
}

void TessarinAudioProcessorEditor::storeUiState()
{
    // While a stored state is being applied, the controls report the values they are given.
    if (!applyingDisplayState)
        storeStateOnClose();
}

void TessarinAudioProcessorEditor::storeStateOnClose()
{
    // A state the host restored after the last tick has not reached the interface yet: the
    // interface would overwrite it with the state the user is about to lose anyway.
    if (!presetManager.uiStateProvider || processorRef.stateVersion.load() != stateVersion)
        return;

    auto tree = presetManager.uiStateProvider();
    tree.setProperty (DisplayStateIds::presetName, presetManager.getCurrentPresetName(), nullptr);
    processorRef.replaceDisplayState (tree);
}

void TessarinAudioProcessorEditor::saveWindowSettings()
{
    const auto unscaled = EditorLayout::unscaledSizeOf (getWidth(), getHeight(), uiScale);
    saveEditorSize ({unscaled.x, unscaled.y});
    saveMeteringPanelLayout (meteringPanelWidth, isMeteringVisible());
    saveLufsVisible (isLufsVisible());
}

void TessarinAudioProcessorEditor::setViewMode (int mode)
{
    displayState.set (DisplayValues::viewMode, mode);
}

void TessarinAudioProcessorEditor::trackNamedEvent (const juce::String& name, const juce::String& key,
                                                    const juce::String& value)
{
    if (processorRef.analytics == nullptr)
        return;

    AnalyticsEvent event {name, {}};
    event.params.set (key, value);
    processorRef.analytics->trackEvent (event);
}

//==============================================================================
// Look

void TessarinAudioProcessorEditor::applyThemeColours()
{
    lnfHolder->lookAndFeel.applyThemeColours();
    // Each component re-reads its colours in lookAndFeelChanged(), and is repainted.
    sendLookAndFeelChange();
    syncScopeTraceColours();
}

void TessarinAudioProcessorEditor::syncScopeTraceColours()
{
    const std::pair<juce::Colour*, juce::Colour> copies[] = {
        {&scope.primaryColour, spectrum.getMidColour()},
        {&scope.secondaryColour, spectrum.getSideColour()},
        {&scope.referencePrimaryColour, spectrum.getRefMidColour()},
        {&scope.referenceSecondaryColour, spectrum.getRefSideColour()},
    };

    for (const auto& [target, colour] : copies)
    {
        *target = colour;
        scope.needsRender = true;
        scope.repaint();
    }
}

void TessarinAudioProcessorEditor::applyTextScale()
{
    textScale = Theme::textScale;
    applyThemeColours();
    if (auto* panel = getOpenPreferencePanel())
        panel->textScaleChanged();
    resized();
    relayoutComponentTree (*this);
}

void TessarinAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The framework leaves opaque children out of a parent's paint only while they are not
    // scaled: under an interface scale, skip what the opaque views and meters cover ourselves.
    for (auto* child : contentRoot.getChildren())
        if (child->isVisible() && child->isOpaque() && child->getAlpha() >= 1.0f)
        {
            const auto area = getLocalArea (child, child->getLocalBounds().toFloat());
            g.excludeClipRegion (juce::Rectangle<int>::leftTopRightBottom (
                (int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                (int) std::floor (area.getRight()), (int) std::floor (area.getBottom())));
        }
    SkinBackground::paintBehind (g, *this);
}

void TessarinAudioProcessorEditor::parentHierarchyChanged()
{
    applyRendererSetting();

    if (processorRef.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        if (!window->isUsingNativeTitleBar())
            window->setUsingNativeTitleBar (true);

    StandaloneWindowPlacement::placeWindowOf (*this);
}

void TessarinAudioProcessorEditor::applyRendererSetting()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;

    const auto engines = peer->getAvailableRenderingEngines();
    if (engines.size() < 2)
        return;

    const int wanted = loadSoftwareRenderer() ? 0 : 1;
    if (peer->getCurrentRenderingEngine() != wanted)
    {
        peer->setCurrentRenderingEngine (wanted);
        // The cached pictures live in main memory under either renderer and stay valid: one
        // repaint of the window draws everything anew.
        repaint();
    }
}

//==============================================================================
// Layout

void TessarinAudioProcessorEditor::resized()
{
    const auto unscaled = EditorLayout::unscaledSizeOf (getWidth(), getHeight(), uiScale);
    contentRoot.setBounds (0, 0, unscaled.x, unscaled.y);
    contentRoot.setTransform (juce::AffineTransform::scale (uiScale));
    layoutContent (contentBounds());
}

void TessarinAudioProcessorEditor::layoutContent (juce::Rectangle<int> bounds)
{
    const auto compactMode = isCompactMode();
    const auto meteringVisible = isMeteringVisible();
    const auto lufsVisible = isLufsVisible();
    const auto refPanelVisible = isReferencePanelVisible();
    const auto viewMode = getViewMode();

    EditorLayout::Options options;
    options.compact = compactMode;
    options.meteringVisible = meteringVisible;
    options.lufsVisible = lufsVisible;
    options.referenceVisible = refPanelVisible;
    options.meterColumnWidth = meteringPanelWidth;

    const auto areas = EditorLayout::computeAreas (bounds, options);

    if (compactMode)
    {
        if (header != nullptr)
            header->setVisible (false);
        for (auto* c : std::initializer_list<juce::Component*> {&footer, &stereoPanel, &lufsPanel, &divider,
                                                                &referencePanel})
            c->setVisible (false);

        for (auto* view : std::initializer_list<juce::Component*> {&spectrum, &scope, &waterfall})
            view->setBounds (areas.view);
    }
    else
    {
        if (header != nullptr)
        {
            header->setVisible (true);
            header->setBounds (areas.header);
        }
        footer.setVisible (true);
        footer.setBounds (areas.footer);
        referencePanel.setVisible (refPanelVisible);
        if (refPanelVisible)
            referencePanel.setBounds (areas.referenceStrip);

        // Only shows: the toggles hide.
        if (meteringVisible)
            stereoPanel.setVisible (true);
        if (lufsVisible)
            lufsPanel.setVisible (true);

        auto& activeView = viewMode == spectrumView    ? static_cast<juce::Component&> (spectrum)
                           : viewMode == waterfallView ? static_cast<juce::Component&> (waterfall)
                                                       : static_cast<juce::Component&> (scope);
        activeView.setBounds (areas.view);

        if (lufsVisible)
            lufsPanel.setBounds (areas.lufsPanel);
        if (meteringVisible)
            stereoPanel.setBounds (areas.stereoPanel);

        divider.setBounds (areas.divider);
        divider.setVisible (areas.hasMeterColumn());
    }

    hintBar.setBounds (areas.hintBar);
    performanceDisplay.setBounds (EditorLayout::performanceDisplayBounds());
    overlays.layout (bounds);

    if (savePresetDialog != nullptr)
        savePresetDialog->setBounds (bounds);
}

void TessarinAudioProcessorEditor::setUiScale (float newScale)
{
    const auto oldScale = uiScale;
    const auto oldBounds = getBounds(); // before the new limits may clamp the window
    uiScale = EditorLayout::sanitiseUiScale (newScale);

    const auto limits = EditorLayout::windowLimits (uiScale);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);

    const auto size =
        EditorLayout::rescaledWindowSize (oldBounds.getWidth(), oldBounds.getHeight(), oldScale, uiScale);
    setBounds (oldBounds.getX(), oldBounds.getY(), size.x, size.y);
    resized();
}

//==============================================================================
// Keys

bool TessarinAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (!uiController.keyCapture)
    {
        // The game takes every key while it runs; Escape ends it.
        if (overlays.isHeld (OverlayKind::game))
        {
            if (isPlainEscape (key))
                closeGameOverlayAsync();
            return true;
        }

        if (!keyboardEngagement.allowsKeys())
            return false;

        // Before the shortcut switch: Escape closes a panel even with the shortcuts off.
        if (isPlainEscape (key) && dismissPanelForEscape())
            return true;
        if (savePreferencePanelForKey (key))
            return true;

        if (!loadKeyboardShortcutsEnabled())
            return false;
    }

    return uiController.handleKey (key);
}

bool TessarinAudioProcessorEditor::keyStateChanged (bool, juce::Component*)
{
    // The game takes every key, Ctrl too; a Ctrl still held when it closes was pressed there.
    if (overlays.isHeld (OverlayKind::game))
    {
        uiController.noteModifiers (juce::ModifierKeys::currentModifiers);
        return false;
    }

    if (!keyboardEngagement.allowsKeys() || !loadKeyboardShortcutsEnabled())
        return false;

    uiController.handleModifierChange (juce::ModifierKeys::currentModifiers);
    return false;
}

//==============================================================================
// File drag and drop

bool TessarinAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return containsSupportedReferenceFile (files);
}

void TessarinAudioProcessorEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dropOverlay.setBounds (contentBounds());
    dropOverlay.setVisible (true);
    dropOverlay.toFront (false);
}

void TessarinAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    dropOverlay.setVisible (false);
}

void TessarinAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    dropOverlay.setVisible (false);

    const auto* dropped =
        std::find_if (files.begin(), files.end(),
                      [] (const juce::String& path) { return isSupportedReferenceFile (juce::File (path)); });
    if (dropped == files.end())
        return;

    displayState.set (DisplayValues::referencePanelShown, true);

    // A file the user drops becomes the source once it has loaded.
    referencePanel.loadReferenceFile (*dropped, false);
}

//==============================================================================
TessarinAudioProcessorEditor* findEditor (const juce::Component::SafePointer<juce::Component>& pointer)
{
    return dynamic_cast<TessarinAudioProcessorEditor*> (pointer.getComponent());
}

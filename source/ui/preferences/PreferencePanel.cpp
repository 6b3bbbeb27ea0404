/*
 * Builds the settings panel: a radio row of page buttons above the pages, and a Save / Cancel /
 * Reset row. Each page's callbacks are bound to the panel's callback of the same meaning, so the
 * owner fills only the panel's. The opening state is captured in `opening` at construction. Save
 * commits drags, writes the settings only Save and Reset store, and closes. Cancel lets the pages
 * revert, has the capture put back the opening values, asks the owner to restore its window and
 * closes; Reset writes defaults and marks the capture so a later Cancel puts back everything.
 * Theme and text-scale changes re-colour the buttons and every page.
 */
#include "ui/preferences/PreferencePanel.h"

#include "core/ParameterIds.h"
#include "core/SettingsKeys.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/shell/UIController.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <utility>

namespace
{
constexpr float preferencePanelButtonFontHeight = 14.0f;
constexpr float titleFontHeight = 14.0f;
constexpr int preferencePanelMargin = 8;
constexpr int preferencePanelTitleHeight = 30;
constexpr int buttonRowY = 42;
constexpr int buttonRowHeight = 28;
// 78 = buttonRowY 42 + buttonRowHeight 28 + an 8-pixel margin, so pages start just under the
// button row.
constexpr int pageTop = 78;
constexpr int minPageButtonGap = 4;
constexpr int maxPageButtonGap = 8;
constexpr int actionRowHeight = 30;
constexpr int actionRowIndent = 120;
constexpr int actionButtonWidth = 74;
constexpr int actionButtonGap = 4;

/** Forwards a page's call to the panel's callback of the same meaning, as bound when called. */
template <typename... Args>
std::function<void (Args...)> forwardTo (const std::function<void (Args...)>& callback)
{
    // The callback is captured by reference, so the page calls whatever the panel's member holds
    // when it fires, including one the owner fills after construction; the member must outlive the
    // page.
    return [&callback] (Args... args)
    {
        if (callback)
            callback (args...);
    };
}
} // namespace

PreferencePanel::PreferencePanel (ISpectrumDisplaySettings& settingsToUse, DisplayState& displayState,
                                  juce::AudioProcessorValueTreeState& parameters, SpectrumAnalyzer* spectrum,
                                  IOscilloscopeControls* scope, std::function<void()> onThemeChangedCallback)
    : settings (settingsToUse)
    , onThemeChanged (std::move (onThemeChangedCallback))
    , opening ({settings, displayState, scope, spectrum != nullptr ? &spectrum->getDrawOrder() : nullptr,
                parameters.getParameter (ParameterIds::transientLength)})
    , spectrumTab (settings, parameters)
    , tracesTab (settings, spectrum, scope)
    , refLinesTab (settings)
    , lookTab (settings, displayState)
    , systemTab (displayState)
    , pages {&spectrumTab, &tracesTab, &refLinesTab, &lookTab, &metersTab, &systemTab, &keysTab}
    , analyzerButton ("Analyzer", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , tracesButton ("Traces", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , guidelinesButton ("Guidelines", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , displayButton ("Display", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , metersButton ("Meters", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , systemButton ("System", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , keysButton ("Keys", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , pageButtons {&analyzerButton, &tracesButton, &guidelinesButton, &displayButton,
                   &metersButton,   &systemButton, &keysButton}
    , saveButton ("Save", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , cancelButton ("Cancel", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
    , resetButton ("Reset", juce::Colour (Theme::buttonText), preferencePanelButtonFontHeight)
{
    // paint fills the whole area, so nothing behind the panel needs drawing.
    setOpaque (true);
    bindPageCallbacks();

    for (auto* page : pages)
        addAndMakeVisible (page);

    for (int index = 0; index < numPages; ++index)
    {
        auto& button = *pageButtons[(size_t) index];
        // The page buttons are a radio row: a click lights the one clicked (PillButtons do not
        // toggle on a click by default), so the lit button always names the shown page.
        button.setClickingTogglesState (true);
        button.setRadioGroupId (pageButtonGroup);
        // Lighting one button turns the others off with a click message of their own: only
        // the button that ends up lit selects its page.
        button.onClick = [this, index]
        {
            if (pageButtons[(size_t) index]->getToggleState())
                selectPage (index);
        };
        addAndMakeVisible (button);
    }
    analyzerButton.setToggleState (true, juce::dontSendNotification);

    for (auto* button : {&saveButton, &cancelButton, &resetButton})
    {
        // Action buttons fire on each click without staying lit, unlike the page row.
        button->setClickingTogglesState (false);
        addAndMakeVisible (button);
    }
    saveButton.onClick = [this] { save(); };
    cancelButton.onClick = [this] { cancel(); };
    resetButton.onClick = [this] { resetAll(); };

    // Shows only the first page and lays the panel out before any page is coloured.
    selectPage (analyzerPage);
    for (auto* page : pages)
        page->applyThemeColours();
}

PreferencePanel::~PreferencePanel() = default;

void PreferencePanel::bindPageCallbacks()
{
    spectrumTab.onFollowNyquistChanged = forwardTo (onFollowNyquistChanged);
    tracesTab.onTraceColoursChanged = forwardTo (onTraceColoursChanged);

    lookTab.onUiScaleChanged = forwardTo (onUiScaleChanged);
    // Theme and text scale go through the panel's own methods because the panel must also
    // re-colour itself, not only tell the owner.
    lookTab.onThemeChanged = [this] { themeChanged(); };
    lookTab.onTextScaleChanged = [this] (float scale) { textScaleApplied (scale); };

    metersTab.onLufsRangeChanged = forwardTo (onLufsRangeChanged);
    metersTab.onLufsTargetChanged = forwardTo (onLufsTargetChanged);
    metersTab.onLufsResetOnPlayChanged = forwardTo (onLufsResetOnPlayChanged);
    metersTab.onGoniometerModeChanged = forwardTo (onGoniometerModeChanged);
    metersTab.onLufsUnitChanged = forwardTo (onLufsUnitChanged);

    systemTab.onRendererChanged = forwardTo (onRendererChanged);
}

void PreferencePanel::textScaleApplied (float scale)
{
    // The owner's handler re-fonts and re-colours its whole window, this panel included, with
    // one look-and-feel change; without one the panel re-colours itself.
    if (onTextScaleChanged)
        onTextScaleChanged (scale);
    else
        themeChanged();
}

//==============================================================================
void PreferencePanel::save()
{
    // First: a drag under way stores what the window shows, and moves nothing once saved.
    for (auto* page : pages)
        page->commitChanges();

    // A key capture in progress is ended before the key table is written.
    keysTab.stopCapture();
    // These three write the keys only Save and Reset store: spectrum settings, theme and key
    // table.
    saveSpectrumSettings (settings);
    saveUiTheme (Theme::currentThemeId);
    keysTab.save();

    // Set before the callbacks so a cancel arriving afterwards only closes and puts nothing back.
    closedOnce = true;
    if (onSave)
        onSave();
    if (onClose)
        onClose();
}

void PreferencePanel::cancel()
{
    // A closed panel waits for its deletion, and a key queued behind Ctrl+S or Escape can
    // still close it again: putting the opening values back then would undo the Save.
    if (std::exchange (closedOnce, true))
    {
        if (onClose)
            onClose();
        return;
    }

    for (auto* page : pages)
        page->revertChanges();

    // The capture calls these only for what it actually changed.
    PreferenceCapture::Notifications tell;
    tell.themeChanged = [this] { themeChanged(); };
    // restore has already put Theme::textScale back to the opening value, so that is what the
    // owner receives.
    tell.textScaleChanged = [this] { textScaleApplied (Theme::textScale); };
    tell.traceColoursChanged = forwardTo (onTraceColoursChanged);
    tell.backgroundChanged = [this] { PreferenceTab::repaintWindowOf (*this); };
    opening.restore (tell);

    // Runs after the capture so the owner puts back what the panel's callbacks changed in its
    // window, told whether everything must go back.
    if (onRestoreWindow)
        onRestoreWindow (opening.wasReset());
    if (onClose)
        onClose();
}

// Each page stores and reports its defaults, then the Save-only settings are written too;
// noteReset makes a later Cancel put back every key, not just the revert lists. The panel stays
// open.
void PreferencePanel::resetAll()
{
    for (auto* page : pages)
        page->resetToDefaults();

    saveSpectrumSettings (settings);
    saveUiTheme (Theme::currentThemeId);
    opening.noteReset();
}

void PreferencePanel::selectPage (int index)
{
    // An out-of-range index leaves the shown page and the lit button unchanged.
    if (index < 0 || index >= numPages)
        return;

    currentPage = index;
    for (int i = 0; i < numPages; ++i)
        pages[(size_t) i]->setVisible (i == currentPage);

    // Also when chosen from outside a click: the lit button names the shown page.
    pageButtons[(size_t) index]->setToggleState (true, juce::dontSendNotification);

    // Lays out again so the newly shown page gets its bounds.
    resized();
    repaint();
}

void PreferencePanel::themeChanged()
{
    if (onThemeChanged)
        onThemeChanged();

    // Controls that take their colours from the look and feel (sliders' value boxes, toggles,
    // pop-up lists) copy them when told of a change.
    sendLookAndFeelChange();
    recolourButtons();
    for (auto* page : pages)
        page->applyThemeColours();
    repaint();
}

void PreferencePanel::textScaleChanged()
{
    // Refreshes the Display page's text-scale control; resized follows because button ideal widths
    // depend on the text.
    lookTab.showTextScale();
    recolourButtons();
    for (auto* page : pages)
        page->applyThemeColours();
    resized();
    repaint();
}

void PreferencePanel::recolourButtons()
{
    // Every colour is set before any repaint, so no button paints with the old theme next to a new
    // one.
    for (auto* button : pageButtons)
        button->colour = juce::Colour (Theme::buttonText);
    for (auto* button : {&saveButton, &cancelButton, &resetButton})
        button->colour = juce::Colour (Theme::buttonText);
    for (auto* button : pageButtons)
        button->repaint();
    for (auto* button : {&saveButton, &cancelButton, &resetButton})
        button->repaint();
}

void PreferencePanel::setLiveKeyTable (UIController* controller)
{
    // The capture copies the table before the Keys page receives the controller and could change
    // it.
    opening.captureKeyTable (controller);
    keysTab.setUiController (controller);
}

void PreferencePanel::loadKeyTable()
{
    keysTab.loadKeyTable();
}

//==============================================================================
void PreferencePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Theme::surface));

    g.setColour (juce::Colour (Theme::headingText));
    g.setFont (Typography::makeBoldFont (titleFontHeight));
    // The title sits in the top 30 pixels, cut to the panel's height when shorter.
    g.drawText ("Settings",
                juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), preferencePanelTitleHeight)),
                juce::Justification::centred, true);
}

void PreferencePanel::resized()
{
    // Worked at 600 by 500: inner 584 by 484, row width 576, page height 484 - 62 - 8 = 414 from y
    // 78, so pages end at 492, 8 pixels above the bottom edge.
    const auto innerWidth = juce::jmax (getWidth() - 2 * preferencePanelMargin, 0);
    const auto innerHeight = juce::jmax (getHeight() - 2 * preferencePanelMargin, 0);
    // Never negative: a width under the margin gives a row of 0.
    const auto rowWidth = innerWidth - juce::jmin (innerWidth, preferencePanelMargin);

    const auto pageHeight =
        innerHeight - (buttonRowY + buttonRowHeight - preferencePanelMargin) - preferencePanelMargin;
    for (auto* page : pages)
        page->setBounds (preferencePanelMargin, pageTop, rowWidth, juce::jmax (0, pageHeight));

    layOutPageButtons (rowWidth);
    // At 500 high, y = 484 - 30 + 8 = 462, so the action row covers the bottom 30 pixels of the
    // pages, 462 to 492.
    layOutActionRow (rowWidth, innerHeight - actionRowHeight + preferencePanelMargin);
}

void PreferencePanel::layOutPageButtons (int rowWidth)
{
    int idealSum = 0;
    for (auto* button : pageButtons)
        idealSum += button->getIdealWidth();

    // The 24 spare pixels are the gaps at 4 pixels each; with seven pages that is six gaps.
    if (rowWidth < idealSum + 24)
    {
        // Equal widths with minimum gaps: row 400 gives (400 - 24) / 7 = 53, using 7 * 53 + 24 =
        // 395 pixels.
        const auto width = juce::jmax (0, (rowWidth - 24) / numPages);
        for (int i = 0; i < numPages; ++i)
            pageButtons[(size_t) i]->setBounds (preferencePanelMargin + i * (width + minPageButtonGap),
                                                buttonRowY, width, buttonRowHeight);
        return;
    }

    // This branch has at least 24 spare pixels, so the computed gap is at least 4 and only the
    // upper bound of 8 can cut in; e.g. row 576, ideal sum 480: 96 / 6 = 16, cut to 8.
    const auto gap =
        juce::jlimit (minPageButtonGap, maxPageButtonGap, (rowWidth - idealSum) / (numPages - 1));
    // Centres the row: 8 + (576 - 48 - 480) / 2 = 32, never left of the margin since the spare
    // width covers the gaps.
    auto x = preferencePanelMargin + (rowWidth - (numPages - 1) * gap - idealSum) / 2;
    for (auto* button : pageButtons)
    {
        const auto width = button->getIdealWidth();
        button->setBounds (x, buttonRowY, width, buttonRowHeight);
        x += width + gap;
    }
}

void PreferencePanel::layOutActionRow (int rowWidth, int y)
{
    // The row lies over the bottom of the page area; each width is cut to what is left.
    auto left = juce::jmax (0, rowWidth - actionRowIndent);
    auto x = preferencePanelMargin + actionRowIndent;

    // Each button takes its wanted width, or what remains, then a gap of up to 4; left never goes
    // below 0.
    const auto place = [&] (PillButton& button, int wanted)
    {
        const auto width = juce::jmin (wanted, left);
        button.setBounds (x, y, width, actionRowHeight);
        x += width;
        left -= width;
        const auto gap = juce::jmin (actionButtonGap, left);
        x += gap;
        left -= gap;
    };

    place (saveButton, actionButtonWidth);
    place (cancelButton, actionButtonWidth);
    // Reset takes everything left: at row 576, left starts at 456, Save and Cancel use 74 + 4
    // each, leaving 300 for Reset; at row 200 Cancel shrinks to 2 and Reset to 0.
    place (resetButton, left);
}

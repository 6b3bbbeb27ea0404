/*
 * Runs the reference strip: the buttons, file pill, waveform and trim readout feed a file loader,
 * and a 33 ms timer carries the loader's results to the shared reference player. A load or clear
 * resets the track, the player and the match gain, then starts an analysis. When the analysis
 * arrives, the loop window is fitted to it and a loop buffer is requested. Each finished buffer is
 * handed to the player, with a forced loudness match after a new load. The player's level is
 * always the match gain plus the trim. The free helpers at the end check dropped paths against the
 * chooser's pattern.
 */
#include "reference/ReferencePanel.h"

#include "core/ILufsSource.h"
#include "reference/ReferencePlayer.h"
#include "core/SettingsKeys.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr float buttonFontHeight = 14.0f;
constexpr float readoutFontHeight = 12.0f;
constexpr float controlHeight = 28.0f;
constexpr float referencePanelGap = 8.0f;
constexpr float dividerWidth = 12.0f;
constexpr float trimGap = 64.0f;
constexpr int sideMargin = 12;
constexpr int trimRightInset = 124; // the readout sits in the right 56 px of the 64 px gap
constexpr int trimWidth = 56;
constexpr float trimDbPerPixel = 0.1f;
constexpr float sourceIconWidth = 10.0f;

constexpr int loopRequestDelayTicks = 4; // about 130 ms after the last drag step
constexpr int matchIntervalTicks = 30;   // about one second
// Sent to the waveform whenever no file is analysed or the player has no loop.
constexpr double noPlayhead = -1.0;

// Recent items take ids from 100 up, so they never collide with "Open File..." or with 0, the id a
// dismissed menu reports.
constexpr int openFileItem = 1;
constexpr int firstRecentItem = 100;

// Loudness values at or below this, and NaN, count as unknown in `updateLoudnessMatch`.
constexpr float noLoudness = -100.0f;

// One path of an icon: SVG path data on the 12 x 12 grid, its stroke width, and whether caps and
// joins are round.
struct Stroke
{
    const char* path;
    float width;
    bool roundCaps;
    bool roundJoins;
};

/** An icon of black strokes on the 12 x 12 grid the widgets recolour. */
juce::String strokeIcon (std::initializer_list<Stroke> strokes)
{
    juce::String svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)";
    for (const auto& s : strokes)
    {
        // Each stroke becomes one unfilled path; cap and join attributes are written only when
        // flagged, so unflagged strokes keep the SVG defaults.
        svg << R"(<path d=")" << s.path << R"(" fill="none" stroke="#000000" stroke-width=")" << s.width
            << "\"";
        if (s.roundCaps)
            svg << R"( stroke-linecap="round")";
        if (s.roundJoins)
            svg << R"( stroke-linejoin="round")";
        svg << "/>";
    }
    return svg + "</svg>";
}

const juce::String& sidechainIcon()
{
    // Built on the first call and kept, so the returned reference stays valid for the program's
    // lifetime.
    static const auto icon = strokeIcon ({{"M1,1.6 C4.6,1.6 4.6,6 7.6,6", 1.3f, true, true},
                                          {"M1,10.4 C4.6,10.4 4.6,6 7.6,6", 1.3f, true, true},
                                          {"M7.6,6 H10.8 M8.6,3.8 L10.8,6 L8.6,8.2", 1.3f, true, true}});
    return icon;
}

const juce::String& fileIcon()
{
    static const auto icon =
        strokeIcon ({{"M2.5,1.3 H7.2 L9.5,3.6 V10.7 H2.5 Z", 1.2f, false, true},
                     {"M7,1.4 V3.8 H9.4", 1.0f, false, true},
                     {"M4.1,7.6 C4.7,5.9 5.3,9.3 5.9,7.6 C6.4,6.4 6.9,8.6 7.5,7.6", 1.1f, true, false}});
    return icon;
}

const juce::String& clearIcon()
{
    static const auto icon = strokeIcon ({{"M3,3 L9,9 M9,3 L3,9", 1.5f, true, false}});
    return icon;
}

const juce::String& closeIcon()
{
    static const auto icon = strokeIcon ({{"M3,4.5 L6,7.5 L9,4.5", 1.5f, true, true}});
    return icon;
}

/** The part of a path after its last separator: either kind, since saved states and recent
    lists may come from the other platform. */
juce::String fileNameOf (const juce::String& path)
{
    // `lastIndexOfChar` gives -1 when a separator is absent, so a bare name is returned whole;
    // "C:\a/b.wav" gives max (2, 4) = 4 and "b.wav".
    const auto separator = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    return path.substring (separator + 1);
}

/** The file a path names, or none for a path that is not absolute (it would resolve against
    whatever folder the host runs in). */
juce::File fileForPath (const juce::String& path)
{
    // An empty `File` fails `existsAsFile`, so `loadReferenceFile` treats a relative path as
    // missing.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

//==============================================================================
ReferencePanel::ReferencePanel (ReferencePlayer& playerToUse, ILufsSource& loudnessToUse)
    : scButton ("SC", juce::Colour (Theme::accent), buttonFontHeight)
    , fileButton ("FILE", juce::Colour (Theme::accent), buttonFontHeight)
    , filePill (noFileText, juce::Colour (Theme::accent), buttonFontHeight)
    , clearButton ("Clear", juce::Colour (Theme::accent), buttonFontHeight)
    , matchButton ("MATCH", juce::Colour (Theme::accent), buttonFontHeight)
    , closeButton ("Close", juce::Colour (Theme::accent), buttonFontHeight)
    , player (playerToUse)
    , loudness (loudnessToUse)
{
    scButton.setLeadingIcon (sidechainIcon(), 0.0f, sourceIconWidth);
    fileButton.setLeadingIcon (fileIcon(), 0.0f, sourceIconWidth);
    clearButton.setIcon (clearIcon());
    closeButton.setIcon (closeIcon());

    for (auto* child : std::initializer_list<juce::Component*> {&scButton, &fileButton, &leftDivider,
                                                                &filePill, &clearButton, &waveform,
                                                                &matchButton, &rightDivider, &closeButton})
        addAndMakeVisible (child);
    // Hidden until a file path is set; `updateStatusText` shows it from then on.
    clearButton.setVisible (false);
    matchButton.setToggleState (true, juce::dontSendNotification);

    // Default chooser and menu; both can be replaced after construction because every caller goes
    // through these members.
    launchFileChooser = [this] (const juce::File& startFolder, std::function<void (const juce::File&)> chosen)
    { launchPlatformChooser (startFolder, std::move (chosen)); };
    showPopupMenu = [this] (const juce::PopupMenu& menu, std::function<void (int)> chosen)
    {
        // A copy is shown, since the menu arrives as a const reference.
        auto shown = menu;
        shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&filePill), std::move (chosen));
    };

    bindControls();
    waveform.setMessage (emptyMessage);
    updateStatusText();
    startTimer (tickMs);
}

ReferencePanel::~ReferencePanel()
{
    // The timer stops first, so no tick can touch the loader or the player during teardown.
    stopTimer();
    // The reference plays only while an editor is open.
    player.clear();
    hoverHint.reset();
    fileChooser.reset();
    // Undoes the listeners `setHintManager` added to every child.
    for (auto* child : getChildren())
        child->removeMouseListener (this);
}

void ReferencePanel::bindControls()
{
    scButton.onClick = [this]
    {
        if (onSourceChanged)
            onSourceChanged (0);
    };
    // Selects the file source and opens the chooser only when no file has been chosen yet.
    fileButton.onClick = [this]
    {
        if (onSourceChanged)
            onSourceChanged (1);
        if (filePath.isEmpty())
            browseForFile();
    };
    filePill.onClick = [this] { showRecentFilesMenu(); };
    clearButton.onClick = [this] { clearReference(); };
    matchButton.onClick = [this]
    {
        updateLoudnessMatch (true);
        notifyStateChanged();
    };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    waveform.onBrowse = [this] { browseForFile(); };
    // While dragging, each step re-arms a 4-tick delay, so the loop is requested once the drag
    // pauses: steps on ticks 0 and 1 lead to a request on tick 5. A finished gesture cancels the
    // delay and requests at once.
    waveform.onLoopChanged = [this] (double, double, bool finished)
    {
        if (finished)
        {
            loopRequestDelay = 0;
            requestLoopBuffer();
        }
        else
        {
            loopRequestDelay = loopRequestDelayTicks;
        }
        notifyStateChanged();
    };
}

void ReferencePanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
    // Removing first keeps a second call from registering the panel twice; `true` also reports
    // events from the children's own children.
    for (auto* child : getChildren())
    {
        child->removeMouseListener (this);
        child->addMouseListener (this, true);
    }
}

//==============================================================================
void ReferencePanel::loadReferenceFile (const juce::String& path, bool fromState)
{
    loadingFromState = fromState;
    filePath = path;
    // An empty track has `ok` false, so loop requests stay off and the playhead stays hidden until
    // the new analysis arrives.
    track = {};

    const auto file = fileForPath (path);
    const auto missing = path.isEmpty() || !file.existsAsFile();

    loader.clear();
    player.clear();
    matchGainDb = 0.0f;
    // The new file's first loop buffer triggers a forced match in `takeLoopBuffer`.
    matchOnNextBuffer = true;
    applyLevel();

    waveform.setOverview ({}, {}, 0.0);
    waveform.setPlayheadSeconds (noPlayhead);
    // Tells the editor a load started, before the analysis can succeed.
    notifyLoaded (false);

    if (missing)
    {
        // An empty path shows the empty-panel prompt; a path naming no existing file shows "File
        // not found".
        waveform.setMessage (path.isNotEmpty() ? notFoundMessage : emptyMessage);
    }
    else
    {
        waveform.setMessage (readingMessage);
        loader.loadFile (path);
        // Only a file that exists is added to the recent list and sets the browse folder.
        saveRecentReferenceFile (path);
        saveReferenceBrowseFolder (file.getParentDirectory());
    }

    updateStatusText();
    resized();
    repaint();
    notifyStateChanged();
}

void ReferencePanel::clearReference()
{
    loadingFromState = false;
    filePath = {};
    track = {};

    loader.clear();
    player.clear();
    matchGainDb = 0.0f;
    // No buffer is coming, so no match is armed.
    matchOnNextBuffer = false;
    applyLevel();

    showEmptyWaveform (emptyMessage);
    notifyLoaded (false);
    updateStatusText();
    resized();
    repaint();
    notifyStateChanged();
}

void ReferencePanel::showEmptyWaveform (const juce::String& text)
{
    waveform.setOverview ({}, {}, 0.0);
    waveform.setPlayheadSeconds (noPlayhead);
    waveform.setMessage (text);
}

void ReferencePanel::requestLoopBuffer()
{
    // Requests wait for a successful analysis. An unbound `getSampleRate` gives 0, which the
    // loader treats as "keep the file's own rate".
    if (track.ok)
        loader.requestLoop (waveform.getLoopStart(), waveform.getLoopEnd(),
                            getSampleRate ? getSampleRate() : 0.0);
}

void ReferencePanel::setTrimDb (float db)
{
    // A damaged saved state must not turn the level into NaN.
    trimDb = std::isfinite (db) ? juce::jlimit (-maxTrimDb, maxTrimDb, db) : 0.0f;
    applyLevel();
    repaint();
}

void ReferencePanel::setMatchLoudness (bool shouldMatch)
{
    matchButton.setToggleState (shouldMatch, juce::dontSendNotification);
    updateLoudnessMatch (true);
}

void ReferencePanel::setSourceState (int activeSource, bool sidechainConnected)
{
    // "SC" lights only while it is the active source and a sidechain is connected.
    scButton.setToggleState (activeSource == 0 && sidechainConnected, juce::dontSendNotification);
    fileButton.setToggleState (activeSource == 1, juce::dontSendNotification);
    scButton.setEnabled (sidechainConnected);
}

void ReferencePanel::updateLoudnessMatch (bool force)
{
    if (matchButton.getToggleState())
    {
        const auto reference = player.bufferLufs.load();
        const auto mix = loudness.getIntegratedLufs();
        // Written so that NaN counts as unknown too.
        if (!(reference > noLoudness) || !(mix > noLoudness))
            return;
        // Only the periodic, unforced updates hold still while the user listens to the reference.
        if (!force && isReferenceAuditioned && isReferenceAuditioned())
            return;
        // Mix -14 and reference -9 give -5 dB; mix -40 and reference -8 give -32, which is clamped
        // to -24.
        matchGainDb = juce::jlimit (-maxMatchGainDb, maxMatchGainDb, mix - reference);
    }
    else
    {
        matchGainDb = 0.0f;
    }

    applyLevel();
    repaint();
}

void ReferencePanel::applyLevel()
{
    // Match -5 dB with trim +2 dB sets -3 dB on the player.
    player.levelDb = matchGainDb + trimDb;
}

//==============================================================================
void ReferencePanel::timerCallback()
{
    // The analysis is taken first, so a new track's loop request goes out on the same tick.
    takeAnalysis();
    takeLoopBuffer();

    // Counts down only while a drag delay is pending; the tick that reaches zero sends the
    // request.
    if (loopRequestDelay > 0 && --loopRequestDelay == 0)
        requestLoopBuffer();

    if (track.ok && player.hasLoop())
        waveform.setPlayheadSeconds (player.getPositionSeconds());
    else
        waveform.setPlayheadSeconds (noPlayhead);

    // `matchCountdown` starts at 0, so the first tick runs an unforced match, then one runs every
    // 30 ticks (about 990 ms).
    if (--matchCountdown <= 0)
    {
        matchCountdown = matchIntervalTicks;
        updateLoudnessMatch (false);
    }
}

void ReferencePanel::takeAnalysis()
{
    ReferenceTrackInfo result;
    // Returns false while no result is ready, which leaves the panel unchanged.
    if (!loader.takeAnalysis (result))
        return;

    if (result.ok)
    {
        // The track is set before `fitLoopToTrack` and `requestLoopBuffer`, which read its length
        // and `ok` flag.
        track = std::move (result);
        fitLoopToTrack();
        requestLoopBuffer();
        updateLoudnessMatch (true);
        notifyLoaded (true);
    }
    else
    {
        // The loader's own error text is preferred; without one, "File not found" is shown.
        waveform.setMessage (result.error.isNotEmpty() ? result.error : juce::String (notFoundMessage));
        notifyLoaded (false);
    }

    updateStatusText();
    resized();
    repaint();
}

void ReferencePanel::fitLoopToTrack()
{
    // The user's window (or a saved one) keeps its length and position as far as the new
    // file allows; a window shorter than the new minimum becomes the first 20 s.
    const auto length = track.lengthSeconds;
    const auto minimum = std::min (length, 1.0);
    const auto start = waveform.getLoopStart();
    const auto span = waveform.getLoopEnd() - start;
    const auto newSpan = span >= minimum ? std::min ({length, ReferenceWaveform::maxLoopSeconds, span})
                                         : std::min (length, 20.0);
    // A 180 s file with the window 30..50 keeps 30..50. The window 170..190 on a 100 s file
    // becomes 80..100. A window never set (span 0) on a 0.5 s file becomes 0..0.5.
    const auto newStart = start < 0.0 ? 0.0 : std::min (length - newSpan, start);

    waveform.setOverview (track.overviewMin, track.overviewMax, length);
    waveform.setLoopRange (newStart, newStart + newSpan);
}

void ReferencePanel::takeLoopBuffer()
{
    if (auto loop = loader.takeLoopBuffer())
    {
        // The player takes ownership of the buffer.
        player.setBuffer (std::move (loop));
        if (matchOnNextBuffer)
        {
            matchOnNextBuffer = false;
            updateLoudnessMatch (true);
        }
        return;
    }
    player.freeRetired();
}

//==============================================================================
void ReferencePanel::updateStatusText()
{
    const auto text = filePath.isEmpty() ? juce::String (noFileText) : displayName (filePath);
    // The text is replaced only when it changed.
    if (filePill.getButtonText() != text)
        filePill.setButtonText (text);
    filePill.repaint();

    clearButton.setVisible (filePath.isNotEmpty());
    // "MATCH" is usable only after a successful analysis.
    matchButton.setEnabled (track.ok);
}

juce::String ReferencePanel::displayName (const juce::String& path)
{
    const auto name = fileNameOf (path);
    // A 30-character name shows its first 19 characters plus "...", 22 in all; a 22-character name
    // is shown whole.
    return name.length() >= longNameLength ? name.substring (0, longNameLength - 4) + "..." : name;
}

juce::String ReferencePanel::getLevelText() const
{
    // Match -5 with trim +2 reads "-3.0 dB".
    return juce::String (matchGainDb + trimDb, 1) + " dB";
}

juce::Rectangle<int> ReferencePanel::getTrimArea() const
{
    // A fixed offset from the right edge, independent of the flex layout: 56 px wide, starting 124
    // px from the right, and full height.
    return {getWidth() - trimRightInset, 0, trimWidth, getHeight()};
}

//==============================================================================
void ReferencePanel::browseForFile()
{
    auto startFolder = loadReferenceBrowseFolder();
    // No saved folder comes back as an empty `File`, and browsing then starts in the user's music
    // folder.
    if (startFolder == juce::File())
        startFolder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);

    if (!launchFileChooser)
        return;

    // The chooser may call back after the panel is gone; the `SafePointer` and the checks drop
    // that call, a cancelled choice (an empty `File`) and a missing file.
    launchFileChooser (startFolder,
                       [safe = juce::Component::SafePointer<ReferencePanel> (this)] (const juce::File& chosen)
                       {
                           if (safe != nullptr && chosen != juce::File() && chosen.existsAsFile())
                               safe->loadReferenceFile (chosen.getFullPathName(), false);
                       });
}

void ReferencePanel::launchPlatformChooser (const juce::File& startFolder,
                                            std::function<void (const juce::File&)> chosen)
{
    // Replacing the chooser closes a dialog that is still open; destroying the panel does too,
    // and a closed chooser calls nothing.
    fileChooser = std::make_unique<juce::FileChooser> ("Open File...", startFolder, filePattern, true);
    // On a cancelled dialog, `getResult` is an empty `File`, which `browseForFile`'s callback
    // ignores.
    fileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [chosen = std::move (chosen)] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

void ReferencePanel::showRecentFilesMenu()
{
    const auto recent = loadRecentReferenceFiles();

    juce::PopupMenu menu;
    menu.addItem (openFileItem, "Open File...");
    if (!recent.isEmpty())
    {
        menu.addSeparator();
        // The nth recent file gets id 100 + n.
        for (int i = 0; i < recent.size(); ++i)
            menu.addItem (firstRecentItem + i, fileNameOf (recent[i]));
    }

    if (!showPopupMenu)
        return;

    showPopupMenu (menu,
                   [safe = juce::Component::SafePointer<ReferencePanel> (this), recent] (int result)
                   {
                       if (safe == nullptr)
                           return;
                       if (result == openFileItem)
                           safe->browseForFile();
                       else if (result >= firstRecentItem && result < firstRecentItem + recent.size())
                           safe->loadReferenceFile (recent[result - firstRecentItem], false);
                   });
}

void ReferencePanel::applyThemeColours()
{
    const auto accent = juce::Colour (Theme::accent);
    for (auto* toggle : {&scButton, &fileButton, &matchButton})
        toggle->onColour = accent;
    for (auto* pill : {&filePill, &clearButton, &closeButton})
        pill->colour = accent;
    // The colour fields are assigned directly, so the children are repainted explicitly.
    for (auto* child : getChildren())
        child->repaint();
    repaint();
}

void ReferencePanel::lookAndFeelChanged()
{
    applyThemeColours();
}

//==============================================================================
void ReferencePanel::resized()
{
    // The area is inset by 12 px on each side; `max (0, ...)` keeps a very narrow or empty panel
    // from getting a negative size.
    const auto area = juce::Rectangle<int> (sideMargin, 0, std::max (0, getWidth() - 2 * sideMargin),
                                            std::max (0, getHeight()))
                          .toFloat();

    const auto item = [] (juce::Component& c, float width, float height = controlHeight)
    { return juce::FlexItem (c).withWidth (width).withHeight (height); };
    const auto space = [] (float width) { return juce::FlexItem (width, controlHeight); };

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    row.alignItems = juce::FlexBox::AlignItems::center;

    row.items.add (item (scButton, (float) scButton.getIdealWidth()));
    row.items.add (item (fileButton, (float) fileButton.getIdealWidth()));
    row.items.add (space (referencePanelGap));
    row.items.add (item (leftDivider, dividerWidth));
    row.items.add (space (referencePanelGap));
    row.items.add (item (filePill, (float) filePill.getIdealWidth()));
    // The clear button takes space only while visible, which `updateStatusText` sets before
    // `resized` runs.
    if (clearButton.isVisible())
    {
        row.items.add (space (referencePanelGap));
        row.items.add (item (clearButton, controlHeight));
    }
    row.items.add (space (referencePanelGap));
    // The waveform alone flexes and takes whatever width the fixed items leave.
    row.items.add (item (waveform, 0.0f).withFlex (1.0f));
    row.items.add (space (referencePanelGap));
    row.items.add (item (matchButton, (float) matchButton.getIdealWidth()));
    // Room for the level readout, which the panel paints itself in `getTrimArea`.
    row.items.add (space (trimGap));
    row.items.add (space (referencePanelGap));
    row.items.add (item (rightDivider, dividerWidth));
    row.items.add (space (referencePanelGap));
    row.items.add (item (closeButton, controlHeight));

    row.performLayout (area);
}

void ReferencePanel::paint (juce::Graphics& g)
{
    SkinBackground::paintBehind (g, *this);

    g.setColour (juce::Colour (Theme::outline));
    // A 1 px outline along the top edge.
    g.fillRect (0, 0, getWidth(), 1);

    // The readout is dimmed until a file is analysed.
    g.setColour (juce::Colour (track.ok ? Theme::text : Theme::buttonText));
    g.setFont (Typography::makeFont (readoutFontHeight * Theme::textScale));
    g.drawText (getLevelText(), getTrimArea(), juce::Justification::centredRight, true);
}

//==============================================================================
void ReferencePanel::mouseDown (const juce::MouseEvent& e)
{
    // The panel also hears its children's mouse events once `setHintManager` has run, so only
    // presses on the panel itself inside the trim area start a drag.
    if (e.eventComponent != this || !getTrimArea().contains (e.getPosition()))
        return;

    trimDragging = true;
    trimDragStartDb = trimDb;
    trimDragStartY = e.position.y;
}

void ReferencePanel::mouseDrag (const juce::MouseEvent& e)
{
    if (!trimDragging || e.eventComponent != this)
        return;

    // 10 px upwards is +1 dB.
    const auto pixelsDown = juce::roundToInt (e.position.y - trimDragStartY);
    // Dragging 25 px up gives pixelsDown -25 and +2.5 dB from the trim the drag started at;
    // `setTrimDb` clamps the result.
    setTrimDb (trimDragStartDb - (float) pixelsDown * trimDbPerPixel);
}

void ReferencePanel::mouseUp (const juce::MouseEvent& e)
{
    if (!trimDragging || e.eventComponent != this)
        return;

    trimDragging = false;
    // The saved state is announced once per drag, not on every step.
    notifyStateChanged();
}

void ReferencePanel::mouseEnter (const juce::MouseEvent& e)
{
    // `eventComponent` names the child under the mouse. Anything else, such as the panel
    // background, the dividers or the trim area, gets the trim hint.
    const auto* c = e.eventComponent;
    if (c == &waveform)
    {
        if (track.ok)
            pushHint ("DRAG", "Move loop  |  Edges resize  |  Click sets start");
        else
            pushHint ("CLICK", "Browse for a reference file");
    }
    else if (c == &scButton)
        pushHint ("CLICK", "Compare against the host sidechain");
    else if (c == &fileButton)
        pushHint ("CLICK", "Compare against a reference file");
    else if (c == &closeButton)
        pushHint ("CLICK | KEY B", "Hide the reference panel");
    else if (c == &filePill)
        pushHint ("CLICK", "Open a reference file  |  Recent files");
    else if (c == &clearButton)
        pushHint ("CLICK", "Clear the reference file");
    else if (c == &matchButton)
        pushHint ("CLICK", "Match reference loudness to your mix");
    else
        pushHint ("DRAG", "Reference trim  |  Drop a file to load");
}

void ReferencePanel::mouseExit (const juce::MouseEvent&)
{
    hoverHint.reset();
}

void ReferencePanel::pushHint (const juce::String& keys, const juce::String& text)
{
    // Without a registry no hint is shown; assigning `hoverHint` drops any previous handle.
    if (hintManager != nullptr)
        hoverHint = hintManager->push (keys, text, HintManager::hoverPriority);
}

void ReferencePanel::notifyStateChanged()
{
    if (onStateChanged)
        onStateChanged();
}

void ReferencePanel::notifyLoaded (bool loaded)
{
    if (onReferenceLoaded)
        onReferenceLoaded (loaded);
}

//==============================================================================
bool isSupportedReferenceFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return false;

    const auto path = file.getFullPathName();
    const auto dot = path.lastIndexOfChar ('.');
    const auto separator = std::max (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    // The dot must lie after the last separator, so "a.b/track" is rejected rather than read as
    // extension ".b/track".
    if (dot < 0 || dot < separator)
        return false;

    const auto extension = path.substring (dot).toLowerCase();
    const juce::String pattern (ReferencePanel::filePattern);
    // The extension is lowercased, so ".WAV" matches "*.wav;". The trailing ";" keeps ".aif" from
    // matching inside "*.aiff;". The last entry has no ";", hence the `endsWith` check for ".m4a".
    return pattern.contains ("*" + extension + ";") || pattern.endsWith ("*" + extension);
}

bool containsSupportedReferenceFile (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (isSupportedReferenceFile (fileForPath (path)))
            return true;
    return false;
}

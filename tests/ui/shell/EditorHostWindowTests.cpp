#include "EditorTestSupport.h"
#include "FindControl.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "RepaintRecorder.h"
#include "ScopedSkinSettings.h"
#include "SyntheticMouse.h"
#include "ui/preferences/PreferencePanel.h"

// What the editor does with the window a host puts it in: the renderer it selects from the
// settings, and the repaints that keep an animated skin moving while the window shows. The
// window is a stand-in (HeadlessWindow), so these run without a display.

namespace
{
const juce::StringArray twoEngines {"Software Renderer", "Direct2D"};
const juce::StringArray oneEngine {"Software Renderer"};
} // namespace

TEST_F (EditorTest, TheStoredRendererIsSelectedWhenTheWindowOffersTwo)
{
    struct Case
    {
        const char* name;
        juce::var stored; // void: never stored
        juce::StringArray engines;
        int engine;
        int selections;
    };
    // The first case runs before anything is stored: the default is the hardware renderer.
    const Case cases[] {
        {"nothing stored", {}, twoEngines, 1, 1},
        {"software", true, twoEngines, 0, 0},
        {"hardware", false, twoEngines, 1, 1},
        {"a window with one engine keeps it", false, oneEngine, 0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (!c.stored.isVoid())
            storeSettings ({{"softwareRenderer", c.stored}});
        HeadlessWindow window (c.engines);
        window.open (openEditor());

        EXPECT_EQ (window.peer().getCurrentRenderingEngine(), c.engine);
        EXPECT_EQ (window.peer().engineSelections, c.selections);
        editor.reset();
    }
}

TEST_F (EditorTest, TheRendererChoiceOnTheSystemPageSwitchesTheOpenWindowAndRepaintsIt)
{
    storeSettings ({{"softwareRenderer", false}});
    HeadlessWindow window (twoEngines);
    auto& e = openEditor();
    window.open (e);
    ASSERT_EQ (window.peer().getCurrentRenderingEngine(), 1);
    auto& recorder = RepaintRecorder::attach (e);

    auto& settingsButton = e.getHeader()->settingsButton;
    SyntheticMouse::click (settingsButton, settingsButton.getLocalBounds().getCentre().toFloat());
    auto* panel = dynamic_cast<PreferencePanel*> (e.getOverlayHost().get (OverlayKind::preferences));
    ASSERT_NE (panel, nullptr);
    auto& pageButton = panel->getPageButton (PreferencePanel::systemPage);
    SyntheticMouse::click (pageButton, pageButton.getLocalBounds().getCentre().toFloat());
    auto& rendererBox = FindControl::comboBox (panel->getSystemTab(), "Renderer");

    struct Step
    {
        int choice; // the list's ids: 1 the hardware renderer, 2 software
        int engine;
    };
    for (const auto& step : {Step {2, 0}, Step {1, 1}})
    {
        SCOPED_TRACE (step.choice);
        recorder.clear();
        const auto selectionsBefore = window.peer().engineSelections;
        rendererBox.setSelectedId (step.choice, juce::sendNotificationSync);

        EXPECT_EQ (window.peer().getCurrentRenderingEngine(), step.engine);
        EXPECT_EQ (window.peer().engineSelections, selectionsBefore + 1);
        EXPECT_GE (recorder.wholeRepaints, 1) << "the window is drawn anew with the new renderer";
        EXPECT_EQ (loadSoftwareRenderer(), step.choice == 2) << "the page stores the choice first";
    }
    panel->cancel();
}

TEST_F (EditorTest, AnAnimatedSkinRepaintsTheShownWindowAtItsPaceAndAStillOneNever)
{
    ScopedSkinSettings restoreSkin;
    const auto pictureFile = home.path().getChildFile ("skin.png");
    {
        juce::Image picture (juce::Image::RGB, 64, 36, false);
        picture.clear (picture.getBounds(), juce::Colours::darkcyan);
        juce::FileOutputStream stream (pictureFile);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }
    storeSettings ({{"skinBgMode", 2},
                    {"skinBgPath", pictureFile.getFullPathName()},
                    {"skinBgOpacity", 0.35},
                    {"skinBgAnimate", true}});

    auto& e = openEditor();
    auto& skin = SkinBackground::instance();
    ASSERT_TRUE (skin.isAnimating()) << "the stored skin is an animated picture";
    auto& recorder = RepaintRecorder::attach (e);

    // Without a window nothing shows, so nothing is animated: the pacer's first tick (after
    // 500 ms) leaves the editor alone.
    pumpMessagesFor (700);
    EXPECT_EQ (recorder.wholeRepaints, 0);

    HeadlessWindow window;
    window.open (e);
    const auto countRepaintsWhileAnimated = [&]
    {
        recorder.clear();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return recorder.wholeRepaints >= 5; }, 5000))
            << "the whole window is repainted while the picture drifts";
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
        // 25 a second at most: each repaint waits for the pacer's 40 ms tick.
        EXPECT_LE (recorder.wholeRepaints, (int) (elapsedMs / 40.0) + 2);
        for (const auto& area : recorder.areas)
            EXPECT_EQ (area, e.getLocalBounds());
    };
    countRepaintsWhileAnimated();

    // What the Display page changes on the shared skin while the window stays open.
    struct Still
    {
        const char* name;
        std::function<void()> apply;
    };
    const Still stills[] {
        {"animation off", [&] { skin.setAnimate (false); }},
        {"opacity 0", [&] { skin.setOpacity (0.0f); }},
        {"no picture", [&] { skin.setBackground (1, {}, 0.35f); }},
    };
    for (const auto& still : stills)
    {
        SCOPED_TRACE (still.name);
        still.apply();
        pumpMessagesFor (100); // the next 40 ms tick sees it and slows down
        recorder.clear();
        pumpMessagesFor (700);
        EXPECT_EQ (recorder.wholeRepaints, 0);

        // Animated again: the pacer picks up its pace within a tick of 500 ms.
        skin.setBackground (2, pictureFile, 0.35f);
        skin.setAnimate (true);
        countRepaintsWhileAnimated();
    }
}

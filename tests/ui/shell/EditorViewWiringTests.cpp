#include "../views/OscilloscopeViewTestAccess.h"
#include "../views/WaterfallViewTestAccess.h"
#include "ComponentRender.h"
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "ui/look/Theme.h"

#include <cmath>

// How the editor hands the spectrum view's settings on to the other views when it opens.
TEST_F (EditorTest, TheWaterfallTakesTheSpectrumsFollowNyquistWhenTheEditorOpens)
{
    struct Case
    {
        bool follow;
        float topHz; // at 48 kHz
    };
    for (const auto& c : {Case {true, 24000.0f}, Case {false, 20000.0f}})
    {
        SCOPED_TRACE (c.follow ? "follows Nyquist" : "stops at the stored top");
        storeSettings ({{"followNyquist", c.follow}, {"maxFreq", 20000.0f}});
        auto& e = openEditor();
        e.setSize (1100, 630);
        e.getWaterfall().setSampleRate (48000.0);
        // The view's own timer takes the rate; on a busy machine its first tick may come late.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return e.getWaterfall().getSampleRate() == 48000.0; }, 5000));

        EXPECT_EQ (e.getSpectrum().getFollowNyquist(), c.follow);
        // The right end of the axis, whatever its width in pixels.
        EXPECT_NEAR (WaterfallViewTestAccess::axis (e.getWaterfall()).xToFrequency (1000.0f, 1000.0f),
                     c.topHz, 1.0f);
        editor.reset();
    }
}

TEST_F (EditorTest, TheScopeTracesTakeTheSpectrumsCurveColoursAtEveryThemeChange)
{
    ScopedThemeState restoreTheme;
    auto& e = openEditor();
    auto& spectrum = e.getSpectrum();
    auto& scope = e.getScope();
    for (const int theme : {Theme::dark, Theme::light, Theme::synthWave})
    {
        SCOPED_TRACE (theme);
        // Left stale on purpose: the theme change must bring all four back.
        for (auto* colour : {&scope.primaryColour, &scope.secondaryColour, &scope.referencePrimaryColour,
                             &scope.referenceSecondaryColour})
            *colour = juce::Colours::magenta;
        Theme::applyTheme (theme);
        e.applyThemeColours();

        EXPECT_EQ (scope.primaryColour, spectrum.getMidColour());
        EXPECT_EQ (scope.secondaryColour, spectrum.getSideColour());
        EXPECT_EQ (scope.referencePrimaryColour, spectrum.getRefMidColour());
        EXPECT_EQ (scope.referenceSecondaryColour, spectrum.getRefSideColour());
    }
}

TEST_F (EditorTest, TheScopeShowsNothingAndStaysFiniteWithoutARateOrHistory)
{
    struct Case
    {
        double rate;
        bool fed;
    };
    const Case cases[] = {{0.0, false}, {0.0, true}, {48000.0, false}, {-1.0, true}, {48000.0, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << (c.fed ? ", fed" : ", empty history"));
        auto& e = openEditor();
        e.setSize (1100, 630);
        e.setViewMode (1);
        auto& scope = e.getScope();
        scope.stopTimer();
        scope.setSampleRate (c.rate);

        juce::AudioBuffer<float> block (2, 512);
        for (int tick = 0; tick < 10; ++tick)
        {
            if (c.fed)
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        block.setSample (ch, i, 0.8f * std::sin (0.05f * (float) (tick * 512 + i)));
            if (c.fed)
                scope.pushAudio (block);
            scope.timerCallback();
        }

        EXPECT_TRUE (std::isfinite (scope.getWindowMs()));
        EXPECT_GE (scope.getWindowMs(), 0.0f);

        // Without a rate or a history nothing is drawn in the trace colour.
        const auto image = ComponentRender::paint (scope);
        const auto plot = OscilloscopeViewTestAccess::plotBounds (scope).toNearestInt();
        ASSERT_FALSE (plot.isEmpty());
        int tracePixels = 0;
        for (int y = plot.getY(); y < plot.getBottom(); y += 2)
            for (int x = plot.getX(); x < plot.getRight(); x += 2)
                tracePixels += image.getPixelAt (x, y) == scope.primaryColour ? 1 : 0;
        if (!c.fed)
        {
            EXPECT_EQ (tracePixels, 0);
        }
        else if (c.rate > 0.0)
        {
            EXPECT_GT (tracePixels, 0) << "the probe sees a trace where there is one";
        }
        editor.reset();
    }
}

TEST_F (EditorTest, TheLogoSwitchesTheScreenEffectOfEveryViewAndTheShownOnePaintsThroughIt)
{
    struct Case
    {
        const char* name;
        int mode;
        AudioVisualizerBase& (*view) (TessarinAudioProcessorEditor&);
    };
    const Case cases[] {
        {"spectrum", spectrumView,
         [] (TessarinAudioProcessorEditor& e) -> AudioVisualizerBase& { return e.getSpectrum(); }},
        {"oscilloscope", oscilloscopeView,
         [] (TessarinAudioProcessorEditor& e) -> AudioVisualizerBase& { return e.getScope(); }},
        {"waterfall", waterfallView,
         [] (TessarinAudioProcessorEditor& e) -> AudioVisualizerBase& { return e.getWaterfall(); }},
    };
    const auto allViews = [] (TessarinAudioProcessorEditor& e) {
        return std::vector<AudioVisualizerBase*> {&e.getSpectrum(), &e.getScope(), &e.getWaterfall()};
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openEditor();
        e.getFooter().setViewMode (c.mode);
        e.setViewMode (c.mode);
        auto& view = c.view (e);
        const auto area = e.getLocalArea (&view, view.getLocalBounds());
        const auto before = ComponentRender::paint (e);

        // A click on the logo's bars, away from its letter mark, as the user makes it.
        auto& logo = e.getHeader()->logo;
        const juce::Point<float> onBars {10.0f, (float) logo.getHeight() * 0.5f};
        ASSERT_FALSE (logo.getHotspot().contains (onBars));
        SyntheticMouse::down (logo, onBars);
        SyntheticMouse::up (logo, onBars);
        for (auto* each : allViews (e))
            EXPECT_EQ (each->getCrtTarget(), 1.0f) << "every view takes the effect, shown or not";

        // The effect fades in over twenty ticks of the view.
        for (int tick = 0; tick < 20; ++tick)
            view.timerCallback();
        EXPECT_EQ (view.getCrtAmount(), 1.0f);
        const auto on = ComponentRender::paint (e);
        ComponentRender::writePng (on, juce::String ("editor-crt-") + c.name);

        // The phosphor look turns every lit pixel of the view green (the labels and the grid
        // were grey); the bars outside the view are left alone.
        const auto litButNotGreen = [] (const juce::Image& image, juce::Rectangle<int> region)
        {
            int count = 0;
            PixelProbes::forEachPixel (
                image, region,
                [&] (int, int, juce::Colour p)
                {
                    const auto lit = juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) > 48;
                    count += lit && (p.getRed() >= p.getGreen() || p.getBlue() >= p.getGreen());
                });
            return count;
        };
        // (The view's own child controls, drawn over its picture, keep their colours.)
        const auto greyBefore = litButNotGreen (before, area);
        EXPECT_GT (greyBefore, 500);
        EXPECT_LT (litButNotGreen (on, area), greyBefore / 100);
        const auto footerArea = e.getLocalArea (&e.getFooter(), e.getFooter().getLocalBounds());
        int footerChanges = 0;
        PixelProbes::forEachPixel (on, footerArea,
                                   [&] (int x, int y, juce::Colour p)
                                   { footerChanges += p != before.getPixelAt (x, y); });
        EXPECT_EQ (footerChanges, 0);

        // A second click switches it off everywhere, and the view fades back to its own picture.
        SyntheticMouse::down (logo, onBars);
        SyntheticMouse::up (logo, onBars);
        for (auto* each : allViews (e))
            EXPECT_EQ (each->getCrtTarget(), 0.0f);
        for (int tick = 0; tick < 20; ++tick)
            view.timerCallback();
        EXPECT_EQ (view.getCrtAmount(), 0.0f);
        EXPECT_NEAR (litButNotGreen (ComponentRender::paint (e), area), greyBefore, greyBefore / 20);
        editor.reset();
    }
}

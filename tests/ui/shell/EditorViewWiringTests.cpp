#include "EditorTestSupport.h"
#include "ComponentRender.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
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
        pumpMessagesFor (50);

        EXPECT_EQ (e.getSpectrum().getFollowNyquist(), c.follow);
        // The right end of the axis, whatever its width in pixels.
        EXPECT_NEAR (e.getWaterfall().getAxis().xToFrequency (1000.0f, 1000.0f), c.topHz, 1.0f);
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
        const auto plot = scope.getPlotBounds().toNearestInt();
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

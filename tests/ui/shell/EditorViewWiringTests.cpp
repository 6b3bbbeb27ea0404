#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "ui/look/Theme.h"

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

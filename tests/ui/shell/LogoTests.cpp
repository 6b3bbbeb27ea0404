/*
 * Checks the Logo component: where its hotspot and clickable area fall at any height, how clicks
 * split between the hotspot callback and the wobble toggle, how the wobble runs on a timer without
 * a cached image, how its phase wraps, and what colours each drawn part takes. RecordedLogo sizes
 * a logo to a given height and counts hotspot clicks and logs each toggle. Render tests loop over
 * themes, heights and rest versus wobble, scaling the design's 60-unit geometry by height / 60.
 */
#include "../look/WidgetTestSupport.h"
#include "MessageLoop.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/shell/Logo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LogoTests
{
using namespace WidgetTestSupport;

namespace
{
/** A logo with its callbacks recorded. */
struct RecordedLogo
{
    explicit RecordedLogo (int height, bool withHotspotHandler = true)
    {
        // The width is the design width scaled to the height, plus 120.
        logo.setSize (juce::roundToInt (Logo::designWidth * (float) height / Logo::designHeight) + 120,
                      height);
        logo.setVisible (true);
        // Left unset when withHotspotHandler is false, which the toggle test uses to check a click
        // on the letter mark with no handler.
        if (withHotspotHandler)
            logo.onHotspotClick = [this] { ++hotspotClicks; };
        logo.onAnimationToggled = [this] (bool on) { toggles.push_back (on); };
    }

    Logo logo;
    int hotspotClicks = 0;
    std::vector<bool> toggles;
};
} // namespace

TEST (Logo, HotspotSitsOnTheLetterMarkWhateverTheHeight)
{
    auto look = getSharedLnfHolder();
    RecordedLogo big (60), header (28);

    // The hotspot x scales with the height: 102 at 60, and 102 * 28 / 60 = 47.6 at 28.
    EXPECT_FLOAT_EQ (big.logo.getHotspot().getX(), 102.0f);
    EXPECT_NEAR (header.logo.getHotspot().getX(), 47.6f, 1e-4f);

    // The text stays 24 px high, so the mark is as wide in both.
    EXPECT_GT (big.logo.getHotspot().getWidth(), 2.0f);
    EXPECT_FLOAT_EQ (big.logo.getHotspot().getWidth(), header.logo.getHotspot().getWidth());
    // The hotspot spans the logo's whole height.
    EXPECT_EQ (big.logo.getHotspot().getHeight(), 60.0f);
}

TEST (Logo, ClicksOpenTheHotspotOrToggleTheWobble)
{
    auto look = getSharedLnfHolder();

    RecordedLogo r (60);
    const auto inMark = r.logo.getHotspot().getCentre();
    const juce::Point<float> onBars {20.0f, 30.0f};

    // A press on the letter mark calls the hotspot handler only, with no toggle.
    SyntheticMouse::down (r.logo, inMark);
    EXPECT_EQ (r.hotspotClicks, 1);
    EXPECT_TRUE (r.toggles.empty());
    EXPECT_FALSE (r.logo.isAnimating());

    SyntheticMouse::down (r.logo, onBars);
    EXPECT_TRUE (r.logo.isAnimating());
    SyntheticMouse::down (r.logo, {180.0f, 30.0f}); // the name also toggles
    EXPECT_FALSE (r.logo.isAnimating());
    EXPECT_EQ (r.toggles, (std::vector<bool> {true, false}));
    EXPECT_EQ (r.hotspotClicks, 1);

    // With nobody behind the hotspot, the letter mark toggles like the rest of the mark.
    RecordedLogo noHotspot (60, false);
    // inMark was measured on a logo of the same height, so it falls on the same place here.
    SyntheticMouse::down (noHotspot.logo, inMark);
    EXPECT_EQ (noHotspot.toggles, std::vector<bool> {true});
}

TEST (Logo, OnlyTheDrawnMarkTakesClicks)
{
    Logo logo;
    logo.setSize (400, 28); // the header gives it all spare width

    const auto markRight = 28.0f / 60.0f * 220.0f; // 102.67
    // Only x up to the scaled mark width hits. The rest of the 400-px bounds, and anything left of
    // 0, does not.
    EXPECT_TRUE (logo.hitTest (0, 5));
    EXPECT_TRUE (logo.hitTest ((int) markRight, 27));
    EXPECT_FALSE (logo.hitTest ((int) markRight + 1, 5));
    EXPECT_FALSE (logo.hitTest (-1, 5));
}

TEST (Logo, WobbleRunsUncachedAndStopsAtRest)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    auto look = getSharedLnfHolder();

    RecordedLogo r (60);
    const auto atRest = ComponentRender::paint (r.logo);
    // At rest the logo keeps a cached image.
    EXPECT_NE (r.logo.getCachedComponentImage(), nullptr);

    SyntheticMouse::down (r.logo, {20.0f, 30.0f});
    EXPECT_EQ (r.logo.getCachedComponentImage(), nullptr) << "a cache would be redrawn every tick";
    EXPECT_EQ (r.logo.getPhase(), 0.0f);
    // Waits up to 2000 for the timer to move the phase past 0.45, several ticks.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return r.logo.getPhase() >= 0.45f; }, 2000))
        << "the 16 ms timer advances it";

    // Animating, the bars take the trace colour (bar 2 spans y 7..55, ±6 of wobble).
    const auto wobbling = ComponentRender::paint (r.logo);
    // Pixel (19, 30) stays inside that bar at any wobble: its range 7 + 6 .. 55 - 6 is 13..49.
    EXPECT_TRUE (near (pixel (wobbling, 19, 30), juce::Colour (Theme::primaryTrace)));

    SyntheticMouse::down (r.logo, {20.0f, 30.0f});
    // The second press stops the wobble. The phase then holds through 60 of pumping and the cache
    // comes back.
    const auto phaseAtStop = r.logo.getPhase();
    pumpMessagesFor (60);
    EXPECT_EQ (r.logo.getPhase(), phaseAtStop) << "the timer stopped";
    EXPECT_NE (r.logo.getCachedComponentImage(), nullptr);

    // Back at rest, pixel for pixel.
    const auto again = ComponentRender::paint (r.logo);
    EXPECT_TRUE (near (pixel (again, 19, 30), juce::Colour (Theme::textBright)));
    // The stopped logo repaints exactly as before the wobble, pixel for pixel.
    for (int y = 0; y < atRest.getHeight(); ++y)
        for (int x = 0; x < atRest.getWidth(); ++x)
            ASSERT_EQ (again.getPixelAt (x, y), atRest.getPixelAt (x, y)) << x << ", " << y;
}

TEST (Logo, PhaseWrapsAfterTwoHundredPi)
{
    Logo logo;
    // Each tick adds 0.15 rad, and the phase drops by 200 pi (628.31854) once it passes it. 4200
    // ticks make 630, leaving about 1.68.
    constexpr int ticks = 4200; // 630 radians
    for (int i = 0; i < ticks; ++i)
        logo.advanceWobble();

    EXPECT_LT (logo.getPhase(), 628.31854f);
    EXPECT_NEAR (logo.getPhase(), ticks * 0.15f - 628.31854f, 0.05f);
}

TEST (Logo, DrawsBarsSeparatorAndNameInTheirPlacesAndColours)
{
    ScopedThemeState restoreTheme;
    auto look = getSharedLnfHolder();
    using namespace PixelProbes;

    // The design, 60 units high: x, y, width, height of the five bars.
    const juce::Rectangle<float> bars[] = {
        {0, 14, 9, 35}, {15, 7, 9, 48}, {30, 36, 9, 19}, {45, 8, 9, 41}, {60, 36, 9, 19}};

    for (auto themeId : {Theme::dark, Theme::light})
        for (auto height : {60, 28})
            for (auto wobbling : {false, true})
            {
                SCOPED_TRACE ("theme " + juce::String (themeId) + ", height " + juce::String (height) +
                              (wobbling ? ", wobbling" : ", at rest"));
                Theme::applyTheme (themeId);
                RecordedLogo r (height);
                if (wobbling)
                {
                    // A press at x 5 lands on bar 0 and starts the wobble. Ticking by hand without
                    // pumping messages keeps the timer from moving the phase between the paint and
                    // the getPhase reads.
                    SyntheticMouse::down (r.logo, {5.0f, (float) height / 2.0f});
                    for (int i = 0; i < 7; ++i)
                        r.logo.advanceWobble();
                }
                const auto image = ComponentRender::paint (r.logo);
                const auto s = (float) height / 60.0f;
                const auto background = juce::Colour (Theme::background);
                const auto barColour = juce::Colour (wobbling ? Theme::primaryTrace : Theme::textBright);

                for (int i = 0; i < 5; ++i)
                {
                    // The same offset the logo applies: sin(i * 1.2 + phase) * 6 design units,
                    // shifting each bar's top by a different amount.
                    const auto dy = wobbling ? std::sin ((float) i * 1.2f + r.logo.getPhase()) * 6.0f : 0.0f;
                    const auto bar = bars[i].translated (0.0f, dy) * s;
                    EXPECT_TRUE (near (at (image, bar.getCentre()), barColour)) << "bar " << i;
                    // Its top edge: the row above is background, the row below the edge the bar.
                    const auto x = bar.getCentreX();
                    // A bar whose top lies within the first pixel row has no row above it to
                    // check.
                    if (bar.getY() >= 1.0f)
                    {
                        EXPECT_TRUE (near (at (image, {x, std::floor (bar.getY()) - 0.5f}), background)) << i;
                    }
                    // 1.5 px below the rounded-up top lies past the antialiased edge, fully inside
                    // the bar.
                    EXPECT_TRUE (near (at (image, {x, std::ceil (bar.getY()) + 1.5f}), barColour))
                        << "bar " << i;
                    if (i < 4) // the gap to the next bar
                    {
                        // Bars are 9 wide every 15, so 3 units past a bar's right edge lies
                        // mid-gap at half height.
                        EXPECT_TRUE (near (at (image, {bar.getRight() + 3.0f * s, 30.0f * s}), background))
                            << i;
                    }
                }

                // The separator, 2 units wide: only at full size does it cover whole pixels.
                if (height == 60)
                {
                    // The separator is bright text at alpha 38 over the background. At height 28
                    // it is under one pixel wide and covers no pixel fully.
                    EXPECT_TRUE (near (at (image, {86.0f, 29.0f}),
                                       background.overlaidWith (
                                           juce::Colour (Theme::textBright).withAlpha ((juce::uint8) 38))));
                }

                // "t" in the trace colour in the hotspot, "/Quillon" after it in the bright text colour.
                const auto hotspot = r.logo.getHotspot().getSmallestIntegerContainer();
                const auto name = juce::Rectangle<int> (hotspot.getRight() + 1, 0, 150, height);
                // floor(102 * s) is 102 at height 60 and 47 at height 28.
                EXPECT_EQ (hotspot.getX(), (int) std::floor (102.0f * s));
                EXPECT_TRUE (holds (image, hotspot, juce::Colour (Theme::primaryTrace)));
                EXPECT_FALSE (holds (image, hotspot, juce::Colour (Theme::textBright), 8));
                EXPECT_TRUE (holds (image, name, juce::Colour (Theme::textBright)));
                EXPECT_FALSE (holds (image, name, juce::Colour (Theme::primaryTrace), 8));
            }
}

} // namespace LogoTests

/*
 * Tests the snapshot text and picture. makeSnapshotInfo turns a view mode, a channel mode and the
 * spectrum settings into parts, and joinSnapshotInfo joins the non-empty ones. renderSnapshotImage
 * draws a component at twice its size above a 60-pixel band that holds the logo, the version and
 * that joined description. StubSpectrumSettings stands in for both settings interfaces, and only
 * its order, slope and level range can change. The image fixture keeps the theme state and holds
 * the shared look-and-feel for the length of each test.
 */
#include "../look/WidgetTestSupport.h"
#include "ScopedThemeState.h"
#include "SnapshotTestSupport.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/shell/SnapshotImage.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IRangeSettings.h"

#include <gtest/gtest.h>

namespace SnapshotImageTests
{
using namespace WidgetTestSupport;
using SnapshotTestSupport::CornerCutContent;

namespace
{
// Only the order, the slope and the level range are stored; the other setters do nothing and the
// other getters return fixed values.
struct StubSpectrumSettings : IFftSettings, IRangeSettings
{
    int order = 12;
    float slope = 3.0f, minDb = -90.0f, maxDb = 0.0f;

    void setFftOrder (int o) override { order = o; }
    int getFftOrder() const override { return order; }
    void setOverlapFactor (int) override {}
    int getOverlapFactor() const override { return 4; }
    void setSmoothingMode (int) override {}
    int getSmoothingMode() const override { return 0; }
    void setCurveDecay (float) override {}
    float getCurveDecay() const override { return 0.0f; }
    void setSlope (float s) override { slope = s; }
    float getSlope() const override { return slope; }

    void setLevelRange (float lo, float hi) override
    {
        minDb = lo;
        maxDb = hi;
    }
    void setFrequencyRange (float, float) override {}
    float getMinDb() const override { return minDb; }
    float getMaxDb() const override { return maxDb; }
    float getMinFrequency() const override { return 20.0f; }
    float getMaxFrequency() const override { return 20000.0f; }
    void setFollowNyquist (bool) override {}
    bool getFollowNyquist() const override { return false; }
    float getEffectiveMaxFrequency() const override { return 20000.0f; }
};

/** Pixels of the band's row span [x0, x1) that are within `tolerance` of the colour. */
int countNear (const juce::Image& image, int x0, int x1, int y0, int y1, juce::Colour colour, int tolerance = 24)
{
    // Ends are exclusive; the tests compare the count with a threshold, because anti-aliased text
    // gives only some pixels the exact colour.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near (pixel (image, x, y), colour, tolerance))
                ++count;
    return count;
}
} // namespace

TEST (SnapshotInfo, NamesTheViewTheChannelModeAndTheSpectrumSettings)
{
    StubSpectrumSettings spectrum;
    // Order 13 shows as FFT 8192, 2 to the 13th; the range -90.4 to -0.6 shows rounded to whole
    // decibels, -90..-1.
    spectrum.order = 13;
    spectrum.slope = 4.5f;
    spectrum.minDb = -90.4f;
    spectrum.maxDb = -0.6f;

    struct Case
    {
        int viewMode, channelMode;
        const char* expected;
    };
    // Out-of-range modes fall back to the first names: view 9 gives Spectrum, and channel 7 or -1
    // gives Mid/Side. Only the spectrum view adds the FFT, slope and range details.
    const Case cases[] {
        {0, 0, "Spectrum  |  Mid/Side  |  FFT 8192  |  Slope 4.5 dB/oct  |  -90..-1 dB"},
        {1, 1, "Oscilloscope  |  Left/Right"},
        {2, 2, "Waterfall  |  Tonal/Transient"},
        {1, 3, "Oscilloscope  |  Mono (L+R)"},
        {1, 7, "Oscilloscope  |  Mid/Side"},
        {9, -1, "Spectrum  |  Mid/Side  |  FFT 8192  |  Slope 4.5 dB/oct  |  -90..-1 dB"},
    };

    for (const auto& c : cases)
    {
        const auto info = makeSnapshotInfo (c.viewMode, c.channelMode, spectrum, spectrum);
        EXPECT_EQ (joinSnapshotInfo (info), c.expected) << c.viewMode << " " << c.channelMode;
        // The version does not depend on the modes.
        EXPECT_EQ (info.version, "1.3.8");
    }

    // A whole slope still shows its decimal.
    spectrum.slope = 0.0f;
    // Order 8 gives FFT 256.
    spectrum.order = 8;
    EXPECT_EQ (makeSnapshotInfo (0, 0, spectrum, spectrum).details, "FFT 256  |  Slope 0.0 dB/oct  |  -90..-1 dB");
}

TEST (SnapshotInfo, JoinLeavesOutEmptyPartsAndNeverTheVersion)
{
    // The first part is the version: join leaves it out even when it is the only part. Other parts
    // are separated by two spaces, a bar and two spaces.
    EXPECT_EQ (joinSnapshotInfo ({"1.3.8", "", "", ""}), "");
    EXPECT_EQ (joinSnapshotInfo ({"1.3.8", "Spectrum", "", "FFT 4096"}), "Spectrum  |  FFT 4096");
    EXPECT_EQ (joinSnapshotInfo ({"", "", "Mid/Side", ""}), "Mid/Side");
}

class SnapshotImageTest : public ::testing::Test
{
protected:
    ScopedThemeState restoreTheme;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
};

TEST_F (SnapshotImageTest, IsTheContentAtTwiceItsSizeOverABandOfSixtyPixels)
{
    CornerCutContent content (juce::Colours::red);
    content.setSize (550, 300);

    const auto picture = renderSnapshotImage (content, {"1.3.8", "Spectrum", "Mid/Side", ""});

    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 1100);
    EXPECT_EQ (picture.getHeight(), 660);
    // No alpha channel, so transparent content must show something painted beneath it.
    EXPECT_EQ (picture.getFormat(), juce::Image::RGB);
    EXPECT_TRUE (near (pixel (picture, 1099, 599), juce::Colours::red));
}

TEST_F (SnapshotImageTest, TransparentContentShowsTheBackgroundNeverStaleMemory)
{
    // Light: a background that memory left as zeros could not pass for.
    Theme::applyTheme (Theme::light);
    const auto background = juce::Colour (Theme::background);

    // Repeated, so that one clean allocation cannot pass the test by luck.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // Images of the same size reuse freed memory: leave garbage where the next one goes.
        {
            juce::Image garbage (juce::Image::RGB, 400, 260, false);
            juce::Graphics (garbage).fillAll (juce::Colours::magenta);
        }

        // The 20-pixel transparent corner becomes 40 pixels once doubled; the sampled points lie
        // inside it and 40,40 is the first blue pixel.
        CornerCutContent content (juce::Colours::blue, 20);
        content.setSize (200, 100);
        const auto picture = renderSnapshotImage (content, {});

        ASSERT_TRUE (picture.isValid());
        for (auto [x, y] : {std::pair {0, 0}, {39, 39}, {20, 5}, {5, 30}})
            EXPECT_TRUE (near (pixel (picture, x, y), background, 1)) << x << "," << y;
        EXPECT_TRUE (near (pixel (picture, 40, 40), juce::Colours::blue, 1));
    }
}

TEST_F (SnapshotImageTest, TheBandCarriesTheLogoTheVersionAndTheDescription)
{
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        SCOPED_TRACE (Theme::getName (themeId));

        CornerCutContent content (juce::Colours::darkgreen, 0);
        content.setSize (800, 200);
        const auto picture = renderSnapshotImage (content, {"1.3.8", "Oscilloscope", "Left/Right", ""});
        // 800 x 200 doubles to 1600 x 400, so the band starts at row 400.
        const int top = 400;

        // The outline line, then the band's background.
        EXPECT_TRUE (near (pixel (picture, 1000, top), juce::Colour (Theme::outline), 1));
        EXPECT_TRUE (near (pixel (picture, 1000, top + 30), juce::Colour (Theme::background), 1));

        // The logo's second bar (design x 15..24, y 7..55) in the resting logo's colour.
        EXPECT_TRUE (near (pixel (picture, 19, top + 30), juce::Colour (Theme::textBright), 2));

        // The version from x 244, the description ending 24 pixels before the right edge.
        EXPECT_GT (countNear (picture, 244, 330, top + 10, top + 50, juce::Colour (Theme::buttonText)), 20);
        // The description is right-aligned with a 24-pixel margin, ending at column 1576.
        EXPECT_GT (countNear (picture, 1200, 1576, top + 10, top + 50, juce::Colour (Theme::textDim)), 40);
        // Columns 1577 to 1599 must hold no description colour over almost the whole band, checked
        // with a tighter tolerance.
        EXPECT_EQ (countNear (picture, 1577, 1600, top + 2, top + 60, juce::Colour (Theme::textDim), 8), 0);
    }
}

TEST_F (SnapshotImageTest, ANarrowPictureKeepsTheVersionAndDropsTheDescription)
{
    Theme::applyTheme (Theme::dark);
    CornerCutContent content (juce::Colours::darkgreen, 0);
    content.setSize (170, 50); // 340 wide: the version ends past 340 - 24

    const auto picture = renderSnapshotImage (content, {"1.3.8", "Spectrum", "Mid/Side", ""});
    // The same picture with only the version; any pixel drawn for the description in the narrow
    // band would differ.
    const auto withoutLine = renderSnapshotImage (content, {"1.3.8", "", "", ""});

    ASSERT_TRUE (picture.isValid());
    // The content is 100 rows once doubled, so the band spans rows 100 to 159.
    EXPECT_GT (countNear (picture, 244, 340, 110, 150, juce::Colour (Theme::buttonText)), 20);

    int differing = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 0; x < 340; ++x)
            differing += picture.getPixelAt (x, y) != withoutLine.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST_F (SnapshotImageTest, EmptyContentGivesNoPicture)
{
    CornerCutContent content (juce::Colours::red);
    // A zero width or a zero height gives an invalid image, not a band on its own.
    content.setSize (0, 100);
    EXPECT_FALSE (renderSnapshotImage (content, {}).isValid());
    content.setSize (100, 0);
    EXPECT_FALSE (renderSnapshotImage (content, {}).isValid());
}

TEST_F (SnapshotImageTest, TheLogoIsAsWideAsItsDesignForTheHeight)
{
    juce::Image image (juce::Image::RGB, 300, 100, true);
    juce::Graphics g (image);
    // The width is 220/60 of the height: 30 high gives 110, and 25 gives 91.67, which becomes 92.
    EXPECT_EQ (drawSnapshotLogo (g, 0, 60), 220);
    EXPECT_EQ (drawSnapshotLogo (g, 0, 30), 110);
    EXPECT_EQ (drawSnapshotLogo (g, 0, 25), 92); // 91.67 rounded
}

} // namespace SnapshotImageTests

#include "SpectrumAnalyzerTestSupport.h"
#include "SpectrumRenderProbes.h"

#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "ui/look/FastPaths.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/views/ReadoutFormatting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace SpectrumAnalyzerRenderTests
{
using namespace SpectrumViewTest;
using namespace SpectrumRenderProbes;

namespace
{
/** Pink noise, mostly alike on both channels so that the side curve lies below the mid one,
    run until the curves have settled. */
void feedPinkNoise (ViewFixture& f, float gain = 0.5f)
{
    const auto [left, right] = stereoPinkNoise (1, gain, 0.7f);
    f.feed (f.ticksToSettle() + 20, left, right);
}

/** The usual set for one case: dark and light theme, scale 1 and 2. */
void writeRenders (SpectrumAnalyzer& view, const juce::String& name)
{
    ComponentRender::writeThemedSet (view, "spectrum-" + name, [&] { view.applyThemeColours(); });
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
}
} // namespace

TEST (SpectrumAnalyzerRender, PinkNoiseInEachFillMode)
{
    ViewFixture f;
    feedPinkNoise (f);

    // A point well under the primary curve at 1 kHz, half-way to the plot's bottom.
    const auto& axis = Access::axis (f.view);
    const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);
    const auto x = plot.getX() + axis.frequencyToX (1000.0f, plot.getWidth()) + 0.5f;
    const auto curveY = axis.levelToY (Access::displayPrimary (f.view)[(size_t) f.binOf (1000.0)],
                                       plot.getY(), plot.getHeight());
    const juce::Point<float> underCurve (x, (curveY + plot.getBottom()) / 2.0f);
    std::vector<juce::Colour> probes;

    for (const int mode : {0, 1, 2})
    {
        f.view.setFillMode (mode);
        writeRenders (f.view, "fill" + juce::String (mode));
        probes.push_back (pixelAt (ComponentRender::paint (f.view, 1.0f), underCurve));
    }

    // No fill leaves the background there (grid lines aside); the faded and the solid fill tint
    // it, the solid one more.
    const auto background = juce::Colour (Theme::background);
    auto distance = [&] (juce::Colour c)
    {
        return std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen()) +
               std::abs (c.getBlue() - background.getBlue());
    };
    EXPECT_LT (distance (probes[0]), 24);
    EXPECT_GT (distance (probes[1]), distance (probes[0]));
    EXPECT_GT (distance (probes[2]), distance (probes[1]));
}

// The area fills written into the curve layer (sampled four times across a pixel column, one
// colour a row) look as the framework fills the curves closed down to the plot's bottom: the
// same pixels but for steps on the antialiased edges.
TEST (SpectrumAnalyzerRender, CurvesLookAsTheFrameworkDrawsThem)
{
    ScopedThemeState restoreTheme;
    ViewFixture f;
    f.view.setInfinitePeak (true);
    f.view.setGhostVisible (true);
    f.view.setGhostActive (true);
    const auto [referenceLeft, referenceRight] = stereoPinkNoise (3, 0.3f, 0.3f);
    f.feedReference (f.ticksToSettle() + 20, referenceLeft, referenceRight);
    feedPinkNoise (f);
    feedPinkNoise (f, 0.15f);

    for (const auto themeId : {Theme::dark, Theme::light})
        for (const auto mode : {1, 2})
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE ("theme " + std::to_string (themeId) + ", fill " + std::to_string (mode) +
                              ", scale " + std::to_string (scale));
                Theme::applyTheme (themeId);
                f.view.applyThemeColours();
                juce::Image framework;
                {
                    const FastPaths::ScopedSetting off (FastPaths::all, false);
                    f.view.setFillMode (mode);
                    framework = ComponentRender::paint (f.view, scale);
                }
                const FastPaths::ScopedSetting on (FastPaths::all, true);
                f.view.setFillMode (mode);
                const auto ours = ComponentRender::paint (f.view, scale);

                const auto apart = PixelProbes::difference (ours, framework);
                EXPECT_LT (apart.mean, 0.3);
                EXPECT_LE (apart.largest, 48);
            }
}

// A grid drawn anew at the same size (another theme, a split) must not lay the previous grid's
// pixels over the background: the view then looks as one that was made in the new state.
TEST (SpectrumAnalyzerRender, AGridDrawnAnewShowsOnlyTheNewGrid)
{
    ScopedThemeState restoreTheme;
    const std::vector<std::pair<const char*, std::function<void (SpectrumAnalyzer&)>>> changes {
        {"dark to light", [] (SpectrumAnalyzer&) { Theme::applyTheme (Theme::light); }},
        {"split", [] (SpectrumAnalyzer& view) { view.setSplitSpectrum (true); }},
    };
    for (const auto& [name, change] : changes)
        for (const auto fastPaths : {true, false})
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (juce::String (name) + (fastPaths ? ", fast paths" : ", framework") +
                              ", scale " + juce::String (scale));
                const FastPaths::ScopedSetting setting (FastPaths::all, fastPaths);
                Theme::applyTheme (Theme::dark);
                ViewFixture changed (800, 450);
                changed.view.applyThemeColours();
                ComponentRender::paint (changed.view, scale);
                change (changed.view);
                changed.view.applyThemeColours();
                const auto afterChange = ComponentRender::paint (changed.view, scale);

                ViewFixture fresh (800, 450);
                change (fresh.view);
                fresh.view.applyThemeColours();
                const auto madeSo = ComponentRender::paint (fresh.view, scale);

                const auto apart = PixelProbes::difference (afterChange, madeSo);
                EXPECT_LT (apart.mean, 0.05);
                EXPECT_LE (apart.largest, 8);
            }
}

TEST (SpectrumAnalyzerRender, SplitViewReferenceTracePeakHoldAndGuideLines)
{
    // Sines make every trace a spike at a frequency of its own, none on a grid line. Loud first,
    // then the mix (mid) only at 1700 Hz and 20 dB lower and the reference 20 dB lower: the held
    // peaks stand above the curves, and the curves' own tips show below them. The side's 3100 Hz
    // stays as it was.
    ViewFixture f;
    f.view.setInfinitePeak (true);
    f.view.setGhostVisible (true);
    f.view.setGhostActive (true);
    // Guide lines low in the plot, clear of their legend in its top-left corner.
    for (int line = 0; line < 4; ++line)
    {
        f.view.setLineEnabled (line, true);
        f.view.setLineAnchorDb (line, -57.0f);
    }

    const auto side = sine (3100.0, 0.05f);
    auto feed = [&] (float gain, bool with1250, int ticks)
    {
        const auto a = sine (1250.0, with1250 ? 0.3f : 0.0f), b = sine (1700.0, 0.3f * gain);
        const auto reference = sine (5250.0, 0.3f * gain);
        for (int t = 0; t < ticks; ++t)
        {
            const auto mid = [&] (int i) { return a (i) + b (i); };
            f.view.pushAudio (block (
                samplesPerTick, [&] (int i) { return mid (i) + side (i); },
                [&] (int i) { return mid (i) - side (i); }, f.samplesFed));
            f.view.pushGhostAudio (block (samplesPerTick, reference, reference, f.samplesFed));
            f.samplesFed += samplesPerTick;
            Access::tick (f.view);
        }
    };
    feed (1.0f, true, f.ticksToSettle() + 10);
    feed (0.1f, false, 200);

    const auto& axis = Access::axis (f.view);
    const auto& peaks = Access::peakHold (f.view);
    const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);
    const auto xOf = [&] (float hz) { return plot.getX() + axis.frequencyToX (hz, plot.getWidth()); };
    // The loudest level within a few bins of a frequency: the spike's tip.
    const auto tipOf = [&] (const std::vector<float>& levels, double hz)
    {
        auto tip = -1000.0f;
        for (int bin = f.binOf (hz) - 3; bin <= f.binOf (hz) + 3; ++bin)
            tip = std::max (tip, levels[(size_t) bin]);
        return tip;
    };
    ASSERT_GT (tipOf (peaks.mainPrimary, 1700.0), tipOf (Access::displayPrimary (f.view), 1700.0) + 15.0f);
    ASSERT_GT (tipOf (peaks.referencePrimary, 5250.0),
               tipOf (Access::referenceDisplay (f.view), 5250.0) + 15.0f);

    struct GuideLine
    {
        int index;
        float slope;
    };
    const GuideLine lines[] {{0, 0.0f}, {1, -3.0f}, {2, -4.5f}, {3, -6.0f}};

    for (const bool split : {false, true})
    {
        SCOPED_TRACE (split ? "split" : "whole plot");
        f.view.setSplitSpectrum (split);
        const auto height = split ? plot.getHeight() / 2.0f : plot.getHeight();
        const auto upper = plot.getY(), lower = plot.getY() + (split ? height : 0.0f);
        const auto yOf = [&] (float db, float top) { return axis.levelToY (db, top, height); };

        forEachSpectrumPicture (
            f.view,
            [&] (const juce::Image& image, float scale)
            {
                const auto background = juce::Colour (Theme::background);
                const auto over = [&] (juce::Colour c) { return background.overlaidWith (c); };
                const auto held = [&] (juce::Colour trace)
                { return over (trace.interpolatedWith (juce::Colours::white, 0.45f).withAlpha (0.8f)); };
                const auto mid = f.view.getMidColour(), sideColour = f.view.getSideColour();
                const auto refMid = f.view.getRefMidColour();
                const auto lineColour = [&] (int index)
                { return over (f.view.getLineColour (index).withAlpha ((juce::uint8) 217)); };

                const auto topmost = [&] (float hz, juce::Colour colour, float top)
                { return spectrumTopmostRow (image, scale, xOf (hz), top + 1.0f, background, colour); };

                // Held peaks, in the trace's colour lightened, at the loudest level each bin had,
                // the secondary's in the lower half when split; the curve far below one of them.
                EXPECT_NEAR (topmost (1250.0f, held (mid), upper),
                             yOf (tipOf (peaks.mainPrimary, 1250.0), upper), 3.0f);
                EXPECT_NEAR (topmost (1700.0f, held (mid), upper),
                             yOf (tipOf (peaks.mainPrimary, 1700.0), upper), 3.0f);
                EXPECT_NEAR (topmost (3100.0f, held (sideColour), lower),
                             yOf (tipOf (peaks.mainSecondary, 3100.0), lower), 3.0f);
                EXPECT_NEAR (topmost (5250.0f, held (refMid), upper),
                             yOf (tipOf (peaks.referencePrimary, 5250.0), upper), 3.0f);
                EXPECT_GT (topmost (1250.0f, mid, upper),
                           yOf (tipOf (peaks.mainPrimary, 1250.0), upper) + 100.0f)
                    << "nothing of the curve is left up at the held peak";

                // Guide lines where their slope puts them, in each half when split; the legend
                // lists them top to bottom as they stand at the plot's left edge.
                for (const auto& line : lines)
                    for (const auto hz : {160.0f, 9200.0f})
                        for (const auto top :
                             split ? std::vector<float> {upper, lower} : std::vector<float> {upper})
                        {
                            const auto y = yOf (-57.0f + line.slope * std::log2 (hz / 1000.0f), top);
                            EXPECT_TRUE (spectrumShows (
                                image, spectrumPixels ({xOf (hz) - 1.0f, y - 2.0f, 2.0f, 4.0f}, scale),
                                background, lineColour (line.index)))
                                << "line " << line.index << " at " << hz << " Hz";
                        }

                const int legendOrder[] {3, 2, 1, 0}; // Red, Beige, Pink, Flat
                for (int k = 0; k < 4; ++k)
                {
                    const auto box = spectrumPixels (
                        {plot.getX() + 4.0f, plot.getY() + 4.0f + 17.0f * (float) k, 44.0f, 16.0f}, scale);
                    // The glyphs' stems cover whole pixels; their pale edges tell no colour apart.
                    for (int other = 0; other < 4; ++other)
                        EXPECT_EQ (
                            spectrumShows (image, box, background, lineColour (legendOrder[other]), 0.8f),
                            other == k)
                            << "legend entry " << k << ", colour of entry " << other;
                }
            });
    }

    // Without the hold the curves' own tips show: the mix in its colour, the reference faint in
    // its own, whatever the fill mode.
    f.view.setInfinitePeak (false);
    f.view.setFillMode (2);
    feed (0.1f, false, f.ticksToSettle() + 10);
    for (const bool split : {false, true})
    {
        SCOPED_TRACE (split ? "split, no hold" : "whole plot, no hold");
        f.view.setSplitSpectrum (split);
        const auto height = split ? plot.getHeight() / 2.0f : plot.getHeight();
        forEachSpectrumPicture (
            f.view,
            [&] (const juce::Image& image, float scale)
            {
                const auto background = juce::Colour (Theme::background);
                const auto refMid = f.view.getRefMidColour(), mid = f.view.getMidColour();
                const auto faint = background.overlaidWith (refMid.withAlpha (0.08f))
                                       .overlaidWith (refMid.withAlpha (0.35f));
                EXPECT_NEAR (
                    spectrumTopmostRow (image, scale, xOf (5250.0f), plot.getY() + 1.0f, background, faint),
                    axis.levelToY (tipOf (Access::referenceDisplay (f.view), 5250.0), plot.getY(), height),
                    3.0f);
                EXPECT_NEAR (
                    spectrumTopmostRow (image, scale, xOf (1700.0f), plot.getY() + 1.0f, background, mid),
                    axis.levelToY (tipOf (Access::displayPrimary (f.view), 1700.0), plot.getY(), height),
                    3.0f);
            });
    }
}

TEST (SpectrumAnalyzerRender, MeasuringHoverAndBandAudition)
{
    ViewFixture f;
    feedPinkNoise (f);
    f.view.setFillMode (2);
    f.view.setPianoKeyboard (true);
    const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);
    const auto& axis = Access::axis (f.view);
    const auto xOf = [&] (float hz) { return plot.getX() + axis.frequencyToX (hz, plot.getWidth()); };
    auto at = [&] (float hz, float fraction)
    { return juce::Point<float> (xOf (hz), plot.getY() + fraction * plot.getHeight()); };
    // The plot's top rows lie above the pink noise's curves.
    const auto topRows = [&] (float x)
    { return juce::Rectangle<float> (x, plot.getY() + 2.0f, 1.0f, 20.0f); };

    // Hover: the crosshair through the pointer, the readout box above and right of it, and the
    // piano key under it lit, with a line at the pointer's frequency.
    const auto pointer = at (440.0f, 0.35f);
    SyntheticMouse::move (f.view, pointer);
    forEachSpectrumPicture (
        f.view,
        [&] (const juce::Image& image, float scale)
        {
            const auto background = juce::Colour (Theme::background);
            const auto crosshair = juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 102);
            EXPECT_TRUE (spectrumShows (image, spectrumPixels (topRows ((float) (int) pointer.x), scale),
                                        background, background.overlaidWith (crosshair)));
            EXPECT_FALSE (spectrumShows (image,
                                         spectrumPixels (topRows ((float) (int) pointer.x + 3.0f), scale),
                                         background, background.overlaidWith (crosshair)));

            const auto boxTop = pointer.y - (3.0f * 14.0f + 26.0f) - 8.0f;
            const auto text = juce::Colour (Theme::text);
            EXPECT_TRUE (spectrumShows (
                image, spectrumPixels ({pointer.x + 12.0f, boxTop, 146.0f, 68.0f}, scale), background, text));
            EXPECT_FALSE (spectrumShows (image,
                                         spectrumPixels ({pointer.x - 158.0f, boxTop, 146.0f, 68.0f}, scale),
                                         background, text));

            const auto keyRow = plot.getBottom() + 13.0f;
            const auto accent = juce::Colour (Theme::accent);
            const juce::Colour whiteKey (0xff8da492);
            EXPECT_TRUE (spectrumShows (
                image, spectrumPixels ({(float) juce::roundToInt (pointer.x), keyRow, 1.0f, 1.0f}, scale),
                whiteKey, accent));
            EXPECT_TRUE (spectrumShows (image, spectrumPixels ({pointer.x + 4.0f, keyRow, 4.0f, 1.0f}, scale),
                                        whiteKey, whiteKey.overlaidWith (accent.withAlpha (0.55f))));
            EXPECT_FALSE (spectrumShows (image, spectrumPixels ({xOf (600.0f), keyRow, 4.0f, 1.0f}, scale),
                                         whiteKey, whiteKey.overlaidWith (accent.withAlpha (0.55f))))
                << "other keys stay unlit";
        });

    // Measuring from 230 Hz to 3300 Hz: a guide down the plot at each end and a dot on the curve
    // at each end, in the curve's colour with an outline in the background's.
    SyntheticMouse::down (f.view, at (230.0f, 0.4f));
    SyntheticMouse::drag (f.view, at (3300.0f, 0.5f));
    forEachSpectrumPicture (
        f.view,
        [&] (const juce::Image& image, float scale)
        {
            const auto background = juce::Colour (Theme::background);
            const auto guide =
                background.overlaidWith (juce::Colour (Theme::text).withAlpha ((juce::uint8) 115));
            for (const auto hz : {230.0f, 3300.0f})
            {
                EXPECT_TRUE (spectrumShows (image, spectrumPixels (topRows ((float) (int) xOf (hz)), scale),
                                            background, guide))
                    << hz;
                const auto level =
                    levelAtFrequency (hz, Access::displayPrimary (f.view), Access::fftSize (f.view),
                                      Access::numBins (f.view), rate);
                const auto y = juce::jlimit (plot.getY(), plot.getBottom(),
                                             axis.levelToY (level, plot.getY(), plot.getHeight()));
                // The measured line and the curve run through the same point in the same colour,
                // each a stroke or two wide: only the dot fills the whole disc round the point, and
                // its outline in the background cuts both off where it runs.
                const juce::Point<float> end (xOf (hz), y);
                const auto disc = spectrumRingShows (image, scale, end, 0.0f, 2.0f, background,
                                                     f.view.getMidColour(), 0.75f);
                EXPECT_EQ (disc.showing, disc.pixels) << "the dot's disc at " << hz << " Hz";
                const auto outline = spectrumRingShows (image, scale, end, 3.25f, 3.75f, background,
                                                        f.view.getMidColour(), 0.75f);
                EXPECT_GT (outline.pixels, 8);
                EXPECT_EQ (outline.showing, 0) << "the dot's outline at " << hz << " Hz";
            }
        });
    SyntheticMouse::up (f.view, at (3300.0f, 0.5f));

    // A right click on "Low" rejects 80..300 Hz: the band is tinted from the plot's top, with
    // dashed edges. A right press in the plot auditions around 2.5 kHz: its response peaks at
    // 0 dB over the centre, with the label above.
    f.view.mouseDown (SyntheticMouse::event (f.view, {xOf (150.0f), 10.0f},
                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    f.view.mouseDown (SyntheticMouse::event (f.view, at (2500.0f, 0.3f),
                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    forEachSpectrumPicture (
        f.view,
        [&] (const juce::Image& image, float scale)
        {
            const auto background = juce::Colour (Theme::background);
            const juce::Colour rejected (224, 90, 79);
            const auto tint = background.overlaidWith (rejected.withAlpha ((juce::uint8) 38));
            const auto topOf = [&] (float hz) {
                return spectrumPixels ({xOf (hz), plot.getY() + 1.0f, 1.0f, 2.0f}, scale);
            };
            EXPECT_TRUE (spectrumShows (image, topOf (150.0f), background, tint, 0.8f));
            EXPECT_FALSE (spectrumShows (image, topOf (530.0f), background, tint, 0.3f))
                << "outside the band";

            const auto edge = background.overlaidWith (rejected.withAlpha ((juce::uint8) 153));
            int on = 0, off = 0;
            for (int y = 0; y < 28; ++y)
            {
                const auto row = spectrumPixels (
                    {(float) (int) xOf (300.0f), plot.getY() + 30.0f + (float) y, 1.0f, 1.0f}, scale);
                (spectrumShows (image, row, background, edge) ? on : off) += 1;
            }
            EXPECT_GT (on, 8);
            EXPECT_GT (off, 8) << "the edge of a rejected band is dashed";

            const auto textBright = juce::Colour (Theme::textBright);
            const auto zeroDb = axis.levelToY (0.0f, plot.getY(), plot.getHeight());
            EXPECT_TRUE (spectrumShows (
                image, spectrumPixels ({xOf (2500.0f) - 2.0f, zeroDb - 2.0f, 4.0f, 4.0f}, scale), background,
                background.overlaidWith (textBright.withAlpha ((juce::uint8) 204))));
            EXPECT_TRUE (spectrumShows (
                image, spectrumPixels ({xOf (2500.0f) - 40.0f, zeroDb - 22.0f, 80.0f, 16.0f}, scale),
                background, textBright))
                << "the label above the peak";
            EXPECT_FALSE (spectrumShows (
                image, spectrumPixels ({xOf (700.0f) - 40.0f, zeroDb - 22.0f, 80.0f, 16.0f}, scale),
                background, textBright));
        });
}

TEST (SpectrumAnalyzerRender, ListeningToTheReferenceMarksThePlotsTopOverTheCurves)
{
    // Loud enough that the curves reach the plot's top, where the mark goes over them.
    ViewFixture f;
    feedPinkNoise (f, 80.0f);
    f.view.setFillMode (2);
    const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);

    const auto markShows = [&f] (const juce::Image& image, float scale)
    {
        const auto area =
            (SpectrumAnalyzerTestAccess::listeningMarkArea (f.view) * scale).getSmallestIntegerContainer();
        return PixelProbes::holds (image, area, f.view.getRefMidColour(), 30);
    };

    ComponentRender::paint (f.view, 1.0f);
    ASSERT_FALSE (Access::curvesDirty (f.view));
    f.view.setListeningToReference (true);
    EXPECT_TRUE (Access::curvesDirty (f.view));
    const auto mark = SpectrumAnalyzerTestAccess::listeningMarkArea (f.view);
    EXPECT_NEAR (mark.getCentreX(), plot.getCentreX(), 1.0f) << "centred at the plot's top";
    EXPECT_GT (mark.getY(), plot.getY());
    EXPECT_LT (mark.getBottom(), plot.getY() + 40.0f);

    ComponentRender::forEachThemedPaint (
        f.view, [&] { f.view.applyThemeColours(); }, {1.0f, 2.0f},
        [&] (const juce::String& variant, const juce::Image& image)
        {
            SCOPED_TRACE (variant.toStdString());
            const auto scale = (float) image.getWidth() / (float) f.view.getWidth();
            EXPECT_TRUE (markShows (image, scale));
            // Its inside is the background, whatever the curves
            // draw behind it.
            const auto inside = (mark.reduced (3.0f).withWidth (4.0f) * scale).getSmallestIntegerContainer();
            EXPECT_TRUE (PixelProbes::holds (image, inside, juce::Colour (Theme::background), 30));
        });

    {
        // The mark grows with the text size, once (not by the text size squared), and
        // shrinks back when the size returns.
        ScopedThemeState restoreTextScale;
        Theme::setTextScale (1.0f);
        const auto normal = SpectrumAnalyzerTestAccess::listeningMarkArea (f.view);
        Theme::setTextScale (1.3f);
        const auto larger = SpectrumAnalyzerTestAccess::listeningMarkArea (f.view);
        EXPECT_NEAR (larger.getWidth() - 16.0f, (normal.getWidth() - 16.0f) * 1.3f, 6.0f);
        EXPECT_TRUE (markShows (ComponentRender::paint (f.view, 1.0f), 1.0f));
        Theme::setTextScale (1.0f);
        EXPECT_EQ (SpectrumAnalyzerTestAccess::listeningMarkArea (f.view), normal);
    }

    f.view.setListeningToReference (false);
    const auto image = ComponentRender::paint (f.view, 1.0f);
    EXPECT_FALSE (markShows (image, 1.0f));
}

TEST (SpectrumAnalyzerRender, BackgroundPictureShowsThroughTheGrid)
{
    // SynthWave's built-in picture behind the view: the plot shows it between the grid lines.
    auto& skin = SkinBackground::instance();
    const auto savedMode = skin.getMode();
    const auto savedPath = skin.getPath();
    const auto savedOpacity = skin.getOpacity();
    const auto savedAnimate = skin.getAnimate();
    ScopedThemeState theme;
    Theme::applyTheme (Theme::synthWave);
    skin.setBackground (SkinBackground::themeDefault, {}, 0.6f);
    skin.setAnimate (false);

    {
        ViewFixture f;
        f.view.applyThemeColours();
        feedPinkNoise (f);
        f.view.setFillMode (1);
        const auto plain = ComponentRender::paintAndWrite (f.view, "spectrum-skin-synthwave", 1.0f);
        ComponentRender::paintAndWrite (f.view, "spectrum-skin-synthwave", 2.0f);

        // Some pixels of the empty upper plot differ from the flat theme background.
        const auto background = juce::Colour (Theme::background);
        int differing = 0;
        for (int x = 100; x < 1500; x += 50)
            differing += plain.getPixelAt (x, 60) != background ? 1 : 0;
        EXPECT_GT (differing, 10);
    }

    skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
    skin.setAnimate (savedAnimate);
    skin.releaseResources();
}

} // namespace SpectrumAnalyzerRenderTests

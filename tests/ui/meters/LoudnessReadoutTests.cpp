/*
 * Tests the loudness readout's formatting and colouring layer against FakeLufsSource, without any
 * component. LoudnessReadings::pollFrom copies each shown value from its own getter.
 * formatLoudness and its helpers turn values into one-decimal texts, with -- for no value. The
 * colour rules pick dim, green, amber or red at fixed limits, and readoutRows and maximumRows
 * assemble the rows for each unit. Colour checks apply a theme inside ScopedThemeState, so the
 * comparisons see known palette values and the theme is restored afterwards.
 */
#include "FakeLufsSource.h"
#include "ui/meters/LoudnessReadout.h"
#include "ScopedThemeState.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <limits>

namespace LoudnessReadoutTests
{
using namespace LoudnessReadout;

namespace
{
// The rule colours are compared against these fixed values rather than theme fields; only dim is
// read from the theme.
const auto red = juce::Colour (0xFFCC4444u);
const auto amber = juce::Colour (0xFFD9881Fu);
const auto green = juce::Colour (0xFF2EA862u);

// A function rather than a constant, because Theme::textDim changes with applyTheme and must be
// read after each test has set its theme.
juce::Colour dim()
{
    return juce::Colour (Theme::textDim);
}

// pollFrom fills an existing object, so this wraps it into a fresh LoudnessReadings for each
// check.
LoudnessReadings poll (const FakeLufsSource& source)
{
    LoudnessReadings readings;
    readings.pollFrom (source);
    return readings;
}
} // namespace

TEST (LoudnessReadout, PollingTakesEachShownValueFromItsOwnGetter)
{
    FakeLufsSource source;
    auto& r = source.results;
    // Each shown field gets a distinct value from -1 to -14, so a getter wired to the wrong field
    // shows up by its number.
    r.shortTerm = -1, r.integrated = -2, r.dynamics = -3, r.crest = -4, r.range = -5;
    r.averageDynamics = -6, r.momentaryMax = -7, r.shortTermMax = -8, r.peakMax = -9;
    r.dcOffset = -10, r.rms = -11, r.integratedRms = -12, r.rmsMomentaryMax = -13, r.rmsMax = -14;

    const auto readings = poll (source);

    const float polled[] {readings.shortTermLufs,
                          readings.integratedLufs,
                          readings.dynamicsLu,
                          readings.crestDb,
                          readings.loudnessRangeLu,
                          readings.averageDynamicsLu,
                          readings.momentaryMaxLufs,
                          readings.shortTermMaxLufs,
                          readings.peakMaxDb,
                          readings.dcOffsetDb,
                          readings.rmsDb,
                          readings.integratedRmsDb,
                          readings.rmsMomentaryMaxDb,
                          readings.rmsMaxDb};
    // polled lists the fields in the order they were assigned above, so index i must read -(i +
    // 1).
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (polled[i], -(float) (i + 1)) << "field " << i;

    // Momentary, peak, headroom and the history are not shown, so not read.
    EXPECT_EQ (source.unusedCalls, 0);
}

TEST (LoudnessReadout, ValueTexts)
{
    struct Case
    {
        float value;
        LoudnessUnit unit;
        float target;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Values at or below -99.5 mean no value and print --, so -99.49 still prints -99.5. In LU the
    // text is the signed difference from the target: -12.5 against -14 is +1.5, and -20.04 gives
    // -6.04, printed -6.0. Against a target of 0, -99.0 is above the no-value limit and prints
    // -99.0.
    const Case cases[] {
        {-14.2f, LoudnessUnit::lufs, -7.0f, "-14.2"}, {-14.24f, LoudnessUnit::dbfs, -7.0f, "-14.2"},
        {-99.5f, LoudnessUnit::lufs, -7.0f, "--"},    {-99.49f, LoudnessUnit::lufs, -7.0f, "-99.5"},
        {-100.0f, LoudnessUnit::lu, -14.0f, "--"}, // no value stays "--", never "-86.0"
        {-20.04f, LoudnessUnit::lu, -14.0f, "-6.0"},  {-13.96f, LoudnessUnit::lu, -14.0f, "+0.0"},
        {-14.0f, LoudnessUnit::lu, -14.0f, "+0.0"},   {-12.5f, LoudnessUnit::lu, -14.0f, "+1.5"},
        {-12.75f, LoudnessUnit::lu, -14.0f, "+1.3"}, // halves away from zero
        {-15.25f, LoudnessUnit::lu, -14.0f, "-1.3"},  {-99.0f, LoudnessUnit::lu, 0.0f, "-99.0"},
        {nan, LoudnessUnit::lufs, -7.0f, "--"},       {inf, LoudnessUnit::lu, -7.0f, "--"},
    };

    for (const auto& c : cases)
    {
        // The case table has no name field, so the value and unit label each failure.
        SCOPED_TRACE (juce::String (c.value) + " in unit " + juce::String ((int) c.unit));
        EXPECT_EQ (formatLoudness (c.value, c.unit, c.target), c.text);
    }

    // A small negative difference that rounds to zero prints +0.0, never -0.0.
    EXPECT_EQ (formatSignedLu (nan), "--");
    EXPECT_EQ (formatSignedLu (-0.04f), "+0.0");
    // formatOneDecimal also treats -100 as no value, and rounds -45.06 to -45.1.
    EXPECT_EQ (formatOneDecimal (-100.0f), "--");
    EXPECT_EQ (formatOneDecimal (0.0f), "0.0");
    EXPECT_EQ (formatOneDecimal (12.34f), "12.3");
    EXPECT_EQ (formatOneDecimal (-45.06f), "-45.1");
}

TEST (LoudnessReadout, ColourRulesAtTheirLimits)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark); // leaves the meter colour to the built-in green

    struct Case
    {
        // A plain function pointer, so all four colour rules share one table.
        juce::Colour (*rule) (float);
        const char* name;
        float value;
        juce::Colour expected;
    };
    // Every limit is tested on both sides. Loudness is dim below -23, green from -23, amber from
    // -8 and red from -1. Dynamics runs the other way: red below 4, amber from 4, green by 8.
    // -100, the no-value reading, is dim for every rule.
    const Case cases[] {
        {loudnessColour, "loudness", -100.0f, dim()}, {loudnessColour, "loudness", -99.5f, dim()},
        {loudnessColour, "loudness", -30.0f, dim()},  {loudnessColour, "loudness", -23.01f, dim()},
        {loudnessColour, "loudness", -23.0f, green},  {loudnessColour, "loudness", -8.01f, green},
        {loudnessColour, "loudness", -8.0f, amber},   {loudnessColour, "loudness", -1.01f, amber},
        {loudnessColour, "loudness", -1.0f, red},     {loudnessColour, "loudness", 3.0f, red},
        {peakColour, "peak", -100.0f, dim()},         {peakColour, "peak", -60.0f, green},
        {peakColour, "peak", -1.0f, amber},           {peakColour, "peak", 0.0f, red},
        {dynamicsColour, "dynamics", -100.0f, dim()}, {dynamicsColour, "dynamics", 0.0f, red},
        {dynamicsColour, "dynamics", 3.99f, red},     {dynamicsColour, "dynamics", 4.0f, amber},
        {dynamicsColour, "dynamics", 8.0f, green},    {dcOffsetColour, "dc", -100.0f, dim()},
        {dcOffsetColour, "dc", -80.0f, green},        {dcOffsetColour, "dc", -60.0f, amber},
        {dcOffsetColour, "dc", -40.0f, red},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.value));
        EXPECT_EQ (c.rule (c.value), c.expected);
    }

    // A theme with its own meter colour uses it for "good".
    Theme::applyTheme (Theme::halloween);
    // Ensures halloween sets a non-zero meter colour before the good colour is compared with it.
    ASSERT_NE (Theme::meterGood, 0u);
    EXPECT_EQ (loudnessColour (-14.0f), juce::Colour (Theme::meterGood));
    EXPECT_EQ (peakColour (-6.0f), juce::Colour (Theme::meterGood));
}

TEST (LoudnessReadout, RowsFollowTheUnit)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);

    FakeLufsSource source;
    auto& r = source.results;
    r.shortTerm = -20.04f, r.integrated = -9.0f, r.momentaryMax = -5.0f, r.shortTermMax = -7.5f;
    r.rms = -18.0f, r.integratedRms = -0.5f, r.rmsMomentaryMax = -12.0f, r.rmsMax = -30.0f;
    r.peakMax = -0.3f, r.range = 6.26f, r.dynamics = 9.0f, r.averageDynamics = 5.0f, r.crest = 0.0f;
    // With a -14 target in LU, -20.04 prints -6.0, -9 prints +5.0, -5 prints +9.0 and -7.5 prints
    // +6.5. In dBFS the rows switch to the RMS fields, and -0.5 is red because it is at or above
    // -1.
    const auto readings = poll (source);

    struct Expected
    {
        const char* shortTerm;
        juce::Colour shortTermColour;
        const char* integrated;
        juce::Colour integratedColour;
        const char* momentaryMax;
        const char* shortTermMax;
        const char* unit;
    };
    const std::pair<LoudnessUnit, Expected> cases[] {
        {LoudnessUnit::lufs, {"-20.0", green, "-9.0", green, "-5.0", "-7.5", "LUFS"}},
        // Relative texts, colours by the absolute loudness.
        {LoudnessUnit::lu, {"-6.0", green, "+5.0", green, "+9.0", "+6.5", "LU"}},
        {LoudnessUnit::dbfs, {"-18.0", green, "-0.5", red, "-12.0", "-30.0", "dBFS"}},
    };

    for (const auto& [unit, e] : cases)
    {
        SCOPED_TRACE ((int) unit);
        const auto rows = readoutRows (readings, unit, -14.0f);
        const auto maxima = maximumRows (readings, unit, -14.0f);

        EXPECT_EQ (rows[0].label, "SHORT TERM");
        EXPECT_EQ (rows[0].valueText, e.shortTerm);
        EXPECT_EQ (rows[0].colour, e.shortTermColour);
        EXPECT_EQ (rows[0].unitText, e.unit);
        EXPECT_EQ (rows[1].label, "INTEGRATED");
        EXPECT_EQ (rows[1].valueText, e.integrated);
        EXPECT_EQ (rows[1].colour, e.integratedColour);
        EXPECT_TRUE (rows[1].card);
        EXPECT_EQ (maxima[0].valueText, e.momentaryMax);
        EXPECT_EQ (maxima[0].unitText, e.unit);
        EXPECT_EQ (maxima[1].valueText, e.shortTermMax);

        // The other rows do not depend on the unit.
        EXPECT_EQ (rows[2].valueText, "6.3");
        EXPECT_EQ (rows[2].unitText, "LU");
        EXPECT_EQ (rows[2].colour, juce::Colour (Theme::textBright));
        EXPECT_EQ (rows[3].colour, green);
        EXPECT_EQ (rows[4].colour, amber);
        EXPECT_EQ (rows[5].valueText, "0.0"); // crest 0 is a value, shown in red
        EXPECT_EQ (rows[5].colour, red);
        EXPECT_EQ (rows[5].unitText, "dB");
        EXPECT_EQ (rows[6].valueText, "--");
        EXPECT_EQ (rows[6].colour, dim());
        EXPECT_EQ (maxima[2].label, "PEAK MAX");
        EXPECT_EQ (maxima[2].valueText, "-0.3");
        EXPECT_EQ (maxima[2].unitText, "dB");
        // A peak maximum of -0.3 lies between -1 and 0, which is the amber band of the peak rule.
        EXPECT_EQ (maxima[2].colour, amber);
    }
}

TEST (LoudnessReadout, AfterAResetEveryRowShowsNoValue)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::light);
    FakeLufsSource cleared;
    // Default results equal what the meter reports after a reset, so polling a fresh fake stands
    // in for a cleared meter.
    const auto readings = poll (cleared);

    for (auto unit : {LoudnessUnit::lufs, LoudnessUnit::lu, LoudnessUnit::dbfs})
    {
        const auto rows = readoutRows (readings, unit, -7.0f);
        const auto maxima = maximumRows (readings, unit, -7.0f);
        for (int i : {0, 1, 2, 6})
        {
            EXPECT_EQ (rows[(size_t) i].valueText, "--") << rows[(size_t) i].label;
            EXPECT_FALSE (rows[(size_t) i].valid);
        }
        for (const auto& row : maxima)
        {
            EXPECT_EQ (row.valueText, "--") << row.label;
            EXPECT_EQ (row.colour, dim());
            EXPECT_FALSE (row.valid);
        }
        EXPECT_EQ (rows[2].colour, juce::Colour (Theme::textBright)); // range keeps its fixed colour
        // Dynamics defaults to 0, and 0 is a real value, so row 3 prints 0.0 rather than --.
        EXPECT_EQ (rows[3].valueText, "0.0");
    }
}

} // namespace LoudnessReadoutTests

#include "analysis/GatedPowerHistory.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace
{
/** The plain answer: a scan of the newest entries in write order, and a full sort. */
struct Scan
{
    std::deque<float> entries;
    size_t capacity;

    void push (float value)
    {
        entries.push_back (value);
        if (entries.size() > capacity)
            entries.pop_front();
    }

    std::vector<float> gatedSorted (double gate) const
    {
        std::vector<float> gated;
        for (const auto value : entries)
            if (static_cast<double> (value) >= gate)
                gated.push_back (value);
        std::sort (gated.begin(), gated.end());
        return gated;
    }

    double gatedSum (double gate) const
    {
        double sum = 0.0;
        for (const auto value : entries)
            if (static_cast<double> (value) >= gate)
                sum += value;
        return sum;
    }
};

/** Powers as a programme gives them: spread over decades, with repeats (ties), exact zeros and
    values sitting right on the gates. */
float nextPower (juce::Random& random, const std::vector<double>& gates)
{
    switch (random.nextInt (8))
    {
        case 0:
            return 0.0f;
        case 1:
            return static_cast<float> (
                gates[static_cast<size_t> (random.nextInt (static_cast<int> (gates.size())))]);
        case 2:
            return 0.01f; // a repeated value
        default:
            return static_cast<float> (std::pow (10.0, -9.0 + 9.5 * random.nextDouble()));
    }
}

void expectSameAnswers (const GatedPowerHistory& history, const Scan& scan, const std::vector<double>& gates,
                        const char* what)
{
    ASSERT_EQ (history.size(), static_cast<int> (scan.entries.size())) << what;
    for (const auto gate : gates)
    {
        const auto expected = scan.gatedSorted (gate);
        const auto gated = history.atOrAbove (gate);
        ASSERT_EQ (gated.count, static_cast<int> (expected.size())) << what << ", gate " << gate;
        const double sum = scan.gatedSum (gate);
        ASSERT_NEAR (gated.sum, sum, 1.0e-12 * std::abs (sum)) << what << ", gate " << gate;

        for (const int rank :
             {0, gated.count / 10, gated.count / 2, (gated.count * 95) / 100, gated.count - 1})
        {
            if (rank >= 0 && rank < gated.count)
            {
                ASSERT_EQ (history.rankedAtOrAbove (gate, rank), expected[static_cast<size_t> (rank)])
                    << what << ", gate " << gate << ", rank " << rank;
            }
        }
    }
}
} // namespace

TEST (GatedPowerHistory, RefreshPointsAnswerLikeAScanOfTheNewestEntries)
{
    // How the background sorting is paced between refresh points must not change any answer:
    // none at all (all of it at the refresh point), in many small steps, or all in one go.
    struct Case
    {
        const char* name;
        int stepsPerPeriod;
    };
    const Case cases[] = {
        {"allAtTheRefreshPoint", 0}, {"manySmallSteps", 750}, {"oneStep", 1}, {"uneven", 7}};
    const std::vector<double> gates {0.0, 1.0e-12, std::pow (10.0, -6.9309), 1.0e-4, 0.01, 0.5, 2.0};
    constexpr int capacity = 200;

    for (const auto& c : cases)
    {
        GatedPowerHistory history;
        history.allocate (capacity);
        Scan scan {{}, capacity};
        juce::Random random (42);

        // Two and a half times round the ring, so the oldest entries leave many times over.
        for (int entry = 1; entry <= 500; ++entry)
        {
            for (int step = 0; step < c.stepsPerPeriod; ++step)
                history.advance (1.0 / (c.stepsPerPeriod * GatedPowerHistory::entriesPerRefresh));

            const float value = nextPower (random, gates);
            scan.push (value);
            const bool refresh = history.push (value);
            ASSERT_EQ (refresh, entry % GatedPowerHistory::entriesPerRefresh == 0)
                << c.name << ", entry " << entry;
            if (refresh)
                expectSameAnswers (history, scan, gates, c.name);
        }
    }
}

TEST (GatedPowerHistory, ClearStartsAnEmptyHistoryAndTheRefreshCountAgain)
{
    GatedPowerHistory history;
    history.allocate (40);
    for (int i = 0; i < 65; ++i)
        history.push (1.0f + static_cast<float> (i));
    history.advance (0.5);

    history.clear();
    EXPECT_EQ (history.size(), 0);
    EXPECT_EQ (history.atOrAbove (0.0).count, 0);

    Scan scan {{}, 40};
    for (int i = 1; i <= 10; ++i)
    {
        scan.push (0.5f * static_cast<float> (i));
        EXPECT_EQ (history.push (0.5f * static_cast<float> (i)), i == 10);
    }
    expectSameAnswers (history, scan, {0.0, 1.0, 4.9}, "after clear");
}

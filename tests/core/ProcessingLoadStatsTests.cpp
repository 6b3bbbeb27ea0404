/*
 * Checks the block timing statistics: each update takes a block's processing time in ms, the
 * sample rate and the block length, folds load and time into running means with 1 % weight, keeps
 * the peak time and counts blocks.
 */
#include "core/ProcessingLoadStats.h"

#include <gtest/gtest.h>

TEST (ProcessingLoadStats, RunningMeansPeakAndCount)
{
    ProcessingLoadStats stats;

    // 5 ms for a 10 ms block (480 samples at 48 kHz) is 50 % load: 1 % of it
    // enters the running mean.
    stats.update (5.0, 48000.0, 480);
    EXPECT_DOUBLE_EQ (stats.loadPercent.load(), 0.5);
    EXPECT_DOUBLE_EQ (stats.averageMs.load(), 0.05);
    EXPECT_DOUBLE_EQ (stats.peakMs.load(), 5.0);
    EXPECT_EQ (stats.blockCount.load(), 1);

    // 1 ms of a 10 ms block is 10 % load; each mean keeps 99 % of its old value and the peak stays
    // at 5 ms.
    stats.update (1.0, 48000.0, 480);
    EXPECT_DOUBLE_EQ (stats.loadPercent.load(), 0.5 * 0.99 + 10.0 * 0.01);
    EXPECT_DOUBLE_EQ (stats.averageMs.load(), 0.05 * 0.99 + 0.01);
    EXPECT_DOUBLE_EQ (stats.peakMs.load(), 5.0);
    EXPECT_EQ (stats.blockCount.load(), 2);
}

TEST (ProcessingLoadStats, BlockWithoutRateOrSamplesLeavesLoadFinite)
{
    ProcessingLoadStats stats;
    stats.update (1.0, 0.0, 480);
    stats.update (1.0, 48000.0, 0);
    EXPECT_EQ (stats.loadPercent.load(), 0.0);
    EXPECT_EQ (stats.blockCount.load(), 2);

    stats.clear();
    EXPECT_EQ (stats.peakMs.load(), 0.0);
    EXPECT_EQ (stats.averageMs.load(), 0.0);
    EXPECT_EQ (stats.blockCount.load(), 0);
}

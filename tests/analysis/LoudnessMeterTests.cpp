#include "LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (LoudnessMeter, StereoSineAtMinus20dBFSReadsMinus20Lufs)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    std::vector<float> sine (48000 * 5);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.1f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) i / 48000.0);
    meter.process (sine.data(), sine.data(), (int) sine.size());
    EXPECT_NEAR (meter.getMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getShortTermLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getIntegratedLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getRmsDb(), -23.01, 0.01);
    EXPECT_NEAR (meter.getPeakDb(), -20.0, 0.01);
}

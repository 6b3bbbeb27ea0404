#pragma once

#include "analysis/ISmoothingStrategy.h"

/** Leaves the spectrum as it is (smoothing mode 0). */
class NoSmoothingStrategy final : public ISmoothingStrategy
{
public:
    void prepare (int, double, int, std::vector<BinRange>&) override {}

    void apply (std::vector<float>&, const std::vector<BinRange>&, std::vector<float>&,
                std::vector<float>&) noexcept override
    {
    }
};

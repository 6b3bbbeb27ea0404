#include "reference/WholeFileLoudness.h"

#include <algorithm>
#include <cmath>

namespace
{
// BS.1770: loudness = 10 log10 (power) - 0.691; gates at -70 LUFS and 10 LU below the
// absolute-gated mean.
constexpr double wholeFileLoudnessLoudnessOffset = -0.691;
constexpr double relativeGateFactor = 0.1;
const double wholeFileLoudnessAbsoluteGatePower = std::pow (10.0, (-70.0 - wholeFileLoudnessLoudnessOffset) / 10.0);

double powerOfLoudness (float lufs)
{
    return lufs > LoudnessMeter::silenceDb ? std::pow (10.0, (lufs - wholeFileLoudnessLoudnessOffset) / 10.0) : 0.0;
}

/** Mean power of the blocks at or above the gate, and how many there are. */
std::pair<double, int> gatedMean (const std::vector<float>& powers, double gate)
{
    double sum = 0.0;
    int count = 0;
    for (const auto power : powers)
    {
        if (power >= gate)
        {
            sum += power;
            ++count;
        }
    }
    return {count > 0 ? sum / count : 0.0, count};
}
} // namespace

void WholeFileLoudness::prepare (double sampleRate)
{
    meter.prepare (sampleRate);
    blockSize = meter.getBlockSize();
    samplesInBlock = 0;
    completedBlocks = 0;
    blockPowers.clear();
}

void WholeFileLoudness::process (const float* left, const float* right, int numSamples)
{
    // Fed up to each 100 ms block boundary, so that the meter's momentary value can be read
    // right after every block it completes.
    int done = 0;
    while (done < numSamples)
    {
        const auto count = std::min (numSamples - done, blockSize - samplesInBlock);
        meter.process (left + done, right != nullptr ? right + done : nullptr, count);
        done += count;
        samplesInBlock += count;

        if (samplesInBlock == blockSize)
        {
            samplesInBlock = 0;
            takeGatingBlock();
        }
    }
}

void WholeFileLoudness::takeGatingBlock()
{
    // The meter's momentary window spans fewer than four blocks until the fourth is complete.
    if (++completedBlocks >= LoudnessMeter::momentaryBlocks)
        blockPowers.push_back ((float) powerOfLoudness (meter.getMomentaryLufs()));
}

float WholeFileLoudness::getIntegratedLufs() const
{
    const auto [absoluteMean, absoluteCount] = gatedMean (blockPowers, wholeFileLoudnessAbsoluteGatePower);
    if (absoluteCount == 0)
        return LoudnessMeter::silenceDb;

    const auto relativeGate = std::max (absoluteMean * relativeGateFactor, wholeFileLoudnessAbsoluteGatePower);
    const auto [mean, count] = gatedMean (blockPowers, relativeGate);
    const auto power = count > 0 ? mean : absoluteMean;
    return (float) (10.0 * std::log10 (power) + wholeFileLoudnessLoudnessOffset);
}

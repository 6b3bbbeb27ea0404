#pragma once

/** The unit in which the loudness panel shows its level bar and its four loudness rows;
    stored as the int setting "lufsUnit". */
enum class LoudnessUnit
{
    lufs = 0, ///< absolute K-weighted loudness
    lu = 1,   ///< loudness relative to the user's target
    dbfs = 2  ///< unweighted RMS
};

/** Stored values outside 0..2 read as LUFS. */
constexpr LoudnessUnit loudnessUnitFromInt (int value) noexcept
{
    return value == 1 ? LoudnessUnit::lu : (value == 2 ? LoudnessUnit::dbfs : LoudnessUnit::lufs);
}

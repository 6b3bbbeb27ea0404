#pragma once

/** What the stereo metering panel draws in its plot square; stored as the int setting
    "goniometerMode". */
enum class GoniometerMode
{
    lissajous = 0, ///< the persistent mid/side trace
    polar = 1      ///< the smoothed histogram of the stereo angle
};

/** Any stored value other than 1 reads as Lissajous. */
constexpr GoniometerMode goniometerModeFromInt (int value) noexcept
{
    return value == 1 ? GoniometerMode::polar : GoniometerMode::lissajous;
}

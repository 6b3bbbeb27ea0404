#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Conversions between decibels and linear gain with the product's floor: -100 dB stands for
    silence, so a gain of 0 (or below) reads -100 dB and -100 dB or less gives a gain of 0. Any
    thread; the audio thread may call them (no allocation, no locks). */
namespace Level
{
/** The level that stands for silence, dB. */
inline constexpr float silenceDb = -100.0f;

/** Linear gain of a level in dB; 0 at or below silenceDb (and for NaN). */
template <typename Type> Type gainFromDb (Type db) noexcept
{
    return juce::Decibels::decibelsToGain (db, static_cast<Type> (silenceDb));
}

/** Level in dB of a linear gain or magnitude, never below silenceDb; silenceDb for 0, negative or NaN. */
template <typename Type> Type dbFromGain (Type gain) noexcept
{
    return juce::Decibels::gainToDecibels (gain, static_cast<Type> (silenceDb));
}
} // namespace Level

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

/** Small signal generators and level probes shared by the tests. */
namespace TestSignals
{
/** Fills every channel with the same sine, starting at phase 0 at sample `startSample`. */
inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float amplitude,
                      int64_t startSample = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency *
                           static_cast<double> (startSample + i) / sampleRate;
        const auto value = amplitude * static_cast<float> (std::sin (phase));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample (ch, i, value);
    }
}

inline juce::AudioBuffer<float> makeSine (int channels, int samples, double frequency, double sampleRate,
                                          float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    fillSine (buffer, frequency, sampleRate, amplitude);
    return buffer;
}

/** Every channel holds `value` throughout (DC; 0 for silence). */
inline juce::AudioBuffer<float> makeConstant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

/** Linear gain of a level in dB, computed here rather than by the code under test. */
inline float gainOfDb (double db)
{
    return static_cast<float> (std::pow (10.0, db / 20.0));
}

/** Uniform white noise in [-amplitude, amplitude], repeatable from the seed. */
inline juce::AudioBuffer<float> makeNoise (int channels, int samples, int64_t seed, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

inline float rmsDb (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int num = -1)
{
    if (num < 0)
        num = buffer.getNumSamples() - start;
    return juce::Decibels::gainToDecibels (buffer.getRMSLevel (channel, start, num), -200.0f);
}

inline float peakDb (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int num = -1)
{
    if (num < 0)
        num = buffer.getNumSamples() - start;
    return juce::Decibels::gainToDecibels (buffer.getMagnitude (channel, start, num), -200.0f);
}

inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace TestSignals

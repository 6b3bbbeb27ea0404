#pragma once

#include "reference/LoopBuffer.h"
#include "reference/ReferenceTrackInfo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <optional>

/** The two jobs of the reference loader, as plain functions of a file: the loader's thread
    runs them, and tests and benchmarks call them directly.

    Both stream the file in chunks of `chunkFrames` and ask `shouldStop` before every chunk
    and during every read; once it answers true they give up and return nothing. Neither
    logs nor throws. Any one thread at a time per format manager.
*/
namespace ReferenceFileWork
{
using StopCheck = std::function<bool()>;

/** Frames read per step. */
constexpr int chunkFrames = 32768;
/** Longest loop, seconds. */
constexpr double maxLoopSeconds = 60.0;

/** Reads the file once from start to end: rate, channels, length, whole-file integrated
    loudness and the 2048-bin overview of (left + right) / 2. A failure is an outcome too
    (`ok` false, `error` set); nothing (nullopt) only when `shouldStop` stopped it. */
std::optional<ReferenceTrackInfo> analyse (juce::AudioFormatManager& formats, const juce::String& path,
                                           const StopCheck& shouldStop);

/** Cuts the window [start, end) seconds of an analysed file as stereo, resampled to the
    target rate (0 or less, or above the highest host rate: the file's own). The window is
    clamped to the file and to `maxLoopSeconds`; an empty window, an unreadable file or a
    stop give null. Non-finite samples become silence. */
std::unique_ptr<LoopBuffer> cutLoop (juce::AudioFormatManager& formats, const ReferenceTrackInfo& file,
                                     double startSeconds, double endSeconds, double targetSampleRate,
                                     const StopCheck& shouldStop);
} // namespace ReferenceFileWork

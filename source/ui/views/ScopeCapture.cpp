#include "ui/views/ScopeCapture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double minTempoBpm = 20.0;
constexpr double tempoResolution = 0.01;
constexpr int channelModeTonalTransient = 2;

/** a mod m in 0..m-1 for any sign of a (m > 0). */
int wrapIndex (long long a, int m) noexcept
{
    const auto r = a % m;
    return static_cast<int> (r < 0 ? r + m : r);
}
} // namespace

ScopeCapture::ScopeCapture() : colourFrame (static_cast<size_t> (SpectralColourEngine::fftSize), 0.0f)
{
    updateWindow();
}

//==============================================================================
bool ScopeCapture::process (const Input& input)
{
    const auto sr = input.sampleRate;
    const auto n = input.main.size;
    if (!(sr > 0.0) || n <= 0 || input.main.left == nullptr || input.main.right == nullptr)
        return false;

    const auto windowSamples = static_cast<double> (windowMs) * sr / 1000.0;
    if (!(windowSamples > 0.0))
        return false;

    if (samplesSinceReset < n)
        samplesSinceReset += input.numNew;

    // One history is the longest window, whatever the tempo and division ask for.
    const auto length = static_cast<int> (std::min (static_cast<double> (n), windowSamples));
    const auto resized = length != captureLength;
    if (resized)
        resizeCapture (length);

    if (captureLength <= 0 || input.numNew <= 0)
        return resized;

    if (syncMode == hostSync && input.transport.playing)
    {
        hasPlayed = true;
        captureHostSynced (input);
    }
    else if (syncMode == hostSync && hasPlayed)
    {
        // Stopped after playing: the window is held as playback left it.
    }
    else
    {
        captureFreeRunning (input);
    }

    return resized;
}

void ScopeCapture::resizeCapture (int length)
{
    captureLength = length;
    for (auto* buffer : {&capturePrimary, &captureSecondary, &ghostCapturePrimary, &ghostCaptureSecondary,
                         &huePrimary, &hueSecondary})
        buffer->assign (static_cast<size_t> (std::max (0, length)), 0.0f);

    writePosition = drawnExtent = loopStartPosition = loopLengthSamples = hueProgress = 0;
    hasCapturedPpq = false;
}

void ScopeCapture::captureHostSynced (const Input& input)
{
    const auto& transport = input.transport;
    const auto sr = input.sampleRate;
    const auto L = captureLength;
    const auto samplesPerBeat = 60.0 * sr / tempoBpm;

    const auto p =
        std::clamp (static_cast<int> (phaseInWindow (transport.ppqPosition) * samplesPerBeat), 0, L);
    const auto end = std::min (samplesSinceReset, p);

    loopStartPosition = loopLengthSamples = 0;
    if (transport.hasLoop())
    {
        // Compared in double first: a host loop of any length must not overflow the int.
        const auto loopSamples = transport.loopLengthPpq * samplesPerBeat;
        if (loopSamples < static_cast<double> (L) && static_cast<int> (loopSamples) > 0)
        {
            loopLengthSamples = static_cast<int> (loopSamples);
            loopStartPosition =
                std::min (static_cast<int> (phaseInWindow (transport.loopStartPpq) * samplesPerBeat), L - 1);
        }
    }

    const auto stepBackTolerance = std::max (64, static_cast<int> (0.01 * sr));
    const auto jumpedBack =
        hasCapturedPpq && transport.ppqPosition < lastCapturedPpq - stepBackTolerance / samplesPerBeat;
    lastCapturedPpq = transport.ppqPosition;
    hasCapturedPpq = true;

    const auto t = writePosition;
    writePosition = end;
    auto from = end;
    auto tailFrom = L; // on a wrap: the end of the window that the samples before the wrap fill

    if (end > t)
    {
        from = t;
    }
    else if (t - end <= stepBackTolerance)
    {
        writePosition = t; // a small step back: keep writing where we were
    }
    else
    {
        // The window wrapped. In the tonal/transient mode a stale pass would read as
        // transients, so that picture starts empty; the others overwrite it column by column.
        if (channelMode == channelModeTonalTransient)
        {
            if (onPictureCleared)
                onPictureCleared();
            drawnExtent = 0;
        }
        from = 0;

        // The samples of this tick that came before the wrap belong at the end of the window,
        // or that stretch would show the previous pass (or nothing, on the first one).
        if (!jumpedBack)
            tailFrom = std::max (t, L - std::max (0, input.numNew - end));
    }

    // After a jump back (host loop or relocation) only the samples of this tick are known to
    // belong before the new play position; older history was played elsewhere in the window,
    // and what the earlier pass captured there stays.
    if (jumpedBack)
        from = std::max (from, end - input.numNew);

    if (tailFrom < L)
    {
        captureSynced (input, tailFrom, L, end + L);
        if (channelMode != channelModeTonalTransient)
            drawnExtent = L;
    }
    if (from < end)
        captureSynced (input, from, end, end);
    drawnExtent = std::max (drawnExtent, writePosition);

    blankOutsideLoop();

    // Colours up to the write position: after a small step back nothing was written, and
    // nothing needs colouring. After a jump back only this tick's samples are new.
    if (input.spectralColouring && writePosition >= 1)
        colourHostSynced (writePosition, jumpedBack ? from : 0, tailFrom, sr);
}

void ScopeCapture::captureSynced (const Input& input, int from, int to, int newestOffset)
{
    // Position p takes the history sample (newestOffset - p) samples before the write position,
    // for the live signal and the reference alike.
    const auto count = to - from;
    fill (input.main, from, count,
          wrapIndex (static_cast<long long> (input.main.writePos) - newestOffset + from, input.main.size));

    const auto g = input.ghost.size;
    if (input.captureGhost && g >= 1)
        captureGhost (input.ghost, from, count,
                      wrapIndex (static_cast<long long> (input.ghost.writePos) - newestOffset + from, g));

    notifyWritten (from, to);
}

void ScopeCapture::captureFreeRunning (const Input& input)
{
    loopStartPosition = loopLengthSamples = 0;

    const auto L = captureLength;
    const auto h = std::min (L, input.numNew);
    const auto w0 = writePosition;

    fill (input.main, w0, h, wrapIndex (static_cast<long long> (input.main.writePos) - h, input.main.size));
    writePosition = (w0 + h) % L;

    const auto g = input.ghost.size;
    if (input.captureGhost && g >= 1)
        captureGhost (input.ghost, w0, h, wrapIndex (static_cast<long long> (input.ghost.writePos) - h, g));

    if (w0 < writePosition)
    {
        notifyWritten (w0, writePosition);
        drawnExtent = std::max (drawnExtent, writePosition);
    }
    else if (writePosition < w0)
    {
        notifyWritten (w0, L);
        notifyWritten (0, writePosition);
        drawnExtent = L;
    }
    else
    {
        notifyWritten (0, L); // the whole window was rewritten in one tick
        drawnExtent = L;
    }

    if (input.spectralColouring)
        colourFreeRunning (w0, h, input.sampleRate);
}

void ScopeCapture::fill (const ScopeHistory& history, int position, int count, int historyIndex)
{
    const auto L = captureLength;
    const auto n = history.size;
    auto p = wrapIndex (position, L);
    auto k = wrapIndex (historyIndex, n);

    for (int i = 0; i < count; ++i)
    {
        splitScopeSample (envelope, channelMode, history.left[k], history.right[k],
                          capturePrimary[(size_t) p], captureSecondary[(size_t) p]);
        if (++p == L)
            p = 0;
        if (++k == n)
            k = 0;
    }
}

void ScopeCapture::captureGhost (const ScopeHistory& ghost, int position, int count, int ghostIndex)
{
    const auto L = captureLength;
    const auto g = ghost.size;
    if (count <= 0 || L <= 0 || g <= 0 || ghost.left == nullptr || ghost.right == nullptr)
        return;

    auto p = wrapIndex (position, L);
    auto q = wrapIndex (ghostIndex, g);
    for (int i = 0; i < count; ++i)
    {
        splitScopeSample (ghostEnvelope, channelMode, ghost.left[q], ghost.right[q],
                          ghostCapturePrimary[(size_t) p], ghostCaptureSecondary[(size_t) p]);
        if (++p == L)
            p = 0;
        if (++q == g)
            q = 0;
    }
}

void ScopeCapture::blankOutsideLoop()
{
    const auto L = captureLength;
    if (loopLengthSamples <= 0 || loopLengthSamples >= L)
        return;

    const auto loopEnd = loopStartPosition + loopLengthSamples;
    if (loopEnd > L)
    {
        notifyCleared (loopEnd - L, loopStartPosition);
    }
    else
    {
        notifyCleared (0, loopStartPosition);
        notifyCleared (loopEnd, L);
    }
}

void ScopeCapture::colourHostSynced (int end, int restartAt, int tailFrom, double sampleRate)
{
    // Positions before `restartAt` keep the colours of the samples they still hold; colouring
    // them again would cost two transforms per 512 positions of the window in a single tick.
    if (hueProgress > end)
    {
        colourRange (tailFrom, captureLength, end - 1, sampleRate);
        hueProgress = restartAt;
    }
    else
    {
        hueProgress = std::max (hueProgress, restartAt);
    }

    colourRange (hueProgress, end, end - 1, sampleRate);
    hueProgress = std::max (hueProgress, end);
}

void ScopeCapture::colourRange (int from, int to, int newest, double sampleRate)
{
    for (auto chunkStart = from; chunkStart < to;)
    {
        const auto chunkEnd = std::min (to, chunkStart + colourChunk);
        const auto centre = (chunkStart + chunkEnd) / 2;
        const auto primaryPosition = colourPositionAt (capturePrimary, newest, centre, sampleRate);
        const auto secondaryPosition = colourPositionAt (captureSecondary, newest, centre, sampleRate);
        std::fill (huePrimary.begin() + chunkStart, huePrimary.begin() + chunkEnd, primaryPosition);
        std::fill (hueSecondary.begin() + chunkStart, hueSecondary.begin() + chunkEnd, secondaryPosition);
        chunkStart = chunkEnd;
    }
}

void ScopeCapture::colourFreeRunning (int from, int count, double sampleRate)
{
    const auto L = captureLength;
    const auto newest = wrapIndex (writePosition - 1, L);
    auto f = from;
    for (auto remaining = count; remaining > 0;)
    {
        const auto chunk = std::min (remaining, colourChunk);
        const auto centre = (f + chunk / 2) % L;
        const auto primaryPosition = colourPositionAt (capturePrimary, newest, centre, sampleRate);
        const auto secondaryPosition = colourPositionAt (captureSecondary, newest, centre, sampleRate);
        for (int k = 0; k < chunk; ++k)
        {
            const auto p = static_cast<size_t> ((f + k) % L);
            huePrimary[p] = primaryPosition;
            hueSecondary[p] = secondaryPosition;
        }
        f = (f + chunk) % L;
        remaining -= chunk;
    }
}

float ScopeCapture::colourPositionAt (const std::vector<float>& buffer, int newest, int centre,
                                      double sampleRate)
{
    // The frame is read back in time from the newest sample, around the wrap of the window,
    // and ends no later than the newest sample: what lies beyond it in the buffer is an
    // older pass (or nothing yet), and a frame cut off there would splatter a low tone
    // across the whole spectrum.
    constexpr int size = SpectralColourEngine::fftSize;
    const auto L = captureLength;
    const auto centreAge = wrapIndex (newest - centre, L);
    const auto lastAge = std::max (0, centreAge - (size / 2 - 1));

    for (int j = 0; j < size; ++j)
    {
        const auto age = lastAge + (size - 1 - j);
        colourFrame[static_cast<size_t> (j)] =
            age < L ? buffer[static_cast<size_t> (wrapIndex (newest - age, L))] : 0.0f;
    }
    return spectralEngine.colourPosition (colourFrame.data(), size, size / 2, sampleRate);
}

void ScopeCapture::notifyWritten (int from, int to)
{
    if (from < to && onColumnsWritten)
        onColumnsWritten (from, to);
}

void ScopeCapture::notifyCleared (int from, int to)
{
    if (from < to && onColumnsCleared)
        onColumnsCleared (from, to);
}

//==============================================================================
bool ScopeCapture::setTempo (double bpm)
{
    if (!std::isfinite (bpm))
        return false;

    bpm = std::max (bpm, minTempoBpm);
    if (std::abs (bpm - tempoBpm) < tempoResolution)
        return false;

    tempoBpm = bpm;
    updateWindow();
    return true;
}

void ScopeCapture::setTimeDivision (int division)
{
    timeDivision = std::clamp (division, 0, numTimeDivisions - 1);
    if (syncMode == hostSync)
    {
        updateWindow();
        resetCapture();
    }
}

bool ScopeCapture::setSyncMode (int mode)
{
    mode = mode == freeRunning ? freeRunning : hostSync;
    if (mode == syncMode)
        return false;

    syncMode = mode;
    hasPlayed = false;
    updateWindow();
    resetCapture();
    return true;
}

bool ScopeCapture::setFreeWindow (int index)
{
    index = std::clamp (index, 0, numFreeWindows - 1);
    if (index == freeWindow)
        return false;

    freeWindow = index;
    if (syncMode == freeRunning)
    {
        updateWindow();
        resetCapture();
    }
    return true;
}

bool ScopeCapture::setTimeOffset (double beats, double sampleRate)
{
    auto a = std::isfinite (beats) ? std::fmod (beats, maxTimeOffsetBeats) : 0.0;
    if (a < 0.0)
        a += maxTimeOffsetBeats;
    if (a >= maxTimeOffsetBeats || a == 0.0) // a tiny negative rounds up to 32; -0 becomes 0
        a = 0.0;

    if (a == timeOffsetBeats)
        return false;

    const auto L = captureLength;
    if (syncMode == hostSync && L > 0 && sampleRate > 0.0 && tempoBpm > 0.0)
    {
        const auto beatsInWindow = getWindowBeats();
        auto delta = std::fmod (a - timeOffsetBeats, beatsInWindow);
        if (delta < 0.0)
            delta += beatsInWindow;

        const auto samplesPerBeat = 60.0 * sampleRate / tempoBpm;
        const auto requested = static_cast<int> (static_cast<double> (windowMs) * sampleRate / 1000.0);
        if (requested > L)
        {
            // Only the start of the window is captured: the positions move round the whole
            // window, not round the captured part.
            const auto windowSamples = std::llround (beatsInWindow * samplesPerBeat);
            const auto shift = std::llround (delta * samplesPerBeat) % windowSamples;
            if (shift != 0)
                shiftCapturedPart (shift, windowSamples);
        }
        else if (const auto shift = wrapIndex (std::llround (delta * samplesPerBeat), L); shift != 0)
        {
            rotateCapture (shift);
        }
    }

    timeOffsetBeats = a;
    return true;
}

void ScopeCapture::rotateCapture (int shift)
{
    const auto L = captureLength;
    for (auto* buffer : {&capturePrimary, &captureSecondary, &ghostCapturePrimary, &ghostCaptureSecondary,
                         &huePrimary, &hueSecondary})
        if (static_cast<int> (buffer->size()) == L)
            std::rotate (buffer->begin(), buffer->begin() + shift, buffer->end());

    writePosition = wrapIndex (writePosition - shift, L);
    loopStartPosition = wrapIndex (loopStartPosition - shift, L);
    if (drawnExtent > 0)
        drawnExtent = L;
    // The colour positions moved with their samples: only what comes after the cursor is new.
    hueProgress = writePosition;
}

void ScopeCapture::shiftCapturedPart (long long shift, long long windowSamples)
{
    // Position p takes what position (p + shift) mod windowSamples held; positions that
    // come from the part of the window that was never captured are silent.
    const auto L = captureLength;
    const auto wrapped = shift + L - windowSamples; // old positions [0, wrapped) land at the end
    for (auto* buffer : {&capturePrimary, &captureSecondary, &ghostCapturePrimary, &ghostCaptureSecondary,
                         &huePrimary, &hueSecondary})
    {
        if (static_cast<int> (buffer->size()) != L)
            continue;

        const auto begin = buffer->begin(), end = buffer->end();
        if (shift < L)
        {
            std::rotate (begin, begin + shift, end);
            const auto front = begin + (L - shift);
            if (wrapped > 0)
                std::rotate (front, front + wrapped, end);
            std::fill (front, end - std::max (0LL, wrapped), 0.0f);
        }
        else if (wrapped > 0)
        {
            std::rotate (begin, begin + wrapped, end);
            std::fill (begin, end - wrapped, 0.0f);
        }
        else
        {
            std::fill (begin, end, 0.0f);
        }
    }

    const auto move = [&] (int position)
    {
        auto moved = position - shift;
        if (moved < 0)
            moved += windowSamples;
        return static_cast<int> (std::min<long long> (moved, L));
    };
    writePosition = move (writePosition);
    loopStartPosition = std::min (move (loopStartPosition), L - 1);
    if (drawnExtent > 0)
        drawnExtent = L;
    hueProgress = writePosition;
}

void ScopeCapture::setChannelMode (int mode)
{
    channelMode = (mode >= 1 && mode <= 3) ? mode : 0;
    envelope = {};
    ghostEnvelope = {};
}

double ScopeCapture::getWindowBeats() const noexcept
{
    return windowBeatsByDivision[static_cast<size_t> (timeDivision)];
}

float ScopeCapture::getShownWindowMs (double sampleRate, int historySize) const noexcept
{
    if (!(sampleRate > 0.0) || historySize <= 0)
        return windowMs;

    return static_cast<float> (std::min (static_cast<double> (windowMs), historySize * 1000.0 / sampleRate));
}

void ScopeCapture::updateWindow()
{
    if (syncMode == freeRunning)
        windowMs = freeWindowMsByIndex[static_cast<size_t> (freeWindow)];
    else
        windowMs = static_cast<float> (60000.0 / tempoBpm) * static_cast<float> (getWindowBeats());
}

void ScopeCapture::resetCapture()
{
    for (auto* buffer : {&capturePrimary, &captureSecondary, &ghostCapturePrimary, &ghostCaptureSecondary,
                         &huePrimary, &hueSecondary})
        std::fill (buffer->begin(), buffer->end(), 0.0f);

    hueProgress = writePosition = drawnExtent = loopStartPosition = loopLengthSamples = samplesSinceReset = 0;
    hasCapturedPpq = false;

    if (onPictureCleared)
        onPictureCleared();
}

void ScopeCapture::resetPositions()
{
    writePosition = drawnExtent = loopStartPosition = loopLengthSamples = 0;
    hasCapturedPpq = false;
}

double ScopeCapture::phaseInWindow (double ppq) const noexcept
{
    const auto beatsInWindow = getWindowBeats();
    auto phase = std::fmod (ppq - timeOffsetBeats, beatsInWindow);
    if (phase < 0.0)
        phase += beatsInWindow;
    return phase >= beatsInWindow ? 0.0 : phase; // a tiny negative can round up to the length
}

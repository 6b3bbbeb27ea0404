#pragma once

#include "ui/views/ScopeChannelSplit.h"
#include "ui/views/ScopeTransport.h"
#include "ui/views/SpectralColourEngine.h"

#include <array>
#include <functional>
#include <vector>

/** Read access to a history ring of the sample queue: `size` samples per channel, the
    oldest at `writePos`, the newest just before it (cyclically). */
struct ScopeHistory
{
    const float* left = nullptr;
    const float* right = nullptr;
    int size = 0;
    int writePos = 0;
};

/** The oscilloscope's time window: which sample of the history lands at which position of
    the captured window, in free-running mode (a circular sweep of a fixed length) or locked
    to the host's tempo and play position (every sample at the position its beat phase
    gives, so repeated bars overwrite each other in place).

    It owns the captured traces of the live and the reference signal, their spectral colour
    positions and the window settings, and reports through its callbacks which positions
    must be drawn or blanked; it draws nothing itself. Message thread.
*/
class ScopeCapture
{
public:
    static constexpr int hostSync = 0;
    static constexpr int freeRunning = 1;
    static constexpr int numTimeDivisions = 8;
    static constexpr int numFreeWindows = 6;
    static constexpr double maxTimeOffsetBeats = 32.0;
    /** Positions that share one spectral colour, computed from a frame of 2048 samples around
        their middle that ends no later than the newest sample. */
    static constexpr int colourChunk = 512;

    /** Window length in beats by time division ("1/16" .. "8bar"; a bar is four beats). */
    static constexpr std::array<double, numTimeDivisions> windowBeatsByDivision {0.25, 0.5, 1.0,  2.0,
                                                                                 4.0,  8.0, 16.0, 32.0};
    /** Free-running window length in ms by index ("200ms" .. "10s"). */
    static constexpr std::array<float, numFreeWindows> freeWindowMsByIndex {200.0f,  500.0f,  1000.0f,
                                                                            2000.0f, 5000.0f, 10000.0f};

    /** What one tick of the timer hands to `process`. */
    struct Input
    {
        ScopeHistory main;
        ScopeHistory ghost;        ///< size 0 when there is no reference history
        bool captureGhost = false; ///< the reference trace is shown and a reference is present
        bool spectralColouring = false;
        int numNew = 0; ///< samples moved into the main history this tick
        double sampleRate = 0.0;
        ScopeTransport::State transport;
    };

    /** Positions [from, to) hold new samples and must be drawn. */
    std::function<void (int from, int to)> onColumnsWritten;
    /** The picture of positions [from, to) must be blanked (the samples stay). */
    std::function<void (int from, int to)> onColumnsCleared;
    /** The whole picture must be blanked. */
    std::function<void()> onPictureCleared;

    ScopeCapture();

    /** Captures the samples of one tick. Returns true when the window length in samples
        changed, which empties the capture and needs the whole picture drawn again. */
    bool process (const Input& input);

    //==============================================================================
    /** Host tempo; raised to 20 bpm, ignored when not finite or within 0.01 of the current
        one. Returns true when it was taken (the window follows; the capture is not reset). */
    bool setTempo (double bpm);
    double getTempo() const noexcept { return tempoBpm; }

    /** Clamped to 0..7; in host sync the window follows and the capture restarts. */
    void setTimeDivision (int division);
    int getTimeDivision() const noexcept { return timeDivision; }

    /** 1 free, anything else host sync; returns false (and does nothing) when unchanged.
        A change restarts the capture and forgets that the host has played. */
    bool setSyncMode (int mode);
    int getSyncMode() const noexcept { return syncMode; }

    /** Clamped to 0..5; returns false when unchanged. In free mode the window follows and
        the capture restarts. */
    bool setFreeWindow (int index);
    int getFreeWindow() const noexcept { return freeWindow; }

    /** Start of the host-synced window in beats, wrapped into [0, 32); a non-finite value
        gives 0. In host sync with a capture the captured samples and their colours move
        with it, so the picture moves at once (round the whole window when only its start is
        captured). Returns false when the value did not change. */
    bool setTimeOffset (double beats, double sampleRate);
    double getTimeOffset() const noexcept { return timeOffsetBeats; }

    /** 1, 2 and 3 are kept, anything else becomes 0; the split envelopes restart. The
        captured samples are not recomputed. */
    void setChannelMode (int mode);
    int getChannelMode() const noexcept { return channelMode; }

    /** Requested window length in ms (free length, or beats at the tempo). */
    float getWindowMs() const noexcept { return windowMs; }
    /** Window length in beats of the current time division. */
    double getWindowBeats() const noexcept;
    /** The window length in ms that a history of `historySize` samples can hold at the rate:
        the requested length, capped to one history. This is the span the picture shows. */
    float getShownWindowMs (double sampleRate, int historySize) const noexcept;

    /** Recomputes `windowMs` from the sync mode, division, free window and tempo. */
    void updateWindow();
    /** Zeroes the captured window (keeping its length), restarts the positions and the
        count of samples since the reset, and blanks the picture. */
    void resetCapture();
    /** Restarts the positions only (the view was resized and draws everything again). */
    void resetPositions();

    //==============================================================================
    int getCaptureLength() const noexcept { return captureLength; }
    int getWritePosition() const noexcept { return writePosition; }
    int getDrawnExtent() const noexcept { return drawnExtent; }
    int getLoopStartPosition() const noexcept { return loopStartPosition; }
    int getLoopLengthSamples() const noexcept { return loopLengthSamples; }
    int getSamplesSinceReset() const noexcept { return samplesSinceReset; }
    bool hasHostPlayed() const noexcept { return hasPlayed; }

    const std::vector<float>& getPrimary() const noexcept { return capturePrimary; }
    const std::vector<float>& getSecondary() const noexcept { return captureSecondary; }
    const std::vector<float>& getGhostPrimary() const noexcept { return ghostCapturePrimary; }
    const std::vector<float>& getGhostSecondary() const noexcept { return ghostCaptureSecondary; }
    const std::vector<float>& getHuePrimary() const noexcept { return huePrimary; }
    const std::vector<float>& getHueSecondary() const noexcept { return hueSecondary; }
    const ScopeEnvelope& getEnvelope() const noexcept { return envelope; }

    /** Beats into the window of a play position: (x - offset) mod window beats, >= 0. */
    double phaseInWindow (double ppq) const noexcept;

private:
    void resizeCapture (int length);
    void captureHostSynced (const Input& input);
    void captureFreeRunning (const Input& input);
    void fill (const ScopeHistory& history, int position, int count, int historyIndex);
    void captureGhost (const ScopeHistory& ghost, int position, int count, int ghostIndex);
    void blankOutsideLoop();
    void captureSynced (const Input& input, int from, int to, int newestOffset);
    void colourHostSynced (int end, int restartAt, int tailFrom, double sampleRate);
    void colourRange (int from, int to, int newest, double sampleRate);
    void colourFreeRunning (int from, int count, double sampleRate);
    float colourPositionAt (const std::vector<float>& buffer, int newest, int centre, double sampleRate);
    void rotateCapture (int shift);
    void shiftCapturedPart (long long shift, long long windowSamples);
    void notifyWritten (int from, int to);
    void notifyCleared (int from, int to);

    double tempoBpm = 120.0;
    int timeDivision = 2;
    int syncMode = hostSync;
    int freeWindow = 1;
    float windowMs = 500.0f;
    double timeOffsetBeats = 0.0;
    int channelMode = 0;

    std::vector<float> capturePrimary, captureSecondary;
    std::vector<float> ghostCapturePrimary, ghostCaptureSecondary;
    std::vector<float> huePrimary, hueSecondary;
    int captureLength = 0;
    int hueProgress = 0;
    int writePosition = 0;
    int drawnExtent = 0;
    int loopStartPosition = 0;
    int loopLengthSamples = 0;
    int samplesSinceReset = 2147483647; // a new view counts as settled: phase-aligned at once
    bool hasPlayed = false;

    // The play position of the last host-synced capture, to tell a jump back (loop or
    // relocation) from the window's own wrap.
    double lastCapturedPpq = 0.0;
    bool hasCapturedPpq = false;

    ScopeEnvelope envelope, ghostEnvelope;
    SpectralColourEngine spectralEngine;
    std::vector<float> colourFrame; // one transform's worth, read out of the circular window
};

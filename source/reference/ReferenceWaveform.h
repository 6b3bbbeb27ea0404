#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The strip in the middle of the reference panel: the whole reference file as a min/max
    overview, the loop window that plays, the play position, and mouse editing of the loop
    (drag it, drag either edge, click elsewhere to move it there). While nothing is loaded it
    shows a one-line message and a click asks to browse.

    It holds no audio: the panel gives it the overview, the file length and the play
    position, and hears about loop edits through `onLoopChanged`. Message thread.
*/
class ReferenceWaveform : public juce::Component
{
public:
    /** No drag, moving the loop, dragging its start edge, dragging its end edge. */
    enum DragMode
    {
        noDrag = 0,
        moveLoop = 1,
        startEdge = 2,
        endEdge = 3
    };

    /** Pixels either side of a loop edge that grab the edge. */
    static constexpr float edgeGrabPixels = 6.0f;
    /** Longest loop, seconds. */
    static constexpr double maxLoopSeconds = 60.0;

    ReferenceWaveform();

    /** Told about every loop change (start, end in seconds); finished is true for a click and
        at the end of a drag, false for each drag step. */
    std::function<void (double start, double end, bool finished)> onLoopChanged;

    /** A click while nothing is loaded. */
    std::function<void()> onBrowse;

    /** Replaces the overview (per-bin minima and maxima, -1..1) and the file length in
        seconds; empty vectors and 0 show nothing. Repaints. */
    void setOverview (std::vector<float> minima, std::vector<float> maxima, double lengthSeconds);

    /** The text shown while there is no overview. Repaints. */
    void setMessage (const juce::String& text);

    /** Play position in file seconds (negative hides it); moves under 1e-4 s are ignored. */
    void setPlayheadSeconds (double seconds);

    /** Sets the loop clamped to the file (at least min (length, 1) s, at most 60 s) and tells
        `onLoopChanged`, unless nothing moved and the change is not finished. Does nothing
        while no file length is known. */
    void setLoop (double start, double end, bool finished);

    /** Stores the window exactly as given, without clamping or telling anyone. Repaints. */
    void setLoopRange (double start, double end);

    /** Which part of the loop an x position grabs: `startEdge`, `endEdge`, `moveLoop` inside,
        `noDrag` outside. The start edge wins when both edges are in reach. */
    int hitTestLoop (float x) const;

    /** File seconds to x (0 while no length is known). */
    float timeToX (double seconds) const;

    /** x to file seconds, clamped to the file (0 while no length or width). */
    double xToTime (float x) const;

    double getLoopStart() const noexcept { return loopStart; }
    double getLoopEnd() const noexcept { return loopEnd; }
    double getLengthSeconds() const noexcept { return lengthSeconds; }
    double getPlayheadSeconds() const noexcept { return playheadSeconds; }
    const juce::String& getMessage() const noexcept { return message; }
    int getDragMode() const noexcept { return dragMode; }

    /** A file is shown: an overview and a length. */
    bool isShowingFile() const noexcept { return lengthSeconds > 0.0 && !overviewMin.empty(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void updateColumns();
    void paintOverview (juce::Graphics& g, float width, float height);

    std::vector<float> overviewMin;
    std::vector<float> overviewMax;
    double lengthSeconds = 0.0;
    double loopStart = 0.0;
    double loopEnd = 20.0;
    double playheadSeconds = -1.0;
    juce::String message;
    int dragMode = noDrag;
    double dragOffset = 0.0;

    // The extent (lowest, highest, within -1..1) of the bins under each pixel column, made
    // when the overview or the width changes, so that a paint only draws.
    std::vector<std::pair<float, float>> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReferenceWaveform)
};

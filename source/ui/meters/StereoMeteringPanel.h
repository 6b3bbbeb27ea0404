#pragma once

#include "ui/common/HintManager.h"
#include "ui/meters/GoniometerMode.h"
#include "ui/meters/PlainBackground.h"
#include "ui/meters/StereoMeteringAnalyser.h"
#include "ui/views/AudioVisualizerBase.h"

/** The stereo half of the meter column: a goniometer (a persistent mid/side trace) or a polar
    histogram of the stereo angle, the broadband correlation between left and right, and the
    correlation in ten octave bands.

    Fed on the audio thread through its sample queue (the signal as the user hears it); all
    analysis and drawing run on the message thread, in the base's display timer. The trace
    lives in an image at physical resolution that each tick fades and splats into, so a paint
    is one image blit however many samples arrived.
*/
class StereoMeteringPanel : public AudioVisualizerBase
{
public:
    /** Frames the queue holds between two ticks (the queue enlarges it to its own minimum). */
    static constexpr int queueCapacity = 8192;
    /** The history rings: one analysis block of the per-octave correlation. */
    static constexpr int historyLength = StereoMeteringAnalyser::fftSize;

    StereoMeteringPanel();
    ~StereoMeteringPanel() override;

    /** Message thread; null pushes no hints. The manager must outlive the panel or be
        cleared first. */
    void setHintManager (HintManager* manager);

    /** Message thread: a new mode clears the polar histogram and the trace and repaints. */
    void setGoniometerMode (GoniometerMode newMode);
    GoniometerMode getGoniometerMode() const noexcept { return mode; }

    /** Smoothed broadband correlation, -1..1. */
    float getCorrelation() const noexcept { return analyser.getCorrelation(); }
    /** Smoothed correlation of each octave band, 31.5 Hz to 16 kHz, -1..1. */
    const std::array<float, StereoMeteringAnalyser::numOctaveBands>& getOctaveCorrelation() const noexcept
    {
        return analyser.getOctaveCorrelation();
    }
    /** Smoothed polar histogram, 121 bins over the stereo angle (60 = mono). */
    const std::array<float, StereoMeteringAnalyser::numPolarBins>& getPolarHistogram() const noexcept
    {
        return analyser.getPolarHistogram();
    }

    // Layout results, for the owner and for tests.
    juce::Rectangle<int> getScopeArea() const noexcept { return scopeArea; }
    juce::Rectangle<int> getCorrelationArea() const noexcept { return correlationArea; }
    juce::Rectangle<int> getOctaveArea() const noexcept { return octaveArea; }
    juce::Rectangle<int> getGoniometerArea() const noexcept { return goniometerArea; }
    /** The broadband correlation's bar track, its value written in the middle. */
    juce::Rectangle<int> getCorrelationTrack() const noexcept;
    /** The band bars of the per-octave correlation. */
    juce::Rectangle<int> getOctaveBarsArea() const noexcept;
    /** The trace image (null before the first layout). */
    const juce::Image& getGoniometerImage() const noexcept { return goniometerImage; }

    /** The three analysis steps of a tick, in the order a tick runs them (dt in seconds). */
    void computePolarHistogram (float dt);
    float computeCorrelation();
    void computeOctaveCorrelation (float dt);

    void resized() override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

protected:
    /** One tick's analysis of the numNew frames just drained into the history. */
    void processNewSamples (int numNew) override;
    void paintVisualization (juce::Graphics& g) override;

private:
    StereoMeteringAnalyser::History history() const noexcept;

    void ensureGoniometerImage();
    void rebuildGoniometerImage (float physicalScale);
    void updateGoniometerImage();

    void repaintReadings (float correlationBefore,
                          const std::array<float, StereoMeteringAnalyser::numOctaveBands>& octavesBefore);

    void drawPlot (juce::Graphics& g, const PlainBackground& plain) const;
    void drawPlotGrid (juce::Graphics& g, float cx, float cy, float radius) const;
    void drawPlotLabels (juce::Graphics& g, float cy) const;
    void drawCorrelationSection (juce::Graphics& g, const PlainBackground& plain) const;
    void drawOctaveSection (juce::Graphics& g, const PlainBackground& plain) const;

    StereoMeteringAnalyser analyser;
    GoniometerMode mode = GoniometerMode::lissajous;

    juce::Image goniometerImage;
    juce::Rectangle<int> goniometerArea;
    juce::Colour imageBackground;
    float imageScale = 0.0f;
    int imageSize = 0;

    juce::Rectangle<int> scopeArea, correlationArea, octaveArea;

    HintManager* hintManager = nullptr;
    HintManager::Handle hintHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoMeteringPanel)
};

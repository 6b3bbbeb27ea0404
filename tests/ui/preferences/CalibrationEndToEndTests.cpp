// The calibration panel's "Expected meter reading" against what the product measures when the
// test signal runs through the processor: the loudness panel's sample peak ("PEAK MAX") and DC
// meter, and the spectrum engine fed with exactly what the processor hands its views.
//
// Tolerances:
// - peak and DC meter: 0.06 dB (the text rounds to 0.05 dB; the sample peak of a tone lies
//   within 0.01 dB of its true peak at the rates and frequencies used here). With noise the DC
//   meter's one-second smoothing passes a little of the noise: there the DC reading may stray by
//   four standard deviations of that residue, and without an offset it stays below them;
// - the sine's bin-aligned level: 0.06 dB; its frequency: the engine's loudest bin is the bin of
//   the frequency the text names;
// - the sweep's held level: 0.3 dB from the median bin of the held curve (the text rounds to
//   0.05 dB; the bins' frames fall at different distances from their crossings);
// - the noise slopes: 0.25 dB per octave, fitted over the octave bands 125 Hz .. 8 kHz.

#include "FindControl.h"
#include "OfflineHome.h"
#include "analysis/SpectrumEngine.h"
#include "core/IAudioDataSink.h"
#include "core/ParameterIds.h"
#include "core/TessarinAudioProcessor.h"
#include "dsp/TestSignalGenerator.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/meters/LoudnessReadout.h"
#include "ui/preferences/CalibrationPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// The spectrum view's defaults: 8192 points, overlap 4.
constexpr double defaultRate = 48000.0;
constexpr int defaultOrder = 13;

/** What the processor hands its views, kept in a ring of one FFT frame. Allocates nothing on
    the audio path (the ring is sized up front). */
class ViewTap : public IAudioDataSink
{
public:
    explicit ViewTap (int size) : fftSize (size), left ((size_t) size, 0.0f), right ((size_t) size, 0.0f) {}

    void pushAudio (const juce::AudioBuffer<float>& buffer) override
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            left[(size_t) writeIndex] = buffer.getSample (0, i);
            right[(size_t) writeIndex] = buffer.getSample (buffer.getNumChannels() > 1 ? 1 : 0, i);
            writeIndex = (writeIndex + 1) % fftSize;
        }
        received += buffer.getNumSamples();
    }

    void setSampleRate (double) override {}

    const int fftSize;
    std::vector<float> left, right;
    int writeIndex = 0;
    juce::int64 received = 0;
};

/** The processor at 48 kHz with its default chain, a calibration panel on its parameter tree,
    and a spectrum engine analysing the views' signal once per hop (as the spectrum view does
    with its default FFT size and overlap). */
struct CalibrationRig
{
    explicit CalibrationRig (double sampleRate = defaultRate, int fftOrder = defaultOrder)
        : rate (sampleRate)
        , fftSize (1 << fftOrder)
        , hop (fftSize / 4)
        , binWidth (rate / fftSize)
        , tap (fftSize)
    {
        processor.addAudioSink (&tap, 0);
        processor.prepareToPlay (rate, hop);
        engine.setFftOrder (fftOrder, -90.0f);
        engine.setSampleRate (rate);
        primary.assign ((size_t) engine.getNumBins(), -90.0f);
        secondary = primary;
        panel.analysisSource = [this] { return ExpectedMeterReading::Analysis {rate, fftSize, hop}; };
    }

    ~CalibrationRig() { processor.removeAudioSink (&tap); }

    /** Switches the test signal on through the panel's controls, as a user would. */
    void choose (int type, float levelDb, float frequencyHz, float dcPercent, int stereoMode = 0)
    {
        FindControl::comboBox (panel, "Type").setSelectedItemIndex (type, juce::sendNotificationSync);
        FindControl::comboBox (panel, "Stereo").setSelectedItemIndex (stereoMode, juce::sendNotificationSync);
        FindControl::slider (panel, "Level").setValue (levelDb, juce::sendNotificationSync);
        FindControl::slider (panel, "Freq").setValue (frequencyHz, juce::sendNotificationSync);
        FindControl::slider (panel, "DC").setValue (dcPercent, juce::sendNotificationSync);
        FindControl::button (panel, "Test Signal").setToggleState (true, juce::sendNotificationSync);
    }

    /** Runs `seconds` of audio; each hop is analysed, and with `trackBins` every frame's curve
        is added to the running mean and maximum. */
    void run (double seconds, bool trackBins = false)
    {
        juce::AudioBuffer<float> block (2, hop);
        juce::MidiBuffer midi;
        const auto blocks = (int) std::ceil (seconds * rate / hop);
        for (int b = 0; b < blocks; ++b)
        {
            block.clear();
            processor.processBlock (block, midi);
            if (tap.received < fftSize)
                continue;

            engine.processFrame (tap.left.data(), tap.right.data(), fftSize, tap.writeIndex, primary,
                                 secondary);
            if (trackBins)
                track();
        }
    }

    void startTracking()
    {
        sum.assign (primary.size(), 0.0);
        maximum.assign (primary.size(), -1000.0f);
        frames = 0;
    }

    void track()
    {
        if (sum.empty())
            startTracking();
        for (size_t k = 0; k < primary.size(); ++k)
        {
            sum[k] += primary[k];
            maximum[k] = std::max (maximum[k], primary[k]);
        }
        ++frames;
    }

    /** Mean level of the curve over an octave band [lo, 2 lo), averaged over the tracked
        frames, in dB. */
    double bandMeanDb (double lowHz) const
    {
        double total = 0.0;
        int count = 0;
        for (auto k = (int) std::ceil (lowHz / binWidth); k < (int) std::ceil (2.0 * lowHz / binWidth);
             ++k, ++count)
            total += sum[(size_t) k] / frames;
        return total / count;
    }

    /** Least-squares slope of the band levels over the octaves 125 Hz .. 8 kHz, dB per octave. */
    double fittedSlope() const
    {
        std::vector<double> xs, ys;
        for (int octave = 0; octave < 7; ++octave)
        {
            xs.push_back (octave);
            ys.push_back (bandMeanDb (125.0 * std::pow (2.0, octave)));
        }
        const auto n = (double) xs.size();
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t i = 0; i < xs.size(); ++i)
        {
            sx += xs[i];
            sy += ys[i];
            sxx += xs[i] * xs[i];
            sxy += xs[i] * ys[i];
        }
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    }

    juce::String reading() { return FindControl::titled<juce::Label> (panel, "Reading").getText(); }

    const double rate;
    const int fftSize, hop;
    const double binWidth;
    OfflineHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    TessarinAudioProcessor processor;
    CalibrationPanel panel {processor.parameters};
    ViewTap tap;
    SpectrumEngine engine;
    std::vector<float> primary, secondary;
    std::vector<double> sum;
    std::vector<float> maximum;
    int frames = 0;
};

/** The number that follows `prefix` on the line that starts with it, if any. */
std::optional<double> numberAfter (const juce::String& text, const juce::String& prefix)
{
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.startsWith (prefix))
        {
            auto rest = line.substring (prefix.length()).trimStart();
            if (rest.startsWith ("up to "))
                rest = rest.substring (6);
            if (rest.startsWith ("-inf"))
                return -100.0;
            if (!rest.containsAnyOf ("0123456789"))
                return std::nullopt;
            return rest.getDoubleValue();
        }
    return std::nullopt;
}

struct PeakCase
{
    int type;
    float levelDb, frequencyHz, dcPercent;
    int stereoMode;
};

juce::String describe (const PeakCase& c)
{
    return "type " + juce::String (c.type) + ", " + juce::String (c.levelDb) + " dBFS, " +
           juce::String (c.frequencyHz) + " Hz, DC " + juce::String (c.dcPercent) + " %, stereo " +
           juce::String (c.stereoMode);
}
} // namespace

TEST (CalibrationEndToEnd, PeakAndDcLinesAgreeWithTheLoudnessPanel)
{
    const PeakCase cases[] = {
        {TestSignalGenerator::sine, -18.0f, 1000.0f, 0.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::sine, -6.0f, 997.0f, 10.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::sine, -6.0f, 440.0f, -10.0f, TestSignalGenerator::antiPhase},
        {TestSignalGenerator::sine, -30.0f, 5000.0f, 2.5f, TestSignalGenerator::leftOnly},
        {TestSignalGenerator::sine, -12.0f, 250.0f, 1.0f, TestSignalGenerator::quadrature},
        {TestSignalGenerator::sweep, -18.0f, 1000.0f, 0.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::sweep, -12.0f, 1000.0f, 5.0f, TestSignalGenerator::rightOnly},
        {TestSignalGenerator::whiteNoise, -18.0f, 1000.0f, 0.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::whiteNoise, -6.0f, 1000.0f, -3.0f, TestSignalGenerator::decorrelated},
        {TestSignalGenerator::silence, -18.0f, 1000.0f, 0.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::silence, -18.0f, 1000.0f, 1.0f, TestSignalGenerator::mono},
        {TestSignalGenerator::silence, -18.0f, 1000.0f, -0.5f, TestSignalGenerator::antiPhase},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c));
        CalibrationRig rig;
        rig.choose (c.type, c.levelDb, c.frequencyHz, c.dcPercent, c.stereoMode);
        // Long enough for the DC meter's one-second smoothing to settle.
        rig.run (12.0);

        const auto text = rig.reading();
        SCOPED_TRACE (text);
        const auto peak = numberAfter (text, "Peak:");
        ASSERT_TRUE (peak.has_value());
        const auto measuredPeak = rig.processor.getPeakMaxDb();
        if (*peak <= -100.0)
            EXPECT_FALSE (LoudnessReadout::hasValue (measuredPeak)) << measuredPeak;
        else
            EXPECT_NEAR (measuredPeak, *peak, 0.06);

        // What of the noise passes the DC meter's two one-second low-passes: its variance is the
        // noise's (a^2 / 3 for uniform noise) over 4 x 1 s x the rate.
        const auto noise =
            c.type == TestSignalGenerator::whiteNoise
                ? std::pow (10.0, c.levelDb / 20.0) / std::sqrt (3.0) / std::sqrt (4.0 * rig.rate)
                : 0.0;
        const auto dc = numberAfter (text, "DC meter:");
        if (dc)
        {
            const auto tolerance =
                std::max (0.06, 20.0 * std::log10 (1.0 + 4.0 * noise / std::pow (10.0, *dc / 20.0)));
            EXPECT_NEAR (rig.processor.getDcOffsetDb(), *dc, tolerance);
        }
        else
        {
            EXPECT_LT (rig.processor.getDcOffsetDb(), noise > 0.0 ? 20.0 * std::log10 (4.0 * noise) : -90.0);
        }
    }
}

TEST (CalibrationEndToEnd, SineBinLevelAndFrequencyAgreeWithTheSpectrumEngine)
{
    // Bin-aligned frequencies of the default 8192-point analysis at 48 kHz.
    for (const auto& [bin, levelDb] :
         {std::pair {171, -18.0f}, std::pair {40, -6.0f}, std::pair {1500, -42.5f}})
    {
        const auto hz = (float) (bin * defaultRate / (1 << defaultOrder));
        SCOPED_TRACE (juce::String (hz) + " Hz at " + juce::String (levelDb) + " dBFS");
        CalibrationRig rig;
        rig.choose (TestSignalGenerator::sine, levelDb, hz, 0.0f);
        rig.run (1.0);

        const auto text = rig.reading();
        SCOPED_TRACE (text);
        const auto level = numberAfter (text, "FFT bin (bin-aligned):");
        ASSERT_TRUE (level.has_value());
        const auto named = text.fromFirstOccurrenceOf (" dB  at  ", false, false).getDoubleValue();

        const auto loudest = (int) std::distance (rig.primary.begin(),
                                                  std::max_element (rig.primary.begin(), rig.primary.end()));
        EXPECT_EQ (loudest, (int) std::lround (named / rig.binWidth));
        EXPECT_NEAR (rig.primary[(size_t) loudest], *level, 0.06);
    }
}

TEST (CalibrationEndToEnd, NoiseSlopesAgreeWithTheSpectrumEngineBands)
{
    struct NoiseCase
    {
        int type;
        double expectedSlope;
    };
    for (const auto& c :
         {NoiseCase {TestSignalGenerator::pinkNoise, -3.0}, NoiseCase {TestSignalGenerator::whiteNoise, 0.0}})
    {
        SCOPED_TRACE (c.type);
        CalibrationRig rig;
        rig.choose (c.type, -18.0f, 1000.0f, 0.0f);
        rig.run (0.5);
        rig.run (20.0, true);

        if (c.type == TestSignalGenerator::pinkNoise)
            EXPECT_TRUE (rig.reading().contains ("FFT:  -3 dB per octave slope")) << rig.reading();
        else
            EXPECT_TRUE (rig.reading().contains ("FFT:  flat spectrum")) << rig.reading();
        EXPECT_NEAR (rig.fittedSlope(), c.expectedSlope, 0.25);
    }
}

TEST (CalibrationEndToEnd, SweepHeldLevelAgreesWithTheSpectrumEngine)
{
    struct SweepCase
    {
        float secondsPerDecade;
        double rate;
        int fftOrder;
    };
    // The slowest, the default and the fastest sweep on the default analysis; a longer and a
    // shorter FFT at other rates.
    const SweepCase cases[] = {{60.0f, 48000.0, 13},
                               {10.0f, 48000.0, 13},
                               {1.0f, 48000.0, 13},
                               {10.0f, 44100.0, 15},
                               {4.0f, 96000.0, 11}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.secondsPerDecade) + " s/dec at " + juce::String (c.rate) +
                      " Hz, order " + juce::String (c.fftOrder));
        CalibrationRig rig (c.rate, c.fftOrder);
        rig.choose (TestSignalGenerator::sweep, -18.0f, 1000.0f, 0.0f);
        FindControl::slider (rig.panel, "Sweep").setValue (c.secondsPerDecade, juce::sendNotificationSync);
        rig.panel.updateExpectedReading(); // what the panel's timer does within 100 ms

        // Up to 30 s of the sweep, held (as the view's infinite peak hold does).
        const auto seconds = std::min (3.0 * c.secondsPerDecade, 30.0);
        rig.run (seconds, true);
        const auto reachedHz = 20.0 + 19980.0 * seconds / (3.0 * c.secondsPerDecade);

        std::vector<float> held;
        for (auto k = (int) (300.0 / rig.binWidth);
             k < (int) (std::min (19000.0, reachedHz - 300.0) / rig.binWidth); ++k)
            held.push_back (rig.maximum[(size_t) k]);
        ASSERT_GT (held.size(), 20u);
        std::nth_element (held.begin(), held.begin() + (long) held.size() / 2, held.end());

        const auto text = rig.reading();
        SCOPED_TRACE (text);
        EXPECT_TRUE (text.contains ("dB over 20 Hz-20 kHz (peak hold)"));
        const auto expected =
            text.fromFirstOccurrenceOf ("flat line at about ", false, false).getDoubleValue();
        EXPECT_NEAR (held[held.size() / 2], expected, 0.3);
        EXPECT_NEAR (numberAfter (text, "Peak:").value_or (0.0), -18.0, 1.0e-9);
    }
}

#include "../../reference/ReferenceTestFiles.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "MessageLoop.h"

#include <vector>

// The editor following the processor's reference: the REF pill when the host renders offline,
// and the reference loop asked for again when the host changes its sample rate. The reference
// panel's loader runs on a thread of its own beside the test's: the suite name marks these
// tests for the ThreadSanitizer stage.

namespace
{
constexpr int sourceBlockSize = 512;
constexpr double fileRate = 44100.0;
constexpr int waitMs = 5000;

class EditorReferenceThreaded : public EditorTest
{
protected:
    /** A processor as a host prepares it, with the sidechain bus enabled or not. */
    void prepareProcessor (double rate, bool withSidechain)
    {
        editor.reset();
        processor = std::make_unique<TessarinAudioProcessor>();
        if (withSidechain)
        {
            auto layout = processor->getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
            ASSERT_TRUE (processor->setBusesLayout (layout));
        }
        changeRate (rate);
    }

    void changeRate (double rate)
    {
        processor->setRateAndBufferSizeDetails (rate, sourceBlockSize);
        processor->prepareToPlay (rate, sourceBlockSize);
    }

    /** One block as the host hands it over: a channel for every enabled bus, the sidechain
        (when there is one) carrying a quiet signal. The test thread plays the audio thread. */
    void processBlock()
    {
        const auto channels =
            juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        juce::AudioBuffer<float> block (channels, sourceBlockSize);
        block.clear();
        for (int channel = 2; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.1f, sourceBlockSize);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    }

    /** The host keeps playing (a block every 10 ms) while the message loop runs, until the
        condition holds. */
    bool playUntil (const std::function<bool()> condition, int timeoutMs = waitMs)
    {
        return pumpMessagesUntil (
            [&]
            {
                processBlock();
                return condition();
            },
            timeoutMs);
    }

    void playFor (int milliseconds)
    {
        playUntil ([] { return false; }, milliseconds);
    }

    /** Loads a stereo sine file of the given length into the editor's reference panel, as a
        drop does, and plays until the processor plays its loop. */
    void loadReference (const juce::String& name, double seconds)
    {
        const auto file = folder.file (name);
        ASSERT_TRUE (ReferenceTestFiles::write (
            file, ReferenceTestFiles::sine (2, (int) (seconds * fileRate), 440.0, fileRate, 0.25f),
            fileRate));
        editor->getReferencePanel().loadReferenceFile (file.getFullPathName(), false);
        ASSERT_TRUE (playUntil ([this] { return processor->referencePlayer.bufferLength.load() > 0; }))
            << "the loop never reached the player";
    }

    juce::String refText() { return controlsOf (editor->getFooter()).refButton.getButtonText(); }

    ReferenceTestFiles::ScratchFolder folder;
};
} // namespace

TEST_F (EditorReferenceThreaded, OfflineRenderingShowsTheSidechainOrNoSourceAndRealtimeBringsTheFileBack)
{
    struct Case
    {
        bool sidechain;
        const char* offlineName;
    };
    const Case cases[] {{true, "SIDECHAIN"}, {false, "NO SOURCE"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offlineName);
        prepareProcessor (48000.0, c.sidechain);
        openEditor();
        loadReference ("song.final.wav", 2.0);

        // A file the user loads becomes the source, also beside a connected sidechain.
        const auto fileLabel = makeReferenceLabel ("song.final");
        ASSERT_TRUE (playUntil ([&] { return refText() == fileLabel; })) << refText();

        // The host renders offline: the processor plays no loop then.
        processor->setNonRealtime (true);
        EXPECT_TRUE (playUntil ([&] { return refText() == makeReferenceLabel (c.offlineName); }))
            << refText();
        EXPECT_EQ (processor->referenceActive.load(), c.sidechain);
        auto footer = controlsOf (editor->getFooter());
        EXPECT_EQ (footer.refButton.isShownOn(), c.sidechain) << "REF is lit while a reference is present";
        auto& strip = editor->getReferencePanel();
        EXPECT_FALSE (strip.fileButton.getToggleState());
        EXPECT_EQ (strip.scButton.getToggleState(), c.sidechain);
        EXPECT_EQ (strip.scButton.isEnabled(), c.sidechain);

        processor->setNonRealtime (false);
        EXPECT_TRUE (playUntil ([&] { return refText() == fileLabel; })) << refText();
        EXPECT_TRUE (strip.fileButton.getToggleState());
        EXPECT_FALSE (strip.scButton.getToggleState());
        editor.reset();
    }
}

TEST_F (EditorReferenceThreaded, ASampleRateChangeAsksForTheLoopOnceAtTheNewRate)
{
    struct Case
    {
        const char* name;
        bool withFile;
        double newRate;
        std::vector<double> requests;
    };
    const Case cases[] {
        {"a higher rate", true, 96000.0, {96000.0}},
        {"a lower rate", true, 44100.0, {44100.0}},
        {"the same rate again", true, 48000.0, {}},
        {"no file loaded", false, 96000.0, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prepareProcessor (48000.0, false);
        openEditor();
        const auto seconds = 1.5;
        const auto loopLength = [this] { return processor->referencePlayer.bufferLength.load(); };
        if (c.withFile)
        {
            loadReference ("loop.wav", seconds);
            EXPECT_NEAR (loopLength(), seconds * 48000.0, 2.0);
        }
        const auto lengthAt48k = loopLength();

        // Every loop the panel asks the loader for, at the rate it asks for.
        std::vector<double> requests;
        auto& strip = editor->getReferencePanel();
        strip.getSampleRate = [&requests, rateOf = strip.getSampleRate]
        {
            requests.push_back (rateOf());
            return requests.back();
        };

        changeRate (c.newRate);
        if (!c.requests.empty())
        {
            EXPECT_TRUE (playUntil ([&] { return std::abs (loopLength() - seconds * c.newRate) <= 2.0; }))
                << "the loop at the new rate never reached the player";
        }
        playFor (600); // three more ticks of the editor: nothing more is asked for

        EXPECT_EQ (requests, c.requests);
        if (c.requests.empty())
        {
            EXPECT_EQ (loopLength(), lengthAt48k);
        }
        editor.reset();
    }
}

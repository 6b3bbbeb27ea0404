/*
 * Tests the processor's saved-state blob: its binary layout, round trips, refusal of malformed or
 * foreign blobs, legacy and missing display data, random mutation, and state calls racing display
 * writes. The fixture owns a processor and counts its change messages, which arrive on the message
 * thread and are read only after messages are pumped. Helpers move every parameter and display
 * property off its default, so a round trip that drops anything shows up, and build blobs from a
 * processor or from hand-written XML. An accepted restore bumps stateVersion once and sends one
 * change message; a refused one does neither.
 */
#include "MessageLoop.h"
#include "OfflineHome.h"
#include "core/DisplayStateIds.h"
#include "core/TessarinAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Counts the processor's change messages (delivered on the message thread). */
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class StateBlobTest : public ::testing::Test
{
protected:
    // The listener is added after the processor exists and removed in the destructor body, before
    // the members are destroyed.
    StateBlobTest() { processor->addChangeListener (&changes); }
    ~StateBlobTest() override { processor->removeChangeListener (&changes); }

    // Plain-value setter; converts to normalised form as setValueNotifyingHost requires.
    static void setPlain (TessarinAudioProcessor& p, const juce::String& id, float plain)
    {
        auto* parameter = p.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    static float plain (TessarinAudioProcessor& p, const juce::String& id)
    {
        return p.parameters.getRawParameterValue (id)->load();
    }

    /** Every parameter away from its default. */
    static void moveEveryParameter (TessarinAudioProcessor& p)
    {
        setPlain (p, "gain", -7.5f);
        setPlain (p, "dryWet", 42.0f);
        setPlain (p, "bypass", 1.0f);
        setPlain (p, "outputPrimaryEnable", 0.0f);
        setPlain (p, "outputSecondaryEnable", 0.0f);
        setPlain (p, "transientLength", 3.3f);
        setPlain (p, "testSignalEnable", 1.0f);
        setPlain (p, "testSignalType", 3.0f);
        setPlain (p, "testSignalFreq", 440.0f);
        setPlain (p, "testSignalLevelDb", -24.0f);
        setPlain (p, "testSignalStereoMode", 4.0f);
        setPlain (p, "testSignalSweepRate", 20.5f);
        setPlain (p, "testSignalDcOffset", 1.25f);
    }

    /** A display tree with every property away from its default, plus the preset name. */
    static juce::ValueTree movedDisplayState()
    {
        auto tree = makeDefaultDisplayState();
        // Changes each property by its type: bools flip, ints gain 1, doubles gain 0.25, and
        // anything else becomes a path string.
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            const auto value = tree[name];
            if (value.isBool())
                tree.setProperty (name, !static_cast<bool> (value), nullptr);
            else if (value.isInt())
                tree.setProperty (name, static_cast<int> (value) + 1, nullptr);
            else if (value.isDouble())
                tree.setProperty (name, static_cast<double> (value) + 0.25, nullptr);
            else
                tree.setProperty (name, "/music/ref.wav", nullptr);
        }
        // Set after the loop, so the preset name ends as this text whatever the loop gave it.
        tree.setProperty (DisplayStateIds::presetName, "My Preset", nullptr);
        return tree;
    }

    juce::MemoryBlock blobOf (TessarinAudioProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    // Dereferences the parse result without a check, so callers must pass well-formed XML.
    static juce::MemoryBlock blobFromXml (const juce::String& xmlText)
    {
        juce::MemoryBlock blob;
        const auto xml = juce::parseXML (xmlText);
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    void restore (const juce::MemoryBlock& blob)
    {
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    int deliveredChanges()
    {
        // Change messages are asynchronous, so the loop is pumped before the count is read.
        pumpMessagesFor (30);
        return changes.count;
    }

    OfflineHome home;
    std::unique_ptr<TessarinAudioProcessor> processor = std::make_unique<TessarinAudioProcessor>();
    ChangeCounter changes;
};

/** The fixture's tests that run code on two threads at once (ctest label "threads"). */
using StateBlobThreaded = StateBlobTest;
} // namespace

// Layout: four header bytes, a little-endian length at offset 4, the XML text from offset 8, then
// one zero byte, so the length is the size minus 9; a 100-byte blob would carry 91.
TEST_F (StateBlobTest, BlobHasTheBinaryXmlLayout)
{
    const auto blob = blobOf (*processor);
    const auto* bytes = static_cast<const uint8_t*> (blob.getData());
    ASSERT_GT (blob.getSize(), 9u);

    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), length);
    // The XML is written on one line, with the version attribute on the root element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PluginState version=\"1\">"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("<Parameters>"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"gain\" value=\"0.0\"/>"));
    EXPECT_TRUE (text.contains ("<Display/>")) << "a fresh processor's display tree is empty";
}

TEST_F (StateBlobTest, RoundTripRestoresEveryParameterAndDisplayPropertyButTheTestSignal)
{
    // A second processor supplies the state, so the fixture processor starts from defaults and
    // every restored value is a real change.
    TessarinAudioProcessor source;
    moveEveryParameter (source);
    source.replaceDisplayState (movedDisplayState());
    const auto blob = blobOf (source);

    const auto versionBefore = processor->stateVersion.load();
    restore (blob);

    for (auto* parameter : processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        // testSignalEnable comes back off although the source had it on; every other parameter
        // must equal the source's value.
        if (id == "testSignalEnable")
            EXPECT_FLOAT_EQ (plain (*processor, id), 0.0f)
                << "a restored project never starts with the test signal";
        else
            EXPECT_FLOAT_EQ (plain (*processor, id), plain (source, id)) << id;
    }

    const auto display = processor->copyDisplayState();
    EXPECT_EQ (display.getType(), DisplayStateIds::type);
    EXPECT_TRUE (display.isEquivalentTo (movedDisplayState()));
    // One restore gives one version bump and one change message.
    EXPECT_EQ (processor->stateVersion.load(), versionBefore + 1);
    EXPECT_EQ (deliveredChanges(), 1);
}

TEST_F (StateBlobTest, UnacceptableBlobsChangeNothingAndReportNothing)
{
    setPlain (*processor, "gain", -3.0f);
    setPlain (*processor, "testSignalEnable", 1.0f);
    auto display = makeDefaultDisplayState();
    display.setProperty (DisplayStateIds::viewMode, 2, nullptr);
    processor->replaceDisplayState (display);

    const auto valid = blobOf (*processor);
    // Copies the valid blob and overwrites its 4-byte length field with the given value.
    auto withLength = [&valid] (int32_t length)
    {
        auto blob = valid;
        std::memcpy (static_cast<char*> (blob.getData()) + 4, &length, 4); // little-endian host
        return blob;
    };
    const auto params =
        "<Parameters><PARAM id=\"gain\" value=\"-40\"/></Parameters><Display viewMode=\"1\"/>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
    };
    // Covers XML that parses but has the wrong version or root or no Parameters, and byte damage:
    // short, empty, zero or negative length, a changed header byte, cut-off text and plain text.
    const Case cases[] = {
        {"version 2", blobFromXml (juce::String ("<PluginState version=\"2\">") + params + "</PluginState>")},
        {"no version", blobFromXml (juce::String ("<PluginState>") + params + "</PluginState>")},
        {"other root", blobFromXml (juce::String ("<State version=\"1\">") + params + "</State>")},
        {"no parameters", blobFromXml ("<PluginState version=\"1\"><Display viewMode=\"1\"/></PluginState>")},
        {"eight bytes", juce::MemoryBlock (valid.getData(), 8)},
        {"empty", juce::MemoryBlock()},
        {"zero length", withLength (0)},
        {"negative length", withLength (-5)},
        {"no magic",
         [&valid]
         {
             auto b = valid;
             static_cast<char*> (b.getData())[0] = 'X';
             return b;
         }()},
        {"truncated xml", juce::MemoryBlock (valid.getData(), valid.getSize() / 2)},
        {"plain text", juce::MemoryBlock ("hello world, not a blob", 23)},
    };

    // Read before any case, so the check after the loop shows that none of the eleven restores was
    // counted.
    const auto versionBefore = processor->stateVersion.load();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore (c.blob);
        EXPECT_FLOAT_EQ (plain (*processor, "gain"), -3.0f);
        EXPECT_FLOAT_EQ (plain (*processor, "testSignalEnable"), 1.0f) << "only a restore switches it off";
        EXPECT_EQ (static_cast<int> (processor->copyDisplayState()[DisplayStateIds::viewMode]), 2);
    }
    EXPECT_EQ (processor->stateVersion.load(), versionBefore);
    // No change message either; the gain, test signal and view mode set above all survived.
    EXPECT_EQ (deliveredChanges(), 0);
}

TEST_F (StateBlobTest, LengthBeyondTheBytesPresentIsCutToThem)
{
    auto blob =
        blobFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-12\"/></Parameters>"
                     "</PluginState>");
    // A length far beyond the blob's size; the restore reads only the bytes present and still
    // applies the gain.
    const int32_t tooLong = 0x7000000;
    std::memcpy (static_cast<char*> (blob.getData()) + 4, &tooLong, 4);
    restore (blob);
    EXPECT_FLOAT_EQ (plain (*processor, "gain"), -12.0f);
}

TEST_F (StateBlobTest, MissingDisplayChildKeepsTheDisplayTree)
{
    auto display = makeDefaultDisplayState();
    display.setProperty (DisplayStateIds::viewMode, 2, nullptr);
    processor->replaceDisplayState (display);

    // No Display element: the parameters apply, and the display tree stays as it was, with
    // viewMode still 2.
    restore (
        blobFromXml ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-12\"/></Parameters>"
                     "</PluginState>"));
    EXPECT_FLOAT_EQ (plain (*processor, "gain"), -12.0f);
    EXPECT_EQ (static_cast<int> (processor->copyDisplayState()[DisplayStateIds::viewMode]), 2);
}

TEST_F (StateBlobTest, LegacyDisplaySettingsRestoreAsDisplayAndLaterBlobsStillRestore)
{
    // An older DisplaySettings element is read as the display state and stored under today's type.
    restore (blobFromXml ("<PluginState version=\"1\"><Parameters/>"
                          "<DisplaySettings viewMode=\"1\" fftOrder=\"15\"/></PluginState>"));
    auto display = processor->copyDisplayState();
    EXPECT_EQ (display.getType(), DisplayStateIds::type) << "kept under today's name";
    EXPECT_EQ (static_cast<int> (display[DisplayStateIds::viewMode]), 1);
    EXPECT_EQ (static_cast<int> (display[DisplayStateIds::fftOrder]), 15);

    // A later Display replaces the whole tree, so the earlier fftOrder is gone rather than merged.
    restore (blobFromXml ("<PluginState version=\"1\"><Parameters/><Display viewMode=\"2\"/></PluginState>"));
    display = processor->copyDisplayState();
    EXPECT_EQ (static_cast<int> (display[DisplayStateIds::viewMode]), 2)
        << "a later blob's display must not be dropped";
    EXPECT_FALSE (display.hasProperty (DisplayStateIds::fftOrder));

    restore (blobFromXml ("<PluginState version=\"1\"><Parameters/><Display viewMode=\"0\"/>"
                          "<DisplaySettings viewMode=\"1\"/></PluginState>"));
    EXPECT_EQ (static_cast<int> (processor->copyDisplayState()[DisplayStateIds::viewMode]), 0)
        << "Display wins";
}

TEST_F (StateBlobTest, RandomAndMutatedBlobsLeaveTheProcessorIntact)
{
    TessarinAudioProcessor source;
    moveEveryParameter (source);
    source.replaceDisplayState (movedDisplayState());
    const auto valid = blobOf (source);

    // A constant seed makes every run use the same 3000 blobs, so a failure can be reproduced.
    juce::Random random (20261214);
    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock blob;
        // One round in three is random bytes up to 199 long; the others overwrite 1 to 8 bytes of
        // the valid blob, and half of those also cut it to a random length between 0 and its full
        // size.
        if (round % 3 == 0)
        {
            blob.setSize (static_cast<size_t> (random.nextInt (200)));
            random.fillBitsRandomly (blob.getData(), blob.getSize());
            // Random blobs of four or more bytes get a constant four-byte prefix half the time.
            if (blob.getSize() >= 4 && random.nextBool())
                std::memcpy (blob.getData(), "VC2!", 4);
        }
        else
        {
            blob = valid;
            auto* bytes = static_cast<uint8_t*> (blob.getData());
            const int flips = 1 + random.nextInt (8);
            for (int i = 0; i < flips; ++i)
                bytes[random.nextInt (static_cast<int> (blob.getSize()))] =
                    static_cast<uint8_t> (random.nextInt (256));
            if (random.nextBool())
                blob.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (blob.getSize()) + 1)));
        }
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    // Whatever was accepted along the way, every parameter must still hold a normalised value in
    // 0..1, and the display tree must exist with the right type.
    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << parameter->getName (32);
    }
    EXPECT_TRUE (processor->copyDisplayState().isValid());
    EXPECT_EQ (processor->copyDisplayState().getType(), DisplayStateIds::type);

    // Still restores a good blob afterwards.
    restore (valid);
    // The processor must still apply a good blob in full after the fuzzing.
    EXPECT_FLOAT_EQ (plain (*processor, "gain"), -7.5f);
    EXPECT_TRUE (processor->copyDisplayState().isEquivalentTo (movedDisplayState()));
}

// A host thread alternates saving and restoring 300 times while this thread keeps replacing the
// display tree and toggling primary visibility until the host is done.
TEST_F (StateBlobThreaded, HostThreadStateCallsWhileTheMessageThreadWritesTheDisplay)
{
    TessarinAudioProcessor source;
    source.replaceDisplayState (movedDisplayState());
    const auto blob = blobOf (source);

    std::atomic<bool> done {false};
    std::thread host (
        [&]
        {
            for (int i = 0; i < 300; ++i)
            {
                juce::MemoryBlock saved;
                processor->getStateInformation (saved);
                processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
            }
            done = true;
        });

    int writes = 0;
    while (!done)
    {
        auto display = processor->copyDisplayState();
        display.setProperty (DisplayStateIds::viewMode, writes++ % 3, nullptr);
        processor->replaceDisplayState (display);
        processor->setPrimaryVisible ((writes & 1) != 0);
    }
    host.join();

    EXPECT_EQ (processor->copyDisplayState().getType(), DisplayStateIds::type);
    // stateVersion ends at 300: each restore counted once, and the display writes and visibility
    // changes on this thread added nothing.
    EXPECT_EQ (processor->stateVersion.load(), 300);
}

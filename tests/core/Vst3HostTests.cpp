#include "CallStackSymbols.h"
#include "HeapCallCounter.h"
#include "OfflineHome.h"
#include "TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's view is driven through the plug-in interfaces themselves, as a host's window
// code would: attached to a real window, its messages run by the host's own run loop.
// JUCE 8 moved the plug-in interfaces into its headless processors module.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#if __has_include(<juce_audio_processors_headless/format_types/juce_VST3Headers.h>)
#include <juce_audio_processors_headless/format_types/juce_VST3Headers.h>
#else
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#endif
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// After the framework and plug-in headers: X defines names (None, Status, ...) they use.
#include "RealDisplay.h"

// Loads the built Tessarin.vst3 through the framework's own VST3 hosting, as a
// host would, and drives it only through the hosting interfaces.

namespace
{
juce::File findBuiltBundle()
{
    const auto artefacts = juce::File (TESSARIN_TEST_BUILD_DIR).getChildFile ("Tessarin_artefacts");
    const auto bundles = artefacts.findChildFiles (juce::File::findDirectories, true, "Tessarin.vst3");
    return bundles.isEmpty() ? juce::File() : bundles.getFirst();
}

/** The test frequency's default passes through its skewed normalised value and
    comes back a hair below 1000, so its text is compared as a number with the
    same seven decimals. */
void expectDefaultText (const juce::String& actual, const juce::String& expected)
{
    if (expected.containsOnly ("0123456789.-") && expected.containsChar ('.'))
    {
        EXPECT_EQ (actual.fromFirstOccurrenceOf (".", false, false).length(),
                   expected.fromFirstOccurrenceOf (".", false, false).length())
            << actual;
        EXPECT_NEAR (actual.getDoubleValue(), expected.getDoubleValue(), 1.0e-4) << actual;
    }
    else
    {
        EXPECT_EQ (actual, expected);
    }
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

class Vst3HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = findBuiltBundle();
        if (!bundle.isDirectory())
            GTEST_SKIP() << "Tessarin.vst3 is not built in " << TESSARIN_TEST_BUILD_DIR
                         << " (plug-in build off)";

        format = std::make_unique<juce::VST3PluginFormat>();
        format->findAllTypesForFile (descriptions, bundle.getFullPathName());
        ASSERT_EQ (descriptions.size(), 1) << "the module must publish one processor class";
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (*descriptions[0], 48000.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** Sets a parameter by its plain value through the host interface. */
    static void setPlain (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
    {
        auto* parameter = findParameter (plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (normalised);
    }

    static void prepareStereo (juce::AudioPluginInstance& plugin, int blockSize)
    {
        plugin.setRateAndBufferSizeDetails (48000.0, blockSize);
        plugin.prepareToPlay (48000.0, blockSize);
    }

    static void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }

    OfflineHome home; // the plug-in runs in this process and reads the same HOME
    juce::File bundle;
    std::unique_ptr<juce::VST3PluginFormat> format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};
} // namespace

TEST_F (Vst3HostTest, DescribesAnEffectFromKestrelfen)
{
    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, "Tessarin");
    EXPECT_EQ (description.manufacturerName, "Kestrelfen");
    EXPECT_EQ (description.version, "1.3.8");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);

    // The class id: two fixed words, then the codes "KsFn" and "tSrn" read as
    // big-endian integers, hashed the way the framework identifies a class.
    juce::uint32 hash = 0;
    for (juce::uint32 word : {0xABCDEF01u, 0x9182FAEBu, 0x4B73466Eu, 0x7453726Eu})
        hash = hash * 31 + word;
    EXPECT_EQ (description.uniqueId, (int) hash);

    auto plugin = createInstance();
    ASSERT_NE (plugin, nullptr);
    EXPECT_FALSE (plugin->acceptsMidi());
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (true, 1)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->getBus (true, 0)->isEnabled());
    EXPECT_FALSE (plugin->getBus (true, 1)->isEnabled());
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
}

TEST_F (Vst3HostTest, PublishesExactlyTheThirteenParameters)
{
    auto plugin = createInstance();
    ASSERT_NE (plugin, nullptr);

    struct Expected
    {
        const char* name;
        const char* defaultText;
        const char* minimumText;
        const char* maximumText;
        const char* label;
        bool automatable;
    };
    const Expected expected[] = {
        {"Gain", "0.0", "-60.0", "12.0", " dB", true},
        {"Dry/Wet", "100", "0", "100", "%", true},
        {"Bypass", "Off", "Off", "On", "", true},
        {"mid", "On", "Off", "On", "", true},
        {"Side", "On", "Off", "On", "", true},
        {"Transient Length", "1.0", "0.1", "10.0", " ms", true},
        {"Test Signal", "Off", "Off", "On", "", false},
        {"Test Type", "Sine", "Sine", "Silence", "", false},
        {"Test Freq", "1000.0000000", "20.0000000", "20000.0000000", " Hz", false},
        {"Test Level", "-18.0", "-60.0", "0.0", " dBFS", false},
        {"Stereo", "Mono", "Mono", "Quadrature", "", false},
        {"Sweep Rate", "10.0", "1.0", "60.0", " s/dec", false},
        {"DC Offset", "0.00", "-10.00", "10.00", " %", false},
    };

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 13);
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        const auto& e = expected[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (parameter->getName (100), e.name);
        expectDefaultText (parameter->getCurrentValueAsText(), e.defaultText);
        EXPECT_EQ (parameter->getText (0.0f, 100), e.minimumText);
        EXPECT_EQ (parameter->getText (1.0f, 100), e.maximumText);
        EXPECT_EQ (parameter->getLabel(), e.label);
        EXPECT_EQ (parameter->isAutomatable(), e.automatable);
    }
}

TEST_F (Vst3HostTest, GainBypassAndTestSignalActOnTheAudio)
{
    auto plugin = createInstance();
    ASSERT_NE (plugin, nullptr);
    constexpr int blockSize = 512;
    prepareStereo (*plugin, blockSize);

    auto runBlocks = [&] (int count, int64_t& position)
    {
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        for (int i = 0; i < count; ++i, position += blockSize)
        {
            TestSignals::fillSine (input, 440.0, 48000.0, 0.5f, position);
            output.makeCopyOf (input);
            process (*plugin, output);
        }
        return std::make_pair (input, output);
    };
    int64_t position = 0;

    // -6 dB of gain: after the 50 ms ramp the sine comes out at half its level.
    setPlain (*plugin, "Gain", (-6.0f + 60.0f) / 72.0f);
    auto [input, output] = runBlocks (12, position);
    EXPECT_NEAR (TestSignals::rmsDb (output, 0) - TestSignals::rmsDb (input, 0), -6.0f, 0.05f);
    EXPECT_NEAR (TestSignals::rmsDb (output, 1) - TestSignals::rmsDb (input, 1), -6.0f, 0.05f);

    // Bypass: the input comes back bit for bit.
    setPlain (*plugin, "Bypass", 1.0f);
    std::tie (input, output) = runBlocks (3, position);
    EXPECT_TRUE (TestSignals::bitIdentical (input, output));

    // The test signal (1 kHz sine at -18 dBFS) replaces the input.
    setPlain (*plugin, "Bypass", 0.0f);
    setPlain (*plugin, "Gain", 60.0f / 72.0f);
    setPlain (*plugin, "Test Signal", 1.0f);
    std::tie (input, output) = runBlocks (12, position);
    EXPECT_NEAR (TestSignals::peakDb (output, 0), -18.0f, 0.1f);
    EXPECT_NEAR (TestSignals::peakDb (output, 1), -18.0f, 0.1f);
    int crossings = 0;
    for (int i = 1; i < blockSize; ++i)
        crossings += (output.getSample (0, i - 1) < 0.0f) != (output.getSample (0, i) < 0.0f) ? 1 : 0;
    EXPECT_NEAR (crossings, 2 * 1000 * blockSize / 48000, 1); // 1 kHz, not the 440 Hz input

    plugin->releaseResources();
}

TEST_F (Vst3HostTest, StateFromOneInstanceRestoresEveryParameterInAnother)
{
    auto first = createInstance();
    auto second = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // "Test Signal" stays off: a restored state never starts the test signal.
    const float values[] = {0.25f, 0.4f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.75f, 0.3f, 0.6f, 0.8f, 0.2f, 0.9f};
    const auto& parameters = first->getParameters();
    ASSERT_EQ (parameters.size(), 13);
    for (int i = 0; i < 13; ++i)
        parameters[i]->setValueNotifyingHost (values[i]);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    second->setStateInformation (state.getData(), (int) state.getSize());

    const auto& restored = second->getParameters();
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (restored[i]->getCurrentValueAsText(), parameters[i]->getCurrentValueAsText())
            << parameters[i]->getName (100);
}

namespace
{
/** The host wraps the component's state in XML of its own ("IComponent", base64); our
    blob sits inside it, after whatever the plug-in wrapper puts before it. */
struct HostState
{
    explicit HostState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        if (hostXml == nullptr || (component = hostXml->getChildByName ("IComponent")) == nullptr)
            return;
        componentState.fromBase64Encoding (component->getAllSubText());
        blobStart = componentState.toString().indexOf ("VC2!");
        if (blobStart >= 0)
            blobSize = 9 + (int) juce::ByteOrder::littleEndianInt (
                               static_cast<const char*> (componentState.getData()) + blobStart + 4);
    }

    bool isValid() const { return blobStart >= 0 && blobStart + blobSize <= (int) componentState.getSize(); }

    std::unique_ptr<juce::XmlElement> blobXml() const
    {
        return juce::AudioProcessor::getXmlFromBinary (
            static_cast<const char*> (componentState.getData()) + blobStart, blobSize);
    }

    /** This state with our blob replaced by another, ready for the host's setStateInformation. */
    juce::MemoryBlock withBlob (const juce::MemoryBlock& blob) const
    {
        juce::MemoryBlock newComponent (componentState);
        newComponent.removeSection ((size_t) blobStart, (size_t) blobSize);
        newComponent.insert (blob.getData(), blob.getSize(), (size_t) blobStart);
        auto xml = std::make_unique<juce::XmlElement> (*hostXml);
        xml->getChildByName ("IComponent")->deleteAllTextElements();
        xml->getChildByName ("IComponent")->addTextElement (newComponent.toBase64Encoding());
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (*xml, out);
        return out;
    }

    std::unique_ptr<juce::XmlElement> hostXml;
    juce::XmlElement* component = nullptr;
    juce::MemoryBlock componentState;
    int blobStart = -1, blobSize = 0;
};
} // namespace

TEST_F (Vst3HostTest, DisplayStateTravelsThroughTheHostIntoAFreshInstance)
{
    auto first = createInstance();
    auto second = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // The host cannot reach the display tree except through the state, so the first
    // instance is given one by a crafted blob and must hand it on unchanged.
    const auto crafted =
        juce::parseXML ("<PluginState version=\"1\"><Parameters>"
                        "<PARAM id=\"gain\" value=\"-9.5\"/></Parameters>"
                        "<Display viewMode=\"2\" fftOrder=\"15\" refFilePath=\"/music/ref.wav\""
                        " presetName=\"Loud\"/></PluginState>");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*crafted, blob);
    const HostState initial (*first);
    ASSERT_TRUE (initial.isValid());
    const auto craftedState = initial.withBlob (blob);
    first->setStateInformation (craftedState.getData(), (int) craftedState.getSize());

    juce::MemoryBlock state;
    first->getStateInformation (state);
    second->setStateInformation (state.getData(), (int) state.getSize());

    const HostState fromSecond (*second);
    ASSERT_TRUE (fromSecond.isValid());
    const auto xml = fromSecond.blobXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PluginState"));
    const auto* display = xml->getChildByName ("Display");
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getIntAttribute ("viewMode"), 2);
    EXPECT_EQ (display->getIntAttribute ("fftOrder"), 15);
    EXPECT_EQ (display->getStringAttribute ("refFilePath"), "/music/ref.wav");
    EXPECT_EQ (display->getStringAttribute ("presetName"), "Loud");
    EXPECT_EQ (second->getParameters()[0]->getCurrentValueAsText(), "-9.5");
}

namespace
{
/** The module's own factory, its component and controller connected as a host connects them,
    and the editor view the controller creates. Everything is released in reverse order. */
class PlugInView
{
public:
    explicit PlugInView (const juce::File& bundle)
    {
        const auto binary =
            bundle.getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile ("Tessarin.so");
        if (!library.open (binary.getFullPathName()))
            return;

        using GetFactory = Steinberg::IPluginFactory* (*) ();
        auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory"));
        if (getFactory == nullptr || (factory = getFactory()) == nullptr)
            return;

        Steinberg::TUID componentId {}, controllerId {};
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info;
            factory->getClassInfo (i, &info);
            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
                std::memcpy (componentId, info.cid, sizeof (Steinberg::TUID));
            else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
                std::memcpy (controllerId, info.cid, sizeof (Steinberg::TUID));
        }

        if (factory->createInstance (componentId, Steinberg::Vst::IComponent::iid, (void**) &component) !=
                Steinberg::kResultOk ||
            factory->createInstance (controllerId, Steinberg::Vst::IEditController::iid,
                                     (void**) &controller) != Steinberg::kResultOk)
            return;

        component->initialize (nullptr);
        controller->initialize (nullptr);
        component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerPoint);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return;
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);

        view = controller->createView (Steinberg::Vst::ViewType::kEditor);
    }

    ~PlugInView()
    {
        if (view != nullptr)
            view->release();
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : {componentPoint, controllerPoint})
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
    }

    Steinberg::IPlugView* view = nullptr;

private:
    juce::DynamicLibrary library;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
};

/** The host's top-level window on the X display, into which the plug-in puts its editor's window. */
class HostWindow
{
public:
    HostWindow (int width, int height) : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, (unsigned) width,
                                      (unsigned) height, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }
    ::Window id() const { return window; }

    void resize (int width, int height)
    {
        XResizeWindow (display, window, (unsigned) width, (unsigned) height);
        XSync (display, False);
    }

    /** The size of the one window the plug-in put inside this one, or (0, 0) if there is none. */
    std::pair<int, int> childSize() const
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XSync (display, False);
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return {};
        std::pair<int, int> size;
        XWindowAttributes attributes;
        if (count == 1 && XGetWindowAttributes (display, children[0], &attributes) != 0)
            size = {attributes.width, attributes.height};
        if (children != nullptr)
            XFree (children);
        return size;
    }

    /** Waits for the X server to show what another connection asked for. */
    bool waitUntil (const std::function<bool()>& condition) const
    {
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return condition();
    }

private:
    Display* display = nullptr;
    ::Window window = 0;
};

/** The host's side of an attached view on Linux: the frame the view asks to resize it, and the
    run loop that runs the plug-in's messages and timers on the host's own (this test's) thread.
    It outlives the views it frames, as a host's does, so reference counting is a no-op. */
class HostFrame final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    explicit HostFrame (HostWindow& windowIn) : window (windowIn) {}

    bool hasEventHandlers() const { return !handlers.empty(); }
    std::pair<int, int> lastRequestedSize() const { return requestedSize; }

    /** Runs the plug-in's messages for the given time, as the host's event loop does. */
    void runFor (int milliseconds)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        for (auto now = juce::Time::getMillisecondCounter(); now < deadline;
             now = juce::Time::getMillisecondCounter())
            runOnce ((int) juce::jmin<juce::uint32> (deadline - now, 10));
    }

    /** Runs the plug-in's messages until the condition holds, for at most two seconds. */
    bool runUntil (const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 200 && !condition(); ++attempt)
            runFor (10);
        return condition();
    }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* resized,
                                              Steinberg::ViewRect* newSize) override
    {
        if (resized == nullptr || newSize == nullptr)
            return Steinberg::kInvalidArgument;
        // As hosts do: the window takes the size, then the view is told it has it.
        requestedSize = {newSize->getWidth(), newSize->getHeight()};
        window.resize (newSize->getWidth(), newSize->getHeight());
        return resized->onSize (newSize);
    }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return Steinberg::kInvalidArgument;
        handlers.push_back ({handler, fd});
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(),
                                        [handler] (const auto& h) { return h.handler == handler; }),
                        handlers.end());
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return Steinberg::kInvalidArgument;
        timers.push_back ({handler, (juce::uint32) milliseconds, juce::Time::getMillisecondCounter()});
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove_if (timers.begin(), timers.end(),
                                      [handler] (const auto& t) { return t.handler == handler; }),
                      timers.end());
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::IRunLoop::iid))
            *object = static_cast<Steinberg::Linux::IRunLoop*> (this);
        else if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IPlugFrame::iid) ||
                 Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
            *object = static_cast<Steinberg::IPlugFrame*> (this);
        else
            *object = nullptr;
        return *object != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Handler
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
        bool operator== (const Handler& other) const { return handler == other.handler && fd == other.fd; }
    };

    struct TimerEntry
    {
        Steinberg::Linux::ITimerHandler* handler;
        juce::uint32 interval, lastFired;
    };

    void runOnce (int timeoutMs)
    {
        // A handler may change the registrations (the plug-in registers its descriptors again
        // when their set changes), so a ready descriptor is served only while still registered.
        const auto waiting = handlers;
        std::vector<pollfd> descriptors;
        for (const auto& h : waiting)
            descriptors.push_back ({h.fd, POLLIN, 0});
        if (poll (descriptors.data(), descriptors.size(), timeoutMs) > 0)
            for (size_t i = 0; i < waiting.size(); ++i)
                if (descriptors[i].revents != 0 &&
                    std::find (handlers.begin(), handlers.end(), waiting[i]) != handlers.end())
                    waiting[i].handler->onFDIsSet (waiting[i].fd);

        const auto now = juce::Time::getMillisecondCounter();
        for (const auto& timer : std::vector<TimerEntry> (timers))
        {
            auto registered = std::find_if (timers.begin(), timers.end(),
                                            [&] (const auto& t) { return t.handler == timer.handler; });
            if (registered != timers.end() && now - registered->lastFired >= registered->interval)
            {
                registered->lastFired = now;
                timer.handler->onTimer();
            }
        }
    }

    HostWindow& window;
    std::vector<Handler> handlers;
    std::vector<TimerEntry> timers;
    std::pair<int, int> requestedSize;
};

/** Hosts the plug-in's view in a real window: runs where a display exists (scripts/test.sh runs
    the on-screen tests under Xvfb) and skips elsewhere. */
class Vst3HostOnScreen : public Vst3HostTest
{
protected:
    void SetUp() override
    {
        if (!prepareRealDisplay())
            GTEST_SKIP() << "needs a display";
        Vst3HostTest::SetUp();
    }
};

/** A value of the settings file as the plug-in's own code left it on disk. */
juce::String storedSetting (const juce::String& key)
{
    if (const auto xml = juce::parseXML (SettingsStore::getSettingsFile()))
        for (const auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");
    return {};
}
} // namespace

TEST_F (Vst3HostTest, TheFrameworksHostWindowTakesTheProductsEditorAtItsDefaultSize)
{
    auto plugin = createInstance();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 512);

    // The product's window at its default size, not a generic parameter list.
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 1100);
        EXPECT_EQ (window->getHeight(), 600);

        juce::AudioBuffer<float> buffer (2, 512);
        TestSignals::fillSine (buffer, 440.0, 48000.0, 0.5f, 0);
        process (*plugin, buffer); // the views take audio while the window is open
    }
    plugin->releaseResources();
}

TEST_F (Vst3HostOnScreen, OpensTheProductsEditorInAHostWindowResizesItAndClosesIt)
{
    // A host attaches the view before it resizes it, from its own UI thread. Until then the
    // plug-in runs its messages (the editor's timers) on a thread of its own, which a resize
    // from here would race; once attached with the host's run loop, they run on this thread.
    HostWindow window (1100, 600);
    ASSERT_TRUE (window.isOpen());
    HostFrame frame (window); // outlives the view even when a check below ends the test early

    PlugInView plugInView (bundle);
    auto* view = plugInView.view;
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->isPlatformTypeSupported (Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);
    ASSERT_EQ (view->setFrame (&frame), Steinberg::kResultTrue);
    ASSERT_EQ (view->attached ((void*) window.id(), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);

    EXPECT_TRUE (frame.hasEventHandlers()) << "the plug-in must run its messages through the host's loop";
    EXPECT_EQ (frame.lastRequestedSize(), std::make_pair (1100, 600));
    EXPECT_TRUE (frame.runUntil ([&] { return window.childSize() == std::make_pair (1100, 600); }))
        << "the editor's window sits in the host's window";

    Steinberg::ViewRect size;
    ASSERT_EQ (view->getSize (&size), Steinberg::kResultTrue);
    EXPECT_EQ (size.getWidth(), 1100);
    EXPECT_EQ (size.getHeight(), 600);
    EXPECT_EQ (view->canResize(), Steinberg::kResultTrue);

    // The host asks before it resizes: sizes outside the window's limits come back inside.
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const auto& c :
         {Case {500, 300, 1100, 600}, Case {1300, 700, 1300, 700}, Case {4000, 3000, 2200, 1200}})
    {
        Steinberg::ViewRect asked (0, 0, c.width, c.height);
        view->checkSizeConstraint (&asked);
        EXPECT_EQ (asked.getWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ (asked.getHeight(), c.expectedHeight) << c.height;
        frame.runFor (20);
    }

    Steinberg::ViewRect newSize (0, 0, 1300, 700);
    window.resize (1300, 700);
    ASSERT_EQ (view->onSize (&newSize), Steinberg::kResultTrue);
    ASSERT_EQ (view->getSize (&size), Steinberg::kResultTrue);
    EXPECT_EQ (size.getWidth(), 1300);
    EXPECT_EQ (size.getHeight(), 700);
    EXPECT_TRUE (frame.runUntil ([&] { return window.childSize() == std::make_pair (1300, 700); }))
        << "the editor's window follows the host's";

    EXPECT_EQ (view->removed(), Steinberg::kResultTrue);
    EXPECT_FALSE (frame.hasEventHandlers());
    view->setFrame (nullptr);
    view->release();
    plugInView.view = nullptr;
    EXPECT_TRUE (window.waitUntil ([&] { return window.childSize() == std::make_pair (0, 0); }))
        << "closing takes the editor's window away";

    // Closing the window stored the size the host gave it.
    EXPECT_EQ (storedSetting ("editorWidth"), "1300");
    EXPECT_EQ (storedSetting ("editorHeight"), "700");
}

// The audio thread as a host runs it: blocks of 512 at 48 kHz from a thread of the host's own,
// the plug-in's editor open or closed. Every heap call on that thread is counted and its stack
// read back. JUCE 7.0.5's VST3 wrapper copies each input bus's channel mapping (a std::vector)
// every block (ClientBufferMapperData::setUpInputChannels; 7.0.6 takes a reference): those calls
// are the wrapper's and are told apart by the function that makes them, as are the test host's. The product's
// own code, under the processor's processBlock, must make none.
TEST_F (Vst3HostTest, NoHeapCallOnTheAudioThreadComesFromTheProduct)
{
    if (!HeapCallCounter::isAvailable())
        GTEST_SKIP() << "no heap-call counting in this build (sanitizer runtime)";

    auto plugin = createInstance();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 512);
    CallStackSymbols symbols;

    for (const bool editorOpen : {false, true})
    {
        SCOPED_TRACE (editorOpen ? "editor open" : "editor closed");
        std::unique_ptr<juce::AudioProcessorEditor> window;
        if (editorOpen)
            window.reset (plugin->createEditorIfNeeded());

        constexpr int blocks = 64;
        HeapCallCounter::reset();
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                HeapCallCounter::watchThisThread();
                for (int block = 0; block < blocks; ++block)
                {
                    TestSignals::fillSine (buffer, 440.0, 48000.0, 0.5f, block * 512);
                    plugin->processBlock (buffer, midi);
                }
                HeapCallCounter::stopWatchingThisThread();
            });
        audio.join();

        // Sort every call by the first function on its stack that is the product's, the
        // wrapper's or the test host's own (its buffers grow on the first block).
        int ours = 0, wrapperAllocations = 0, wrapperFrees = 0, others = 0;
        juce::StringArray unexplained;
        const auto calls = HeapCallCounter::count();
        for (const auto& stack : HeapCallCounter::stacks())
        {
            juce::String owner, trace, entry;
            for (int f = 0; f < stack.depth && owner.isEmpty(); ++f)
            {
                const auto frame = symbols.describe (stack.frames[f]);
                trace << "\n    " << frame.module << ": " << frame.function;
                if (f == 0)
                    entry = frame.function;
                if (frame.function.contains ("TessarinAudioProcessor::processBlock"))
                    owner = "ours";
                else if (frame.function.contains ("JuceVST3Component::processAudio") ||
                         frame.function.contains ("ClientBufferMapper"))
                    owner = "wrapper";
                else if (frame.function.contains ("VST3PluginInstance::"))
                    owner = "host";
            }
            if (owner == "ours")
                ++ours;
            else if (owner == "wrapper")
                ++(entry == "free" ? wrapperFrees : wrapperAllocations);
            else if (owner != "host")
                ++others;
            if ((owner == "ours" || owner.isEmpty()) && unexplained.size() < 3)
                unexplained.add (trace);
        }

        EXPECT_EQ (ours, 0) << unexplained.joinIntoString ("\n");
        EXPECT_EQ (others, 0) << unexplained.joinIntoString ("\n");
        EXPECT_LE (calls, (size_t) HeapCallCounter::maxStacks) << "every call was looked at";
        // One channel-mapping copy per input bus (main and side chain): an allocation and its free.
        EXPECT_LE (wrapperAllocations, 2 * blocks);
        EXPECT_EQ (wrapperFrees, wrapperAllocations);
#if JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5
        EXPECT_EQ (wrapperAllocations, 2 * blocks) << "Debian's JUCE 7.0.5 wrapper: two a block";
#endif
    }
    plugin->releaseResources();
}

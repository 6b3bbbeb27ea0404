// Opens the real editor in a desktop window, plays audio through the processor in real time on a
// thread of its own, and reports what the open editor costs: the process's CPU time minus the audio
// thread's, as a share of one core, over a measured stretch in steady state (after the FFT plans
// the views asked for were measured; that one-off wait is reported as plans_ms); the time from
// creating the editor to its first painted frame; and the process's peak memory. Run it under a display
// (Xvfb) through scripts/bench-editor-cpu.sh, one process per configuration so that peak memory is its own.
//
// Usage: TessarinEditorCpu --view spectrum|oscilloscope|waterfall --width W --height H
//                          [--scale S] [--meters none|stereo|loudness] [--seconds N]
//                          [--theme ID] [--set key=value,key=value...]
//                          [--fast-paths all|none|-name,-name...]
//                          [--check-screen yes] [--repaint-hz N]
//
// --theme: the colour theme's id (settings key "uiTheme"); an event theme (3 to 9) shows its
// animated picture. --set: settings keys stored before the editor opens ("fillMode=1").
// --fast-paths: the product's own drawing loops to use (see FastPaths): all
// (the default), none, or all but those named with a minus ("-opaqueBlit,-areaFill"). The report's
// fast_paths field names the loops in use ("none" when none is), then those this build has but the
// run switched off (";off=..."), then those this build does not have (";not_built=...", the
// renderer-bound loops with any framework release but the one they were written for).
// --check-screen: after the measured stretch the audio stops, and the window's pixels as the
// frames' partial repaints left them on screen are compared with a whole new render of the
// window; the count of differing pixels and their bounds are reported (screen_diff).
// --repaint-hz: besides what the editor repaints itself, the whole editor is repainted N times a
// second. With a still theme this gives what the window's own repaint costs at that rate before
// any animation draws: the floor of an animation whose every step changes every pixel.

#include "analysis/FftwPlanCache.h"
#include "core/DisplayStateIds.h"
#include "core/SettingsStore.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/FastPaths.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace
{
struct Options
{
    juce::String view = "spectrum";
    int width = 1600;
    int height = 900;
    float scale = 1.0f;
    juce::String meters = "none";
    double seconds = 10.0;
    bool checkScreen = false;
    int theme = -1;
    juce::StringPairArray settings;
    juce::String fastPaths = "all";
    int repaintHz = 0;
};

Options parseOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String name (argv[i]), value (argv[i + 1]);
        if (name == "--view")
            options.view = value;
        else if (name == "--width")
            options.width = value.getIntValue();
        else if (name == "--height")
            options.height = value.getIntValue();
        else if (name == "--scale")
            options.scale = value.getFloatValue();
        else if (name == "--meters")
            options.meters = value;
        else if (name == "--seconds")
            options.seconds = value.getDoubleValue();
        else if (name == "--check-screen")
            options.checkScreen = value == "yes";
        else if (name == "--theme")
            options.theme = value.getIntValue();
        else if (name == "--set")
            for (const auto& pair : juce::StringArray::fromTokens (value, ",", ""))
                options.settings.set (pair.upToFirstOccurrenceOf ("=", false, false),
                                      pair.fromFirstOccurrenceOf ("=", false, false));
        else if (name == "--fast-paths")
            options.fastPaths = value;
        else if (name == "--repaint-hz")
            options.repaintHz = value.getIntValue();
    }
    return options;
}

int viewModeIndex (const juce::String& view)
{
    // The display tree's "viewMode": 0 spectrum, 1 oscilloscope, 2 waterfall.
    static const std::map<juce::String, int> modes {{"spectrum", 0}, {"oscilloscope", 1}, {"waterfall", 2}};
    const auto found = modes.find (view);
    return found != modes.end() ? found->second : 0;
}

/** A throw-away HOME holding the settings of the configuration: the window's unscaled size, the
    interface scale, the meter column; today's update check done and analytics off, so the run
    neither reads the user's settings nor reaches the network. */
class ScratchHome
{
public:
    explicit ScratchHome (const Options& options)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("tessarin-editor-cpu-", "", false))
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        auto access = SettingsStore::open();
        if (!access)
            return;

        access->setValue ("lastUpdateCheckDate", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
        access->setValue ("analyticsConsent", false);
        access->setValue ("uiScale", options.scale);
        access->setValue ("editorWidth", juce::roundToInt (options.width / options.scale));
        access->setValue ("editorHeight", juce::roundToInt (options.height / options.scale));
        access->setValue ("meteringVisible", options.meters != "none");
        access->setValue ("lufsVisible", options.meters == "loudness");
        if (options.theme >= 0)
            access->setValue ("uiTheme", options.theme);
        for (const auto& key : options.settings.getAllKeys())
            access->setValue (key, options.settings[key]);
        access->saveIfNeeded();
        SettingsStore::close (access);
    }

    ~ScratchHome() { folder.deleteRecursively(); }

private:
    juce::File folder;
};

/** Switches the drawing loops as --fast-paths asks; false for a name it does not know. */
bool applyFastPaths (const juce::String& choice)
{
    if (choice == "all")
        return true;
    if (choice == "none")
    {
        FastPaths::set (FastPaths::all, false);
        return true;
    }

    for (const auto& token : juce::StringArray::fromTokens (choice, ",", ""))
    {
        const auto name = token.trim().trimCharactersAtStart ("-");
        auto found = false;
        for (unsigned bit = 1; bit < FastPaths::all; bit <<= 1)
            if (name == FastPaths::nameOf ((FastPaths::Path) bit))
            {
                FastPaths::set (bit, false);
                found = true;
            }
        if (!found)
            return false;
    }
    return true;
}

/** The loops in use (a mask of FastPaths::Path values). */
unsigned fastPathsInUse()
{
    unsigned mask = 0;
    for (unsigned bit = 1; bit < FastPaths::all; bit <<= 1)
        if (FastPaths::uses ((FastPaths::Path) bit))
            mask |= bit;
    return mask;
}

juce::String fastPathNames (unsigned mask)
{
    juce::StringArray names;
    for (unsigned bit = 1; bit < FastPaths::all; bit <<= 1)
        if ((mask & bit) != 0)
            names.add (FastPaths::nameOf ((FastPaths::Path) bit));
    return names.joinIntoString (",");
}

/** The report's fast_paths field: the loops in use, those built but switched off, those not built. */
juce::String describeFastPaths()
{
    const auto inUse = fastPathsInUse();
    const auto built = []
    {
        const FastPaths::ScopedSetting allOn (FastPaths::all, true);
        return fastPathsInUse();
    }();

    auto text = inUse != 0 ? fastPathNames (inUse) : juce::String ("none");
    if ((built & ~inUse) != 0)
        text << ";off=" << fastPathNames (built & ~inUse);
    if ((FastPaths::all & ~built) != 0)
        text << ";not_built=" << fastPathNames (FastPaths::all & ~built);
    return text;
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1.0e-9;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double peakMemoryMegabytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

/** Plays a third of the time each pink-ish noise, a 1 kHz tone and a 20 Hz..20 kHz sweep through
    the processor in 512-frame blocks at 48 kHz, paced by the wall clock as a host's audio thread
    is, and keeps its own CPU time. */
class RealTimeAudio : public juce::Thread
{
public:
    explicit RealTimeAudio (juce::AudioProcessor& p) : juce::Thread ("editor-cpu audio"), processor (p) {}

    ~RealTimeAudio() override { stopThread (2000); }

    double getCpuSeconds() const { return cpuSeconds.load(); }
    void markCpu() { cpuMarkRequested = true; }
    double getCpuSinceMark() const { return cpuSeconds.load() - cpuAtMark.load(); }

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (!threadShouldExit())
        {
            fill (buffer);
            processor.processBlock (buffer, midi);
            cpuSeconds = threadCpuSeconds();
            if (cpuMarkRequested.exchange (false))
                cpuAtMark = cpuSeconds.load();

            next += 1000.0 * blockSize / sampleRate;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                juce::Thread::sleep ((int) wait);
            else
                next = juce::Time::getMillisecondCounterHiRes();
        }
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

private:
    void fill (juce::AudioBuffer<float>& buffer)
    {
        const auto segment = (int) ((frame / (juce::int64) sampleRate) % 9) / 3; // 3 s each
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++frame)
        {
            const auto t = (double) frame / sampleRate;
            float left = 0.0f, right = 0.0f;
            if (segment == 0)
            {
                // Pink-ish: white noise through a one-pole low-pass blend.
                const auto white = random.nextFloat() * 2.0f - 1.0f;
                pinkState = 0.97f * pinkState + 0.03f * white;
                left = 0.25f * white * 0.3f + 2.0f * pinkState;
                right = 0.25f * (random.nextFloat() * 2.0f - 1.0f) * 0.3f + 2.0f * pinkState;
            }
            else if (segment == 1)
            {
                left = right = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
            }
            else
            {
                // Logarithmic sweep over 3 s.
                const auto position = std::fmod (t, 3.0) / 3.0;
                sweepPhase +=
                    juce::MathConstants<double>::twoPi * 20.0 * std::pow (1000.0, position) / sampleRate;
                left = right = 0.5f * (float) std::sin (sweepPhase);
            }
            buffer.setSample (0, i, left);
            buffer.setSample (1, i, right);
        }
    }

    juce::AudioProcessor& processor;
    juce::Random random {1234};
    juce::int64 frame = 0;
    float pinkState = 0.0f;
    double sweepPhase = 0.0;
    std::atomic<double> cpuSeconds {0.0};
    std::atomic<double> cpuAtMark {0.0};
    std::atomic<bool> cpuMarkRequested {false};
};

class EditorWindow : public juce::DocumentWindow
{
public:
    explicit EditorWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Tessarin", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (false);
        setContentOwned (editor, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }
};

/** Repaints a whole component at a fixed rate, as a change of every pixel would. */
class WholeRepainter : private juce::Timer
{
public:
    WholeRepainter (juce::Component& componentToRepaint, int hz) : component (componentToRepaint)
    {
        if (hz > 0)
            startTimerHz (hz);
    }

private:
    void timerCallback() override { component.repaint(); }

    juce::Component& component;
};

} // namespace

// The message loop's own step (juce_Messaging_linux.cpp): dispatches one message, waiting for it
// when asked to. JUCE after 7.0.5 (7.0.12, 8) keeps it in its detail namespace.
#define TESSARIN_JUCE_MESSAGE_STEP_IN_DETAIL                                                                 \
    (JUCE_MAJOR_VERSION * 10000 + JUCE_MINOR_VERSION * 100 + JUCE_BUILDNUMBER > 70005)
#if TESSARIN_JUCE_MESSAGE_STEP_IN_DETAIL
namespace juce::detail
#else
namespace juce
#endif
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
/** Runs the message loop for a while as a host's event loop does: waiting in poll() until the
    next event. (The framework's runDispatchLoopUntil polls and sleeps 1 ms in turn instead,
    a thousand wake-ups a second that no host makes and that the figure would count.) The
    views' timers post a message every 16 ms, so the loop never waits long past the end. */
void pump (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
#if TESSARIN_JUCE_MESSAGE_STEP_IN_DETAIL
        juce::detail::dispatchNextMessageOnSystemQueue (false);
#else
        juce::dispatchNextMessageOnSystemQueue (false);
#endif
    }
}

/** Compares what the window shows (read back from the display) with a whole new render of it:
    "screen_diff=N@x,y,w,h" with N differing pixels inside those bounds. */
juce::String compareScreenWithRender (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* display = XOpenDisplay (nullptr);
    if (peer == nullptr || display == nullptr)
        return "screen_diff=unavailable";

    const auto width = window.getWidth(), height = window.getHeight();
    auto* shown = XGetImage (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), 0, 0,
                             (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    const auto rendered = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    if (shown == nullptr)
    {
        XCloseDisplay (display);
        return "screen_diff=unavailable";
    }

    int differing = 0;
    juce::Rectangle<int> bounds;
    const juce::Image::BitmapData pixels (rendered, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto onScreen = (juce::uint32) XGetPixel (shown, x, y) & 0xffffffu;
            const auto inRender = pixels.getPixelColour (x, y).getARGB() & 0xffffffu;
            if (onScreen != inRender)
            {
                ++differing;
                bounds =
                    bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({x, y, 1, 1});
            }
        }
    XDestroyImage (shown);
    XCloseDisplay (display);
    return "screen_diff=" + juce::String (differing) + "@" + bounds.toString().removeCharacters (" ");
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);
    if (!applyFastPaths (options.fastPaths))
    {
        std::fprintf (stderr, "unknown --fast-paths choice: %s\n", options.fastPaths.toRawUTF8());
        return 2;
    }
    const auto fastPaths = describeFastPaths();
    juce::ScopedJuceInitialiser_GUI juce;
    // As a host does: X errors are not fatal (a display without a window manager lacks atoms
    // such as WM_STATE that the window code asks for).
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    ScratchHome home (options);

    auto processor = std::make_unique<TessarinAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, RealTimeAudio::sampleRate, RealTimeAudio::blockSize);
    processor->prepareToPlay (RealTimeAudio::sampleRate, RealTimeAudio::blockSize);

    auto display = makeDefaultDisplayState();
    display.setProperty ("viewMode", viewModeIndex (options.view), nullptr);
    processor->replaceDisplayState (display);

    RealTimeAudio audio (*processor);
    audio.startThread (juce::Thread::Priority::highest);
    pump (300);

    // Opening: from creating the editor to its first frame on screen.
    const auto openStart = juce::Time::getMillisecondCounterHiRes();
    auto window = std::make_unique<EditorWindow> (processor->createEditorIfNeeded());
    if (auto* peer = window->getPeer())
        peer->performAnyPendingRepaintsNow();
    const auto openMs = juce::Time::getMillisecondCounterHiRes() - openStart;

    auto repainter = std::make_unique<WholeRepainter> (*window, options.repaintHz);
    pump (1500); // let the views fill and the first analyses settle

    // The plan cache measures the transform sizes the views asked for once per process, a
    // few seconds after they were built: a one-off cost kept out of the steady-state figure
    // and reported on its own.
    const auto settleStart = juce::Time::getMillisecondCounterHiRes();
    while (!FftwPlanCache::getInstance().hasMeasuredAllRequested() &&
           juce::Time::getMillisecondCounterHiRes() - settleStart < 60000.0)
        pump (50);
    const auto settleMs = juce::Time::getMillisecondCounterHiRes() - settleStart;
    pump (200);

    audio.markCpu();
    pump (50);
    const auto processStart = processCpuSeconds();
    const auto audioStart = audio.getCpuSinceMark();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    pump (options.seconds * 1000.0);
    const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    const auto processSeconds = processCpuSeconds() - processStart;
    const auto audioSeconds = audio.getCpuSinceMark() - audioStart;

    const auto* content = window->getContentComponent();
    std::printf ("view=%s window=%dx%d scale=%.2f meters=%s theme=%d fast_paths=%s repaint_hz=%d "
                 "editor_pct=%.1f audio_pct=%.1f open_ms=%.0f plans_ms=%.0f peak_mb=%.0f\n",
                 options.view.toRawUTF8(), content != nullptr ? content->getWidth() : 0,
                 content != nullptr ? content->getHeight() : 0, options.scale, options.meters.toRawUTF8(),
                 options.theme, fastPaths.toRawUTF8(), options.repaintHz,
                 100.0 * (processSeconds - audioSeconds) / wallSeconds, 100.0 * audioSeconds / wallSeconds,
                 openMs, settleMs, peakMemoryMegabytes());

    audio.stopThread (2000);
    if (options.checkScreen)
    {
        pump (1000); // the last blocks analysed and drawn; nothing changes after that
        std::printf ("%s\n", compareScreenWithRender (*window).toRawUTF8());
    }

    repainter = nullptr;
    window = nullptr;
    processor->releaseResources();
    return 0;
}

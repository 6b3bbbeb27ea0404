#include "core/AudioSinkRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
/** Records every call it receives, in a log shared between sinks so that the
    order of delivery can be checked. */
struct RegistryRecordingSink : IAudioDataSink, IGhostDataSink
{
    struct Call
    {
        const RegistryRecordingSink* sink;
        const juce::AudioBuffer<float>* buffer;
    };

    explicit RegistryRecordingSink (std::vector<Call>& sharedLog) : log (sharedLog) {}

    void pushAudio (const juce::AudioBuffer<float>& buffer) override { log.push_back ({this, &buffer}); }
    void setSampleRate (double rate) override { rates.push_back (rate); }
    void setTransportInfo (double ppq, bool playing, double loopLength, double loopStart) override
    {
        transports.push_back ({ppq, playing ? 1.0 : 0.0, loopLength, loopStart});
    }
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override
    {
        ghostLog.push_back ({this, &buffer});
    }

    std::vector<Call>& log;
    std::vector<Call> ghostLog;
    std::vector<double> rates;
    std::vector<std::vector<double>> transports;
};

/** Keeps the registry's lock held from a second thread, the way a message
    thread that is changing the lists would, by parking a sink inside the
    sample-rate step (the only step that waits for the lock). */
class LockHolder
{
public:
    explicit LockHolder (AudioSinkRegistry& r) : registry (r)
    {
        registry.addSink (&parked, analysisTap);
        thread = std::thread ([this] { registry.setSampleRate (48000.0); });
        parked.entered.wait();
    }

    ~LockHolder()
    {
        release();
        registry.removeSink (&parked);
    }

    void release()
    {
        if (thread.joinable())
        {
            parked.proceed.signal();
            thread.join();
        }
    }

    /** True when the holder gave up waiting: a caller that should have returned
        at once was stuck on the lock instead. */
    bool timedOut() const { return parked.timedOut; }

private:
    struct ParkingSink : IAudioDataSink
    {
        void pushAudio (const juce::AudioBuffer<float>&) override {}
        void setSampleRate (double) override
        {
            entered.signal();
            timedOut = !proceed.wait (10000);
        }

        juce::WaitableEvent entered, proceed;
        std::atomic<bool> timedOut {false};
    };

    AudioSinkRegistry& registry;
    ParkingSink parked;
    std::thread thread;
};

juce::AudioBuffer<float> makeBlock()
{
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    return block;
}
} // namespace

TEST (AudioSinkRegistry, DeliversInRegistrationOrderWithTapRouting)
{
    std::vector<RegistryRecordingSink::Call> log;
    RegistryRecordingSink analysis (log), monitor (log), unknownTap (log);
    AudioSinkRegistry registry;
    registry.addSink (&analysis, analysisTap);
    registry.addSink (&monitor, monitorTap);
    registry.addSink (&unknownTap, 5);

    const auto preListen = makeBlock();
    const auto heard = makeBlock();
    registry.pushAudio (preListen, heard);

    ASSERT_EQ (log.size(), 3u);
    EXPECT_EQ (log[0].sink, &analysis);
    EXPECT_EQ (log[0].buffer, &preListen);
    EXPECT_EQ (log[1].sink, &monitor);
    EXPECT_EQ (log[1].buffer, &heard);
    EXPECT_EQ (log[2].sink, &unknownTap) << "taps other than 1 behave as tap 0";
    EXPECT_EQ (log[2].buffer, &preListen);

    log.clear();
    registry.pushAudio (heard);
    ASSERT_EQ (log.size(), 3u);
    for (const auto& call : log)
        EXPECT_EQ (call.buffer, &heard) << "a single bus goes to every tap";
}

TEST (AudioSinkRegistry, DuplicatesAndRemovalKeepTheOrderOfTheRest)
{
    std::vector<RegistryRecordingSink::Call> log;
    RegistryRecordingSink first (log), twice (log), last (log), stranger (log);
    AudioSinkRegistry registry;
    registry.addSink (&first, analysisTap);
    registry.addSink (&twice, analysisTap);
    registry.addSink (&last, monitorTap);
    registry.addSink (&twice, monitorTap);

    const auto block = makeBlock();
    registry.pushAudio (block);
    ASSERT_EQ (log.size(), 4u);
    EXPECT_EQ (log[1].sink, &twice);
    EXPECT_EQ (log[3].sink, &twice) << "a sink added twice receives every block twice";

    registry.removeSink (&stranger); // never added: nothing changes
    log.clear();
    registry.pushAudio (block);
    EXPECT_EQ (log.size(), 4u);

    registry.removeSink (&twice); // one removal drops both entries
    log.clear();
    registry.pushAudio (block);
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].sink, &first);
    EXPECT_EQ (log[1].sink, &last);
}

TEST (AudioSinkRegistry, SampleRateReachesEverySinkExactlyAsPassed)
{
    std::vector<RegistryRecordingSink::Call> log;
    RegistryRecordingSink analysis (log), monitor (log), registeredTwice (log);
    AudioSinkRegistry registry;
    registry.addSink (&analysis, analysisTap);
    registry.addSink (&monitor, monitorTap);
    registry.addSink (&registeredTwice, analysisTap);
    registry.addSink (&registeredTwice, monitorTap);

    // No range test: whatever the host passed reaches the sinks unchanged.
    const std::vector<double> rates {44100.0, 96000.0, 22050.5, 0.0, -1.0};
    for (const auto rate : rates)
        registry.setSampleRate (rate);

    EXPECT_EQ (analysis.rates, rates);
    EXPECT_EQ (monitor.rates, rates);
    ASSERT_EQ (registeredTwice.rates.size(), 2 * rates.size());
    for (size_t i = 0; i < rates.size(); ++i)
        EXPECT_EQ (registeredTwice.rates[2 * i], rates[i]);
    EXPECT_TRUE (log.empty());
}

TEST (AudioSinkRegistry, TransportReachesEverySinkAndGhostsOnlyWithAReference)
{
    std::vector<RegistryRecordingSink::Call> log;
    RegistryRecordingSink a (log), b (log);
    AudioSinkRegistry registry;
    registry.addSink (&a, analysisTap);
    registry.addSink (&b, monitorTap);
    registry.addGhostSink (&a);
    registry.addGhostSink (&b);
    registry.addGhostSink (&a);

    registry.setTransportInfo (4.02, true, 8.0, 8.0);
    const std::vector<double> expected {4.02, 1.0, 8.0, 8.0};
    ASSERT_EQ (a.transports.size(), 1u);
    ASSERT_EQ (b.transports.size(), 1u);
    EXPECT_EQ (a.transports[0], expected);
    EXPECT_EQ (b.transports[0], expected);

    const auto reference = makeBlock();
    registry.pushGhostAudio (reference, false);
    EXPECT_TRUE (a.ghostLog.empty());
    EXPECT_TRUE (b.ghostLog.empty());

    registry.pushGhostAudio (reference, true);
    ASSERT_EQ (a.ghostLog.size(), 2u);
    ASSERT_EQ (b.ghostLog.size(), 1u);
    EXPECT_EQ (a.ghostLog[0].buffer, &reference);

    registry.removeGhostSink (&a); // every occurrence goes
    registry.pushGhostAudio (reference, true);
    EXPECT_EQ (a.ghostLog.size(), 2u);
    EXPECT_EQ (b.ghostLog.size(), 2u);
    EXPECT_TRUE (log.empty()) << "ghost delivery never reaches the audio list";
}

TEST (AudioSinkRegistryThreaded, BusyLockSkipsEachDeliveryAndNothingArrivesLate)
{
    std::vector<RegistryRecordingSink::Call> log;
    RegistryRecordingSink sink (log);
    AudioSinkRegistry registry;
    registry.addSink (&sink, monitorTap);
    registry.addGhostSink (&sink);
    const auto block = makeBlock();

    {
        LockHolder holder (registry);
        registry.pushAudio (block, block);
        registry.setTransportInfo (1.0, true, 0.0, 0.0);
        registry.pushGhostAudio (block, true);
        EXPECT_FALSE (holder.timedOut()) << "the tried steps must never wait for the lock";

        holder.release();
        EXPECT_TRUE (log.empty());
        EXPECT_TRUE (sink.transports.empty());
        EXPECT_TRUE (sink.ghostLog.empty());
    }

    // Once the lock is free again every step delivers exactly once.
    registry.pushAudio (block, block);
    registry.setTransportInfo (1.0, true, 0.0, 0.0);
    registry.pushGhostAudio (block, true);
    EXPECT_EQ (log.size(), 1u);
    EXPECT_EQ (sink.transports.size(), 1u);
    EXPECT_EQ (sink.ghostLog.size(), 1u);
}

TEST (AudioSinkRegistryThreaded, NullSinksAreIgnoredWithoutTakingTheLock)
{
    AudioSinkRegistry registry;
    LockHolder holder (registry);

    // With the lock held elsewhere these would hang if they tried to take it.
    registry.addSink (nullptr, analysisTap);
    registry.addGhostSink (nullptr);
    EXPECT_FALSE (holder.timedOut());

    holder.release();
    const auto block = makeBlock();
    registry.pushAudio (block); // would crash on a null entry
    registry.pushGhostAudio (block, true);
}

TEST (AudioSinkRegistry, LockIsReleasedWhenASinkThrows)
{
    struct ThrowingSink : IAudioDataSink
    {
        void pushAudio (const juce::AudioBuffer<float>&) override
        {
            if (throwOnPush)
                throw std::runtime_error ("push");
            ++pushes;
        }
        void setSampleRate (double) override { throw std::runtime_error ("rate"); }

        bool throwOnPush = true;
        int pushes = 0;
    };

    ThrowingSink sink;
    AudioSinkRegistry registry;
    registry.addSink (&sink, analysisTap);
    const auto block = makeBlock();

    EXPECT_THROW (registry.setSampleRate (44100.0), std::runtime_error);
    EXPECT_THROW (registry.pushAudio (block), std::runtime_error);

    sink.throwOnPush = false;
    registry.pushAudio (block);
    EXPECT_EQ (sink.pushes, 1) << "a lock left held would make every later delivery skip";
    registry.removeSink (&sink); // would spin for ever on a held lock
}

TEST (AudioSinkRegistryThreaded, RemovalWaitsForADeliveryInProgress)
{
    struct SlowSink : IAudioDataSink
    {
        void pushAudio (const juce::AudioBuffer<float>&) override
        {
            inside.signal();
            proceed.wait (10000);
            finished = true;
        }
        void setSampleRate (double) override {}

        juce::WaitableEvent inside, proceed;
        std::atomic<bool> finished {false};
    };

    SlowSink sink;
    AudioSinkRegistry registry;
    registry.addSink (&sink, analysisTap);
    const auto block = makeBlock();

    std::thread audio ([&] { registry.pushAudio (block); });
    sink.inside.wait();

    std::atomic<bool> removed {false};
    std::thread message (
        [&]
        {
            registry.removeSink (&sink);
            removed = true;
        });

    // Give a faulty removal every chance to return while the sink is still busy.
    juce::Thread::sleep (50);
    EXPECT_FALSE (removed.load());

    sink.proceed.signal();
    audio.join();
    message.join();
    EXPECT_TRUE (sink.finished.load());
    EXPECT_TRUE (removed.load());
}

// Runs under ThreadSanitizer in CI as well: the sinks keep plain (non-atomic)
// counters written on the audio thread and read on this thread after removal,
// so a registry that did not order the two through its lock shows up as a race,
// and a sink called after its deletion as a use after free.
TEST (AudioSinkRegistryThreaded, StressRemovedSinkIsNeverCalledAgain)
{
    static std::atomic<int> lateCalls {0};
    lateCalls = 0;

    struct CountingSink : IAudioDataSink, IGhostDataSink
    {
        void pushAudio (const juce::AudioBuffer<float>&) override { note (audioRemoved); }
        void setSampleRate (double) override { note (audioRemoved); }
        void setTransportInfo (double, bool, double, double) override { note (audioRemoved); }
        void pushGhostAudio (const juce::AudioBuffer<float>&) override { note (ghostRemoved); }

        // A call spans a little time and checks on entry and on exit, so a
        // removal that returned in the middle of a delivery is caught too.
        void note (const std::atomic<bool>& removed)
        {
            if (removed.load())
                ++lateCalls;
            for (int i = 0; i < 200; ++i)
                work = work * 3 + 1;
            ++calls;
            called.store (true, std::memory_order_relaxed);
            if (removed.load())
                ++lateCalls;
        }

        std::atomic<bool> audioRemoved {false};
        std::atomic<bool> ghostRemoved {false};
        std::atomic<bool> called {false};
        // Guarded by the registry's lock, on purpose not atomic.
        int calls = 0;
        volatile unsigned work = 0;
    };

    AudioSinkRegistry registry;
    CountingSink resident;
    registry.addSink (&resident, monitorTap);

    std::atomic<bool> stop {false};
    std::thread audio (
        [&]
        {
            auto block = makeBlock();
            while (!stop.load())
            {
                registry.pushAudio (block, block);
                registry.setTransportInfo (1.0, true, 4.0, 0.0);
                registry.pushGhostAudio (block, true);
            }
        });

    constexpr int rounds = 2000;
    int roundsDeliveredBeforeRemoval = 0;

    for (int round = 0; round < rounds; ++round)
    {
        auto* sink = new CountingSink();
        registry.addSink (sink, round % 3);
        registry.addGhostSink (sink);

        for (int spin = 0; spin < 2000 && !sink->called.load(); ++spin)
            std::this_thread::yield();

        // Each list's removal must stand on its own, so alternate their order.
        const auto removeAudio = [&]
        {
            registry.removeSink (sink);
            sink->audioRemoved = true;
        };
        const auto removeGhost = [&]
        {
            registry.removeGhostSink (sink);
            sink->ghostRemoved = true;
        };
        if (round % 2 == 0)
        {
            removeAudio();
            removeGhost();
        }
        else
        {
            removeGhost();
            removeAudio();
        }

        if (sink->calls > 0)
            ++roundsDeliveredBeforeRemoval;
        delete sink;

        if (round % 100 == 0)
            registry.setSampleRate (48000.0); // the waiting writer path, contending too
    }

    stop = true;
    audio.join();
    registry.removeSink (&resident);

    EXPECT_EQ (lateCalls.load(), 0);
    EXPECT_GT (resident.calls, 0);
    // Without real overlap the test would prove nothing.
    EXPECT_GT (roundsDeliveredBeforeRemoval, rounds / 10);
}

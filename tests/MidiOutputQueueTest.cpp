// The output's send queue under many senders at once, and when more is
// queued than its hand-over ring holds while the send thread is busy: every
// message leaves, whole, and each sender's messages keep their order.
#include "midi/MidiOutputQueue.h"
#include "support/MidiTestBed.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace karvex;

namespace
{
/** Records what the send thread writes. While closed, the first write waits
    at the gate, so the queue keeps filling behind it. */
class GatedDevice final : public MidiOutputDevice
{
public:
    struct Shared
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<std::vector<juce::uint8>> writes;
        bool open = true;
        bool someoneWaiting = false;
    };

    explicit GatedDevice (std::shared_ptr<Shared> s) : shared (std::move (s)) {}

    void writeNow (const juce::uint8* data, int size, double) override
    {
        std::unique_lock<std::mutex> sl (shared->lock);
        shared->someoneWaiting = ! shared->open;
        shared->changed.notify_all();
        shared->changed.wait (sl, [this] { return shared->open; });
        shared->writes.emplace_back (data, data + size);
        shared->changed.notify_all();
    }

private:
    std::shared_ptr<Shared> shared;
};

class OutputQueueTest : public ::testing::Test
{
protected:
    std::shared_ptr<GatedDevice::Shared> device = std::make_shared<GatedDevice::Shared>();
    MidiOutputQueue queue { std::make_unique<GatedDevice> (device) };

    bool waitForWrites (size_t count)
    {
        std::unique_lock<std::mutex> sl (device->lock);
        return waitWhileProgressing (device->changed, sl, midiWaitMs, [&] { return device->writes.size() >= count; },
                                     [&] { return device->writes.size(); });
    }

    void setGate (bool open)
    {
        const std::lock_guard<std::mutex> sl (device->lock);
        device->open = open;
        device->changed.notify_all();
    }

    /** Fails only when the number waiting stops going down. */
    bool waitUntilNothingPending()
    {
        int least = queue.getNumPending();

        for (int still = 0; least > 0; )
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            const int now = queue.getNumPending();

            if (now < least)
            {
                least = now;
                still = 0;
            }
            else if (++still > midiWaitMs)
            {
                return false;
            }
        }

        return true;
    }

    bool waitUntilTheSendThreadIsHeld()
    {
        std::unique_lock<std::mutex> sl (device->lock);
        return device->changed.wait_for (sl, std::chrono::milliseconds (midiWaitMs),
                                         [&] { return device->someoneWaiting; });
    }

    /** A three-byte message naming its sender and number. */
    static std::array<juce::uint8, 3> messageOf (int sender, int number)
    {
        return { (juce::uint8) (0x90 | sender), (juce::uint8) ((number >> 7) & 0x7F), (juce::uint8) (number & 0x7F) };
    }

    static int numberOf (const std::vector<juce::uint8>& m)   { return (m[1] << 7) | m[2]; }
};

TEST_F (OutputQueueTest, MoreThanTheRingHoldsLeavesWholeAndInOrder)
{
    // The send thread is held in its first write; what follows fills the ring
    // and spills over. Everything is due now, so it must leave in the order
    // it was queued, the spilled messages included, short and long alike.
    setGate (false);
    const double now = juce::Time::getMillisecondCounterHiRes();
    const auto first = messageOf (0, 0);
    queue.sendBytesAt (first.data(), 3, now);
    ASSERT_TRUE (waitUntilTheSendThreadIsHeld());

    constexpr int total = 10000;
    std::vector<juce::uint8> longMessage (300, 0x11);
    longMessage.front() = 0xF0;
    longMessage.back() = 0xF7;

    for (int n = 1; n < total; ++n)
    {
        if (n % 1000 == 0)
        {
            longMessage[1] = (juce::uint8) (n / 1000);
            queue.sendBytesAt (longMessage.data(), (int) longMessage.size(), now);
        }
        else
        {
            const auto m = messageOf (0, n);
            queue.sendBytesAt (m.data(), 3, now);
        }
    }

    EXPECT_EQ (queue.getNumPending(), total);     // the one being written included
    setGate (true);
    ASSERT_TRUE (waitForWrites ((size_t) total));

    const std::lock_guard<std::mutex> sl (device->lock);
    ASSERT_EQ (device->writes.size(), (size_t) total);
    for (int n = 0; n < total; ++n)
    {
        const auto& w = device->writes[(size_t) n];
        if (n > 0 && n % 1000 == 0)
        {
            ASSERT_EQ (w.size(), longMessage.size()) << "write " << n;
            EXPECT_EQ (w[1], n / 1000) << "write " << n;
        }
        else
        {
            ASSERT_EQ (w.size(), 3u) << "write " << n;
            EXPECT_EQ (numberOf (w), n) << "write " << n;
        }
    }
}

TEST_F (OutputQueueTest, ConcurrentSendersLoseNothingAndKeepTheirOwnOrder)
{
    constexpr int senders = 6, perSender = 3000;
    std::vector<std::thread> threads;

    for (int s = 0; s < senders; ++s)
        threads.emplace_back ([this, s]
        {
            for (int n = 0; n < perSender; ++n)
            {
                const auto m = messageOf (s, n);
                queue.sendBytesAt (m.data(), 3, juce::Time::getMillisecondCounterHiRes());

                if (n % 500 == 0)
                    std::this_thread::yield();
            }
        });

    for (auto& t : threads)
        t.join();

    ASSERT_TRUE (waitForWrites ((size_t) (senders * perSender)));

    // The count drops just after each write returns.
    for (int i = 0; i < midiWaitMs && queue.getNumPending() > 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_EQ (queue.getNumPending(), 0);

    std::vector<int> next ((size_t) senders, 0);
    const std::lock_guard<std::mutex> sl (device->lock);
    ASSERT_EQ (device->writes.size(), (size_t) (senders * perSender));

    for (const auto& w : device->writes)
    {
        const int sender = w[0] & 0x0F;
        ASSERT_LT (sender, senders);
        EXPECT_EQ (numberOf (w), next[(size_t) sender]++) << "sender " << sender;
    }

}

/** How often the queue's send thread has given up its core of its own
    accord (the kernel's count for the thread named "Karvex MIDI out"), -1
    when there is none: it stops rising while the thread sleeps towards its
    next message instead of looking for one every millisecond. */
long long sendThreadWakeUps()
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "Karvex MIDI out")
            return task.getChildFile ("status").loadFileAsString()
                       .fromFirstOccurrenceOf ("\nvoluntary_ctxt_switches:", false, false).trim().getLargeIntValue();

    return -1;
}

TEST_F (OutputQueueTest, AnEarlierMessageQueuedLaterOvertakesASleepingWait)
{
    // The send thread sleeps towards a message seconds away; one due now,
    // queued after it, must wake it and leave first, long before the other.
    const double now = juce::Time::getMillisecondCounterHiRes();
    const auto later = messageOf (1, 1), sooner = messageOf (2, 2);
    queue.sendBytesAt (later.data(), 3, now + 60000.0);

    // It first keeps looking every millisecond for a while after its last
    // work; the case is only shown once it has gone to sleep, when its
    // wake-ups stop rising. Looked at for as long as they keep rising.
    bool asleep = false;

    for (int i = 0; i < 6000 && ! asleep; ++i)
    {
        const auto before = sendThreadWakeUps();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        asleep = before >= 0 && sendThreadWakeUps() == before;
    }

    ASSERT_TRUE (asleep) << "the send thread never went to sleep";

    queue.sendBytesAt (sooner.data(), 3, juce::Time::getMillisecondCounterHiRes());

    ASSERT_TRUE (waitForWrites (1));
    const std::lock_guard<std::mutex> sl (device->lock);
    EXPECT_EQ (device->writes.size(), 1u);
    EXPECT_EQ (device->writes.front()[0], 0x92);
}
} // namespace

//==============================================================================
// The newest value of a parameter taking an older one's place

namespace
{
using Bytes = std::vector<juce::uint8>;

/** One message of a case: its bytes, and how many of them name the
    parameter when it is a value (0: an ordinary message). */
struct Queued
{
    Bytes bytes;
    int nameBytes = 0;
};

Queued value (int controller, int v)   { return { { 0xB0, (juce::uint8) controller, (juce::uint8) v }, 2 }; }
Queued plain (Bytes b)                 { return { std::move (b), 0 }; }

/** A parameter change in the synthesizer's SysEx layout: named by everything
    before its value. */
Queued parameterChange (int index, int v)
{
    return { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x51, 0x41, 0x00, 0x00, (juce::uint8) index, 0x00,
               (juce::uint8) v, 0x00, 0x00, 0xF7 }, 11 };
}

const Bytes sentNoteOn { 0x90, 60, 100 }, sentNoteOff { 0x80, 60, 0 }, sentProgramChange { 0xC0, 5 },
            sentClockTick { 0xF8 }, sentDump { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x51, 0x40, 1, 2, 3, 0xF7 };
} // namespace

TEST_F (OutputQueueTest, TheNewestValueTakesTheOlderOnesPlaceAndPassesNothingElse)
{
    struct Case
    {
        const char* what;
        std::vector<Queued> queued;
        std::vector<Bytes> written;
    };

    const Case cases[] =
    {
        { "two values of one parameter become one, in the first one's place",
          { value (74, 1), value (7, 9), value (74, 2) },
          { { 0xB0, 74, 2 }, { 0xB0, 7, 9 } } },
        { "values of two parameters keep their order",
          { value (74, 1), value (7, 1), value (74, 2), value (7, 2), value (74, 3) },
          { { 0xB0, 74, 3 }, { 0xB0, 7, 2 } } },
        { "a note on between two values keeps its order against them",
          { value (74, 1), plain (sentNoteOn), value (74, 2) },
          { { 0xB0, 74, 1 }, sentNoteOn, { 0xB0, 74, 2 } } },
        { "a note off between them",
          { value (74, 1), plain (sentNoteOff), value (74, 2) },
          { { 0xB0, 74, 1 }, sentNoteOff, { 0xB0, 74, 2 } } },
        { "a program change between them",
          { value (74, 1), plain (sentProgramChange), value (74, 2) },
          { { 0xB0, 74, 1 }, sentProgramChange, { 0xB0, 74, 2 } } },
        { "a forwarded controller of the same number is a message of its own",
          { value (74, 1), plain ({ 0xB0, 74, 50 }), value (74, 2) },
          { { 0xB0, 74, 1 }, { 0xB0, 74, 50 }, { 0xB0, 74, 2 } } },
        { "a value passes a clock tick, which is never replaced",
          { value (74, 1), plain (sentClockTick), plain (sentClockTick), value (74, 2) },
          { { 0xB0, 74, 2 }, sentClockTick, sentClockTick } },
        { "two equal dumps both leave, and a value does not pass one",
          { plain (sentDump), value (74, 1), plain (sentDump), value (74, 2) },
          { sentDump, { 0xB0, 74, 1 }, sentDump, { 0xB0, 74, 2 } } },
        { "parameter changes are named by their address",
          { parameterChange (3, 10), parameterChange (4, 10), parameterChange (3, 11) },
          { parameterChange (3, 11).bytes, parameterChange (4, 10).bytes } },
        { "the same controller on another channel is another parameter",
          { value (74, 1), { { 0xB1, 74, 1 }, 2 }, value (74, 2) },
          { { 0xB0, 74, 2 }, { 0xB1, 74, 1 } } },
        { "bend and channel pressure are named by their status alone",
          { { { 0xE0, 0, 10 }, 1 }, { { 0xD0, 5 }, 1 }, { { 0xE0, 0, 20 }, 1 }, { { 0xD0, 6 }, 1 } },
          { { 0xE0, 0, 20 }, { 0xD0, 6 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            const std::lock_guard<std::mutex> sl (device->lock);
            device->writes.clear();
        }

        // The send thread is held in a first write while the case is queued,
        // so everything of it waits, due, at once.
        setGate (false);
        const double now = juce::Time::getMillisecondCounterHiRes();
        const Bytes holder { 0xFE };
        queue.sendBytesAt (holder.data(), 1, now);
        ASSERT_TRUE (waitUntilTheSendThreadIsHeld());

        for (const auto& q : c.queued)
        {
            if (q.nameBytes > 0)
                queue.sendNewestValueAt (q.bytes.data(), (int) q.bytes.size(), q.nameBytes, now);
            else
                queue.sendBytesAt (q.bytes.data(), (int) q.bytes.size(), now);
        }

        setGate (true);
        ASSERT_TRUE (waitForWrites (1 + c.written.size()));
        ASSERT_TRUE (waitUntilNothingPending());

        const std::lock_guard<std::mutex> sl (device->lock);
        const std::vector<Bytes> written (device->writes.begin() + 1, device->writes.end());
        EXPECT_EQ (written, c.written);
    }
}

TEST_F (OutputQueueTest, TheQueueNeverHoldsMoreThanOneValueOfAParameter)
{
    // A hundred rounds of ten parameters arrive while the cable is busy with
    // one write: ten changes wait, and each parameter's last value leaves.
    constexpr int parameters = 10, rounds = 100;
    setGate (false);
    const double now = juce::Time::getMillisecondCounterHiRes();
    const Bytes holder { 0xFE };
    queue.sendBytesAt (holder.data(), 1, now);
    ASSERT_TRUE (waitUntilTheSendThreadIsHeld());
    queue.resetMostWaiting();

    for (int r = 0; r < rounds; ++r)
        for (int p = 0; p < parameters; ++p)
        {
            const auto v = value (20 + p, r);
            queue.sendNewestValueAt (v.bytes.data(), 3, v.nameBytes, now);
        }

    setGate (true);
    ASSERT_TRUE (waitForWrites (1 + parameters));
    ASSERT_TRUE (waitUntilNothingPending());
    EXPECT_EQ (queue.getMostWaiting(), parameters);

    const std::lock_guard<std::mutex> sl (device->lock);
    ASSERT_EQ (device->writes.size(), (size_t) (1 + parameters));
    for (int p = 0; p < parameters; ++p)
        EXPECT_EQ (device->writes[(size_t) (1 + p)], value (20 + p, rounds - 1).bytes);
}

TEST_F (OutputQueueTest, AValueWaitingForItsTimeIsNotReplaced)
{
    // Delayed values are each to be heard at their time: the later one does
    // not move into the earlier one's place while that one is not yet due.
    const double now = juce::Time::getMillisecondCounterHiRes();
    const auto first = value (74, 1), second = value (74, 2);
    queue.sendNewestValueAt (first.bytes.data(), 3, 2, now + 1000.0);
    queue.sendNewestValueAt (second.bytes.data(), 3, 2, now + 1500.0);

    ASSERT_TRUE (waitForWrites (2));
    const std::lock_guard<std::mutex> sl (device->lock);
    EXPECT_EQ (device->writes, (std::vector<Bytes> { first.bytes, second.bytes }));
}

TEST_F (OutputQueueTest, ALongSysExStaysWholeBetweenValues)
{
    setGate (false);
    const double now = juce::Time::getMillisecondCounterHiRes();
    const Bytes holder { 0xFE };
    queue.sendBytesAt (holder.data(), 1, now);
    ASSERT_TRUE (waitUntilTheSendThreadIsHeld());

    Bytes longDump (600, 0x22);
    longDump.front() = 0xF0;
    longDump.back() = 0xF7;
    const auto a = value (74, 1), b = value (74, 2);
    queue.sendNewestValueAt (a.bytes.data(), 3, 2, now);
    queue.sendInPieces (longDump.data(), (int) longDump.size(), 256);
    queue.sendNewestValueAt (b.bytes.data(), 3, 2, juce::Time::getMillisecondCounterHiRes());

    setGate (true);
    ASSERT_TRUE (waitForWrites (6));
    ASSERT_TRUE (waitUntilNothingPending());

    const std::lock_guard<std::mutex> sl (device->lock);
    ASSERT_EQ (device->writes.size(), 6u);
    EXPECT_EQ (device->writes[1], a.bytes);
    EXPECT_EQ (device->writes[2].size() + device->writes[3].size() + device->writes[4].size(), longDump.size());
    EXPECT_EQ (device->writes[2].front(), 0xF0);
    EXPECT_EQ (device->writes[4].back(), 0xF7);
    EXPECT_EQ (device->writes[5], b.bytes);
}

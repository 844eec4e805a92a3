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

TEST_F (OutputQueueTest, AnEarlierMessageQueuedLaterOvertakesASleepingWait)
{
    // The send thread sleeps towards a message seconds away; one due now,
    // queued after it, must wake it and leave first, long before the other.
    const double now = juce::Time::getMillisecondCounterHiRes();
    const auto later = messageOf (1, 1), sooner = messageOf (2, 2);
    queue.sendBytesAt (later.data(), 3, now + 4000.0);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    queue.sendBytesAt (sooner.data(), 3, now);

    ASSERT_TRUE (waitForWrites (1));
    const std::lock_guard<std::mutex> sl (device->lock);
    EXPECT_EQ (device->writes.size(), 1u);
    EXPECT_EQ (device->writes.front()[0], 0x92);
}
} // namespace

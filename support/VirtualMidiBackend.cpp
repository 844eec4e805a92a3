/*
 * Simulates MIDI devices in memory. The backend finds a device by identifier, claims it for one
 * opener and returns a port that shares ownership of it; destroying the port releases the claim.
 * Output runs on the writer's own thread, which passes the bytes to the receiver, records them and
 * wakes the waiting threads. Input goes through a queue to a thread owned by the device, which
 * calls the opener's callback. Separate locks guard the queue, the callback, the receiver and the
 * recorded writes, so that user code runs without the queue or the recording being locked.
 */
#include "support/VirtualMidiBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace karvex
{

namespace
{
    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }

    // Expects a device that is already claimed, as its destructor gives the claim back. The shared
    // pointer keeps an unplugged device alive while the port is open.
    class VirtualOutputPort final : public MidiOutputDevice
    {
    public:
        explicit VirtualOutputPort (std::shared_ptr<VirtualMidiOutput> d) : device (std::move (d)) {}
        ~VirtualOutputPort() override   { device->release(); }

        void writeNow (const juce::uint8* data, int size, double dueTime) override
        {
            device->write (data, size, dueTime);
        }

    private:
        std::shared_ptr<VirtualMidiOutput> device;
    };

    class VirtualInputPort final : public MidiInputDevice
    {
    public:
        explicit VirtualInputPort (std::shared_ptr<VirtualMidiInput> d) : device (std::move (d)) {}
        ~VirtualInputPort() override   { device->release(); }

        void start() override   { device->setStarted (true); }
        void stop() override    { device->setStarted (false); }

    private:
        std::shared_ptr<VirtualMidiInput> device;
    };
}

//==============================================================================
VirtualMidiOutput::VirtualMidiOutput (const juce::String& name, const juce::String& identifier)
    : info (name, identifier)
{
}

void VirtualMidiOutput::setReceiver (Receiver r)
{
    // write() holds this lock while the receiver runs, so the swap waits for a call in progress.
    // For the same reason a receiver must not call setReceiver itself.
    const std::lock_guard<std::mutex> sl (receiverLock);
    receiver = std::move (r);
}

std::vector<VirtualMidiWrite> VirtualMidiOutput::getWrites() const
{
    const std::lock_guard<std::mutex> sl (writesLock);
    return writes;
}

void VirtualMidiOutput::clearWrites()
{
    const std::lock_guard<std::mutex> sl (writesLock);
    writes.clear();
}

bool VirtualMidiOutput::waitForWrites (size_t count, int timeoutMs) const
{
    return waitUntilWrites ([count] (const std::vector<VirtualMidiWrite>& w) { return w.size() >= count; }, timeoutMs);
}

bool VirtualMidiOutput::waitUntilWrites (const std::function<bool (const std::vector<VirtualMidiWrite>&)>& done, int timeoutMs) const
{
    std::unique_lock<std::mutex> sl (writesLock);

    // The timeout measures silence, not the total wait. With timeoutMs 100 and a single write at
    // 10 ms that does not satisfy done, the first round ends at 100 ms with one more write than
    // before, so a second round runs and false comes at about 200 ms.
    for (auto seen = writes.size();;)
    {
        if (writesChanged.wait_for (sl, std::chrono::milliseconds (timeoutMs), [&] { return done (writes); }))
            return true;
        if (writes.size() == seen)
            return false;
        seen = writes.size();
    }
}

bool VirtualMidiOutput::claim()
{
    if (! openable)
        return false;

    bool expected = false;
    // The exchange lets one of two simultaneous openers through; the loser leaves the open count
    // unchanged.
    if (! open.compare_exchange_strong (expected, true))
        return false;

    ++timesOpened;
    return true;
}

void VirtualMidiOutput::release()
{
    open = false;
}

// Reserves the cable for size bytes and sleeps until the last has left. Three bytes take 0.96 ms:
// with the cable free at 10.0, a write at 10.4 is counted from 10.0 and ends at 10.96, while one
// at 12.0 starts afresh and ends at 12.96. The result is this computed end, not the later moment
// of waking. wireFreeAt has no lock, so one thread at a time may write.
double VirtualMidiOutput::takeWireTime (int size)
{
    // A write that follows the previous one within the sleep's own overshoot
    // counts as back to back, so the cable keeps its rate over a long run
    // however late the thread wakes.
    constexpr double backToBackMs = 1.0;
    const double now = nowMs();
    const double start = now - wireFreeAt < backToBackMs ? wireFreeAt : now;
    wireFreeAt = start + 1000.0 * size / wireBytesPerSecond;

    // The clock is read again after each sleep, so an early wake leads to another sleep for the
    // rest.
    for (double left = wireFreeAt - nowMs(); left > 0; left = wireFreeAt - nowMs())
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (left));

    return wireFreeAt;
}

namespace
{
/** KARVEX_TEST_WRITE_DELAY_MS=n makes every output write wait n ms first, as
    a loaded machine's output thread may: a test that takes "sent" for "heard"
    then fails every time instead of now and then. */
int injectedWriteDelayMs()
{
    // Read once per process, at the first write; later changes to the variable have no effect.
    // Unset or non-numeric text means no delay.
    static const int delay = [] {
        const auto* text = std::getenv ("KARVEX_TEST_WRITE_DELAY_MS");
        return text != nullptr ? juce::jlimit (0, 10000, juce::String (text).getIntValue()) : 0;
    }();
    return delay;
}
} // namespace

void VirtualMidiOutput::write (const juce::uint8* data, int size, double dueTime)
{
    if (const auto delay = injectedWriteDelayMs(); delay > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (delay));

    const double writtenTime = wireRate ? takeWireTime (size) : nowMs();
    // Set before the receiver is called, so it can already read the times and byte count of the
    // write it is handling.
    lastDueTime = dueTime;
    lastWrittenTime = writtenTime;
    bytesWritten += size;

    // The receiver first: whoever sees a write recorded knows that the
    // receiver has already had it.
    {
        const std::lock_guard<std::mutex> sl (receiverLock);
        if (receiver)
            receiver (data, size);
    }

    if (recording)
    {
        const std::lock_guard<std::mutex> sl (writesLock);
        // The bytes are copied, so the caller may reuse its buffer after the call.
        writes.push_back ({ juce::MemoryBlock (data, (size_t) size), dueTime, writtenTime });
    }

    writesChanged.notify_all();
}

//==============================================================================
VirtualMidiInput::VirtualMidiInput (const juce::String& name, const juce::String& identifier)
    : info (name, identifier)
{
    // Started in the constructor's body, when the lock, queue and flags that the thread uses are
    // already initialised.
    deliverer = std::thread ([this] { deliverLoop(); });
}

VirtualMidiInput::~VirtualMidiInput()
{
    {
        const std::lock_guard<std::mutex> sl (queueLock);
        // Set under the lock so that the thread cannot miss it between testing its condition and
        // going to sleep. Messages still queued are discarded, but join waits for a callback in
        // progress.
        quitting = true;
    }

    queueChanged.notify_all();
    deliverer.join();
}

void VirtualMidiInput::send (const juce::uint8* data, int size)
{
    // Null or empty input is ignored. Otherwise the bytes are copied and the call returns without
    // waiting for delivery.
    if (data != nullptr && size > 0)
        enqueue ({ juce::MemoryBlock (data, (size_t) size), false });
}

void VirtualMidiInput::sendPartialSysEx (const juce::uint8* data, int size)
{
    if (data != nullptr && size > 0)
        enqueue ({ juce::MemoryBlock (data, (size_t) size), true });
}

void VirtualMidiInput::enqueue (Item&& item)
{
    {
        const std::lock_guard<std::mutex> sl (queueLock);
        items.push_back (std::move (item));
    }

    queueChanged.notify_all();
}

bool VirtualMidiInput::waitUntilIdle (int timeoutMs)
{
    std::unique_lock<std::mutex> sl (queueLock);

    for (auto seen = taken;;)
    {
        // An empty queue is not enough, since a message leaves it before its callback runs. Called
        // from inside a callback this cannot succeed, as delivering stays true until that callback
        // returns.
        if (queueChanged.wait_for (sl, std::chrono::milliseconds (timeoutMs), [&] { return items.empty() && ! delivering; }))
            return true;
        if (taken == seen)
            return false;
        seen = taken;
    }
}

void VirtualMidiInput::deliverLoop()
{
    std::unique_lock<std::mutex> sl (queueLock);

    for (;;)
    {
        queueChanged.wait (sl, [&] { return quitting || ! items.empty(); });

        if (quitting)
            return;

        auto item = std::move (items.front());
        items.pop_front();
        ++taken;
        // Set under the same lock as the removal, so waitUntilIdle cannot see an empty queue while
        // the message is still undelivered.
        delivering = true;
        // Released for the callback, which may therefore call send itself.
        sl.unlock();

        {
            const juce::ScopedLock cl (callbackLock);

            // Whether a message is dropped is decided here, at delivery, not when it was sent.
            if (callback != nullptr && started)
            {
                const auto* bytes = static_cast<const juce::uint8*> (item.bytes.getData());
                const int size = (int) item.bytes.getSize();
                // JUCE's MIDI input timestamps are in seconds, hence the factor; the time is that
                // of delivery.
                const double time = juce::Time::getMillisecondCounterHiRes() * 0.001;

                if (item.partial)
                    callback->handlePartialSysexMessage (nullptr, bytes, size, time);
                else
                    callback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes, size, time));
            }
        }

        sl.lock();
        delivering = false;
        queueChanged.notify_all();
    }
}

bool VirtualMidiInput::claim (juce::MidiInputCallback* cb)
{
    if (! openable || cb == nullptr)
        return false;

    bool expected = false;
    if (! open.compare_exchange_strong (expected, true))
        return false;

    const juce::ScopedLock cl (callbackLock);
    callback = cb;
    // A new opener hears nothing until its port is started.
    started = false;
    ++timesOpened;
    return true;
}

void VirtualMidiInput::setStarted (bool shouldDeliver)
{
    // Waits for a running callback, so once stop() has returned on another thread no further
    // callback begins. The lock is re-entrant, so a callback may also stop its own port.
    const juce::ScopedLock cl (callbackLock);
    started = shouldDeliver;
}

void VirtualMidiInput::release()
{
    {
        const juce::ScopedLock cl (callbackLock);
        callback = nullptr;
        started = false;
    }

    // Cleared last: if the device were claimable earlier, a new opener's callback could be wiped
    // by the lines above.
    open = false;
}

//==============================================================================
std::shared_ptr<VirtualMidiInput> VirtualMidiBackend::addInput (const juce::String& name)
{
    const std::lock_guard<std::mutex> sl (lock);
    // Inputs and outputs draw on one counter and numbers are not reused, so devices of the same
    // name stay distinct: a first input is virtual-in-1, an output added next virtual-out-2.
    auto device = std::make_shared<VirtualMidiInput> (name, "virtual-in-" + juce::String (nextId++));
    inputs.push_back (device);
    return device;
}

std::shared_ptr<VirtualMidiOutput> VirtualMidiBackend::addOutput (const juce::String& name)
{
    const std::lock_guard<std::mutex> sl (lock);
    auto device = std::make_shared<VirtualMidiOutput> (name, "virtual-out-" + juce::String (nextId++));
    outputs.push_back (device);
    return device;
}

void VirtualMidiBackend::removeInput (const std::shared_ptr<VirtualMidiInput>& device)
{
    const std::lock_guard<std::mutex> sl (lock);
    // Matches the object itself, not its name; a device that is not listed changes nothing.
    inputs.erase (std::remove (inputs.begin(), inputs.end(), device), inputs.end());
}

void VirtualMidiBackend::removeOutput (const std::shared_ptr<VirtualMidiOutput>& device)
{
    const std::lock_guard<std::mutex> sl (lock);
    outputs.erase (std::remove (outputs.begin(), outputs.end(), device), outputs.end());
}

juce::StringArray VirtualMidiBackend::getOpenLog() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return openLog;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiBackend::getAvailableInputs()
{
    const std::lock_guard<std::mutex> sl (lock);
    juce::Array<juce::MidiDeviceInfo> list;
    for (const auto& d : inputs)
        list.add (d->getInfo());
    return list;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiBackend::getAvailableOutputs()
{
    const std::lock_guard<std::mutex> sl (lock);
    juce::Array<juce::MidiDeviceInfo> list;
    for (const auto& d : outputs)
        list.add (d->getInfo());
    return list;
}

std::unique_ptr<MidiInputDevice> VirtualMidiBackend::openInput (const juce::String& identifier,
                                                                juce::MidiInputCallback* cb)
{
    const std::lock_guard<std::mutex> sl (lock);

    for (const auto& d : inputs)
    {
        if (d->getInfo().identifier == identifier)
        {
            // A device that is in use, not openable or given a null callback yields a null port
            // and no log entry.
            if (! d->claim (cb))
                return {};

            openLog.add ("in:" + d->getInfo().name);
            return std::make_unique<VirtualInputPort> (d);
        }
    }

    return {};
}

std::unique_ptr<MidiOutputDevice> VirtualMidiBackend::openOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> sl (lock);

    for (const auto& d : outputs)
    {
        if (d->getInfo().identifier == identifier)
        {
            // The claim comes before the log entry and the port, so a refused open leaves no trace
            // and no port that would release another opener's claim.
            if (! d->claim())
                return {};

            openLog.add ("out:" + d->getInfo().name);
            return std::make_unique<VirtualOutputPort> (d);
        }
    }

    return {};
}

} // namespace karvex

/*
 * Records MIDI input under one mutex, shared by the input callbacks and the test's own calls. Each
 * incoming delivery is stored as it came and also goes into the SysEx being put together, if there
 * is one; both callbacks then wake whoever waits. The getters hand out copies, so a test can look
 * through them while more arrives.
 */
#include "support/MidiRecorder.h"
#include "support/ProgressWait.h"

#include <chrono>

namespace karvex
{

void MidiRecorder::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    const std::lock_guard<std::mutex> sl (lock);
    deliveries.emplace_back (data, (size_t) size);

    // A new F0 discards a message still unfinished. F0 43 10 followed by 20 F7 becomes one SysEx
    // of five bytes.
    if (size > 0 && data[0] == 0xF0)
    {
        collecting = juce::MemoryBlock (data, (size_t) size);
        isCollecting = true;
    }
    else if (isCollecting && size > 0)
    {
        collecting.append (data, (size_t) size);
    }

    // Only the last byte is looked at: a message is complete when a delivery ends with F7.
    if (isCollecting && collecting.getSize() > 0 && (juce::uint8) collecting[collecting.getSize() - 1] == 0xF7)
    {
        sysEx.push_back (collecting);
        collecting.reset();
        isCollecting = false;
    }

    changed.notify_all();
}

void MidiRecorder::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    const std::lock_guard<std::mutex> sl (lock);
    ++partials;
    changed.notify_all();
}

std::vector<juce::MemoryBlock> MidiRecorder::getDeliveries() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return deliveries;
}

std::vector<juce::MemoryBlock> MidiRecorder::getSysEx() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return sysEx;
}

int MidiRecorder::getNumPartials() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return partials;
}

void MidiRecorder::clear()
{
    const std::lock_guard<std::mutex> sl (lock);
    deliveries.clear();
    sysEx.clear();
    collecting.reset();
    isCollecting = false;
    partials = 0;
}

bool MidiRecorder::waitForDeliveries (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> sl (lock);
    return waitWhileProgressing (changed, sl, timeoutMs, [&] { return deliveries.size() >= count; },
                                 [&] { return deliveries.size(); });
}

bool MidiRecorder::waitForSysEx (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> sl (lock);
    // Deliveries count as progress too, so a long SysEx that arrives in pieces keeps the wait
    // going before it is complete.
    return waitWhileProgressing (changed, sl, timeoutMs, [&] { return sysEx.size() >= count; },
                                 [&] { return deliveries.size() + sysEx.size(); });
}

std::vector<int> bytesOf (const void* data, size_t size)
{
    // Read as unsigned bytes, F0 becomes 240 and not a negative number.
    const auto* p = static_cast<const juce::uint8*> (data);
    return std::vector<int> (p, p + size);
}

std::vector<int> bytesOf (const juce::MemoryBlock& block)
{
    return bytesOf (block.getData(), block.getSize());
}

} // namespace karvex

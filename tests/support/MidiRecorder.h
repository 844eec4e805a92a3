#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace karvex
{

/** A MIDI input callback for tests: keeps the bytes of every delivery in
    order, and the SysEx messages it can put together from them (a delivery
    that starts with F0 begins one, later deliveries continue it until F7). */
class MidiRecorder : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double) override;

    std::vector<juce::MemoryBlock> getDeliveries() const;
    std::vector<juce::MemoryBlock> getSysEx() const;
    int getNumPartials() const;
    void clear();

    /** Waits until this many deliveries (or complete SysEx messages) have
        arrived; false on time-out. */
    bool waitForDeliveries (size_t count, int timeoutMs) const;
    bool waitForSysEx (size_t count, int timeoutMs) const;

private:
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<juce::MemoryBlock> deliveries, sysEx;
    juce::MemoryBlock collecting;
    bool isCollecting = false;
    int partials = 0;
};

/** The bytes of a block as a vector, for comparisons that print well. */
std::vector<int> bytesOf (const juce::MemoryBlock& block);
std::vector<int> bytesOf (const void* data, size_t size);

} // namespace karvex

// A host's stream of bytes in memory, as a VST3 host hands one to a plug-in's
// component for its state. Hosts differ: some say how long the stream is
// (ISizeableStream), others only let it be read to its end; the plug-in must
// read both, so a stream can be made either way.
#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ibstream.h>

#include <cstring>

// The VST3 interfaces have no virtual destructors: they are released, never deleted.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

class HostStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    /** Reads from bytes that outlive the stream. */
    HostStream (const void* data, size_t size, bool tellsSize)
        : source (static_cast<const char*> (data)), sourceSize (size), reportsSize (tellsSize) {}

    /** An empty stream to write a state into. */
    HostStream() : reportsSize (true) {}

    /** What was written into the stream. */
    juce::MemoryBlock written() const   { return juce::MemoryBlock (output.getData(), outputSize); }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        using Steinberg::FUnknownPrivate::iidEqual;

        if (iidEqual (iid, Steinberg::FUnknown::iid) || iidEqual (iid, Steinberg::IBStream::iid))
            return hand (static_cast<Steinberg::IBStream*> (this), object);

        if (reportsSize && iidEqual (iid, Steinberg::ISizeableStream::iid))
            return hand (static_cast<Steinberg::ISizeableStream*> (this), object);

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // The stream lives on the test's stack: counting keeps it from ever being deleted.
    Steinberg::uint32 PLUGIN_API addRef() override    { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override   { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto available = (Steinberg::int64) size() - position;
        const auto n = (Steinberg::int32) juce::jlimit ((Steinberg::int64) 0, available, (Steinberg::int64) numBytes);

        if (n > 0)
            std::memcpy (buffer, data() + position, (size_t) n);

        position += n;

        if (numBytesRead != nullptr)
            *numBytesRead = n;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (source != nullptr || numBytes < 0)
            return Steinberg::kResultFalse;

        // Grown by half again at a time, as a host's own stream grows: a
        // state comes in many small writes.
        const auto end = (size_t) position + (size_t) numBytes;
        if (end > output.getSize())
            output.setSize (juce::jmax (end, output.getSize() + output.getSize() / 2), true);

        output.copyFrom (buffer, (size_t) position, (size_t) numBytes);
        outputSize = juce::jmax (outputSize, end);
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekCur ? position : (mode == kIBSeekEnd ? (Steinberg::int64) size() : 0);

        if (base + pos < 0)
            return Steinberg::kResultFalse;

        position = base + pos;

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;

        *pos = position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& result) override
    {
        result = (Steinberg::int64) size();
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override   { return Steinberg::kNotImplemented; }

private:
    template <typename Interface>
    Steinberg::tresult hand (Interface* i, void** object)
    {
        addRef();
        *object = i;
        return Steinberg::kResultOk;
    }

    size_t size() const        { return source != nullptr ? sourceSize : outputSize; }
    const char* data() const   { return source != nullptr ? source : static_cast<const char*> (output.getData()); }

    const char* source = nullptr;
    size_t sourceSize = 0;
    juce::MemoryBlock output;
    size_t outputSize = 0;
    bool reportsSize;
    Steinberg::int64 position = 0;
    Steinberg::uint32 references = 1;
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

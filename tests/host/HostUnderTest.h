// What the host-level tests share: loading a built bundle through JUCE's VST3
// hosting, a block of audio and MIDI, and the layout of the component's state
// stream as the bundles write it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <random>

namespace hosttest
{
inline juce::String bundleOf (const char* binaryPath)
{
    return juce::File (binaryPath).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// The plug-in's chunk inside the component's VST3 state: JUCE's wrapper puts
// the VST2-compatible framing before it ("VstW" block of 16 bytes, then the
// 160-byte "CcnK" bank header whose last field holds the chunk's size) and
// its own private data after it.
constexpr int vstwBlockSize = 16;
constexpr int framingSize = vstwBlockSize + 160;
constexpr int bankByteSizeField = vstwBlockSize + 4;     // bank size less 8 bytes, big-endian
constexpr int chunkSizeField = vstwBlockSize + 156;      // chunk size, big-endian
constexpr int bankChunkSize = 95141;
// The whole chunk the bundles write: the 95,141 bytes, then the host values
// (program, program number, volume and pan; see plugin/StateChunks.h).
constexpr int stateChunkSize = bankChunkSize + 8 + 2 + 2 + 3 * 6 + 4;

// JUCE's private data ends the stream: a zero int64, the data, its size
// (little-endian int64) and this identifier.
constexpr int privateDataIdentifierSize = 15;
constexpr int privateDataSizeFromEnd = privateDataIdentifierSize + 8;

/** The VST3 component JUCE's hosting holds for an instance. */
inline Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& p)
{
    struct Finder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override   { found = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* found = nullptr;
    } finder;

    p.getExtensions (finder);
    return finder.found;
}

class Host
{
public:
    explicit Host (const char* binaryPath)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundleOf (binaryPath));
        if (found.size() == 1)
            description = *found[0];
    }

    bool found() const   { return description.name.isNotEmpty(); }

    std::unique_ptr<juce::AudioPluginInstance> instantiate()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
        }
        return instance;
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
};

/** A block with a signal and a few notes and controllers. */
inline void process (juce::AudioPluginInstance& p, int block = 0)
{
    juce::AudioBuffer<float> audio (juce::jmax (2, p.getTotalNumOutputChannels()), blockSize);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (ch, i, 0.25f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), block % blockSize);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block % 12), blockSize - 1);
    p.processBlock (audio, midi);
}

inline void putBigEndian (juce::MemoryBlock& b, int position, juce::uint32 v)
{
    auto* p = static_cast<juce::uint8*> (b.getData()) + position;
    p[0] = (juce::uint8) (v >> 24);
    p[1] = (juce::uint8) (v >> 16);
    p[2] = (juce::uint8) (v >> 8);
    p[3] = (juce::uint8) v;
}

inline juce::MemoryBlock randomBytes (std::mt19937& rng, size_t size)
{
    juce::MemoryBlock b (size);
    for (size_t i = 0; i < size; ++i)
        b[i] = (char) (rng() & 0xFF);
    return b;
}
} // namespace hosttest

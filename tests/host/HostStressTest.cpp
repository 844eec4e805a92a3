// The built bundles under a host's rough handling: both loaded at once with
// instances made and destroyed over and over, damaged and random states
// restored through the VST3 interface, and parameters automated from one
// thread while another runs the audio callback. Nothing may crash, and in the
// sanitizer builds nothing may be reported.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "HostUnderTest.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include "support/MessageLoop.h"

namespace
{
using namespace hosttest;

constexpr int numOwnParameters = 1258;

//==============================================================================
// JUCE's VST3 host keeps a plug-in's state as XML holding the component's and
// the controller's state streams in base64.
juce::MemoryBlock streamOf (const juce::MemoryBlock& hostState, const char* which)
{
    juce::MemoryBlock stream;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* e = xml->getChildByName (which))
            stream.fromBase64Encoding (e->getAllSubText());
    return stream;
}

juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component, const juce::MemoryBlock& controller)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    state.createNewChildElement ("IEditController")->addTextElement (controller.toBase64Encoding());
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (state, out);
    return out;
}

/** The component's stream of a saved state with its chunk replaced: the
    framing's sizes say the new chunk's size; JUCE's private data follows
    when keepTrailer is set. */
juce::MemoryBlock withChunk (const juce::MemoryBlock& component, const juce::MemoryBlock& chunk, bool keepTrailer)
{
    juce::MemoryBlock out (component.getData(), (size_t) framingSize);
    putBigEndian (out, bankByteSizeField, (juce::uint32) (160 - 8 + chunk.getSize()));
    putBigEndian (out, chunkSizeField, (juce::uint32) chunk.getSize());
    out.append (chunk.getData(), chunk.getSize());

    if (keepTrailer)
        out.append (static_cast<const char*> (component.getData()) + framingSize + stateChunkSize,
                    component.getSize() - (size_t) (framingSize + stateChunkSize));
    return out;
}

/** Every damaged or random component stream the restore test hands over. */
std::vector<std::pair<juce::String, juce::MemoryBlock>> damagedStreams (const juce::MemoryBlock& component)
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> streams;
    std::mt19937 rng (20240611);
    const juce::MemoryBlock chunk (static_cast<const char*> (component.getData()) + framingSize, (size_t) bankChunkSize);

    // Our chunk cut short, in intact framing, with and without JUCE's data.
    std::vector<size_t> cuts { 0, 1, 23, 24, 27, 28, 343, 344, 345, 1000, 94823, 94824, 94825, 95139, 95140 };
    for (int i = 0; i < 12; ++i)
        cuts.push_back (rng() % (size_t) bankChunkSize);

    for (auto cut : cuts)
        for (bool trailer : { true, false })
            streams.emplace_back ("chunk cut to " + juce::String ((int) cut) + (trailer ? "" : ", no private data"),
                                  withChunk (component, juce::MemoryBlock (chunk.getData(), cut), trailer));

    // Random chunks of random sizes, up to longer than ours.
    for (int i = 0; i < 16; ++i)
    {
        const auto size = i < 4 ? (size_t) (bankChunkSize - 2 + i) : rng() % 100000;
        streams.emplace_back ("random chunk of " + juce::String ((int) size),
                              withChunk (component, randomBytes (rng, size), i % 2 == 0));
    }

    // Our chunk with random bytes changed.
    for (int i = 0; i < 12; ++i)
    {
        auto damaged = chunk;
        for (int n = 0; n < 1 + i * 40; ++n)
            damaged[rng() % damaged.getSize()] = (char) (rng() & 0xFF);
        streams.emplace_back ("chunk with changed bytes " + juce::String (i), withChunk (component, damaged, true));
    }

    // Framing whose chunk size disagrees with the chunk that follows.
    for (juce::uint32 claimed : { 0u, 24u, 344u, (juce::uint32) bankChunkSize / 2, (juce::uint32) bankChunkSize + 1000, 0x7FFFFFFFu })
    {
        auto b = withChunk (component, chunk, true);
        putBigEndian (b, chunkSizeField, claimed);
        streams.emplace_back ("framing claims a chunk of " + juce::String ((juce::int64) claimed), b);
    }

    // The whole stream cut short, inside the framing too.
    for (size_t cut : { (size_t) 0, (size_t) 1, (size_t) 3, (size_t) 4, (size_t) 8, (size_t) 15, (size_t) 16,
                        (size_t) 20, (size_t) 100, (size_t) 171, (size_t) 172, (size_t) framingSize - 1, (size_t) framingSize,
                        (size_t) framingSize + 1, (size_t) framingSize + 24, (size_t) framingSize + 94824,
                        (size_t) framingSize + bankChunkSize - 1, (size_t) framingSize + bankChunkSize,
                        component.getSize() - 1 })
        streams.emplace_back ("stream cut to " + juce::String ((int) cut), juce::MemoryBlock (component.getData(), cut));

    // Random streams without the framing: they reach the plug-in as they are.
    for (int i = 0; i < 16; ++i)
    {
        const auto size = i < 4 ? (size_t) (bankChunkSize - 2 + i) : rng() % 100000;
        auto b = randomBytes (rng, size);
        if (size > 0)
            b[0] = 'x';     // not "VstW", "CcnK" or "VST3"
        streams.emplace_back ("random stream of " + juce::String ((int) size), b);
    }

    return streams;
}

class HostStress : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override   { ASSERT_TRUE (host.found()) << GetParam(); }

    Host host { GetParam() };
};

} // namespace

//==============================================================================
TEST (HostStressBothBundles, InstancesComeAndGoTenTimes)
{
    Host instrument (KARVEX_INSTRUMENT_BINARY), control (KARVEX_CONTROL_BINARY);
    ASSERT_TRUE (instrument.found());
    ASSERT_TRUE (control.found());

    for (int round = 0; round < 10; ++round)
    {
        auto a = instrument.instantiate();
        auto b = control.instantiate();
        ASSERT_NE (a, nullptr) << "round " << round;
        ASSERT_NE (b, nullptr) << "round " << round;

        for (int block = 0; block < 4; ++block)
        {
            process (*a, block);
            process (*b, block);
        }

        // Each instance's saved state restores into the other bundle's.
        juce::MemoryBlock stateA, stateB;
        a->getStateInformation (stateA);
        b->getStateInformation (stateB);
        a->setStateInformation (stateB.getData(), (int) stateB.getSize());
        b->setStateInformation (stateA.getData(), (int) stateA.getSize());
        process (*a);
        process (*b);

        a->releaseResources();
        // b is destroyed while still prepared, as a host that is closing may do.
    }
}

TEST_P (HostStress, RestoresDamagedAndRandomStates)
{
    auto plugin = host.instantiate();
    ASSERT_NE (plugin, nullptr);

    plugin->setCurrentProgram (7);
    process (*plugin);

    juce::MemoryBlock reference;
    plugin->getStateInformation (reference);
    const auto component = streamOf (reference, "IComponent");
    const auto controller = streamOf (reference, "IEditController");
    ASSERT_GT (component.getSize(), (size_t) (framingSize + bankChunkSize));
    ASSERT_EQ (juce::String (static_cast<const char*> (component.getData()), 4), "VstW");

    for (const auto& [what, stream] : damagedStreams (component))
    {
        SCOPED_TRACE (what.toStdString());

        const auto state = hostStateWith (stream, controller);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        process (*plugin);

        // It still saves a whole state.
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        const auto savedComponent = streamOf (saved, "IComponent");
        ASSERT_EQ (savedComponent.getSize(), component.getSize());
        ASSERT_EQ (plugin->getNumPrograms(), 300);
    }

    // After all that, the saved state restores exactly.
    plugin->setStateInformation (reference.getData(), (int) reference.getSize());
    process (*plugin);
    juce::MemoryBlock again;
    plugin->getStateInformation (again);
    EXPECT_EQ (streamOf (again, "IComponent"), component);
}

TEST_P (HostStress, AutomationFromOneThreadWhileAnotherProcesses)
{
    auto plugin = host.instantiate();
    ASSERT_NE (plugin, nullptr);

    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), numOwnParameters);

    std::atomic<bool> stop { false };
    std::atomic<int> blocksDone { 0 }, changesDone { 0 };

    // The host's automation: any parameter, ours and the wrapper's (bypass,
    // program, MIDI controllers), to any value.
    std::thread automation ([&]
    {
        std::mt19937 rng (7);
        while (! stop.load())
        {
            auto* p = params[(int) (rng() % (unsigned) params.size())];
            p->setValue ((float) (rng() % 1001) / 1000.0f);

            // Bursts of changes, many per block, with a breath between them.
            if (changesDone.fetch_add (1) % 32 == 31)
                std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // Up to 1500 blocks, or as many as three seconds allow (the sanitizer
    // builds are many times slower), but at least 100.
    std::thread audio ([&]
    {
        const auto start = juce::Time::getMillisecondCounter();
        for (int block = 0; block < 1500 && ! stop.load(); ++block)
        {
            process (*plugin, block);
            blocksDone.store (block + 1);

            if (block >= 100 && juce::Time::getMillisecondCounter() - start > 3000)
                break;
        }
        stop = true;
    });

    // The message thread keeps delivering the host's own messages meanwhile.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! stop.load() && juce::Time::getMillisecondCounter() < deadline)
        karvex::runMessageLoopFor (5);

    stop = true;
    audio.join();
    automation.join();

    EXPECT_GT (blocksDone.load(), 0);
    EXPECT_GT (changesDone.load(), 0);

    // Still a working plug-in: a block passes audio, a state saves.
    for (auto* p : params)
        if (p->getName (64) == "Bypass")
            p->setValue (0.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (0, 10, 0.5f);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 10), 0.5f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    EXPECT_GT (streamOf (saved, "IComponent").getSize(), (size_t) (framingSize + bankChunkSize));
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostStress, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& testInfo) { return std::string (testInfo.index == 0 ? "Instrument" : "Control"); });

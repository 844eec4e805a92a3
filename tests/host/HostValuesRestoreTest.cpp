// A reopened project sounds as it was left, in each bundle loaded through
// JUCE's VST3 hosting: the state brings back the program, the edit buffer,
// volume and pan; a host that writes back the values it reads (or the copies
// it saved itself) changes nothing; and after a host program the values a
// host reads are the plug-in's own.
#include "HostStream.h"
#include "HostUnderTest.h"

#include "model/ParameterTable.h"
#include "plugin/HostParameterMap.h"
#include "plugin/StateChunks.h"
#include "support/DisplayAtoms.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

namespace
{
using namespace hosttest;
using karvex::StateChunks::bankEditBufferOffset;
using karvex::StateChunks::bankProgramsOffset;
using karvex::StateChunks::recordSize;

/** The component's state as the host keeps it. */
juce::MemoryBlock componentState (juce::AudioPluginInstance& p)
{
    HostStream stream;
    componentOf (p)->getState (&stream);
    return stream.written();
}

const juce::uint8* chunkOf (const juce::MemoryBlock& state)
{
    return static_cast<const juce::uint8*> (state.getData()) + framingSize;
}

std::vector<juce::uint8> editBufferOf (const juce::MemoryBlock& state)
{
    return { chunkOf (state) + bankEditBufferOffset, chunkOf (state) + bankEditBufferOffset + recordSize };
}

std::vector<juce::uint8> programBankRecord (const juce::MemoryBlock& state, int n)
{
    const auto* record = chunkOf (state) + bankProgramsOffset + n * recordSize;
    return { record, record + recordSize };
}

/** A block of silence without MIDI: what a host plays while it loads. */
void playSilence (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> audio (juce::jmax (2, p.getTotalNumOutputChannels()), blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
}

/** The plug-in's own values, as its saved state holds them. */
struct OwnValues
{
    karvex::ParameterTable table;
    int currentHostProgram = -1;
};

std::unique_ptr<OwnValues> ownValuesOf (juce::AudioPluginInstance& p)
{
    const auto state = componentState (p);
    auto own = std::make_unique<OwnValues>();

    if (state.getSize() < (size_t) (framingSize + karvex::StateChunks::bankChunkSize))
        return nullptr;

    own->table.decodeProgram (chunkOf (state) + bankEditBufferOffset, (size_t) recordSize);
    const auto hostValues = karvex::StateChunks::readHostValues (chunkOf (state), state.getSize() - (size_t) framingSize, own->table);

    if (! hostValues.has_value())
        return nullptr;

    own->currentHostProgram = hostValues->currentHostProgram;
    for (const auto& [id, value] : hostValues->values)
        own->table.value[(size_t) id] = value;

    return own;
}

/** Where the values a host reads (program number, volume, pan and every
    parameter of the edit buffer) differ from the plug-in's own; empty when
    they agree. */
std::string disagreements (juce::AudioPluginInstance& p)
{
    const auto own = ownValuesOf (p);
    if (own == nullptr)
        return "no host values in the saved state";

    const karvex::HostParameterMap map;
    const auto& params = p.getParameters();
    std::ostringstream out;
    int count = 0;

    for (int index = 0; index < 228; ++index)
    {
        if (index >= 3 && index < 7)
            continue;

        // The host may keep the value it wrote itself, which the plug-in
        // stored as the nearest step: they agree when they mean one step.
        const int id = map.idForHost (index);
        const int held = own->table.value[(size_t) id].get();
        const int read = karvex::denormaliseValue (own->table, id, params[index]->getValue());

        if (read != held && ++count <= 5)
            out << "index " << index << " (" << params[index]->getName (32) << "): the host reads " << read
                << ", the plug-in holds " << held << "; ";
    }

    if (count > 5)
        out << count << " in all";

    return out.str();
}

int programNumberRead (juce::AudioPluginInstance& p)
{
    return (int) std::lround (p.getParameters()[0]->getValue() * 299.0f);
}

/** Lets the host's message loop and audio run until the host reads what the
    plug-in holds; the last disagreement. */
std::string agreeSoon (juce::AudioPluginInstance& p)
{
    karvex::runMessageLoopUntil ([&] { playSilence (p); return disagreements (p).empty(); });
    return disagreements (p);
}

/** Gives whatever a host just wrote time to arrive, by message and by block. */
void letWritesArrive (juce::AudioPluginInstance& p)
{
    for (int i = 0; i < 10; ++i)
    {
        playSilence (p);
        karvex::runMessageLoopFor (10);
    }
}

std::vector<float> valuesRead (juce::AudioPluginInstance& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

void writeBack (juce::AudioPluginInstance& p, const std::vector<float>& values)
{
    const auto& params = p.getParameters();
    for (size_t i = 0; i < values.size() && i < (size_t) params.size(); ++i)
        params[(int) i]->setValue (values[i]);
}

int hostIndexNamed (juce::AudioPluginInstance& p, const juce::String& name)
{
    const auto& params = p.getParameters();
    for (int i = 7; i < 228; ++i)
        if (params[i]->getName (64) == name)
            return i;
    return -1;
}

/** This file's folder: the compiler names it from the build folder. */
juce::File sourceFolder()
{
    const juce::String source (__FILE__);
    const auto buildFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
    return (juce::File::isAbsolutePath (source) ? juce::File (source) : buildFolder.getChildFile (source)).getParentDirectory();
}

/** Closes the plug-in's window before the plug-in goes, as a host does. */
struct HostValuesWindowCloser
{
    std::shared_ptr<juce::DocumentWindow> window;

    void operator() (juce::AudioPluginInstance* p) const
    {
        if (window != nullptr)
        {
            auto* editor = window->getContentComponent();
            window->clearContentComponent();
            delete editor;
        }

        delete p;
    }
};

using HostValuesPlugin = std::unique_ptr<juce::AudioPluginInstance, HostValuesWindowCloser>;

class HostValuesRestore : public ::testing::TestWithParam<const char*>
{
protected:
    // The plug-in tells the host that many values changed only on the host's
    // thread and never inside the host's own call: with its window open, as
    // here, the host's run loop gives it that moment. Without a window the
    // values go out as changes of the next block, which JUCE's host hands to
    // the edit controller but does not take into the values it reads (the
    // host of our own in LockedHostTest checks that path).
    void SetUp() override
    {
        ASSERT_TRUE (host.found()) << GetParam();

        if (! karvex::prepareDisplayAtoms())
            GTEST_SKIP() << "no display for the plug-in's window";
    }

    HostValuesPlugin open()
    {
        HostValuesPlugin p (host.instantiate().release(), HostValuesWindowCloser {});
        EXPECT_NE (p, nullptr);

        if (p != nullptr)
        {
            auto window = std::make_shared<juce::DocumentWindow> ("host", juce::Colours::black, 0);
            window->setUsingNativeTitleBar (false);

            if (auto* editor = p->createEditorIfNeeded())
            {
                window->setContentNonOwned (editor, true);
                window->setTopLeftPosition (50, 50);
                window->setVisible (true);
            }

            p.get_deleter().window = window;
            karvex::dispatchPendingMessages();
            playSilence (*p);
        }

        return p;
    }

    /** A second instance as a host reopens a session: the state the
        original saves now restored into it, and its writes in. Null when it
        did not open. */
    HostValuesPlugin reopenedFrom (juce::AudioPluginInstance& original)
    {
        juce::MemoryBlock saved;
        original.getStateInformation (saved);

        auto reopened = open();

        if (reopened != nullptr)
        {
            reopened->setStateInformation (saved.getData(), (int) saved.getSize());
            letWritesArrive (*reopened);
        }

        return reopened;
    }

    Host host { GetParam() };
};
} // namespace

//==============================================================================
TEST_P (HostValuesRestore, AProgramChosenAnyWayComesBackAndAHostWritingValuesBackChangesNothing)
{
    struct Way
    {
        const char* what;
        std::function<void (juce::AudioPluginInstance&)> choose;
        bool editsCutoff;
    };

    const auto programNumber = [] (int index)
    {
        return [index] (juce::AudioPluginInstance& p) { p.getParameters()[index]->setValue (7.0f / 299.0f); };
    };
    const auto hostProgram = [] (juce::AudioPluginInstance& p) { p.setCurrentProgram (7); };

    const Way ways[] =
    {
        { "program number, index 0",    programNumber (0),   false },
        { "program number, index 994",  programNumber (994), false },
        { "host program",               hostProgram,         false },
        { "host program, then CUTOFF",  hostProgram,         true },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);
        auto original = open();
        ASSERT_NE (original, nullptr);

        way.choose (*original);
        EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { playSilence (*original); return programNumberRead (*original) == 7; }));

        if (way.editsCutoff)
        {
            const int cutoff = hostIndexNamed (*original, "CUTOFF");
            ASSERT_GE (cutoff, 0);
            auto* param = original->getParameters()[cutoff];
            param->setValue (param->getValue() > 0.5f ? 0.1f : 0.9f);
            letWritesArrive (*original);
        }

        EXPECT_EQ (agreeSoon (*original), "");
        const auto hostCopy = valuesRead (*original);       // what the host saves beside the state
        const auto left = editBufferOf (componentState (*original));
        EXPECT_EQ (left == programBankRecord (componentState (*original), 7), ! way.editsCutoff);

        juce::MemoryBlock saved;
        original->getStateInformation (saved);
        original.reset();

        // Reopened: the host restores the state, then writes back what it
        // reads; then the copies it saved itself.
        const std::pair<const char*, std::function<std::vector<float> (juce::AudioPluginInstance&)>> writes[] =
        {
            { "values as read",        [] (juce::AudioPluginInstance& p) { return valuesRead (p); } },
            { "the host's own copies", [&] (juce::AudioPluginInstance&)  { return hostCopy; } },
        };

        auto reopened = open();
        ASSERT_NE (reopened, nullptr);
        reopened->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (agreeSoon (*reopened), "");

        for (const auto& [whatWritten, values] : writes)
        {
            SCOPED_TRACE (whatWritten);
            writeBack (*reopened, values (*reopened));
            letWritesArrive (*reopened);

            EXPECT_EQ (editBufferOf (componentState (*reopened)), left);
            EXPECT_EQ (programNumberRead (*reopened), 7);
            EXPECT_EQ (ownValuesOf (*reopened)->table.value[karvex::ParameterTable::idProgramNumber].get(), 7);
            EXPECT_EQ (reopened->getCurrentProgram(), 7);
            EXPECT_EQ (agreeSoon (*reopened), "");
        }
    }
}

TEST_P (HostValuesRestore, VolumeAndPanComeBack)
{
    auto original = open();
    ASSERT_NE (original, nullptr);
    original->getParameters()[1]->setValue (0.25f);
    original->getParameters()[2]->setValue (0.75f);
    letWritesArrive (*original);

    auto reopened = reopenedFrom (*original);
    ASSERT_NE (reopened, nullptr);

    for (int index : { 1, 2 })
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (ownValuesOf (*reopened)->table.value[(size_t) (1000 + index)].get(),
                   ownValuesOf (*original)->table.value[(size_t) (1000 + index)].get());
    }

    EXPECT_EQ (agreeSoon (*reopened), "");

    EXPECT_NEAR (reopened->getParameters()[1]->getValue(), 0.25f, 0.5f / 127.0f);
    EXPECT_NEAR (reopened->getParameters()[2]->getValue(), 0.75f, 0.5f / 127.0f);
}

TEST_P (HostValuesRestore, StepValuesAHostWritesReadBackAfterReopeningAsTheHostReadThem)
{
    auto original = open();
    ASSERT_NE (original, nullptr);
    const auto& params = original->getParameters();

    // Every value the plug-in holds is a whole step, and the host is told
    // how many steps each parameter has; only the two controls of each of the
    // six oscillators, whose range follows the oscillator's type, cannot say.
    int continuous = 0;

    for (int index = 0; index < karvex::HostParameterMap::numHostParameters; ++index)
        if (karvex::HostParameterMap::isAutomatable (index))
        {
            if (! params[index]->isDiscrete())
                ++continuous;
            else
                EXPECT_LT (params[index]->getNumSteps(), 0x7fffffff) << "index " << index;
        }

    EXPECT_EQ (continuous, 12);

    // The program first: it replaces the other values.
    struct Written { int index; float value; };
    std::vector<Written> written { { 0, 0.4f }, { 1, 0.25f }, { 2, 0.61f }, { hostIndexNamed (*original, "CUTOFF"), 0.333f },
                                   { 7, 0.37f }, { 50, 0.81f }, { 120, 0.07f }, { 227, 0.93f } };

    std::vector<float> readBeforeSaving;

    for (const auto& w : written)
    {
        ASSERT_GE (w.index, 0);
        auto* param = params[w.index];
        const int steps = param->getNumSteps();
        ASSERT_GE (steps, 2) << "index " << w.index;

        // As a host writes a parameter with steps: one of its steps.
        const float last = (float) (steps - 1);
        param->setValue (std::round (w.value * last) / last);
        letWritesArrive (*original);
    }

    for (const auto& w : written)
        readBeforeSaving.push_back (params[w.index]->getValue());

    EXPECT_NEAR (readBeforeSaving[1], 0.25f, 0.5f / 127.0f) << "VOLUME";

    auto reopened = reopenedFrom (*original);
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (agreeSoon (*reopened), "");

    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ (reopened->getParameters()[written[i].index]->getValue(), readBeforeSaving[i])
            << "index " << written[i].index << " (" << params[written[i].index]->getName (32) << ")";
}

TEST_P (HostValuesRestore, AfterAHostProgramTheHostReadsThePluginsOwnValues)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (agreeSoon (*plugin), "");

    for (int program : { 7, 150, 299, 0 })
    {
        SCOPED_TRACE (program);
        plugin->setCurrentProgram (program);
        EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { playSilence (*plugin); return ownValuesOf (*plugin)->currentHostProgram == program; }));
        EXPECT_EQ (agreeSoon (*plugin), "");
        EXPECT_EQ (programNumberRead (*plugin), program);
    }
}

TEST_P (HostValuesRestore, AStateOfTheEarlierFormatRestoresAsItDid)
{
    // Saved by the bundles before the host values were kept: host program 7,
    // CUTOFF edited, VOLUME at 0.25 (which that format did not keep).
    const auto fixture = sourceFolder().getChildFile ("fixtures")
                             .getChildFile (juce::String (GetParam()).containsIgnoreCase ("Instrument") ? "instrument-state-v1.bin.gz"
                                                                                                       : "control-state-v1.bin.gz");
    ASSERT_TRUE (fixture.existsAsFile()) << fixture.getFullPathName();

    juce::MemoryBlock state;
    {
        juce::FileInputStream file (fixture);
        juce::GZIPDecompressorInputStream unzipped (file);
        unzipped.readIntoMemoryBlock (state);
    }
    ASSERT_GT (state.getSize(), (size_t) (framingSize + karvex::StateChunks::bankChunkSize));

    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    const auto volumeBefore = plugin->getParameters()[1]->getValue();

    // The component alone, as a host that loads a preset into it does: the
    // host hears of the new values from the plug-in.
    HostStream stream (state.getData(), state.getSize(), true);
    ASSERT_EQ (componentOf (*plugin)->setState (&stream), Steinberg::kResultTrue);
    EXPECT_EQ (agreeSoon (*plugin), "");

    const auto now = componentState (*plugin);
    EXPECT_EQ (juce::MemoryBlock (chunkOf (now), (size_t) karvex::StateChunks::bankChunkSize),
               juce::MemoryBlock (chunkOf (state), (size_t) karvex::StateChunks::bankChunkSize))
        << "the Program Bank, the edit buffer and the current program restore as they did";
    EXPECT_EQ (plugin->getCurrentProgram(), 7);
    EXPECT_EQ (programNumberRead (*plugin), 7) << "the program the edit buffer came from";
    EXPECT_EQ (plugin->getParameters()[1]->getValue(), volumeBefore) << "volume was not in that format";
    EXPECT_NE (editBufferOf (now), programBankRecord (now, 7)) << "the edit of CUTOFF came back";
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostValuesRestore, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& testInfo) { return std::string (testInfo.index == 0 ? "Instrument" : "Control"); });

// The two message-thread operations of the receiving side: storing a program
// the editor loaded or pasted, and the channel menu.
#include "model/MidiCntrState.h"
#include "support/EventCodes.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
using Events = std::vector<EventCode::Code>;

// Gives each test its own model on an emptied settings folder, so that no settings are carried
// over from one test to the next.
class ReceiveStore : public MidiTestBed
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        model = std::make_unique<MidiCntrState>();
        // Drops what was posted while the model was built; the tests compare whole event lists.
        model->takeEvents();
    }

    void TearDown() override
    {
        // The model goes before the folder, so that anything it writes while closing is deleted
        // too.
        model.reset();
        getSettingsFolder().deleteRecursively();
    }

    // Takes the events out of the model, so a second call returns only what was posted since the
    // first.
    Events events()
    {
        const auto taken = model->takeEvents();
        return { taken.begin(), taken.end() };
    }

    // Test records laid end to end, the seed rising by one per program: block (5, two programs)
    // holds record 5 and then record 6. A longer block therefore has different bytes in its second
    // half.
    static juce::MemoryBlock block (int seed, size_t size = (size_t) Bank_Program::programSize)
    {
        juce::MemoryBlock b (size);
        for (size_t i = 0; i < size; ++i)
        {
            const auto r = SimulatedSynth::makeTestRecord (seed + (int) (i / (size_t) Bank_Program::programSize));
            b[i] = (char) r[i % (size_t) Bank_Program::programSize];
        }
        return b;
    }

    std::vector<juce::uint8> slot (int n) const   { return model->workingBank->getProgram (n); }

    std::unique_ptr<MidiCntrState> model;
};

using namespace test_events;
} // namespace

TEST_F (ReceiveStore, ToTheBankGoesIntoItsSlotOnly)
{
    auto record = block (5);
    // Copied before the store, which empties the block it is given.
    const auto expected = std::vector<juce::uint8> (record.begin(), record.end());
    const auto editBefore = model->parameterTable.encodeProgram();
    const auto neighbour = slot (8);

    model->storeReceivedProgram (true, 7, record);

    EXPECT_EQ (slot (7), expected);
    EXPECT_EQ (slot (8), neighbour);
    EXPECT_EQ (model->parameterTable.encodeProgram(), editBefore) << "the edit buffer is left alone";
    EXPECT_EQ (events(), (Events { bankChanged, programLoaded0 }));
    EXPECT_TRUE (record.isEmpty()) << "the block is emptied";
}

TEST_F (ReceiveStore, ALongerBlockDoesNotRunIntoTheNextSlot)
{
    // If the store copied the whole block, record 6 would land in slot 6; the neighbour and the
    // bank's size show that it stops after one program.
    auto twoPrograms = block (5, 2 * (size_t) Bank_Program::programSize);
    const auto neighbour = slot (6);

    model->storeReceivedProgram (true, 5, twoPrograms);

    const auto r = SimulatedSynth::makeTestRecord (5);
    EXPECT_EQ (slot (5), std::vector<juce::uint8> (r.begin(), r.end()));
    EXPECT_EQ (slot (6), neighbour);
    EXPECT_EQ (model->workingBank->data.size(), (size_t) Bank_Program::bankSize);
}

TEST_F (ReceiveStore, ASlotOutsideTheBankStoresNothing)
{
    // Slots run from 0 to 299, so 300 is the first one past the end. A refused store posts no
    // event but still empties the block.
    for (int bad : { -1, 300, 100000 })
    {
        SCOPED_TRACE (bad);
        const auto bankBefore = model->workingBank->data;
        auto record = block (9);

        model->storeReceivedProgram (true, bad, record);

        EXPECT_TRUE (model->workingBank->data == bankBefore);
        EXPECT_EQ (events(), Events {});
        EXPECT_TRUE (record.isEmpty());
    }
}

TEST_F (ReceiveStore, ToTheEditBuffer)
{
    auto record = block (11);
    const auto bankBefore = model->workingBank->data;

    // The expected value goes through a second table, decoded and encoded like the model's own, so
    // the test does not need encoding to give back the raw record bytes. Decoding has to come
    // before the store empties the block.
    auto reference = std::make_unique<ParameterTable>();
    reference->decodeProgram (record);

    // With false the slot number has no effect: the whole bank, slot 3 included, stays as it was.
    model->storeReceivedProgram (false, 3, record);

    EXPECT_EQ (model->parameterTable.encodeProgram(), reference->encodeProgram());
    EXPECT_TRUE (model->workingBank->data == bankBefore) << "the bank is left alone";
    EXPECT_EQ (events(), (Events { programLoaded0 }));
    EXPECT_TRUE (record.isEmpty());
}

//==============================================================================
TEST_F (ReceiveStore, ChannelMenuListsSixteenChannels)
{
    const auto menu = model->buildChannelMenu();
    int n = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        ++n;
        // Item IDs are the channel numbers themselves, starting at 1, because a popup menu returns
        // 0 when it is dismissed. The chosen ID can thus go straight to applyChannelChoice.
        EXPECT_EQ (item.itemID, n);
        EXPECT_EQ (item.text, "Channel " + juce::String (n));
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    EXPECT_EQ (n, 16);
}

TEST_F (ReceiveStore, ChannelChoices)
{
    struct Case { int current, choice, channelAfter; Events posted; };
    const Case cases[] =
    {
        { 5, 6, 6, { channelChanged } },
        { 5, 5, 5, {} },                 // the current channel
        { 5, 0, 5, {} },                 // dismissed
        { 1, 16, 16, { channelChanged } },
        { 16, 1, 1, { channelChanged } },
        { 5, 17, 5, {} },
        { 5, -1, 5, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " -> " + juce::String (c.choice));
        // The live channel and the saved setting start out equal, so a choice that changed only
        // one of them fails below.
        model->midiChannel = c.current;
        model->setSettingByte (SettingsBlock::midiChannelByte, c.current);

        model->applyChannelChoice (c.choice);

        EXPECT_EQ (model->midiChannel.get(), c.channelAfter);
        // The setting holds the channel as 1 to 16, not as the 0 to 15 of a MIDI status byte.
        EXPECT_EQ (model->getSettingByte (SettingsBlock::midiChannelByte), c.channelAfter);
        EXPECT_EQ (events(), c.posted);
    }
}

/*
 * Runs MidiCntrState against real files in the settings folder and a virtual MIDI backend, and
 * checks what it loads, queues, sends and saves. Files are planted before a model is built,
 * because it reads them while it starts; results on disk are read after its scope has closed,
 * because it saves while it shuts down. In between, the tests drive the model's own calls
 * directly: events and pending values go in one by one and come out in batches that empty the
 * queues. The last tests do this with other threads at work, posting while a listener comes and
 * goes or receiving programs while the model closes.
 */
#include "model/MidiCntrState.h"
#include "midi/PortSettings.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using namespace karvex;

namespace
{
/** A fresh settings folder for each test; files can be planted before the
    model starts. */
class ModelTest : public ::testing::Test
{
protected:
    // Cleared on both sides of a test: leftovers would change what a model loads, and a model
    // writes files again when it goes. Models local to a test body are already destroyed when
    // TearDown runs.
    void SetUp() override     { folder.deleteRecursively(); }
    void TearDown() override  { folder.deleteRecursively(); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends
    // this helper, not the test that called it, which runs on with the failure recorded.
    static void plant (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (replaceFileContents (file, bytes));
    }

    // Builds a settings file from position and value pairs laid over the defaults. A size above
    // the default block is filled up with zeros, and pairs beyond a shortened block are skipped.
    // Values are cut to one byte, so 200 is stored as 0xC8 and must be read back unsigned.
    static juce::MemoryBlock settingsWith (std::initializer_list<std::pair<int, int>> bytes, size_t size = 400)
    {
        auto block = SettingsBlock::makeDefaults();
        block.setSize (size, true);
        for (auto [position, value] : bytes)
            if ((size_t) position < size)
                block[(size_t) position] = (char) value;
        return block;
    }

    // The expected contents come from Bank_Program itself, so the tests compare whole banks
    // without holding a copy of the factory data.
    static std::vector<juce::uint8> factoryPrograms (int variant)
    {
        Bank_Program bank ({}, (juce::uint8) variant);
        bank.restoreFactoryBank();
        return bank.data;
    }

    // Copies at most n bytes. A shorter block gives a shorter vector, so a comparison fails on its
    // length and nothing is read past the end.
    static std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& b, size_t n)
    {
        auto* p = static_cast<const juce::uint8*> (b.getData());
        return { p, p + juce::jmin (n, b.getSize()) };
    }

    juce::File folder = getSettingsFolder();
};

// Several of these share one vector, so the ids in it show the order in which the listeners were
// woken. The vector is held by reference and has to outlive them.
struct StateListenerLog : public stateListener
{
    explicit StateListenerLog (std::vector<int>& log, int idToUse) : calls (log), id (idToUse) {}
    void eventsQueued() override    { calls.push_back (id); }
    std::vector<int>& calls;
    int id;
};
} // namespace

TEST_F (ModelTest, FirstStartCreatesTheSettingsAndTheSecondModelsBank)
{
    {
        // The inner scope destroys the model before the files are looked at, since they are
        // written at shut-down.
        MidiCntrState model;
        EXPECT_EQ (model.modelVariant, 1);            // a fresh block selects the second model
        EXPECT_EQ (model.parameterTable.modelVariant.get(), 1);
        EXPECT_EQ (model.midiChannel.get(), 1);
        EXPECT_EQ (model.workingBank->data, factoryPrograms (1));
        EXPECT_EQ (model.programBank->data, factoryPrograms (1));
        EXPECT_EQ (model.programBank->name, "Program Bank");
    }

    const auto settings = readFileIfExists (getSettingsFile());
    ASSERT_EQ (settings.getSize(), 400u);
    // The saved block must be the defaults with these three positions set, and nothing else may
    // differ: the comparison covers the whole block.
    auto expected = SettingsBlock::makeDefaults();
    SettingsBlock e;
    e.setBytes (expected);
    e.setByte (6, 1);
    e.setInt (68, 333);
    e.setInt (196, 402);
    EXPECT_EQ (settings, e.getBytes());

    // The limit lies far above the 94800 bytes of a bank, so a file that is too long fails here
    // too instead of being cut to fit.
    EXPECT_EQ (bytesOf (readFileIfExists (getDataFile (1)), 200000), factoryPrograms (1));
    EXPECT_FALSE (getDataFile (0).exists());
}

TEST_F (ModelTest, StartUpTakesWhatTheFilesHold)
{
    // One start-up: the files to plant, then what the model must hold and what it must have saved.
    // The three setting bytes go to positions 6, 211 and 222.
    struct Case
    {
        const char* what;
        size_t settingsSize;        // 0: no file
        int channelByte, variantByte, velocityByte;
        size_t bankSize;            // 0: no file
        int expectChannel, expectVariant, expectVelocity;
        bool expectBankFromFile;
        size_t expectSettingsWritten;
    };

    // The rows sit on both sides of the limits. Settings of 399 bytes are refused whole, so their
    // channel 5 and variant 0 give way to 1 and 1. A bank counts by whole programs of 316 bytes:
    // 94800 is 300 of them, 95115 is still 300 with 315 bytes over and is taken, 95116 makes 301
    // and is refused. A velocity of 20 stands, while 19 and 200 fall back to 100.
    const Case cases[] =
    {
        { "no files",            0,   1, 1, 100, 0,     1, 1, 100, false, 400 },
        { "short settings",      399, 5, 0, 100, 0,     1, 1, 100, false, 400 },
        { "exact settings",      400, 5, 0, 100, 94800, 5, 0, 100, true,  400 },
        { "long settings kept",  500, 5, 0, 100, 95115, 5, 0, 100, true,  500 },
        { "channel 0",           400, 0, 0, 100, 0,     1, 0, 100, false, 400 },
        { "channel 17",          400, 17, 0, 100, 0,    1, 0, 100, false, 400 },
        { "channel 200",         400, 200, 0, 100, 0,   1, 0, 100, false, 400 },
        { "variant 2",           400, 3, 2, 100, 0,     3, 1, 100, false, 400 },
        { "bank one byte short", 400, 3, 0, 100, 94799, 3, 0, 100, false, 400 },
        { "bank too long",       400, 3, 0, 100, 95116, 3, 0, 100, false, 400 },
        { "velocity 19",         400, 3, 0, 19,  0,     3, 0, 100, false, 400 },
        { "velocity 20",         400, 3, 0, 20,  0,     3, 0, 20,  false, 400 },
        { "velocity 200",        400, 3, 0, 200, 0,     3, 0, 100, false, 400 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // SetUp runs once for the whole table, so the files saved by the previous case have to be
        // removed here.
        folder.deleteRecursively();

        if (c.settingsSize > 0)
            plant (getSettingsFile(), settingsWith ({ { 6, c.channelByte }, { 211, c.variantByte }, { 222, c.velocityByte } }, c.settingsSize));

        juce::MemoryBlock bankFile;
        if (c.bankSize > 0)
        {
            // The bytes count from 0 to 6 over and over. As 7 does not divide the program size, a
            // bank read from a wrong offset would usually not match either.
            bankFile.setSize (c.bankSize, true);
            for (size_t i = 0; i < c.bankSize; ++i)
                bankFile[i] = (char) (i % 7);
            // The file goes where the variant finally chosen will look for it. For "variant 2"
            // that would be file 1, not the number in the settings.
            plant (getDataFile (c.expectVariant), bankFile);
        }

        {
            MidiCntrState model;
            EXPECT_EQ (model.midiChannel.get(), c.expectChannel);
            EXPECT_EQ ((int) model.modelVariant, c.expectVariant);
            // Read from the settings block, which must hold the corrected value and not the one
            // planted: a channel byte of 17 has become 1 here as well as in midiChannel.
            EXPECT_EQ (model.getSettingByte (222), c.expectVelocity);
            EXPECT_EQ (model.getSettingByte (6), c.expectChannel);

            // Only the first 94800 bytes are expected, so the 315 extra ones of the long bank must
            // have been dropped on loading.
            if (c.expectBankFromFile)
                EXPECT_EQ (model.workingBank->data, bytesOf (bankFile, 94800));
            else
                EXPECT_EQ (model.workingBank->data, factoryPrograms (c.expectVariant));
        }

        // Read after the model is gone. Long settings keep their 500 bytes, whereas the bank is
        // written at exactly 94800 whatever was planted, even when there was no file.
        const auto written = readFileIfExists (getSettingsFile());
        EXPECT_EQ (written.getSize(), c.expectSettingsWritten);
        EXPECT_EQ ((int) (juce::uint8) written[6], c.expectChannel);
        EXPECT_EQ (readFileIfExists (getDataFile (c.expectVariant)).getSize(), 94800u);
    }
}

TEST_F (ModelTest, TheBankGoesBackToTheFileItCameFrom)
{
    // Starts on variant 1. The change below leaves modelVariant alone, so the working bank still
    // belongs to file 1 and must be saved there; writing it to file 0 would put one model's
    // programs into the other's bank.
    plant (getSettingsFile(), settingsWith ({ { 211, 1 } }));
    {
        MidiCntrState model;
        // The user picks the first model: only the table and byte 211 follow at once.
        model.parameterTable.modelVariant = 0;
        model.setSettingByte (211, 0);
    }
    EXPECT_TRUE (getDataFile (1).existsAsFile());
    EXPECT_FALSE (getDataFile (0).exists());

    // Started after the checks on the files, because it picks up the saved byte 211 and will write
    // a bank file of its own when it goes. With no file 0 to load, it gets the factory bank.
    MidiCntrState next;
    EXPECT_EQ (next.modelVariant, 0);
    EXPECT_EQ (next.workingBank->data, factoryPrograms (0));
}

TEST_F (ModelTest, DeletedFolderIsRecreatedAtShutDown)
{
    {
        // The folder disappears while the model is running, so the save has to create it again.
        // Byte 7 is changed afterwards to show that the file holds the block as it stood at the
        // end.
        MidiCntrState model;
        folder.deleteRecursively();
        model.setSettingByte (7, 1);
    }
    EXPECT_EQ (readFileIfExists (getSettingsFile()).getSize(), 400u);
    EXPECT_EQ ((int) (juce::uint8) readFileIfExists (getSettingsFile())[7], 1) << "a save stores the current block";
    EXPECT_EQ (readFileIfExists (getDataFile (1)).getSize(), 94800u);
}

// Instances of either plug-in share the settings and working-bank files, and
// each writes them back when it goes: what one changed stays when the other
// goes after it, whichever goes first.
TEST_F (ModelTest, TwoInstancesKeepEachOthersChangesInTheSharedFiles)
{
    using Change = std::function<void (MidiCntrState&)>;
    using Read = std::function<int (const SettingsBlock& settings, const juce::MemoryBlock& bank)>;

    // Changes byte 20 of one program's 316-byte record: program 5 starts at 1580, so byte 1600 is
    // written. It goes straight into the bank's data, with no call to tell the model that
    // something changed.
    const auto storeProgram = [] (int program, int value)
    {
        return Change ([program, value] (MidiCntrState& m) { m.workingBank->data[(size_t) program * 316 + 20] = (juce::uint8) value; });
    };
    const auto programByte = [] (int program)
    {
        return Read ([program] (const SettingsBlock&, const juce::MemoryBlock& bank) { return (int) (juce::uint8) bank[(size_t) program * 316 + 20]; });
    };
    const auto setByte = [] (int position, int value) { return Change ([=] (MidiCntrState& m) { m.setSettingByte (position, value); }); };
    const auto settingsByte = [] (int position) { return Read ([=] (const SettingsBlock& s, const juce::MemoryBlock&) { return s.getByte (position); }); };
    const auto settingsInt = [] (int position) { return Read ([=] (const SettingsBlock& s, const juce::MemoryBlock&) { return s.getInt (position); }); };
    const Change nothing = [] (MidiCntrState&) {};

    // A value to look up in the saved files and what it must be in either order of closing. They
    // differ just for the program stored in both: 88 if the first instance goes first, as the
    // second then saves last, and 77 the other way round.
    struct Expected
    {
        Read read;
        int firstGoneFirst, secondGoneFirst;
    };

    struct Case
    {
        const char* what;
        Change first, second;
        std::vector<Expected> expected;
    };

    const Case cases[] =
    {
        { "a program stored there, nothing here", storeProgram (5, 77), nothing,
          { { programByte (5), 77, 77 } } },
        { "programs stored in both",              storeProgram (5, 77), storeProgram (7, 88),
          { { programByte (5), 77, 77 }, { programByte (7), 88, 88 } } },
        { "the same program stored in both",      storeProgram (5, 77), storeProgram (5, 88),
          { { programByte (5), 88, 77 } } },     // the one that goes last
        { "the channel there, the velocity here", setByte (SettingsBlock::midiChannelByte, 9),
          setByte (SettingsBlock::keyboardVelocityByte, 50),
          { { settingsByte (SettingsBlock::midiChannelByte), 9, 9 }, { settingsByte (SettingsBlock::keyboardVelocityByte), 50, 50 } } },
        { "the window's size there, the clock here",
          [] (MidiCntrState& m) { m.setSettingInt (SettingsBlock::editorWidth, 1234); m.setSettingInt (SettingsBlock::editorHeight, 777); },
          setByte (SettingsBlock::clockByte, 1),
          { { settingsInt (SettingsBlock::editorWidth), 1234, 1234 }, { settingsInt (SettingsBlock::editorHeight), 777, 777 },
            { settingsByte (SettingsBlock::clockByte), 1, 1 } } },
        { "a delay table there, a program here",
          [] (MidiCntrState& m) { m.setLatencyTable (1, { 5, 6, 7, 8, 9, 10, 11 }); },
          storeProgram (0, 66),
          { { settingsInt (SettingsBlock::latencyEntries), 5, 5 }, { settingsInt (SettingsBlock::latencyEntry6), 11, 11 },
            { programByte (0), 66, 66 } } },
    };

    for (const auto& c : cases)
        for (const bool firstGoesFirst : { true, false })
        {
            SCOPED_TRACE (juce::String (c.what) + (firstGoesFirst ? ", that one gone first" : ", this one gone first"));
            folder.deleteRecursively();
            plant (getSettingsFile(), settingsWith ({ { SettingsBlock::midiChannelByte, 3 } }));

            // Both are started before either is changed, so each works on a copy that lacks the
            // other's change. Saving such a copy as it stands would undo what the other had
            // written.
            auto first = std::make_unique<MidiCntrState>();
            auto second = std::make_unique<MidiCntrState>();
            c.first (*first);
            c.second (*second);

            if (firstGoesFirst)
                first.reset();

            // The second goes here in both orders. The reset after it destroys the first if that
            // is still alive and does nothing if it went above.
            second.reset();
            first.reset();

            SettingsBlock settings;
            settings.setBytes (readFileIfExists (getSettingsFile()));
            const auto bank = readFileIfExists (getDataFile (1));
            ASSERT_EQ (settings.getSize(), 400u);
            ASSERT_EQ (bank.getSize(), 94800u);

            for (const auto& e : c.expected)
                EXPECT_EQ (e.read (settings, bank), firstGoesFirst ? e.firstGoneFirst : e.secondGoneFirst);
        }
}

TEST_F (ModelTest, LatencyTableLoadsClampedAndStores)
{
    auto block = settingsWith ({});
    SettingsBlock s;
    s.setBytes (block);
    s.setInt (68, 333);
    const int stored[] = { 5, 6, 7, 8, 9, 10 };
    // Six entries lie four bytes apart from 172 to 192. The mode takes 196, so the seventh entry
    // follows at 200 and is set by itself.
    for (int i = 0; i < 6; ++i)
        s.setInt (172 + 4 * i, stored[i]);
    s.setInt (196, 401);
    s.setInt (200, 11);
    // Overwrites the second entry, the 6 stored by the loop. It must load as 1000, the upper
    // limit, and leave its neighbours as they are.
    s.setInt (176, 999999);        // a damaged entry
    plant (getSettingsFile(), s.getBytes());

    MidiCntrState model;
    const int expected[] = { 5, 1000, 7, 8, 9, 10, 11 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (model.latencyTable[(size_t) i].get(), expected[i]);
    EXPECT_EQ (model.latencyMode.get(), 0);

    // The rate index picks the entry directly: index 2 is the third one, 7.
    model.rateIndex = 2;
    EXPECT_EQ (model.getLatencyDelay(), 7);

    // Only two entries are given. The remaining ones must become 0, the seventh at 200 included,
    // so nothing of the old table is left.
    model.setLatencyTable (400, { 30, 31 });
    EXPECT_EQ (model.getLatencyDelay(), 0) << "a page mode switches the delay off";
    EXPECT_EQ (model.getSettingInt (196), 400);
    EXPECT_EQ (model.getSettingInt (172), 30);
    EXPECT_EQ (model.getSettingInt (176), 31);
    EXPECT_EQ (model.getSettingInt (180), 0);
    EXPECT_EQ (model.getSettingInt (200), 0);

    // With the mode back at 0 the entries count again: index 1 gives the 31 just stored.
    model.latencyMode = 0;
    model.rateIndex = 1;
    EXPECT_EQ (model.getLatencyDelay(), 31);
    model.rateIndex = 2;
    EXPECT_EQ (model.getLatencyDelay(), 0) << "no entry at that rate";
}

TEST_F (ModelTest, FreshSettingsGetTheDefaultDelayTable)
{
    MidiCntrState model;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (model.latencyTable[(size_t) i].get(), 0);
    EXPECT_EQ (model.getSettingInt (68), 333);
    EXPECT_EQ (model.getSettingInt (196), 402);
    EXPECT_EQ (model.latencyMode.get(), 0);
}

TEST_F (ModelTest, ListenersAreWokenLastFirstOnceEach)
{
    MidiCntrState model;
    std::vector<int> calls;
    StateListenerLog a (calls, 1), b (calls, 2);

    model.addStateListener (&a);
    model.addStateListener (&b);
    // Adding a listener again neither doubles it nor moves it: the count stays 2 and the wake
    // order 2, 1. Had it moved to the end, the order would be 1, 2.
    model.addStateListener (&a);
    EXPECT_EQ (model.getNumStateListeners(), 2);

    model.postEvent (EventCode::make (EventCode::BankChanged));
    EXPECT_EQ (calls, (std::vector<int> { 2, 1 }));

    model.removeStateListener (&b);
    // The second removal finds nothing to remove and must leave the other listener registered.
    model.removeStateListener (&b);
    calls.clear();
    model.postEvent (EventCode::make (EventCode::BankChanged));
    EXPECT_EQ (calls, (std::vector<int> { 1 }));

    // Waking listeners does not use events up, and two equal codes are not merged, so both posts
    // are still here. Taking them empties the queue.
    const auto events = model.takeEvents();
    EXPECT_EQ (events.size(), 2);
    EXPECT_TRUE (model.takeEvents().isEmpty());
    // The listeners are destroyed before the model, being declared after it, so none may still be
    // registered then.
    model.removeStateListener (&a);
}

TEST_F (ModelTest, EventsWaitBoundedWhileNoEditorListens)
{
    MidiCntrState model;
    for (int i = 0; i < 100000; ++i)
        model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) (i % 234)));

    // Nobody drains the queue during the posts, so it must stop at its limit. The front one has to
    // carry number 0, as the first event posted did.
    const auto waiting = model.takeEvents();
    EXPECT_EQ (waiting.size(), MidiCntrState::maxEventsWhileClosed);
    EXPECT_EQ (waiting.getFirst(), EventCode::make (EventCode::ParameterChanged, 0));
}

TEST_F (ModelTest, ReceivedValuesAreMarkedAndQueuedInOrder)
{
    MidiCntrState model;
    // receiveValue both marks the value in lastReceived and queues it; queueHostValue just queues,
    // so row 1011 keeps its 9999. The two kinds share one queue and come out in the order they
    // went in.
    model.receiveValue (50, -20);
    model.queueHostValue (1011, 64);
    model.receiveValue (1001, 90);

    EXPECT_EQ (model.parameterTable.lastReceived[50].get(), -20);
    EXPECT_EQ (model.parameterTable.lastReceived[1011].get(), 9999);
    EXPECT_EQ (model.parameterTable.value[50].get(), -63) << "the edit buffer is not touched";

    juce::Array<int> ids, values;
    model.takePending (ids, values);
    EXPECT_EQ (ids, (juce::Array<int> { 50, 1011, 1001 }));
    EXPECT_EQ (values, (juce::Array<int> { -20, 64, 90 }));

    // The arrays still hold the last batch. They must come back empty, so a take replaces their
    // contents and does not append.
    model.takePending (ids, values);
    EXPECT_TRUE (ids.isEmpty());
}

TEST_F (ModelTest, ReceivedValuesOfIdsOutsideTheTableAreDropped)
{
    MidiCntrState model;
    const auto before = model.parameterTable.lastReceived;

    // One id below the table, the first one past its end, and two further out. Used as an index,
    // any of them would reach outside lastReceived.
    for (int id : { -1, ParameterTable::numRows, ParameterTable::numRows + 5, 1 << 20 })
        model.receiveValue (id, 77);

    juce::Array<int> ids, values;
    model.takePending (ids, values);
    EXPECT_TRUE (ids.isEmpty()) << "an id without a row is neither marked nor reported";
    EXPECT_TRUE (values.isEmpty());

    // Counted over the whole table, so a stray write into some other row shows up too, and as one
    // failure.
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i].get() != model.parameterTable.lastReceived[i].get() ? 1 : 0;
    EXPECT_EQ (changed, 0);
}

TEST_F (ModelTest, EditTimerAsksForTheProgramOnceEditsStop)
{
    auto backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed (backend);
    auto synth = backend->addOutput ("Synth");

    MidiCntrState model;
    model.selectOutputPort (1);
    ASSERT_TRUE (model.ports->outputOpen);
    model.midiChannel = 3;
    model.dumpReason = 4;

    // One edit, then nothing: the first tick only clears the counter.
    model.editCounter = 1;
    // The ticks are called by hand, so the test need not wait for the interval. The timer is
    // started so that its stopping can be checked.
    model.startTimer (MidiCntrState::editTimerIntervalMs);
    model.timerCallback();
    EXPECT_TRUE (takeWritten (*model.ports, *synth).empty());
    EXPECT_TRUE (model.isTimerRunning());

    // This tick finds no edits since the last one, so it sends the request, clears the reason and
    // stops the timer.
    model.timerCallback();
    const auto sent = takeWritten (*model.ports, *synth);
    ASSERT_EQ (sent.size(), 1u);
    // The third byte carries the channel counted from 0: channel 3 gives 0x30 + 2 = 0x32.
    const juce::uint8 request[] = { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x10, 0xF7 };
    EXPECT_EQ (sent[0], juce::MemoryBlock (request, sizeof (request)));
    EXPECT_EQ (model.dumpReason.get(), 0);
    EXPECT_FALSE (model.isTimerRunning());

    // Edits every 200 ms: each restarts the timer before its tick, and a tick
    // that finds an edit only clears the count.
    for (int i = 0; i < 20; ++i)
    {
        // Each tick finds a count of 1 and clears it, so the quiet tick that would send the
        // request does not come in twenty rounds.
        ++model.editCounter;
        model.timerCallback();
    }
    EXPECT_TRUE (takeWritten (*model.ports, *synth).empty());
}

TEST_F (ModelTest, RequestsAndTheIdentityInquiry)
{
    auto backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed (backend);
    auto synth = backend->addOutput ("Synth");

    MidiCntrState model;
    model.selectOutputPort (1);
    ASSERT_TRUE (model.ports->outputOpen);

    model.sendSysExRequest (0x1C, 299);
    model.sendSysExRequest (0x11, 5);
    model.sendSysExRequest (0x0E, 77);
    model.sendSysExRequest (0x40, 1);     // not a request: nothing
    model.sendDeviceInquiry();

    // The number travels as two 7-bit halves, low one first: 299 = 2 * 128 + 43 gives 0x2B, 0x02.
    // Request 0x0E takes no number, so its 77 must not appear in the message.
    const juce::uint8 dumpRequest[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x2B, 0x02, 0xF7 };
    const juce::uint8 numbered[]    = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x11, 0x05, 0x00, 0xF7 };
    const juce::uint8 plain[]       = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x0E, 0xF7 };
    const juce::uint8 identity[]    = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

    const auto sent = takeWritten (*model.ports, *synth);
    // Five calls but four messages, as 0x40 is refused.
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (sent[0], juce::MemoryBlock (dumpRequest, sizeof (dumpRequest)));
    EXPECT_EQ (sent[1], juce::MemoryBlock (numbered, sizeof (numbered)));
    EXPECT_EQ (sent[2], juce::MemoryBlock (plain, sizeof (plain)));
    EXPECT_EQ (sent[3], juce::MemoryBlock (identity, sizeof (identity)));

    // Sending the inquiry does not count as being connected. It leaves one event for the editor.
    EXPECT_FALSE (model.connected.load());
    EXPECT_EQ (model.takeEvents(), (juce::Array<EventCode::Code> { 0x41000000 }));
}

TEST (FormatThreeDigits, PadsToThreeDigits)
{
    // The padding sets a least width and cuts nothing off, so 1000 keeps its four digits.
    struct { int n; const char* text; } cases[] =
        { { 0, "000" }, { 7, "007" }, { 9, "009" }, { 10, "010" }, { 99, "099" }, { 100, "100" }, { 299, "299" }, { 1000, "1000" } };
    for (const auto& c : cases)
        EXPECT_EQ (formatThreeDigits (c.n), c.text);
}

TEST_F (ModelTest, ThreadsPostWhileAnEditorComesAndGoes)
{
    // Three threads post events and pending values while an editor-like
    // listener registers, drains and unregisters. Nothing may be lost or
    // delivered twice, and a removed listener is never woken.
    MidiCntrState model;

    // Woken on the posting threads while the test thread changes the flag, hence the atomics.
    struct Editor : public stateListener
    {
        std::atomic<bool> registered { false };
        std::atomic<int> wokenWhileRemoved { 0 };
        void eventsQueued() override { if (! registered) ++wokenWhileRemoved; }
    } editor;

    constexpr int perThread = 3000;
    std::atomic<bool> go { false };
    // The threads spin until go is set, so they start posting together and overlap with the rounds
    // below.
    auto poster = [&] (int thread)
    {
        while (! go) {}
        for (int i = 0; i < perThread; ++i)
        {
            // The numbers run from 0 to 8999 without repeating, so a code seen twice was delivered
            // twice.
            model.postEvent (EventCode::make (EventCode::ProgramReceived, (juce::uint32) (thread * perThread + i)));
            model.queueHostValue (thread, i);
        }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back (poster, t);

    std::set<juce::uint32> seen;
    int duplicates = 0;
    juce::Array<int> lastValue { -1, -1, -1 };
    bool pairedInOrder = true;

    // Runs on the test thread alone, so its records need no lock. A value must be exactly one
    // above the last from its thread; starting at -1 makes 0 the first one accepted, and a lost,
    // doubled or swapped value breaks the chain.
    auto drain = [&]
    {
        for (auto code : model.takeEvents())
            if (! seen.insert (code).second)
                ++duplicates;

        juce::Array<int> ids, values;
        model.takePending (ids, values);
        for (int i = 0; i < ids.size(); ++i)
        {
            pairedInOrder = pairedInOrder && values[i] == lastValue[ids[i]] + 1;
            lastValue.set (ids[i], values[i]);
        }
    };

    go = true;
    for (int round = 0; round < 200; ++round)
    {
        // Set before the listener is added and cleared after it is removed, so a wake that still
        // arrives once the removal has returned is counted.
        editor.registered = true;
        model.addStateListener (&editor);
        drain();
        model.removeStateListener (&editor);
        editor.registered = false;
    }

    model.addStateListener (&editor);
    editor.registered = true;
    for (auto& t : threads)
        t.join();
    // Takes what was posted after the last round. With the threads joined, nothing can follow it.
    drain();
    model.removeStateListener (&editor);

    EXPECT_EQ (duplicates, 0);
    EXPECT_EQ (editor.wokenWhileRemoved.load(), 0);
    EXPECT_TRUE (pairedInOrder);
    EXPECT_EQ (lastValue, (juce::Array<int> { perThread - 1, perThread - 1, perThread - 1 }));
}

TEST_F (ModelTest, ShutDownDuringABankReceiveSavesWholePrograms)
{
    // The synthesizer is still sending the bank when the host closes the
    // plug-in: each dump asks for the next program from the MIDI input thread
    // while the model shuts down. The saved bank holds, slot by slot, either
    // the program it had or the one received, never a mixture.
    auto backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed (backend);
    SimulatedSynth synth (*backend, "Vespiral SIM", 1);

    // Slot n gets test record n + 7, so a program saved into a wrong slot does not pass for the
    // right one.
    for (int n = 0; n < SimulatedSynth::programCount; ++n)
        synth.setProgram (n, SimulatedSynth::makeTestRecord (n + 7));

    // Both files must be there before the model starts: one lets it open the synthesizer's ports,
    // the other selects variant 0, whose bank file is checked at the end.
    plant (getPortSettingsFile(), portFileForSimulatedSynth());
    plant (getSettingsFile(), settingsWith ({ { 211, 0 } }));

    constexpr int programsBeforeClosing = 20;
    {
        MidiCntrState model;
        ASSERT_TRUE (model.isOutputOpen());

        // Both flags are set before the request goes out, since the answers arrive on another
        // thread and may come at once.
        model.bankTransferRunning = true;
        model.dumpsToBank = true;
        model.sendSysExRequest (0x1C, 0);

        int received = 0;
        // Gives up when the count stands still, not after a fixed total time, so a slow machine
        // does not fail the test.
        ProgressWatch watch (midiWaitMs);
        while (received < programsBeforeClosing && ! watch.stalled ((size_t) received))
        {
            for (auto code : model.takeEvents())
                if (EventCode::isKindCode (code) && EventCode::kindOf (code) == EventCode::ProgramReceived)
                    ++received;
            juce::Thread::yield();
        }
        ASSERT_GE (received, programsBeforeClosing);
    }

    const auto saved = readFileIfExists (getDataFile (0));
    ASSERT_EQ (saved.getSize(), (size_t) Bank_Program::bankSize);
    const auto factory = factoryPrograms (0);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());

    int fromSynth = 0, mixed = 0;
    for (int n = 0; n < SimulatedSynth::programCount; ++n)
    {
        const auto* slot = bytes + n * Bank_Program::programSize;
        const auto record = synth.getProgram (n);

        // A slot must match one source from end to end. One that matches neither the synthesizer's
        // record nor the factory program was saved half written.
        if (std::equal (record.begin(), record.end(), slot))
            ++fromSynth;
        else if (! std::equal (slot, slot + Bank_Program::programSize, factory.begin() + n * Bank_Program::programSize))
            ++mixed;
    }

    // At least, not exactly: more programs may arrive between the twentieth one counted and the
    // end of the shut-down.
    EXPECT_GE (fromSynth, programsBeforeClosing);
    EXPECT_EQ (mixed, 0);
}

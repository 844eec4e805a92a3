// The port object: device lists, opening and closing, the senders and their
// channel rules, time-stamped sending and long SysEx in pieces, against named
// in-memory devices.
#include "midi/MIDI_PORTS_Control.h"
#include "support/MidiTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

// Each test starts with three outputs and two inputs in the backend and a port object that has
// opened nothing. The fixture keeps its own shared pointers to the devices, so a test can still
// look at one after it was unplugged or after the port object is gone.
class PortsTest : public MidiTestBed
{
protected:
    void SetUp() override
    {
        outs = { backend->addOutput ("Out One"), backend->addOutput ("Out Two"), backend->addOutput ("Out Three") };
        ins = { backend->addInput ("In One"), backend->addInput ("In Two") };
        // Made after the devices are registered, but no device list is built here: a test that
        // opens by index calls rebuildDeviceList first.
        ports = std::make_unique<MIDI_PORTS_Control> (backend);
    }

    // The index counts from 0 in the rebuilt list. A failed ASSERT_TRUE leaves only this helper,
    // not the test that called it.
    void openOutput (int index)
    {
        ports->rebuildDeviceList (false);
        ASSERT_TRUE (ports->openOutputPort (index));
    }

    // Gives what was written since the last call, so a test can check one send after another. The
    // device number is a place in outs, which stays the same when the port object's list shifts.
    std::vector<MidiBytes> sent (int device = 0)
    {
        std::vector<MidiBytes> result;
        for (const auto& m : takeWritten (*ports, *outs[(size_t) device]))
            result.push_back (bytesOf (m));
        return result;
    }

    /** Waits for a number of writes on a device and gives their bytes. */
    std::vector<VirtualMidiWrite> writesOf (int device, size_t count)
    {
        // A timeout is only recorded here, because ASSERT macros cannot be used in a function that
        // returns a value. Callers therefore assert the size before they index the result.
        EXPECT_TRUE (outs[(size_t) device]->waitForWrites (count, midiWaitMs));
        return outs[(size_t) device]->getWrites();
    }

    // The mask keeps every data byte below 0x80, so none can be taken for a status byte. Size 8
    // with seed 0 gives F0, 7, 14, 21, 28, 35, 42, F7. The size must be at least 2 for both end
    // bytes to be there.
    static MidiBytes sysExOf (int size, int seed = 0)
    {
        MidiBytes m ((size_t) size);
        for (int i = 0; i < size; ++i)
            m[(size_t) i] = (i * 7 + seed) & 0x7F;
        m.front() = 0xF0;
        m.back() = 0xF7;
        return m;
    }

    void sendSysEx (const MidiBytes& m)
    {
        std::vector<juce::uint8> bytes (m.begin(), m.end());
        ports->sendSysEx (bytes.data(), (int) bytes.size());
    }

    std::vector<std::shared_ptr<VirtualMidiOutput>> outs;
    std::vector<std::shared_ptr<VirtualMidiInput>> ins;
    std::unique_ptr<MIDI_PORTS_Control> ports;
};
} // namespace

// Two channel rules are held apart here. Program change clamps its channel into 1 to 16, so it
// still sends for -3 and 17. The other senders take 0 as 1 and send nothing for a channel below 0
// or above 16.
TEST_F (PortsTest, ChannelRules)
{
    openOutput (0);

    // An empty expected message means that the call may write nothing at all.
    struct Case { const char* what; std::function<void()> send; MidiBytes expected; };
    // Out of range data is treated differently too. A controller is masked to 7 bits, so 135
    // becomes 7 and 200 becomes 72, while a note-on velocity of 0x85 (133) becomes 127 and not 5.
    // Program and note numbers out of range drop the message. Bend values go out low 7 bits first:
    // 8192 is 64 * 128 + 0, hence 0x00, 0x40.
    const Case cases[] =
    {
        { "cc ch 0 counts as 1",    [&] { ports->sendControlChange (0, 7, 100); },   { 0xB0, 0x07, 0x64 } },
        { "cc ch 1",                [&] { ports->sendControlChange (1, 7, 100); },   { 0xB0, 0x07, 0x64 } },
        { "cc ch 16",               [&] { ports->sendControlChange (16, 7, 100); },  { 0xBF, 0x07, 0x64 } },
        { "cc ch 17: nothing",      [&] { ports->sendControlChange (17, 7, 100); },  {} },
        { "cc ch -1: nothing",      [&] { ports->sendControlChange (-1, 7, 100); },  {} },
        { "cc masks its bytes",     [&] { ports->sendControlChange (3, 135, 200); }, { 0xB2, 0x07, 200 & 0x7F } },
        { "pc ch 17 counts as 16",  [&] { ports->sendProgramChange (17, 5); },       { 0xCF, 0x05 } },
        { "pc ch 0 counts as 1",    [&] { ports->sendProgramChange (0, 5); },        { 0xC0, 0x05 } },
        { "pc ch -3 counts as 1",   [&] { ports->sendProgramChange (-3, 5); },       { 0xC0, 0x05 } },
        { "pc ch 16",               [&] { ports->sendProgramChange (16, 127); },     { 0xCF, 0x7F } },
        { "pc 128: nothing",        [&] { ports->sendProgramChange (1, 128); },      {} },
        { "pc -1: nothing",         [&] { ports->sendProgramChange (1, -1); },       {} },
        { "bend centre",            [&] { ports->sendPitchBend (1, 8192); },         { 0xE0, 0x00, 0x40 } },
        { "bend top ch 16",         [&] { ports->sendPitchBend (16, 16383); },       { 0xEF, 0x7F, 0x7F } },
        { "bend ch 0",              [&] { ports->sendPitchBend (0, 0); },            { 0xE0, 0x00, 0x00 } },
        { "bend ch 17: nothing",    [&] { ports->sendPitchBend (17, 0); },           {} },
        { "key pressure ch 3",      [&] { ports->sendPolyPressure (3, 60, 90); },    { 0xA2, 60, 90 } },
        { "key pressure ch -1",     [&] { ports->sendPolyPressure (-1, 60, 90); },   {} },
        { "channel pressure ch 0",  [&] { ports->sendChannelPressure (0, 33); },     { 0xD0, 33 } },
        { "channel pressure ch 17", [&] { ports->sendChannelPressure (17, 33); },    {} },
        { "note on ch 16",          [&] { ports->sendNoteOn (16, 60, 100); },        { 0x9F, 60, 100 } },
        { "note on velocity bit 7", [&] { ports->sendNoteOn (1, 60, 0x85); },        { 0x90, 60, 127 } },
        { "note on note 128",       [&] { ports->sendNoteOn (1, 128, 100); },        {} },
        { "note on ch 17",          [&] { ports->sendNoteOn (17, 60, 100); },        {} },
        { "note off ch 0",          [&] { ports->sendNoteOff (0, 60); },             { 0x80, 60, 0 } },
        { "note off note -1",       [&] { ports->sendNoteOff (1, -1); },             {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.send();
        // Taken after every case, so that a stray message is blamed on the call that sent it.
        const auto written = sent();

        // Needs its own branch: a list holding one empty message is not equal to an empty list.
        if (c.expected.empty())
            EXPECT_TRUE (written.empty());
        else
            EXPECT_EQ (written, (std::vector<MidiBytes> { c.expected }));
    }
}

// Messages sent without an open output have to be dropped, not kept for the next one. The two
// dumps cover both ways out, since 8 bytes fit in one piece and 374 do not.
TEST_F (PortsTest, NothingLeavesWhileNoOutputIsOpen)
{
    ports->rebuildDeviceList (false);
    EXPECT_FALSE (ports->outputOpen);

    ports->sendControlChange (1, 7, 100);
    ports->sendProgramChange (1, 5);
    ports->sendNoteOn (1, 60, 100);
    sendSysEx (sysExOf (8));
    sendSysEx (sysExOf (374));
    ports->sendNow (juce::MidiBuffer (juce::MidiMessage::controllerEvent (1, 1, 1)));

    // Opening a device afterwards gives anything wrongly kept a place to show up.
    ASSERT_TRUE (ports->openOutputPort (0));
    EXPECT_TRUE (sent().empty());
}

// Option 0 cuts at 256 bytes and the other values tried, 1 and 7, cut at 6000. The last piece
// holds the rest, and an exact multiple leaves no empty piece behind: 512 gives 256 and 256, 513
// adds a piece of 1.
TEST_F (PortsTest, LongSysExLeavesInPiecesOfThePieceSize)
{
    openOutput (0);

    struct Case { int size, option; std::vector<int> pieces; };
    const Case cases[] =
    {
        { 8,    0, { 8 } },
        { 256,  0, { 256 } },
        { 257,  0, { 256, 1 } },
        { 374,  0, { 256, 118 } },
        { 376,  0, { 256, 120 } },
        { 512,  0, { 256, 256 } },
        { 513,  0, { 256, 256, 1 } },
        { 374,  1, { 374 } },
        { 6000, 1, { 6000 } },
        { 6001, 7, { 6000, 1 } },
        { 12500, 1, { 6000, 6000, 500 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + " bytes, option " + juce::String (c.option));
        ports->sysExSizeOption = c.option;
        // The size is also the seed, which starts the pattern of data bytes at a different value
        // in most cases.
        const auto message = sysExOf (c.size, c.size);
        sendSysEx (message);

        const auto written = sent();
        std::vector<int> sizes;
        MidiBytes joined;
        for (const auto& w : written)
        {
            sizes.push_back ((int) w.size());
            joined.insert (joined.end(), w.begin(), w.end());
        }

        // The sizes show where the cuts fall, and the joined bytes show that nothing was lost,
        // doubled or reordered at a cut.
        EXPECT_EQ (sizes, c.pieces);
        EXPECT_EQ (joined, message);
    }
}

TEST_F (PortsTest, LongSysExKeepsWhatIsQueuedAndIsNotInterleaved)
{
    openOutput (0);

    // A note-off scheduled for later and a controller due now are waiting when
    // a dump goes out in pieces: both still leave, in time order, and nothing
    // lands between the pieces.
    juce::MidiBuffer later;
    // Position 0 adds no time of its own, so the note-off is due 150 ms after the call, long after
    // the other messages.
    later.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    ports->sendBufferDelayed (later, 150, 44100.0);
    ports->sendControlChange (1, 1, 5);

    const auto dump = sysExOf (374);
    sendSysEx (dump);
    // Sent after the dump, so it has to come out behind the second piece and not between the two.
    ports->sendControlChange (1, 1, 6);

    // Five writes are expected: the first controller, pieces of 256 and 118 bytes, the second
    // controller, and last the note-off, although it was handed over first.
    const auto writes = writesOf (0, 5);
    ASSERT_EQ (writes.size(), 5u);
    EXPECT_EQ (bytesOf (writes[0].bytes), (MidiBytes { 0xB0, 1, 5 }));
    EXPECT_EQ (writes[1].bytes.getSize(), 256u);
    EXPECT_EQ (writes[2].bytes.getSize(), 118u);
    EXPECT_EQ (bytesOf (writes[3].bytes), (MidiBytes { 0xB0, 1, 6 }));
    EXPECT_EQ (bytesOf (writes[4].bytes), (MidiBytes { 0x80, 60, 0 }));
}

TEST_F (PortsTest, SendTimesFollowPositionsDelayAndRate)
{
    openOutput (0);

    // sendNow: position p leaves p ms after the first event.
    juce::MidiBuffer now;
    for (int p : { 0, 5, 10 })
        now.addEvent (juce::MidiMessage::controllerEvent (1, 20, p), p);

    // The two clock readings enclose both sends. The base time of each send is taken somewhere
    // between them, so a due time can be checked against limits without knowing the exact moment.
    const double before = juce::Time::getMillisecondCounterHiRes();
    ports->sendNow (now);

    // sendBufferDelayed: 441 samples at 44.1 kHz are 10 ms, after the delay.
    juce::MidiBuffer delayed;
    delayed.addEvent (juce::MidiMessage::controllerEvent (1, 21, 0), 0);
    delayed.addEvent (juce::MidiMessage::controllerEvent (1, 21, 1), 441);
    // The 30 ms delay puts both of these events behind the last one of sendNow, which is due at 10
    // ms. That keeps the order of the five writes fixed, so they can be told apart by index.
    ports->sendBufferDelayed (delayed, 30, 44100.0);
    const double after = juce::Time::getMillisecondCounterHiRes();

    const auto w = writesOf (0, 5);
    ASSERT_EQ (w.size(), 5u);
    EXPECT_GE (w[0].dueTime, before);
    EXPECT_LE (w[0].dueTime, after);
    EXPECT_DOUBLE_EQ (w[1].dueTime - w[0].dueTime, 5.0);
    EXPECT_DOUBLE_EQ (w[2].dueTime - w[0].dueTime, 10.0);
    EXPECT_GE (w[3].dueTime, before + 30);
    EXPECT_LE (w[3].dueTime, after + 30);
    // The distance comes from 441 * 1000 / 44100, and the small tolerance leaves room for
    // rounding.
    EXPECT_NEAR (w[4].dueTime - w[3].dueTime, 10.0, 1e-9);

    for (const auto& write : w)
        EXPECT_GE (write.writtenTime, write.dueTime) << "never before its time";
}

// The note-on is due 63 samples, about 1.43 ms, plus 40 ms after its call. The note-off comes a
// block of about 1.45 ms later at position 0, so without the delay it would be due some 40 ms
// before the note-on.
TEST_F (PortsTest, EveryEventOfADelayedBlockTakesTheDelay)
{
    openOutput (0);

    // Two blocks of 64 samples at 44.1 kHz with a 40 ms delay: a note-on at
    // the end of the first and its note-off at position 0 of the next. The
    // note-off must not overtake the note-on by skipping the delay.
    constexpr int delayMs = 40;
    constexpr double rate = 44100.0;
    const double blockMs = 64 * 1000.0 / rate;

    ports->sendEventAt (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 63, delayMs, rate);
    // Read after the first send, so waiting one block from here puts at least a whole block
    // between the two calls.
    const double firstBlock = juce::Time::getMillisecondCounterHiRes();

    // The host calls the next block one block later.
    while (juce::Time::getMillisecondCounterHiRes() < firstBlock + blockMs)
        std::this_thread::yield();

    // Read just before the second send, which makes it a lower limit for the time that send starts
    // from.
    const double secondBlock = juce::Time::getMillisecondCounterHiRes();
    ports->sendEventAt (juce::MidiMessage::noteOff (1, 60), 0, delayMs, rate);

    const auto w = writesOf (0, 2);
    ASSERT_EQ (w.size(), 2u);
    EXPECT_EQ (bytesOf (w[0].bytes), (MidiBytes { 0x90, 60, 100 }));
    EXPECT_EQ (bytesOf (w[1].bytes), (MidiBytes { 0x80, 60, 0 }));
    EXPECT_GE (w[1].dueTime, secondBlock + delayMs) << "position 0 is delayed too";
    EXPECT_GE (w[1].dueTime, w[0].dueTime);
}

// Goes through one chain of states on the same port object, so the steps depend on their order:
// each open or close starts from what the step before it left.
TEST_F (PortsTest, OpeningAndClosingOutputs)
{
    ports->rebuildDeviceList (false);
    ASSERT_EQ (ports->outputEntries.size(), 3);

    // An index beyond the list leaves the output closed.
    EXPECT_FALSE (ports->openOutputPort (5));
    EXPECT_FALSE (ports->outputOpen);
    EXPECT_EQ (ports->selectedOutput, -1);
    // The failed open still leaves the names of all the devices in place for a menu to show.
    EXPECT_EQ (ports->outputNames, (juce::StringArray { "Out One", "Out Two", "Out Three" }));

    ASSERT_TRUE (ports->openOutputPort (1));
    EXPECT_EQ (ports->selectedOutput, 1);
    EXPECT_TRUE (outs[1]->isOpen());

    // Opening another closes the first; reopening the same device works.
    ASSERT_TRUE (ports->openOutputPort (2));
    EXPECT_FALSE (outs[1]->isOpen());
    EXPECT_TRUE (outs[2]->isOpen());
    ASSERT_TRUE (ports->openOutputPort (2));
    EXPECT_TRUE (outs[2]->isOpen());
    // The second open of the same device closes it and opens it anew; it is not skipped as already
    // open.
    EXPECT_EQ (outs[2]->getTimesOpened(), 2);

    // A device in use elsewhere cannot be opened: the output stays closed.
    outs[0]->openable = false;
    // The device open until now is closed even though the new one fails, so the old output is not
    // kept as a fallback.
    EXPECT_FALSE (ports->openOutputPort (0));
    EXPECT_FALSE (ports->outputOpen);
    EXPECT_EQ (ports->selectedOutput, -1);
    EXPECT_FALSE (outs[2]->isOpen());

    ASSERT_TRUE (ports->openOutputPort (1));
    ports->closePort (false, 7);        // beyond the list: left alone
    ports->closePort (false, 0);        // holds no port: left alone
    ports->closePort (false, -1);
    EXPECT_TRUE (ports->outputOpen);

    // Only the index that holds the open port closes it, unlike the three calls above.
    ports->closePort (false, 1);
    EXPECT_FALSE (ports->outputOpen);
    EXPECT_FALSE (outs[1]->isOpen());

    ASSERT_TRUE (ports->openOutputPort (0 + 2));
    // The test's own pointer keeps the device alive, so its state can be read after the port
    // object is destroyed.
    ports.reset();
    EXPECT_FALSE (outs[2]->isOpen()) << "the port object closes what it opened";
}

TEST_F (PortsTest, RebuildingKeepsEntriesWhoseDeviceStays)
{
    openOutput (2);
    // These addresses serve only to tell entries apart. They must not be followed after a rebuild,
    // because the entry of an unplugged device may be deleted by then.
    auto* third = ports->outputEntries[2].get();
    auto* first = ports->outputEntries[0].get();

    // Nothing changed: every entry and its open port stay.
    EXPECT_FALSE (ports->deviceListChanged (backend->getAvailableOutputs(), false));
    ports->rebuildDeviceList (false);
    EXPECT_EQ (ports->outputEntries[2].get(), third);
    EXPECT_TRUE (ports->outputOpen);

    // The first device is unplugged: the open one moves up a place and keeps
    // working.
    backend->removeOutput (outs[0]);
    EXPECT_TRUE (ports->deviceListChanged (backend->getAvailableOutputs(), false));
    ports->rebuildDeviceList (false);
    ASSERT_EQ (ports->outputEntries.size(), 2);
    EXPECT_EQ (ports->outputEntries[1].get(), third);
    EXPECT_NE (ports->outputEntries[0].get(), first);
    // The open entry moved from place 2 to place 1, and the selection has to follow it or a later
    // closePort would be given the wrong index.
    EXPECT_EQ (ports->selectedOutput, 1);
    EXPECT_TRUE (ports->outputOpen);
    ports->sendControlChange (1, 7, 1);
    // Device 2 of the fixture is still the third output, though it now stands second in the port
    // object's list.
    EXPECT_EQ (sent (2), (std::vector<MidiBytes> { { 0xB0, 7, 1 } }));

    // The open device goes away: its port is closed and nothing is sent.
    backend->removeOutput (outs[2]);
    ports->rebuildDeviceList (false);
    EXPECT_FALSE (ports->outputOpen);
    EXPECT_EQ (ports->selectedOutput, -1);
    EXPECT_FALSE (outs[2]->isOpen());
    ports->sendControlChange (1, 7, 2);
    // The earlier controller was already taken by sent, so any write found here would come from
    // the send after the unplugging.
    EXPECT_TRUE (outs[2]->getWrites().empty());
}

TEST_F (PortsTest, InputDeliversOnItsOwnThreadUntilClosed)
{
    MidiRecorder recorder;
    ports->rebuildDeviceList (true);

    EXPECT_FALSE (ports->openInputPort (4, &recorder));
    EXPECT_EQ (ports->selectedInput, -1);
    ASSERT_TRUE (ports->openInputPort (1, &recorder));
    EXPECT_TRUE (ports->inputOpen);
    EXPECT_EQ (ports->inputNames, (juce::StringArray { "In One", "In Two" }));

    // Starts as true, so the check at the end also fails when no message arrives at all. It is
    // atomic because the input's thread writes it and the test's thread reads it.
    struct ThreadCheck : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override
        {
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        std::atomic<bool> onMessageThread { true };
    };

    const juce::uint8 note[] = { 0x90, 60, 100 };
    ins[1]->send (note, 3);
    ins[0]->send (note, 3);             // not the open one
    ASSERT_TRUE (recorder.waitForDeliveries (1, midiWaitMs));
    // The count below is only meaningful once the other input has finished with its message; a
    // wrong delivery could otherwise still be on its way.
    ASSERT_TRUE (ins[0]->waitUntilIdle (midiWaitMs));
    EXPECT_EQ (recorder.getDeliveries().size(), 1u);

    // Opening the other input closes this one.
    ASSERT_TRUE (ports->openInputPort (0, &recorder));
    EXPECT_FALSE (ins[1]->isOpen());
    ports->closePort (true, 0);
    EXPECT_FALSE (ports->inputOpen);
    EXPECT_FALSE (ins[0]->isOpen());

    // Both inputs are closed by now, and the count has to stay at the one delivery from before.
    ins[0]->send (note, 3);
    ins[1]->send (note, 3);
    ASSERT_TRUE (ins[0]->waitUntilIdle (midiWaitMs));
    ASSERT_TRUE (ins[1]->waitUntilIdle (midiWaitMs));
    EXPECT_EQ (recorder.getDeliveries().size(), 1u) << "a closed input calls nobody";

    ThreadCheck check;
    ASSERT_TRUE (ports->openInputPort (1, &check));
    ins[1]->send (note, 3);
    ASSERT_TRUE (ins[1]->waitUntilIdle (midiWaitMs));
    EXPECT_FALSE (check.onMessageThread.load());
}

// A find counts from 1 and gives 0 for no match, while openOutputPort counts from 0: "Out Two" is
// found as 2 and opened as 1. No list was built beforehand, so finding must work without that.
TEST_F (PortsTest, FindsPortsByExactNameOfThreeOrMoreCharacters)
{
    backend->addOutput ("MI");
    backend->addOutput ("Out Two");     // a second of the same name
    backend->addInput ("In One");

    // The list is now Out One, Out Two, Out Three, MI, Out Two. The first of two equal names wins,
    // so the answer is 2 and not 5; case counts; and "MI" gives 0 although it stands fourth, being
    // shorter than three characters.
    EXPECT_EQ (ports->findOutputPortIndex ("Out One"), 1);
    EXPECT_EQ (ports->findOutputPortIndex ("Out Two"), 2);
    EXPECT_EQ (ports->findOutputPortIndex ("out two"), 0);
    EXPECT_EQ (ports->findOutputPortIndex ("MI"), 0);
    EXPECT_EQ (ports->findOutputPortIndex ("NONE"), 0);
    EXPECT_EQ (ports->findOutputPortIndex (""), 0);
    EXPECT_EQ (ports->findInputPortIndex ("In One"), 1);
    EXPECT_EQ (ports->findInputPortIndex ("Out One"), 0);
}

TEST_F (PortsTest, SendersNeverUseAClosedOutput)
{
    // Three threads send all the time while the message thread switches the
    // output between the devices and none. A sender must never reach an
    // output that has been closed (and deleted); every device ends closed.
    ports->rebuildDeviceList (false);
    // The senders run without a pause, so recording every write would pile up memory for nothing.
    for (auto& o : outs)
        o->setRecording (false);
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

    // Holds the test's variables by reference, so the threads must be joined before the test ends.
    auto sender = [&] (int kind)
    {
        // A long message keeps a sender inside the output for a while (its
        // bytes are copied into the queue), which widens the window a close
        // would have to hit.
        const auto dump = sysExOf (kind == 1 ? 65536 : 374);
        std::vector<juce::uint8> bytes (dump.begin(), dump.end());

        while (! stop)
        {
            // Each thread takes a different way into the output: a short message, a long SysEx in
            // pieces, or an event with a send time.
            switch (kind)
            {
                case 0:  ports->sendControlChange (1, 1, rounds & 0x7F); break;
                case 1:  ports->sendSysEx (bytes.data(), (int) bytes.size()); break;
                default: ports->sendEventAt (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 3, 1, 44100.0); break;
            }

            std::this_thread::yield();
        }
    };

    std::vector<std::thread> threads;
    for (int k = 0; k < 3; ++k)
        threads.emplace_back (sender, k);

    // Every fourth round closes the output that was just opened, and the other three open device
    // 0, 1 or 2 in turn.
    for (int i = 0; i < 300; ++i, ++rounds)
    {
        const int choice = i % 4;
        if (choice == 3)
            ports->closePort (false, ports->selectedOutput);
        else
            ports->openOutputPort (choice);

        // Counts the devices themselves and not the port object's flag, so a device left open by a
        // switch is noticed.
        int open = 0;
        for (auto& o : outs)
            open += o->isOpen() ? 1 : 0;
        ASSERT_LE (open, 1) << "at most one output is open";
    }

    // The senders use the port object, so they have to be stopped and joined before it is
    // destroyed.
    stop = true;
    for (auto& t : threads)
        t.join();

    ports.reset();
    for (auto& o : outs)
        EXPECT_FALSE (o->isOpen());
}

// Opens no real device, so the result does not depend on the hardware present. It uses the size of
// the list as index, which is just past the end even when the list is empty.
TEST (JuceMidiBackend, ListsAndFindsWithoutDevicesOfOurs)
{
    // The production backend on whatever this machine has: the lists come
    // back and a name no device has is not found.
    MIDI_PORTS_Control ports (makeJuceMidiBackend());
    ports.refreshInputNames();
    ports.refreshOutputNames();
    EXPECT_EQ (ports.findOutputPortIndex ("Karvex test device that does not exist"), 0);
    EXPECT_FALSE (ports.openOutputPort (ports.outputEntries.size()));
    EXPECT_FALSE (ports.outputOpen);
}

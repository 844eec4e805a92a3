// The model's MIDI input, row by row: the bytes the synthesizer (or anything
// else on the cable) sends, and the state and events they leave behind.
// Dumps are built with the simulated synthesizer's own packing, so they check
// the plug-in's unpacking rather than repeat it.
#include "model/MidiCntrState.h"
#include "support/EventCodes.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

/** One delivery of the input: a message (or a piece of one), or the input's
    report of an incomplete SysEx. */
struct Delivery
{
    // Held as ints so that rows can be written as plain numbers; deliver() narrows each one to a
    // byte.
    MidiBytes bytes;
    // When set, deliver() calls handlePartialSysexMessage instead of handleIncomingMidiMessage.
    bool partial = false;
};

Delivery partialReport()   { return { {}, true }; }

// The left operand is taken by value, so a chain such as header + body + F7 extends a copy and the
// shared header stays as it is.
MidiBytes operator+ (MidiBytes a, const MidiBytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Takes the half-open range [from, to) with both ends clamped to the message, so a last piece may
// come out shorter: slice (m, 12, 16) of a 15-byte message gives 3 bytes.
MidiBytes slice (const MidiBytes& b, size_t from, size_t to)
{
    return MidiBytes (b.begin() + (std::ptrdiff_t) std::min (from, b.size()), b.begin() + (std::ptrdiff_t) std::min (to, b.size()));
}

// The function byte (0x40, 0x41, 0x4C, 0x1C) follows these six bytes. There is no F7 here, so each
// builder has to add its own.
const MidiBytes header { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18 };

// The device byte counts channels from 0: the rows expect device 2 to select channel 3, while 0x10
// and 0x7F leave the channel alone. The reply is 15 bytes long, which the rows that cut it into
// pieces (0 to 6, 6 to 15) depend on.
MidiBytes identityReply (int device, int manufacturer = 0x42, int family = 0x18)
{
    return { 0xF0, 0x7E, device, 0x06, 0x02, manufacturer, family, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
}

// The same seed gives the same record here and in recordOf(), so a row can name a seed both for
// the dump it sends and for the record it expects to find stored.
MidiBytes packed (int seed)
{
    const auto p = SimulatedSynth::pack (SimulatedSynth::makeTestRecord (seed));
    return MidiBytes (p.begin(), p.end());
}

/** A dump with lengthChange bytes taken from (< 0) or added to (> 0) its data. */
MidiBytes withLengthChange (MidiBytes data, int lengthChange)
{
    // Zero takes the else branch and inserts nothing. A cut must not be larger than the data, or
    // the unsigned subtraction wraps round to a huge size.
    if (lengthChange < 0)
        data.resize (data.size() - (size_t) -lengthChange);
    else
        data.insert (data.end(), (size_t) lengthChange, 0);
    return data;
}

// The length is changed before F7 is added, so a wrong-sized dump is still a complete SysEx and
// the length is the one thing wrong with it. Header, function byte and F7 add 8 bytes to the
// packed data; programDump() adds 10 because of its two number bytes, hence 374 and 376 bytes in
// the row names.
MidiBytes currentDump (int seed, int lengthChange = 0)
{
    return header + MidiBytes { 0x40 } + withLengthChange (packed (seed), lengthChange) + MidiBytes { 0xF7 };
}

MidiBytes programDump (int number, int seed, int lengthChange = 0)
{
    // The number travels as two 7-bit halves, low half first: 299 becomes 43 and 2, since 2 * 128
    // + 43 = 299. The largest number that fits is 16383, sent as 7F 7F.
    return header + MidiBytes { 0x4C, number & 0x7F, (number >> 7) & 0x7F } + withLengthChange (packed (seed), lengthChange) + MidiBytes { 0xF7 };
}

MidiBytes parameterChange (int page, int index, int value)
{
    const auto m = SimulatedSynth::parameterChange (1, page, index, value);
    return MidiBytes (m.begin(), m.end());
}

// Builds the request a bank receive is expected to send for the program after the one just stored:
// after program 128 it asks for 129, as bytes 01 01. The high half is not masked, so the number
// must stay below 16384.
MidiBytes programRequest (int number)   { return header + MidiBytes { 0x1C, number & 0x7F, number >> 7, 0xF7 }; }

/** A message cut into pieces of n bytes, with a clock byte between pieces. */
std::vector<Delivery> inPiecesWithClock (const MidiBytes& m, size_t n, int realTime = 0xF8)
{
    std::vector<Delivery> d;
    // Each piece is followed by the real-time byte as a delivery of its own, the last piece
    // included: 15 bytes in pieces of 4 give pieces of 4, 4, 4 and 3, thus 8 deliveries. n must
    // not be 0, or the loop would not advance.
    for (size_t at = 0; at < m.size(); at += n)
    {
        d.push_back ({ slice (m, at, at + n) });
        d.push_back ({ { realTime } });
    }
    return d;
}

std::vector<Delivery> one (const MidiBytes& m)   { return { { m } }; }

//==============================================================================
struct Setup
{
    // Written both to the live channel and to its settings byte, because the test compares both
    // afterwards.
    int channel = 1;
    // With dumpsToBank alone a numbered dump is stored in its slot silently. With transferRunning
    // as well, the rows also expect a programReceived event and a request for the next program, or
    // the closing events after program 299.
    bool dumpsToBank = false, transferRunning = false;
    // The slot a single numbered dump is stored in, whatever number the dump itself carries: with
    // 42 here, dump 17 lands in slot 42. With 300 or -1 the rows expect the edit buffer to load
    // and the bank to stay unchanged.
    int programNumber = 0;
    // Shows up in the event a current-program dump leaves: reason 2 is expected as 0x40000002.
    int dumpReason = 0;
};

// The defaults describe input that is ignored, so a row with {} demands no events, no host values,
// nothing sent, and an unchanged edit buffer and bank. Rows fill the members by position, so a new
// member belongs at the end; one put in the middle would shift the meaning of existing rows.
struct Expect
{
    std::vector<EventCode::Code> events;
    // Compared in order. A parameter that changes several times appears once, in the place of its
    // first change and with its last value: 221 = 300, 30 = -63, 221 = 200, 221 = 250 gives (221,
    // 250), (30, -63).
    std::vector<std::pair<int, int>> pending;     // (id, value) for the host
    int channel = 1;
    bool connected = false;
    std::optional<int> editBufferSeed;            // the edit buffer now holds this test record
    // If a row sets both this and editBufferSeed, this one wins, because the test applies it
    // second.
    std::optional<int> editBufferProgram;         // ... or this program of the working bank
    std::vector<std::pair<int, int>> bankSlots;   // (slot, seed) written; every other slot unchanged
    std::vector<MidiBytes> sent;                      // what went to the synthesizer
    int hostNotes = 0;
    int bankNumber = 0;
    // Checked when set; a row that leaves it empty makes no statement about the program number.
    std::optional<int> programNumber;
};

struct Row
{
    const char* name;
    Setup setup;
    // Delivered in order to one model, so what an earlier delivery leaves, such as a
    // half-collected SysEx or a selected bank, acts on the next.
    std::vector<Delivery> input;
    Expect expect;
};

// GoogleTest finds this through the namespace of Row and prints the row's name in failure
// messages; without it, it would dump the object's raw bytes.
void PrintTo (const Row& row, std::ostream* os)   { *os << row.name; }

using namespace test_events;

// A cut parameter change shows how values are put together: seven bits per byte, low byte first,
// with F7 taken as data where it stands in for a value byte. In the middle byte it gives 5 + 247 *
// 128 = 31621. In the top byte the sum passes the signed 21-bit range, so 0x200000 is taken off: 5
// + 247 * 16384 - 2097152 = 1949701.
std::vector<Row> rows()
{
    // The change to parameter 221 that many rows reuse. It is 15 bytes long, so slice
    // (paramChange221, 0, 14) is the message without its F7.
    const auto paramChange221 = parameterChange (8, 1, 300);

    // Channel event codes hold the status nibble at bit 24, the channel at bit 20 and the data
    // below: note 0x3C at velocity 0x64 gives 0x3C * 128 + 0x64 = 0x1E64, so 0x09001E64, and
    // 0x09201E64 on channel 3. Note offs instead carry the note number alone. General controllers
    // reach the host as 1010 plus their number, so 74 becomes 1084, while volume and pan have ids
    // 1001 and 1002.
    return {
        // Identity replies.
        { "synth identity, new channel", {}, one (identityReply (2)),
          { { channelChanged, inquiryAnswered }, {}, 3, true } },
        { "synth identity, same channel", { 3 }, one (identityReply (2)),
          { { inquiryAnswered }, {}, 3, true } },
        { "another maker's identity", {}, one (identityReply (2, 0x41)), { {}, {}, 1, false } },
        { "another family's identity", {}, one (identityReply (2, 0x42, 0x19)), { {}, {}, 1, false } },
        { "own identity request looped back", {}, one ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }), { {}, {}, 1, false } },
        { "identity with device byte 16", { 4 }, one (identityReply (0x10)), { { inquiryAnswered }, {}, 4, true } },
        { "identity with device byte 7F", { 4 }, one (identityReply (0x7F)), { { inquiryAnswered }, {}, 4, true } },
        { "identity of 7 bytes", {}, one ({ 0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x18 }), { {}, {}, 1, false } },
        { "identity cut to 4 bytes, reported incomplete", {}, { { { 0xF0, 0x7E, 0x05, 0x06 } }, partialReport() },
          { {}, {}, 1, false } },
        { "identity in two pieces", {}, { { slice (identityReply (4), 0, 6) }, { slice (identityReply (4), 6, 15) } },
          { { channelChanged, inquiryAnswered }, {}, 5, true } },

        // Current-program dump (0x40).
        { "current dump of 374 bytes", { 1, false, false, 0, 2 }, one (currentDump (7)),
          { { 0x40000002 }, {}, 1, false, 7 } },
        { "current dump of 373 bytes", {}, one (currentDump (7, -1)), {} },
        { "current dump of 375 bytes", {}, one (currentDump (7, 1)), {} },
        { "current dump in pieces with clock and active sensing", {}, inPiecesWithClock (currentDump (8), 50, 0xFE),
          { { programLoaded0 }, {}, 1, false, 8 } },

        // Parameter changes (0x41).
        { "tempo 300", {}, one (paramChange221), { {}, { { 221, 300 } } } },
        { "name character 0 (page 0, index 0)", {}, one (parameterChange (0, 0, 65)), { {}, { { 0, 65 } } } },
        { "negative value", {}, one (parameterChange (2, 14, -63)), { {}, { { 30, -63 } } } },
        { "vocoder band above 1023", {}, one (parameterChange (7, 14, 2000)), { {}, { { 201, 2000 } } } },
        { "vocoder band at 32767", {}, one (parameterChange (7, 29, 32767)), { {}, { { 216, 32767 } } } },
        { "a knob turned: the host gets the value it ended on", {},
          { { paramChange221 }, { parameterChange (2, 14, -63) }, { parameterChange (8, 1, 200) }, { parameterChange (8, 1, 250) } },
          { {}, { { 221, 250 }, { 30, -63 } } } },
        { "volume turned", {}, { { { 0xB0, 0x07, 0x50 } }, { { 0xB0, 0x07, 0x51 } } }, { {}, { { 1001, 81 } } } },
        { "no parameter at page 8, index 19 (past the eighth step)", {}, one (parameterChange (8, 19, 1)), {} },
        { "address 1000 (page 15, index 40)", {}, one (parameterChange (15, 40, 1)), {} },
        { "index past a page's 64", {}, one (parameterChange (0, 64, 1)), {} },
        { "cut before the index, F7 read as its high byte", {}, one (header + MidiBytes { 0x41, 0x00, 0x00, 0x05, 0xF7 }), {} },
        { "cut before its last value byte, F7 read as that byte", {},
          one (header + MidiBytes { 0x41, 0x02, 0x00, 0x0E, 0x00, 0x05, 0x00, 0xF7 }),
          { {}, { { 30, 5 + 0xF7 * 16384 - 0x200000 } } } },
        { "cut before its middle value byte, F7 read as that byte", {},
          one (header + MidiBytes { 0x41, 0x02, 0x00, 0x0E, 0x00, 0x05, 0xF7 }),
          { {}, { { 30, 5 + 0xF7 * 128 } } } },
        { "cut after the page, reported incomplete", {}, { { header + MidiBytes { 0x41, 0x00, 0x00 } }, partialReport() },
          { {}, { { 0, 0 } } } },
        { "no F7, reported incomplete", {}, { { slice (paramChange221, 0, 14) }, partialReport() },
          { {}, { { 221, 300 } } } },
        { "clock and active sensing inside the message", {},
          one (slice (paramChange221, 0, 8) + MidiBytes { 0xF8, 0xFE } + slice (paramChange221, 8, 15)),
          { {}, { { 221, 300 } } } },
        { "clock between pieces", {}, inPiecesWithClock (paramChange221, 4), { {}, { { 221, 300 } } } },
        { "an F0 throws away what was collected", {}, { { slice (paramChange221, 0, 9) }, { paramChange221 } },
          { {}, { { 221, 300 } } } },
        { "channel pressure breaks the SysEx being collected", {},
          { { slice (identityReply (4), 0, 6) }, { { 0xD0, 0x40 } }, { slice (identityReply (4), 6, 15) } }, {} },
        { "a long SysEx below the cap is still collected", {},
          { { slice (paramChange221, 0, 14) + MidiBytes (1500, 0) }, { { 0xF7 } } }, { {}, { { 221, 300 } } } },
        { "a SysEx that never ends is dropped at the cap", {},
          { { slice (paramChange221, 0, 14) + MidiBytes (1500, 0) }, { MidiBytes (1500, 0) }, { { 0xF7 } } }, {} },
        { "header only", {}, one ({ 0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7 }), {} },
        { "a lone F7", {}, one ({ 0xF7 }), {} },
        { "function 0x51", {}, one (header + MidiBytes { 0x51, 0x01, 0xF7 }), {} },

        // Numbered program dumps (0x4C).
        { "bank receive, program 0", { 1, true, true }, one (programDump (0, 11)),
          { { programReceived (0) }, {}, 1, false, {}, {}, { { 0, 11 } }, { programRequest (1) } } },
        { "bank receive, program 128", { 1, true, true }, one (programDump (128, 12)),
          { { programReceived (128) }, {}, 1, false, {}, {}, { { 128, 12 } }, { programRequest (129) } } },
        { "bank receive, program 299", { 1, true, true }, one (programDump (299, 13)),
          { { programReceived (299), bankChanged, bankReceiveDone }, {}, 1, false, {}, {}, { { 299, 13 } } } },
        { "bank receive, program 300 dropped", { 1, true, true }, one (programDump (300, 14)), {} },
        { "bank receive, program 16383 dropped", { 1, true, true }, one (programDump (16383, 14)), {} },
        { "bank receive, dump of 375 bytes", { 1, true, true }, one (programDump (5, 14, -1)), {} },
        { "bank receive, dump of 377 bytes", { 1, true, true }, one (programDump (5, 14, 1)), {} },
        { "dumps to the bank without the editor's receive", { 1, true, false }, one (programDump (5, 15)),
          { {}, {}, 1, false, {}, {}, { { 5, 15 } } } },
        { "single dump goes to the current program", { 1, false, false, 42 }, one (programDump (17, 16)),
          { { bankChanged, programLoaded0 }, {}, 1, false, 16, {}, { { 42, 16 } } } },
        { "single dump numbered 400", { 1, false, false, 3 }, one (programDump (400, 17)),
          { { bankChanged, programLoaded0 }, {}, 1, false, 17, {}, { { 3, 17 } } } },
        { "single dump while the program number is 300", { 1, false, false, 300 }, one (programDump (1, 18)),
          { { programLoaded0 }, {}, 1, false, 18 } },
        { "single dump while the program number is -1", { 1, false, false, -1 }, one (programDump (1, 18)),
          { { programLoaded0 }, {}, 1, false, 18 } },
        { "dump in pieces, reported incomplete halfway", { 1, true, true },
          { { slice (programDump (2, 19), 0, 200) }, partialReport(), { slice (programDump (2, 19), 200, 376) } }, {} },

        // Channel messages, of any channel.
        { "note on", {}, one ({ 0x90, 0x3C, 0x64 }), { { 0x09001E64 }, {}, 1, false, {}, {}, {}, {}, 1 } },
        { "note on, channel 3", {}, one ({ 0x92, 0x3C, 0x64 }), { { 0x09201E64 }, {}, 1, false, {}, {}, {}, {}, 1 } },
        { "note on with velocity 0", {}, one ({ 0x90, 0x3C, 0x00 }), { { 0x0800003C }, {}, 1, false, {}, {}, {}, {}, 1 } },
        { "note off", {}, one ({ 0x80, 0x3C, 0x40 }), { { 0x0800003C }, {}, 1, false, {}, {}, {}, {}, 1 } },
        { "note on cut short", {}, one ({ 0x90, 0x3C }), {} },
        { "volume", {}, one ({ 0xB0, 0x07, 0x50 }), { {}, { { 1001, 80 } } } },
        { "pan", {}, one ({ 0xB5, 0x0A, 0x40 }), { {}, { { 1002, 64 } } } },
        { "controller 74", {}, one ({ 0xB0, 0x4A, 0x0C }), { {}, { { 1084, 12 } } } },
        { "modulation wheel", {}, one ({ 0xB0, 0x01, 0x64 }), { { 0x0B0000E4 }, { { 1011, 100 } } } },
        { "controller cut short", {}, one ({ 0xB0, 0x07 }), {} },
        { "bank select", {}, one ({ 0xB0, 0x20, 0x02 }), { {}, {}, 1, false, {}, {}, {}, {}, 0, 2 } },
        { "pitch bend at centre", {}, one ({ 0xE0, 0x00, 0x40 }), { { 0x0E000040, 0x0E000040 }, { { 1266, 8192 } } } },
        { "pitch bend on channel 3", {}, one ({ 0xE2, 0x00, 0x40 }), { { 0x0E000040, 0x0E200040 }, { { 1266, 8192 } } } },
        { "bank 2, program change 5", {}, { { { 0xB0, 0x20, 0x02 } }, { { 0xC0, 0x05 } } },
          { { programLoaded0 }, { { 1000, 204 } }, 1, false, {}, 204, {}, {}, 0, 2, 204 } },
        { "bank 1, program change 0", {}, { { { 0xB0, 0x20, 0x01 } }, { { 0xC0, 0x00 } } },
          { { programLoaded0 }, { { 1000, 100 } }, 1, false, {}, 100, {}, {}, 0, 1, 100 } },
        { "bank 3, program change 1 names no program", { 1, false, false, 7 }, { { { 0xB0, 0x20, 0x03 } }, { { 0xC0, 0x01 } } },
          { {}, {}, 1, false, {}, {}, {}, {}, 0, 3, 7 } },
        { "program change cut short", {}, one ({ 0xC0 }), {} },
        { "channel pressure and key pressure", {}, { { { 0xD0, 0x40 } }, { { 0xA0, 0x3C, 0x40 } } }, {} },
        { "clock, active sensing, start, stop", {}, { { { 0xF8 } }, { { 0xFE } }, { { 0xFA } }, { { 0xFC } } }, {} },
    };
}

//==============================================================================
class Dispatcher : public MidiTestBed, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        // Cleared before the model is constructed, so settings left by an earlier test cannot
        // reach it.
        getSettingsFolder().deleteRecursively();
        model = std::make_unique<MidiCntrState>();
        model->selectOutputPort (1);
        // Fatal, because with no open output the check of what was sent would compare against a
        // list that is empty for the wrong reason.
        ASSERT_TRUE (model->isOutputOpen());
        model->programChangeWithAutomation = true;
        // Events and output from construction and port opening are discarded here, so the test
        // sees just what its row causes.
        model->takeEvents();
        takeWritten (*model->ports, *synthHears);
    }

    void TearDown() override
    {
        // The model is destroyed first, so it no longer exists when its settings folder is
        // removed.
        model.reset();
        getSettingsFolder().deleteRecursively();
    }

    void deliver (const Delivery& d)
    {
        // The bytes are passed on exactly as given. This MidiMessage constructor copies raw data,
        // so a piece that starts in the middle of a SysEx, without a status byte, reaches the
        // model unchanged.
        std::vector<juce::uint8> b (d.bytes.begin(), d.bytes.end());

        if (d.partial)
            model->handlePartialSysexMessage (nullptr, b.data(), (int) b.size(), 0.0);
        else
            model->handleIncomingMidiMessage (nullptr, juce::MidiMessage (b.data(), (int) b.size(), 0.0));
    }

    /** The edit buffer that decoding a record gives. */
    static std::vector<juce::uint8> editBufferOf (const std::vector<juce::uint8>& record)
    {
        // Expected and actual edit buffers are compared in encoded form, both through
        // ParameterTable. The comparison therefore shows which record was loaded; it does not test
        // the decoding itself.
        auto table = std::make_unique<ParameterTable>();
        table->decodeProgram (record.data(), record.size());
        return table->encodeProgram();
    }

    static std::vector<juce::uint8> recordOf (int seed)
    {
        const auto r = SimulatedSynth::makeTestRecord (seed);
        return { r.begin(), r.end() };
    }

    // Added while the fixture is constructed, before SetUp() runs, so the port is already there
    // when the model selects its output.
    std::shared_ptr<VirtualMidiOutput> synthHears = backend->addOutput ("Synth");
    std::unique_ptr<MidiCntrState> model;
};
} // namespace

TEST_P (Dispatcher, InputGivesStateAndEvents)
{
    const auto& row = GetParam();
    auto& m = *model;

    m.midiChannel = row.setup.channel;
    m.setSettingByte (SettingsBlock::midiChannelByte, row.setup.channel);
    m.dumpsToBank = row.setup.dumpsToBank;
    m.bankTransferRunning = row.setup.transferRunning;
    m.parameterTable.value[ParameterTable::idProgramNumber] = row.setup.programNumber;
    m.dumpReason = row.setup.dumpReason;

    // Copies taken after the row's setup and before its input; the expected bank and edit buffer
    // are built from them.
    const auto bankBefore = m.workingBank->data;
    const auto editBefore = m.parameterTable.encodeProgram();

    for (const auto& d : row.input)
    {
        deliver (d);
        // Checked after each delivery, since the buffer could pass the cap midway and be emptied
        // again before the end. In the rows, 1514 collected bytes are still accepted, and another
        // 1500 make the message be dropped.
        ASSERT_LE (m.sysexBuffer.getSize(), (size_t) MidiCntrState::maxSysExCollected);
    }

    // The whole list is compared, so a missing, extra or reordered event fails the row.
    const auto events = m.takeEvents();
    EXPECT_EQ (std::vector<EventCode::Code> (events.begin(), events.end()), row.expect.events);

    juce::Array<int> ids, values;
    // Fills two parallel arrays: values[i] belongs to ids[i].
    m.takePending (ids, values);
    std::vector<std::pair<int, int>> pending;
    for (int i = 0; i < ids.size(); ++i)
        pending.emplace_back (ids[i], values[i]);
    EXPECT_EQ (pending, row.expect.pending);

    // Values of the synthesizer's own parameters, volume, pan and program
    // number are marked as received, so the processor does not echo them.
    for (const auto& [id, value] : row.expect.pending)
    {
        // Ids from idFirstController upwards are left out of this check.
        if (id < ParameterTable::idFirstController)
        {
            EXPECT_EQ (m.parameterTable.lastReceived[(size_t) id].get(), value) << "id " << id;
        }
    }

    EXPECT_EQ (m.midiChannel.get(), row.expect.channel);
    EXPECT_EQ (m.getSettingByte (SettingsBlock::midiChannelByte), row.expect.channel);
    EXPECT_EQ (m.connected.load(), row.expect.connected);
    EXPECT_EQ (m.bankNumber.get(), row.expect.bankNumber);

    if (row.expect.programNumber)
    {
        EXPECT_EQ (m.parameterTable.value[ParameterTable::idProgramNumber].get(), *row.expect.programNumber);
    }

    // The edit buffer: unchanged, a received record, or a program of the bank.
    auto expectedEdit = editBefore;
    if (row.expect.editBufferSeed)
        expectedEdit = editBufferOf (recordOf (*row.expect.editBufferSeed));
    if (row.expect.editBufferProgram)
    {
        // Read from the bank as it was before the input, at program * programSize, so a row that
        // also changed the bank would still be compared with the original program.
        const auto start = bankBefore.begin() + *row.expect.editBufferProgram * Bank_Program::programSize;
        expectedEdit = editBufferOf ({ start, start + Bank_Program::programSize });
    }
    // Compared inside EXPECT_TRUE so that a failure prints the label rather than two whole
    // records.
    EXPECT_TRUE (m.parameterTable.encodeProgram() == expectedEdit) << "edit buffer";

    // The working bank: the written slots, nothing else, and never a byte more.
    auto expectedBank = bankBefore;
    for (const auto& [slot, seed] : row.expect.bankSlots)
    {
        // The bank is expected to hold the record's bytes as they were before packing, not a
        // decoded and re-encoded version. The record must be exactly programSize long, or the copy
        // would not line up with its slot.
        const auto record = recordOf (seed);
        std::copy (record.begin(), record.end(), expectedBank.begin() + slot * Bank_Program::programSize);
    }

    // Fatal, because the loop below reads bankSize bytes from the model's bank and would run past
    // the end of a shorter one. Comparing slot by slot lets a failure name the slot.
    ASSERT_EQ (m.workingBank->data.size(), (size_t) Bank_Program::bankSize);
    for (int slot = 0; slot < Bank_Program::programCount; ++slot)
        EXPECT_TRUE (std::equal (expectedBank.begin() + slot * Bank_Program::programSize,
                                 expectedBank.begin() + (slot + 1) * Bank_Program::programSize,
                                 m.workingBank->data.begin() + slot * Bank_Program::programSize))
            << "bank slot " << slot;

    // What went to the synthesizer: only a bank receive's next request.
    std::vector<MidiBytes> sent;
    // Returns what was written since SetUp() emptied the output. A row without a sent list thus
    // demands that the model wrote nothing.
    for (const auto& w : takeWritten (*m.ports, *synthHears))
        sent.push_back (bytesOf (w));
    EXPECT_EQ (sent, row.expect.sent);

    int hostNotes = 0;
    {
        // The count is read under the model's lock, which is released at the closing brace, before
        // the comparison.
        const juce::ScopedLock sl (m.lock);
        hostNotes = m.hostMidiOut.getNumEvents();
    }
    EXPECT_EQ (hostNotes, row.expect.hostNotes);
}

INSTANTIATE_TEST_SUITE_P (Rows, Dispatcher, ::testing::ValuesIn (rows()),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest accepts letters, digits and underscores in these names
                              // and requires each to be unique. Other characters are dropped and
                              // spaces become underscores: "note on, channel 3" turns into
                              // note_on_channel_3. Rows that differ in punctuation alone would
                              // clash: "is -1" ends as is_1.
                              auto name = juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });

// The plug-in's MIDI link against the simulated synthesizer: requests and
// their answers, parameter changes reaching its edit buffer, dumps, program
// selection, its panel, and its misbehaviour on demand.
#include "midi/PortSettings.h"
#include "midi/SysExMessages.h"
#include "model/MidiCntrState.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

/** The port object opened on the synthesizer's two devices, with a recorder
    as the input callback. */
class SynthLinkTest : public MidiTestBed
{
protected:
    void SetUp() override
    {
        // Both device lists are rebuilt before the names are looked up in them; true stands for
        // the input side, false for the output side.
        ports.rebuildDeviceList (true);
        ports.rebuildDeviceList (false);
        ASSERT_TRUE (ports.openInputPort (ports.indexOfEntryNamed (true, "Vespiral SIM"), &recorder));
        ASSERT_TRUE (ports.openOutputPort (ports.indexOfEntryNamed (false, "Vespiral SIM")));
    }

    void send (const juce::MemoryBlock& m)   { ports.sendSysEx (m); }
    void send (const MidiBytes& m)
    {
        std::vector<juce::uint8> b (m.begin(), m.end());
        ports.sendSysEx (b.data(), (int) b.size());
    }

    /** Sends a message and waits until the synthesizer has heard it and its
        answer, if any, has reached the recorder. */
    void exchange (const MidiBytes& m)
    {
        // The count is taken before sending, since the message may be heard at once. Exactly one
        // more message is awaited, and only then the delivery, because an answer cannot exist
        // before its request is heard. A request that gets no answer passes through here as well.
        const auto heardBefore = synth.getHeard();
        send (m);
        ASSERT_TRUE (synth.waitForHeard (heardBefore.sysEx.size() + heardBefore.channelMessages.size() + 1, midiWaitMs));
        ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));
    }

    // Builds a request for a channel from 1 to 16, which goes into the low half of the third byte.
    // A number is split into two 7-bit bytes, low one first: 299 becomes 0x2B, 0x02. A negative
    // number leaves both out, giving 8 bytes instead of 10.
    static MidiBytes request (int channel, int function, int number = -1)
    {
        MidiBytes m { 0xF0, 0x42, 0x30 + channel - 1, 0x00, 0x01, 0x18, function };
        if (number >= 0)
        {
            m.push_back (number & 0x7F);
            m.push_back (number >> 7);
        }
        m.push_back (0xF7);
        return m;
    }

    // The 0x7F device id addresses all devices, so this request does not depend on the channel set
    // in the synthesizer.
    static MidiBytes identityRequest()   { return { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }; }

    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    // A second device on the backend, so that finding the synthesizer depends on its name.
    std::shared_ptr<VirtualMidiOutput> decoyOut = backend->addOutput ("Other Device");
    MidiRecorder recorder;
    // Declared last and so destroyed first: the open input holds a pointer to the recorder, which
    // must outlive it.
    MIDI_PORTS_Control ports { backend };
};

// A wrong size is reported but does not stop the copy; jmin keeps it inside both buffers, and
// bytes not covered stay zero.
SimulatedSynth::Record recordOf (const juce::MemoryBlock& b)
{
    SimulatedSynth::Record r {};
    EXPECT_EQ (b.getSize(), r.size());
    std::memcpy (r.data(), b.getData(), juce::jmin (b.getSize(), r.size()));
    return r;
}
} // namespace

TEST_F (SynthLinkTest, IdentityRequestGetsTheSynthesizersReply)
{
    // Not channel 1, so a reply with a fixed 0 in the channel byte would fail.
    synth.setGlobalChannel (3);
    exchange (identityRequest());

    const auto replies = recorder.getSysEx();
    ASSERT_EQ (replies.size(), 1u);
    const auto r = bytesOf (replies[0]);
    ASSERT_GT (r.size(), 7u);
    EXPECT_EQ (r[0], 0xF0);
    EXPECT_EQ (r[1], 0x7E);
    EXPECT_EQ (r[2], 2) << "the global channel - 1";
    EXPECT_EQ (r[3], 0x06);
    EXPECT_EQ (r[4], 0x02);
    EXPECT_EQ (r[5], 0x42);
    EXPECT_EQ (r[6], 0x18);
    EXPECT_EQ (r.back(), 0xF7);
}

TEST_F (SynthLinkTest, CurrentProgramRequestGetsA374ByteDump)
{
    const auto edit = SimulatedSynth::makeTestRecord (42);
    synth.setEditBuffer (edit);

    exchange (request (1, 0x10));

    const auto dumps = recorder.getSysEx();
    ASSERT_EQ (dumps.size(), 1u);
    ASSERT_EQ (dumps[0].getSize(), 374u);
    const auto d = bytesOf (dumps[0]);
    EXPECT_EQ (MidiBytes (d.begin(), d.begin() + 7), (MidiBytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x40 }));
    EXPECT_EQ (recordOf (MidiCntrState::unpackProgramDump (dumps[0])), edit) << "the plug-in's unpacking gives the edit buffer";
}

TEST_F (SynthLinkTest, ProgramRequestGetsTheNumberedDump)
{
    // The two ends of the range, and the pair around the carry into the second number byte: 127 is
    // sent as 0x7F, 0x00 and 128 as 0x00, 0x01.
    for (int number : { 0, 127, 128, 299 })
    {
        SCOPED_TRACE (number);
        recorder.clear();
        exchange (request (1, 0x1C, number));

        const auto dumps = recorder.getSysEx();
        ASSERT_EQ (dumps.size(), 1u);
        // Two bytes more than the current program's dump: the program number follows the function
        // byte.
        ASSERT_EQ (dumps[0].getSize(), 376u);
        const auto d = bytesOf (dumps[0]);
        EXPECT_EQ (d[6], 0x4C);
        EXPECT_EQ (d[7] + d[8] * 128, number);
        EXPECT_EQ (recordOf (MidiCntrState::unpackProgramDump (dumps[0])), synth.getProgram (number));
    }

    // No program 300: no answer.
    recorder.clear();
    exchange (request (1, 0x1C, 300));
    // Deliveries are checked rather than whole messages, so even a stray piece of an answer would
    // be noticed.
    EXPECT_TRUE (recorder.getDeliveries().empty());
}

TEST_F (SynthLinkTest, ItListensOnlyOnItsChannel)
{
    synth.setGlobalChannel (5);
    exchange (request (1, 0x10));
    exchange (request (16, 0x10));
    EXPECT_TRUE (recorder.getDeliveries().empty());

    // The answer on the right channel shows that the silence before came from the channel and not
    // from a dead link.
    exchange (request (5, 0x10));
    EXPECT_EQ (recorder.getSysEx().size(), 1u);
}

TEST_F (SynthLinkTest, DumpsInPiecesAreReassembledAndStored)
{
    // The plug-in sends dumps in 256-byte pieces with the small piece size.
    const auto record = SimulatedSynth::makeTestRecord (99);
    const juce::uint8* raw = record.data();

    ASSERT_EQ (ports.getSysExPieceSize(), 256);
    const auto numbered = SysEx::makeProgramDump (1, 17, raw, record.size());
    exchange (bytesOf (numbered));
    EXPECT_EQ (synth.getProgram (17), record);

    // A write is recorded only after its receiver has had it, so the synthesizer can have stored
    // the program before the second write is listed.
    ASSERT_TRUE (synth.fromPlugin->waitForWrites (2, midiWaitMs));
    // Evaluated here, before the next dump is sent, whose writes would otherwise be in the list
    // too.
    const auto sizes = [&]
    {
        std::vector<size_t> s;
        for (const auto& w : synth.fromPlugin->getWrites())
            s.push_back (w.bytes.getSize());
        return s;
    }();
    // The numbered dump has 376 bytes: one full piece of 256 and the remaining 120.
    EXPECT_EQ (sizes, (std::vector<size_t> { 256, 120 }));

    const auto current = SysEx::makeCurrentProgramDump (1, raw, record.size());
    exchange (bytesOf (current));
    EXPECT_EQ (synth.getEditBuffer(), record);
}

TEST_F (SynthLinkTest, BankSelectAndProgramChangeChooseItsProgram)
{
    // How the plug-in selects program 204: controller 0 = 0, controller 32 =
    // the bank, program change 1-100.
    const auto before = synth.getHeard().channelMessages.size();
    // The bank has to be chosen first, since it takes effect with the program change. Bank 2 and
    // program change 5 give 2 * 100 + (5 - 1) = 204, counted from 0.
    ports.sendControlChange (1, 0, 0);
    ports.sendControlChange (1, 32, 2);
    ports.sendProgramChange (1, 5);
    ASSERT_TRUE (synth.waitForHeard (before + 3, midiWaitMs));

    EXPECT_EQ (synth.getCurrentProgram(), 204);
    EXPECT_EQ (synth.getEditBuffer(), synth.getProgram (204));
}

TEST_F (SynthLinkTest, ItsPanelReachesThePlugIn)
{
    synth.turnKnob (30, -63);
    synth.turnKnob (221, 300);
    synth.playNote (60, 100);
    synth.releaseNote (60);
    synth.sendController (1, 64);
    synth.sendPitchBend (16383);
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));

    std::vector<MidiBytes> got;
    for (const auto& d : recorder.getDeliveries())
        got.push_back (bytesOf (d));

    // Values travel as three 7-bit bytes, lowest first, negative ones in two's complement. -63
    // gives 0x41, 0x7F, 0x7F, as 128 - 63 is 65; 300 gives 0x2C, 0x02, 0x00, as 2 * 128 + 44 is
    // 300. The full pitch bend, 16383, is 0x7F twice. The order of the messages is checked too.
    EXPECT_EQ (got, (std::vector<MidiBytes> {
        { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x02, 0x00, 0x0E, 0x00, 0x41, 0x7F, 0x7F, 0xF7 },
        { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x01, 0x00, 0x2C, 0x02, 0x00, 0xF7 },
        { 0x90, 60, 100 }, { 0x80, 60, 0x40 }, { 0xB0, 1, 64 }, { 0xE0, 0x7F, 0x7F } }));

    // The field is read as raw bits without its sign, so -63 in one byte compares as 0xC1.
    EXPECT_EQ (synth.getFieldBits (30), -63 & 0xFF) << "the knob moved its own edit buffer";
    EXPECT_EQ (synth.getFieldBits (221), 300);
}

TEST_F (SynthLinkTest, MisbehaviourOnDemand)
{
    struct Case
    {
        const char* what;
        SimulatedSynth::Faults faults;
        MidiBytes message;
        std::vector<size_t> expectSysExSizes;   // complete messages the plug-in gets
        size_t expectDeliveries;                // callbacks, pieces counted
    };

    // Each set starts from the defaults and switches on a single fault, so a failing case points
    // to one cause.
    auto silent = SimulatedSynth::Faults {};          silent.silent = true;
    auto shortDump = SimulatedSynth::Faults {};       shortDump.dumpLengthChange = -1;
    auto longDump = SimulatedSynth::Faults {};        longDump.dumpLengthChange = 1;
    auto split = SimulatedSynth::Faults {};           split.splitPieceSize = 100;
    auto foreign = SimulatedSynth::Faults {};         foreign.foreignIdentity = true;

    // A 374-byte dump in pieces of 100 makes four deliveries (100, 100, 100, 74) but still one
    // complete message. The 15-byte identity reply fits into one piece, so the same fault leaves
    // it whole.
    const Case cases[] =
    {
        { "silent identity",     silent,    identityRequest(),       {},      0 },
        { "silent dump",         silent,    request (1, 0x10),       {},      0 },
        { "dump one byte short", shortDump, request (1, 0x10),       { 373 }, 1 },
        { "dump one byte long",  longDump,  request (1, 0x1C, 3),    { 377 }, 1 },
        { "dump in pieces",      split,     request (1, 0x10),       { 374 }, 4 },
        { "identity in pieces",  split,     identityRequest(),       { 15 },  1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        recorder.clear();
        // Replaces the whole set, so no fault of the previous case carries over.
        synth.setFaults (c.faults);
        // Returns for the silent cases too: the synthesizer still hears the request and only
        // withholds the answer.
        exchange (c.message);

        std::vector<size_t> sizes;
        for (const auto& m : recorder.getSysEx())
            sizes.push_back (m.getSize());
        EXPECT_EQ (sizes, c.expectSysExSizes);
        EXPECT_EQ (recorder.getDeliveries().size(), c.expectDeliveries);
    }

    // A dump in pieces: the first piece starts with F0, the others are bare
    // continuation bytes, the last ends with F7.
    recorder.clear();
    synth.setFaults (split);
    exchange (request (1, 0x10));
    const auto pieces = recorder.getDeliveries();
    ASSERT_EQ (pieces.size(), 4u);
    EXPECT_EQ ((juce::uint8) pieces[0][0], 0xF0);
    EXPECT_LT ((juce::uint8) pieces[1][0], 0x80);
    EXPECT_EQ ((juce::uint8) pieces[3][pieces[3].getSize() - 1], 0xF7);
    // The recorder also joins the pieces into one message, so the dump can be unpacked as if it
    // had come whole.
    EXPECT_EQ (recordOf (MidiCntrState::unpackProgramDump (recorder.getSysEx()[0])), synth.getEditBuffer());

    // Numbers above 299, and another maker's identity reply.
    auto shifted = SimulatedSynth::Faults {};
    // The request for program 5 is valid and gets answered, but the dump names 5 + 300 = 305, sent
    // as 49 + 2 * 128. Two 7-bit bytes have room for such a number, so the message itself stays
    // well formed.
    shifted.dumpNumberOffset = 300;
    recorder.clear();
    synth.setFaults (shifted);
    exchange (request (1, 0x1C, 5));
    ASSERT_EQ (recorder.getSysEx().size(), 1u);
    const auto d = bytesOf (recorder.getSysEx()[0]);
    EXPECT_EQ (d[7] + d[8] * 128, 305);

    recorder.clear();
    synth.setFaults (foreign);
    exchange (identityRequest());
    ASSERT_EQ (recorder.getSysEx().size(), 1u);
    // Byte 5 of an identity reply is the maker's id, which is 0x42 in the synthesizer's normal
    // reply.
    EXPECT_EQ ((juce::uint8) recorder.getSysEx()[0][5], 0x41);
}

//==============================================================================
// The model talking to the synthesizer through the ports it reopened.

namespace
{
// Runs the model itself instead of a bare port object. The model finds the synthesizer through the
// port settings file, so the fixture exercises that way of opening the ports as well.
class ModelAndSynthTest : public MidiTestBed
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        // The file has to be in place before the model is constructed, since the ports are
        // expected to be open right afterwards.
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));
        model = std::make_unique<MidiCntrState>();
        ASSERT_TRUE (model->isOutputOpen());
        ASSERT_TRUE (model->ports->inputOpen);
    }

    void TearDown() override
    {
        // The model goes first, while the settings folder and the simulated synthesizer still
        // exist.
        model.reset();
        getSettingsFolder().deleteRecursively();
    }

    /** Waits until the synthesizer has heard everything the model has sent
        so far (a device records a write after its receiver has had it). */
    void waitUntilHeard()
    {
        takeWritten (*model->ports, *synth.fromPlugin);
    }

    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    std::unique_ptr<MidiCntrState> model;
};
} // namespace

TEST_F (ModelAndSynthTest, ParameterChangesReachTheEditBuffer)
{
    model->parameterTable.value[30] = -63;
    model->sendParameterChange (30, -63);
    model->parameterTable.value[221] = 300;
    model->sendParameterChange (221, 300);
    waitUntilHeard();

    EXPECT_EQ (synth.getFieldBits (30), 0xC1);
    EXPECT_EQ (synth.getFieldBits (221), 300);
    // One applied change per call: a repeated or lost message would alter the count even if the
    // final values were right.
    EXPECT_EQ (synth.getHeard().parameterChangesApplied, 2);
}

TEST_F (ModelAndSynthTest, EveryParameterLandsAtItsPlaceInTheRecord)
{
    // Each program parameter, sent by the model to its address, must change
    // exactly the bytes the parameter table gives it in the program record.
    SimulatedSynth::Record zero {};
    // Starting from zeros, a value that lands at a wrong address leaves a byte that differs from
    // the expected record.
    synth.setEditBuffer (zero);

    auto& table = model->parameterTable;
    std::vector<int> expected (316, 0);

    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
    {
        // The steps are a mask of on/off bits and have a test of their own; their byte stays 0 in
        // the expected record.
        if (id == ParameterTable::idSteps)
            continue;

        // Even ids get positive values and odd ids negative ones, none of them 0 before clamping
        // to the parameter's range. Id 46 gives 1 + 46 = 47; id 47 gives -48, or the minimum if
        // that is higher. Values change from id to id, so swapped neighbours are likely to show.
        const int v = juce::jlimit (table.minimum[(size_t) id].get(), (int) table.maximum[(size_t) id].get(), (id % 2 == 0) ? 1 + id % 100 : -(id % 50) - 1);
        table.value[(size_t) id] = v;
        model->sendParameterChange (id, v);

        const auto offset = (size_t) table.byteOffset[(size_t) id];
        // The record holds full 8-bit bytes, low one first, unlike the 7-bit bytes of the
        // messages: 300 is stored as 0x2C, 0x01. A negative value fills the high byte with its
        // sign, so -48 becomes 0xD0, 0xFF in a two-byte field.
        expected[offset] = v & 0xFF;
        if (SimulatedSynth::fieldOf (id).width == 2)
            expected[offset + 1] = (v >> 8) & 0xFF;
    }

    waitUntilHeard();
    const auto edit = synth.getEditBuffer();
    // Compared once at the end, so a later parameter that overwrites an earlier one's bytes is
    // caught too.
    EXPECT_EQ (MidiBytes (edit.begin(), edit.end()), expected);
}

TEST_F (ModelAndSynthTest, StepsAutomationSetsEveryStep)
{
    auto record = SimulatedSynth::Record {};
    record[308] = 0xF0;                          // the first four steps on
    synth.setEditBuffer (record);

    // A mask that reads differently backwards: the first step is the top bit.
    model->parameterTable.value[ParameterTable::idSteps] = 0xB1;
    // 0xB1 is 1011 0001, and backwards it would be 0x8D. Coming from 0xF0, the second step has to
    // go off and the eighth on, so both directions are covered.
    model->sendParameterChange (ParameterTable::idSteps, 0xB1);
    waitUntilHeard();
    EXPECT_EQ (synth.getFieldBits (ParameterTable::idSteps), 0xB1);

    // Steps are counted from 0, with step n at bit 0x80 >> n. Index 1 is 0x40, which turns 0xB1
    // into 0xF1 and must leave the other steps alone.
    model->buildParameterChange (1, 1);          // the second step
    waitUntilHeard();
    EXPECT_EQ (synth.getFieldBits (ParameterTable::idSteps), 0xF1);

    // Index 7 is the lowest bit, so switching it off turns 0xF1 into 0xF0.
    model->buildParameterChange (7, 0);          // the eighth step
    waitUntilHeard();
    EXPECT_EQ (synth.getFieldBits (ParameterTable::idSteps), 0xF0);
}

TEST_F (ModelAndSynthTest, RequestsFromTheModelAreAnswered)
{
    // Nothing dispatches the answers yet; the synthesizer hears the model's
    // requests on the model's channel and answers them.
    model->midiChannel = 1;
    model->sendDeviceInquiry();
    model->sendSysExRequest (0x10, 0);
    model->sendSysExRequest (0x1C, 299);
    waitUntilHeard();
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));

    const auto heard = synth.getHeard();
    // Stops the test before the indexing below could run past the end. The inquiry is expected at
    // index 0, so the model must not have sent any SysEx of its own before it.
    ASSERT_GE (heard.sysEx.size(), 3u);
    EXPECT_EQ (bytesOf (heard.sysEx[0]), (MidiBytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    // The 0 passed with function 0x10 is not sent as a program number: that request has 8 bytes,
    // while the one for program 299 has two more.
    EXPECT_EQ (heard.sysEx[1].getSize(), 8u);
    EXPECT_EQ (heard.sysEx[2].getSize(), 10u);
    EXPECT_TRUE (synth.toPlugin->isOpen()) << "the answers went to the model's open input";
}

// The synthesizer's SysEx message set as the model builds and sends it: the
// parameter change (with its echo rule), volume and pan, the step switches,
// both program dumps and the address map. Expected bytes come from the
// protocol's tables (and the simulated synthesizer's copy of them), not from
// the code under test.
#include "midi/SysExMessages.h"
#include "model/MidiCntrState.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

// Gives each test a fresh model whose output port 1 is a virtual port held in synth. A test stores
// and sends through send(), then reads with sent(), which hands over only what was written since
// it was last called, so the order of sends and reads decides what a comparison covers.
class SysExTest : public MidiTestBed
{
protected:
    void SetUp() override
    {
        // Cleared before the model is constructed, so that settings left by an earlier run cannot
        // reach it. The tests count on a new model sending on channel 1.
        getSettingsFolder().deleteRecursively();
        model = std::make_unique<MidiCntrState>();
        // Port numbers start at 1; 0 means no output, as NothingIsSentWithoutAnOutput uses it. A
        // failed assertion in SetUp keeps the test body from running without an open port.
        model->selectOutputPort (1);
        ASSERT_TRUE (model->isOutputOpen());
    }

    void TearDown() override
    {
        // The model goes first, so that anything it might still write to the folder while it is
        // destroyed is deleted with it.
        model.reset();
        getSettingsFolder().deleteRecursively();
    }

    std::vector<MidiBytes> sent()
    {
        // Turns the written messages into plain integer lists in the order they were written, so a
        // whole exchange can be compared with one EXPECT_EQ.
        std::vector<MidiBytes> result;
        for (const auto& m : takeWritten (*model->ports, *synth))
            result.push_back (bytesOf (m));
        return result;
    }

    /** Stores a value as the processor does before it sends it. */
    void send (int id, int value)
    {
        // The id indexes the table unchecked here, so it must be a real entry. Tests of ids such
        // as -1 or 5000 call sendParameterChange directly instead.
        model->parameterTable.value[(size_t) id] = value;
        model->sendParameterChange (id, value);
    }

    // The backend belongs to the base class and exists before this member is initialised, so the
    // port is already there when SetUp creates the model and selects it.
    std::shared_ptr<VirtualMidiOutput> synth = backend->addOutput ("Synth Port");
    std::unique_ptr<MidiCntrState> model;
};

/** The value bytes of a parameter change, from the 21-bit rule. */
MidiBytes valueBytes (int v)
{
    // Negative values become 21-bit two's complement by adding 2^21, then are cut into sevens,
    // lowest first: -63 becomes 0x1FFFC1, which gives 41 7F 7F.
    const int w = v >= 0 ? v : v + 0x200000;
    return { w & 0x7F, (w >> 7) & 0x7F, (w >> 14) & 0x7F };
}

// Builds the expected message without using SysEx, so an error there cannot hide in both sides of
// a comparison. Channels 1 to 16 become 0x30 to 0x3F.
MidiBytes parameterChange (int channel, int page, int index, int value)
{
    const auto v = valueBytes (value);
    // Page and index go low seven bits first, as the value does. Their upper parts are not masked,
    // so both must stay below 16384 to remain data bytes.
    return { 0xF0, 0x42, 0x30 + channel - 1, 0x00, 0x01, 0x18, 0x41,
             page & 0x7F, page >> 7, index & 0x7F, index >> 7, v[0], v[1], v[2], 0xF7 };
}
} // namespace

TEST_F (SysExTest, ParameterChangesByteForByte)
{
    // The rows cover the places where the encoding changes. For id 201, 127 still fits the first
    // value byte while 128 carries into the second (00 01 00), and 32767 reaches the third (7F 7F
    // 01). Ids 221 and 222 stand in swapped order on page 8, at index 1 and 0, and 233 has page 1.
    struct Case { int id, value, channel; MidiBytes expected; };
    const Case cases[] =
    {
        { 30,  -63,   1,  { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x02, 0x00, 0x0E, 0x00, 0x41, 0x7F, 0x7F, 0xF7 } },
        { 221, 300,   3,  { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x01, 0x00, 0x2C, 0x02, 0x00, 0xF7 } },
        { 0,   65,    16, { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x41, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0xF7 } },
        { 233, 1,     1,  { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 } },
        { 222, 1,     3,  { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 } },
        { 201, 127,   1,  parameterChange (1, 7, 14, 127) },
        { 201, 128,   1,  { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x07, 0x00, 0x0E, 0x00, 0x00, 0x01, 0x00, 0xF7 } },
        { 201, 255,   16, { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x41, 0x07, 0x00, 0x0E, 0x00, 0x7F, 0x01, 0x00, 0xF7 } },
        { 216, 32767, 3,  { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x41, 0x07, 0x00, 0x1D, 0x00, 0x7F, 0x7F, 0x01, 0xF7 } },
        { 175, -1,    1,  { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x05, 0x00, 0x11, 0x00, 0x7F, 0x7F, 0x7F, 0xF7 } },
        { 175, -100,  16, { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x41, 0x05, 0x00, 0x11, 0x00, 0x1C, 0x7F, 0x7F, 0xF7 } },
        { 186, 0,     3,  { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x41, 0x06, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0xF7 } },
    };

    // Each change is taken as written before the next: a newer value of the
    // same parameter still waiting would take its place.
    std::vector<MidiBytes> expected, written;
    for (const auto& c : cases)
    {
        // Set before sending, because the channel is fixed when the message is built.
        model->midiChannel = c.channel;
        send (c.id, c.value);
        expected.push_back (c.expected);
        for (auto& m : sent())
            written.push_back (std::move (m));
    }

    // The complete lists are compared, so a surplus or missing message fails as well as a wrong
    // byte.
    EXPECT_EQ (written, expected);
}

TEST_F (SysExTest, EveryParameterAtBothEndsOfItsRange)
{
    // Every program parameter but the steps (sent as switches) goes to its
    // page and index with its minimum and maximum as 21-bit values.
    std::vector<MidiBytes> expected, written;
    const int channels[] = { 1, 3, 16 };

    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
    {
        if (id == ParameterTable::idSteps)
            continue;

        // Consecutive ids take channels 1, 3 and 16 in turn, so all three are exercised without
        // sending each parameter three times.
        const int channel = channels[id % 3];
        model->midiChannel = channel;
        // The address comes from the simulated synthesizer's table, not from the model's own map,
        // which would agree with itself even when wrong.
        const auto a = SimulatedSynth::addressOf (id);
        const int lowest = model->parameterTable.minimum[(size_t) id];
        const int highest = (int) model->parameterTable.maximum[(size_t) id].get();

        // Each taken as written before the next: the highest would otherwise
        // take the lowest's place while that still waits.
        for (int v : { lowest, highest })
        {
            send (id, v);
            expected.push_back (parameterChange (channel, a.page, a.index, v));
            for (auto& m : sent())
                written.push_back (std::move (m));
        }
    }

    EXPECT_EQ (written, expected);
}

TEST_F (SysExTest, ValueFromTheSynthesizerIsNotEchoedBackOnce)
{
    // whenSent is what the second, unsuppressed send must produce. Ids 1001 and 1002 are here
    // because they leave as controllers and have to follow the same echo rule.
    struct Case { int id; MidiBytes whenSent; };
    const Case cases[] =
    {
        { 50,   parameterChange (1, 2, 34, 20) },
        { 1001, { 0xB0, 0x07, 20 } },
        { 1002, { 0xB0, 0x0A, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A reference into the table, so that reading it after the send shows what the sender did
        // to the mark.
        auto& last = model->parameterTable.lastReceived[(size_t) c.id];

        // The dispatcher marked 20 as received; the processor stores it and
        // calls the sender, which keeps it from going back.
        last = 20;
        send (c.id, 20);
        EXPECT_TRUE (sent().empty());
        // The mark is used up by the one send it held back. If it stayed, a user returning to that
        // same value later would never reach the synthesizer.
        EXPECT_EQ (last.get(), ParameterTable::noValueReceived);

        // Same id and same value again: with the mark gone it must go out, which shows that the
        // rule compares with the received value and not with the last one sent.
        send (c.id, 20);
        EXPECT_EQ (sent(), (std::vector<MidiBytes> { c.whenSent }));
    }
}

TEST_F (SysExTest, VolumeAndPanAreControllersOnTheChannel)
{
    // The status byte is 0xB0 plus the channel less one, so channel 16 gives 0xBF. A value over
    // 127 is cut to seven bits, 200 becoming 72, since a larger byte would be read as a status
    // byte.
    struct Case { int id, value, channel; MidiBytes expected; };
    const Case cases[] =
    {
        { 1001, 100, 1,  { 0xB0, 0x07, 0x64 } },
        { 1002, 64,  16, { 0xBF, 0x0A, 0x40 } },
        { 1001, 127, 3,  { 0xB2, 0x07, 0x7F } },
        { 1002, 200, 1,  { 0xB0, 0x0A, 200 & 0x7F } },
    };

    // Nothing is read until the end, so both changes of volume, 100 on channel 1 and 127 on
    // channel 3, must survive side by side.
    std::vector<MidiBytes> expected;
    for (const auto& c : cases)
    {
        model->midiChannel = c.channel;
        send (c.id, c.value);
        expected.push_back (c.expected);
    }

    // Ids without an address send nothing.
    for (int id : { 234, 999, 1000, 1003, 1010, 1266, -1, 5000 })
        model->sendParameterChange (id, 1);

    // Comparing after the unaddressed ids have been tried also proves that they added nothing.
    EXPECT_EQ (sent(), expected);
}

TEST_F (SysExTest, StepSwitchesOnePerStep)
{
    // Step n lies on page 8 at index 11 + n, so step 3 goes to 14 (0x0E) and step 7 to 18. This
    // first call precedes the change of channel and so carries 0x30; only steps 0 to 7 exist.
    model->buildParameterChange (3, 1);
    model->midiChannel = 3;
    model->buildParameterChange (7, 0);
    model->buildParameterChange (0, 5);          // any state but 0 is on
    model->buildParameterChange (8, 1);          // no such step
    model->buildParameterChange (-1, 1);

    EXPECT_EQ (sent(), (std::vector<MidiBytes> {
        { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x08, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x00, 0xF7 },
        parameterChange (3, 8, 18, 0),
        parameterChange (3, 8, 11, 1) }));

    // The "STEPS" parameter as a whole (host automation) sets every switch,
    // not step 0 with the whole mask. The first step is the top bit.
    model->midiChannel = 1;
    // 0xB1 is 1011 0001 in binary: read from the top bit, steps 0, 2, 3 and 7 are on. All eight
    // switches go out, those that are off included.
    send (ParameterTable::idSteps, 0xB1);
    EXPECT_EQ (sent(), (std::vector<MidiBytes> {
        parameterChange (1, 8, 11, 1), parameterChange (1, 8, 12, 0), parameterChange (1, 8, 13, 1),
        parameterChange (1, 8, 14, 1), parameterChange (1, 8, 15, 0), parameterChange (1, 8, 16, 0),
        parameterChange (1, 8, 17, 0), parameterChange (1, 8, 18, 1) }));

    // Knowing the previous mask, only the steps that changed go out: the
    // switch of the step whose bit changed, first step = 128, eighth = 1.
    struct Case { int previous, next; std::vector<MidiBytes> expected; };
    // The switches to send are the bits in which the two masks differ, in step order. From 0x40 to
    // 0x02 both bits differ: step 1 goes off at index 12, then step 6 comes on at index 17. Equal
    // masks send nothing.
    const Case cases[] =
    {
        { 0x00, 0x80, { parameterChange (1, 8, 11, 1) } },
        { 0x80, 0x00, { parameterChange (1, 8, 11, 0) } },
        { 0x00, 0x01, { parameterChange (1, 8, 18, 1) } },
        { 0x01, 0x05, { parameterChange (1, 8, 16, 1) } },
        { 0x05, 0x05, {} },
        { 0xFF, 0x7F, { parameterChange (1, 8, 11, 0) } },
        { 0x40, 0x02, { parameterChange (1, 8, 12, 0), parameterChange (1, 8, 17, 1) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "from " << c.previous << " to " << c.next);
        model->sendStepSwitches (c.previous, c.next);
        EXPECT_EQ (sent(), c.expected);
    }
}

TEST_F (SysExTest, RequestsByteForByte)
{
    // Only functions 0x1C and 0x11 carry the number, low seven bits first: 299 is 2 * 128 + 43, so
    // 2B 02. For 0x10 and 0x0E it is ignored, as 55 shows. An empty list marks a function that is
    // no request; 0x40, 0x41 and 0x4C head the dumps and the parameter change.
    struct Case { int channel, function, number; MidiBytes expected; };
    const Case cases[] =
    {
        { 1,  0x10, 0,   { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 } },
        { 3,  0x10, 55,  { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x10, 0xF7 } },
        { 16, 0x10, 0,   { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x10, 0xF7 } },
        { 1,  0x1C, 0,   { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x00, 0x00, 0xF7 } },
        { 3,  0x1C, 127, { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x1C, 0x7F, 0x00, 0xF7 } },
        { 16, 0x1C, 128, { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x1C, 0x00, 0x01, 0xF7 } },
        { 1,  0x1C, 299, { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x2B, 0x02, 0xF7 } },
        { 16, 0x0E, 9,   { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x0E, 0xF7 } },
        { 3,  0x11, 200, { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x11, 0x48, 0x01, 0xF7 } },
        { 1,  0x40, 0,   {} },
        { 1,  0x41, 0,   {} },
        { 1,  0x4C, 0,   {} },
    };

    std::vector<MidiBytes> expected;
    for (const auto& c : cases)
    {
        model->midiChannel = c.channel;
        model->sendSysExRequest (c.function, c.number);
        // A refused request writes no message at all, so an empty entry here would shift the
        // comparison.
        if (! c.expected.empty())
            expected.push_back (c.expected);
    }

    model->sendDeviceInquiry();
    // The universal identity request: its third byte is 7F, meaning all devices, and not the
    // model's channel.
    expected.push_back ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 });

    EXPECT_EQ (sent(), expected);
}

TEST_F (SysExTest, NothingIsSentWithoutAnOutput)
{
    model->selectOutputPort (0);
    ASSERT_FALSE (model->isOutputOpen());
    EXPECT_FALSE (synth->isOpen());

    send (30, 5);
    send (1001, 5);
    model->buildParameterChange (1, 1);
    model->sendStepSwitches (-1, 3);
    model->sendSysExRequest (0x10, 0);

    // Reopened before reading, so that messages kept back while the port was closed would show up
    // now instead of passing unnoticed.
    model->selectOutputPort (1);
    EXPECT_TRUE (sent().empty());
    // Once in SetUp and once just above; the sends in between must not have opened it.
    EXPECT_EQ (synth->getTimesOpened(), 2);
}

TEST_F (SysExTest, ProgramDumpsForFiles)
{
    const auto record = SimulatedSynth::makeTestRecord (7);
    const juce::MemoryBlock block (record.data(), record.size());
    const auto packed = SimulatedSynth::pack (record);
    // The lengths below follow from this: 7 header bytes + 366 + the closing F7 make 374, and the
    // two number bytes of a numbered dump make 376.
    ASSERT_EQ (packed.size(), 366u);

    struct Case { int channel, number; };
    for (const auto& c : { Case { 1, 0 }, Case { 3, 127 }, Case { 16, 299 } })
    {
        SCOPED_TRACE (c.channel);
        model->midiChannel = c.channel;

        const auto current = bytesOf (model->makeCurrentProgramDump (block));
        ASSERT_EQ (current.size(), 374u);
        EXPECT_EQ (MidiBytes (current.begin(), current.begin() + 7), (MidiBytes { 0xF0, 0x42, 0x30 + c.channel - 1, 0, 1, 0x18, 0x40 }));
        EXPECT_EQ (MidiBytes (current.begin() + 7, current.end() - 1), MidiBytes (packed.begin(), packed.end()));
        EXPECT_EQ (current.back(), 0xF7);

        // The numbered dump differs from the current one in its function byte, 4C for 40, and in
        // the program number after it: 299 becomes 43, 2. The packed data is the same.
        const auto numbered = bytesOf (model->makeProgramDump (block, c.number));
        ASSERT_EQ (numbered.size(), 376u);
        EXPECT_EQ (MidiBytes (numbered.begin(), numbered.begin() + 9),
                   (MidiBytes { 0xF0, 0x42, 0x30 + c.channel - 1, 0, 1, 0x18, 0x4C, c.number % 128, c.number / 128 }));
        EXPECT_EQ (MidiBytes (numbered.begin() + 9, numbered.end() - 1), MidiBytes (packed.begin(), packed.end()));
        EXPECT_EQ (numbered.back(), 0xF7);

        // Unpacking is static and gets only the bytes, yet must find where the data starts in both
        // kinds of dump, after 7 bytes or after 9.
        EXPECT_EQ (MidiCntrState::unpackProgramDump (model->makeCurrentProgramDump (block)), block);
        EXPECT_EQ (MidiCntrState::unpackProgramDump (model->makeProgramDump (block, c.number)), block);
    }

    // A short record is packed as if padded with zeros.
    const juce::uint8 name[] = { 'A', 'B', 0x80 };
    // The 0x80 has only its top bit set, so it comes back only if that bit travels through the
    // group header. The result has full record length although three bytes went in.
    const auto shortDump = model->makeCurrentProgramDump (juce::MemoryBlock (name, sizeof (name)));
    auto padded = SimulatedSynth::Record {};
    padded[0] = 'A'; padded[1] = 'B'; padded[2] = 0x80;
    EXPECT_EQ (MidiCntrState::unpackProgramDump (shortDump), juce::MemoryBlock (padded.data(), padded.size()));

    // Any other length than 374 or 376 unpacks to nothing.
    for (size_t size : { 0, 7, 373, 375, 377, 1000 })
        EXPECT_EQ (MidiCntrState::unpackProgramDump (juce::MemoryBlock (size, true)).getSize(), 0u) << size;
}

TEST_F (SysExTest, AllTopBitsPackIntoTheGroupHeaders)
{
    SimulatedSynth::Record record;
    // With just the top bit set in each byte, packing must leave zeros in the data bytes and put
    // everything into the headers.
    record.fill (0x80);
    const auto dump = bytesOf (model->makeCurrentProgramDump (juce::MemoryBlock (record.data(), record.size())));
    // Strips the seven header bytes and the closing F7, leaving the 366 packed bytes.
    const MidiBytes packed (dump.begin() + 7, dump.end() - 1);

    // A group is one header byte and seven data bytes, so seven top bits make 7F. The 45 full
    // groups take 360 bytes.
    for (int g = 0; g < 45; ++g)
        EXPECT_EQ (MidiBytes (packed.begin() + 8 * g, packed.begin() + 8 * g + 8), (MidiBytes { 0x7F, 0, 0, 0, 0, 0, 0, 0 })) << g;
    // The remaining six bytes are a short group. Its header is 01, as only the first of its data
    // bytes brings a top bit; the other four are zero.
    EXPECT_EQ (MidiBytes (packed.end() - 6, packed.end()), (MidiBytes { 0x01, 0, 0, 0, 0, 0 }));
}

TEST (SysExValues, TwentyOneBitValuesBothWays)
{
    // The bytes stand lowest seven bits first: 1023 is 7 * 128 + 127, so 7F 07 00.
    struct Case { int value; MidiBytes bytes; };
    const Case cases[] =
    {
        { 0, { 0, 0, 0 } }, { 127, { 0x7F, 0, 0 } }, { 128, { 0, 1, 0 } }, { 255, { 0x7F, 1, 0 } },
        { 1023, { 0x7F, 0x07, 0 } }, { 32767, { 0x7F, 0x7F, 0x01 } }, { -1, { 0x7F, 0x7F, 0x7F } },
        { -63, { 0x41, 0x7F, 0x7F } }, { -100, { 0x1C, 0x7F, 0x7F } },
    };

    for (const auto& c : cases)
    {
        const auto b = SysEx::encodeValue (c.value);
        EXPECT_EQ ((MidiBytes { b[0], b[1], b[2] }), c.bytes) << c.value;
    }

    // Received values count as negative from the 21-bit sign bit on, so the
    // vocoder bands above 1023 come back as they were sent.
    EXPECT_EQ (SysEx::decodeValue (0x00, 0x08, 0x00), 1024);
    EXPECT_EQ (SysEx::decodeValue (0x7F, 0x07, 0x00), 1023);
    EXPECT_EQ (SysEx::decodeValue (0x7F, 0x7F, 0x01), 32767);
    // The largest positive value. One more sets bit 20 (00 00 40) and decodes as the most
    // negative, -0x100000.
    EXPECT_EQ (SysEx::decodeValue (0x7F, 0x7F, 0x3F), 0xFFFFF);
    EXPECT_EQ (SysEx::decodeValue (0x00, 0x00, 0x40), -0x100000);
    EXPECT_EQ (SysEx::decodeValue (0x7F, 0x7F, 0x7F), -1);
    EXPECT_EQ (SysEx::decodeValue (0xFF, 0xFF, 0xFF), -1) << "only seven bits of each byte count";

    // Covers the whole signed 16-bit range, both signs and each carry between bytes. ASSERT stops
    // at the first mismatch instead of reporting thousands.
    for (int v = -32768; v <= 32767; ++v)
    {
        const auto b = SysEx::encodeValue (v);
        ASSERT_EQ (SysEx::decodeValue (b[0], b[1], b[2]), v);
    }

    // Page and index are 14-bit numbers, low seven bits first.
    const auto m = SysEx::makeParameterChange (1, 200, 300, 0);
    // Bytes 7 to 10 follow the seven header bytes: page 200 gives 48 01 and index 300 gives 2C 02.
    EXPECT_EQ ((MidiBytes { m[7], m[8], m[9], m[10] }), (MidiBytes { 200 & 0x7F, 200 >> 7, 300 & 0x7F, 300 >> 7 }));
    // 16383 is 2^14 - 1, the largest number two seven-bit bytes can hold.
    const auto top = SysEx::makeParameterChange (1, 16383, 16383, -1);
    EXPECT_EQ ((MidiBytes { top[7], top[8], top[9], top[10] }), (MidiBytes { 0x7F, 0x7F, 0x7F, 0x7F }));

    // The format byte stays a data byte whatever the channel.
    EXPECT_EQ (SysEx::formatByte (0), 0x30);
    // Channels outside 1 to 16 are pulled to the nearest end. Unlimited, -5 would give 0x2A and 17
    // would give 0x40, both outside 0x30 to 0x3F.
    EXPECT_EQ (SysEx::formatByte (-5), 0x30);
    EXPECT_EQ (SysEx::formatByte (1), 0x30);
    EXPECT_EQ (SysEx::formatByte (16), 0x3F);
    EXPECT_EQ (SysEx::formatByte (17), 0x3F);
}

TEST (ParameterAddresses, EveryProgramParameterBothWays)
{
    ParameterAddressMap map;
    map.build();

    // Remembers which id holds each key. Free is -1 and not 0, because 0 is itself an id.
    std::vector<int> taken (1000, -1);

    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
    {
        const auto a = SimulatedSynth::addressOf (id);
        ASSERT_GE (a.page, 0) << id;
        EXPECT_EQ (map.pageOf[(size_t) id], a.page) << id;
        EXPECT_EQ (map.indexOf[(size_t) id], a.index) << id;

        // Pages are 64 keys apart: page 8, index 1 is 8 * 64 + 1 = 513.
        const int key = a.page * 64 + a.index;
        EXPECT_EQ (taken[(size_t) key], -1) << "two ids share address " << key;
        taken[(size_t) key] = id;

        EXPECT_EQ (map.parameterAt[(size_t) key], id);
        EXPECT_EQ (map.findParameter (a.page, a.index), id);
    }

    for (int key = 0; key < 1000; ++key)
    {
        if (taken[(size_t) key] >= 0)
            continue;

        // The raw table holds 0 at a free key, the same as at key 0, where parameter 0 really
        // lives. Only findParameter tells the two apart, so it must answer -1 here.
        EXPECT_EQ (map.parameterAt[(size_t) key], 0) << key;
        EXPECT_EQ (map.findParameter (key / 64, key % 64), -1) << key;
    }

    // Written-out addresses around the page boundaries, independent of the simulated synthesizer,
    // where a wrong offset would show first.
    struct Case { int id, page, index; };
    const Case edges[] =
    {
        { 0, 0, 0 }, { 15, 0, 15 }, { 16, 2, 0 }, { 77, 2, 61 }, { 78, 3, 0 }, { 96, 4, 0 }, { 175, 5, 17 },
        { 176, 6, 0 }, { 186, 6, 10 }, { 187, 7, 0 }, { 220, 7, 33 }, { 221, 8, 1 }, { 222, 8, 0 },
        { 223, 8, 2 }, { 232, 8, 11 }, { 233, 1, 0 },
    };
    for (const auto& e : edges)
    {
        EXPECT_EQ (map.pageOf[(size_t) e.id], e.page) << e.id;
        EXPECT_EQ (map.indexOf[(size_t) e.id], e.index) << e.id;
    }

    EXPECT_EQ (map.parameterAt[64], 233);
    EXPECT_EQ (map.parameterAt[513], 221);
    EXPECT_EQ (map.parameterAt[512], 222);
    // 523 is the last key in use on page 8, and 15 the last on page 0, so 524 and 16 are the first
    // free keys after them.
    EXPECT_EQ (map.parameterAt[524], 0);
    EXPECT_EQ (map.parameterAt[16], 0);
    EXPECT_EQ (map.findParameter (15, 40), -1) << "key 1000 is outside the map";
    // Index 64 on page 0 would compute key 64, which belongs to parameter 233, so the index must
    // be checked by itself and not just the key.
    EXPECT_EQ (map.findParameter (0, 64), -1) << "an index past the page";
    // The key would be -64, before the start of the table.
    EXPECT_EQ (map.findParameter (-1, 0), -1);
}

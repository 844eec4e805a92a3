/*
 * Plays the hardware's part on a pair of virtual MIDI ports: it keeps an edit buffer and a set of
 * stored programs, answers requests, and records what the plug-in sends. Incoming bytes reach
 * hear(), which joins SysEx pieces and passes whole messages to handleSysEx() or
 * handleChannelMessage(); answers leave through transmit(), where some of the configured faults
 * take effect. Tests act as the player through turnKnob(), playNote() and the send methods. One
 * mutex guards the buffers, the log and the faults, and it stays held while bytes are sent. The
 * private helpers expect it to be held already.
 */
#include "support/SimulatedSynth.h"
#include "support/ProgressWait.h"

#include <chrono>

namespace karvex
{

namespace
{
    // Message bytes of the synthesizer's protocol.
    constexpr juce::uint8 sysExStart = 0xF0, sysExEnd = 0xF7;
    constexpr juce::uint8 universalNonRealTime = 0x7E, allDevices = 0x7F;
    constexpr juce::uint8 generalInformation = 0x06, identityRequestCode = 0x01, identityReplyCode = 0x02;
    constexpr juce::uint8 manufacturer = 0x42, foreignManufacturer = 0x41;
    constexpr juce::uint8 modelBytes[3] = { 0x00, 0x01, 0x18 };
    constexpr juce::uint8 familySecondByte = 0x00, memberBytes[2] = { 0x00, 0x00 }, version[4] = { 0x01, 0x00, 0x00, 0x00 };

    constexpr int fnCurrentRequest = 0x10, fnProgramRequest = 0x1C;
    constexpr int fnWriteRequest = 0x11;
    constexpr int fnCurrentDump = 0x40, fnParameterChange = 0x41, fnProgramDump = 0x4C;
    // Both lengths follow from pack(): 320 padded bytes make 46 groups and so 366 bytes, which
    // with the 7 header bytes and the end byte give 374. A program dump has two number bytes more.
    constexpr int currentDumpLength = 374, programDumpLength = 376;
    constexpr int headerLength = 7;

    // Address pages: first id, last id, page, index of the first id.
    struct PageRun { int firstId, lastId, page, firstIndex; };
    // The runs are not in id order throughout: on page 8, id 222 has index 0, id 221 has index 1,
    // and ids 223 to 232 have indexes 2 to 11.
    constexpr PageRun pages[] =
    {
        { 0, 15, 0, 0 }, { 233, 233, 1, 0 }, { 16, 77, 2, 0 }, { 78, 95, 3, 0 }, { 96, 157, 4, 0 },
        { 158, 175, 5, 0 }, { 176, 186, 6, 0 }, { 187, 220, 7, 0 }, { 222, 222, 8, 0 }, { 221, 221, 8, 1 },
        { 223, 232, 8, 2 }
    };

    constexpr int arpPage = 8, firstStepIndex = 11, stepCount = 8;
    constexpr int stepsId = 232;

    // Reserved bytes of a 108-byte timbre block, by offset in the block.
    bool isReservedInTimbre (int r)
    {
        // The bytes named here and the six found below come to 28, which leaves 80 of the 108 for
        // fields. That must stay equal to timbreIds, or fieldOf() would run past the last field.
        if ((r >= 17 && r <= 19) || (r >= 25 && r <= 27) || (r >= 33 && r <= 35) || r == 51
            || (r >= 57 && r <= 59) || (r >= 65 && r <= 67) || (r >= 73 && r <= 75) || (r >= 81 && r <= 83))
            return true;

        return r >= 84 && (r - 84) % 4 == 3;    // the fourth byte of each routing
    }

    constexpr int timbreBlockSize = 108, timbreIds = 80;

    int timbreOffset (int k)      // k-th field of a timbre block
    {
        // The counter moves only on bytes that are not reserved. Fields 0 to 16 sit at their own
        // offsets, then 17 to 19 are passed over, so field 17 is at offset 20.
        for (int r = 0, n = 0; r < timbreBlockSize; ++r)
            if (! isReservedInTimbre (r) && n++ == k)
                return r;
        return -1;
    }

    // A byte beyond the end reads as 0, and the top bit is dropped.
    int field7 (const std::vector<juce::uint8>& m, int at) { return at < (int) m.size() ? m[(size_t) at] & 0x7F : 0; }
}

//==============================================================================
SimulatedSynth::Address SimulatedSynth::addressOf (int id)
{
    // Id 20 falls in the run from 16 to 77, so it is page 2, index 4.
    for (const auto& p : pages)
        if (id >= p.firstId && id <= p.lastId)
            return { p.page, p.firstIndex + id - p.firstId };
    return {};
}

// The inverse of addressOf(): page 2, index 4 gives id 20. An address outside the table gives -1,
// which applyParameter() takes as nothing to do.
int SimulatedSynth::idAt (int page, int index)
{
    for (const auto& p : pages)
        if (page == p.page && index >= p.firstIndex && index <= p.firstIndex + p.lastId - p.firstId)
            return p.firstId + index - p.firstIndex;
    return -1;
}

// Maps an id to its byte offset and width in the record. The two timbre blocks start at 16 and
// 124, so id 33, field 17 of the first, is at 36, and id 113 is its counterpart at 144. Ids 201 to
// 216 and 221 take two bytes, low byte first. Some offsets, such as 243, belong to no id but still
// travel in dumps.
SimulatedSynth::Field SimulatedSynth::fieldOf (int id)
{
    if (id >= 0 && id <= 15)     return { id, 1 };
    if (id >= 16 && id < 16 + timbreIds)        return { 16 + timbreOffset (id - 16), 1 };
    if (id >= 96 && id < 96 + timbreIds)        return { 124 + timbreOffset (id - 96), 1 };
    if (id >= 176 && id <= 186)  return { 232 + id - 176, 1 };
    if (id >= 187 && id <= 200)  return { 244 + id - 187, 1 };
    if (id >= 201 && id <= 216)  return { 260 + 2 * (id - 201), 2 };
    if (id >= 217 && id <= 220)  return { 292 + id - 217, 1 };
    if (id == 221)               return { 296, 2 };
    if (id >= 222 && id <= 232)  return { 298 + id - 222, 1 };
    if (id == 233)               return { 312, 1 };
    return {};
}

std::vector<juce::uint8> SimulatedSynth::pack (const Record& record)
{
    // 316 bytes and four zeros, in groups of seven: a byte of top bits, then
    // the seven bytes without them. The last group holds five.
    constexpr int padded = recordSize + 4;
    std::vector<juce::uint8> out;

    for (int start = 0; start < padded; start += 7)
    {
        const int n = std::min (7, padded - start);
        juce::uint8 tops = 0;

        // Bit k of the leading byte belongs to the k-th byte of the group: 0x85 in first place
        // sets bit 0 and is sent as 0x05. SysEx data bytes must have their top bit clear, hence
        // the detour.
        for (int k = 0; k < n; ++k)
            if (start + k < recordSize && (record[(size_t) (start + k)] & 0x80) != 0)
                tops = (juce::uint8) (tops | (1 << k));

        out.push_back (tops);

        for (int k = 0; k < n; ++k)
            out.push_back (start + k < recordSize ? (juce::uint8) (record[(size_t) (start + k)] & 0x7F) : 0);
    }

    return out;
}

// Reads up to packed[361] without checking a length, so callers must have tested the message's
// size first, as handleSysEx() does. The four padding bytes are not looked at.
SimulatedSynth::Record SimulatedSynth::unpack (const juce::uint8* packed)
{
    Record record {};

    for (int i = 0; i < recordSize; ++i)
    {
        const int group = i / 7, k = i % 7;
        const auto tops = packed[group * 8];
        record[(size_t) i] = (juce::uint8) ((packed[group * 8 + 1 + k] & 0x7F) | (((tops >> k) & 1) != 0 ? 0x80 : 0));
    }

    return record;
}

std::vector<juce::uint8> SimulatedSynth::parameterChange (int ch, int page, int index, int value)
{
    // The value is cut to 21 bits in two's complement and sent as three 7-bit bytes, lowest first:
    // -5 becomes 0x1FFFFB and leaves as 7B 7F 7F.
    const int w = value & 0x1FFFFF;
    return { sysExStart, manufacturer, (juce::uint8) (0x30 + ch - 1), modelBytes[0], modelBytes[1], modelBytes[2],
             (juce::uint8) fnParameterChange,
             (juce::uint8) (page & 0x7F), (juce::uint8) ((page >> 7) & 0x7F),
             (juce::uint8) (index & 0x7F), (juce::uint8) ((index >> 7) & 0x7F),
             (juce::uint8) (w & 0x7F), (juce::uint8) ((w >> 7) & 0x7F), (juce::uint8) ((w >> 14) & 0x7F),
             sysExEnd };
}

SimulatedSynth::Record SimulatedSynth::makeTestRecord (int seed)
{
    Record r {};
    // Repeatable bytes over the full 0 to 255, not held to any field's range, so the top bits that
    // pack() moves are exercised too. Seed 1 starts with 101, 138. As 101 is odd, two seeds differ
    // in byte 0 unless they are equal modulo 256.
    for (int i = 0; i < recordSize; ++i)
        r[(size_t) i] = (juce::uint8) ((i * 37 + seed * 101 + (i >> 3) * seed) & 0xFF);
    return r;
}

//==============================================================================
SimulatedSynth::SimulatedSynth (VirtualMidiBackend& b, const juce::String& portName, int globalChannel)
    : backend (b), programs ((size_t) programCount), channel (juce::jlimit (1, 16, globalChannel))
{
    for (int n = 0; n < programCount; ++n)
        programs[(size_t) n] = makeTestRecord (n + 1);

    // A copy, so later edits leave program 0 as it was until a write request stores them.
    editBuffer = programs[0];

    toPlugin = backend.addInput (portName);
    fromPlugin = backend.addOutput (portName);
    // Connected last, because hear() can run on another thread from here on and needs the programs
    // and toPlugin in place.
    fromPlugin->setReceiver ([this] (const juce::uint8* data, int size) { hear (data, size); });
}

SimulatedSynth::~SimulatedSynth()
{
    // The receiver captures this, so it is taken away before the ports are removed and the members
    // go.
    fromPlugin->setReceiver ({});
    backend.removeInput (toPlugin);
    backend.removeOutput (fromPlugin);
}

SimulatedSynth::Record SimulatedSynth::getEditBuffer() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return editBuffer;
}

void SimulatedSynth::setEditBuffer (const Record& record)
{
    const std::lock_guard<std::mutex> sl (lock);
    editBuffer = record;
}

SimulatedSynth::Record SimulatedSynth::getProgram (int number) const
{
    const std::lock_guard<std::mutex> sl (lock);
    // at() throws std::out_of_range for a number outside the bank, negative ones included, since
    // they turn into huge indexes.
    return programs.at ((size_t) number);
}

void SimulatedSynth::setProgram (int number, const Record& record)
{
    const std::lock_guard<std::mutex> sl (lock);
    programs.at ((size_t) number) = record;
}

int SimulatedSynth::getCurrentProgram() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return currentProgram;
}

int SimulatedSynth::getGlobalChannel() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return channel;
}

void SimulatedSynth::setGlobalChannel (int ch)
{
    const std::lock_guard<std::mutex> sl (lock);
    channel = juce::jlimit (1, 16, ch);
}

int SimulatedSynth::getFieldBits (int id) const
{
    // The bits come back unsigned: -5 stored in a two-byte field reads as 0xFFFB, or 65531. A
    // negative result can therefore only mean an id without a field.
    const auto f = fieldOf (id);
    if (f.offset < 0)
        return -1;

    const std::lock_guard<std::mutex> sl (lock);
    int bits = editBuffer[(size_t) f.offset];
    if (f.width == 2)
        bits |= editBuffer[(size_t) f.offset + 1] << 8;
    return bits;
}

SimulatedSynth::Heard SimulatedSynth::getHeard() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return heard;
}

void SimulatedSynth::clearHeard()
{
    const std::lock_guard<std::mutex> sl (lock);
    // This also drops the notes, the controllers and the bank chosen by controller 32, which the
    // next program change would have used.
    heard = {};
    heardCount = 0;
}

// The count runs from the last clearHeard(), not from this call: with three messages already
// heard, waiting for 3 is met at once. Messages the synthesizer ignores count as well, while a
// SysEx message counts once, when its end arrives.
bool SimulatedSynth::waitForHeard (size_t messageCount, int timeoutMs) const
{
    std::unique_lock<std::mutex> sl (lock);
    return waitWhileProgressing (heardChanged, sl, timeoutMs, [&] { return heardCount >= messageCount; },
                                 [&] { return heardCount; });
}

void SimulatedSynth::setFaults (const Faults& f)
{
    const std::lock_guard<std::mutex> sl (lock);
    faults = f;
}

//==============================================================================
// Hearing (on the plug-in's MIDI output thread)

void SimulatedSynth::heardOne()
{
    // The caller holds the lock, so a waiting test sees the count and the logged message together.
    ++heardCount;
    heardChanged.notify_all();
}

void SimulatedSynth::hear (const juce::uint8* data, int size)
{
    const std::lock_guard<std::mutex> sl (lock);

    if (size <= 0)
        return;

    // A write may be a whole message or a piece of a SysEx message; pieces
    // after the first carry no status byte.
    if (data[0] == sysExStart)
    {
        // A new start byte replaces whatever was collected, so an unfinished message is dropped.
        sysExBuffer.assign (data, data + size);
        collectingSysEx = true;
    }
    else if (collectingSysEx)
    {
        sysExBuffer.insert (sysExBuffer.end(), data, data + size);
    }
    else
    {
        handleChannelMessage (data, size);
        heard.channelMessages.emplace_back (data, (size_t) size);
        heardOne();
        return;
    }

    // The end is looked for only in the last byte of a piece. F0 42 30 followed by 00 01 18 10 F7
    // is handled here as one message of eight bytes.
    if (sysExBuffer.back() == sysExEnd)
    {
        const auto message = std::move (sysExBuffer);
        // A moved-from vector has no promised content, so it is emptied explicitly.
        sysExBuffer.clear();
        collectingSysEx = false;

        // Answer first, then count it, so that a test that has waited for the
        // message finds the answer already on its way.
        handleSysEx (message);
        heard.sysEx.emplace_back (message.data(), message.size());
        heardOne();
    }
}

void SimulatedSynth::handleSysEx (const std::vector<juce::uint8>& m)
{
    const int n = (int) m.size();

    // Universal identity request, to all devices or to this one.
    if (n == 6 && m[1] == universalNonRealTime && (m[2] == allDevices || m[2] == channel - 1)
        && m[3] == generalInformation && m[4] == identityRequestCode)
    {
        if (! faults.silent)
            transmitIdentityReply();
        return;
    }

    // At least eight bytes are needed, so m[6] is a function code with the end byte still behind
    // it. Messages for another channel are dropped here.
    if (n < headerLength + 1 || m[1] != manufacturer || m[2] != 0x30 + channel - 1
        || m[3] != modelBytes[0] || m[4] != modelBytes[1] || m[5] != modelBytes[2])
        return;

    switch (m[6])
    {
        case fnCurrentRequest:
            // The silent fault holds back answers only; parameter changes, dumps and write
            // requests below are still carried out.
            if (n == 8 && ! faults.silent)
                transmit (makeDump (fnCurrentDump, 0, editBuffer));
            break;

        case fnProgramRequest:
            if (n == 10 && ! faults.silent)
            {
                // The low seven bits come first: 2 and 1 make 2 + 1 * 128 = 130. A number beyond
                // the last program gets no answer.
                const int number = field7 (m, 7) + field7 (m, 8) * 128;
                // With an offset the dump carries another number than the one asked for, but the
                // data of the program asked for.
                if (number < programCount)
                    transmit (makeDump (fnProgramDump, number + faults.dumpNumberOffset, programs[(size_t) number]));
            }
            break;

        case fnParameterChange:
            if (n == 15)
            {
                // Undoes parameterChange(): 7B 7F 7F joins to 2097147, which is at least 0x100000,
                // so 2097152 is taken off and -5 remains.
                const int raw = field7 (m, 11) | (field7 (m, 12) << 7) | (field7 (m, 13) << 14);
                applyParameter (field7 (m, 7) | (field7 (m, 8) << 7), field7 (m, 9) | (field7 (m, 10) << 7),
                                raw >= 0x100000 ? raw - 0x200000 : raw, true);
            }
            break;

        case fnCurrentDump:
            // Only the exact length is accepted, which keeps unpack() inside the message.
            if (n == currentDumpLength)
                editBuffer = unpack (m.data() + 7);
            break;

        // The write request: the edit buffer is stored as program n.
        case fnWriteRequest:
            if (n == 10)
            {
                const int number = field7 (m, 7) + field7 (m, 8) * 128;
                if (number < programCount)
                    programs[(size_t) number] = editBuffer;
            }
            break;

        case fnProgramDump:
            // Only the stored program changes; the edit buffer stays as it is even when that
            // program is the current one.
            if (n == programDumpLength)
            {
                const int number = field7 (m, 7) + field7 (m, 8) * 128;
                if (number < programCount)
                    programs[(size_t) number] = unpack (m.data() + 9);
            }
            break;

        default:
            break;
    }
}

// The caller holds the lock. The value is not checked against the parameter's range, only cut to
// the field's width, and heardFromPlugin decides whether the change is counted, so turns of the
// knobs stay out of the count.
void SimulatedSynth::applyParameter (int page, int index, int value, bool heardFromPlugin)
{
    // Page 8 from index 11 on: the eight arpeggiator step switches, the
    // first step in the top bit of the steps byte.
    if (page == arpPage && index >= firstStepIndex && index < firstStepIndex + stepCount)
    {
        const auto f = fieldOf (stepsId);
        // Index 11 gives 0x80 and index 18 gives 0x01. This case must come before idAt(), which
        // would find id 232 at index 11 and overwrite all eight steps with one value.
        const int bit = 0x80 >> (index - firstStepIndex);
        auto& steps = editBuffer[(size_t) f.offset];
        steps = (juce::uint8) (value != 0 ? (steps | bit) : (steps & ~bit));
        heard.parameterChangesApplied += heardFromPlugin ? 1 : 0;
        return;
    }

    const int id = idAt (page, index);
    if (id < 0)
        return;

    const auto f = fieldOf (id);
    editBuffer[(size_t) f.offset] = (juce::uint8) (value & 0xFF);
    if (f.width == 2)
        editBuffer[(size_t) f.offset + 1] = (juce::uint8) ((value >> 8) & 0xFF);

    heard.parameterChangesApplied += heardFromPlugin ? 1 : 0;
}

void SimulatedSynth::handleChannelMessage (const juce::uint8* data, int size)
{
    const int status = data[0] & 0xF0;
    const int ch = (data[0] & 0x0F) + 1;

    // System messages and those for other channels change no state here, though hear() still logs
    // them.
    if (data[0] >= 0xF0 || ch != channel)
        return;

    const int d1 = size > 1 ? data[1] & 0x7F : 0;
    const int d2 = size > 2 ? data[2] & 0x7F : 0;

    switch (status)
    {
        case 0x80: heard.notesOn[(size_t) d1] = false; break;
        // Velocity 0 counts as a release, as MIDI defines it.
        case 0x90: heard.notesOn[(size_t) d1] = d2 > 0; break;
        // Fourteen bits with the low seven first: 0 and 64 give 8192, the centre.
        case 0xE0: heard.pitchBend = d1 | (d2 << 7); break;

        case 0xB0:
            heard.controllers[(size_t) d1] = d2;
            if (d1 == 0)   heard.bankMsb = d2;
            if (d1 == 32)  heard.bankLsb = d2;
            break;

        case 0xC0:
        {
            // Program change 1-100 picks program 0-99 of the bank that
            // controller 32 chose; 0 counts as the first.
            const int number = heard.bankLsb * 100 + (d1 == 0 ? 0 : d1 - 1);
            if (number < programCount)
            {
                currentProgram = number;
                // Loading the program discards whatever was edited and not written.
                editBuffer = programs[(size_t) number];
            }
            break;
        }

        default:
            break;
    }
}

//==============================================================================
// Sending

std::vector<juce::uint8> SimulatedSynth::header (int function) const
{
    return { sysExStart, manufacturer, (juce::uint8) (0x30 + channel - 1),
             modelBytes[0], modelBytes[1], modelBytes[2], (juce::uint8) function };
}

std::vector<juce::uint8> SimulatedSynth::makeDump (int function, int number, const Record& record) const
{
    // The number matters only for a program dump; an edit buffer dump leaves it out.
    auto m = header (function);

    if (function == fnProgramDump)
    {
        m.push_back ((juce::uint8) (number & 0x7F));
        m.push_back ((juce::uint8) ((number >> 7) & 0x7F));
    }

    const auto packed = pack (record);
    m.insert (m.end(), packed.begin(), packed.end());

    // The fault is applied before the end byte goes on, so the message still ends properly: -1
    // turns 374 bytes into 373. The header is kept however much is cut, and added bytes are zeros.
    if (faults.dumpLengthChange < 0)
        m.resize ((size_t) juce::jmax (headerLength, (int) m.size() + faults.dumpLengthChange));
    else
        m.insert (m.end(), (size_t) faults.dumpLengthChange, (juce::uint8) 0);

    m.push_back (sysExEnd);
    return m;
}

// The caller holds the lock, which is not recursive, so whatever send() calls on this thread must
// not come back into a locking method.
void SimulatedSynth::transmit (const std::vector<juce::uint8>& bytes)
{
    const int piece = faults.splitPieceSize;

    // Only SysEx is split, and a piece size of 0 or less turns splitting off.
    if (piece <= 0 || (int) bytes.size() <= piece || bytes.front() != sysExStart)
    {
        toPlugin->send (bytes.data(), (int) bytes.size());
        return;
    }

    // With pieces of 100, a dump of 374 bytes leaves as 100, 100, 100 and 74.
    for (size_t at = 0; at < bytes.size(); at += (size_t) piece)
        toPlugin->send (bytes.data() + at, (int) std::min (bytes.size() - at, (size_t) piece));
}

void SimulatedSynth::sendIdentityReply()
{
    const std::lock_guard<std::mutex> sl (lock);
    // The locking and the sending are separate methods because handleSysEx() sends the same reply
    // with the lock already held. Called from here, the reply goes out even when the silent fault
    // is set.
    transmitIdentityReply();
}

void SimulatedSynth::transmitIdentityReply()
{
    // The foreign identity fault changes only the manufacturer byte; the rest of the reply stays
    // the same.
    std::vector<juce::uint8> m { sysExStart, universalNonRealTime, (juce::uint8) (channel - 1),
                                 generalInformation, identityReplyCode,
                                 faults.foreignIdentity ? foreignManufacturer : manufacturer,
                                 modelBytes[2], familySecondByte, memberBytes[0], memberBytes[1],
                                 version[0], version[1], version[2], version[3], sysExEnd };
    transmit (m);
}

void SimulatedSynth::turnKnob (int id, int value)
{
    const std::lock_guard<std::mutex> sl (lock);
    const auto a = addressOf (id);
    if (a.page < 0)
        return;

    // The synthesizer's own buffer changes before the message leaves, so a dump asked for in
    // answer already holds the new value. The message carries 21 bits, the buffer only the field's
    // width: 300 on a one-byte field is sent whole and kept as 44.
    applyParameter (a.page, a.index, value, false);
    transmit (parameterChange (channel, a.page, a.index, value));
}

void SimulatedSynth::playNote (int note, int velocity)
{
    const std::lock_guard<std::mutex> sl (lock);
    // Leaves the notesOn log alone, as that follows only what the plug-in sent.
    transmit ({ (juce::uint8) (0x90 + channel - 1), (juce::uint8) (note & 0x7F), (juce::uint8) (velocity & 0x7F) });
}

void SimulatedSynth::releaseNote (int note)
{
    const std::lock_guard<std::mutex> sl (lock);
    transmit ({ (juce::uint8) (0x80 + channel - 1), (juce::uint8) (note & 0x7F), 0x40 });
}

void SimulatedSynth::sendController (int controller, int value)
{
    const std::lock_guard<std::mutex> sl (lock);
    transmit ({ (juce::uint8) (0xB0 + channel - 1), (juce::uint8) (controller & 0x7F), (juce::uint8) (value & 0x7F) });
}

void SimulatedSynth::sendPitchBend (int value14)
{
    const std::lock_guard<std::mutex> sl (lock);
    // Takes 0 to 16383 with 8192 as the centre; higher bits are dropped.
    transmit ({ (juce::uint8) (0xE0 + channel - 1), (juce::uint8) (value14 & 0x7F), (juce::uint8) ((value14 >> 7) & 0x7F) });
}

void SimulatedSynth::sendCurrentProgramDump()
{
    const std::lock_guard<std::mutex> sl (lock);
    transmit (makeDump (fnCurrentDump, 0, editBuffer));
}

void SimulatedSynth::sendProgramDump (int number)
{
    const std::lock_guard<std::mutex> sl (lock);
    // The limit applies to the data only: a number past the end sends the last program's record
    // under the number given.
    transmit (makeDump (fnProgramDump, number + faults.dumpNumberOffset,
                        programs[(size_t) juce::jlimit (0, programCount - 1, number)]));
}

} // namespace karvex

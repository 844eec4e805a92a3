// A host's state stream of any shape, handed to each bundle's component through
// the VST3 interface as every host does: cut at every length, with framings
// whose lengths lie, and at random. Each is restored as far as it holds a
// state, or refused with nothing restored; the instance keeps working, and in
// the sanitizer builds nothing is reported.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include "HostStream.h"
#include "HostUnderTest.h"

#include <functional>
#include <iostream>
#include <memory>
#include <cstring>
#include <random>

namespace
{
using namespace hosttest;

//==============================================================================
// The component's state stream handed over through the VST3 interface itself,
// as every host does, so that the wrapper's answer is seen too.
using Steinberg::kResultFalse;
using Steinberg::kResultTrue;

// The stream's field positions count from its first byte. The length does not include the magic or
// itself, so a header ends at 8 plus this value.
constexpr int vstwHeaderLengthField = 4;               // big-endian, counts the bytes after it
constexpr int bankMagicField = vstwBlockSize;          // "CcnK"
// The two chunk positions count from the start of the chunk, so framingSize has to be added to
// reach them in a stream. They fit together as 24 + 300 x 316 = 94824.
constexpr int chunkProgramBankStart = 24;              // our chunk: header, the 300 programs,
constexpr int chunkEditBufferStart = 94824;            // then the edit buffer and the current program
constexpr int programRecordSize = 316;
// What JUCE puts around its private data: 8 zero bytes before it, then its size in 8 bytes and the
// identifier after it. The private data's own bytes are not counted.
constexpr int privateDataFraming = 8 + 8 + privateDataIdentifierSize;

// Overwrites 8 bytes in place, lowest byte first, and does not grow the block, so position + 8
// must lie within it. The value 0x0102 becomes 02 01 and six zeros.
void putLittleEndian64 (juce::MemoryBlock& b, size_t position, juce::uint64 v)
{
    for (size_t i = 0; i < 8; ++i)
        b[position + i] = (char) (v >> (8 * i));
}

juce::uint64 littleEndian64At (const juce::MemoryBlock& b, size_t position)
{
    return juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (b.getData()) + position);
}

// Holds a reference to the instance and a plain pointer to its component, so the instance must
// outlive this object. Check exists() before any restore or save, as neither tests the pointer.
class HostedComponent
{
public:
    explicit HostedComponent (juce::AudioPluginInstance& p) : plugin (p), component (hosttest::componentOf (p)) {}

    bool exists() const   { return component != nullptr; }

    // Hands over a new stream on each call and returns the component's answer unchecked, because a
    // refusal is often the expected result.
    Steinberg::tresult restore (const void* data, size_t size, bool streamTellsSize = true)
    {
        HostStream stream (data, size, streamTellsSize);
        return component->setState (&stream);
    }

    Steinberg::tresult restore (const juce::MemoryBlock& b, bool streamTellsSize = true)
    {
        return restore (b.getData(), b.getSize(), streamTellsSize);
    }

    juce::MemoryBlock save()
    {
        HostStream stream;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; after a failure the caller gets what was written so far.
        EXPECT_EQ (component->getState (&stream), Steinberg::kResultOk);
        return stream.written();
    }

    /** Still a working instance: a block processes, and its state saves and
        restores to itself. */
    void expectWorking()
    {
        // The block runs before the save, so a change it makes is already part of the state that
        // must come back unchanged. The instance is left holding that same state.
        process (plugin);
        const auto saved = save();
        EXPECT_EQ (restore (saved), kResultTrue);
        EXPECT_EQ (save(), saved);
    }

    juce::AudioPluginInstance& plugin;

private:
    Steinberg::Vst::IComponent* component = nullptr;
};

/** The stream with other private data after the chunk, every size in the
    framing agreeing with it. */
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& stream, const juce::MemoryBlock& privateData)
{
    // Keeps the framing and the whole chunk and drops the old private data, so the given stream
    // must be at least that long.
    juce::MemoryBlock out (stream.getData(), (size_t) (framingSize + stateChunkSize));
    juce::MemoryBlock trailer (8, true);
    trailer.append (privateData.getData(), privateData.getSize());
    trailer.append (juce::MemoryBlock (8, true).getData(), 8);
    // The size is filled in while its 8 bytes are still the last ones; after the identifier is
    // appended, this position would be wrong.
    putLittleEndian64 (trailer, trailer.getSize() - 8, privateData.getSize());
    trailer.append ("JUCEPrivateData", (size_t) privateDataIdentifierSize);
    out.append (trailer.getData(), trailer.getSize());
    // The bank's size leaves out its own first 8 bytes, magic and size, of a 160-byte header. Both
    // sizes include the trailer, since JUCE appends its private data to the plug-in's chunk.
    putBigEndian (out, bankByteSizeField, (juce::uint32) (160 - 8 + stateChunkSize + trailer.getSize()));
    putBigEndian (out, chunkSizeField, (juce::uint32) (stateChunkSize + trailer.getSize()));
    return out;
}

/** Private data whose counts lie, as JUCE's ValueTree format reads them. */
juce::MemoryBlock privateDataClaiming (bool anArray)
{
    juce::MemoryOutputStream out;
    out.write ("JUCEPrivateData", 16);              // the tree's type, with its 0
    // JUCE's compressed integer: the number of bytes, 4, then the value with its lowest byte
    // first, FF FF FF 7F, which is 0x7FFFFFFF.
    const char hugeCount[] = { 4, (char) 0xFF, (char) 0xFF, (char) 0xFF, 0x7F };

    if (! anArray)
    {
        // The data stops right after the count, so a reader that believes it finds not one
        // property.
        out.write (hugeCount, sizeof (hugeCount));  // 2^31 - 1 properties
        return out.getMemoryBlock();
    }

    out.writeCompressedInt (1);                     // one property,
    out.write ("Bypass", 7);
    // The value's length is honest, 1 type byte + 5 count bytes = 6; only the count inside the
    // array lies.
    out.writeCompressedInt (1 + (int) sizeof (hugeCount));
    out.writeByte (7);                              // an array
    out.write (hugeCount, sizeof (hugeCount));      // of 2^31 - 1 values
    // No children, which closes the tree, so that the array's count is the one thing wrong with
    // it.
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

// A VST3 preset file holding a component state, as some hosts hand over the
// whole file: "VST3", version, class id, the list's offset (little-endian),
// the state, then the list with its one "Comp" entry (offset and size).
constexpr int presetListOffsetField = 40;
// Magic 4, version 4, class id 32 and list offset 8 bytes make 48, where the state begins.
constexpr int presetHeaderSize = 48;

// Builds a preset that is right in every field; the tests then falsify single fields of it.
juce::MemoryBlock presetHolding (const juce::MemoryBlock& state)
{
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write ("0123456789ABCDEF0123456789ABCDEF", 32);
    // The list follows directly on the state, so its offset is 48 plus the state's size.
    out.writeInt64 ((juce::int64) (presetHeaderSize + state.getSize()));
    out.write (state.getData(), state.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (presetHeaderSize);
    out.writeInt64 ((juce::int64) state.getSize());
    return out.getMemoryBlock();
}

// The list is 28 bytes: 8 for its magic and entry count, 20 for the one entry (id 4, offset 8,
// size 8). These positions are counted back from the end, so they hold for an uncut preset with
// one entry and must be taken before any cut.
size_t presetListStart (const juce::MemoryBlock& preset)       { return preset.getSize() - 28; }
size_t presetEntryCountField (const juce::MemoryBlock& preset) { return presetListStart (preset) + 4; }
size_t presetCompOffsetField (const juce::MemoryBlock& preset) { return presetListStart (preset) + 12; }
size_t presetCompSizeField (const juce::MemoryBlock& preset)   { return presetListStart (preset) + 20; }

// The 4-byte counterpart of putLittleEndian64. Used on the 8-byte list offset it replaces the low
// half; the high half stays 0, as a preset here is far smaller than 4 GB.
void putLittleEndian32 (juce::MemoryBlock& b, size_t position, juce::uint32 v)
{
    for (size_t i = 0; i < 4; ++i)
        b[position + i] = (char) (v >> (8 * i));
}

/** One instance, two of its saved streams and what restoring the second
    leaves behind, whole or in part. */
class StateStreams : public ::testing::TestWithParam<const char*>
{
protected:
    // Leaves the instance holding before, which is where each test starts.
    void SetUp() override
    {
        ASSERT_TRUE (host.found()) << GetParam();
        plugin = host.instantiate();
        ASSERT_NE (plugin, nullptr);
        component = std::make_unique<HostedComponent> (*plugin);
        ASSERT_TRUE (component->exists());

        plugin->setCurrentProgram (7);
        process (*plugin);
        before = component->save();

        // Another current program and edit buffer, and a changed byte in the
        // Program Bank.
        plugin->setCurrentProgram (12);
        // The program change gets a block before the save, as the first one did, so that the
        // stream holds its effect.
        process (*plugin);
        other = component->save();
        // Flips the lowest bit of byte 3 in record 5, chunk position 24 + 5 x 316 + 3 = 1607, so
        // that a restored Program Bank can be told from the old one.
        other[(size_t) (framingSize + chunkProgramBankStart + 5 * programRecordSize + 3)] ^= 1;

        ASSERT_EQ (component->restore (other), kResultTrue);
        // What the tests expect is the state saved after restoring other, not other itself, so a
        // difference that a restore makes on the way is not taken for a failure.
        otherRestored = component->save();
        ASSERT_EQ (component->restore (before), kResultTrue);
        ASSERT_EQ (component->save(), before);

        // The Program Bank alone restored from the other stream.
        bankOnly = before;
        // Copies the 94824 - 24 = 94800 bytes of the 300 records; chunk header, edit buffer,
        // current program and private data stay those of before.
        bankOnly.copyFrom (static_cast<const char*> (otherRestored.getData()) + framingSize + chunkProgramBankStart,
                           framingSize + chunkProgramBankStart, (size_t) (chunkEditBufferStart - chunkProgramBankStart));

        // The three outcomes must differ from each other, or a wrong restore could pass for the
        // expected one.
        ASSERT_NE (otherRestored, before);
        ASSERT_NE (bankOnly, before);
        ASSERT_NE (bankOnly, otherRestored);
    }

    // Names the outcome that a saved state matches, so that failures print a few words and not the
    // bytes of the whole state.
    std::string describe (const juce::MemoryBlock& state) const
    {
        return state == before ? "unchanged" : state == bankOnly ? "Program Bank restored"
             : state == otherRestored ? "all restored" : "something else";
    }

    // Members are destroyed in reverse order: the component goes before the plug-in it refers to,
    // and the plug-in before its host.
    Host host { GetParam() };
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostedComponent> component;
    juce::MemoryBlock before, other, otherRestored, bankOnly;
};

//==============================================================================
// Random streams: random bytes, real streams cut anywhere, and real streams and
// presets with their fields overwritten by telling values.
juce::MemoryBlock randomStream (std::mt19937& rng, const juce::MemoryBlock& saved)
{
    // A number from 0 to n - 1, and 0 for an empty range, where the remainder would divide by
    // zero.
    const auto below = [&] (size_t n) { return n == 0 ? (size_t) 0 : (size_t) rng() % n; };
    // Values at which a length check tends to go wrong: zero, the signed and unsigned limits, the
    // size that just fits and one more. Small and fully random numbers fill up the rest.
    const auto telling = [&] (size_t fitting) -> juce::uint32
    {
        switch (rng() % 8)
        {
            case 0:  return 0;
            case 1:  return 0xFFFFFFFFu;
            case 2:  return 0x80000000u;
            case 3:  return 0x7FFFFFFFu;
            case 4:  return (juce::uint32) (fitting + 1);
            case 5:  return (juce::uint32) fitting;
            case 6:  return (juce::uint32) below (400);
            default: return (juce::uint32) rng();
        }
    };
    // Cuts one stream in four, half of those anywhere, full length included, and half within the
    // first 400 bytes, where the framing is. Without that share hardly a cut would fall there.
    const auto cutMaybe = [&] (juce::MemoryBlock b)
    {
        if (rng() % 4 == 0)
            b.setSize (rng() % 2 == 0 ? below (b.getSize() + 1) : below (juce::jmin (b.getSize(), (size_t) 400)));
        return b;
    };

    const auto size = saved.getSize();

    switch (rng() % 6)
    {
        case 0:     // random bytes, mostly short
            return randomBytes (rng, rng() % 2 == 0 ? below (400) : below (size + 1000));

        case 1:     // random bytes behind a framing's magic
        {
            // At least 4 bytes long, so the magic copied over the start always has room.
            auto b = randomBytes (rng, 4 + below (rng() % 2 == 0 ? 400 : size));
            static const char* magics[] = { "VstW", "CcnK", "VST3" };
            b.copyFrom (magics[rng() % 3], 0, 4);
            return b;
        }

        case 2:     // a real stream cut anywhere
            // Half the cuts fall inside the framing or up to 400 bytes behind it, the rest over
            // the whole length.
            return juce::MemoryBlock (saved.getData(), rng() % 2 == 0 ? below (framingSize + 400) : below (size + 1));

        case 3:     // a real stream with its framing fields overwritten
        {
            auto b = saved;
            // Needed below to aim at a byte inside the private data; the size stands at a fixed
            // distance from the stream's end.
            auto privateDataSize = (size_t) littleEndian64At (saved, size - (size_t) privateDataSizeFromEnd);

            if (rng() % 4 == 0)
            {
                // New private data of 0 to 63 bytes, with the remembered size kept in step. Size 0
                // still works below: below (0) is 0, which picks the last of the zero bytes in
                // front.
                privateDataSize = below (64);
                b = withPrivateData (saved, randomBytes (rng, privateDataSize));
            }

            // Measured after the possible exchange of the private data, which changes the length
            // and with it the position of the trailer's size.
            const auto n = b.getSize();
            const auto trailerSizeField = n - (size_t) privateDataSizeFromEnd;

            // Overwrites one to three fields: if below (3) gives 2, k starts at 3 and the body
            // runs for 2, 1 and 0. The same field may be hit twice.
            for (int k = 1 + (int) below (3); --k >= 0;)
            {
                switch (rng() % 8)
                {
                    case 0:  putBigEndian (b, vstwHeaderLengthField, telling (n - 8)); break;
                    // One of the first eight 4-byte words of the bank header, its magic included.
                    case 1:  putBigEndian (b, bankMagicField + 4 * (int) below (8), telling (n)); break;
                    case 2:  putBigEndian (b, bankByteSizeField, telling (n - vstwBlockSize - 8)); break;
                    case 3:  putBigEndian (b, chunkSizeField, telling (n - framingSize)); break;
                    // The fitting size here is private data that takes up the whole chunk; a byte
                    // more would reach back into the framing.
                    case 4:  putLittleEndian64 (b, trailerSizeField, rng() % 2 == 0 ? telling (n - framingSize - privateDataFraming)
                                                                                   : ((juce::uint64) rng() << 32 | rng())); break;
                    case 5:  b[trailerSizeField - 1 - below (privateDataSize)] = (char) rng(); break;
                    case 6:  b[n - 1 - below ((size_t) privateDataIdentifierSize)] = (char) rng(); break;
                    // Stops 4 bytes before the end, so that the whole word fits.
                    default: putBigEndian (b, (int) below (n - 4), (juce::uint32) rng()); break;
                }
            }
            // Cut last: the writes above need positions near the end of the uncut stream.
            return cutMaybe (b);
        }

        case 4:     // a preset around a real stream, its fields overwritten
        {
            auto b = presetHolding (saved);
            const auto fitting = b.getSize();
            for (int n = 1 + (int) below (2); --n >= 0;)
            {
                switch (rng() % 4)
                {
                    // The list's magic and count take 8 bytes, so the end minus 8 is the last
                    // offset at which they still fit.
                    case 0:  putLittleEndian32 (b, presetListOffsetField, telling (fitting - 8)); break;
                    case 1:  putLittleEndian32 (b, presetEntryCountField (b), telling (1)); break;
                    case 2:  putLittleEndian64 (b, presetCompOffsetField (b), rng() % 2 == 0 ? telling (presetHeaderSize) : ((juce::uint64) rng() << 32 | rng())); break;
                    default: putLittleEndian64 (b, presetCompSizeField (b), rng() % 2 == 0 ? telling (size) : ((juce::uint64) rng() << 32 | rng())); break;
                }
            }
            return cutMaybe (b);
        }

        default:    // a real stream with random bytes changed anywhere
        {
            // One to 32 writes at random positions, so both framing and contents can be hit,
            // though the chunk is by far the larger target.
            auto b = saved;
            for (int n = 1 + (int) below (32); --n >= 0;)
                b[below (size)] = (char) rng();
            return cutMaybe (b);
        }
    }
}

// Unset or empty gives the fallback. Text that does not start with a number reads as 0, which for
// the stream count means that no stream runs.
int environmentNumber (const char* name, int fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isNotEmpty() ? text.getIntValue() : fallback;
}
} // namespace

//==============================================================================
TEST_P (StateStreams, EveryLengthOfASavedStreamRestoresWhatItHoldsOrIsRefused)
{
    // Cut inside the framing: refused, nothing restored (0 bytes: nothing to
    // read; 1 to 3: no framing, the bytes reach the plug-in, which ignores so
    // few). Cut inside the chunk: below the edit buffer nothing changes, then
    // the Program Bank alone is restored; a whole chunk restores everything.
    // JUCE's private data is taken off wherever the bytes end with its
    // identifier, and a cut just after the name the private data begins with
    // ends that way too.
    const auto* bytes = static_cast<const char*> (other.getData());

    // Works out how many bytes of a cut stream should reach the plug-in. After the cut mentioned
    // above, the 8 bytes before the identifier are the zeros in front of the private data, so the
    // size reads as 0 and only the framing comes off: the plug-in gets its chunk less 8 bytes.
    const auto chunkHandedOn = [&] (size_t length) -> size_t
    {
        if (length <= (size_t) framingSize)
            return 0;

        auto chunkLength = length - (size_t) framingSize;
        if (chunkLength >= (size_t) (privateDataFraming)
             && std::memcmp (bytes + length - privateDataIdentifierSize, "JUCEPrivateData", (size_t) privateDataIdentifierSize) == 0)
            chunkLength -= (size_t) privateDataFraming + juce::ByteOrder::littleEndianInt64 (bytes + length - privateDataSizeFromEnd);

        return chunkLength;
    };

    // The state is looked at after every length where something may change,
    // and at a stride in between: a wrong restore there would still show at
    // the next look.
    const auto looked = [] (size_t length)
    {
        // Saving after every length would be slow with a chunk this large. Looked at one by one
        // are the lengths up to 400 bytes past the framing and those from 400 bytes before the
        // edit buffer to the end; in between, each 61st.
        return length < (size_t) (framingSize + 400) || length >= (size_t) (framingSize + chunkEditBufferStart - 400) || length % 61 == 0;
    };

    // Counts all mismatches but prints the first ten, since one wrong limit could otherwise report
    // tens of thousands of lengths.
    int mismatches = 0;

    for (size_t length = 0; length <= other.getSize(); ++length)
    {
        // A stream of exactly framingSize bytes is accepted: its framing is complete and the chunk
        // in it empty.
        const bool refused = length == 0 || (length >= 4 && length < (size_t) framingSize);
        const auto chunkLength = chunkHandedOn (length);
        // The limits apply to the bytes handed on, not to the stream's length: below 94824 nothing
        // is restored, from there the Program Bank, from bankChunkSize everything.
        const auto& expected = chunkLength < (size_t) chunkEditBufferStart ? before
                             : chunkLength < (size_t) bankChunkSize ? bankOnly : otherRestored;

        // Even lengths come from a stream that tells its size, odd ones from one that does not.
        // The answer is checked at every length, also where the state is not looked at.
        const auto result = component->restore (bytes, length, length % 2 == 0);

        if (result != (refused ? kResultFalse : kResultTrue))
            if (++mismatches <= 10)
                ADD_FAILURE() << "stream cut to " << length << " bytes: answered " << result;

        if (! looked (length))
            continue;

        const auto now = component->save();

        if (now != expected)
            if (++mismatches <= 10)
                ADD_FAILURE() << "stream cut to " << length << " bytes (or one shortly before): " << describe (now)
                              << ", expected " << describe (expected);

        // Back to the starting state after a change, so that one restore, expected or not, does
        // not colour the next look.
        if (now != before)
            component->restore (before);
    }

    EXPECT_EQ (mismatches, 0);
    component->expectWorking();
}

TEST_P (StateStreams, LyingFramingsAreRefusedOrRestoreOnlyWhatIsInside)
{
    // Unchanged differs from refused in the answer alone: the component accepts the stream, yet
    // the state stays as it was.
    enum class Outcome { refused, allRestored, unchanged };

    const auto size = other.getSize();
    // The bytes from the start of the chunk to the end of the stream, private data included.
    const auto afterBankHeader = size - (size_t) framingSize;
    const auto trailerSizeField = size - (size_t) privateDataSizeFromEnd;
    const auto preset = presetHolding (other);

    struct Lie
    {
        const char* what;
        // A function, so that a row's stream of some 95000 bytes is built when its turn comes and
        // not for all rows at once.
        std::function<juce::MemoryBlock()> stream;
        Outcome outcome;
    };

    // Returns a maker that changes one big-endian field of other. It must capture by value,
    // because field and value are gone by the time the table calls it.
    const auto framed = [&] (int field, juce::uint32 value)
    {
        return [=] { auto b = other; putBigEndian (b, field, value); return b; };
    };
    const auto trailerSays = [&] (juce::uint64 value)
    {
        return [=] { auto b = other; putLittleEndian64 (b, trailerSizeField, value); return b; };
    };
    // The flag wide selects an 8-byte or a 4-byte write. The list offset 0xFFFFFFF0 is -16 to a
    // reader of 32 bits and nearly 4 GB to one of 64; the entry offset ~15 is 2^64 - 16, so adding
    // the entry's size wraps past zero.
    const auto presetWith = [&] (size_t field, juce::uint64 value, bool wide)
    {
        return [=] { auto b = preset; wide ? putLittleEndian64 (b, field, value) : putLittleEndian32 (b, field, (juce::uint32) value); return b; };
    };

    // Bank and chunk sizes with the top bit set are refused, while those merely too large restore
    // everything. A VstW length of size - 8 ends exactly at the stream's end, leaving no room for
    // a bank. Private data may claim at most what the chunk holds: at that limit the plug-in is
    // left with an empty chunk and keeps its state, and one byte more is refused.
    const std::vector<Lie> lies {
        { "VstW header length 0",                   framed (vstwHeaderLengthField, 0),                               Outcome::refused },
        { "VstW header length 4",                   framed (vstwHeaderLengthField, 4),                               Outcome::refused },
        { "VstW header length -1",                  framed (vstwHeaderLengthField, 0xFFFFFFFFu),                     Outcome::refused },
        { "VstW header length -8",                  framed (vstwHeaderLengthField, 0xFFFFFFF8u),                     Outcome::refused },
        { "VstW header length -2^31",               framed (vstwHeaderLengthField, 0x80000000u),                     Outcome::refused },
        { "VstW header length 2^31 - 1",            framed (vstwHeaderLengthField, 0x7FFFFFFFu),                     Outcome::refused },
        { "VstW header reaching the end",           framed (vstwHeaderLengthField, (juce::uint32) (size - 8)),       Outcome::refused },
        { "VstW header past the end",               framed (vstwHeaderLengthField, (juce::uint32) (size - 7)),       Outcome::refused },
        { "no CcnK after the header",               framed (bankMagicField, 0x58636E4Bu),                            Outcome::refused },
        { "CcnK bank size -1",                      framed (bankByteSizeField, 0xFFFFFFFFu),                         Outcome::refused },
        { "CcnK bank size -2^31",                   framed (bankByteSizeField, 0x80000000u),                         Outcome::refused },
        { "CcnK bank size 2^31 - 1",                framed (bankByteSizeField, 0x7FFFFFFFu),                         Outcome::allRestored },
        { "CcnK bank size past the end",            framed (bankByteSizeField, (juce::uint32) (size - 16 - 8 + 1)),  Outcome::allRestored },
        { "FBCh chunk size -1",                     framed (chunkSizeField, 0xFFFFFFFFu),                            Outcome::refused },
        { "FBCh chunk size -2^31",                  framed (chunkSizeField, 0x80000000u),                            Outcome::refused },
        { "FBCh chunk size 2^31 - 1",               framed (chunkSizeField, 0x7FFFFFFFu),                            Outcome::allRestored },
        { "FBCh chunk size past the end",           framed (chunkSizeField, (juce::uint32) afterBankHeader + 1),     Outcome::allRestored },
        { "FBCh chunk size without private data",   framed (chunkSizeField, (juce::uint32) bankChunkSize),           Outcome::allRestored },
        { "private data size 0",                    trailerSays (0),                                                 Outcome::allRestored },
        { "private data size -1",                   trailerSays (~(juce::uint64) 0),                                 Outcome::refused },
        { "private data size -2^63",                trailerSays ((juce::uint64) 1 << 63),                            Outcome::refused },
        { "private data size 2^63 - 1",             trailerSays (~(juce::uint64) 0 >> 1),                            Outcome::refused },
        { "private data size past the start",       trailerSays (afterBankHeader - (size_t) privateDataFraming + 1), Outcome::refused },
        { "private data the whole chunk",           trailerSays (afterBankHeader - (size_t) privateDataFraming),     Outcome::unchanged },
        { "private data claiming 2^31 properties",  [&] { return withPrivateData (other, privateDataClaiming (false)); }, Outcome::allRestored },
        { "private data claiming 2^31 values",      [&] { return withPrivateData (other, privateDataClaiming (true)); },  Outcome::allRestored },
        { "preset",                                 [&] { return preset; },                                          Outcome::allRestored },
        { "preset shorter than its header",         [&] { return juce::MemoryBlock (preset.getData(), (size_t) presetHeaderSize - 1); }, Outcome::refused },
        { "preset list offset past the end",        presetWith (presetListOffsetField, preset.getSize() + 100, false),  Outcome::refused },
        { "preset list offset at the end",          presetWith (presetListOffsetField, preset.getSize(), false),        Outcome::refused },
        { "preset list header past the end",        presetWith (presetListOffsetField, preset.getSize() - 7, false),    Outcome::refused },
        { "preset list offset negative",            presetWith (presetListOffsetField, 0xFFFFFFF0u, false),             Outcome::refused },
        { "preset of 2^31 entries, the first ours", presetWith (presetEntryCountField (preset), 0x7FFFFFFFu, false),    Outcome::allRestored },
        { "preset of no entries",                   presetWith (presetEntryCountField (preset), 0, false),              Outcome::refused },
        { "preset entry past the end",              presetWith (presetCompSizeField (preset), preset.getSize(), true),  Outcome::refused },
        { "preset entry wrapping around",           presetWith (presetCompOffsetField (preset), ~(juce::uint64) 15, true), Outcome::refused },
    };

    for (const auto& lie : lies)
    {
        SCOPED_TRACE (lie.what);
        const auto stream = lie.stream();

        // A lie must have the same outcome whether or not the stream tells its size.
        for (bool streamTellsSize : { true, false })
        {
            const auto result = component->restore (stream, streamTellsSize);
            // Saved before expectWorking, whose block and restore must not come between the stream
            // and the check of what it left.
            const auto now = component->save();

            EXPECT_EQ (result, lie.outcome == Outcome::refused ? kResultFalse : kResultTrue);
            EXPECT_EQ (describe (now), describe (lie.outcome == Outcome::allRestored ? otherRestored : before));

            component->expectWorking();
            // The next pass compares with before again, so the test stops if the instance cannot
            // be brought back to it.
            ASSERT_EQ (component->restore (before), kResultTrue);
        }
    }
}

TEST_P (StateStreams, BypassSavedInThePrivateDataRestores)
{
    juce::AudioProcessorParameter* bypass = nullptr;
    // Bypass is the wrapper's own parameter and comes after the plug-in's, so it is looked up by
    // name and not by a fixed index.
    for (auto* p : plugin->getParameters())
        if (p->getName (64) == "Bypass")
            bypass = p;
    ASSERT_NE (bypass, nullptr);

    bypass->setValue (1.0f);
    // Gives the bypass a block to arrive in before the state is saved.
    process (*plugin);
    const auto bypassed = component->save();
    // If bypass made no difference to the saved bytes, the comparisons below would prove nothing.
    ASSERT_NE (bypassed, before);

    // First back to the state without bypass, so that the second restore really has to switch it
    // on.
    ASSERT_EQ (component->restore (before), kResultTrue);
    EXPECT_EQ (component->save(), before);
    ASSERT_EQ (component->restore (bypassed), kResultTrue);
    EXPECT_EQ (component->save(), bypassed);
}

// KARVEX_STATE_STREAMS sets how many streams (per bundle), KARVEX_STATE_STREAM_SEED
// the seed, to replay a run.
TEST_P (StateStreams, RandomStreamsAreRestoredOrRefused)
{
    const auto count = environmentNumber ("KARVEX_STATE_STREAMS", 3000);
    // A fixed default seed gives every run the same streams; the seed is printed and recorded for
    // a replay.
    const auto seed = (juce::uint32) environmentNumber ("KARVEX_STATE_STREAM_SEED", 20261213);
    std::cout << "[   streams  ] " << count << " random streams, seed " << seed << std::endl;
    RecordProperty ("seed", (int) seed);

    // One generator makes all the choices in turn, so adding or removing a draw anywhere changes
    // all later streams of a known seed.
    std::mt19937 rng (seed);
    // Here the instance is not reset between streams: a refused one must leave what the last
    // accepted one left, not before.
    auto current = before;
    int refused = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto stream = randomStream (rng, rng() % 2 == 0 ? other : before);
        const auto result = component->restore (stream, rng() % 2 == 0);
        const auto now = component->save();

        // Any other answer, such as an error code of the interface, counts as a failure.
        ASSERT_TRUE (result == kResultTrue || result == kResultFalse) << "stream " << i << ", seed " << seed;

        if (result == kResultFalse)
        {
            ++refused;
            ASSERT_EQ (now, current) << "stream " << i << " was refused but changed the state, seed " << seed;
        }

        // An accepted random stream may leave any state, so it is not judged but becomes the
        // reference for the next refusal.
        current = now;

        // A block now and then, after streams 255, 511 and so on, shows that the instance still
        // plays with what it was given. It may change the state, so the reference is saved anew.
        if (i % 256 == 255)
        {
            process (*plugin, i);
            current = component->save();
        }
    }

    std::cout << "[   streams  ] " << refused << " refused, " << count - refused << " restored" << std::endl;
    component->expectWorking();
}

// The names go by position, so they must keep the order of the two values.
INSTANTIATE_TEST_SUITE_P (Bundles, StateStreams, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& testInfo) { return std::string (testInfo.index == 0 ? "Instrument" : "Control"); });

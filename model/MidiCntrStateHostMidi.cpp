// The MIDI that meets on the audio thread: the host's MIDI played to the
// synthesizer (instrument build), and the synthesizer's notes written into
// the host's MIDI output (both builds).
#include "model/MidiCntrState.h"

#include "base/Rounding.h"

namespace karvex
{

namespace
{
    constexpr int noteOn = 0x90;
    constexpr int noteOff = 0x80;
    constexpr int controlChange = 0xB0;
    constexpr int programChange = 0xC0;
    constexpr int pitchWheel = 0xE0;
    constexpr int firstSystemStatus = 0xF0;
    constexpr int bankSelectLsb = 32;
    constexpr int modulationWheel = 1;
    constexpr int programsPerBank = 100;

    // Room for the notes that can pile up between two blocks, so the MIDI
    // input thread seldom grows the buffer while it holds the lock.
    constexpr size_t reservedHostNoteBytes = 4096;

    // Positions in hostMidiOut count milliseconds from its origin; well before
    // they could overflow, the origin moves up to the oldest waiting note.
    constexpr int originShiftThreshold = 1 << 24;

    int typeOf (const juce::uint8* data) noexcept      { return data[0] & 0xF0; }
    int channelOf (const juce::uint8* data) noexcept   { return (data[0] & 0x0F) + 1; }

    bool isChannelMessage (const juce::uint8* data, int size) noexcept
    {
        return size >= 2 && data[0] >= 0x80 && data[0] < firstSystemStatus;
    }

    /** The working-bank program a host program change selects: program p of
        the bank the host chose with controller 32 (program change 0 selecting
        the bank's first), or -1 past the bank's 300 programs. */
    int programIndexOf (int bank, int program) noexcept
    {
        const int index = bank * programsPerBank + (program == 0 ? 0 : program - 1);
        return index >= 0 && index < Bank_Program::programCount ? index : -1;
    }

    /** The model's side of one host message, given as raw bytes so that the
        audio thread never builds a juce::MidiMessage (which allocates for a
        long SysEx message). */
    void handleHostBytes (MidiCntrState& model, const juce::uint8* data, int size, HostMidiSink* relay)
    {
        if (data == nullptr || ! isChannelMessage (data, size))
            return;

        const int channel = channelOf (data);

        const auto post = [&model, relay] (EventCode::Code code)
        {
            if (relay != nullptr)
                relay->pushEvent (code);
            else
                model.postEvent (code);
        };

        switch (typeOf (data))
        {
            case controlChange:
                if (size < 3)
                    return;

                if (data[1] == bankSelectLsb)
                    model.bankNumber = data[2] & 0x7F;
                else if (data[1] == modulationWheel)
                    post (EventCode::controller (channel, modulationWheel, data[2] & 0x7F));
                return;

            case programChange:
            {
                const int index = programIndexOf (model.bankNumber, data[1] & 0x7F);

                if (index < 0)
                    return;

                if (relay != nullptr)
                    relay->pushProgramSelection (index);
                else
                    model.selectProgram (index, true, true);
                return;
            }

            case noteOn:
                if (size < 3)
                    return;

                if (data[2] > 0)
                    post (EventCode::noteOn (channel, data[1] & 0x7F, data[2] & 0x7F));
                else
                    post (EventCode::noteOff (channel, data[1] & 0x7F));
                return;

            case noteOff:
                post (EventCode::noteOff (channel, data[1] & 0x7F));
                return;

            case pitchWheel:
                if (size >= 3)
                    post (EventCode::pitchBend (channel, (data[2] & 0x7F) * 128 + (data[1] & 0x7F)));
                return;

            default:
                return;
        }
    }
}

//==============================================================================
// The host's MIDI (instrument build)

void MidiCntrState::forwardHostMidi (juce::MidiBuffer& hostMidi, int numSamples, int rate, HostMidiSink* relay)
{
    const bool sending = isOutputOpen();
    const int delay = juce::jmax (0, getLatencyDelay());
    const double msPerSample = 1000.0 / (rate > 0 ? (double) rate : 1000.0);

    // One start time for the whole block, so its events keep their spacing.
    const double blockStart = juce::Time::getMillisecondCounterHiRes() + delay;

    for (const auto metadata : hostMidi)
    {
        const auto* data = metadata.data;
        const int size = metadata.numBytes;

        if (data == nullptr || size <= 0)
            continue;

        const int type = typeOf (data);

        if (size >= 2 && (type == noteOn || type == noteOff))
            heldNotes[(size_t) (data[1] & 0x7F)] = (type == noteOn && size >= 3 && data[2] > 0) ? 1 : 0;

        // The bank number and program changes reach the synthesizer as the
        // bank select and program change of the program they select.
        const bool handledOnly = data[0] < firstSystemStatus
                                 && (type == programChange || (type == controlChange && size >= 2 && data[1] == bankSelectLsb));

        if (sending && ! handledOnly)
        {
            const int position = juce::jmax (0, metadata.samplePosition);

            if (relay != nullptr)
                relay->pushMessage (data, size, blockStart + msPerSample * position);
            else if (ports != nullptr)
                ports->sendEventAt (metadata.getMessage(), position, delay, (double) rate);
        }

        handleHostBytes (*this, data, size, relay);
    }

    // The host's MIDI does not pass through the plug-in.
    hostMidi.clear();
    writeSynthNotesToHost (hostMidi, numSamples);
}

void MidiCntrState::handleHostMessage (const juce::MidiMessage& message, HostMidiSink* relay)
{
    handleHostBytes (*this, message.getRawData(), message.getRawDataSize(), relay);
}

//==============================================================================
// The synthesizer's channel messages (MIDI input thread)

void MidiCntrState::handleSynthMessage (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    if (data == nullptr || ! isChannelMessage (data, size) || size < 3)
        return;

    switch (typeOf (data))
    {
        case noteOn:
        case noteOff:
            queueNoteForHost (data, size, juce::Time::getMillisecondCounter());
            return;

        case controlChange:
        {
            const int controller = data[1] & 0x7F;
            const int value = data[2] & 0x7F;

            if (controller == bankSelectLsb)
            {
                bankNumber = value;
                return;
            }

            queueHostValue (ParameterTable::idFirstController + controller, value);

            if (controller == modulationWheel)
                postEvent (EventCode::controller (midiChannel, modulationWheel, value));
            return;
        }

        case pitchWheel:
        {
            const int bend = (data[2] & 0x7F) * 128 + (data[1] & 0x7F);
            queueHostValue (ParameterTable::idPitchBend, bend);
            postEvent (EventCode::pitchBend (midiChannel, bend));
            return;
        }

        default:
            return;
    }
}

//==============================================================================
// The synthesizer's notes for the host (both builds)

void MidiCntrState::queueNoteForHost (const juce::uint8* data, int size, juce::uint32 arrivalMs)
{
    if (data == nullptr || size <= 0)
        return;

    const juce::ScopedLock sl (lock);

    if (hostMidiOut.isEmpty())
        hostMidiOutOrigin = arrivalMs;

    // Counted from the origin in wrapping arithmetic, and never before the
    // last waiting note: the notes keep the order in which they arrived.
    const auto sinceOrigin = (juce::int32) (arrivalMs - hostMidiOutOrigin);
    const int last = hostMidiOut.isEmpty() ? 0 : hostMidiOut.getLastEventTime();
    const int position = juce::jmax (last, (int) sinceOrigin);

    hostMidiOut.addEvent (data, size, position);

    // A host that has stopped calling the audio callback must not make the
    // list grow: keep only what arrived within the last half second.
    const int oldestKept = position - hostNoteLifetimeMs;

    if (oldestKept > 0)
        hostMidiOut.clear (0, oldestKept);

    const int first = hostMidiOut.getFirstEventTime();

    if (first > originShiftThreshold)
    {
        juce::MidiBuffer shifted;
        shifted.ensureSize (reservedHostNoteBytes);

        for (const auto metadata : hostMidiOut)
            shifted.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - first);

        hostMidiOut.swapWith (shifted);
        hostMidiOutOrigin += (juce::uint32) first;
    }
}

int MidiCntrState::hostNotePosition (juce::int64 t, juce::int64 first, juce::int64 last, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0;

    const double span = (double) (last - first + 1);
    const double position = span > 0 ? (double) numSamples / span * (double) (t - first) : 0.0;

    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples - 1, Rounding::roundHalfEven (position));
}

bool MidiCntrState::writeSynthNotesToHost (juce::MidiBuffer& hostMidi, int numSamples)
{
    // A block without samples has no place for a note: keep them all.
    if (numSamples <= 0)
        return false;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    if (hostMidiOut.isEmpty())
        return true;

    const juce::int64 first = hostMidiOut.getFirstEventTime();
    const juce::int64 last = hostMidiOut.getLastEventTime();

    for (const auto metadata : hostMidiOut)
        hostMidi.addEvent (metadata.data, metadata.numBytes, hostNotePosition (metadata.samplePosition, first, last, numSamples));

    hostMidiOut.clear();
    return true;
}

void MidiCntrState::writeQueuedMidiToHost (juce::MidiBuffer& hostMidi, int numSamples)
{
    hostMidi.clear();
    writeSynthNotesToHost (hostMidi, numSamples);
}

void MidiCntrState::resetHostMidi()
{
    const juce::ScopedLock sl (lock);
    heldNotes.fill (0);

    // A waiting note off ends a note the host may already have: it stays for
    // the next block, or the host's recording and whatever it drives would
    // hold that note for ever. Waiting note ons are dropped.
    juce::MidiBuffer noteOffs;
    noteOffs.ensureSize (reservedHostNoteBytes);

    for (const auto metadata : hostMidiOut)
        if (isNoteOff (metadata.data, metadata.numBytes))
            noteOffs.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    hostMidiOut.swapWith (noteOffs);
}

bool MidiCntrState::isNoteOff (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size < 3)
        return false;

    const auto status = data[0] & 0xF0;
    return status == 0x80 || (status == 0x90 && data[2] == 0);
}

} // namespace karvex

/*
 * Turns the computer keyboard into a MIDI keyboard: letter keys start notes, and other keys step
 * the octave and velocity or send note-offs for everything. state.keyDownFlags holds, for each
 * letter, the channel and note it started, so that a release ends that very note even if the
 * octave or channel changed meanwhile. Presses come in through playComputerKey(); releases are
 * found by calling releaseComputerKeyNotes(), which polls the keys. Notes and wheel moves leave
 * through state.ports, and no MIDI is sent while it is null.
 */
#include "ui/keyboard/ComputerKeys.h"

#include "midi/MIDI_PORTS_Control.h"
#include "model/MidiCntrState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

namespace
{
    // The letters in note order, C to B.
    constexpr const char* noteLetters = "ZSXDCVGBHNJM";

    // Channel in the high byte, note + 1 in the low byte: channel 2, note 60 is 0x023D. The added
    // 1 keeps note 0 on channel 0 apart from 0, which means that no note is held.
    constexpr juce::uint16 makeEntry (int channel, int note) noexcept
    {
        return (juce::uint16) ((channel << 8) | (note + 1));
    }

    constexpr int noteOf (juce::uint16 entry) noexcept     { return (entry & 0xFF) - 1; }
    constexpr int channelOf (juce::uint16 entry) noexcept  { return entry >> 8; }

    int baseNoteOf (const MidiCntrState& state)
    {
        // Read as signed, because stepping down can leave a negative base: 5 becomes -7, is stored
        // as 0xF9 and reads back as -7.
        return (juce::int8) state.getSettingByte (SettingsBlock::keyboardOctaveByte);
    }

    int velocityOf (const MidiCntrState& state)
    {
        return (juce::int8) state.getSettingByte (SettingsBlock::keyboardVelocityByte);
    }

    /** The velocity a computer key plays at: a note-on of velocity 0 is a
        note-off, so a played key sounds at 1 at least (a settings file may
        hold 0); a byte with bit 7 set plays at 127. */
    int playedVelocityOf (const MidiCntrState& state)
    {
        const int v = state.getSettingByte (SettingsBlock::keyboardVelocityByte) & 0xFF;
        return (v & 0x80) != 0 ? 127 : juce::jmax (1, v);
    }

    constexpr int velocityStep = 5;
}

bool playComputerKey (MidiCntrState& state, juce::juce_wchar character)
{
    // Same order as noteLetters, so the index found is also the note's offset from the base.
    const juce::String letters ("zsxdcvgbhnjm");
    const int k = letters.indexOfChar (character);

    if (k >= 0)
        return playComputerNote (state, k);

    switch (character)
    {
        case 'o': case 'p':
            stepKeyboardOctave (state, character);
            return true;

        case 'u': case 'i':
            stepKeyboardVelocity (state, character);
            return true;

        case '@':
        {
            const int channel = state.midiChannel;

            for (auto& entry : state.keyDownFlags)
            {
                // The loop further down covers only the current channel, so notes held on other
                // channels are ended one by one here.
                if (entry != 0 && channelOf (entry) != channel)
                    sendKeyboardNoteOff (state, channelOf (entry), noteOf (entry));

                entry = 0;
            }

            for (int note = 0; note < 128; ++note)
                sendKeyboardNoteOff (state, channel, note);

            return true;
        }

        default:
            return false;
    }
}

bool playComputerNote (MidiCntrState& state, int k)
{
    if (k < 0 || k > 11)
        return false;

    const int note = k + baseNoteOf (state);

    // A settings file may hold any base note: nothing outside the MIDI range is
    // recorded or sent.
    if (note < 0 || note > 127)
        return false;

    // Indexed by the capital letter's code, which is also how releaseComputerKeyNotes() finds the
    // notes to end.
    auto& entry = state.keyDownFlags[(size_t) noteLetters[k]];

    // The key still holds a note: key repeat must not start it again.
    if (entry != 0)
        return false;

    const int channel = state.midiChannel;
    const int velocity = playedVelocityOf (state);
    entry = makeEntry (juce::jlimit (0, 255, channel), note);
    sendKeyboardNoteOn (state, channel, note, velocity);

    state.setKeyStatusText ("Play Chn: " + juce::String (channel) + " Key: " + noteNameText (note)
                            + " Vel: " + juce::String (velocity));
    return true;
}

juce::String noteNameText (int note)
{
    // Octaves count from 0 here, so note 60 is C5, while stepKeyboardOctave() subtracts 2 and
    // shows base 60 as octave 3.
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int n = juce::jmax (0, note);
    return juce::String (names[n % 12]) + juce::String (n / 12);
}

void stepKeyboardOctave (MidiCntrState& state, juce::juce_wchar character)
{
    int base = baseNoteOf (state);

    // From a multiple of 12 the highest base reached is 120; there only the first eight keys, up
    // to note 127, still play.
    if (character == 'o' && base > 0)
        base -= 12;
    else if (character == 'p' && base < 115)
        base += 12;

    state.setSettingByte (SettingsBlock::keyboardOctaveByte, base & 0xFF);
    state.setKeyStatusText ("Octave " + juce::String (base / 12 - 2));
    state.postEvent (EventCode::make (EventCode::OctaveChanged));
}

void stepKeyboardVelocity (MidiCntrState& state, juce::juce_wchar character)
{
    // From 100, 'u' gives 95, while 5 stays 5. The last step up starts at 121 and gives 126,
    // within the MIDI range.
    int velocity = velocityOf (state);

    // Stepping down stops above 0: the lowest step plays, however softly.
    if (character == 'u' && velocity > velocityStep)
        velocity -= velocityStep;
    else if (character == 'i' && velocity < 122)
        velocity += velocityStep;

    state.setSettingByte (SettingsBlock::keyboardVelocityByte, velocity & 0xFF);
    state.setKeyStatusText ("Note Velocity: " + juce::String (velocity));
    state.postEvent (EventCode::make (EventCode::VelocityChanged));
}

bool releaseComputerKeyNotes (MidiCntrState& state, const KeyStateFunction& isKeyDown)
{
    // Only starting a note depends on the option: a note that sounds ends
    // even when the option went off meanwhile.
    if (state.getSettingByte (SettingsBlock::computerKeysByte) == 1)
        state.setKeyStatusText ({});

    bool released = false;

    for (int k = 0; k < 12; ++k)
    {
        const int code = noteLetters[k];
        auto& entry = state.keyDownFlags[(size_t) code];

        if (entry == 0)
            continue;

        const bool down = isKeyDown ? isKeyDown (code) : juce::KeyPress::isKeyCurrentlyDown (code);

        if (! down)
        {
            const auto held = entry;
            entry = 0;
            sendKeyboardNoteOff (state, channelOf (held), noteOf (held));
            released = true;
        }
    }

    return released;
}

// Ends the held notes without asking whether their keys are still down, unlike
// releaseComputerKeyNotes().
void releaseAllComputerKeyNotes (MidiCntrState& state)
{
    for (auto& entry : state.keyDownFlags)
    {
        if (entry != 0)
        {
            const auto held = entry;
            entry = 0;
            sendKeyboardNoteOff (state, channelOf (held), noteOf (held));
        }
    }
}

int countComputerKeyNotes (const MidiCntrState& state)
{
    int n = 0;

    for (auto entry : state.keyDownFlags)
        n += entry != 0 ? 1 : 0;

    return n;
}

void sendKeyboardNoteOn (MidiCntrState& state, int channel, int note, int velocity)
{
    // Without ports playComputerNote() still records the key, and its release clears the entry as
    // usual.
    if (state.ports != nullptr)
        state.ports->sendNoteOn (channel, note, velocity);
}

void sendKeyboardNoteOff (MidiCntrState& state, int channel, int note)
{
    if (state.ports != nullptr)
        state.ports->sendNoteOff (channel, note);
}

void sendPitchWheel (MidiCntrState& state, int channel, int value)
{
    // Queued even without ports; only the MIDI message depends on them.
    state.queueHostValue (1266, value);

    if (state.ports != nullptr)
        state.ports->sendPitchBend (channel, value);
}

void sendModWheel (MidiCntrState& state, int channel, int value)
{
    state.queueHostValue (1011, value);

    if (state.ports != nullptr)
        state.ports->sendControlChange (channel, 1, value);
}

} // namespace karvex

#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace karvex
{

class MidiCntrState;

/** Playing the synthesizer from the computer keyboard, and the senders that the
    keyboard panel's keys and wheels use. Message thread.

    Each letter key that starts a note records in MidiCntrState::keyDownFlags
    (indexed by its upper-case key code) the note and channel it started, so its
    release ends that note whatever the base note, the channel or the option
    became in between. */

/** Whether a key (by JUCE key code) is down now; the display's answer by default. */
using KeyStateFunction = std::function<bool (int keyCode)>;

/** z s x d c v g b h n j m: notes 0-11 above the base note; o / p: octave down /
    up; u / i: velocity down / up; the at sign: every note off. False for any other
    character, or when nothing was played. */
bool playComputerKey (MidiCntrState& state, juce::juce_wchar character);

/** Starts note k (0-11) above the base note (settings byte 221, signed) at the
    velocity of byte 222 on the model's channel. False when the note lies outside
    0-127 or its key already holds a note. */
bool playComputerNote (MidiCntrState& state, int k);

/** "C5" for 60, "C#0" for 1. */
juce::String noteNameText (int note);

/** 'o' or 'p': the base note 12 lower (while above 0) or higher (while below
    115); sets "Octave n" and posts OctaveChanged, also when nothing changed. */
void stepKeyboardOctave (MidiCntrState& state, juce::juce_wchar character);

/** 'u' or 'i': the velocity 5 lower (while above 5, so it never reaches 0) or higher (while below 122);
    sets "Note Velocity: n" and posts VelocityChanged. */
void stepKeyboardVelocity (MidiCntrState& state, juce::juce_wchar character);

/** Ends the note of every letter key that holds one and is no longer down.
    True when any was released. */
bool releaseComputerKeyNotes (MidiCntrState& state, const KeyStateFunction& isKeyDown = {});

/** Ends every note the computer keys still hold, each on its own note and
    channel, and clears the entries: called by whoever stops getting the keys. */
void releaseAllComputerKeyNotes (MidiCntrState& state);

/** The notes the computer keys hold now (for the letters' key codes). */
int countComputerKeyNotes (const MidiCntrState& state);

/** Senders onto the synthesizer's output port; nothing when the model has no
    port object. The port object refuses channels and notes out of range. */
void sendKeyboardNoteOn (MidiCntrState& state, int channel, int note, int velocity);
void sendKeyboardNoteOff (MidiCntrState& state, int channel, int note);

/** Queue the value for the host (1266 pitch bend, 1011 modulation), then send
    pitch bend value / controller 1. */
void sendPitchWheel (MidiCntrState& state, int channel, int value);
void sendModWheel (MidiCntrState& state, int channel, int value);

} // namespace karvex

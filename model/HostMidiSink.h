#pragma once

#include "model/EventCode.h"

#include <juce_core/juce_core.h>

namespace karvex
{

/** Where the model hands what the host's MIDI asks for when the audio thread
    must not do it itself: the messages bound for the synthesizer, the events
    for the editor and program selections. The processor's audio-thread relay
    implements it; without one the model sends, posts and selects at once.

    Called on the audio thread only: an implementation copies and returns,
    never waits, allocates or takes a lock. False when the item was dropped. */
class HostMidiSink
{
public:
    virtual ~HostMidiSink() = default;

    /** A complete MIDI message to leave at dueTime
        (juce::Time::getMillisecondCounterHiRes units). */
    virtual bool pushMessage (const juce::uint8* data, int size, double dueTime) noexcept = 0;

    /** An event code to post on the model. */
    virtual bool pushEvent (EventCode::Code code) noexcept = 0;

    /** A program of the working bank to select, sent to the synthesizer and
        reported to the host, as a program change from the host does. */
    virtual bool pushProgramSelection (int index) noexcept = 0;
};

} // namespace karvex

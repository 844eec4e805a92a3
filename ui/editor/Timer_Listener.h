#pragma once

#include <juce_events/juce_events.h>

namespace karvex
{

/** Told by a timer source that its time has come, with a code. Nothing in
    the plug-in calls it yet; the main window implements it. */
class Timer_Listener
{
public:
    virtual ~Timer_Listener() = default;
    virtual void timerListenerCallback (juce::ChangeBroadcaster* source, int code) = 0;
};

} // namespace karvex

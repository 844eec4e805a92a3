#include "WindowManagerWatch.h"

#include <unistd.h>

namespace karvex::test
{

WindowManagersOfThisProcess WindowManagersOfThisProcess::now()
{
    WindowManagersOfThisProcess found;
    const auto self = juce::String ((int) getpid());

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();

        if (! name.containsOnly ("0123456789"))
            continue;

        // pid (comm) state ppid ... utime stime: the fields after the name,
        // which may itself hold spaces and brackets, from its last bracket on.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto command = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        fields.removeEmptyStrings();

        // setpriv runs the window manager in its own place (support/WindowManager.h).
        if ((command != "twm" && command != "openbox" && command != "setpriv") || fields.size() < 13 || fields[1] != self)
            continue;

        // An ended one waits to be reaped as a zombie.
        if (fields[0] == "Z" || fields[0] == "X")
            continue;

        found.running = true;
        found.processorTicks += (std::uint64_t) fields[11].getLargeIntValue() + (std::uint64_t) fields[12].getLargeIntValue();
    }

    return found;
}

bool WindowManagerWatch::gaveUp()
{
    const auto managers = WindowManagersOfThisProcess::now();
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (! managers.running)
        return true;

    if (lastTicks != managers.processorTicks)
    {
        lastTicks = managers.processorTicks;
        lastChange = now;
        return false;
    }

    return now - lastChange > idleMs;
}

} // namespace karvex::test

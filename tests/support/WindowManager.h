#pragma once

// A reparenting window manager on the test's display for as long as the
// object lives, where one is installed: under it each window sits in a frame
// with a title bar, as under the window managers musicians use, and a place
// read back from the window is no longer the place the window asked for.
//
// twm runs with the system's settings (its menus, colours and bindings, as a
// user of it has them), but places new windows itself (RandomPlacement) and
// never grabs the server (NoGrabServer): its default interactive placement
// would hold the server until a click that never comes. It moves a window
// the user drags by its title bar as it goes (OpaqueMove): an outline drawn
// instead holds the server for the whole drag, and the pointer events that
// would end it could never come. It refuses to start
// where the server lacks its fonts, so its fonts are "fixed" (xfonts-base);
// and it ends at once when another window manager runs, which then does the
// same job.
//
// Openbox runs with its system settings as they are, without a session
// manager: it maps a new window in a frame of its own making and moves the
// frame to its place a moment later, and it hands the keyboard focus on by
// its own rules when the focused window goes.

#include <juce_core/juce_core.h>

namespace karvex::test
{

class ScopedWindowManager
{
public:
    enum class Kind { twm, openbox };

    explicit ScopedWindowManager (Kind kind = Kind::twm)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return;

        if (kind == Kind::openbox)
        {
            const juce::File openbox ("/usr/bin/openbox");

            if (openbox.existsAsFile())
                running = process.start (withTheTest ({ openbox.getFullPathName(), "--sm-disable" }), 0);

            return;
        }

        const juce::File twm ("/usr/bin/twm");

        if (! twm.existsAsFile())
            return;

        juce::String rc = juce::File ("/etc/X11/twm/system.twmrc").loadFileAsString();
        rc << "\nRandomPlacement\nNoGrabServer\nOpaqueMove\n";

        for (auto* f : { "TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont" })
            rc << f << " \"fixed\"\n";

        if (! rcFile.getFile().replaceWithText (rc))
            return;

        running = process.start (withTheTest ({ twm.getFullPathName(), "-f", rcFile.getFile().getFullPathName() }), 0);
    }

    ~ScopedWindowManager()
    {
        if (running && process.isRunning())
        {
            process.kill();
            process.waitForProcessToFinish (10000);
        }
    }

    /** False where the window manager is not installed or could not be started. */
    bool started() const noexcept    { return running; }

private:
    /** The command, made to end with the test's process, also when a crash
        ends it before the destructor runs (setpriv's parent-death signal):
        a window manager left running on a display would go on framing the
        next tests' windows there, one more than they started. */
    static juce::StringArray withTheTest (juce::StringArray command)
    {
        const juce::File setpriv ("/usr/bin/setpriv");

        if (! setpriv.existsAsFile())
            return command;

        juce::StringArray wrapped { setpriv.getFullPathName(), "--pdeathsig", "KILL", "--" };
        wrapped.addArray (command);
        return wrapped;
    }

    juce::TemporaryFile rcFile { ".twmrc" };
    juce::ChildProcess process;
    bool running = false;
};

} // namespace karvex::test

#include "OwnScreen.h"

#include "DisplayAtoms.h"
#include "WindowPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace karvex::test
{

namespace
{
/** The X server of the process's screen, ended with the process: after
    main, once JUCE has closed its connection (a server gone under an open
    connection ends the process). */
struct ScreenServer
{
    ~ScreenServer()
    {
        if (server.isRunning())
            server.kill();
    }

    juce::ChildProcess server;
    int width = 0, height = 0;
};

// The connection that made the window manager's atoms, open for as long as
// the server runs, as the first connection of the process is
// (prepareDisplayAtoms): held where nothing frees it, so that it is still
// reachable, not a leak, when the process ends.
void* volatile atomsConnection = nullptr;

// Set in the environment of a process started to run one test alone.
constexpr const char* ownProcessVariable = "KARVEX_TEST_IN_PROCESS_OF_ITS_OWN";

std::unique_ptr<ScreenServer>& processScreen()
{
    static std::unique_ptr<ScreenServer> screen;
    return screen;
}
} // namespace

bool useScreenOfSize (int width, int height)
{
    auto& screen = processScreen();

    if (screen != nullptr)
        return screen->width == width && screen->height == height;

    // JUCE is on a display already: the process keeps it.
    if (isConnectedToDisplay())
        return false;

    const juce::File xvfb ("/usr/bin/Xvfb"), setpriv ("/usr/bin/setpriv");

    if (! xvfb.existsAsFile())
        return false;

    // The server picks a free display number itself and writes it once it
    // takes connections. It goes with this process even when a crash ends
    // the process before its end (setpriv's parent-death signal).
    juce::StringArray command;

    if (setpriv.existsAsFile())
        command.addArray ({ setpriv.getFullPathName(), "--pdeathsig", "KILL", "--" });

    command.addArray ({ xvfb.getFullPathName(), "-displayfd", "1", "-noreset", "-nolisten", "tcp",
                        "-screen", "0", juce::String (width) + "x" + juce::String (height) + "x24" });

    auto started = std::make_unique<ScreenServer>();
    started->width = width;
    started->height = height;

    if (! started->server.start (command, juce::ChildProcess::wantStdOut))
        return false;

    // Read up to the end of the line: the read waits as long as the server
    // starts, and ends at once when it ends without a display.
    juce::String number;

    for (char c = 0; started->server.readProcessOutput (&c, 1) == 1 && c != '\n';)
        number += juce::String::charToString (c);

    if (! number.containsOnly ("0123456789") || number.isEmpty())
        return false;

    ::setenv ("DISPLAY", (":" + number).toRawUTF8(), 1);

    // The atoms JUCE needs of a window manager, whichever runs here.
    atomsConnection = detail::internWindowManagerAtoms (false);
    screen = std::move (started);
    return atomsConnection != nullptr;
}

bool passesInProcessOfItsOwn()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();

    // A process started for the test that still has no screen for it fails
    // it, rather than starting another.
    if (test == nullptr || juce::SystemStats::getEnvironmentVariable (ownProcessVariable, {}).isNotEmpty())
        return false;

    ::setenv (ownProcessVariable, "1", 1);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;

    const bool started = child.start (juce::StringArray { self.getFullPathName(),
                                                          juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() });
    ::unsetenv (ownProcessVariable);

    if (! started)
        return false;

    const auto output = child.readAllProcessOutput();
    std::cout << output << std::flush;

    // A process that died of a signal has no exit code: gtest's own last
    // word is the proof that the test ran and passed.
    child.waitForProcessToFinish (-1);
    return child.getExitCode() == 0 && output.contains ("[  PASSED  ] 1 test");
}

} // namespace karvex::test

// The focus tests open their windows on a display of their own when the test
// scripts start one (KARVEX_FOCUS_DISPLAY): there no window of another test
// program takes the keyboard focus from theirs. Set before main, so before
// JUCE connects to the display.
#include <cstdlib>

namespace
{
const bool focusTestsOnTheirOwnDisplay = []
{
    if (const char* display = std::getenv ("KARVEX_FOCUS_DISPLAY"); display != nullptr && *display != 0)
        return setenv ("DISPLAY", display, 1) == 0;

    return false;
}();
} // namespace

#pragma once

// A component on the display in a window of its own, as a host shows the
// plug-in's editor: no title bar, the window sized to the component.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex
{

/** Shows content in a new window at a place of the screen, in front; with
    the keyboard focus when takeFocus. The content is not owned. */
inline std::unique_ptr<juce::DocumentWindow> showInHostWindow (juce::Component& content, juce::Point<int> at, bool takeFocus,
                                                               const juce::String& title = "Karvex")
{
    auto window = std::make_unique<juce::DocumentWindow> (title, juce::Colours::black, 0);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarHeight (0);
    window->setContentNonOwned (&content, true);
    window->setTopLeftPosition (at);
    window->setVisible (true);
    window->toFront (takeFocus);
    return window;
}

/** Waits until the window system gave the peer's window the keys. It gives
    them a little after the window asked, and a window not mapped yet cannot
    take them: the window asks again while it waits. False when they never
    came. Message thread. */
inline bool waitUntilWindowHasKeys (juce::ComponentPeer& peer)
{
    return runMessageLoopUntil ([&peer]
    {
        if (peer.isFocused())
            return true;

        peer.grabFocus();
        return false;
    });
}

} // namespace karvex

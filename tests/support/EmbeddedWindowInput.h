#pragma once

// The user's mouse and keys on a window that a plug-in put inside a host's
// window: a hosted bundle's editor is another copy of JUCE in the process,
// out of reach of the host's components, so what the user does there goes
// to its X window, as the window system delivers it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace karvex
{

/** The innermost X window inside the host's window top (0 when there is
    none): the plug-in's own window, where a JUCE-based host embeds it.
    Message thread. */
juce::pointer_sized_uint embeddedWindowIn (juce::Component& top);

/** Gives the window the window system's keyboard focus, as a click on it
    does in a host, and waits until the server says it has it. False when it
    never came. Message thread. */
bool giveEmbeddedWindowTheKeys (juce::pointer_sized_uint window);

/** A press and release of the left button at a point of the window (its
    own pixels). Message thread. */
void clickEmbeddedWindow (juce::pointer_sized_uint window, juce::Point<int> at);

/** A press and release of a key (an X keysym, such as 0xff54 for Down) on
    the window. Message thread. */
void pressKeyOnEmbeddedWindow (juce::pointer_sized_uint window, unsigned long keysym);

/** The window's size as the window system has it; empty when it has none. */
juce::Rectangle<int> embeddedWindowArea (juce::pointer_sized_uint window);

/** The windows of the display's top level that are mapped now: a popup menu
    is one of them while it is up. Message thread. */
std::vector<juce::pointer_sized_uint> shownTopLevelWindows();

} // namespace karvex

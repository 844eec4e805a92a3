#pragma once

// A component on the display in a window of its own, as a host shows the
// plug-in's editor: no title bar, the window sized to the component.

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

} // namespace karvex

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

/** A plug-in window as a VST3 host on Linux holds it: the host's own
    top-level window at a place of the screen, and the content's window a
    child of it in the window system, as the wrapper makes it
    (addToDesktop with the host's window as the parent). The content's
    top-level component is then the content itself. The content is not
    owned; it leaves the window system with this. */
class EmbeddingHostWindow
{
public:
    EmbeddingHostWindow (juce::Component& content, juce::Point<int> at)
        : embedded (&content)
    {
        hostWindow.setBounds (at.x, at.y, content.getWidth(), content.getHeight());
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);

        content.setTopLeftPosition (0, 0);
        content.addToDesktop (0, hostWindow.getWindowHandle());
        content.setVisible (true);
    }

    ~EmbeddingHostWindow()
    {
        if (auto* c = embedded.getComponent())
            c->removeFromDesktop();
    }

    juce::Component hostWindow;

private:
    juce::Component::SafePointer<juce::Component> embedded;

    JUCE_DECLARE_NON_COPYABLE (EmbeddingHostWindow)
};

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

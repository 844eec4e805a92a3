#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** What the library manager window's tool zones do to the window: minimise
    (zone 120), switch full screen (121), hide (122). The main window calls
    it; tests put in one that records the calls, since without a window
    manager the first two change nothing that can be seen. */
class WindowToolActions
{
public:
    virtual ~WindowToolActions() = default;
    virtual void minimise() = 0;
    virtual void toggleFullScreen() = 0;
    virtual void hide() = 0;
};

/** The actions on a real document window; nothing once it is gone. */
class DocumentWindowTools : public WindowToolActions
{
public:
    explicit DocumentWindowTools (juce::DocumentWindow& w) : window (&w) {}

    void minimise() override
    {
        if (window != nullptr)
            window->setMinimised (true);
    }

    void toggleFullScreen() override
    {
        if (window != nullptr)
            window->setFullScreen (! window->isFullScreen());
    }

    void hide() override
    {
        if (window != nullptr)
            window->setVisible (false);
    }

private:
    juce::Component::SafePointer<juce::DocumentWindow> window;
};

} // namespace karvex

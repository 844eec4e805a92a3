#pragma once

#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class LibBut;

/** Told about presses on a librarian button and the mouse entering and
    leaving it. */
class LibButListener
{
public:
    virtual ~LibButListener() = default;
    virtual void libButClicked (LibBut* button, int id) = 0;
    virtual void libButEntered (LibBut*, int) {}
    virtual void libButExited (LibBut*, int) {}
};

/** The text button of the library manager, its pages and its prompts: a
    skin body with an end cap and a caption. Any mouse button reports a click
    at the press; there is no pressed look and no disabled state (owners hide
    buttons instead). */
class LibBut : public juce::Component
{
public:
    LibBut (const juce::String& caption, int id, float fontHeight);
    ~LibBut() override;

    /** Registers a listener once; there is no removal. */
    void addListener (LibButListener* listener)     { listeners.add (listener); }

    void setCaption (const juce::String& text);

    void paint (juce::Graphics& g) override        { drawButton (g); }
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The body picture drawn 100 x 24 at the left whatever the width, the
        end cap at the right edge, the caption centred. */
    void drawButton (juce::Graphics& g);

    static constexpr juce::uint32 captionColour = 0xfff7f7f7;

    juce::String helpText;
    juce::String caption;
    const int buttonId;
    float fontHeight;

    const WidgetListenerList<LibButListener>& getListeners() const noexcept   { return listeners; }

private:
    WidgetListenerList<LibButListener> listeners;
    juce::Image bodyImage, capImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};

/** The help line of the manager and its pages: plain 15-high text in
    0xffcebdbd, centred left, not editable, 400 x 24. */
std::unique_ptr<juce::Label> makeHelpLabel();

} // namespace karvex

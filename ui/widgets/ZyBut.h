#pragma once

#include "ui/widgets/FaceButton.h"
#include "ui/widgets/ListenerList.h"


namespace karvex
{

/** The codes a ZyBut reports to its ZyButListeners. */
struct ZyButCode
{
    static constexpr int Pressed = 1215;    // the mouse went down on the button
    static constexpr int Released = 1216;   // the mouse was released inside after a press on it
};

/** Told of a coded button's press and of its release inside. */
class ZyButListener
{
public:
    virtual ~ZyButListener() = default;

    /** code is ZyButCode::Pressed or ZyButCode::Released. The release is the
        button's last step: the first registered listener may delete the
        button from there; nobody may from the press. */
    virtual void zyButChanged (int code, int buttonId) = 0;
};

/** The second push button of the toolkit: the plain face of ZysBut, lighter
    (only the upper half of the gradient is shown), no tooltip, no toggle
    style. It reports a press and a release inside to its ZyButListeners, and
    a release inside also as a change message, sent before the release code.
    The message box listens through the interface, the library's category
    filter through change messages. */
class ZyBut : public FaceButton,
              public juce::ChangeBroadcaster
{
public:
    ZyBut (const juce::String& caption, int buttonId);
    ~ZyBut() override;

    /** Stores the bounds, takes the face for this height and resets the
        caption to black (white while pressed) at 12 pixels; moves the
        component there unless apply is false. */
    void setButtonBounds (int x, int y, int width, int height, bool apply = true)
    {
        FaceButton::setButtonBounds (x, y, width, height, apply);
    }

    /** Registers a listener once; there is no removal. */
    void addListener (ZyButListener* listener);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    WidgetListenerList<ZyButListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZyBut)
};

} // namespace karvex

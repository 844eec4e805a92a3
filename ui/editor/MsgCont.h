#pragma once

#include "ui/widgets/ListenerList.h"
#include "ui/widgets/ZyBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** Told which button of a message box was released on. */
class msgListener
{
public:
    virtual ~msgListener() = default;

    /** buttonId 1201 OK, 1202 CANCEL. The release is the box's last step: the
        first registered listener may delete the box from here. */
    virtual void msgButtonClicked (int messageKind, int buttonId) = 0;
};

/** The message box: one line of text and OK in a 460 x 100 box centred over
    the whole window (the owner keeps it the window's size), modal while
    shown. A longer text is wrapped and the box grows down to show it whole;
    in a window narrower than the box the box is as wide as there is room.
    It never closes itself: its listener deletes it. */
class MsgCont : public juce::Component,
                public ZyButListener
{
public:
    /** Builds, shows and makes modal a box for a window of width x height. */
    MsgCont (const juce::String& text, int width, int height);
    ~MsgCont() override;

    void addListener (msgListener* listener);

    /** Only a release inside a button counts. */
    void zyButChanged (int code, int buttonId) override;

    void paint (juce::Graphics& g) override;

    /** The box stays centred when the window it covers changes size. */
    void resized() override;

    static constexpr int okButtonId = 1201, cancelButtonId = 1202;
    static constexpr int defaultBoxWidth = 460, defaultBoxHeight = 100;

    // The least room left between the box and the window's sides.
    static constexpr int windowMargin = 6;

    WidgetListenerList<msgListener> listeners;
    bool isModal = true;
    juce::Label* messageLabel = nullptr;
    int boxX = 0, boxHeight = 100, boxY = 0, boxWidth = 460;
    int messageKind = 0;
    ZyBut* cancelButton = nullptr;
    ZyBut* okButton = nullptr;

private:
    /** Sizes and centres the box for the text in a window of that size and
        places the label and the buttons in it. */
    void layOutBox (int width, int height);

    JUCE_DECLARE_NON_COPYABLE (MsgCont)
};

} // namespace karvex

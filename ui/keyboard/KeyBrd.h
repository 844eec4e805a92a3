#pragma once

#include "ui/keyboard/KeyPlayClass.h"
#include "ui/keyboard/PianoPad.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class MidiCntrState;

/** x of a note on the octave strip, unscaled: 25 pixels per octave. */
int noteToStripX (int note);

/** The note under x of the octave strip, unscaled. */
int stripXToNote (float p);

/** The velocity bar: dragged by its left part, it sets settings byte 222. */
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState* state);

    /** Limited to 0-127; a change writes byte 222 and repaints the bar. */
    void setVelocity (int v);
    void setScale (float s)   { scale = s; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    MidiCntrState* state;
    int baseX = 35, baseY = 38, baseHeight = 120, baseWidth = 70;
    bool dragging = false;
    float scale = 1.0f;
    int velocity = -1;
    juce::Image labelImage;
};

/** The pitch wheel (springs back to 64) or the modulation wheel. Moved by the
    user, it queues its value for the host and sends it to the synthesizer. */
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    WheelCnt (MidiCntrState* state, int startValue, bool isPitch);

    /** fromUser false (a model event) moves the wheel and sends nothing. */
    void setValue (int v, bool fromUser);
    void setScale (float s)              { scale = s; }
    void setBasePosition (int x)         { baseX = (float) x; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    MidiCntrState* state;
    float scale = 1.0f;
    float value = 0.0f;
    float frameFactor = 34.0f / 127.0f;
    int frame = 0;
    float minimum = 0.0f, maximum = 127.0f;
    bool isPitch = false;
    float baseX = 0.0f, baseY = 45.0f, baseWidth = 31.0f, baseHeight = 112.0f;
    juce::Image wheelImage;   // loaded at the first paint
    int mouseDownY = 0, mouseDownValue = 0;
    bool lastFromUser = false;
};

/** Which part of the note range the piano covers; a click sets the base note. */
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit OctaveKeyClass (MidiCntrState* state);

    /** Rounded down to a multiple of 12 in 0-72. */
    void setBaseNote (int note);
    void setScale (float s)   { scale = s; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    MidiCntrState* state;
    float scale = 0.7f;
    int baseNote = 0;
    int keyCount = 65;
    juce::Image stripImage;

private:
    void pick (int x);
};

/** The keyboard panel at the window's foot: the title bar with the connection
    status, the velocity bar, the wheels, the octave strip, the piano and the
    key-play strip. Moved up and down by its title bar. */
class KeyBrd : public juce::Component,
               public KeyPlayListener,
               public juce::ChangeListener,
               public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (MidiCntrState* model);
    ~KeyBrd() override;

    /** A scale above 1 keeps the previous one; an unchanged width changes
        nothing else. */
    void applyScale (float scale, int top, int width, int height);

    void setStatusText (const juce::String& text);

    /** From the window's velocity and octave events. */
    void setVelocity (int velocity);
    void setBaseNote (int note);

    /** Ends every note the panel holds: the piano's keys that are down and
        the computer keys' notes. */
    void releaseHeldKeys();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void visibilityChanged() override;

    // KeyPlayListener
    bool keyCommand (int, int, bool, bool, bool, bool) override   { return false; }
    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int x, int y) override;
    void keyPlayMouseDrag (int x, int y) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    static constexpr int statusStripHeight = 20;
    static constexpr int rightEdgeMargin = 60;
    static constexpr int highestTop = 100;

    MidiCntrState* model;
    KeyPlayClass keyPlayStrip;
    float scale = 1.0f;
    OctaveKeyClass octaveStrip;
    WheelCnt modWheel, pitchWheel;
    juce::String statusText { "OFF-LINE" };
    VelIndClass velocityIndicator;
    int lastWidth = -1;
    PianoPad piano;
    juce::Image wheelWellImage, titleBarImage;
    int grabY = 0;
    bool moving = false;


private:
    void startMove (int y, bool always);
    void dragMove (int x, int y, bool fromStrip);
    void endMove();

    JUCE_DECLARE_NON_COPYABLE (KeyBrd)
};

} // namespace karvex

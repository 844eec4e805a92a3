#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class MidiCntrState;

/** The keyboard panel at the window's foot: a status strip (the connection
    text), the wheels and the keys. While the keyboard is hidden only the
    status strip shows. For now it draws the strip and the keys, and keeps
    what the main window hands it: the status text, the wheel positions, the
    velocity and the octave. */
class KeyBrd : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (MidiCntrState* model);
    ~KeyBrd() override;

    /** A wheel as the window moves it; fromUser false sends nothing out. */
    struct Wheel
    {
        void setValue (int v, bool fromUser)   { value = v; lastFromUser = fromUser; ++moves; }

        int value = -1;
        bool lastFromUser = false;
        int moves = 0;
    };

    /** Places the panel at (0, top) with the width and height, scaled; a zero
        width keeps the previous place (the window has no width yet). */
    void applyScale (float scale, int top, int width, int height);

    void setStatusText (const juce::String& text);
    void setVelocity (int velocity);
    void setBaseNote (int note);

    void paint (juce::Graphics& g) override;

    static constexpr int statusStripHeight = 20;

    MidiCntrState* model;
    Wheel modWheel, pitchWheel;
    juce::String statusText;
    int velocity = 0, baseNote = 0;
    float scale = 1.0f;
    juce::StringArray calls;

private:
    JUCE_DECLARE_NON_COPYABLE (KeyBrd)
};

} // namespace karvex

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace karvex
{

class KarvexAudioProcessor;

/** The program finder: an overlay that finds a program of the working bank
    by the start of its name (Alt + letters) or, in its second mode, by its
    number (Alt + digits), and makes it the current program. It never deletes
    itself: it asks to be closed with a change message (Esc, Return after a
    selection, a click) and its owner removes it. Message thread only. */
class ContainerClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    ContainerClass (KarvexAudioProcessor* processor, bool isTransparent);
    ~ContainerClass() override;

    enum SearchMode { byName = 0, byNumber = 1 };

    /** Name search, with the index of the working bank built anew and the
        keyboard focus taken. */
    void startNameSearch();

    /** The entries of nameIndex whose start equals text, case-blind; the
        typed text takes the case of the first match. */
    void search (const juce::String& text);

    /** Number search: the number field shows the typed number and the name
        field that program's name. */
    void setNumber();

    /** Up (-1) and Down (+1) through the matches, or through the numbers. */
    void moveSelection (int delta);

    /** Each program's name without trailing spaces followed by its index in
        four digits, sorted without regard to case. */
    void buildNameIndex();

    /** What a key adds to the typed text: a letter in lower case, a digit or
        a punctuation key (shifted as on a US keyboard), a number-pad digit;
        empty for the space bar and every other key. */
    static juce::String keyText (const juce::KeyPress& key);

    /** The bank label of a program index: "FACTORY 001-100: 5" and so on. */
    static juce::String bankLabel (int index);

    /** Covers a window of that size; in a window too narrow for the prompt,
        the bank labels and the category column it shows them scaled down. */
    void fitToWindow (int width, int height);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override              { sendChangeMessage(); }
    void mouseDoubleClick (const juce::MouseEvent&) override       { sendChangeMessage(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    /** Modal for its own window only: another window of the plug-in (the
        library manager's) stays the user's to click, type in and close while
        the finder is open. */
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    /** Computer-key playing: a Shift key with playing switched on plays the
        key code + 32 as a computer key, and every key-state change releases
        the computer keys no longer down. Both answer whether the key was
        used; a test may put its own functions here instead. */
    std::function<bool (int code)> playKey;
    std::function<bool (bool isKeyDown)> releaseKeys;

    static constexpr int lastProgram = 299;

    // The prompt, the bank labels, the names and the categories, centred.
    static constexpr int contentWidth = 1000, contentHeight = 240;
    static constexpr juce::uint32 defaultBackground = 0xcc000000;

    KarvexAudioProcessor* processor;
    int selectedMatch = 0;
    juce::String typedText;
    int searchMode = byName;
    juce::StringArray nameIndex;
    juce::StringArray matches;
    juce::Colour backgroundColour { defaultBackground };
    juce::TextEditor numberField { "keynum" };
    juce::TextEditor nameField { "search" };

private:
    /** Selects the program the number field names; false when it names none
        of 0-299. */
    bool selectNumberedProgram();
    void repaintList();
    int categoryOf (int program) const;
    juce::String programName (int program) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainerClass)
};

} // namespace karvex

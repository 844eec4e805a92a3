#pragma once

#include "librarian/LibBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** Told which button of a text prompt was pressed, with the request id and
    value its owner gave the prompt. */
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;
    virtual void textMsgOk (int requestId, int value) = 0;
    virtual void textMsgNo (int requestId, int value) = 0;
    virtual void textMsgCancel (int requestId, int value) = 0;
};

/** The lines a prompt's message takes at a width: whole words while they fit,
    and a word wider than a line cut where the line ends. */
juce::StringArray wrapPromptMessage (const juce::String& text, const juce::Font& font, float width);

/** The prompt a page lays over itself to ask a question or a name: a message,
    an optional text field, an optional category box and up to three buttons
    OK, NO and Cancel. A message too long for one line (a file's name and why
    it was refused) wraps and pushes the rest down; a button shown alone is
    centred. It never closes itself and never changes the model: the owner
    reads editor and category, then dismisses it. */
class TextInputCont : public juce::Component,
                      public LibButListener,
                      public juce::ChangeBroadcaster
{
public:
    explicit TextInputCont (KarvexAudioProcessor* processor);
    ~TextInputCont() override;

    void addListener (textmsgListener* listener)    { listeners.add (listener); }

    /** Fills the prompt. An empty caption hides its button; a category of 0
        or more shows the category box with that category's name. */
    void setPrompt (const juce::String& message, const juce::String& text,
                    const juce::String& cancelCaption, const juce::String& okCaption,
                    const juce::String& noCaption, int category, int requestId, int value);

    /** Hides the prompt and parks it off the page. */
    void dismiss();

    void paint (juce::Graphics& g) override;
    void paintCategoryBox (juce::Graphics& g);
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    bool keyPressed (const juce::KeyPress&) override    { return false; }

    void libButClicked (LibBut* button, int id) override;

    static constexpr int okId = 1201, noId = 1200, cancelId = 1202;
    static constexpr int messageLineHeight = 30, maxMessageLines = 8;

    /** The lines the message takes on the prompt's width (1 to maxMessageLines). */
    int getMessageLines() const;

    struct Box
    {
        int x = 0, y = 0, width = 150, height = 30;
        bool shown = false;

        bool containsStrictly (int px, int py) const noexcept
        {
            return px > x && px < x + width && py > y && py < y + height;
        }
    };

    KarvexAudioProcessor* const processor;
    juce::Colour backgroundColour { 0xff191919 };
    Box categoryBox;
    juce::String categoryName;
    int category = -1;
    float categoryFontHeight = 15.0f;
    int requestId = 0;
    int requestValue = 0;

    // Children, deleted in the reverse order of their making.
    std::unique_ptr<LibBut> okButton, cancelButton, noButton;
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<juce::Label> messageLabel;

private:
    WidgetListenerList<textmsgListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};

//==============================================================================
/** Told how the set-current box was closed. */
class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;
    virtual void setCurrentOk (int entryIndex) = 0;
    virtual void setCurrentCancel() = 0;
};

/** The box that stores the program being edited into an entry of the
    Program Bank: a field for the preset name and a "Replace:" box whose menu
    chooses the entry. The owner acts on OK; the box changes nothing. */
class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    explicit TextSetCurCont (KarvexAudioProcessor* processor);
    ~TextSetCurCont() override;

    void addListener (textSetCurListener* listener)   { listeners.add (listener); }

    /** Takes the edit buffer's name and the host's current program as the
        entry to replace. */
    void refresh();

    /** Makes entry (0-299) the one to replace. */
    void chooseEntry (int entry);

    void paint (juce::Graphics& g) override;
    void paintContent (juce::Graphics& g);
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    bool keyPressed (const juce::KeyPress&) override    { return false; }

    void libButClicked (LibBut* button, int id) override;

    /** The menu of the 300 entries, ids 1000 + entry. */
    juce::PopupMenu buildReplaceMenu() const;

    static constexpr int firstEntryItemId = 1000;

    KarvexAudioProcessor* const processor;
    juce::Colour backgroundColour { 0xff191919 };
    TextInputCont::Box replaceBox { 0, 140, 280, 30, true };
    int selectedEntry = 0;
    juce::String replaceText;

    std::unique_ptr<LibBut> okButton, cancelButton;
    std::unique_ptr<juce::TextEditor> editor;

private:
    WidgetListenerList<textSetCurListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};

/** A single-line name field as the prompts use it. */
std::unique_ptr<juce::TextEditor> makePromptEditor();

} // namespace karvex

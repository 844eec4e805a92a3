/*
 * Two prompts: one shows a message with a name field, up to three buttons and an optional
 * category, the other asks for a name and which of the 300 entries to replace. The owner fills
 * them through setPrompt or refresh, which lay them out again, and button presses come back
 * through libButClicked to the listeners. Neither prompt writes to the Program Bank; acting on an
 * answer is left to the listeners. Layout and painting of the message share one wrapping function,
 * so that they agree on its lines.
 */
#include "librarian/TextPrompts.h"

#include "model/Bank_Program.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MenuRunner.h"

namespace karvex
{

std::unique_ptr<juce::TextEditor> makePromptEditor()
{
    auto editor = std::make_unique<juce::TextEditor> (juce::String());
    editor->setMultiLine (false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setReadOnly (false);
    editor->setScrollbarsShown (true);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setFont (juce::Font (16.0f, juce::Font::plain));

    // Every prompt that takes text takes a program's name.
    editor->setInputRestrictions (Bank_Program::nameLength, Bank_Program::nameCharacters());
    return editor;
}

// Fills each line with as many words as fit. If 10 equally wide characters fit, "Replace the old
// one" becomes "Replace", "the old" and "one", as adding the next word would make 11 each time.
juce::StringArray wrapPromptMessage (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;
    juce::String line;

    const auto fits = [&font, width] (const juce::String& t) { return font.getStringWidthFloat (t) <= width; };

    for (auto word : juce::StringArray::fromTokens (text, " ", {}))
    {
        // Several spaces in a row give empty tokens; skipping them leaves a single space between
        // words.
        if (word.isEmpty())
            continue;

        if (line.isNotEmpty() && fits (line + " " + word))
        {
            line << " " << word;
            continue;
        }

        if (line.isNotEmpty())
            lines.add (line);

        // A word wider than a whole line (a long file name) is cut where the
        // line ends, so that all of it shows.
        while (! fits (word) && word.length() > 1)
        {
            // n stops at 1 even when one character is too wide, so each round takes something off
            // the word and the loop ends at any width, 0 and below included.
            int n = word.length() - 1;

            while (n > 1 && ! fits (word.substring (0, n)))
                --n;

            lines.add (word.substring (0, n));
            word = word.substring (n);
        }

        // The rest of a cut word starts the next line, and following words may still join it.
        line = word;
    }

    // An empty text gives one empty line, so callers can count on at least one.
    if (line.isNotEmpty() || lines.isEmpty())
        lines.add (line);

    return lines;
}

namespace
{
    /** The prompt's message, centred line by line over as many lines as the
        prompt gave it. */
    class PromptMessageLabel final : public juce::Label
    {
    public:
        PromptMessageLabel() : juce::Label (juce::String(), juce::String()) {}

        void paint (juce::Graphics& g) override
        {
            g.fillAll (findColour (backgroundColourId));
            g.setColour (findColour (textColourId));
            g.setFont (getFont());

            const auto area = getBorderSize().subtractedFrom (getLocalBounds());
            const auto lines = wrapPromptMessage (getText(), getFont(), (float) area.getWidth());
            // The label grows no further than maxMessageLines, so the lines of a longer message
            // are set closer together instead of running out of it.
            const int lineHeight = juce::jmax (1, area.getHeight() / juce::jmax (1, lines.size()));

            for (int i = 0; i < lines.size(); ++i)
                g.drawText (lines[i], area.getX(), area.getY() + i * lineHeight, area.getWidth(), lineHeight,
                            juce::Justification::centred, false);
        }
    };

    // Entries count from 0 but are shown from 1: entry 0 reads "1", four spaces and its name.
    juce::String entryText (const KarvexAudioProcessor* processor, int entry)
    {
        return juce::String (entry + 1) + "    " + processor->model.programBank->getProgramName (entry);
    }
}

//==============================================================================
TextInputCont::TextInputCont (KarvexAudioProcessor* p)
    : processor (p)
{
    okButton = std::make_unique<LibBut> ("OK", okId, 12.0f);
    cancelButton = std::make_unique<LibBut> ("Cancel", cancelId, 12.0f);
    noButton = std::make_unique<LibBut> ("NO", noId, 12.0f);

    for (auto* b : { okButton.get(), cancelButton.get(), noButton.get() })
    {
        // Added without being shown. OK is turned on below, and from then on setPrompt decides
        // which buttons appear.
        addChildComponent (b);
        b->addListener (this);
    }

    okButton->setVisible (true);

    editor = makePromptEditor();
    addAndMakeVisible (*editor);

    messageLabel = std::make_unique<PromptMessageLabel>();
    messageLabel->setFont (juce::Font (24.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    messageLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*messageLabel);

    // Setting the size calls resized, which uses the buttons, the editor and the label, so it has
    // to come after they are made.
    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::setPrompt (const juce::String& message, const juce::String& text,
                               const juce::String& cancelCaption, const juce::String& okCaption,
                               const juce::String& noCaption, int newCategory, int newRequestId, int value)
{
    messageLabel->setText (message, juce::dontSendNotification);
    editor->setText (text, false);

    // Carried along unread and handed back with the answer, so that a listener can tell which
    // question was answered.
    requestId = newRequestId;
    requestValue = value;
    category = newCategory;

    // 0 is a category like the others; a negative number means the prompt has none.
    if (category > -1)
    {
        categoryBox.shown = true;
        categoryName = processor->model.parameterTable.getCategoryName (category).toUpperCase();
    }
    else
    {
        categoryBox.shown = false;
    }

    // An empty caption hides its button, so a plain message passes just the OK caption. The
    // pointers refer to the parameters, which outlive the loop.
    const std::pair<LibBut*, const juce::String*> captions[] = {
        { cancelButton.get(), &cancelCaption }, { okButton.get(), &okCaption }, { noButton.get(), &noCaption }
    };

    for (auto& [button, captionText] : captions)
    {
        if (captionText->isNotEmpty())
        {
            button->setCaption (*captionText);
            button->setVisible (true);
        }
        else
        {
            button->setVisible (false);
        }
    }

    // Called directly because the prompt's size may be unchanged while its message, category box
    // or buttons are not. It must follow the loop above, since the layout depends on which buttons
    // are visible.
    resized();
    repaint();
}

void TextInputCont::dismiss()
{
    setVisible (false);
    // setPrompt does not undo this, so whoever shows the prompt again has to give it its bounds.
    setBounds (-100, -100, 50, 50);
}

int TextInputCont::getMessageLines() const
{
    // Must equal the inner width that the label paints with: its 20 pixels of margin on either
    // side and its own border go off. At the width of 50 that dismiss leaves, this is 10 less the
    // border; the wrapping and the limit below cope with that.
    const auto textWidth = getWidth() - 40 - messageLabel->getBorderSize().getLeftAndRight();
    return juce::jlimit (1, maxMessageLines,
                         wrapPromptMessage (messageLabel->getText(), messageLabel->getFont(), (float) textWidth).size());
}

void TextInputCont::resized()
{
    const int w = getWidth();

    // A message of more than one line pushes everything below it down.
    const int lines = getMessageLines();
    // One line adds nothing; three lines move the rest down by two line heights.
    const int below = (lines - 1) * messageLineHeight;

    editor->setBounds ((w - 280) / 2, 64 + below, 280, 24);

    int rowY = 116 + below;

    // The box goes between the editor and the buttons, which move down 20 pixels to make room.
    if (categoryBox.shown)
    {
        categoryBox.width = 280;
        categoryBox.y = 94 + below;
        rowY = 136 + below;
    }

    messageLabel->setBounds (20, 24, w - 40, messageLineHeight * lines);

    if (noButton->isVisible())
    {
        // Three buttons of 100 with gaps of 20 take 340. At a width of 600 they start at 130, 250
        // and 370.
        const int x0 = (w - 340) / 2;
        okButton->setBounds (x0, rowY, 100, 34);
        noButton->setBounds (x0 + 120, rowY, 100, 34);
        cancelButton->setBounds (x0 + 240, rowY, 100, 34);
    }
    else
    {
        // Two buttons and one gap take 220, which at a width of 600 puts them at 190 and 310.
        const int x0 = (w - 220) / 2;
        okButton->setBounds (x0, rowY, 100, 34);
        cancelButton->setBounds (x0 + 120, rowY, 100, 34);
    }

    // A button alone (the OK of a message) stands in the middle.
    if ((int) okButton->isVisible() + (int) noButton->isVisible() + (int) cancelButton->isVisible() == 1)
        for (auto* b : { okButton.get(), noButton.get(), cancelButton.get() })
            if (b->isVisible())
                b->setBounds ((w - 100) / 2, rowY, 100, 34);

    for (auto* b : { okButton.get(), noButton.get(), cancelButton.get() })
        b->repaint();
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (categoryBox.shown)
        paintCategoryBox (g);
}

void TextInputCont::paintCategoryBox (juce::Graphics& g)
{
    // Set while painting, and mouseDown tests against it, so the box answers presses where it was
    // last drawn. At a width of 600 that is 160.
    categoryBox.x = (getWidth() - categoryBox.width) / 2;
    const juce::Rectangle<int> box (categoryBox.x, categoryBox.y, categoryBox.width, categoryBox.height);

    g.setColour (juce::Colour (0xff272527));
    g.fillRect (box);
    g.setColour (juce::Colour (0xfff2f0f0));
    g.setFont (juce::Font ("Arial", categoryFontHeight, juce::Font::plain));
    g.drawText (categoryName, box, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    if (! categoryBox.shown || ! categoryBox.containsStrictly (e.x, e.y))
        return;

    // The menu answers later, when the prompt may be gone; the pointer is then null and the choice
    // is dropped.
    juce::Component::SafePointer<TextInputCont> safeThis (this);

    showMenu (processor->model.parameterTable.buildCategoryMenu(), *editor, [safeThis] (int r)
    {
        // 0 comes from a menu closed without a choice. Items count from 1 and categories from 0,
        // so item 3 is category 2.
        if (safeThis == nullptr || r < 1)
            return;

        safeThis->category = r - 1;
        safeThis->categoryName = safeThis->processor->model.parameterTable.getCategoryName (r - 1).toUpperCase();
        const auto& b = safeThis->categoryBox;
        safeThis->repaint (b.x, b.y, b.width, b.height);
    });
}

void TextInputCont::libButClicked (LibBut*, int id)
{
    // Copied first, because a listener may answer by setting up the next prompt, and the listeners
    // after it must still get the request that was answered.
    const int request = requestId, value = requestValue;

    if (id == okId)
        listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgOk (request, value); });
    else if (id == noId)
        listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgNo (request, value); });
    else if (id == cancelId)
        listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgCancel (request, value); });
}

//==============================================================================
TextSetCurCont::TextSetCurCont (KarvexAudioProcessor* p)
    : processor (p)
{
    okButton = std::make_unique<LibBut> ("OK", TextInputCont::okId, 12.0f);
    cancelButton = std::make_unique<LibBut> ("CANCEL", TextInputCont::cancelId, 12.0f);

    for (auto* b : { okButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    editor = makePromptEditor();
    addAndMakeVisible (*editor);

    setSize (600, 400);
}

TextSetCurCont::~TextSetCurCont() = default;

void TextSetCurCont::refresh()
{
    auto& model = processor->model;
    auto name = model.parameterTable.getProgramName();

    if (name.startsWith ("---"))
        name = "Untitled";

    if (name.isEmpty())
        name = "Untitled";

    editor->setText (name.trimEnd(), false);

    int index = model.currentHostProgram.get();

    // A negative number means that no program is current. The model itself is set to 0 along with
    // the prompt, so both name the same entry.
    if (index < 0)
    {
        model.currentHostProgram = 0;
        index = 0;
    }

    selectedEntry = index;
    replaceText = entryText (processor, index);

    resized();
    repaint();
}

// Changes just what the prompt shows; the bank is untouched until a listener acts on OK.
void TextSetCurCont::chooseEntry (int entry)
{
    selectedEntry = entry;
    replaceText = entryText (processor, entry);
    repaint();
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    editor->setBounds ((w - 280) / 2, 64, 280, 24);
    // Worked out in the layout, so that painting and the press test in mouseDown use the same
    // place.
    replaceBox.x = (w - replaceBox.width) / 2;
    okButton->setBounds ((w - 220) / 2, 256, 100, 34);
    cancelButton->setBounds ((w - 220) / 2 + 120, 256, 100, 34);
    okButton->repaint();
    cancelButton->repaint();
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    paintContent (g);
}

void TextSetCurCont::paintContent (juce::Graphics& g)
{
    const auto& b = replaceBox;
    // Stands out from the box by 1 pixel above and at the sides and by 3 below.
    const juce::Rectangle<int> frame (b.x - 1, b.y - 1, b.width + 2, b.height + 4);

    g.setColour (juce::Colours::black);
    g.fillRect (frame);
    g.setColour (juce::Colours::white);
    g.drawRect (frame, 1);

    g.setFont (juce::Font (20.0f, juce::Font::plain));
    g.drawText (replaceText, b.x, b.y, b.width, b.height, juce::Justification::centred, true);

    const int w = getWidth();
    g.setFont (juce::Font (24.0f, juce::Font::plain));
    g.drawText ("Preset name:", 20, 24, w - 40, 30, juce::Justification::centred, true);
    // The tall area places the word: 180 high from 24, its middle is at 114, while the line above
    // it has its middle at 39.
    g.drawText ("Replace:", 20, 24, w - 40, 180, juce::Justification::centred, true);
}

juce::PopupMenu TextSetCurCont::buildReplaceMenu() const
{
    juce::PopupMenu menu;

    // The ids start at firstEntryItemId because a popup menu reports 0 when it is closed without a
    // choice.
    for (int i = 0; i < 300; ++i)
        menu.addItem (firstEntryItemId + i, entryText (processor, i));

    return menu;
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    if (! replaceBox.containsStrictly (e.x, e.y))
        return;

    juce::Component::SafePointer<TextSetCurCont> safeThis (this);

    showMenu (buildReplaceMenu(), *this, [safeThis] (int r)
    {
        // The range test drops that 0, and taking the first id off gives the entry again:
        // firstEntryItemId + 4 is entry 4, listed as 5.
        if (safeThis != nullptr && r >= firstEntryItemId && r < firstEntryItemId + 300)
            safeThis->chooseEntry (r - firstEntryItemId);
    }, MenuPlacement::atMouse);
}

void TextSetCurCont::libButClicked (LibBut*, int id)
{
    // Taken before the calls, so a listener that refreshes the prompt does not change the entry
    // the others receive.
    const int entry = selectedEntry;

    if (id == TextInputCont::okId)
        listeners.callLastFirst ([entry] (textSetCurListener& l) { l.setCurrentOk (entry); });
    else if (id == TextInputCont::cancelId)
        listeners.callLastFirst ([] (textSetCurListener& l) { l.setCurrentCancel(); });
}

} // namespace karvex

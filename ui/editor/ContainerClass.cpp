/*
 * Turns key presses into a search of the working bank and makes the program found the current one.
 * keyPressed edits typedText and hands it to search or setNumber, which fill the two text fields;
 * paint then draws the neighbouring rows around those fields from matches, selectedMatch and
 * typedText. Names can match only after nameIndex has been built, which startNameSearch does. In
 * both modes the program to select is read back from the number field, even while that field is
 * hidden, so whatever moves the selection must keep it up to date.
 */
#include "ui/editor/ContainerClass.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/OverWindowFit.h"
#include "ui/keyboard/ComputerKeys.h"

namespace karvex
{

namespace
{
    // Each nameIndex entry ends in this many digits, as in "Bass0007" for program 7. The number
    // field shows only the last three, which is enough for 299.
    constexpr int indexDigits = 4;
    constexpr int shownDigits = 3;
    constexpr int bankLabelWidth = 200, bankLabelGap = 8;
    const char* const bankNames[] = { "FACTORY 001-100", "FACTORY 101-200", "USER 201-300" };

    void setUpField (juce::TextEditor& field)
    {
        field.setFont (juce::Font ("Arial", 24.0f, juce::Font::plain));
        field.setMultiLine (false);
        field.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe9e5e1));
        field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00e9e5e1));
        field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffe9e5e1));
        field.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffe5e5e3));
        field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
        field.setText ({}, false);
    }

    juce::String lastCharacters (const juce::String& s, int n)   { return s.substring (s.length() - n); }
    juce::String withoutIndex (const juce::String& s)            { return s.dropLastCharacters (indexDigits); }
}

ContainerClass::ContainerClass (KarvexAudioProcessor* p, bool isTransparent)
    : processor (p)
{
    setOpaque (! isTransparent);
    setWantsKeyboardFocus (true);

    setUpField (numberField);
    setUpField (nameField);
    numberField.setInputRestrictions (shownDigits, "0123456789");

    // The finder takes the keys itself; the fields only show.
    numberField.setWantsKeyboardFocus (false);
    nameField.setWantsKeyboardFocus (false);
    numberField.setInterceptsMouseClicks (false, false);
    nameField.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (numberField);
    addAndMakeVisible (nameField);
}

ContainerClass::~ContainerClass() = default;

//==============================================================================
void ContainerClass::startNameSearch()
{
    searchMode = byName;
    numberField.setVisible (false);
    numberField.setReadOnly (true);
    numberField.setCaretVisible (false);
    nameField.setVisible (true);
    nameField.setReadOnly (true);
    nameField.setCaretVisible (true);
    nameField.setCaretPosition (0);
    setWantsKeyboardFocus (true);

    // JUCE expects a component to be on screen when it grabs the focus, so before that the grab is
    // left out.
    if (isShowing())
        grabKeyboardFocus();

    buildNameIndex();
}

void ContainerClass::buildNameIndex()
{
    nameIndex.clearQuick();

    // Trailing spaces go so that the index follows the name directly. Programs of the same name
    // then sort by index, "Bass0007" before "Bass0120". Without a bank the names are empty and the
    // entries are the digits alone.
    for (int i = 0; i <= lastProgram; ++i)
        nameIndex.add (programName (i).trimEnd() + juce::String (i).paddedLeft ('0', indexDigits));

    nameIndex.sort (true);
}

juce::String ContainerClass::programName (int program) const
{
    if (processor == nullptr || processor->model.workingBank == nullptr)
        return {};

    return processor->model.workingBank->getProgramName (program);
}

// The category is byte 12 of the program's record. A record too short to hold it counts as
// category 0, as does a missing processor or bank.
int ContainerClass::categoryOf (int program) const
{
    if (processor == nullptr || processor->model.workingBank == nullptr)
        return 0;

    const auto record = processor->model.workingBank->getProgram (program);
    return record.size() > 12 ? (int) record[12] : 0;
}

//==============================================================================
void ContainerClass::search (const juce::String& text)
{
    selectedMatch = 0;
    matches.clearQuick();

    const int k = text.length();

    // An empty prefix would equal the start of every entry, so empty text is kept from matching
    // the whole bank.
    if (k > 0)
    {
        const auto wanted = text.toLowerCase();

        for (const auto& entry : nameIndex)
            if (entry.substring (0, k).toLowerCase() == wanted)
                matches.add (entry);
    }

    // Text that matches nothing is thrown away whole, not just its last letter: if "ba" matches
    // and "bax" does not, the next letter typed starts a new search.
    if (matches.isEmpty())
    {
        typedText.clear();
        numberField.setText ({}, false);
    }
    else
    {
        typedText = matches[0].substring (0, k);
        numberField.setText (lastCharacters (matches[0], shownDigits), false);
    }

    nameField.setText (typedText, false);
    repaintList();
}

// With nothing typed the name field shows program 0, but the number field stays empty, so Return
// and Arrow-right select nothing yet.
void ContainerClass::setNumber()
{
    numberField.setText (typedText, false);
    const int n = typedText.isEmpty() ? 0 : typedText.getIntValue();
    nameField.setText (n < 0 ? juce::String() : programName (n), false);
    repaintList();
}

void ContainerClass::moveSelection (int delta)
{
    if (searchMode == byNumber)
    {
        // The number stops at both ends, and empty text counts as 0, so Down then gives 1. Leading
        // zeros are lost on the way: "007" becomes "8".
        const int n = juce::jlimit (0, lastProgram, typedText.getIntValue() + delta);
        typedText = juce::String (n);
        setNumber();
        return;
    }

    selectedMatch += delta;

    // With fewer than two matches, or on Up from the first, the fields keep what they show and the
    // selection stays at 0.
    if (matches.size() < 2 || selectedMatch < 0)
    {
        selectedMatch = 0;
        return;
    }

    if (selectedMatch >= matches.size())
    {
        selectedMatch = matches.size() - 1;
        return;
    }

    // typedText becomes the match's full name, so the next letter is added to that name and
    // Backspace shortens it, each starting a fresh search. matches itself is left alone, so the
    // arrows keep walking the same list.
    const auto& match = matches[selectedMatch];
    typedText = withoutIndex (match);
    nameField.setText (typedText, false);
    numberField.setText (lastCharacters (match, shownDigits), false);
    repaintList();
}

bool ContainerClass::selectNumberedProgram()
{
    // In name search this field holds the last three digits of the selected match, "007" for
    // program 7, so one path serves both modes.
    const auto text = numberField.getText();

    if (text.isEmpty())
        return false;

    // The field takes up to 999; only 0-299 name a program.
    const int n = text.getIntValue();

    if (n < 0 || n > lastProgram || processor == nullptr)
        return false;

    processor->model.selectProgram (n, true, true);
    return true;
}

void ContainerClass::repaintList()
{
    // The bank labels and the prompt stand left of the number field, the
    // categories far right of the names: all of them change with the list.
    repaint();
}

//==============================================================================
juce::String ContainerClass::keyText (const juce::KeyPress& key)
{
    const int k = key.getKeyCode();
    const bool shift = key.getModifiers().isShiftDown();

    if (k >= juce::KeyPress::numberPad0 && k <= juce::KeyPress::numberPad9)
        return juce::String::charToString ((juce::juce_wchar) ('0' + k - juce::KeyPress::numberPad0));

    if ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'))
        return juce::String::charToString ((juce::juce_wchar) k).toLowerCase();

    // The string is indexed by the digit and starts with the shifted 0: Shift + 2 takes entry 2,
    // the @ sign.
    if (k >= '0' && k <= '9')
        return juce::String::charToString ((juce::juce_wchar) (shift ? ")!@#$%^&*("[k - '0'] : k));

    // The two arrays run in parallel: a character and its shifted form must stand at the same
    // position, so additions go into both.
    static const char plain[] = "`,./[];='";
    static const char shifted[] = "~<>?{}:+\"";

    for (int i = 0; plain[i] != 0; ++i)
        if (k == plain[i])
            return juce::String::charToString ((juce::juce_wchar) (shift ? shifted[i] : plain[i]));

    if (k == '-' || k == '*' || k == '+')
        return juce::String::charToString ((juce::juce_wchar) k);

    // The backslash key gives text only with Shift; alone it adds nothing.
    if (k == '\\')
        return shift ? "|" : "";

    return {};
}

bool ContainerClass::canModalEventBeSentToComponent (const juce::Component* target)
{
    // True lets the event through to the target. A null target, or one in the finder's own window,
    // stays blocked.
    return target != nullptr && target->getTopLevelComponent() != getTopLevelComponent();
}

// The order of the tests matters: the navigation and editing keys are dealt with before Shift and
// Alt are looked at, so they work the same with either held. Shift comes before Alt, so with
// computer-key playing switched on, Shift + Alt + letter plays and does not type.
bool ContainerClass::keyPressed (const juce::KeyPress& key)
{
    const int k = key.getKeyCode();
    const auto mods = key.getModifiers();
    const bool byNumberNow = searchMode == byNumber;

    if (k == juce::KeyPress::escapeKey)
    {
        sendChangeMessage();
        return true;
    }

    if (k == juce::KeyPress::returnKey || k == juce::KeyPress::rightKey)
    {
        const bool filled = byNumberNow ? numberField.getText().isNotEmpty() : nameField.getText().isNotEmpty();

        // Both keys select, but only Return goes on to ask for closing, and only if a program was
        // selected. The key counts as used either way.
        if (filled && selectNumberedProgram() && k == juce::KeyPress::returnKey)
            sendChangeMessage();

        return true;
    }

    if (k == juce::KeyPress::upKey || k == juce::KeyPress::downKey)
    {
        moveSelection (k == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }

    if (k == juce::KeyPress::backspaceKey || k == juce::KeyPress::deleteKey)
    {
        typedText = typedText.dropLastCharacters (1);

        if (byNumberNow)
            setNumber();
        else
            search (typedText);

        return true;
    }

    // Used up without effect; an unused Tab would let JUCE move the keyboard focus away from the
    // finder.
    if (k == juce::KeyPress::leftKey || k == juce::KeyPress::tabKey)
        return true;

    if (k == juce::KeyPress::insertKey)
        return false;

    // Adding 32 turns the code of a capital letter into its small one: 'A' is 65 and 'a' is 97.
    if (mods.isShiftDown() && processor != nullptr
        && processor->model.getSettingByte (SettingsBlock::computerKeysByte) == 1)
        return playKey != nullptr ? playKey (k + 32) : playComputerKey (processor->model, (juce::juce_wchar) (k + 32));

    if (mods.isAltDown())
    {
        const auto text = keyText (key);

        if (byNumberNow)
        {
            // Shifted digits arrive here as punctuation and are refused, as is a fourth digit.
            // False leaves the key unused.
            if (text.length() != 1 || ! juce::CharacterFunctions::isDigit (text[0]) || typedText.length() >= shownDigits)
                return false;

            typedText += text;
            setNumber();
            return true;
        }

        // search may rewrite typedText: it takes the spelling of the first match or is emptied
        // when there is none.
        typedText += text;
        search (typedText);
        return true;
    }

    return false;
}

bool ContainerClass::keyStateChanged (bool isKeyDown)
{
    if (releaseKeys != nullptr)
        return releaseKeys (isKeyDown);

    return processor != nullptr && releaseComputerKeyNotes (processor->model);
}

//==============================================================================
void ContainerClass::fitToWindow (int width, int height)
{
    fitOverWindow (*this, width, height, contentWidth, contentHeight);
}

// At the content size of 1000 x 240, cx is 340 and cy 104: the number field starts at 319 and the
// name field at 400. paint places its columns relative to these fields, so moving them moves the
// list too.
void ContainerClass::resized()
{
    const int cx = (getWidth() - 320) / 2;
    const int cy = (getHeight() - 32) / 2;
    numberField.setBounds (cx - 21, cy, 50, 32);
    nameField.setBounds (cx + 60, cy, 320, 32);
}

juce::String ContainerClass::bankLabel (int index)
{
    // The label counts from 1 while the number field counts from 0: index 100 gives "FACTORY
    // 101-200: 101". An index beyond the three banks takes the nearest bank's name.
    return juce::String (bankNames[juce::jlimit (0, 2, index / 100)]) + ": " + juce::String (index + 1);
}

void ContainerClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const bool byNumberNow = searchMode == byNumber;
    const auto regular = [] (float h) { return juce::Font ("Arial", h, juce::Font::plain); };

    // In name search the bank labels stand left of the names, and the prompt
    // left of them.
    const int promptRight = byNumberNow ? numberField.getX() - 20 : nameField.getX() - bankLabelGap - bankLabelWidth - 10;
    g.setColour (juce::Colour (0xccffffff));
    g.setFont (regular (18.0f));
    g.drawText (byNumberNow ? "Type the Program Number: " : "Find Program by name: ",
                promptRight - 300, numberField.getY(), 300, 30, juce::Justification::centredRight, false);

    const int pitch = nameField.getHeight() + 2;
    const auto nameBox = nameField.getBounds();
    // Rows stay clear of the top and bottom 36 pixels; y is the row's upper edge.
    auto isDrawn = [this] (int y) { return y > 36 && y < getHeight() - 36; };
    const auto listColour = juce::Colour (0x66ffffff);
    const auto categoryColour = juce::Colour (0x55ffffff);
    const auto catName = [this] (int program)
    {
        return processor != nullptr ? processor->model.parameterTable.getCategoryName (categoryOf (program))
                                    : juce::String();
    };

    // Child components are painted after their parent, and the name field's background is fully
    // transparent, so this dark strip shows behind its text.
    g.setColour (juce::Colour (0x99000000));
    g.fillRect (nameBox);

    if (! byNumberNow)
    {
        juce::Array<std::pair<int, int>> drawn;     // row y, program

        for (int i = 0; i < matches.size(); ++i)
        {
            // The selected match always lands on the name field and the list slides past it: with
            // selectedMatch 3 and a pitch of 34, match 5 is drawn 68 pixels lower.
            const int y = nameBox.getY() - pitch * selectedMatch + pitch * i;

            if (! isDrawn (y))
                continue;

            const auto& match = matches[i];
            const int program = lastCharacters (match, indexDigits).getIntValue();
            drawn.add ({ y, program });

            g.setFont (regular (24.0f));
            g.setColour (listColour);

            // The name field itself shows text on the selected row, so drawing the name here as
            // well would print one over the other.
            if (i != selectedMatch)
                g.drawText (withoutIndex (match), nameBox.getX() + 4, y, 300, pitch, juce::Justification::centredLeft, false);

            const bool selected = i == selectedMatch;
            g.setFont (selected ? juce::Font ("Arial", 16.0f, juce::Font::bold) : regular (16.0f));
            g.setColour (selected ? juce::Colours::white : listColour);
            g.drawText (bankLabel (program), nameBox.getX() - bankLabelGap - bankLabelWidth, y, bankLabelWidth, pitch,
                        juce::Justification::centredRight, false);
        }

        g.setFont (regular (20.0f));
        g.setColour (categoryColour);

        // The categories come in a second pass over the rows kept in drawn, so their font and
        // colour are set once.
        for (auto [y, program] : drawn)
            g.drawText (catName (program), nameBox.getX() + 314, y, 300, pitch, juce::Justification::centredLeft, false);
    }
    else if (typedText.isNotEmpty())
    {
        const int n = typedText.getIntValue();
        // The list begins up to ten programs before the typed number: 12 starts at 2, and 4 starts
        // at 0. A number from 310 up starts past lastProgram and draws no rows.
        const int first = juce::jmax (0, n - 10);
        const int rows = getHeight() / 32;
        juce::Array<std::pair<int, int>> drawn;

        for (int i = first; i < first + rows && i <= lastProgram; ++i)
        {
            const int y = nameBox.getY() + pitch * (i - n);

            if (! isDrawn (y))
                continue;

            drawn.add ({ y, i });

            // The two fields already show this program's number and name.
            if (i == n)
                continue;

            g.setFont (regular (24.0f));
            g.setColour (listColour);
            g.drawText (programName (i), nameBox.getX() + 4, y, 300, pitch, juce::Justification::centredLeft, false);
            g.drawText (juce::String (i).paddedLeft ('0', 3), nameBox.getX() - 55, y, 40, pitch,
                        juce::Justification::centredLeft, false);
        }

        g.setFont (regular (20.0f));
        g.setColour (categoryColour);

        for (auto [y, program] : drawn)
            g.drawText (catName (program), nameBox.getX() + 314, y, 300, pitch, juce::Justification::centredLeft, false);
    }

    g.setColour (juce::Colour (0xddffffff));
    g.setFont (regular (14.0f));
    const juce::String lines[] = {
        juce::String ("To search: Use ") + "Alt" + (byNumberNow ? " + number keys." : " + letter keys."),
        "To navigate: Use Arrow-up and Arrow-down key.",
        "Select programs: > Arrow-right key.",
        "Close: Esc key.",
        "Select and close: Enter key."
    };

    for (int i = 0; i < 5; ++i)
        g.drawText (lines[i], 20, 20 + 20 * i, 300, 20, juce::Justification::centredLeft, false);
}

} // namespace karvex

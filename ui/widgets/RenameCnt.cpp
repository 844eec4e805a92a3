#include "ui/widgets/RenameCnt.h"

#include "model/Bank_Program.h"
#include "ui/widgets/ZysBut.h"

namespace karvex
{

juce::Font RenameCnt::fieldFont()
{
    // The field draws its line only as deep as the font says it reaches: a
    // font name the system lacks (Arial on most Linux systems) gives a font
    // with no descent, and g, y and p lost their tails. The system's own
    // sans-serif stands in there.
    static const bool hasArial = juce::Font::findAllTypefaceNames().contains ("Arial");
    return juce::Font (hasArial ? juce::String ("Arial") : juce::Font::getDefaultSansSerifFontName(),
                       fontHeight, juce::Font::plain);
}

RenameCnt::RenameCnt (int x, int y, int width, const juce::String& text)
{
    okButton = new ZysBut ("OK", okButtonId);
    addAndMakeVisible (okButton);
    okButton->setButtonBounds (width - buttonWidth, buttonY, buttonWidth, buttonHeight, true);

    cancelButton = new ZysBut ("Cancel", cancelButtonId);
    addAndMakeVisible (cancelButton);
    cancelButton->setButtonBounds (0, buttonY, buttonWidth, buttonHeight, true);

    editor = new juce::TextEditor (juce::String(), 0);
    addAndMakeVisible (editor);
    editor->setMultiLine (false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setReadOnly (false);
    editor->setScrollbarsShown (false);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setFont (fieldFont());
    editor->setJustification (juce::Justification::centredLeft);
    editor->setBounds (0, 0, width, fieldHeight);
    editor->setInputRestrictions (maxNameLength, Bank_Program::nameCharacters());

    // The field's limit applies to typing only; a longer name handed in would
    // otherwise sit in the field past the limit and come back on "OK".
    editor->setText (text.substring (0, maxNameLength), false);

    setBounds (x, y, width, boxHeight);
}

RenameCnt::~RenameCnt()
{
    deleteAllChildren();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

} // namespace karvex

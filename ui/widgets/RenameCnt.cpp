#include "ui/widgets/RenameCnt.h"

#include "ui/widgets/ZysBut.h"

namespace karvex
{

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
    editor->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    editor->setJustification (juce::Justification::centredLeft);
    editor->setBounds (0, 0, width, fieldHeight);
    editor->setInputRestrictions (maxNameLength);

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

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class ZysBut;

/** An inline rename box: a one-line field for a name of at most 12
    characters, taking only those a name holds (Bank_Program::nameCharacters),
    with "Cancel" and "OK" buttons below it, on black. The box only
    holds the controls: its owner listens to the two buttons, reads the field's
    text on "OK", and hides and deletes the box on either button (it may do so
    from within the click). Return neither breaks the line nor confirms. */
class RenameCnt : public juce::Component
{
public:
    RenameCnt (int x, int y, int width, const juce::String& text);

    /** Deletes the two buttons and the field with the box. */
    ~RenameCnt() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    /** The field's 14-point font: Arial, or the system's sans-serif where
        there is no Arial. */
    static juce::Font fieldFont();

    /** A program name's length: more could be typed but never stored. */
    static constexpr int maxNameLength = 12;
    static constexpr int okButtonId = 1111;
    static constexpr int cancelButtonId = 1113;
    static constexpr float fontHeight = 14.0f;
    /** Room for the font's descenders under the field's border and indent. */
    static constexpr int fieldHeight = 30;
    static constexpr int buttonY = fieldHeight + 2, buttonWidth = 50, buttonHeight = 18;
    static constexpr int boxHeight = buttonY + buttonHeight + 6;

    // Children of the box, deleted with it.
    ZysBut* okButton = nullptr;
    ZysBut* cancelButton = nullptr;
    juce::TextEditor* editor = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};

} // namespace karvex

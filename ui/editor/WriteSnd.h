#pragma once

#include "model/Bank_Program.h"
#include "ui/widgets/LCD_Comp.h"
#include "ui/widgets/RenameCnt.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex
{

class KarvexAudioProcessor;

/** The write dialog: chooses the slot (0-299) into which the program being
    edited is to be written. It fills the area below the application bar with
    a grid of the working bank's programs, a display of the program to be
    written (target slot, name, category) and the buttons WRITE and CANCEL.
    A click on the display's left part renames the program, one on its right
    part chooses the category (both through the main window, which listens to
    the display and the two buttons and carries out WRITE).

    The dialog never closes itself. Message thread only. */
class WriteSnd : public juce::Component,
                 public juce::ChangeListener,
                 public zysbutListener,
                 public GridListener,
                 public juce::ChangeBroadcaster
{
public:
    explicit WriteSnd (KarvexAudioProcessor* processor);
    ~WriteSnd() override;

    /** Places the children for a dialog of width x height and puts the
        dialog at (0, 100), below the application bar. The grid shows whole
        rows only; a dialog narrower than the grid and the display side by
        side shows the display above the grid. */
    void setLayout (int width, int height);

    /** Shows the edit buffer on the display: current program number, its
        category, name and category name. */
    void refresh();

    /** Any action of the grid makes the chosen row the target slot. */
    void gridChanged (ZysGrid* grid) override;

    /** Opens the rename box over the display with the display's name. */
    void startRename();

    /** The rename box's OK and Cancel; ignored unless renaming. */
    void buttonClicked (ZysBut* button, int buttonId) override;

    /** newName becomes text cut or padded to exactly the 12 characters a
        program name holds; the display shows the text as cut and stored. */
    void setProgramName (const juce::String& text);

    /** The name to store: newName after a rename, else the display's name. */
    juce::String getNameToWrite() const;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int buttonId = 999;
    static constexpr int rowHeight = 38;
    static constexpr int nameLength = Bank_Program::nameLength;
    static constexpr juce::uint32 backgroundColour = 0xff141414;

    KarvexAudioProcessor* processor;
    ZysGrid slotGrid;
    ZysBut writeButton { "WRITE", buttonId };
    ZysBut cancelButton { "CANCEL", buttonId };
    LCD_Comp writeDisplay;
    bool isRenaming = false;
    std::unique_ptr<RenameCnt> renameBox;
    juce::String newName;
    bool renamed = false;

private:
    void closeRenameBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};

} // namespace karvex

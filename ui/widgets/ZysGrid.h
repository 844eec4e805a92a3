#pragma once

#include "ui/widgets/ListenerList.h"
#include "ui/widgets/ScrollModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class Bank_Program;
class KarvexAudioProcessor;
class ZysGrid;

/** Told when the user selects a row of a program grid or right-clicks it. The
    listener reads the grid's `action` and `selectedProgram`. */
class GridListener
{
public:
    virtual ~GridListener() = default;
    virtual void gridChanged (ZysGrid* grid) = 0;
};

/** The scrolling table of the working bank's programs. Each row shows, in two
    lines, a program's number (001-300), name and category, then the short
    names of its three effect types, an "ARP" mark and its tempo. The rows are
    all 300 programs or those of one category. A click selects a row (reported
    as GridAction::Selected); a right-click also reports GridAction::RightClick
    or, on the third column, GridAction::RightClickThirdColumn. The scroll bar
    at the right edge, the wheel and dragging past the edges scroll it.

    The grid reads the bank afresh at every paint, so a repaint shows changed
    programs. It reads only through bounds-checked access and never past the
    bank's current size: the MIDI input thread may be storing received dumps
    while the grid paints.

    Owners configure it right after construction: setColumnWidths, setRowHeight,
    setDefaultColours, scrollBarWidth, setRowFilter. Message thread only. */
class ZysGrid : public juce::Component,
                public juce::ChangeListener,
                public ScrollModel
{
public:
    explicit ZysGrid (KarvexAudioProcessor* processor);
    ~ZysGrid() override;

    /** Registers a listener once; there is no removal. */
    void addListener (GridListener* listener);

    /** Forgets selection and scrolling and takes a copy of the widths. */
    using ScrollModel::setColumnWidths;

    /** 300 rows of the given height (a height below 1 is taken as 1), font 14,
        two columns for the right-click test. */
    void setRowHeight (int height);

    /** No background behind unselected rows; the selected row's highlight box on. */
    void setDefaultColours();

    /** Mode 0: all 300 programs; mode 1: the programs whose category byte
        equals category; any other mode: no rows. Clears selection and scrolling. */
    void setRowFilter (int mode, int category);

    /** Selects a row (0..rowCount-1), reports it and repaints; other rows do nothing. */
    void selectRow (int row);

    /** The row showing program p becomes the selected one without telling
        the listeners (the program is already chosen elsewhere), and scrolls
        into view when it lies outside it. Without such a row nothing is
        highlighted and selectedProgram is p. A row already selected and
        showing p changes nothing. */
    void showProgramSelected (int p);

    /** Moves the selection by delta when the row it reaches exists; the view
        does not follow. With no selection, +1 selects row 0. */
    void moveSelection (int delta);

    /** Scrolls to a position (limited to the rows) and repaints. */
    void scrollTo (int position);

    /** Calls every listener, last registered first. */
    void sendGridChanged();

    /** The row's number as three digits: its program number + 1, or "001"
        for a row outside `rows`. */
    juce::String formatRowNumber (int row) const;

    /** The program number shown in a row; 0 for a row outside `rows`. */
    int getProgramAt (int row) const noexcept   { return rows[row]; }

    /** The eight texts of a row as paint draws them. */
    struct RowTexts
    {
        juce::String number, name, category;
        juce::String revDelay, modFx, preFx, arp, tempo;
    };

    RowTexts getRowTexts (int row) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    //==============================================================================
    static constexpr int programRows = 300;
    static constexpr int defaultRowHeight = 34;

    // Byte offsets in a program record of what the rows show.
    static constexpr int categoryOffset = 12;
    static constexpr int preFxTypeOffset = 232;
    static constexpr int modFxTypeOffset = 235;
    static constexpr int revDelayTypeOffset = 239;
    static constexpr int tempoLowOffset = 296;
    static constexpr int tempoHighOffset = 297;
    static constexpr int arpSwitchOffset = 298;

    KarvexAudioProcessor* processor;
    WidgetListenerList<GridListener> listeners;
    int selectedProgram = 0;
    int action = 0;
    juce::Array<int> rows;
    int filterMode = 0, filterCategory = 0;
    juce::Image rowImage;
    juce::Image thumbImage;
    juce::uint32 backgroundColour = 0;
    juce::uint32 selectionColour = 0;

private:
    const Bank_Program* getWorkingBank() const noexcept;

    /** Selects row r, reports GridAction::Selected. */
    void selectAndReport (int r) override;
    void reportAction (int code) override;

    void paintRowBackgrounds (juce::Graphics& g);
    void paintRows (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysGrid)
};

} // namespace karvex

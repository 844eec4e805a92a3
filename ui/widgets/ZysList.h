#pragma once

#include "ui/widgets/ListenerList.h"
#include "ui/widgets/ScrollModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;
class ZysList;

/** Told when the user selects a row of a selection list or right-clicks it.
    The listener reads the list's `action` (GridAction) and `selectedItem`. */
class List_Listener
{
public:
    virtual ~List_Listener() = default;
    virtual void listChanged (ZysList* list) = 0;
};

/** The scrolling list of text rows, the program grid's twin: each row shows
    its index as three digits ("000", "001", ...) and one string supplied by
    the owner. Scrolling, hit tests, right-click codes and the scroll bar are
    the grid's; a selection reports the row index itself as `selectedItem`.

    The owner fills `items` and sets `rowCount` (which may differ: rows past
    the items show their index with an empty text). Message thread only. */
class ZysList : public juce::Component,
                public juce::ChangeListener,
                public ScrollModel
{
public:
    explicit ZysList (KarvexAudioProcessor* processor);
    ~ZysList() override;

    void addListener (List_Listener* listener);

    /** Forgets selection and scrolling and takes a copy of the widths. */
    using ScrollModel::setColumnWidths;

    /** 128 rows of 26 pixels, font 14, two columns for the right-click test. */
    void setDefaultLayout();

    /** Black rows, a blue selection, light grey texts that turn white when selected. */
    void setDefaultColours();

    /** Selects a row (0..rowCount-1), reports it and repaints; other rows do nothing. */
    void selectRow (int row);

    /** Scrolls to a position (limited to the rows) and repaints. */
    void scrollTo (int position);

    /** Calls every listener, last registered first. */
    void sendListChanged();

    /** A row index as at least three digits: "000", "042", "128". */
    static juce::String formatRowIndex (int index);

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    //==============================================================================
    static constexpr int defaultRowCount = 128;
    static constexpr int defaultRowHeight = 26;

    KarvexAudioProcessor* processor;
    WidgetListenerList<List_Listener> listeners;
    int selectedItem = 0;
    int action = 0;
    juce::StringArray items;
    juce::uint32 backgroundColour = 0;
    juce::uint32 selectionColour = 0;
    juce::Image rowImage;
    juce::Image thumbImage;
    juce::uint32 numberColour = 0, textColour = 0;
    juce::uint32 selectedNumberColour = 0, selectedTextColour = 0;

private:
    void selectAndReport (int r) override;
    void reportAction (int code) override;
    void paintRowBackgrounds (juce::Graphics& g);
    void paintRows (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysList)
};

} // namespace karvex

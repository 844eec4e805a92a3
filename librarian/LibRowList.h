#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** What the librarian's two scrolling lists (the preset list and the library
    list) share: rows drawn as images one row high, a scroll bar of their own
    drawing with a thumb picture, the thumb drag, the track press that repeats
    every 200 ms while the button is held, and the wheel. What a row holds,
    how it is drawn, what a press selects and whom it tells stay in each list.

    visible = list height / row height; the scroll position and the first
    visible row stay within 0 .. rows - visible. */
class LibRowList : public juce::Component,
                   public juce::Timer
{
public:
    LibRowList();
    ~LibRowList() override;

    int getVisibleRows() const noexcept     { return rowHeight > 0 ? listHeight / rowHeight : 0; }
    int getLastFullPage() const noexcept    { return juce::jmax (0, numRows - getVisibleRows()); }
    bool rowsDoNotFit() const noexcept      { return getVisibleRows() < numRows; }

    /** Moves the scroll position and the first visible row with it. */
    virtual void setScrollPosition (int position);

    /** The image of one row, list width - 4 wide and one row high. */
    virtual juce::Image renderRow (int row, bool selected) = 0;

    void paint (juce::Graphics& g) override;
    void paintRows (juce::Graphics& g);
    void paintScrollBar (juce::Graphics& g);
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override    { stopTimer(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override   { return false; }
    void timerCallback() override;

    /** The scroll bar's part of a press: grabs the thumb or starts the track
        repeat. Returns false when x is not on the scroll bar. */
    bool pressScrollBar (int x, int y);

    /** The thumb drag: the thumb's top follows y (grabbed 23 pixels below its
        top). */
    void dragThumb (int y);

    static constexpr int thumbHeight = 43, thumbWidth = 36;
    static constexpr int repeatMs = 200;
    static constexpr int trackAreaWidth = 30;   // x above list width - 30 is the scroll bar

    int numRows = 0;
    int selectedRow = -1;
    int firstVisibleRow = 0;
    int scrollPosition = 0;
    int listWidth = 242;
    int rowHeight = 34;
    int listHeight = 0, listComponentWidth = 0;
    int thumbY = 0;
    float rowsPerPixel = 0.0f;
    float numberFontHeight = 14.0f, nameFontHeight = 15.0f, categoryFontHeight = 12.0f;

    juce::Colour background { 0xff373535 };
    juce::Colour scrollAreaFill { 0x00000000 };
    juce::Colour numberColour { 0xffaaaaaa }, nameColour { 0xffcccccc }, categoryColour { 0xffbbbbbb };
    juce::Colour selectedNumberColour { 0xffeeeeee }, selectedNameColour { 0xffffffff }, selectedCategoryColour { 0xffffffff };

    juce::Point<int> pressPosition;
    bool pressedInList = false;
    bool pressedOnThumb = false;
    int repeatDirection = 0;     // 0 down, 1 up

    juce::Image thumbImage;

    /** Draws a row's box and texts into a fresh image, as both lists draw. */
    juce::Image drawRowImage (const juce::String& number, const juce::String& name,
                              const juce::String& category, bool selected) const;

    /** The first row at or after row that still leaves a full page. */
    int limitToLastPage (int row) const noexcept
    {
        return juce::jmax (0, juce::jmin (juce::jmin (row, numRows - 1), numRows - getVisibleRows()));
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibRowList)
};

} // namespace karvex

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace karvex::gallery
{

/** A review sheet: groups of widgets, each painted as the editor would paint
    it, magnified and labelled, flowing left to right in rows under the
    group's title. */
class GallerySheet
{
public:
    /** width: the sheet's width in pixels; zoom: how much each widget is magnified. */
    GallerySheet (int width, float zoom);

    /** Starts a new group under a heading. */
    void beginGroup (const juce::String& title);

    /** Starts a new row inside the current group. */
    void newRow();

    /** Paints the component (with its children) and places it with a label
        under it. A dark ground shows through transparent parts. */
    void add (juce::Component& component, const juce::String& label);

    /** Places a picture that is already painted (at 1:1; it is magnified too). */
    void addImage (const juce::Image& image, const juce::String& label);

    /** The finished sheet, with a title line at the top. */
    juce::Image finish (const juce::String& title) const;

    /** A synthetic mouse event at (x, y) in the component, to show hover and press states. */
    static juce::MouseEvent mouseAt (juce::Component& c, int x, int y);

private:
    struct Item
    {
        juce::Image image;
        juce::String label;
        juce::Rectangle<int> area;   // on the sheet, magnified
        bool heading = false;
    };

    int width;
    float zoom;
    int cursorX = 0, cursorY = 0, rowHeight = 0;
    std::vector<Item> items;

    void place (const juce::Image& image, const juce::String& label);
};

} // namespace karvex::gallery

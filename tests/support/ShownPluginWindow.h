#pragma once

// The plug-in window on the display as a host shows it, opened at a size and
// zoom or taken through a sequence of resizes and zooms, and read back as the
// display shows it: so that a window resized or zoomed can be compared, pixel
// for pixel, with one opened at the size and zoom it ended at.

#include "support/EditorTestBed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace karvex
{

/** One step of a sequence: the host sizes the window to a width (its height
    kept), or a zoom is chosen (a percent of the zoom menu, or any other). */
struct WindowStep
{
    enum class Kind { width, zoom };

    Kind kind;
    int value;

    static WindowStep toWidth (int width) noexcept    { return { Kind::width, width }; }
    static WindowStep toZoom (int percent) noexcept   { return { Kind::zoom, percent }; }
};

/** "1000 wide, 150%, 454 wide", for a failure's message. */
juce::String describeSteps (const std::vector<WindowStep>& steps);

/** How a window opens: left at this width and zoom by an earlier window,
    with the keyboard shown or hidden. height 0 is the content's own; a
    panelHeight and savedZoom (x 1000) other than 0 are what the earlier
    window saved of its zoom, in place of what zoomPercent makes. */
struct WindowOpening
{
    int width = 1000;
    int zoomPercent = 100;
    bool keyboardShown = false;
    int height = 0;
    int panelHeight = 0, savedZoom = 0;
};

/** A processor over the silent simulated synthesizer (nothing it answers
    changes the program during a test) with its window opened as a window
    left at opening's size and zoom opens again, shown on the display at the
    screen's top-left corner, the about panel of the first opening not shown.
    One at a time: two would cover each other there. Message thread. */
class ShownPluginWindow
{
public:
    explicit ShownPluginWindow (const WindowOpening& opening, BuildVariant variant = BuildVariant::instrument);
    ~ShownPluginWindow();

    /** Runs a step as the host or the user does it, then settles. */
    void apply (const WindowStep& step);
    void apply (const std::vector<WindowStep>& steps);

    /** Delivers what waits until nothing moves: the page's animations and
        scroll settling, the background built aside. False when it never
        settled. */
    bool settle();

    /** What the display shows of the window (the part of it on the screen):
        its pixels read back once every repaint asked for was put. */
    juce::Image picture();

    /** The opening that makes a window of this one's size, zoom and
        keyboard: what this one saved of them. */
    WindowOpening openingNow();

    MainComp& main()                          { return bed.main(); }
    KarvexAudioProcessorEditor& editor()      { return bed.getEditor(); }

    EditorTestBed bed;
    std::unique_ptr<juce::DocumentWindow> window;
};

/** The zoom percent's panel height, as the zoom menu asks for it. */
float zoomRequestFor (int percent) noexcept;

/** How two pictures differ: the pixels that differ, the largest difference
    of a colour channel, and the area that holds them. Pictures of different
    sizes differ everywhere. */
struct PictureDifference
{
    int pixels = 0, largest = 0;
    juce::Rectangle<int> area;
};

PictureDifference comparePictures (const juce::Image& a, const juce::Image& b);

/** Whether a colour c of one picture is near in colour to a pixel at most
    reach places from p in the other: a text drawn a pixel or two apart. */
bool colourNearIn (juce::Colour c, const juce::Image& other, juce::Point<int> p, int reach);

/** The pixels of a picture that are pure black (0, 0, 0) in area, and the
    area that holds them. */
PictureDifference pureBlackIn (const juce::Image& picture, juce::Rectangle<int> area);

/** Every shown child of parent (and, when descend, their shown children)
    that does not lie wholly inside window, but those skip names: its name
    and its place in window's coordinates. */
juce::StringArray childrenOutside (juce::Component& parent, juce::Component& window, bool descend = false,
                                   std::function<bool (juce::Component&)> skip = {});

} // namespace karvex

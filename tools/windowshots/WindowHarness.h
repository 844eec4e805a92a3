#pragma once

#include "support/EditorTestBed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace karvex::windowshots
{

/** The plug-in window of an EditorTestBed shown in a window of its own on the
    display, driven by synthetic steps and pictured with every other visible
    window (popups, tooltips) where it lies on screen. Message thread. */
class WindowHarness
{
public:
    WindowHarness();

    // The build whose window to show (the control build for its own scenes).
    explicit WindowHarness (BuildVariant variant);
    ~WindowHarness();

    /** Opens the plug-in window and puts it on screen. */
    void open();

    /** A press and a release at (x, y) of the plug-in window, delivered to
        the component found there. */
    void click (int x, int y);

    /** A press at (x, y) of the plug-in window, one drag to (toX, toY) and
        the release there, all delivered to the component pressed. */
    void drag (int x, int y, int toX, int toY);

    /** A key press, delivered to the main component. */
    void key (const juce::KeyPress& press);

    /** The pointer enters and moves over the component at (x, y). */
    void hover (int x, int y);

    /** The answer of the next scripted menu. */
    void answerMenu (int id)     { bed.menus->answerNext (id); }

    /** From now on menus are real popups, left open for the picture. */
    void showRealMenus();

    /** The MIDI setup page's choice of ports: 0 none, 1... the system's. */
    void choosePorts (int input, int output);

    /** An event of the model, as another thread posts it. */
    void post (EventCode::Code code) { bed.model().postEvent (code); }

    /** Delivers what waits and lets timers and the simulated synthesizer's
        answers come in. */
    void settle();

    /** The picture of every visible window over the plug-in window's area
        (widened to the popups), written to <folder>/<name>.png. */
    bool snapshot (const juce::String& name);

    /** Takes a window or panel a scene shows beside or over the plug-in
        window: it goes with the harness, before the plug-in window, so the
        next scene's picture starts from an empty screen. */
    template <typename ComponentType>
    ComponentType& keep (ComponentType* c)
    {
        sideWindows.add (c);
        return *c;
    }

    EditorTestBed bed;
    juce::File folder;

private:
    juce::Component* componentAt (int x, int y, juce::Point<int>& local);

    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<ScopedMenuRunner> realMenus;
    juce::OwnedArray<juce::Component> sideWindows;
};

/** One picture of the window: a name (the PNG's) and the steps that lead to it. */
struct Scene
{
    const char* name;
    void (*play) (WindowHarness&);

    // The build the scene's window belongs to.
    BuildVariant variant = BuildVariant::instrument;
};

/** Every scene, in the order the files registered them; each file of scenes
    adds its own with a static SceneList::Add, so a new panel's scenes need no
    edit of a shared table. */
struct SceneList
{
    static std::vector<Scene>& all() { static std::vector<Scene> scenes; return scenes; }

    struct Add
    {
        Add (std::initializer_list<Scene> scenes)
        {
            for (const auto& s : scenes)
                all().push_back (s);
        }
    };
};

} // namespace karvex::windowshots

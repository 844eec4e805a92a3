/*
 * Shows the test bed's editor in a host window, feeds it synthetic input and writes the visible
 * result to a PNG. open() comes before the mouse steps and snapshot(), which all work on the bed's
 * editor. Mouse steps find the component under a point and call its handlers directly, without
 * moving the system pointer. Each step ends in settle(), which gives queued work, synthesizer
 * answers and repaint timers their turns; snapshot() does not settle, so it pictures the state the
 * last step left.
 */
#include "WindowHarness.h"

#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "ui/editor/MenuRunner.h"
#include "ui/panels/EditorPanel.h"

#include <iostream>

namespace karvex::windowshots
{

namespace
{
    // The position is in c's own coordinates, and c is both the event's component and its
    // originator. Each event counts as a single click, with its own position and time as those of
    // the press.
    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto pos = p.toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, pos, now, 1, false);
    }
}

WindowHarness::WindowHarness() = default;

// The build whose window to show.
WindowHarness::WindowHarness (BuildVariant variant) : bed (variant) {}

WindowHarness::~WindowHarness()
{
    // Nothing of this scene stays on screen for the next one's picture.
    juce::PopupMenu::dismissAllActiveMenus();
    realMenus.reset();
    sideWindows.clear();

    // The content is detached before its window is destroyed, and the editor, which the bed
    // opened, is closed by the bed last.
    if (window != nullptr)
        window->clearContentComponent();

    window.reset();
    bed.closeEditor();

    // Windows go from the screen through the message loop: a timer's turn
    // later every message posted meanwhile has been delivered.
    runMessageLoopForTimerTicks (20, 1);
}

void WindowHarness::open()
{
    auto& editor = bed.openEditor();

    window = showInHostWindow (editor, { 40, 40 }, false, "Vespiral Karvex");
    settle();
}

juce::Component* WindowHarness::componentAt (int x, int y, juce::Point<int>& local)
{
    // The coordinates are the editor's. Outside the editor the result is null and local stays as
    // the caller had it.
    auto& editor = bed.getEditor();
    auto* c = editor.getComponentAt (x, y);

    if (c == nullptr)
        return nullptr;

    local = c->getLocalPoint (&editor, juce::Point<int> (x, y));
    return c;
}

void WindowHarness::click (int x, int y)
{
    juce::Point<int> local;

    if (auto* c = componentAt (x, y, local))
    {
        // The press may delete the component, for instance by closing its panel, so the release is
        // sent only if it still exists.
        juce::Component::SafePointer<juce::Component> safe (c);
        c->mouseDown (mouseAt (*c, local, juce::ModifierKeys::leftButtonModifier));

        if (safe != nullptr)
            c->mouseUp (mouseAt (*c, local, juce::ModifierKeys::leftButtonModifier));
    }

    settle();
}

void WindowHarness::drag (int x, int y, int toX, int toY)
{
    juce::Point<int> local;

    if (auto* c = componentAt (x, y, local))
    {
        juce::Component::SafePointer<juce::Component> safe (c);
        // The movement is added to the local press point: with local (10, 5), a drag from (100,
        // 50) to (100, 90) ends at (10, 45). The end may lie outside the component, which still
        // gets the drag and the release.
        const auto to = local + juce::Point<int> (toX - x, toY - y);
        c->mouseDown (mouseAt (*c, local, juce::ModifierKeys::leftButtonModifier));

        if (safe != nullptr)
            c->mouseDrag (mouseAt (*c, to, juce::ModifierKeys::leftButtonModifier));

        if (safe != nullptr)
            c->mouseUp (mouseAt (*c, to, juce::ModifierKeys::leftButtonModifier));
    }

    settle();
}

void WindowHarness::key (const juce::KeyPress& press)
{
    bed.main().keyPressed (press);
    settle();
}

void WindowHarness::hover (int x, int y)
{
    juce::Point<int> local;

    if (auto* c = componentAt (x, y, local))
    {
        // No mouseExit follows, so a highlight set on entering is still there for the picture.
        c->mouseEnter (mouseAt (*c, local, {}));
        c->mouseMove (mouseAt (*c, local, {}));
    }

    settle();
}

void WindowHarness::showRealMenus()
{
    // Kept in a member because the menus must outlast this call; the destructor dismisses them
    // before it releases the runner.
    realMenus = std::make_unique<ScopedMenuRunner> (std::make_shared<AsyncMenuRunner>());
}

void WindowHarness::choosePorts (int input, int output)
{
    bed.model().selectInputPort (input);
    bed.model().selectOutputPort (output);
    settle();
}

void WindowHarness::settle()
{
    // Work handled in one round can cause more, such as a request whose answer posts an event, so
    // the three steps are repeated.
    for (int i = 0; i < 5; ++i)
    {
        bed.drain();
        bed.synth.waitUntilDelivered (1000);
        runMessageLoopForTimerTicks (20, 1);   // the windows' repaint timers have had a turn
    }

    // A scrolled page is pictured as it rests, its sections drawn whole again.
    if (bed.isOpen() && bed.main().editorPanel != nullptr)
        runMessageLoopUntil ([this] { return ! bed.main().editorPanel->isSettlingAfterScroll(); });

    bed.drain();
}

bool WindowHarness::snapshot (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();
    auto& editor = bed.getEditor();
    const auto editorArea = editor.getScreenBounds();
    auto area = editorArea;

    // The plug-in window and whatever floats over it: popups and tooltips.
    juce::Array<juce::Component*> others;

    // The host window is left out because its content, the editor, is drawn by itself, which keeps
    // the window frame out of the picture.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c != window.get())
        {
            others.add (c);
            area = area.getUnion (c->getScreenBounds());
        }

    juce::Image picture (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::transparentBlack);
        // Screen positions become picture positions by subtracting the area's corner: with the
        // editor at x 40 and a popup at x 30, the area starts at 30, the editor is drawn at 10 and
        // the popup at 0.
        g.drawImageAt (editor.createComponentSnapshot (editor.getLocalBounds()),
                       editorArea.getX() - area.getX(), editorArea.getY() - area.getY());

        for (auto* c : others)
            g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()),
                           c->getScreenX() - area.getX(), c->getScreenY() - area.getY());
    }

    const auto file = folder.getChildFile (name + ".png");
    folder.createDirectory();
    // A FileOutputStream on an existing file writes on from its end, so an older picture has to be
    // deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (picture, stream))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << "wrote " << file.getFullPathName() << " (" << picture.getWidth() << " x " << picture.getHeight() << ")\n";
    return true;
}

} // namespace karvex::windowshots

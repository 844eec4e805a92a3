#pragma once

#include "librarian/LibBut.h"
#include "ui/keyboard/KeyPlayClass.h"
#include "ui/widgets/WinMovCan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace karvex
{

class KarvexAudioProcessor;
class Plugin_Bank;
class LibClass;
class LibraryManagerLink;

/** What the manager's content needs of the window that holds it: its place
    on the screen, to move it by the title strip. */
class ManagerWindowOwner
{
public:
    virtual ~ManagerWindowOwner() = default;
    virtual juce::Rectangle<int> getWindowBounds() const = 0;
    virtual void setWindowBounds (juce::Rectangle<int> bounds) = 0;
};

/** The content of the library manager window: its own dark title strip with
    "Vespiral : " and the page title, a close icon, the page buttons and one
    page at a time. It only builds its pages, switches between them, lets the
    user drag the window by the strip and reports "close" through the close
    icon's listeners (the main window hides it). */
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    explicit Lib_Manager_Comp (KarvexAudioProcessor* processor);
    ~Lib_Manager_Comp() override;

    static constexpr int presetBankButtonId = 1218, libraryButtonId = 1217, doneId = 1201;
    static constexpr int keySourceId = 110;
    static constexpr int escapeCode = 27;

    void showPresetBankPage();

    /** The LIBRARY page, made at its first showing (it then reads the default
        library) and kept with its state until the manager goes. */
    void showLibraryPage();

    /** Whether that page is the one shown. */
    bool isShowingLibraryPage() const noexcept;
    bool isShowingPresetBankPage() const noexcept;

    /** Whether a box of the page shown (the set-current box, a prompt) lies
        over it: until it is answered, the keys move nothing behind it. */
    bool boxInFront() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** Moves the owning window by the distance from the grab point to the
        drag point. */
    void moveWindow();

    /** Reports the close zone to the close icon's listeners. */
    void requestClose();

    void libButClicked (LibBut* button, int id) override;
    void libButEntered (LibBut* button, int id) override;
    void libButExited (LibBut* button, int id) override;

    bool keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command) override;

    /** Keys that a page, list or prompt with the focus leaves unused are the
        key strip's, as if it had them. */
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int, int) override {}
    void keyPlayMouseDrag (int x, int y) override;

    KarvexAudioProcessor* const processor;
    juce::String pageTitle;
    bool moving = false;
    juce::Point<int> dragPoint, grabPoint;
    ManagerWindowOwner* ownerWindow = nullptr;

    juce::OwnedArray<LibBut> pageButtons;
    std::unique_ptr<WinMovCan> windowTools;
    std::unique_ptr<Plugin_Bank> presetBankPage;
    std::unique_ptr<KeyPlayClass> keyStrip;
    std::unique_ptr<juce::Label> helpLabel;
    std::unique_ptr<LibClass> libraryPage;

private:
    /** After a click anywhere in the manager the key strip has the keys
        again, unless the click went into a text field to type there. */
    struct KeysBackAfterClick : public juce::MouseListener
    {
        explicit KeysBackAfterClick (Lib_Manager_Comp& m) : manager (m) {}
        void mouseUp (const juce::MouseEvent& e) override;
        Lib_Manager_Comp& manager;
    };

    KeysBackAfterClick keysBackAfterClick { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};

/** The library manager window: a top-level window without a system title bar
    or buttons, holding Lib_Manager_Comp. The main window makes it at its
    first opening, hides and shows it, and deletes it first when it closes. */
class Lib_Manager_Win : public juce::DocumentWindow,
                        public ManagerWindowOwner
{
public:
    /** onDesktop false keeps the window off the desktop (tests without a
        window manager). */
    explicit Lib_Manager_Win (KarvexAudioProcessor* processor, bool onDesktop = true);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getManager() noexcept     { return *manager; }

    /** Centres the window with that size where there is a display; without
        one the window keeps its place. */
    void centreOnDisplay (int width, int height);

    /** Before the window shows again: asks the window system for the place
        where the window was left, whole on a display, unless the window knows
        itself there. */
    void returnToPlaceLeft();

    /** A closed window left the window system (the main window takes it off
        the desktop): it comes back as a new window, made at the place it was
        left, whole on a display. */
    void returnToDesktop();

    void paint (juce::Graphics&) override {}
    void resized() override {}

    /** No frame: the content fills the window, which takes the content's size. */
    juce::BorderSize<int> getBorderThickness() override    { return {}; }

    /** The place to ask for to leave the window where it is. Under a window
        manager that puts the window in a frame with a title bar of its own
        (twm), a place asked for is the frame's while the place read back is
        the window's inside it, lower by the title bar: asking for what was
        read back would move the window down by that much each time. */
    juce::Rectangle<int> getWindowBounds() const override;
    void setWindowBounds (juce::Rectangle<int> b) override;

    /** The window system moved the window: its window manager placed it, or
        answered a request for a place, or the user moved it by the frame the
        window manager put round it. */
    void moved() override;

    /** Shown: the window paints at once (see the .cpp). */
    void visibilityChanged() override;

    //==============================================================================
    // What the main window's model events ask of the preset-bank page.

    /** Opens the page's SET CURRENT box. */
    void showSetCurrentBox();

    /** Selects an entry of the page's preset list without notifying. */
    void setSelectedRow (int row);

    /** Steps the shown page's list by one row (Up -1, Down +1), as the list
        reports a selection; without one, Down selects the first row. On the
        LIBRARY page the library list moves and its program is applied. */
    void stepSelection (int delta);

    /** The window has its preset-bank page (made with the window); what the
        main window's model events ask of it acts on it only while shown. */
    bool hasPresetBankPage = true;

    /** The main window's listener of the close icon and the key strip. */
    std::unique_ptr<LibraryManagerLink> mainLink;

private:
    Lib_Manager_Comp* manager = nullptr;   // owned as the window's content

    // Where the user left the window: the place to ask for. The window's own
    // idea; a place read back only changes it when the user moved the window.
    std::optional<juce::Point<int>> placeAsked;

    // How far inside the window manager's frame the window was last shown.
    juce::Point<int> frameOffset;

    // The places asked for whose answers may still come, oldest first, and
    // whether the last one has had its answer yet.
    juce::Array<juce::Point<int>> placesAwaitingAnswer;
    bool awaitingPlacement = false;

    // Where the window knew itself before the report that moved() reads: the
    // place JUCE itself sends again (see moved()).
    juce::Point<int> knownPosition;

    bool asking = false;

    void askForPlace (juce::Point<int> place);
    void expectAnswerFor (juce::Point<int> place);

    /** The place, moved only as far as it takes to bring the window and its
        frame whole onto the display it is nearest to. */
    juce::Point<int> onDisplay (juce::Point<int> place) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};

} // namespace karvex

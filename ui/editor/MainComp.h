#pragma once

#include "model/EventCode.h"
#include "model/StateListener.h"
#include "ui/editor/Timer_Listener.h"
#include "ui/editor/WindowToolActions.h"
#include "ui/widgets/WinMovCan.h"
#include "ui/editor/MsgCont.h"
#include "ui/keyboard/KeyPlayClass.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace karvex
{

class AboutPanel;
class AppBar;
class BankComp;
class ContainerClass;
class EditorPanel;
class FileMan;
class KarvexAudioProcessor;
class KeyBrd;
class Lib_Manager_Win;
class MidiCntrState;
class OscSelect;
class Pesk_Program;
class ProgBar;
class WriteSnd;

/** The window's whole content: it makes and owns every panel, lays them out,
    sizes itself and the editor panel from the settings and stores the
    geometry back, and turns the model's events into repaints. It is the
    model's only state listener: other threads only wake it, and it handles
    their events on the message thread. */
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public juce::Timer,
                 public zysbutListener,
                 public GridListener,
                 public juce::AsyncUpdater,
                 public winToolListener,
                 public Timer_Listener,
                 public msgListener,
                 public KeyPlayListener,
                 public MIDI_SetupListener
{
public:
    explicit MainComp (KarvexAudioProcessor& processor);
    ~MainComp() override;

    /** What a zoom request is about: the zoom grip's drag (start, move, end),
        its percent field, or a height chosen from the zoom menu. The editor
        opens with zoomResizing. */
    enum ZoomMode
    {
        zoomResizeStarted = 320,
        zoomResizing = 321,
        zoomResizeEnded = 322,
        zoomMenuAtGrip = 323,
        zoomChosen = 324
    };

    void initialise();

    /** The large pictures an opening window of this model decodes, unless a
        window opened before left them decoded: the processor has them
        decoded ahead while the window is built. */
    static std::vector<SkinPicture> picturesOpeningNeeds (const MidiCntrState& model);
    void layoutChildren();
    void resized() override;
    /** The window's background, where a panel moved or shrunk away leaves
        nothing covering it. */
    void paint (juce::Graphics&) override;

    /** Makes the editor panel h high (210 to 945, zoom 1/3 to 1.5; a request
        below 200 changes nothing) and the window follow. Mode
        zoomMenuAtGrip first asks for the height with the zoom menu. */
    void applyEditorScale (int mode, float height);

    /** Takes the size and tells the editor, which follows. */
    void setContentSize (int width, int height);

    /** Said by the editor once its opening has settled the window's size:
        the window's background is built at that size, not at each size the
        opening passes through. */
    void openingSizeSettled();

    /** The zoom menu under target: 33% to 150%; onHeight gets the panel
        height id / 100 x 630, or -1 when dismissed. */
    void showZoomMenu (juce::Component& target, std::function<void (float)> onHeight);

    void toggleBankList();
    void closeBankList();

    /** Opens the about panel, which asks to close after closeAfterMs. */
    void toggleAboutPanel (int closeAfterMs);

    /** The oscillator-type dialog for the parameter of an oscillator-type box. */
    void showOscSelect (int parameterId);

    //==============================================================================
    // Model events (MainCompEvents.cpp)
    void eventsQueued() override;
    void handleAsyncUpdate() override;

    /** What the window does for one event code. */
    void handleEvent (EventCode::Code code);
    void handleStateEvent (EventCode::Code code);
    void refreshAllSections();

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (ZysBut* button, int buttonId) override;
    void gridChanged (ZysGrid* grid) override;

    static constexpr int aboutPanelMs = 2500;

    KarvexAudioProcessor* processor;
    MidiCntrState& model;
    int mainContentHeight = 0;
    std::unique_ptr<BankComp> bankListView;
    std::unique_ptr<EditorPanel> editorPanel;
    bool midiSetupOpen = false;

    /** From the zoom grip's press to its release: each step of the zoom is
        then drawn for a moment only. */
    bool zoomFollowingGrip = false;

    /** Set when the user chose a zoom (from a menu, or by letting go of the
        grip): the editor stores the layout once the window has taken the
        new size, and clears it. */
    bool zoomChosenByUser = false;
    bool openingSettled = false;
    bool writeDialogOpen = false;
    std::unique_ptr<KeyBrd> keyboardPanel;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutOpen = false;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<Lib_Manager_Win> managerWindow;
    bool oscChooserOpen = false;
    int oscChooserParameter = -1;

    //==============================================================================
    // Panels, keys and commands (MainCompPanels.cpp)

    void toggleWriteDialog();
    void closeWriteDialog();

    /** The main component's least height while the write dialog is open. */
    int writeDialogRoom() const;
    void toggleMidiSetup();
    void closeMidiSetup();
    void closeAboutPanel();
    void closeOscSelect();
    void showLibraryManager();

    /** The panel in front for the keys (ActivePanelId); the key-play strip
        takes it as its source id. */
    void setActivePanelId (int id);

    /** A key of the key-play strip (its codes) from the panel sourceId;
        true when the key was used. */
    bool keyCommand (int sourceId, int code, bool shift, bool alt, bool ctrl, bool command) override;

    /** The key-play code of a key press for the keys the window uses
        (F1-F12 200-211, arrows 28-31, Esc 27, Return 13, characters as
        themselves); -1 for any other. */
    static int keyCodeFor (const juce::KeyPress& key);

    /** Keys that reach the window itself (a modal panel in front has the
        focus) go to keyCommand for the panel in front; while a box that
        holds the keys is in front, they reach nothing behind it. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** A bank transfer runs (its progress box is in front) or a message box
        is: the keys it leaves unused act on nothing behind it. */
    bool modalBoxInFront() const noexcept;

    /** While such a box is in front, a key (its key-play code) acts on it
        alone: Esc answers a message box. True when the box took the key. */
    bool boxInFrontTakesKey (int code);

    /** After a panel or window that held the keys went: the keyboard panel's
        key-play strip takes them back. */
    void giveKeysBack();

    /** Hides the library manager window (Esc, DONE, its close icon), the
        keys back with this window first. */
    void hideManagerWindow();

    /** What a button of the bar (or a key) asks for, by AppBarCommandId. */
    void runAppBarCommand (int id, AppBar* bar);

    void winToolClicked (WinMovCan* source, int zone) override;
    void timerListenerCallback (juce::ChangeBroadcaster* source, int code) override;


    // The library manager window, made once: it sets managerToolStrip and managerWindowTools.
    void openManagerWindow();

    // Up and Down for the manager window's lists.
    void moveManagerListSelection (int sourceId, int delta);

    std::unique_ptr<WriteSnd> writeDialog;
    std::unique_ptr<OscSelect> oscChooser;
    WinMovCan* managerToolStrip = nullptr;
    std::unique_ptr<WindowToolActions> managerWindowTools;

    /** Closed panels are deleted on the next turn of the message loop: a
        panel may be closed from inside its own click or change message. */
    struct RetiredPanels : public juce::AsyncUpdater
    {
        ~RetiredPanels() override   { cancelPendingUpdate(); }
        void handleAsyncUpdate() override   { panels.clear(); }
        std::vector<std::unique_ptr<juce::Component>> panels;
    };

    RetiredPanels retiredPanels;

    template <typename PanelType>
    void retirePanel (std::unique_ptr<PanelType>& panel)
    {
        if (panel == nullptr)
            return;

        panel->setVisible (false);
        removeChildComponent (panel.get());
        retiredPanels.panels.push_back (std::move (panel));
        retiredPanels.triggerAsyncUpdate();
    }

    // Library manager window (librarian/LibraryManagerLink.cpp): F5 and the
    // application bar's preset-manager button open it through here.
    void openLibraryManager();

    //==============================================================================
    // Transfers, the progress and message boxes (MainCompTransfers.cpp)

    /** Sends the edit buffer as it comes out of encoding and decoding. */
    void transmitCurrentProgram();

    /** 100-102 transmit bank 0-2, 103 all programs, 1000-1002 receive bank
        0-2, 1003 all banks; any other code does nothing. */
    void startBankTransfer (int code);
    void startTransmitTimer (int code);
    void timerCallback() override;
    void stopBankTransfer();

    /** Slots 100k to 100k + 99 of the working bank from the running model's
        factory image; nothing is sent, nothing posted. */
    void restoreFactoryBank (int k);

    void showMessage (const juce::String& text);
    void msgButtonClicked (int messageKind, int buttonId) override;

    /** The progress and message boxes in front of every panel. */
    void keepBoxesInFront();

    /** A received program's step in the progress box. */
    void showReceivedProgram (int number);

    /** The transfer's buttons: the progress box's CANCEL, the bank view's
        hidden OK. True when the button was one of them. */
    bool transferButtonClicked (ZysBut* button);

    /** The bank view's change codes (890, 891, 201, 206) while it is shown.
        True when the source was the view. */
    bool bankViewChanged (juce::ChangeBroadcaster* source);

    // The bank view's menus (MainCompFiles.cpp)
    void showTransferMenu();
    void showFactoryRestoreMenu();
    void showBankFileMenu();

    static constexpr int noPanel = 0;
    std::unique_ptr<ProgBar> progressBox;
    std::unique_ptr<MsgCont> messageBox;
    std::unique_ptr<FileMan> fileChooser;
    int activePanelId = noPanel;
    int receiveFirstProgram = 0;
    // The key-play strips' mouse (the keys go to keyCommand).
    void keyPlayMouseDown (int, int) override {}
    void keyPlayMouseUp (int, int) override {}
    void keyPlayMouseDrag (int, int) override {}

    //==============================================================================
    // The MIDI setup page (MainCompMidiSetup.cpp)

    /** Creates the page over the whole window, filled from the ports and the
        model, with this component as its listener, and sends the identity
        request. The panel rules (what closes first, what refuses) are the
        caller's. */
    void openMidiSetupPage();

    /** Saves the port settings and deletes the page (nothing when closed). */
    void closeMidiSetupPage();

    void midiSetupChanged (int type, int value) override;

    /** The page's status line follows the connection events. */
    void showMidiSetupStatus (const juce::String& text);

    /** Before an output port change: notes held on the keys end on the port
        that played them. */
    void endHeldNotesBeforePortChange();

    std::unique_ptr<MIDI_Setup> midiSetupPage;

    //==============================================================================
    // Menus of the bar and the grids, the program clipboard, WRITE (MainCompMenus.cpp)

    /** EDIT first asks for the synthesizer's current program (dump reason 4). */
    void showEditMenu();
    void showFileMenu();
    /** SEND first makes a negative host program 0. */
    void showSendMenu();
    void showModelMenu (juce::Component* target);

    /** The category menu at the mouse: kind 'X' sets byte 12 of a program of
        the working bank, 'Y' the category on the write dialog's display. */
    void showCategoryMenu (int kind, int program);
    void showProgramSlotMenu (int program);

    /** The edit buffer into the clipboard, then sent as the current program. */
    void copyProgram();

    /** The clipboard into the edit buffer or into a slot of the working bank;
        nothing while the clipboard is empty. */
    void pasteProgram (bool toBank, int slot);

    /** The write dialog's WRITE: the edit buffer with the dialog's name and
        category is stored into the target slot of the synthesizer and of the
        working bank and becomes the current program; then the dialog closes. */
    void writeProgramToSlot();

    /** The write dialog's display was clicked: rename or category. */
    void writeDisplayClicked();

    std::unique_ptr<Pesk_Program> programClipboard;
    bool clipboardFull = false;

    /** The bank view's "Load Vespiral Data" opens its dialog through a file
        chooser of its own. */
    std::unique_ptr<FileMan> dataFileChooser;

    /** The program finder over the whole window, searching by name, modal
        (it has the keys); Ctrl+G and EDIT's "Find Program" open it. It is
        hidden and deleted when it asks to be closed. Refused while a
        transfer runs or a message box is up. */
    void showProgramFinder();
    std::unique_ptr<ContainerClass> programFinder;
    void closeProgramFinder();


private:
    void deleteChildren();
    void updateChannelLabel();
    void finishEditorScale (int mode, float height);

    /** Writes the window's layout into the settings as it is now: position,
        size, the keyboard's place and size, and the zoom. */
    void keepLayout();

    JUCE_DECLARE_NON_COPYABLE (MainComp)
};

} // namespace karvex

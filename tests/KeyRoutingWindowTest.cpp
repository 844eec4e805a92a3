// Where the keys go in the plug-in window and the library manager window on
// the display. Clicks and key presses go in through the windows' peers, as the
// window system delivers them, so JUCE's own focus and modal handling runs: the
// keys act on the panel in front, nothing acts behind a transfer's box, and a
// key that moves nowhere leaves the program being edited alone.
#include "LibraryTestSupport.h"
#include "support/AnotherClient.h"
#include "support/BusyMachine.h"
#include "support/EachWindowManager.h"
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/MidiTestBed.h"
#include "support/ProgressWait.h"
#include "support/WindowManager.h"
#include "support/WindowPixels.h"
#include "support/WindowSystemFocus.h"
#include "support/XDisplayWatch.h"

#include "librarian/BankComp.h"
#include "librarian/LibClass.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "librarian/Plugin_File.h"
#include "librarian/TextPrompts.h"
#include "librarian/ZysFile.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/MsgCont.h"
#include "ui/editor/OscSelect.h"
#include "ui/editor/ProgBar.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace karvex;

namespace
{
const juce::KeyPress keyRoutingUp (juce::KeyPress::upKey);
const juce::KeyPress keyRoutingDown (juce::KeyPress::downKey);
const juce::KeyPress keyRoutingEsc (juce::KeyPress::escapeKey);
const juce::KeyPress keyRoutingReturn (juce::KeyPress::returnKey);
const juce::KeyPress keyRoutingRight (juce::KeyPress::rightKey);
const juce::KeyPress keyRoutingF5 (juce::KeyPress::F5Key);
const juce::KeyPress keyRoutingF6 (juce::KeyPress::F6Key);
const juce::KeyPress keyRoutingF7 (juce::KeyPress::F7Key);
const juce::KeyPress keyRoutingShiftZ ('Z', juce::ModifierKeys::shiftModifier, 'Z');
const juce::KeyPress keyRoutingShiftU ('U', juce::ModifierKeys::shiftModifier, 'U');

juce::KeyPress keyRoutingCtrl (char c)   { return juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, 0); }
juce::KeyPress keyRoutingAlt (char c)    { return juce::KeyPress (c, juce::ModifierKeys::altModifier, (juce::juce_wchar) (c + 32)); }

constexpr int keyRoutingFinderFirst = 123, keyRoutingFinderSecond = 45;

/** The plug-in window on the display over a silent simulated synthesizer
    (nothing answers, so a bank receive waits at its first program), computer
    keys on at base note 48, a library of five programs, two programs of the
    working bank named for the finder, and the key-play strip with the keys. */
class KeyRoutingBed
{
public:
    KeyRoutingBed()
    {
        bed.synth.setFaults ({ true });
        auto& m = bed.model();
        m.setSettingByte (SettingsBlock::computerKeysByte, 1);
        m.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        m.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
        m.midiChannel = 1;
        nameProgram (keyRoutingFinderFirst, "Kvrx One");
        nameProgram (keyRoutingFinderSecond, "kvrx Two");

        bed.openEditor();
        bed.main().closeAboutPanel();
        window = showInHostWindow (bed.getEditor(), { 20, 20 }, true);
        bed.drain();
        // The window system has given the window the focus too: no late
        // focus change of its showing comes in the middle of a row.
        EXPECT_TRUE (runMessageLoopUntil ([this]
        {
            holdFocus (*window);
            return mainStrip().hasKeyboardFocus (false) && window->getPeer() != nullptr && window->getPeer()->isFocused();
        })) << "the key-play strip never had the keys";
        listen();
    }

    ~KeyRoutingBed()
    {
        if (bed.main().progressBox != nullptr)
            bed.main().stopBankTransfer();

        window->clearContentComponent();
        window.reset();
        bed.closeEditor();
    }

    MainComp& main()              { return bed.main(); }
    MidiCntrState& model()        { return bed.model(); }
    KeyPlayClass& mainStrip()     { return main().keyboardPanel->keyPlayStrip; }
    Lib_Manager_Comp& manager()   { return main().managerWindow->getManager(); }
    ZysFile& libraryList()        { return *manager().libraryPage->list; }
    Plugin_File& presetList()     { return *manager().presetBankPage->presetList; }

    bool managerShown()   { return main().managerWindow != nullptr && main().managerWindow->isVisible(); }

    /** What the synthesizer heard since the last look (everything sent before is in). */
    SimulatedSynth::Heard listen()
    {
        dispatchPendingMessages();
        auto heard = heardSoFar (bed.synth, *model().ports);
        bed.synth.clearHeard();
        lastHeard.clear();

        for (const auto& m : heard.channelMessages)
        {
            lastHeard << juce::String::toHexString (m.getData(), (int) m.getSize()) << "; ";
            heardSinceKey.push_back (m);
        }

        return heard;
    }

    std::vector<juce::uint8> editBuffer()   { return model().parameterTable.encodeProgram(); }

    /** Where things stand, for a failure's message. */
    juce::String describe()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        juce::String s;
        s << "focus: " << (focused == nullptr ? juce::String ("none")
                           : focused == &mainStrip() ? juce::String ("main key strip")
                           : main().managerWindow != nullptr && focused == manager().keyStrip.get() ? juce::String ("manager key strip")
                           : juce::String (typeid (*focused).name()))
          << " (X focus: " << (window->getPeer() != nullptr && window->getPeer()->isFocused() ? "main" : "")
          << (main().managerWindow != nullptr && main().managerWindow->getPeer() != nullptr
              && main().managerWindow->getPeer()->isFocused() ? "manager" : "") << ")"
          << ", heard: " << lastHeard
          << ", program " << model().parameterTable.value[ParameterTable::idProgramNumber].get()
          << " \"" << model().parameterTable.getProgramName() << "\""
          << ", grid " << main().bankListView->grid.selectedProgram
          << ", bank view " << (model().bankListShown ? "shown" : "hidden")
          << ", finder " << (main().programFinder != nullptr ? "open" : "closed");

        if (main().programFinder != nullptr)
            s << " [" << main().programFinder->nameField.getText() << "|" << main().programFinder->numberField.getText() << "]";

        if (main().managerWindow != nullptr && manager().libraryPage != nullptr)
            s << ", library row " << libraryList().selectedRow << " program " << libraryList().selectedProgram;

        return s;
    }

    /** A key press and its release, into the window's peer as the window system
        delivers them; the message loop then runs what they posted. whileDown
        looks at the window between the press and the release. */
    void type (juce::Component& into, const juce::KeyPress& key, const std::function<void()>& whileDown = {})
    {
        auto* peer = into.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (turnTo (into)) << "the window never had the focus: " << describe();
        peer->handleKeyPress (key);

        if (whileDown)
            whileDown();

        peer->handleKeyUpOrDown (false);
        dispatchPendingMessages();
    }

    /** The user turns to the window before a key or a click, as a window
        manager sees it: when the window system's focus has gone elsewhere
        since (on a bare display, to a window of the tests that share it), the
        window takes it back by JUCE's own grab, and the focus event restores
        the component that had the keys. False only when it never came. */
    bool turnTo (juce::Component& top)
    {
        return runMessageLoopUntil ([&top]
        {
            holdFocus (top);
            auto* peer = top.getPeer();
            return peer != nullptr && peer->isFocused() && top.hasKeyboardFocus (true);
        });
    }

    static void holdFocus (juce::Component& top)
    {
        if (auto* peer = top.getPeer(); peer != nullptr && top.isShowing() && ! peer->isFocused())
            peer->grabFocus();
    }

    void typeInMain (const juce::KeyPress& key)      { type (*window, key); }
    void typeInManager (const juce::KeyPress& key)   { type (*main().managerWindow, key); }

    /** A left click at p of target, through the peer of its window: move,
        press, release. Clicks lie a second apart, so none is a double click. */
    void click (juce::Component& target, juce::Point<int> p)
    {
        auto* top = target.getTopLevelComponent();
        auto* peer = top->getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (turnTo (*top)) << "the window never had the focus";
        const auto at = top->getLocalPoint (&target, p).toFloat();
        const juce::ModifierKeys up, down (juce::ModifierKeys::leftButtonModifier);
        using Source = juce::MouseInputSource;
        clickTime += 1000;
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, clickTime + 1);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime + 2);
        dispatchPendingMessages();
    }

    void clickCentre (juce::Component& target)   { click (target, target.getLocalBounds().getCentre()); }

    /** A place of c where c itself, and none of its children, takes the click. */
    static juce::Point<int> backgroundOf (juce::Component& c)
    {
        for (int y = c.getHeight() - 5; y > 0; y -= 7)
            for (int x = 5; x < c.getWidth(); x += 7)
                if (c.getComponentAt (x, y) == &c)
                    return { x, y };

        ADD_FAILURE() << "no free place on " << c.getName();
        return {};
    }

    void clickRow (juce::Component& list, int rowHeight, int row)   { click (list, { 60, rowHeight * row + rowHeight / 2 }); }

    /** F5 in the main window; the manager shows with its key strip holding the keys. */
    void openManager()
    {
        typeInMain (keyRoutingF5);
        ASSERT_TRUE (managerShown()) << describe();
        ASSERT_TRUE (runMessageLoopUntil ([this]
        {
            auto* peer = main().managerWindow->getPeer();
            holdFocus (*main().managerWindow);
            return manager().keyStrip->hasKeyboardFocus (false) && peer != nullptr && peer->isFocused();
        })) << "the manager's key strip never had the keys";
    }

    /** The LIBRARY page, by its button, with five programs and no selection. */
    void openLibraryPage()
    {
        openManager();
        clickCentre (*manager().pageButtons[1]);
        ASSERT_TRUE (manager().isShowingLibraryPage());

        // One category, so that a refilter keeps every row.
        libraryList().programs.clear();
        for (int i = 0; i < 5; ++i)
            library_test::fill (libraryList(), { library_test::record (("Lib " + juce::String (i)).toRawUTF8(), 0, i) });

        ASSERT_EQ (libraryList().getNumRows(), 5);
        ASSERT_LT (libraryList().selectedRow, 0);
        listen();
    }

    /** The pointer goes to a place of the screen beside both windows and
        any frame round them, wherever a window manager put them. */
    void pointAtNeitherWindow()
    {
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        const auto mainArea = window->getScreenBounds().expanded (40);
        const auto managerArea = main().managerWindow->getScreenBounds().expanded (40);

        for (auto spot : { screen.getBottomRight() - juce::Point<int> (5, 5), screen.getTopRight() + juce::Point<int> (-5, 5),
                           screen.getBottomLeft() + juce::Point<int> (5, -5) })
        {
            if (! mainArea.contains (spot) && ! managerArea.contains (spot))
            {
                movePointerOnDisplay (spot);
                return;
            }
        }

        FAIL() << "no place of the screen lies beside both windows";
    }

    /** The program finder from the EDIT menu, as a click on EDIT opens it. */
    void openFinderFromEditMenu()
    {
        bed.menus->answerNext (10);
        main().runAppBarCommand (AppBar::editId, main().appBar.get());
        dispatchPendingMessages();
        ASSERT_NE (main().programFinder, nullptr);
        listen();
    }

    /** The user turns to the manager's window while the finder has the
        keys: the window system's focus goes there, and its focus event
        reaches the window's peer (read with the answers to the bed's own
        focus queries, it would wait in the client library's queue until
        another event came). */
    void turnToManagerFromFinder()
    {
        auto& managerWindow = *main().managerWindow;
        ASSERT_TRUE (runMessageLoopUntil ([&managerWindow]
        {
            holdFocus (managerWindow);
            return managerWindow.getPeer()->isFocused();
        }));

        if (! managerWindow.hasKeyboardFocus (true))
            managerWindow.getPeer()->handleFocusGain();
    }

    /** The bank view, then a bank transfer from its menu (MIDI). */
    void startTransfer (int code)
    {
        main().toggleBankList();
        bed.menus->answerNext (code);
        clickCentre (main().bankListView->midiButton);
        ASSERT_NE (main().progressBox, nullptr);
        ASSERT_TRUE (model().bankTransferRunning);
    }

    EditorTestBed bed;
    std::unique_ptr<juce::DocumentWindow> window;
    juce::String lastHeard;   // the channel messages of the last look, for a failure's message
    std::vector<juce::MemoryBlock> heardSinceKey;   // every channel message looked at since the row's key

    /** Whether a program change was heard since the row's key; asking again
        gives the same answer. */
    bool heardProgramChangeSinceKey()
    {
        listen();
        return std::any_of (heardSinceKey.begin(), heardSinceKey.end(), [] (const juce::MemoryBlock& m)
                            { return m.getSize() == 2 && ((juce::uint8) m[0] & 0xF0) == 0xC0; });
    }

private:
    void nameProgram (int n, const char* name)
    {
        auto bytes = bed.model().workingBank->getProgram (n);
        const auto text = juce::String (name).paddedRight (' ', 12);

        for (int i = 0; i < 12; ++i)
            bytes[(size_t) i] = (juce::uint8) text[i];

        bed.model().workingBank->setProgram (n, bytes);
    }

    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

bool keyRoutingHeardNothing (const SimulatedSynth::Heard& h)   { return h.sysEx.empty() && h.channelMessages.empty(); }

bool keyRoutingHeardProgramChange (const SimulatedSynth::Heard& h)
{
    return std::any_of (h.channelMessages.begin(), h.channelMessages.end(),
                        [] (const juce::MemoryBlock& m) { return m.getSize() == 2 && ((juce::uint8) m[0] & 0xF0) == 0xC0; });
}

/** One row of the table: the panel in front, what was clicked before the
    key, the key, and the effect (or "nothing"). arrange brings the panel in
    front and clicks; press delivers the key to the window in front; effect
    answers whether what the row expects happened. */
struct KeyRoute
{
    const char* front;
    const char* clicked;
    const char* key;
    const char* expected;
    std::function<void (KeyRoutingBed&)> arrange;
    std::function<void (KeyRoutingBed&)> press;
    std::function<bool (KeyRoutingBed&)> effect;
};

/** The state a "nothing" row must find unchanged. */
struct KeyRoutingSnapshot
{
    explicit KeyRoutingSnapshot (KeyRoutingBed& b)
        : edit (b.editBuffer()), program (b.model().parameterTable.value[ParameterTable::idProgramNumber].get()),
          gridProgram (b.main().bankListView->grid.selectedProgram), bankShown (b.model().bankListShown),
          running (b.model().bankTransferRunning) {}

    bool same (KeyRoutingBed& b) const
    {
        return edit == b.editBuffer() && program == b.model().parameterTable.value[ParameterTable::idProgramNumber].get()
            && gridProgram == b.main().bankListView->grid.selectedProgram && bankShown == b.model().bankListShown
            && running == b.model().bankTransferRunning && ! b.main().midiSetupOpen && ! b.main().writeDialogOpen;
    }

    std::vector<juce::uint8> edit;
    int program, gridProgram;
    bool bankShown, running;
};

bool keyRoutingEditBufferIsLibraryProgram (KeyRoutingBed& b, int n)
{
    return b.libraryList().selectedProgram == n
        && b.model().parameterTable.getProgramName() == ("Lib " + juce::String (n)).paddedRight (' ', 12);
}

std::vector<KeyRoute> keyRoutes()
{
    auto inMain = [] (juce::KeyPress k) { return [k] (KeyRoutingBed& b) { b.typeInMain (k); }; };
    auto inManager = [] (juce::KeyPress k) { return [k] (KeyRoutingBed& b) { b.typeInManager (k); }; };
    auto receiving = [] (KeyRoutingBed& b) { b.startTransfer (1003); };
    auto transmitting = [] (KeyRoutingBed& b) { b.startTransfer (100); };
    auto nothing = [] (KeyRoutingBed&) { return true; };   // the snapshot and the synthesizer tell

    auto libraryRow = [] (KeyRoutingBed& b) { b.openLibraryPage(); b.clickRow (b.libraryList(), b.libraryList().rowHeight, 1); };
    auto libraryButton = [] (KeyRoutingBed& b)
    {
        b.openLibraryPage();
        b.clickRow (b.libraryList(), b.libraryList().rowHeight, 2);
        b.clickCentre (b.manager().libraryPage->getButton (LibClass::loadButton));   // its menu dismissed
    };
    // A press on the page refilters the list, which leaves no row selected.
    auto libraryBackground = [] (KeyRoutingBed& b)
    {
        b.openLibraryPage();
        b.clickRow (b.libraryList(), b.libraryList().rowHeight, 2);
        b.click (*b.manager().libraryPage, KeyRoutingBed::backgroundOf (*b.manager().libraryPage));
        ASSERT_EQ (b.libraryList().getNumRows(), 5);
        ASSERT_LT (b.libraryList().selectedRow, 0);
    };

    // The SET CURRENT box the manager opens with covers the page: CANCEL first.
    auto presetPage = [] (KeyRoutingBed& b)
    {
        b.openManager();
        b.clickCentre (*b.manager().presetBankPage->setCurrentBox->cancelButton);
        ASSERT_FALSE (b.manager().presetBankPage->setCurrentBox->isVisible());
    };
    auto presetRow = [=] (KeyRoutingBed& b) { presetPage (b); b.clickRow (b.presetList(), b.presetList().rowHeight, 2); };
    auto presetButton = [=] (KeyRoutingBed& b)
    {
        presetRow (b);
        b.clickCentre (*b.manager().pageButtons[0]);
    };
    auto presetBackground = [=] (KeyRoutingBed& b)
    {
        presetRow (b);
        b.click (*b.manager().presetBankPage, KeyRoutingBed::backgroundOf (*b.manager().presetBankPage));
    };
    auto setCurrentBox = [] (KeyRoutingBed& b)
    {
        b.openManager();
        auto& box = *b.manager().presetBankPage->setCurrentBox;
        ASSERT_TRUE (box.isShowing());
        b.click (box, KeyRoutingBed::backgroundOf (box));
    };
    auto setCurrentCancel = presetPage;
    auto managerHidden = [] (KeyRoutingBed& b) { return ! b.managerShown(); };
    auto setCurrentBoxUp = [] (KeyRoutingBed& b) { return b.managerShown() && b.manager().presetBankPage->setCurrentBox->isVisible(); };

    // The manager's other boxes: the PRESET BANK page's rename prompt and
    // the LIBRARY page's question of CLEAR ALL.
    auto presetRenamePrompt = [=] (KeyRoutingBed& b)
    {
        presetRow (b);
        b.clickCentre (*b.manager().presetBankPage->getButton (Plugin_Bank::renameIndex));
        ASSERT_TRUE (b.manager().presetBankPage->prompt != nullptr && b.manager().presetBankPage->prompt->isVisible());
    };
    auto presetPromptUp = [] (KeyRoutingBed& b) { return b.managerShown() && b.manager().presetBankPage->prompt->isVisible(); };
    auto clearAllQuestion = [=] (KeyRoutingBed& b)
    {
        libraryRow (b);
        b.clickCentre (b.manager().libraryPage->getButton (LibClass::clearAllButton));
        ASSERT_TRUE (b.manager().libraryPage->prompt != nullptr && b.manager().libraryPage->prompt->isVisible());
    };
    auto libraryQuestion = [=] (int button)
    {
        return [=] (KeyRoutingBed& b)
        {
            libraryRow (b);
            b.clickCentre (b.manager().libraryPage->getButton (button));
            ASSERT_TRUE (b.manager().libraryPage->prompt != nullptr && b.manager().libraryPage->prompt->isVisible());
        };
    };
    auto libraryPromptUp = [] (KeyRoutingBed& b)
    {
        return b.managerShown() && b.manager().libraryPage->prompt->isVisible() && b.libraryList().selectedRow == 1;
    };
    auto presetRowIs = [] (int r) { return [r] (KeyRoutingBed& b) { return b.presetList().selectedRow == r; }; };

    // The manager closed by Esc, DONE or its close icon; the main window then has the keys.
    auto afterManagerEsc = [] (KeyRoutingBed& b) { b.openManager(); b.typeInManager (keyRoutingEsc); };
    auto afterManagerDone = [] (KeyRoutingBed& b)
    {
        b.openLibraryPage();
        b.clickCentre (b.manager().libraryPage->getButton (LibClass::doneButton));
    };
    auto afterManagerCloseIcon = [] (KeyRoutingBed& b)
    {
        b.openManager();
        b.clickCentre (*b.manager().windowTools);
    };
    auto mainHasKeys = [] (KeyRoutingBed& b)
    {
        ASSERT_FALSE (b.managerShown());
        ASSERT_TRUE (runMessageLoopUntil ([&b] { return b.mainStrip().hasKeyboardFocus (false); }));
    };

    auto finderOpen = [] (KeyRoutingBed& b)
    {
        b.typeInMain (keyRoutingCtrl ('G'));
        ASSERT_NE (b.main().programFinder, nullptr);
        b.listen();
    };
    auto typeKvr = [] (KeyRoutingBed& b)
    {
        for (char c : { 'K', 'V', 'R' })
            b.typeInMain (keyRoutingAlt (c));
    };
    auto finderClosedWithProgram = [] (int n)
    {
        return [n] (KeyRoutingBed& b)
        {
            return b.main().programFinder == nullptr
                && b.model().parameterTable.value[ParameterTable::idProgramNumber].get() == n
                && b.heardProgramChangeSinceKey();
        };
    };

    return {
        // A bank receive waits at its first program: keys act on nothing behind its box.
        { "bank view, receiving", "nothing", "Down", "nothing", receiving, inMain (keyRoutingDown), nothing },
        { "bank view, receiving", "nothing", "Up", "nothing", receiving, inMain (keyRoutingUp), nothing },
        { "bank view, receiving", "nothing", "Esc", "nothing", receiving, inMain (keyRoutingEsc), nothing },
        { "bank view, receiving", "nothing", "Return", "nothing", receiving, inMain (keyRoutingReturn), nothing },
        { "bank view, receiving", "nothing", "Shift+Z", "nothing", receiving, inMain (keyRoutingShiftZ), nothing },
        { "bank view, receiving", "nothing", "Ctrl+T", "nothing", receiving, inMain (keyRoutingCtrl ('T')), nothing },
        { "bank view, receiving", "nothing", "F7", "nothing", receiving, inMain (keyRoutingF7), nothing },
        { "bank view, receiving", "nothing", "Ctrl+G", "nothing", receiving, inMain (keyRoutingCtrl ('G')),
          [] (KeyRoutingBed& b) { return b.main().programFinder == nullptr; } },
        { "bank view, transmitting", "nothing", "Down", "nothing", transmitting, inMain (keyRoutingDown), nothing },
        { "bank view, transmitting", "nothing", "Esc", "nothing", transmitting, inMain (keyRoutingEsc), nothing },
        { "bank view, transmitting", "nothing", "Return", "nothing", transmitting, inMain (keyRoutingReturn), nothing },

        // A message box is modal as well; once it is answered the keys act again.
        { "bank view, message box", "nothing", "Down", "nothing",
          [] (KeyRoutingBed& b) { b.main().toggleBankList(); b.main().showMessage ("Please restart the Karvex"); },
          inMain (keyRoutingDown), nothing },
        { "bank view, message box", "nothing", "Esc", "nothing behind it; the box closed",
          [] (KeyRoutingBed& b) { b.main().toggleBankList(); b.main().showMessage ("Please restart the Karvex"); },
          inMain (keyRoutingEsc), [] (KeyRoutingBed& b) { return b.main().messageBox == nullptr; } },
        { "message box, answered by Esc", "nothing", "F6", "bank view shown",
          [] (KeyRoutingBed& b)
          {
              b.main().showMessage ("Please restart the Karvex");
              b.typeInMain (keyRoutingEsc);
              ASSERT_EQ (b.main().messageBox, nullptr);
          },
          inMain (keyRoutingF6), [] (KeyRoutingBed& b) { return b.model().bankListShown; } },

        // The oscillator-type chooser covers the window: Esc closes it.
        { "oscillator chooser", "nothing", "Esc", "chooser closed",
          [] (KeyRoutingBed& b) { b.main().showOscSelect (28); ASSERT_TRUE (b.main().oscChooserOpen); }, inMain (keyRoutingEsc),
          [] (KeyRoutingBed& b) { return ! b.main().oscChooserOpen; } },
        { "oscillator chooser", "a row", "Esc", "chooser closed",
          [] (KeyRoutingBed& b)
          {
              b.main().showOscSelect (28);
              b.clickRow (b.main().oscChooser->typeList, OscSelect::rowHeight, 3);
          },
          inMain (keyRoutingEsc), [] (KeyRoutingBed& b) { return ! b.main().oscChooserOpen; } },
        { "oscillator chooser", "nothing", "Down", "nothing behind it",
          [] (KeyRoutingBed& b) { b.main().showOscSelect (28); }, inMain (keyRoutingDown),
          [] (KeyRoutingBed& b) { return b.main().oscChooserOpen; } },
        { "bank view, message box answered", "OK", "Down", "program 1 selected",
          [] (KeyRoutingBed& b)
          {
              b.main().toggleBankList();
              b.main().showMessage ("Please restart the Karvex");
              b.clickCentre (*b.main().messageBox->okButton);
              ASSERT_EQ (b.main().messageBox, nullptr);
          },
          inMain (keyRoutingDown),
          [] (KeyRoutingBed& b)
          {
              return b.main().bankListView->grid.selectedProgram == 1
                  && b.model().parameterTable.value[ParameterTable::idProgramNumber].get() == 1;
          } },

        // With no box in front the same keys act on the bank view.
        { "bank view", "nothing", "Down", "program 1 selected",
          [] (KeyRoutingBed& b) { b.main().toggleBankList(); }, inMain (keyRoutingDown),
          [] (KeyRoutingBed& b)
          {
              return b.main().bankListView->grid.selectedProgram == 1
                  && b.model().parameterTable.value[ParameterTable::idProgramNumber].get() == 1;
          } },
        { "bank view", "nothing", "Esc", "bank view closed",
          [] (KeyRoutingBed& b) { b.main().toggleBankList(); }, inMain (keyRoutingEsc),
          [] (KeyRoutingBed& b) { return ! b.model().bankListShown; } },

        // The LIBRARY page after clicks on a row, a button, the background.
        { "LIBRARY", "row 1", "Down", "row 2 applied", libraryRow, inManager (keyRoutingDown),
          [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 2); } },
        { "LIBRARY", "row 1", "Up", "row 0 applied", libraryRow, inManager (keyRoutingUp),
          [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 0); } },
        { "LIBRARY", "row 1", "Esc", "manager hidden", libraryRow, inManager (keyRoutingEsc), managerHidden },
        { "LIBRARY", "row 1", "F6", "passed on: bank view shown", libraryRow, inManager (keyRoutingF6),
          [] (KeyRoutingBed& b) { return b.model().bankListShown; } },
        { "LIBRARY", "LOAD", "Down", "row 3 applied", libraryButton, inManager (keyRoutingDown),
          [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 3); } },
        { "LIBRARY", "LOAD", "Esc", "manager hidden", libraryButton, inManager (keyRoutingEsc), managerHidden },
        { "LIBRARY", "background", "Down", "row 0 applied", libraryBackground, inManager (keyRoutingDown),
          [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 0); } },
        { "LIBRARY", "background", "Esc", "manager hidden", libraryBackground, inManager (keyRoutingEsc), managerHidden },

        // Up and Down with nothing selected on the LIBRARY page.
        { "LIBRARY, nothing selected", "nothing", "Up", "nothing",
          [] (KeyRoutingBed& b) { b.openLibraryPage(); }, inManager (keyRoutingUp),
          [] (KeyRoutingBed& b) { return b.libraryList().selectedRow < 0; } },
        { "LIBRARY, nothing selected", "nothing", "Down", "row 0 applied",
          [] (KeyRoutingBed& b) { b.openLibraryPage(); }, inManager (keyRoutingDown),
          [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 0); } },

        // The PRESET BANK page after clicks on a row, a button, the background, the set-current box.
        { "PRESET BANK", "nothing (just opened)", "Esc", "manager hidden",
          [] (KeyRoutingBed& b) { b.openManager(); }, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK", "row 2", "Down", "row 3 selected", presetRow, inManager (keyRoutingDown), presetRowIs (3) },
        { "PRESET BANK", "row 2", "Esc", "manager hidden", presetRow, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK", "PRESET BANK button", "Up", "row 1 selected", presetButton, inManager (keyRoutingUp), presetRowIs (1) },
        { "PRESET BANK", "background", "Down", "row 3 selected", presetBackground, inManager (keyRoutingDown), presetRowIs (3) },
        { "PRESET BANK", "background", "Esc", "manager hidden", presetBackground, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK", "set-current box", "Esc", "manager hidden", setCurrentBox, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK", "set-current box", "Down", "nothing behind it", setCurrentBox, inManager (keyRoutingDown), setCurrentBoxUp },
        { "PRESET BANK, set-current box", "nothing (just opened)", "Down", "nothing behind it",
          [] (KeyRoutingBed& b) { b.openManager(); }, inManager (keyRoutingDown), setCurrentBoxUp },
        { "PRESET BANK, set-current box", "nothing (just opened)", "Up", "nothing behind it",
          [] (KeyRoutingBed& b) { b.openManager(); }, inManager (keyRoutingUp), setCurrentBoxUp },
        { "PRESET BANK, set-current box", "nothing (just opened)", "F6", "nothing behind it",
          [] (KeyRoutingBed& b) { b.openManager(); }, inManager (keyRoutingF6), setCurrentBoxUp },
        { "PRESET BANK, set-current box", "nothing (just opened)", "Esc", "manager hidden",
          [] (KeyRoutingBed& b) { b.openManager(); }, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK, rename prompt", "RENAME", "Down", "nothing behind it", presetRenamePrompt, inManager (keyRoutingDown),
          [=] (KeyRoutingBed& b) { return presetPromptUp (b) && b.presetList().selectedRow == 2; } },
        { "PRESET BANK, rename prompt", "RENAME", "Up", "nothing behind it", presetRenamePrompt, inManager (keyRoutingUp),
          [=] (KeyRoutingBed& b) { return presetPromptUp (b) && b.presetList().selectedRow == 2; } },
        { "PRESET BANK, rename prompt", "RENAME", "F7", "nothing behind it", presetRenamePrompt, inManager (keyRoutingF7), presetPromptUp },
        { "PRESET BANK, rename prompt", "RENAME", "Esc", "manager hidden", presetRenamePrompt, inManager (keyRoutingEsc), managerHidden },
        { "LIBRARY, CLEAR ALL's question", "CLEAR ALL", "Down", "nothing behind it", clearAllQuestion, inManager (keyRoutingDown), libraryPromptUp },
        { "LIBRARY, CLEAR ALL's question", "CLEAR ALL", "Up", "nothing behind it", clearAllQuestion, inManager (keyRoutingUp), libraryPromptUp },
        { "LIBRARY, CLEAR ALL's question", "CLEAR ALL", "F6", "nothing behind it", clearAllQuestion, inManager (keyRoutingF6), libraryPromptUp },
        { "LIBRARY, CLEAR ALL's question", "CLEAR ALL", "Esc", "manager hidden", clearAllQuestion, inManager (keyRoutingEsc), managerHidden },
        { "LIBRARY, DELETE's question", "DELETE", "Down", "nothing behind it", libraryQuestion (LibClass::deleteButton),
          inManager (keyRoutingDown), libraryPromptUp },
        { "LIBRARY, ADD CURRENT's name prompt", "ADD CURRENT", "Up", "nothing behind it", libraryQuestion (LibClass::addCurrentButton),
          inManager (keyRoutingUp), libraryPromptUp },
        { "LIBRARY, RENAME's name prompt", "RENAME", "Down", "nothing behind it", libraryQuestion (LibClass::renameButton),
          inManager (keyRoutingDown), libraryPromptUp },

        // Once a box is answered, the keys act on the page again.
        { "PRESET BANK", "set-current CANCEL", "Down", "row 1 selected", setCurrentCancel, inManager (keyRoutingDown), presetRowIs (1) },
        { "PRESET BANK", "rename prompt's CANCEL", "Down", "row 3 selected",
          [=] (KeyRoutingBed& b)
          {
              presetRenamePrompt (b);
              b.clickCentre (*b.manager().presetBankPage->prompt->cancelButton);
              ASSERT_FALSE (b.manager().presetBankPage->prompt->isVisible());
          },
          inManager (keyRoutingDown), presetRowIs (3) },
        { "LIBRARY", "CLEAR ALL's CANCEL", "Down", "row 2 applied",
          [=] (KeyRoutingBed& b)
          {
              clearAllQuestion (b);
              b.clickCentre (*b.manager().libraryPage->prompt->cancelButton);
              ASSERT_FALSE (b.manager().libraryPage->prompt->isVisible());
          },
          inManager (keyRoutingDown), [] (KeyRoutingBed& b) { return keyRoutingEditBufferIsLibraryProgram (b, 2); } },
        { "PRESET BANK", "set-current CANCEL", "Esc", "manager hidden", setCurrentCancel, inManager (keyRoutingEsc), managerHidden },
        { "PRESET BANK", "set-current CANCEL", "F7", "passed on: MIDI setup open", setCurrentCancel, inManager (keyRoutingF7),
          [] (KeyRoutingBed& b) { return b.main().midiSetupOpen; } },

        // The main window after the manager went.
        { "main window, manager closed by Esc", "nothing", "Ctrl+W", "write dialog open",
          [=] (KeyRoutingBed& b) { afterManagerEsc (b); mainHasKeys (b); }, inMain (keyRoutingCtrl ('W')),
          [] (KeyRoutingBed& b) { return b.main().writeDialogOpen; } },
        { "main window, manager closed by DONE", "nothing", "F6", "bank view shown",
          [=] (KeyRoutingBed& b) { afterManagerDone (b); mainHasKeys (b); }, inMain (keyRoutingF6),
          [] (KeyRoutingBed& b) { return b.model().bankListShown && b.main().activePanelId == 103; } },
        { "main window, manager closed by its icon", "nothing", "F7", "MIDI setup open",
          [=] (KeyRoutingBed& b) { afterManagerCloseIcon (b); mainHasKeys (b); }, inMain (keyRoutingF7),
          [] (KeyRoutingBed& b) { return b.main().midiSetupOpen; } },
        { "main window, manager closed by Esc", "nothing", "Esc", "nothing",
          [=] (KeyRoutingBed& b) { afterManagerEsc (b); mainHasKeys (b); }, inMain (keyRoutingEsc), nothing },
        { "main window, manager closed by Esc, the pointer over neither window", "nothing", "F6", "bank view shown",
          [=] (KeyRoutingBed& b) { b.openManager(); b.pointAtNeitherWindow(); b.typeInManager (keyRoutingEsc); mainHasKeys (b); },
          inMain (keyRoutingF6), [] (KeyRoutingBed& b) { return b.model().bankListShown; } },
        { "main window, manager closed by DONE, the pointer over neither window", "nothing", "F7", "MIDI setup open",
          [=] (KeyRoutingBed& b) { b.openLibraryPage(); b.pointAtNeitherWindow(); b.clickCentre (b.manager().libraryPage->getButton (LibClass::doneButton)); mainHasKeys (b); },
          inMain (keyRoutingF7), [] (KeyRoutingBed& b) { return b.main().midiSetupOpen; } },
        { "main window, manager closed by its icon, the pointer over neither window", "nothing", "Ctrl+W", "write dialog open",
          [=] (KeyRoutingBed& b) { b.openManager(); b.pointAtNeitherWindow(); b.clickCentre (*b.manager().windowTools); mainHasKeys (b); },
          inMain (keyRoutingCtrl ('W')), [] (KeyRoutingBed& b) { return b.main().writeDialogOpen; } },
        { "main window, manager closed by Esc with the set-current box up", "nothing", "F6", "bank view shown",
          [=] (KeyRoutingBed& b) { b.openManager(); b.typeInManager (keyRoutingEsc); mainHasKeys (b); },
          inMain (keyRoutingF6), [] (KeyRoutingBed& b) { return b.model().bankListShown; } },

        // The program finder: opened by its key, searched, closed.
        { "main window", "nothing", "Ctrl+G", "finder open, searching by name, with the keys",
          [] (KeyRoutingBed&) {}, inMain (keyRoutingCtrl ('G')),
          [] (KeyRoutingBed& b)
          {
              auto* f = b.main().programFinder.get();
              return f != nullptr && f->isShowing() && f->searchMode == ContainerClass::byName && f->isCurrentlyModal (false) && f->hasKeyboardFocus (true)
                  && f->getBounds() == b.main().getLocalBounds();
          } },
        { "finder", "nothing", "Alt+K V R, Return", "first match by name selected and sent, finder closed",
          [=] (KeyRoutingBed& b) { finderOpen (b); typeKvr (b); }, inMain (keyRoutingReturn),
          finderClosedWithProgram (keyRoutingFinderFirst) },
        { "finder", "nothing", "Alt+K V R, Down, Return", "second match by its number selected and sent, finder closed",
          [=] (KeyRoutingBed& b)
          {
              finderOpen (b);
              typeKvr (b);
              b.typeInMain (keyRoutingDown);
              ASSERT_EQ (b.main().programFinder->numberField.getText(), "045");
              ASSERT_EQ (b.main().programFinder->nameField.getText(), "kvrx Two");
          },
          inMain (keyRoutingReturn), finderClosedWithProgram (keyRoutingFinderSecond) },
        { "finder", "nothing", "Alt+K V R, Right", "first match selected and sent, finder stays",
          [=] (KeyRoutingBed& b) { finderOpen (b); typeKvr (b); }, inMain (keyRoutingRight),
          [] (KeyRoutingBed& b)
          {
              return b.main().programFinder != nullptr
                  && b.model().parameterTable.value[ParameterTable::idProgramNumber].get() == keyRoutingFinderFirst
                  && b.heardProgramChangeSinceKey();
          } },
        { "finder", "nothing", "F6", "nothing behind it", finderOpen, inMain (keyRoutingF6),
          [] (KeyRoutingBed& b) { return b.main().programFinder != nullptr; } },
        { "finder", "nothing", "Esc", "finder closed, nothing selected", finderOpen, inMain (keyRoutingEsc),
          [] (KeyRoutingBed& b) { b.listen(); return b.main().programFinder == nullptr && b.heardSinceKey.empty(); } },
        { "main window, finder closed by Esc", "nothing", "F6", "bank view shown",
          [=] (KeyRoutingBed& b)
          {
              finderOpen (b);
              b.typeInMain (keyRoutingEsc);
              ASSERT_EQ (b.main().programFinder, nullptr);
              ASSERT_TRUE (runMessageLoopUntil ([&b] { return b.mainStrip().hasKeyboardFocus (false); }));
          },
          inMain (keyRoutingF6), [] (KeyRoutingBed& b) { return b.model().bankListShown; } },
        { "finder from EDIT, manager open", "nothing", "Esc", "finder closed, manager open",
          [=] (KeyRoutingBed& b) { b.openManager(); b.openFinderFromEditMenu(); }, inMain (keyRoutingEsc),
          [] (KeyRoutingBed& b) { return b.main().programFinder == nullptr && b.managerShown(); } },
        { "finder from EDIT, manager open", "nothing", "a click on the manager's LIBRARY button", "LIBRARY page shown",
          [=] (KeyRoutingBed& b) { b.openManager(); b.openFinderFromEditMenu(); },
          [] (KeyRoutingBed& b) { b.turnToManagerFromFinder(); b.clickCentre (*b.manager().pageButtons[1]); },
          [] (KeyRoutingBed& b) { return b.manager().isShowingLibraryPage(); } },
        { "finder from EDIT, manager open", "nothing", "Esc in the manager", "manager hidden",
          [=] (KeyRoutingBed& b) { b.openManager(); b.openFinderFromEditMenu(); },
          [] (KeyRoutingBed& b) { b.turnToManagerFromFinder(); b.typeInManager (keyRoutingEsc); }, managerHidden },
        { "finder", "a click on it", "Ctrl+W", "finder closed by the click; write dialog open",
          [=] (KeyRoutingBed& b) { finderOpen (b); b.clickCentre (*b.main().programFinder); }, inMain (keyRoutingCtrl ('W')),
          [] (KeyRoutingBed& b) { return b.main().programFinder == nullptr && b.main().writeDialogOpen; } },
    };
}

/** The fatal failures of the running test so far (HasFatalFailure stays true
    for every row after the first). */
int keyRoutingFatalFailures()
{
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;

    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult (i).fatally_failed())
            ++n;

    return n;
}
} // namespace

TEST (KeyRoutingWindowTest, KeysActOnThePanelInFrontAndOnNothingBehindABox)
{
    for (const auto& route : keyRoutes())
    {
        const auto name = juce::String (route.front) + " / clicked " + route.clicked + " / " + route.key + " -> "
                        + route.expected;
        SCOPED_TRACE (name.toStdString());

        KeyRoutingBed b;
        const int fatalBefore = keyRoutingFatalFailures();
        route.arrange (b);

        // A row whose arranging failed goes no further; the next rows still run.
        if (keyRoutingFatalFailures() > fatalBefore)
            continue;

        b.listen();
        b.heardSinceKey.clear();
        const KeyRoutingSnapshot before (b);
        route.press (b);

        const bool expectsNothing = juce::String (route.expected).startsWith ("nothing");

        if (expectsNothing)
        {
            // Whatever the key could have sent is in by the marker's arrival.
            const auto heard = b.listen();
            EXPECT_TRUE (keyRoutingHeardNothing (heard) || juce::String (route.front).contains ("transmitting"))
                << heard.sysEx.size() << " SysEx and " << heard.channelMessages.size() << " channel messages heard";
            EXPECT_FALSE (keyRoutingHeardProgramChange (heard));
            EXPECT_TRUE (juce::String (route.front) != "bank view, receiving" || b.model().bankTransferRunning);
            EXPECT_TRUE (before.same (b)) << b.describe();
            EXPECT_TRUE (route.effect (b));
        }
        else
        {
            EXPECT_TRUE (runMessageLoopUntil ([&] { return route.effect (b); })) << b.describe();
        }
    }
}

TEST (KeyRoutingWindowTest, DuringABankReceiveNoKeyReachesTheSynthesizerOrTheEditBuffer)
{
    KeyRoutingBed b;
    b.startTransfer (1003);
    b.listen();
    const auto before = b.editBuffer();
    const int selected = b.main().bankListView->grid.selectedProgram;

    // Every key the window gives a meaning to, and the computer keys.
    const juce::KeyPress keys[] = {
        keyRoutingUp, keyRoutingDown, keyRoutingEsc, keyRoutingReturn, keyRoutingF5, keyRoutingF6, keyRoutingF7,
        juce::KeyPress (juce::KeyPress::F1Key), juce::KeyPress (juce::KeyPress::F4Key), keyRoutingShiftZ,
        keyRoutingShiftU, keyRoutingCtrl ('T'), keyRoutingCtrl ('R'), keyRoutingCtrl ('W'), keyRoutingCtrl ('F'),
        keyRoutingCtrl ('G'), juce::KeyPress ('@', juce::ModifierKeys::shiftModifier, '@'),
    };

    for (const auto& key : keys)
        b.typeInMain (key);

    const auto heard = b.listen();
    EXPECT_TRUE (heard.sysEx.empty()) << heard.sysEx.size() << " SysEx messages";
    EXPECT_TRUE (heard.channelMessages.empty()) << heard.channelMessages.size() << " channel messages";
    EXPECT_EQ (b.editBuffer(), before);
    EXPECT_EQ (b.main().bankListView->grid.selectedProgram, selected);
    EXPECT_TRUE (b.model().bankTransferRunning);
    EXPECT_TRUE (b.model().bankListShown);
    EXPECT_FALSE (b.managerShown());

    // Only CANCEL ends it; the keys act on the bank view again.
    b.clickCentre (*b.main().progressBox->cancelButton);
    EXPECT_EQ (b.main().progressBox, nullptr);
    EXPECT_FALSE (b.model().bankTransferRunning);
    ASSERT_TRUE (runMessageLoopUntil ([&b] { return b.mainStrip().hasKeyboardFocus (false); }));
    b.typeInMain (keyRoutingEsc);
    EXPECT_FALSE (b.model().bankListShown);
}

TEST (KeyRoutingWindowTest, TheEditMenuOpensTheFinder)
{
    KeyRoutingBed b;
    b.bed.menus->answerNext (10);
    b.main().runAppBarCommand (AppBar::editId, b.main().appBar.get());
    dispatchPendingMessages();
    ASSERT_NE (b.main().programFinder, nullptr);
    EXPECT_TRUE (b.bed.menus->lastMenu().contains ("10 Find Program  ( Ctrl+G )"));
    EXPECT_EQ (b.main().programFinder->searchMode, ContainerClass::byName);

    // It has the keys.
    b.typeInMain (keyRoutingAlt ('K'));
    EXPECT_TRUE (b.main().programFinder->nameField.getText().equalsIgnoreCase ("k"))
        << b.main().programFinder->nameField.getText();
}

TEST (KeyRoutingWindowTest, ComputerKeysNeverPlayAtVelocityZero)
{
    KeyRoutingBed b;

    // The velocity byte as the settings hold it, the keys, what is heard and shown.
    struct Row { int velocity; juce::KeyPress key; const char* heard; int after; const char* shown; };
    const Row rows[] = {
        { 0,   keyRoutingShiftZ, "on 1 48 1 | off 1 48",   0, "" },
        { 1,   keyRoutingShiftZ, "on 1 48 1 | off 1 48",   1, "" },
        { 200, keyRoutingShiftZ, "on 1 48 127 | off 1 48", 200, "" },
        { 5,   keyRoutingShiftU, "",                       5, "Note Velocity: 5" },
        { 6,   keyRoutingShiftU, "",                       1, "Note Velocity: 1" },
        { 10,  keyRoutingShiftU, "",                       5, "Note Velocity: 5" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.velocity);
        b.model().setSettingByte (SettingsBlock::keyboardVelocityByte, row.velocity);

        // The keys go to the strip: nothing else in the window holds them.
        ASSERT_TRUE (b.turnTo (*b.window));
        ASSERT_TRUE (runMessageLoopUntil ([&b] { return b.mainStrip().hasKeyboardFocus (false); })) << b.describe();

        // The strip shows its text for a moment only: look while the key is
        // down, before the message loop runs (a slow machine may spend that
        // moment there).
        juce::String shown;
        b.type (*b.window, row.key, [&b, &shown] { shown = b.mainStrip().text; });
        EXPECT_EQ (notesOf (b.listen()).joinIntoString (" | "), row.heard) << b.describe();
        EXPECT_EQ (b.model().getSettingByte (SettingsBlock::keyboardVelocityByte), row.after) << b.describe();

        if (*row.shown != 0)
        {
            EXPECT_EQ (shown, row.shown) << b.describe();
        }
    }
}

// A GTK host ends the process at the first X error. Under a window manager,
// which destroys a closed window's frame on its own connection whenever it
// gets to it, closing the manager must leave no focus query climbing from
// that frame, and a frame destroyed late must not take a window of ours
// with it (twm on a busy machine does, when the same window is shown again
// soon): many closings give a late frame every chance to be caught.
TEST (KeyRoutingWindowTest, ClosingTheManagerByEscUnderAWindowManagerMakesNoXError)
{
    test::ScopedWindowManager windowManager;
    XErrorCounter errors;
    KeyRoutingBed b;

    if (! windowManager.started() || ! runMessageLoopUntil ([&b] { return isShownInWindowManagerFrame (*b.window->getPeer()); }))
    {
        test::windowManagerMissing ("twm");

        if (test::windowManagerMayBeMissing())
            GTEST_SKIP() << "no window manager frames the windows here (twm is not installed)";

        return;
    }

    for (int i = 0; i < 200; ++i)
    {
        SCOPED_TRACE ("closing " + std::to_string (i + 1));

        // F5 opens the manager with its "Preset name / Replace" box; Esc
        // with the pointer over the manager, the box still up or, every
        // other time, answered by CANCEL first.
        b.openManager();
        ASSERT_TRUE (b.manager().presetBankPage->setCurrentBox->isVisible());

        if (i % 2 == 1)
        {
            b.clickCentre (*b.manager().presetBankPage->setCurrentBox->cancelButton);
            ASSERT_FALSE (b.manager().presetBankPage->setCurrentBox->isVisible());
        }

        movePointerOnDisplay (b.main().managerWindow->getScreenBounds().getCentre());
        b.typeInManager (keyRoutingEsc);
        ASSERT_FALSE (b.managerShown());

        ASSERT_TRUE (runMessageLoopUntil ([&b] { return b.mainStrip().hasKeyboardFocus (false); })) << b.describe();
        ASSERT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    }
}

// Under a window manager, which hands the focus on by rules of its own when a
// window goes (twm to the window under the pointer, Openbox to one it finds),
// on a machine whose every core is busy, so that it acts before, between or
// after the plug-in's own requests: the main window takes the keys back after
// the manager closes, wherever the pointer is, and keeps them once the window
// manager has done what it does: the next key reaches it without a click.
TEST (KeyRoutingWindowTest, AfterTheManagerClosesUnderAWindowManagerTheKeysAreTheMainWindowsWhereverThePointerIs)
{
    struct Closing { const char* how; std::function<void (KeyRoutingBed&)> close; };
    const Closing closings[] = {
        { "Esc", [] (KeyRoutingBed& bed) { bed.typeInManager (keyRoutingEsc); } },
        { "DONE", [] (KeyRoutingBed& bed) { bed.clickCentre (*bed.manager().presetBankPage->getButton (Plugin_Bank::doneIndex)); } },
        { "its close icon", [] (KeyRoutingBed& bed) { bed.clickCentre (*bed.manager().windowTools); } },
    };
    const int framedRounds = test::underEachWindowManager ([&closings]
    {
        XErrorCounter errors;
        KeyRoutingBed b;

        const test::BusyMachine busy;

        // Each way twice (once under a sanitizer): a window manager late to
        // act shows on some of them.
        for (int pass = 0; pass < (underSanitizer ? 1 : 2); ++pass)
        {
            for (const auto& closing : closings)
            {
                for (const bool pointerOverManager : { true, false })
                {
                    SCOPED_TRACE (std::string ("closed by ") + closing.how + ", pointer "
                                  + (pointerOverManager ? "over the manager" : "over neither window"));

                    // The user presses F5 once the keys are the strip's: a window
                    // manager that gives the window the focus again (Openbox, on a
                    // new window it takes in) has JUCE give them to the window
                    // itself, and the strip takes them back a moment later.
                    auto mainHasKeys = [&b] { return b.mainStrip().hasKeyboardFocus (false) && hasWindowSystemFocus (*b.window); };
                    ASSERT_TRUE (runMessageLoopUntil (mainHasKeys)) << b.describe();
                    ASSERT_NO_FATAL_FAILURE (b.openManager());
                    b.clickCentre (*b.manager().presetBankPage->setCurrentBox->cancelButton);

                    if (pointerOverManager)
                        movePointerOnDisplay (b.main().managerWindow->getScreenBounds().getCentre());
                    else
                        ASSERT_NO_FATAL_FAILURE (b.pointAtNeitherWindow());

                    closing.close (b);
                    ASSERT_FALSE (b.managerShown());

                    // The window system's focus and JUCE's are the main window's, and
                    // stay there while the window manager does what it does.
                    ASSERT_TRUE (runMessageLoopUntil (mainHasKeys)) << b.describe();
                    ASSERT_TRUE (runMessageLoopForTimerTicks (50, 20));
                    ASSERT_TRUE (mainHasKeys()) << b.describe() << ", the window system's focus on "
                                                << describeWindowSystemFocus ({ { "the main window", b.window.get() } });

                    // The next key goes where the window system sends it: F6 shows the bank view.
                    b.window->getPeer()->handleKeyPress (keyRoutingF6);
                    b.window->getPeer()->handleKeyUpOrDown (false);
                    dispatchPendingMessages();
                    EXPECT_TRUE (b.model().bankListShown) << b.describe();
                    b.main().closeBankList();
                    ASSERT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
                }
            }
        }
    });

    if (framedRounds == 0)
        GTEST_SKIP() << "no window manager frames the windows here (neither twm nor openbox is installed)";
}

// The user closes the library manager, then at once clicks a window of
// another application (or the host's main window) and types there, while the
// plug-in is still busy, as on a loaded machine: whatever the plug-in does
// once it gets going again (the key-play strip asking for the keys, a window
// manager's answer to the manager's going) leaves the keys where the user
// turned, every time, whichever way the manager was closed.
TEST (KeyRoutingWindowTest, UnderAWindowManagerAClickInAnotherApplicationRightAfterTheManagerClosesKeepsTheKeysThere)
{
    struct Closing { const char* how; std::function<void (KeyRoutingBed&)> close; };
    const Closing closings[] = {
        { "Esc", [] (KeyRoutingBed& bed) { bed.typeInManager (keyRoutingEsc); } },
        { "DONE", [] (KeyRoutingBed& bed) { bed.clickCentre (*bed.manager().presetBankPage->getButton (Plugin_Bank::doneIndex)); } },
    };

    const int framedRounds = test::underEachWindowManager ([&closings]
    {
        XErrorCounter errors;
        KeyRoutingBed b;

        test::AnotherClientWindow other ({ 1800, 300, 500, 300 });
        ASSERT_TRUE (other.isOpen() && other.waitUntilShown()) << "the other application's window never showed";

        // Ten closings each way (two under a sanitizer).
        const int closingsEachWay = underSanitizer ? 2 : 10;
        juce::StringArray lost;

        for (int i = 0; i < closingsEachWay; ++i)
        {
            for (const auto& closing : closings)
            {
                SCOPED_TRACE (std::string ("closed by ") + closing.how + ", closing " + std::to_string (i + 1));

                // The user comes back to the plug-in's window with a click
                // on its key strip.
                test::clickOnScreen (b.mainStrip().getScreenBounds().getCentre());
                ASSERT_TRUE (other.waitForWindowManager());
                deliverWindowSystemEvents();
                dispatchPendingMessages();
                ASSERT_TRUE (b.turnTo (*b.window)) << b.describe();
                ASSERT_NO_FATAL_FAILURE (b.openManager());
                b.clickCentre (*b.manager().presetBankPage->setCurrentBox->cancelButton);
                const int keysBefore = other.keysReceived();

                closing.close (b);
                ASSERT_FALSE (b.managerShown());

                // The plug-in's message thread is busy from here on; a hand's
                // moment later the user clicks the other window and, once the
                // window manager has answered, types there.
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
                test::clickOnScreen (other.centre());
                ASSERT_TRUE (other.waitForWindowManager()) << "the window manager stopped answering";
                ASSERT_TRUE (other.hasFocus()) << "the window manager did not give the clicked window the keys";
                test::typeLetter ('k');

                // The plug-in gets going again; then the next key.
                ASSERT_TRUE (runMessageLoopForTimerTicks (50, 20));
                ASSERT_TRUE (other.waitForWindowManager());
                test::typeLetter ('k');

                const int keys = other.keysReceived() - keysBefore;

                if (keys != 2)
                    lost.add (juce::String (closing.how) + " (" + juce::String (i + 1) + "): " + juce::String (keys)
                              + " of 2 keys reached the other window; " + b.describe());
            }
        }

        EXPECT_TRUE (lost.isEmpty()) << lost.size() << " closings took the keys from the window the user clicked:\n"
                                     << lost.joinIntoString ("\n");
        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    });

    if (framedRounds == 0)
        GTEST_SKIP() << "no window manager frames the windows here (neither twm nor openbox is installed)";
}

// What the live window shows after a change that reaches the model, from
// each source: the areas that show the change are repainted on the window's
// own peer once the message loop ran. A snapshot paints everything afresh and
// cannot tell a repaint that never happened; the peer's own repaint can.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "plugin/HostParameterMap.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/OscSelect.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/GroupClass.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
/** Transparent and deaf to the mouse, over a whole window: the peer paints it
    last over every area it repaints, so the clip it is painted with is what
    reached the screen. */
class OnScreenPaintProbe : public juce::Component
{
public:
    OnScreenPaintProbe()
    {
        setInterceptsMouseClicks (false, false);
        setAlwaysOnTop (true);
    }

    /** Watches an area of a component (in its own coordinates) from now on. */
    void watch (const juce::String& name, juce::Component& c, juce::Rectangle<int> area)
    {
        watched.push_back ({ name, getLocalArea (&c, area), false });
    }

    void watch (const juce::String& name, juce::Component& c)    { watch (name, c, c.getLocalBounds()); }

    void forget()    { watched.clear(); }

    /** The watched areas the peer has not repainted since they were watched. */
    juce::StringArray missed() const
    {
        juce::StringArray names;

        for (const auto& w : watched)
            if (! w.repainted)
                names.add (w.name);

        return names;
    }

    void paint (juce::Graphics& g) override
    {
        for (auto& w : watched)
            if (g.clipRegionIntersects (w.area))
                w.repainted = true;

        if (g.clipRegionIntersects (sentinelArea()))
            ++sentinelPaints;
    }

    /** The peer paints what waits in one go, and may hold it back while its
        previous picture is still on its way to the display: once a repaint
        asked after the change has reached the screen, everything asked
        before it has too. False when the peer stops painting at all. */
    bool flush()
    {
        auto* peer = getPeer();

        if (peer == nullptr)
            return false;

        if (auto* parent = getParentComponent())
            setBounds (parent->getLocalBounds());

        const int before = sentinelPaints;
        repaint (sentinelArea());

        return karvex::runMessageLoopUntil ([&]
        {
            peer->performAnyPendingRepaintsNow();
            return sentinelPaints > before;
        });
    }

private:
    struct Watched
    {
        juce::String name;
        juce::Rectangle<int> area;
        bool repainted;
    };

    // The window's top-left pixel: no area the tests watch lies there.
    juce::Rectangle<int> sentinelArea() const    { return { 0, 0, 1, 1 }; }

    std::vector<Watched> watched;
    int sentinelPaints = 0;
};

/** A window on the display as a host shows one, the probe over it. */
struct OnScreenWindow
{
    explicit OnScreenWindow (juce::Component& content)
    {
        window = showInHostWindow (content, { 10, 10 }, false);
        attachProbe (content);
    }

    ~OnScreenWindow()
    {
        if (auto* parent = probe.getParentComponent())
            parent->removeChildComponent (&probe);

        window->clearContentComponent();
    }

    void attachProbe (juce::Component& over)
    {
        over.addAndMakeVisible (probe);
        probe.setBounds (over.getLocalBounds());
    }

    juce::ComponentPeer& peer()    { return *window->getPeer(); }

    std::unique_ptr<juce::DocumentWindow> window;
    OnScreenPaintProbe probe;
};

/** A mouse press, moves and release delivered through a window's peer. */
void onScreenDrag (juce::ComponentPeer& peer, juce::Component& target, juce::Point<int> from, juce::Point<int> by)
{
    auto& top = peer.getComponent();
    const auto start = top.getLocalPoint (&target, from).toFloat();
    auto time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::Point<float> p, juce::ModifierKeys mods)
    {
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
    };

    send (start, {});
    send (start, juce::ModifierKeys::leftButtonModifier);

    for (int step = 1; step <= 4; ++step)
        send (start + by.toFloat() * (float) step / 4.0f, juce::ModifierKeys::leftButtonModifier);

    send (start + by.toFloat(), {});
}

class OnScreenRepaint : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        bed.synth.setFaults ({ true });   // no answers that change the program while a row runs
        bed.openEditor();
        bed.main().closeAboutPanel();   // the first opening's, over the bar
        screen = std::make_unique<OnScreenWindow> (bed.getEditor());
        settle();
    }

    void TearDown() override
    {
        managerScreen.reset();
        screen.reset();
        bed.closeEditor();
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    MidiCntrState& model()          { return bed.model(); }
    MainComp& main()                { return bed.main(); }
    int valueOf (int id)            { return model().parameterTable.value[(size_t) id].get(); }

    /** Everything that waits is handled and on the screen. */
    void settle()
    {
        bed.drain();
        ASSERT_TRUE (screen->probe.flush());

        if (managerScreen != nullptr)
        {
            ASSERT_TRUE (managerScreen->probe.flush());
        }
    }

    /** The host sets a program parameter or volume / pan as automation does. */
    void hostSets (int id, int value)
    {
        const int index = bed.processor->hostParameterMap.hostForId (id);
        ASSERT_GE (index, 0) << id;
        bed.processor->setParameter (index, normaliseValue (model().parameterTable, id, value));
    }

    /** Waits (as long as the MIDI input goes on) for the model to hold it. */
    bool waitForValue (int id, int value)
    {
        return runMessageLoopUntil ([&] { bed.drain(); return valueOf (id) == value; });
    }

    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
    std::unique_ptr<OnScreenWindow> screen;
    std::unique_ptr<OnScreenWindow> managerScreen;
};

//==============================================================================
// The oscillators: each kind of type, and what the section shows for it.
struct OscKindForScreen
{
    const char* kind;
    int type;
};

constexpr OscKindForScreen oscKindsForScreen[] { { "Off", 0 }, { "ANALOG", 5 }, { "HARMOS", 40 },
                                                 { "PCM", 100 }, { "MIC IN", 127 } };

/** The captions' row of an oscillator section, under each control's knob. */
void watchOscCaptions (OnScreenPaintProbe& probe, GroupClass& section)
{
    const int rowBottom = (int) (90.0f * section.sectionScale);

    for (auto* control : section.controls)
        if (control->controlKind != oscTypeDialog && control->getBottom() < rowBottom)   // the type box has no caption
            probe.watch ("caption of " + juce::String (control->parameterId), section,
                         { control->getX(), control->getBottom(), control->getWidth(), rowBottom - control->getBottom() });
}
} // namespace

TEST_F (OnScreenRepaint, EveryChangeIsRepaintedWhereItShows)
{
    auto& bar = *main().appBar;
    auto& volume = *bar.sectionPanel.volumeControl;
    auto& pan = *bar.sectionPanel.panControl;
    auto& grid = main().bankListView->grid;
    constexpr int oscType = 28;   // OSC 1 of timbre A, section 7
    auto& osc = *main().editorPanel->getSection (7);
    ASSERT_TRUE (osc.isShowing());

    const auto toggledVolume = [this] { return valueOf (ParameterTable::idVolume) == 100 ? 60 : 100; };
    const auto toggledPan = [this] { return valueOf (ParameterTable::idPan) == 30 ? 90 : 30; };

    // A program in slot 250 of each oscillator kind, for the program-load rows.
    const auto putProgramWithType = [this] (int slot, int type)
    {
        auto& table = model().parameterTable;
        const int before = table.value[oscType].get();
        table.setValue (oscType, type);
        model().programBank->setProgramBlock (slot, table.getProgramBlock());
        table.setValue (oscType, before);
    };

    struct Row
    {
        juce::String source, shows;
        std::function<void()> before;                   // sets the stage, silently
        std::function<void (OnScreenPaintProbe&)> watch;
        std::function<void()> change;
        std::function<bool()> holds;                     // what the model (and the control) say afterwards
    };

    std::vector<Row> rows;
    int wanted = 0;
    bool litAfterWrite = false;

    // The bar's VOLUME and PAN.
    rows.push_back ({ "mouse drag", "bar VOLUME", {}, [&] (auto& p) { p.watch ("VOLUME", volume); },
                      [&] { wanted = valueOf (ParameterTable::idVolume);
                            onScreenDrag (screen->peer(), volume, volume.getLocalBounds().getCentre(), { wanted > 63 ? -40 : 40, 0 }); },
                      [&] { return valueOf (ParameterTable::idVolume) != wanted; } });
    rows.push_back ({ "mouse drag", "bar PAN", {}, [&] (auto& p) { p.watch ("PAN", pan); },
                      [&] { wanted = valueOf (ParameterTable::idPan);
                            onScreenDrag (screen->peer(), pan, pan.getLocalBounds().getCentre(), { wanted > 63 ? -40 : 40, 0 }); },
                      [&] { return valueOf (ParameterTable::idPan) != wanted; } });
    rows.push_back ({ "host", "bar VOLUME", {}, [&] (auto& p) { p.watch ("VOLUME", volume); },
                      [&] { wanted = toggledVolume(); hostSets (ParameterTable::idVolume, wanted); },
                      [&] { return valueOf (ParameterTable::idVolume) == wanted; } });
    rows.push_back ({ "host", "bar PAN", {}, [&] (auto& p) { p.watch ("PAN", pan); },
                      [&] { wanted = toggledPan(); hostSets (ParameterTable::idPan, wanted); },
                      [&] { return valueOf (ParameterTable::idPan) == wanted; } });
    rows.push_back ({ "synthesizer", "bar VOLUME", {}, [&] (auto& p) { p.watch ("VOLUME", volume); },
                      [&] { wanted = toggledVolume(); bed.synth.sendController (7, wanted);
                            ASSERT_TRUE (waitForValue (ParameterTable::idVolume, wanted)); },
                      [&] { return valueOf (ParameterTable::idVolume) == wanted; } });
    rows.push_back ({ "synthesizer", "bar PAN", {}, [&] (auto& p) { p.watch ("PAN", pan); },
                      [&] { wanted = toggledPan(); bed.synth.sendController (10, wanted);
                            ASSERT_TRUE (waitForValue (ParameterTable::idPan, wanted)); },
                      [&] { return valueOf (ParameterTable::idPan) == wanted; } });

    // The bar's display repeats effect types and the tempo; the channel label the channel.
    rows.push_back ({ "synthesizer", "bar display REV/DELAY type", {}, [&] (auto& p) { p.watch ("display", bar.display); },
                      [&] { wanted = valueOf (ParameterTable::idRevDelayType) == 2 ? 4 : 2;
                            bed.synth.turnKnob (ParameterTable::idRevDelayType, wanted);
                            ASSERT_TRUE (waitForValue (ParameterTable::idRevDelayType, wanted)); },
                      [&] { return bar.display.smallFields[0] == AppBar::revDelayText (wanted); } });
    rows.push_back ({ "host", "bar display tempo", {}, [&] (auto& p) { p.watch ("display", bar.display); },
                      [&] { wanted = valueOf (ParameterTable::idTempo) == 140 ? 90 : 140;
                            hostSets (ParameterTable::idTempo, wanted); },
                      [&] { return bar.display.smallFields[4] == juce::String (wanted) + " BPM"; } });

    // The keyboard panel's wheels and velocity indicator.
    auto& keyboard = *main().keyboardPanel;
    rows.push_back ({ "synthesizer", "modulation wheel",
                      [&] { if (! model().keyboardShown) main().runAppBarCommand (AppBar::keysId, &bar); },
                      [&] (auto& p) { p.watch ("mod wheel", keyboard.modWheel); },
                      [&] { wanted = keyboard.modWheel.value == 90.0f ? 20 : 90; bed.synth.sendController (1, wanted);
                            ASSERT_TRUE (runMessageLoopUntil ([&] { bed.drain(); return keyboard.modWheel.value == (float) wanted; })); },
                      [&] { return keyboard.modWheel.value == (float) wanted && keyboard.isShowing(); } });
    rows.push_back ({ "synthesizer", "pitch wheel", {}, [&] (auto& p) { p.watch ("pitch wheel", keyboard.pitchWheel); },
                      [&] { wanted = keyboard.pitchWheel.value == 100.0f ? 30 : 100; bed.synth.sendPitchBend (wanted * 128);
                            ASSERT_TRUE (runMessageLoopUntil ([&] { bed.drain(); return keyboard.pitchWheel.value == (float) wanted; })); },
                      [&] { return keyboard.pitchWheel.value == (float) wanted; } });
    rows.push_back ({ "settings", "velocity indicator", {},
                      [&] (auto& p) { auto& v = keyboard.velocityIndicator;
                                      // The bar reaches 103 below its top at 16, outline included.
                                      p.watch ("velocity bar's foot", v, { 0, (int) std::ceil (118 * v.scale), (int) (16 * v.scale), 2 });
                                      p.watch ("velocity figure", v, { (int) (26 * v.scale), (int) (16 * v.scale), (int) (25 * v.scale), (int) (13 * v.scale) }); },
                      [&] { wanted = keyboard.velocityIndicator.velocity == 100 ? 40 : 100;
                            model().setSettingByte (SettingsBlock::keyboardVelocityByte, wanted);
                            model().postEvent (EventCode::make (EventCode::VelocityChanged)); },
                      [&] { return keyboard.velocityIndicator.velocity == wanted; } });

    // OSC 1's captions after a type change, from each kind to the next.
    for (const char* source : { "dialog", "host", "program load" })
    {
        for (size_t k = 0; k < std::size (oscKindsForScreen); ++k)
        {
            const auto from = oscKindsForScreen[(k + std::size (oscKindsForScreen) - 1) % std::size (oscKindsForScreen)];
            const auto to = oscKindsForScreen[k];
            const juce::String src (source);

            rows.push_back ({ src, juce::String ("OSC 1 captions, ") + from.kind + " to " + to.kind,
                              [&, from] { model().parameterTable.setValue (oscType, from.type);
                                          osc.repaintWithControls(); },
                              [&] (auto& p) { watchOscCaptions (p, osc); },
                              [&, src, to, putProgramWithType]
                              {
                                  if (src == "dialog")
                                  {
                                      main().showOscSelect (oscType);
                                      ASSERT_NE (main().oscChooser, nullptr);
                                      if (to.type == 0)
                                          main().oscChooser->buttonClicked (&main().oscChooser->offButton, OscSelect::buttonId);
                                      else
                                      {
                                          main().oscChooser->typeList.selectRow (to.type);
                                          main().oscChooser->buttonClicked (&main().oscChooser->okButton, OscSelect::buttonId);
                                      }
                                  }
                                  else if (src == "host")
                                  {
                                      hostSets (oscType, to.type);
                                  }
                                  else
                                  {
                                      putProgramWithType (250, to.type);
                                      bed.processor->setCurrentProgram (250);
                                  }
                              },
                              [&, to] { return valueOf (oscType) == to.type && ! main().oscChooserOpen; } });
        }
    }

    // The bank view's highlight follows the current program whoever chose it.
    const auto openBankViewOn = [&] (int program)
    {
        bed.processor->setCurrentProgram (program);
        bed.drain();

        if (! model().bankListShown)
            main().toggleBankList();
    };
    const auto highlightIsOn = [&] (int program)
    {
        const int row = grid.selectedRow;
        return row >= 0 && grid.getProgramAt (row) == program && grid.selectedProgram == program
            && row >= grid.firstVisibleRow && row < grid.firstVisibleRow + grid.getVisibleRows();
    };

    rows.push_back ({ "host program", "bank view highlight", [&] { openBankViewOn (1); },
                      [&] (auto& p) { p.watch ("grid", grid); },
                      [&] { bed.processor->setCurrentProgram (51); },
                      [&] { return valueOf (ParameterTable::idProgramNumber) == 51 && highlightIsOn (51); } });
    rows.push_back ({ "synthesizer program change", "bank view highlight", [&] { openBankViewOn (1); },
                      [&] (auto& p) { p.watch ("grid", grid); },
                      [&] { bed.synth.toPlugin->send (juce::MidiMessage::controllerEvent (1, 32, 0));
                            bed.synth.toPlugin->send (juce::MidiMessage::programChange (1, 52));
                            // The input thread stores the number before it decodes the program and
                            // tells the window: waiting for the number alone would look too early.
                            ASSERT_TRUE (runMessageLoopUntil ([&] { bed.drain(); return highlightIsOn (51); })); },
                      [&] { return valueOf (ParameterTable::idProgramNumber) == 51 && highlightIsOn (51); } });
    rows.push_back ({ "WRITE", "bank view highlight", [&] { openBankViewOn (1); },
                      [&] (auto&) {},
                      [&] { main().toggleWriteDialog();
                            ASSERT_NE (main().writeDialog, nullptr);
                            main().writeDialog->slotGrid.selectRow (51);
                            main().buttonClicked (&main().writeDialog->writeButton, WriteSnd::buttonId);
                            bed.drain();
                            litAfterWrite = grid.selectedRow >= 0 && grid.getProgramAt (grid.selectedRow) == 51;
                            main().toggleBankList(); },
                      [&] { return valueOf (ParameterTable::idProgramNumber) == 51 && litAfterWrite && highlightIsOn (51); } });

    for (auto& row : rows)
    {
        SCOPED_TRACE ((row.source + " -> " + row.shows).toStdString());

        if (row.before)
            row.before();

        settle();
        screen->probe.forget();
        row.watch (screen->probe);
        row.change();
        settle();

        EXPECT_TRUE (row.holds());
        EXPECT_EQ (screen->probe.missed().joinIntoString (", "), "") << "not repainted";
    }

    // Down steps from the lit row.
    ASSERT_TRUE (highlightIsOn (51));
    grid.moveSelection (1);
    EXPECT_EQ (grid.selectedProgram, 52);
}

TEST_F (OnScreenRepaint, ThePresetPageLightsTheLoadedBanksCurrentEntry)
{
    main().showLibraryManager();
    ASSERT_NE (main().managerWindow, nullptr);
    auto& manager = main().managerWindow->getManager();
    manager.showPresetBankPage();
    auto& page = *manager.presetBankPage;
    managerScreen = std::make_unique<OnScreenWindow> (manager);
    settle();

    const auto chooseFromMenu = [&] (int buttonIndex, int item)
    {
        auto& b = *page.getButton (buttonIndex);
        bed.menus->answerNext (item);
        b.mouseDown (widget_test::mouseAt (b, 5, 5));
        settle();
    };

    // A bank whose current program is 17, saved, then another current program.
    bed.processor->setCurrentProgram (17);
    const auto file = folder.getChildFile ("seventeen.fxb");
    script->willChoose (file.getFullPathName());
    chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetBankItem);
    ASSERT_TRUE (file.existsAsFile());

    bed.processor->setCurrentProgram (3);
    settle();
    ASSERT_EQ (page.presetList->selectedRow, 3);

    managerScreen->probe.forget();
    managerScreen->probe.watch ("preset list", *page.presetList);
    script->willChoose (file.getFullPathName());
    chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetBankItem);

    EXPECT_EQ (model().currentHostProgram.get(), 17);
    EXPECT_EQ (page.presetList->selectedRow, 17);
    EXPECT_EQ (page.presetList->selectedProgram, 17) << "SAVE and APPLY act on the lit entry";
    EXPECT_EQ (managerScreen->probe.missed().joinIntoString (", "), "") << "not repainted";
}

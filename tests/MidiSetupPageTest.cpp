// The MIDI setup page: its port boxes and menus, the SysEx piece size, the
// toggles, the status line, the help text and key picture, and what the
// window does with its choices, over the simulated synthesizer.
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/MidiTestBed.h"
#include "WidgetTestSupport.h"

#include "midi/PortSettings.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/editor/MidiSyncPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
/** Every report of a page, as "type value". */
struct SetupPageListener : public MIDI_SetupListener
{
    // A report of type 300 with value 2 is kept as "300 2", so a test can compare a whole sequence
    // as one string.
    void midiSetupChanged (int type, int value) override   { reports.add (juce::String (type) + " " + juce::String (value)); }
    juce::StringArray reports;
};

/** A menu runner that keeps its menus open: their answers come when the test gives them. */
struct HeldMenuRunner : public MenuRunner
{
    // Shows nothing and answers nothing. The callback is moved into the list, where it can outlive
    // the component that asked for the menu.
    void show (juce::PopupMenu, juce::Component&, std::function<void (int)> onChosen, MenuPlacement) override
    {
        pending.push_back (std::move (onChosen));
    }

    std::vector<std::function<void (int)>> pending;
};

// The coordinates are relative to the component. A click may delete the page the component belongs
// to, as OK does, so nothing may touch c after the mouseUp.
void pressSetupAt (juce::Component& c, int x, int y)
{
    c.mouseDown (mouseAt (c, x, y));
    c.mouseUp (mouseAt (c, x, y));
}

/** A button pressed and released in its middle, as a user clicks it. */
void clickButton (juce::Component& button)
{
    pressSetupAt (button, button.getWidth() / 2, button.getHeight() / 2);
}

/** A toggle pressed, and its change message delivered. */
void clickSetupToggle (Check_But& toggle)
{
    pressSetupAt (toggle, 5, 5);
    dispatchPendingMessages();
}

// The right and bottom edges are not included: { 311, 79, 8, 6 } checks x 311 to 318 and y 79 to
// 84. An empty area counts as matching.
bool allPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! widget_test::near (image.getPixelAt (x, y), colour))
                return false;
    return true;
}

const juce::Colour ledLit { 0xffff0000 };

// Every test starts with an open editor whose pending work has been drained, but without the setup
// page.
class MidiSetupPageTest : public ::testing::Test
{
protected:
    void SetUp() override   { bed.openEditor(); bed.drain(); }

    // The reference is good only until the page is closed, since closing resets the pointer it was
    // taken from.
    MIDI_Setup& openPage()
    {
        bed.main().openMidiSetupPage();
        EXPECT_NE (bed.main().midiSetupPage, nullptr);
        return *bed.main().midiSetupPage;
    }

    MIDI_PORTS_Control& ports()   { return *bed.model().ports; }

    /** The page's choice of item (1-based) of a port menu, as a click on the box. */
    void choosePort (bool isInput, int item)
    {
        // The answer has to be queued before the press, because the scripted runner uses it when
        // the menu is shown. Without one the menu counts as dismissed.
        bed.menus->answerNext (item);
        pressSetupAt (page(), 100, isInput ? 80 : 130);
        bed.drain();
    }

    MIDI_Setup& page()   { return *bed.main().midiSetupPage; }

    // The page's selection is an index into its own names, where "NONE" holds place 0.
    juce::String boxText (bool isInput)
    {
        auto& p = page();
        return isInput ? p.inputNames[p.selectedInput] : p.outputNames[p.selectedOutput];
    }

    EditorTestBed bed;
};
} // namespace

//==============================================================================
TEST_F (MidiSetupPageTest, PortBoxesOpenTheirMenuOnlyStrictlyInside)
{
    bed.backend->addInput ("Keys In");
    bed.backend->addOutput ("Rack Out");
    auto& page = openPage();

    struct Case { int x, y; const char* expected; };
    // The input box spans x 40 to 330 and y 70 to 94, the output box the same x and y 120 to 144.
    // Points on an edge do not count: x 41 opens the menu and x 40 does not. The gap between the
    // boxes and the space to the right are tried as well.
    const Case cases[] = {
        { 40, 80, "" },     { 330, 80, "" },       { 100, 70, "" },      { 100, 94, "" },
        { 41, 71, "Keys In" }, { 329, 93, "Keys In" }, { 41, 93, "Keys In" }, { 329, 71, "Keys In" },
        { 100, 120, "" },   { 100, 144, "" },     { 40, 130, "" },      { 330, 130, "" },
        { 41, 121, "Rack Out" }, { 329, 143, "Rack Out" },
        { 100, 100, "" },   { 500, 80, "" },
    };

    for (const auto& c : cases)
    {
        const auto before = bed.menus->shown.size();
        // The press alone opens the menu, so no release is sent.
        page.mouseDown (mouseAt (page, c.x, c.y));
        const bool opened = bed.menus->shown.size() > before;

        SCOPED_TRACE ("press at " + std::to_string (c.x) + ", " + std::to_string (c.y));
        EXPECT_EQ (opened, juce::String (c.expected).isNotEmpty());

        if (opened)
        {
            EXPECT_TRUE (bed.menus->lastMenu().contains (c.expected)) << bed.menus->lastMenu();
        }
    }

    // Dismissed menus (the scripted runner's default answer) changed nothing.
    EXPECT_EQ (page.selectedInput, ports().selectedInput + 1);
    EXPECT_TRUE (ports().inputOpen.load());
}

TEST_F (MidiSetupPageTest, PortMenusListNoneAndThePortsAndReportTheEntryChosen)
{
    // This page stands on its own, outside the window, so a choice goes only to the listener and
    // no device is opened.
    MIDI_Setup page (&bed.model(), BuildVariant::instrument);
    SetupPageListener listener;
    page.addListener (&listener);
    // Adding the same listener again must not double its reports, or the sequence compared at the
    // end would be longer.
    page.addListener (&listener);   // once only

    page.fillPortLists ({ "Only In" }, {});
    page.mouseDown (mouseAt (page, 100, 80));
    ASSERT_EQ (bed.menus->shown.size(), 1u);
    EXPECT_EQ (bed.menus->lastMenu(), juce::String ("1 NONE\n2 Only In"));

    page.mouseDown (mouseAt (page, 100, 130));  // only "NONE": no menu
    EXPECT_EQ (bed.menus->shown.size(), 1u);
    EXPECT_TRUE (listener.reports.isEmpty());   // the first menu was dismissed

    // Item 1 is "NONE" and is reported as value 0: the value is the menu item less one. Type 300
    // stands for the input box and 302 for the output box.
    bed.menus->answerNext (1);
    page.mouseDown (mouseAt (page, 100, 80));

    // Item 3 of the new input list is "In 2" and gives "300 2"; item 2 of the output list is "Out
    // 1" and gives "302 1".
    page.fillPortLists ({ "In 1", "In 2" }, { "Out 1" });
    bed.menus->answerNext (3);
    page.mouseDown (mouseAt (page, 100, 80));
    bed.menus->answerNext (2);
    page.mouseDown (mouseAt (page, 100, 130));

    EXPECT_EQ (listener.reports.joinIntoString (","), "300 0,300 2,302 1");
    EXPECT_EQ (page.selectedInput, 2);
    EXPECT_EQ (page.selectedOutput, 1);
}

TEST_F (MidiSetupPageTest, TheBoxNamesTheOpenDeviceAfterAnEarlierOneWasUnplugged)
{
    auto a = bed.backend->addInput ("Port A");
    bed.backend->addInput ("Port B");
    // The model counts ports from 1 and takes 0 as none, so 3 is "Port B".
    bed.model().selectInputPort (3);        // "Vespiral SIM", "Port A", "Port B"
    ASSERT_TRUE (ports().inputOpen.load());

    // "Port B" moves from place 3 to place 2. A page that went by the old number would look past
    // the end of the shorter list.
    bed.backend->removeInput (a);
    auto& page = openPage();

    EXPECT_EQ (boxText (true), "Port B");
    EXPECT_TRUE (page.inputOpen);

    const auto picture = widget_test::render (page);
    EXPECT_TRUE (allPixels (picture, { 311, 79, 8, 6 }, ledLit));
}

// Makes a new test bed for each round, so that the devices and the open log of the first round
// cannot affect the second.
TEST (MidiSetupPageNames, AChoiceOpensTheDeviceOfTheChosenNameAfterTheListChanged)
{
    for (const bool unplugChosen : { false, true })
    {
        SCOPED_TRACE (unplugChosen ? "the chosen device unplugged" : "an earlier device unplugged");
        EditorTestBed fresh;
        fresh.openEditor();
        auto a = fresh.backend->addInput ("Port A");
        auto b = fresh.backend->addInput ("Port B");
        fresh.backend->addInput ("Port C");

        fresh.main().openMidiSetupPage();
        auto& page = *fresh.main().midiSetupPage;
        // The page took this list when it opened. The device is removed after that, so the list
        // shown in the menu is out of date when the choice is made.
        ASSERT_EQ (page.inputNames.joinIntoString (","), "NONE,Vespiral SIM,Port A,Port B,Port C");

        fresh.backend->removeInput (unplugChosen ? b : a);
        const auto opensBefore = fresh.backend->getOpenLog();

        // Item 4 is "Port B" in the page's list. In the new list the fourth item is "Port C" in
        // both rounds, so a choice made by place would open the wrong device.
        fresh.menus->answerNext (4);        // "Port B"
        pressSetupAt (page, 100, 80);
        fresh.drain();

        if (unplugChosen)
        {
            // With the chosen name gone, nothing may be opened, not even the device that moved
            // into its place, and the box goes back to the port that is still open.
            EXPECT_EQ (fresh.backend->getOpenLog(), opensBefore);
            EXPECT_EQ (page.inputNames[page.selectedInput], "Vespiral SIM");   // still the open one
            EXPECT_TRUE (page.inputOpen);
        }
        else
        {
            // The log's last entry shows which device was really opened, whatever the box says.
            EXPECT_EQ (fresh.backend->getOpenLog().strings.getLast(), "in:Port B");
            EXPECT_EQ (page.inputNames[page.selectedInput], "Port B");
        }

        // Closing the page writes the settings file, so the file can only be read after this. It
        // has to name the port in use, not the choice that failed.
        fresh.main().closeMidiSetupPage();
        juce::MemoryBlock file;
        ASSERT_TRUE (getPortSettingsFile().loadFileAsData (file));
        const auto parsed = PortSettings::parse (file.getData(), file.getSize());
        EXPECT_EQ (parsed.input, unplugChosen ? "Vespiral SIM" : "Port B");
    }
}

TEST_F (MidiSetupPageTest, SysExSizeMenuSetsThePieceSizeAndClosingSavesIt)
{
    auto& page = openPage();

    struct Case { int answer; const char* label; int pieceSize; int option; };
    // The answer 0 dismisses the menu and must keep the size chosen before it. The last case
    // chooses 6000 again, which is what the saved file is checked for.
    const Case cases[] = { { 2, "SySex Size", 6000, 1 }, { 0, "SySex Size", 6000, 1 }, { 1, "256", 256, 0 }, { 2, "SySex Size", 6000, 1 } };

    // Raised before each use, so the four cases fill their messages with 0x11 to 0x14, all valid
    // data bytes below 0x80.
    juce::uint8 fill = 0x10;

    for (const auto& c : cases)
    {
        bed.menus->answerNext (c.answer);
        pressSetupAt (*page.sysExSizeLabel, 10, 5);
        dispatchPendingMessages();

        EXPECT_EQ (bed.menus->lastMenu(), juce::String ("1 256\n2 SySex Size"));
        EXPECT_EQ (page.sysExSizeLabel->text, c.label);
        EXPECT_EQ (ports().getSysExPieceSize(), c.pieceSize);
        EXPECT_EQ (ports().sysExSizeOption.load(), c.option);

        // A long SysEx leaves in pieces of that size. Each case fills its
        // message with bytes of its own, so that only its pieces are counted,
        // whatever else the page sent.
        auto& out = *bed.synth.fromPlugin;
        // Messages still waiting would otherwise be written after the clear and mix with those of
        // this case.
        ASSERT_TRUE (waitUntilOutputDrained (ports()));
        out.clearWrites();
        ++fill;
        std::vector<juce::uint8> message (7000, fill);
        message.front() = 0xF0;
        message.back() = 0xF7;
        ports().sendSysEx (message.data(), (int) message.size());

        // The first piece starts with F0 and the fill byte, a later one with the fill byte itself.
        // The size is tested first so that reading the second byte stays in bounds. A last piece
        // of one byte would be missed, but neither piece size leaves one from 7000 bytes.
        const auto isPiece = [fill] (const juce::MemoryBlock& b)
        {
            const auto* d = static_cast<const juce::uint8*> (b.getData());
            return b.getSize() > 1 && (d[0] == fill || (d[0] == 0xF0 && d[1] == fill));
        };

        const auto isLastPiece = [&isPiece] (const VirtualMidiWrite& w)
        {
            return isPiece (w.bytes) && static_cast<const juce::uint8*> (w.bytes.getData())[w.bytes.getSize() - 1] == 0xF7;
        };

        // The piece ending in F7 is the last to leave, so once it has been written the others are
        // there to be counted.
        ASSERT_TRUE (out.waitUntilWrites ([&] (const std::vector<VirtualMidiWrite>& w)
                                          { return std::any_of (w.begin(), w.end(), isLastPiece); },
                                          midiWaitMs));

        std::vector<size_t> sizes;
        for (const auto& w : out.getWrites())
            if (isPiece (w.bytes))
                sizes.push_back (w.bytes.getSize());

        // Rounds the division up. For 6000 it is 12999 / 6000 = 2 pieces, of 6000 and 1000 bytes;
        // for 256 it is 7255 / 256 = 28 pieces, the last of 88 bytes.
        EXPECT_EQ (sizes.size(), (size_t) ((7000 + c.pieceSize - 1) / c.pieceSize));
        EXPECT_EQ ((int) *std::max_element (sizes.begin(), sizes.end()), c.pieceSize);
    }

    bed.main().closeMidiSetupPage();

    juce::MemoryBlock file;
    ASSERT_TRUE (getPortSettingsFile().loadFileAsData (file));
    const auto parsed = PortSettings::parse (file.getData(), file.getSize());
    EXPECT_EQ (parsed.input, "Vespiral SIM");
    EXPECT_EQ (parsed.output, "Vespiral SIM");
    EXPECT_EQ (parsed.option, 1);
}

TEST_F (MidiSetupPageTest, TogglesReportOrWriteTheComputerKeysByte)
{
    MIDI_Setup page (&bed.model(), BuildVariant::instrument);
    SetupPageListener listener;
    page.addListener (&listener);
    // The starting state comes from the settings, so the expected bytes are worked out from it and
    // not fixed.
    const bool wasChecked = page.computerKeysToggle->isChecked();

    clickSetupToggle (*page.computerKeysToggle);
    EXPECT_EQ (bed.model().getSettingByte (SettingsBlock::computerKeysByte), wasChecked ? 0 : 1);
    clickSetupToggle (*page.computerKeysToggle);
    EXPECT_EQ (bed.model().getSettingByte (SettingsBlock::computerKeysByte), wasChecked ? 1 : 0);
    // The computer keys toggle writes its setting byte itself and tells no listener, unlike the
    // two toggles below.
    EXPECT_TRUE (listener.reports.isEmpty());

    // The clock toggle starts unchecked, so its first click reports 1 and the second 0.
    for (const int clock : { 1, 0 })
    {
        clickSetupToggle (*page.clockToggle);
        EXPECT_EQ (listener.reports[listener.reports.size() - 1], "206 " + juce::String (clock));
    }

    const bool programChange = page.programChangeToggle->isChecked();
    clickSetupToggle (*page.programChangeToggle);
    clickSetupToggle (*page.programChangeToggle);
    // Two clicks bring the program change toggle back to its first state, and the report gives the
    // state after each click: a toggle that was on reports 0, then 1.
    EXPECT_EQ (listener.reports.joinIntoString (","),
               juce::String ("206 1,206 0,212 ") + (programChange ? "0" : "1") + ",212 " + (programChange ? "1" : "0"));

    // Only the value 1 shows as checked; 2 does not, though it is not zero. The toggle gets its
    // state when the page is built, which is why each value needs a new page.
    for (const int byte : { 1, 2, 0 })
    {
        bed.model().setSettingByte (SettingsBlock::computerKeysByte, byte);
        MIDI_Setup later (&bed.model(), BuildVariant::instrument);
        EXPECT_EQ (later.computerKeysToggle->isChecked(), byte == 1) << byte;
    }
}

TEST_F (MidiSetupPageTest, TheControlBuildsPageHasNoClockAndNoLatencyPanel)
{
    MIDI_Setup instrument (&bed.model(), BuildVariant::instrument);
    MIDI_Setup control (&bed.model(), BuildVariant::control);

    ASSERT_NE (instrument.clockToggle, nullptr);
    ASSERT_NE (instrument.midiSync, nullptr);
    EXPECT_EQ (instrument.clockToggle->getBounds(), juce::Rectangle<int> (40, 220, 300, 18));
    EXPECT_EQ (instrument.midiSync->getBounds(), juce::Rectangle<int> (340, 180, 310, 80));
    // Both pointers stay null in the control build, so code that handles either has to allow for
    // that.
    EXPECT_EQ (control.clockToggle, nullptr);
    EXPECT_EQ (control.midiSync, nullptr);

    for (auto* p : { &instrument, &control })
    {
        EXPECT_EQ (p->statusLabel->getBounds(), juce::Rectangle<int> (20, 36, 400, 14));
        EXPECT_EQ (p->helpLabel->getBounds(), juce::Rectangle<int> (20, 270, 360, 160));
        EXPECT_EQ (p->programChangeToggle->getBounds(), juce::Rectangle<int> (374, 52, 300, 18));
        EXPECT_EQ (p->computerKeysToggle->getBounds(), juce::Rectangle<int> (374, 92, 300, 18));
        EXPECT_EQ (p->okButton->getBounds(), juce::Rectangle<int> (666, 240, 70, 18));
        EXPECT_EQ (p->globalsButton->getBounds(), juce::Rectangle<int> (666, 210, 70, 18));
        EXPECT_EQ (p->sysExSizeLabel->getBounds(), juce::Rectangle<int> (160, 162, 100, 16));
        EXPECT_FALSE (p->globalsButton->isVisible());
        // This is the size the page has on its own. Opened in a window it takes the whole of the
        // window's area, as checked below, which makes room for the parts that reach below 240.
        EXPECT_EQ (p->getWidth(), 740);
        EXPECT_EQ (p->getHeight(), 240);
    }

    // The control build's window opens and closes its page the same way.
    EditorTestBed controlBed (BuildVariant::control);
    controlBed.openEditor();
    controlBed.main().openMidiSetupPage();
    ASSERT_NE (controlBed.main().midiSetupPage, nullptr);
    EXPECT_EQ (controlBed.main().midiSetupPage->midiSync, nullptr);
    EXPECT_EQ (controlBed.main().midiSetupPage->getBounds(), controlBed.main().getLocalBounds());
    controlBed.main().closeMidiSetupPage();
    EXPECT_EQ (controlBed.main().midiSetupPage, nullptr);
}

TEST_F (MidiSetupPageTest, ChoosingTheSynthesizersPortsLightsTheLedsAndTheStatusFollows)
{
    // Closes both ports first, because the bed starts with the synthesizer's input open and the
    // test needs the page without any connection.
    bed.model().selectInputPort (0);
    bed.model().selectOutputPort (0);
    auto& page = openPage();

    // The status line still holds its placeholder straight after opening; "OFF-LINE" appears only
    // once the pending work has been drained.
    EXPECT_EQ (page.statusLabel->text, "------");
    EXPECT_FALSE (page.inputOpen);
    EXPECT_FALSE (page.outputOpen);
    bed.drain();
    EXPECT_EQ (page.statusLabel->text, "OFF-LINE");

    choosePort (true, 2);
    choosePort (false, 2);
    EXPECT_TRUE (page.inputOpen);
    EXPECT_TRUE (page.outputOpen);
    EXPECT_EQ (boxText (true), "Vespiral SIM");
    EXPECT_EQ (boxText (false), "Vespiral SIM");

    // The status changes only after messages have gone to the simulated synthesizer and back, so
    // the loop keeps draining until the text is there or the wait gives up.
    ASSERT_TRUE (runMessageLoopUntil ([&]
    {
        bed.drain();
        return page.statusLabel->text == "Vespiral ON-LINE";
    }));

    auto picture = widget_test::render (page);
    EXPECT_TRUE (allPixels (picture, { 311, 79, 8, 6 }, ledLit));
    EXPECT_TRUE (allPixels (picture, { 311, 129, 8, 6 }, ledLit));

    // Closing the output must leave the input and its LED as they were, and the choice is stored
    // by name as "NONE".
    choosePort (false, 1);      // "NONE"
    EXPECT_FALSE (ports().outputOpen.load());
    EXPECT_FALSE (page.outputOpen);
    EXPECT_EQ (boxText (false), "NONE");
    EXPECT_EQ (bed.model().portSettings[PortSettings::outputName], "NONE");

    picture = widget_test::render (page);
    EXPECT_TRUE (allPixels (picture, { 311, 79, 8, 6 }, ledLit));
    EXPECT_TRUE (allPixels (picture, { 311, 129, 8, 6 }, juce::Colour (0xff432d24)));
}

TEST_F (MidiSetupPageTest, OkClosesThePageInsideItsOwnClickAndALateMenuAnswerIsIgnored)
{
    // Replaces the bed's scripted runner while this test runs, so that a menu can still be open
    // when its page goes away.
    auto held = std::make_shared<HeldMenuRunner>();
    ScopedMenuRunner installed (held);

    auto& page = openPage();
    pressSetupAt (page, 100, 80);                      // the input menu stays open
    ASSERT_EQ (held->pending.size(), 1u);
    // Deleting the file first means that its presence later shows that this click saved the
    // settings.
    getPortSettingsFile().deleteFile();

    // The page is destroyed within this call, so the page reference above must not be used any
    // more.
    clickButton (*page.okButton);

    EXPECT_EQ (bed.main().midiSetupPage, nullptr);
    EXPECT_FALSE (bed.main().midiSetupOpen);
    EXPECT_TRUE (getPortSettingsFile().existsAsFile());

    const auto opensBefore = bed.backend->getOpenLog();
    // The callback is run after its page was deleted, so it has to notice that by itself. Item 1
    // would close the input if it were still obeyed, which the open log and the inputOpen check
    // would tell.
    held->pending[0] (1);                        // "NONE", after the page has gone
    bed.drain();
    EXPECT_EQ (bed.backend->getOpenLog(), opensBefore);
    EXPECT_TRUE (ports().inputOpen.load());

    // Opened again, and the window closed under it.
    bed.main().openMidiSetupPage();
    // The editor is closed with the page still open, so tearing down the window has to take the
    // page with it.
    bed.closeEditor();
}

TEST_F (MidiSetupPageTest, SetupEventsSetTheFlagsOnlyForOne)
{
    auto& model = bed.model();

    struct Case { int type, value; int byte; bool on; };
    // The 2 comes straight after the 1, so it is seen to switch a flag off that was on, and not
    // just to leave it off.
    const Case cases[] = {
        { 206, 1, SettingsBlock::clockByte, true },  { 206, 2, SettingsBlock::clockByte, false },
        { 206, 0, SettingsBlock::clockByte, false }, { 212, 1, SettingsBlock::programChangeByte, true },
        { 212, 2, SettingsBlock::programChangeByte, false }, { 212, 0, SettingsBlock::programChangeByte, false },
    };

    for (const auto& c : cases)
    {
        bed.main().midiSetupChanged (c.type, c.value);
        EXPECT_EQ (model.getSettingByte (c.byte), c.on ? 1 : 0) << c.type << " " << c.value;
        // The stored byte and the live flag in the model are separate, and one event has to set
        // both alike.
        EXPECT_EQ (c.type == 206 ? model.clockEnabled.load() : model.programChangeWithAutomation.load(), c.on);
    }
}

TEST_F (MidiSetupPageTest, HelpTextAndKeyPicture)
{
    EXPECT_EQ (MIDI_Setup::buildHelpText(),
               "Vespiral Global Settings should be set manually as follows:\n\n"
               " SYSEX FILTER - ENABLED\n PROGRAM CHANGE FILTER - ENABLED\n BANK CHANGE FILTER - ENABLED\n"
               " CONTROL CHANGE FILTER - ENABLED\n\nUSB SysEx data connection:\n\n"
               " MIDI IN Port:  MIDIIN2 (Vespiral)\n MIDI OUT Port: MIDIOUT2 (Vespiral)");

    MIDI_Setup page (&bed.model(), BuildVariant::instrument);
    // The key picture starts at x 420, y 290, which lies below the page's own height of 240, so
    // the page is enlarged before it is drawn.
    page.setSize (1000, 750);
    EXPECT_EQ (page.helpLabel->getName(), "glbLabel");
    EXPECT_EQ (page.helpLabel->getText(), MIDI_Setup::buildHelpText());

    juce::StringArray labels;
    for (const auto& k : MIDI_Setup::keyBoxes)
        labels.add (juce::String (k.letter) + "=" + k.note);

    EXPECT_EQ (labels.joinIntoString (" "),
               "Z=C S=C# X=D D=D# C=E V=F G=F# B=G H=G# N=A J=A# M=B U=Vel- I=Vel+ O=Oct- P=Oct+");

    const auto picture = widget_test::render (page);

    for (const auto& k : MIDI_Setup::keyBoxes)
    {
        // Each box is placed from the origin 420, 290: the upper row begins at y 332 and the lower
        // at y 365. The point at x lies on the left outline, and the one 2 to the right and 30
        // down lies in the fill.
        const int x = 420 + k.dx, y = 290 + (k.upperRow ? 42 : 75);
        SCOPED_TRACE (k.letter);
        EXPECT_TRUE (widget_test::near (picture.getPixelAt (x, y + 10), juce::Colours::white));        // outline
        EXPECT_TRUE (widget_test::near (picture.getPixelAt (x + 2, y + 30), juce::Colour (0xff7d7d7d))); // fill
    }
}

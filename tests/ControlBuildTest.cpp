// The control build's window: its MIDI setup page without the clock and the
// delays, the settings it leaves alone, and host automation that reaches the
// synthesizer at once, over the simulated synthesizer.
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/MessageLoop.h"
#include "support/MidiRecorder.h"
#include "support/MidiTestBed.h"
#include "WidgetTestSupport.h"

#include "ui/editor/MidiSetupPage.h"
#include "ui/editor/MidiSyncPanel.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/widgets/RateSlider.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// Writes each report as "type value", for example "203 0", so that contents and order can be
// compared as one list.
struct ControlBuildListener : public MIDI_SetupListener
{
    void midiSetupChanged (int type, int value) override   { reports.add (juce::String (type) + " " + juce::String (value)); }
    juce::StringArray reports;
};

// Calls the mouse handlers directly with a press and a release at the same point, in the
// component's own coordinates. Messages are not dispatched here, so callers do that where they
// need the result.
void pressControlAt (juce::Component& c, int x, int y)
{
    c.mouseDown (mouseAt (c, x, y));
    c.mouseUp (mouseAt (c, x, y));
}

// Dispatches after each click, so that a toggle's change is handled before the next click flips it
// back.
void clickControlToggle (Check_But& toggle)
{
    pressControlAt (toggle, 5, 5);
    dispatchPendingMessages();
}

// Looks at the component itself and then down through its children at every depth, stopping at the
// first RateSlider found.
bool hasRateSlider (juce::Component& c)
{
    if (dynamic_cast<RateSlider*> (&c) != nullptr)
        return true;

    for (auto* child : c.getChildren())
        if (hasRateSlider (*child))
            return true;

    return false;
}

const char* nameOf (BuildVariant v)   { return v == BuildVariant::control ? "control" : "instrument"; }

/** A page of one build, opened by the window as F7 opens it. */
struct OpenedPage
{
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed opening does not
    // stop here. The tests therefore check midiSetupPage themselves before using the page.
    explicit OpenedPage (BuildVariant v) : bed (v)
    {
        bed.openEditor();
        bed.drain();
        EXPECT_TRUE (bed.main().keyPressed (juce::KeyPress (juce::KeyPress::F7Key)));
        bed.drain();
    }

    // Dereferences without a check, so it may be called only while the window holds a page; OK
    // removes it.
    MIDI_Setup& page()   { return *bed.main().midiSetupPage; }

    void choosePort (bool isInput, int item)
    {
        // The answer has to be waiting before the press, because the press is what opens the menu.
        bed.menus->answerNext (item);
        pressControlAt (page(), 100, isInput ? 80 : 130);
        bed.drain();
    }

    EditorTestBed bed;
};
} // namespace

//==============================================================================
TEST (ControlBuild, BothBuildsPagesFromOneTable)
{
    // Places inside the frame where the instrument page shows the clock
    // toggle with its caption and the latency panel.
    const juce::Rectangle<int> clockArea { 40, 220, 300, 18 }, latencyArea { 340, 180, 310, 80 };
    // A spot with nothing on it in either build; its pixel supplies the background colour to
    // compare with.
    const juce::Point<int> emptySpot { 700, 150 };

    for (auto variant : { BuildVariant::instrument, BuildVariant::control })
    {
        OpenedPage opened (variant);
        ASSERT_NE (opened.bed.main().midiSetupPage, nullptr) << nameOf (variant);
        auto& page = opened.page();
        const bool instrument = variant == BuildVariant::instrument;

        EXPECT_EQ (page.clockToggle != nullptr, instrument) << nameOf (variant);
        EXPECT_EQ (page.midiSync != nullptr, instrument) << nameOf (variant);
        EXPECT_EQ (hasRateSlider (page), instrument) << nameOf (variant);
        // Searches the whole window as well, so a slider placed outside the page would be found
        // too.
        EXPECT_EQ (hasRateSlider (opened.bed.main()), instrument) << nameOf (variant) << ": anywhere in the window";

        // The same places are expected of both builds: leaving out the clock and the delays must
        // not move anything else.
        const std::pair<juce::Component*, juce::Rectangle<int>> places[] =
        {
            { page.statusLabel.get(),         { 20, 36, 400, 14 } },
            { page.helpLabel.get(),           { 20, 270, 360, 160 } },
            { page.programChangeToggle.get(), { 374, 52, 300, 18 } },
            { page.computerKeysToggle.get(),  { 374, 92, 300, 18 } },
            { page.okButton.get(),            { 666, 240, 70, 18 } },
            { page.globalsButton.get(),       { 666, 210, 70, 18 } },
            { page.sysExSizeLabel.get(),      { 160, 162, 100, 16 } },
        };

        for (const auto& [child, bounds] : places)
            EXPECT_EQ (child->getBounds(), bounds) << nameOf (variant) << " " << child->getName();

        const auto picture = widget_test::render (page);
        const auto fill = picture.getPixelAt (emptySpot.x, emptySpot.y);

        // In the control build the area must be plain background. In the instrument it must not
        // be, which also proves that the rectangle covers something the instrument draws.
        EXPECT_EQ (widget_test::regionIs (picture, clockArea, fill), ! instrument) << nameOf (variant);
        EXPECT_EQ (widget_test::regionIs (picture, latencyArea, fill), ! instrument) << nameOf (variant);
    }
}

TEST (ControlBuild, ThePageReportsEverythingButTheClock)
{
    OpenedPage opened (BuildVariant::control);
    ASSERT_NE (opened.bed.main().midiSetupPage, nullptr);
    auto& page = opened.page();

    ControlBuildListener listener;
    page.addListener (&listener);

    // The toggle's starting state is read rather than assumed. Two clicks then report both values
    // and leave it as it was.
    const bool programChange = page.programChangeToggle->isChecked();
    clickControlToggle (*page.programChangeToggle);
    clickControlToggle (*page.programChangeToggle);
    // Both clicks go without an entry in the expected list: this toggle's changes are not reported
    // to the page's listeners.
    clickControlToggle (*page.computerKeysToggle);
    clickControlToggle (*page.computerKeysToggle);

    opened.bed.menus->answerNext (2);
    pressControlAt (*page.sysExSizeLabel, 5, 5);
    opened.bed.drain();

    opened.choosePort (true, 2);
    opened.choosePort (false, 2);

    // If the toggle started checked, the first click reports "212 0" and the second "212 1";
    // otherwise the other way round.
    juce::StringArray expected { juce::String ("212 ") + (programChange ? "0" : "1"),
                                 juce::String ("212 ") + (programChange ? "1" : "0"),
                                 "300 1", "302 1" };
    EXPECT_EQ (listener.reports, expected);

    // OK reports last: the window closes the page inside the click.
    pressControlAt (*page.okButton, 35, 9);
    // The page may be gone after this, so from here on the test reads its listener and the window,
    // not the page reference.
    opened.bed.drain();
    expected.add ("203 0");
    EXPECT_EQ (listener.reports, expected);
    EXPECT_EQ (opened.bed.main().midiSetupPage, nullptr);

    for (const auto& r : listener.reports)
        EXPECT_FALSE (r.startsWith ("206")) << r;
}

TEST (ControlBuild, SavingLeavesTheInstrumentsClockAndDelaysAlone)
{
    const juce::Array<int> delays { 20, 30, 0, 0, 0, 1000 };
    juce::MemoryBlock saved;

    {
        // The instrument lives in a block of its own, so it is gone before the control build
        // starts. Both work on the same settings file.
        EditorTestBed instrument (BuildVariant::instrument);
        instrument.openEditor();
        instrument.model().setLatencyTable (0, delays);
        instrument.main().midiSetupChanged (setupProgramChangeChanged, 1);
        instrument.main().midiSetupChanged (setupClockChanged, 1);      // saves the settings
        ASSERT_TRUE (getSettingsFile().loadFileAsData (saved));
        instrument.closeEditor();
    }

    // The bytes are read by position further down, so a file that is too short must stop the test
    // first.
    ASSERT_GE (saved.getSize(), (size_t) SettingsBlock::size);
    SettingsBlock before;
    before.setBytes (saved);
    ASSERT_EQ (before.getByte (SettingsBlock::clockByte), 1);
    ASSERT_EQ (before.getByte (SettingsBlock::programChangeByte), 1);
    // An entry takes four bytes, so the 1000 at index 5 is read 20 bytes after the first. These
    // checks make sure the file really holds the instrument's values, or finding them unchanged
    // later would mean nothing.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ (before.getInt (SettingsBlock::latencyEntries + 4 * i), delays[i]) << i;

    // Puts the instrument's saved file back in place for the control build to work from.
    EditorTestBed control (BuildVariant::control, [&] { ASSERT_TRUE (getSettingsFile().replaceWithData (saved.getData(), saved.getSize())); });
    control.openEditor();
    control.drain();
    ASSERT_TRUE (control.main().keyPressed (juce::KeyPress (juce::KeyPress::F7Key)));
    control.drain();
    ASSERT_NE (control.main().midiSetupPage, nullptr);
    auto& page = *control.main().midiSetupPage;

    // Checked here means that the control build has read the instrument's file. The click then
    // gives it a real change to save.
    ASSERT_TRUE (page.programChangeToggle->isChecked());
    clickControlToggle (*page.programChangeToggle);
    pressControlAt (*page.okButton, 35, 9);
    control.drain();
    EXPECT_EQ (control.main().midiSetupPage, nullptr);

    juce::MemoryBlock after;
    ASSERT_TRUE (getSettingsFile().loadFileAsData (after));
    ASSERT_GE (after.getSize(), (size_t) SettingsBlock::size);
    const auto* a = static_cast<const juce::uint8*> (after.getData());
    const auto* b = static_cast<const juce::uint8*> (saved.getData());

    EXPECT_EQ (a[SettingsBlock::clockByte], 1);
    // The one value that was changed. It proves the file was written again, without which the
    // unchanged bytes around it would show nothing.
    EXPECT_EQ (a[SettingsBlock::programChangeByte], 0);
    // Both ends are included, 32 bytes in all, compared one at a time so that a failure names the
    // byte.
    for (int i = 172; i <= 203; ++i)
        EXPECT_EQ (a[i], b[i]) << "byte " << i;
}

TEST (ControlBuild, AutomationReachesTheSynthesizerAtOnceWhereTheInstrumentWaitsForItsDelay)
{
    // Far longer than the 5 ms of leeway below, so a delayed message cannot pass for an immediate
    // one.
    constexpr double delayMs = 300.0;

    for (auto variant : { BuildVariant::control, BuildVariant::instrument })
    {
        OpenedPage opened (variant);
        auto& bed = opened.bed;
        ASSERT_NE (bed.main().midiSetupPage, nullptr);

        // Puts both ports at selection 0 and drains, so that this change is through before the
        // page's menus pick item 2.
        bed.model().selectInputPort (0);
        bed.model().selectOutputPort (0);
        bed.drain();
        opened.choosePort (true, 2);
        opened.choosePort (false, 2);

        // Opening the ports takes several rounds of messages, so each try drains the queue again
        // and then looks at the status text.
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            bed.drain();
            return bed.main().midiSetupPage != nullptr
                && bed.main().midiSetupPage->statusLabel->text == "Vespiral ON-LINE";
        })) << nameOf (variant);

        auto& model = bed.model();
        // Fills every cell, so the delay is the same whichever entry is looked up. Both builds get
        // the table, and the control build has to ignore it.
        for (auto& cell : model.latencyTable)
            cell = (int) delayMs;
        model.numLatencyEntriesInUse = MidiCntrState::numLatencyEntries;
        model.latencyMode = 0;
        // Forgets what opening the ports has written so far, which leaves less to search through
        // for the volume message.
        bed.synth.fromPlugin->clearWrites();

        // The host numbers its parameters separately from the table's ids, so the id is translated
        // first; a negative result would be no usable index.
        const int index = bed.processor->hostParameterMap.hostForId (ParameterTable::idVolume);
        ASSERT_GE (index, 0);
        // Picks a value other than the current one, 90 if it is 100 and otherwise 100, so that
        // setting it is a real change.
        const int volume = model.parameterTable.value[ParameterTable::idVolume].get() == 100 ? 90 : 100;
        // The host passes values from 0 to 1, so the volume is divided by the parameter's maximum.
        const float normalised = (float) volume / model.parameterTable.maximum[ParameterTable::idVolume].get();

        // The two readings enclose the call, so the moment the change was made lies between them.
        const double before = juce::Time::getMillisecondCounterHiRes();
        bed.processor->setParameter (index, normalised);
        const double after = juce::Time::getMillisecondCounterHiRes();

        EXPECT_EQ (model.parameterTable.value[ParameterTable::idVolume].get(), volume) << nameOf (variant);

        // Whatever else the port's opening still had on its way may arrive
        // first: wait for the controller itself.
        const auto isVolume = [volume] (const VirtualMidiWrite& w)
        {
            const auto bytes = bytesOf (w.bytes);
            // The mask drops the channel, so a control change on any of the 16 matches; controller
            // 7 is channel volume. On channel 1 a volume of 90 is B0 07 5A.
            return bytes.size() == 3 && (bytes[0] & 0xF0) == 0xB0 && bytes[1] == 7 && bytes[2] == volume;
        };

        ASSERT_TRUE (bed.synth.fromPlugin->waitUntilWrites ([&] (const std::vector<VirtualMidiWrite>& w)
                                                            { return std::any_of (w.begin(), w.end(), isVolume); },
                                                            midiWaitMs)) << nameOf (variant);

        // Takes a copy once the wait is over and searches that, so the iterator stays valid even
        // if more writes arrive.
        const auto writes = bed.synth.fromPlugin->getWrites();
        const auto sent = std::find_if (writes.begin(), writes.end(), isVolume);
        ASSERT_NE (sent, writes.end()) << nameOf (variant);

        if (variant == BuildVariant::control)
        {
            // With readings of 1000 and 1001 ms, the message must be due between 999.99 and 1006.
            // The small allowance below covers rounding.
            EXPECT_GE (sent->dueTime, before - 0.01);
            EXPECT_LE (sent->dueTime, after + 5.0);
        }
        else
        {
            // The same window moved by the delay: for 1000 and 1001 ms it runs from 1299.99 to
            // 1306.
            EXPECT_GE (sent->dueTime, before + delayMs - 0.01);
            EXPECT_LE (sent->dueTime, after + delayMs + 5.0);
        }
    }
}

TEST (ControlBuild, NotesHeldWhenTheWindowClosesEnd)
{
    EditorTestBed bed (BuildVariant::control);
    auto& model = bed.model();
    model.setSettingByte (SettingsBlock::computerKeysByte, 1);
    // The base note: the piano's first key sounds 48, and the computer key 2 above it sounds 50.
    model.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
    model.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
    model.midiChannel = 1;
    ASSERT_TRUE (model.isOutputOpen());

    bed.openEditor();
    bed.drain();
    (void) heardSoFar (bed.synth, *model.ports);
    // What opening the window sent has been fetched and is dropped here, so the notes checked
    // later come from this test.
    bed.synth.clearHeard();

    auto& piano = bed.main().keyboardPanel->piano;
    // Pressed and deliberately not released, so the note is still held when the window closes.
    piano.overlay.mouseDown (mouseAt (piano.overlay, piano.keys[0]->getX() + 5, 120));
    ASSERT_TRUE (playComputerNote (model, 2));
    // Counts the note played by computer key and not the one held with the mouse.
    EXPECT_EQ (countComputerKeyNotes (model), 1);

    // Neither note has had its release, so the note-offs expected below have to come from closing
    // the window.
    bed.closeEditor();

    const auto heard = heardSoFar (bed.synth, *model.ports);
    const auto notes = notesOf (heard);
    // Channel 1, note 48 is the piano key held by the mouse; note 50 below is the computer key.
    EXPECT_TRUE (notes.contains ("off 1 48")) << notes.joinIntoString (", ");
    EXPECT_TRUE (notes.contains ("off 1 50")) << notes.joinIntoString (", ");
    expectEveryNoteEnded (heard, "control window closed");
    EXPECT_EQ (countComputerKeyNotes (model), 0);
}

// The panels of the MIDI setup page: the latency panel of the instrument
// build, the global settings page and the connection check panel.
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "WidgetTestSupport.h"

#include "model/GlobalSettingTable.h"
#include "ui/editor/ConnectionCheckPanel.h"
#include "ui/editor/GlobalSettingsPage.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/editor/MidiSyncPanel.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// The press point travels apart from the current position, and the last argument marks the mouse
// as dragged, so distances measured from the start of the drag come out non-zero. Both times are
// the same instant, which makes the hold time zero.
juce::MouseEvent pointerAt (juce::Component& c, int x, int y, juce::Point<int> pressedAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float> ((float) x, (float) y),
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now,
                             pressedAt.toFloat(), now, 1, true);
}

// dx and dy are offsets from the press, so a negative dy is an upward drag. The whole distance
// arrives in a single mouseDrag call, and the release repeats that position with the original
// press point.
void drag (juce::Component& c, int x0, int y0, int dx, int dy)
{
    c.mouseDown (mouseAt (c, x0, y0));
    c.mouseDrag (pointerAt (c, x0 + dx, y0 + dy, { x0, y0 }));
    c.mouseUp (pointerAt (c, x0 + dx, y0 + dy, { x0, y0 }));
}

// The empty braces zero the remaining wheel fields, so only the vertical delta can have an effect.
void wheel (juce::Component& c, float deltaY)
{
    juce::MouseWheelDetails w {};
    w.deltaY = deltaY;
    c.mouseWheelMove (mouseAt (c, 5, 5), w);
}

// Keeps each report as "code value" text, so one comparison of the joined list checks the content,
// the order and the number of reports.
struct GlobalsListener : public Global_Listener
{
    void globalChanged (int code, int value) override   { reports.add (juce::String (code) + " " + juce::String (value)); }
    juce::StringArray reports;
};

// Counts into the caller's int, which must outlive this object. Change messages are delivered
// asynchronously, so the tests dispatch pending messages before they read the count.
struct MidiSetupPanelsChanges : public juce::ChangeListener
{
    explicit MidiSetupPanelsChanges (int& n) : count (n) {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    int& count;
};

// Gives -1 for an unknown name. The callers use the result directly as an index into the page's
// controls, so the name has to match a table entry exactly.
int indexOfSetting (const char* name)
{
    for (int i = 0; i < GlobalSettingTable::numSettings; ++i)
        if (GlobalSettingTable::getSettingName (i) == name)
            return i;
    return -1;
}

// The right and bottom edges of the area are exclusive: x 200 with width 29 covers columns 200 to
// 228.
bool anyLightPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                return true;
    return false;
}

class MidiSetupPanelsTest : public ::testing::Test
{
protected:
    MidiCntrState& model()      { return bed.model(); }
    // Whether plain char is signed depends on the platform. Going through int8 makes a stored -5
    // read back as -5 everywhere.
    int globalValue (int i)     { return (int) static_cast<juce::int8> (model().globalValues[i]); }
    // Writes into the model without telling any control, so a gesture that follows has to start
    // from the model's value at that moment.
    void setGlobal (int i, int v) { model().globalValues[i] = (char) v; }

    EditorTestBed bed;
};
} // namespace

//==============================================================================
// The latency panel

TEST_F (MidiSetupPanelsTest, LatencyPanelEditsTheDelayOfTheHostRate)
{
    struct Case { double rate; const char* name; int entry; };
    // 22050 has no entry of its own and falls back to the first one, label included.
    const Case cases[] = { { 44100, "44100 Hz", 0 }, { 22050, "44100 Hz", 0 }, { 48000, "48000 Hz", 1 }, { 192000, "192000 Hz", 5 } };

    bed.openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto& m = model();
        // Each rate entry gets a different value, so the slider's number reveals which entry was
        // picked: 48000 is entry 1 and shows 11. The seventh value, 77, belongs to no rate here
        // and must survive the edit. Refilling the table also removes the 1000 left by the
        // previous case.
        m.setLatencyTable (0, juce::Array<int> ({ 10, 11, 12, 13, 14, 15, 77 }));
        bed.processor->prepareToPlay (c.rate, 512);

        bed.main().openMidiSetupPage();
        auto& sync = *bed.main().midiSetupPage->midiSync;

        EXPECT_EQ (sync.rateLabel.text, c.name);
        EXPECT_EQ ((int) sync.delaySlider.getValue(), 10 + c.entry);
        EXPECT_TRUE (sync.delaySlider.isVisible());
        EXPECT_TRUE (sync.delayLabel.isVisible());
        EXPECT_EQ (sync.delayLabel.getText(), "Delay:");
        EXPECT_FALSE (sync.modeLabel.isVisible());
        EXPECT_TRUE (sync.modeLabel.text.isEmpty());

        // The edit reaches the model through the message loop, so the test waits for it before it
        // looks at the other entries.
        sync.delaySlider.setValueAndNotify (1000);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return m.latencyTable[(size_t) c.entry].get() == 1000; }));

        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (m.latencyTable[(size_t) i].get(), i == c.entry ? 1000 : (i == 6 ? 77 : 10 + i)) << i;

        // Entries lie four apart in the settings block, so entry 5 is found 20 past the start.
        EXPECT_EQ (m.getSettingInt (SettingsBlock::latencyEntries + 4 * c.entry), 1000);
        EXPECT_EQ (m.getSettingInt (SettingsBlock::latencyMode), 0);
        EXPECT_EQ (m.latencyMode.get(), 0);
        EXPECT_EQ (m.getLatencyDelay(), 1000);

        bed.main().closeMidiSetupPage();
    }
}

TEST_F (MidiSetupPanelsTest, LatencyModeMenuHidesTheSliderAndStoresTheMode)
{
    bed.openEditor();
    // Every rate has a delay of 30, so the delay of 0 expected further down can only come from the
    // chosen mode, not from the table.
    model().setLatencyTable (0, juce::Array<int> ({ 30, 30, 30, 30, 30, 30, 0 }));
    bed.main().openMidiSetupPage();
    auto& sync = *bed.main().midiSetupPage->midiSync;

    bed.menus->answerNext (0);              // dismissed: nothing changes
    sync.showModeMenu();
    EXPECT_EQ (bed.menus->lastMenu(), juce::String ("400 USER\n401 SMALL\n402 MEDIUM\n403 LARGE"));
    EXPECT_EQ (sync.mode, 0);

    // The answer has to be queued before the menu is shown, because showModeMenu consumes it.
    bed.menus->answerNext (MIDI_Sync::latencySmall);
    sync.showModeMenu();
    EXPECT_FALSE (sync.delaySlider.isVisible());
    EXPECT_FALSE (sync.delayLabel.isVisible());
    EXPECT_EQ (sync.modeLabel.text, "SMALL");

    ASSERT_TRUE (runMessageLoopUntil ([&] { return model().latencyMode.get() == MIDI_Sync::latencySmall; }));
    EXPECT_EQ (model().getLatencyDelay(), 0);

    // 399 is just below the first menu id, 6 just past the last rate entry, and -1 below the
    // first. Each gives an empty name.
    EXPECT_EQ (MIDI_Sync::getLatencyModeName (399), "");
    EXPECT_EQ (MIDI_Sync::getSampleRateName (6), "");
    EXPECT_EQ (MIDI_Sync::getSampleRateName (-1), "");
}

TEST_F (MidiSetupPanelsTest, LatencyPanelOutsideItsListShowsZeroAndAppends)
{
    MIDI_Sync sync;
    // The index 5.9 is truncated to 5. The list holds just three delays, so the slider falls back
    // to 0 while the label still names the rate.
    sync.setLatencyEntries (0, 5.9f, juce::Array<int> ({ 1, 2, 3 }));
    EXPECT_EQ (sync.rateIndex, 5);
    EXPECT_EQ (sync.rateLabel.text, "192000 Hz");
    EXPECT_EQ ((int) sync.delaySlider.getValue(), 0);

    sync.delaySlider.setValue (40);
    // The callback is called by hand, so no message loop is needed. Index 5 lies past the end of
    // three entries, so 40 is appended at index 3 with no padding in between.
    sync.changeListenerCallback (&sync.delaySlider);
    EXPECT_EQ (sync.delays, juce::Array<int> ({ 1, 2, 3, 40 }));
}

//==============================================================================
// The global settings page

TEST_F (MidiSetupPanelsTest, GlobalDragsFollowTheirStep)
{
    Global_Container page (&model());

    struct Case { const char* name; int dx, dy, change; };
    // Straight up, COARSE moves one step per 6 pixels and FINE one per 1.5: 60 pixels give 10 and
    // 40. Moving 60 to the right doubles the change, and 60 to the left cancels it. Partial steps
    // are dropped, so 7 pixels of COARSE give 1.
    const Case cases[] = {
        { "COARSE", 0, -60, 10 }, { "FINE", 0, -60, 40 }, { "COARSE", 60, -60, 20 }, { "FINE", 60, -60, 80 },
        { "COARSE", -60, -60, 0 }, { "FINE", -60, -60, 0 }, { "COARSE", 0, 60, -10 }, { "COARSE", 0, -7, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.dx) + ", " + juce::String (c.dy));
        const int i = indexOfSetting (c.name);
        auto& control = *page.controls[i];
        // Every case restarts from 12, since the previous drag stored its result. COARSE with a
        // change of 20 would reach 32 and is held at its maximum of 24.
        setGlobal (i, 12);

        drag (control, 30, 30, c.dx, c.dy);
        EXPECT_EQ (globalValue (i), juce::jlimit (0, control.maximum, 12 + c.change));
        EXPECT_FALSE (control.dragging);
    }

    // Far beyond either end: clamped.
    auto& coarse = *page.controls[indexOfSetting ("COARSE")];
    // 600 pixels are 100 steps, far more than the range of COARSE, which is global 0. The second
    // drag starts from the 24 left by the first.
    drag (coarse, 30, 30, 0, -600);
    EXPECT_EQ (globalValue (0), 24);
    drag (coarse, 30, 30, 0, 600);
    EXPECT_EQ (globalValue (0), 0);
}

TEST_F (MidiSetupPanelsTest, GlobalWheelTogglesAndValueMenuClampAndStoreOnlyChanges)
{
    Global_Container page (&model());
    auto& fine = *page.controls[indexOfSetting ("FINE")];

    setGlobal (1, 100);
    // The store counter tells a skipped store from one that rewrites the same value, which the
    // value alone can't show.
    const int storesBefore = fine.storesMade;
    wheel (fine, 1.0f);
    EXPECT_EQ (globalValue (1), 100);
    EXPECT_EQ (fine.storesMade, storesBefore);     // nothing stored, nothing repainted
    wheel (fine, -1.0f);
    EXPECT_EQ (globalValue (1), 99);
    EXPECT_EQ (fine.storesMade, storesBefore + 1);

    setGlobal (1, 0);
    wheel (fine, -1.0f);
    EXPECT_EQ (globalValue (1), 0);

    // A stored value out of range (the byte is signed) is brought back in.
    setGlobal (1, -5);
    // The step is added before clamping: -5 + 1 is -4, which becomes 0. Clamping first would give
    // 1.
    wheel (fine, 1.0f);
    EXPECT_EQ (globalValue (1), 0);

    const int local = indexOfSetting ("LOCAL CONTROL");
    auto& toggle = *page.controls[local];
    setGlobal (local, 0);
    // The switch reacts to the press alone, in columns 0 to 24; column 25 is the first miss.
    toggle.mouseDown (mouseAt (toggle, 25, 10));
    EXPECT_EQ (globalValue (local), 0);
    toggle.mouseDown (mouseAt (toggle, 24, 10));
    EXPECT_EQ (globalValue (local), 1);
    toggle.mouseDown (mouseAt (toggle, 0, 10));
    EXPECT_EQ (globalValue (local), 0);

    const int clockMode = indexOfSetting ("MIDI CLOCK MODE");
    auto& box = *page.controls[clockMode];

    // The menu opens on release, and row 17 is the last that counts: letting go at row 18 shows
    // nothing.
    box.mouseDown (mouseAt (box, 10, 17));
    box.mouseUp (mouseAt (box, 10, 18));
    EXPECT_TRUE (bed.menus->shown.empty());

    // Menu ids start at 1 and stored values at 0, so answer 3, "Slave", is stored as 2.
    bed.menus->answerNext (3);
    box.mouseDown (mouseAt (box, 10, 17));
    box.mouseUp (mouseAt (box, 10, 17));
    EXPECT_EQ (bed.menus->lastMenu(), juce::String ("1 OFF\n2 Out Master\n3 Slave\n4 Slave Thru"));
    EXPECT_EQ (globalValue (clockMode), 2);

    box.mouseDown (mouseAt (box, 10, 5));       // dismissed: nothing stored
    box.mouseUp (mouseAt (box, 10, 5));
    EXPECT_EQ (globalValue (clockMode), 2);

    // Dragging is limited to the four menu entries, values 0 to 3.
    box.dragTo (50);
    EXPECT_EQ (globalValue (clockMode), 3);
    box.dragTo (-50);
    EXPECT_EQ (globalValue (clockMode), 0);
}

TEST_F (MidiSetupPanelsTest, GlobalPageCloseZoneAndCaptions)
{
    MIDI_Setup setup (&model(), BuildVariant::instrument);
    setup.setSize (1000, 750);
    setup.globalsButton->setVisible (true);

    auto pressGlobals = [&]
    {
        auto& b = *setup.globalsButton;
        b.mouseDown (mouseAt (b, 10, 5));
        b.mouseUp (mouseAt (b, 10, 5));
    };

    pressGlobals();
    ASSERT_NE (setup.globalsPage, nullptr);
    EXPECT_TRUE (setup.globalsOpen);
    EXPECT_FALSE (setup.helpLabel->isVisible());
    EXPECT_EQ (setup.globalsPage->getBounds(), juce::Rectangle<int> (20, 285, 740, 400));
    // The button deletes the page at once, unlike the close zone inside the page, which has to
    // wait for a timer.
    pressGlobals();
    EXPECT_EQ (setup.globalsPage, nullptr);
    EXPECT_TRUE (setup.helpLabel->isVisible());

    pressGlobals();
    auto& page = *setup.globalsPage;
    const int w = page.getWidth();
    GlobalsListener other;
    page.addListener (&other);

    // One miss just beyond each side of the close zone. With a width of 740 it takes columns 714
    // to 729 and rows 9 to 24.
    const std::pair<int, int> misses[] = { { w - 27, 10 }, { w - 26, 8 }, { w - 10, 10 }, { w - 26, 25 } };

    for (auto [x, y] : misses)
        page.mouseDown (mouseAt (page, x, y));

    EXPECT_TRUE (other.reports.isEmpty());
    EXPECT_FALSE (setup.isTimerRunning());

    // The page is still inside its own mouseDown here, so deleting it now would destroy the object
    // whose method is running. The report only starts the 100 ms timer.
    page.mouseDown (mouseAt (page, w - 26, 9));
    EXPECT_EQ (other.reports.joinIntoString (","), "2222 0");
    EXPECT_NE (setup.globalsPage, nullptr);     // not during the click
    EXPECT_TRUE (setup.isTimerRunning());
    EXPECT_EQ (setup.getTimerInterval(), 100);

    // Called by hand instead of waiting. It deletes the page, so the reference taken above must
    // not be used from here on.
    setup.timerCallback();
    EXPECT_EQ (setup.globalsPage, nullptr);
    EXPECT_FALSE (setup.isTimerRunning());
    EXPECT_TRUE (setup.helpLabel->isVisible());

    // Captions in the page's background.
    Global_Container alone (&model());
    alone.setSize (740, 400);
    const auto picture = widget_test::render (alone);
    // Each caption is checked twice: light pixels inside its box, and none in the strip to its
    // left, so text that starts too early fails as well.
    EXPECT_TRUE (anyLightPixel (picture, { 230, 51, 60, 18 }));    // "MIDI CHANNEL:"
    EXPECT_FALSE (anyLightPixel (picture, { 200, 51, 29, 18 }));
    EXPECT_TRUE (anyLightPixel (picture, { 54, 107, 50, 18 }));    // "COARSE"
    EXPECT_FALSE (anyLightPixel (picture, { 20, 107, 33, 18 }));
}

//==============================================================================
// The connection check panel

TEST_F (MidiSetupPanelsTest, ConnectionCheckListsTheSettingsToChange)
{
    struct Case { int s7, s6, s5; const char* lines; };
    // Only 1, 2, 2 passes. Setting 7 must be exactly 1, so the 2 in the last row is reported just
    // like 0.
    const Case cases[] = {
        { 0, 0, 0, "- MIDI Controller Send/Receive = ON|- Parameter send = NRPN|- Parameter Receive = ALL" },
        { 1, 2, 2, "" },
        { 1, 0, 2, "- Parameter send = NRPN" },
        { 2, 2, 1, "- MIDI Controller Send/Receive = ON|- Parameter Receive = ALL" },
    };

    for (const auto& c : cases)
    {
        setGlobal (7, c.s7);
        setGlobal (6, c.s6);
        setGlobal (5, c.s5);
        model().connected = true;

        MIDI_scan scan (model(), { 10, 20, 500, 40 });
        int changes = 0;
        MidiSetupPanelsChanges counter (changes);
        scan.addChangeListener (&counter);

        // The timer is started only so the test can see the callback stop it; the tick itself is
        // made by hand.
        scan.startTimer (1000);
        scan.timerCallback();
        dispatchPendingMessages();

        const auto expected = juce::StringArray::fromTokens (c.lines, "|", "");
        EXPECT_EQ (scan.warnings.joinIntoString ("|"), c.lines);
        // Each warning adds 20 to a base of 50, so three lines give 110. With no warnings the
        // panel keeps the height of 40 it was built with.
        EXPECT_EQ (scan.getHeight(), expected.isEmpty() ? 40 : 20 * expected.size() + 50);
        // The change message is sent only when there is nothing to correct.
        EXPECT_EQ (changes, expected.isEmpty() ? 1 : 0);
        EXPECT_FALSE (scan.isTimerRunning());
        EXPECT_EQ (scan.controllerWarning, c.s7 != 1);
        // The counter is declared after the scan and so destroyed first; it has to be unregistered
        // before that.
        scan.removeChangeListener (&counter);
    }
}

TEST_F (MidiSetupPanelsTest, ConnectionCheckGivesUpAfterItsWaitAndAPressStopsIt)
{
    model().connected = false;
    juce::Component retry;
    // Hidden beforehand, so only the scan giving up can make it visible. It is declared before the
    // scan, which keeps a pointer to it.
    retry.setVisible (false);

    MIDI_scan scan (model(), { 0, 0, 520, 100 }, 2, 3, &retry);
    EXPECT_TRUE (scan.scanning);
    scan.startTimer (1000);

    for (int tick = 0; tick < 5; ++tick)
        scan.timerCallback();

    EXPECT_TRUE (scan.isTimerRunning());
    EXPECT_FALSE (scan.notConnected);
    scan.timerCallback();                   // the sixth tick: 2 x 3
    EXPECT_FALSE (scan.isTimerRunning());
    EXPECT_TRUE (scan.notConnected);
    EXPECT_FALSE (scan.scanning);
    EXPECT_TRUE (retry.isVisible());

    int changes = 0;
    MidiSetupPanelsChanges counter (changes);

    MIDI_scan pressed (model(), { 0, 0, 520, 100 });
    pressed.addChangeListener (&counter);
    pressed.startTimer (1000);
    // A press ends the scan before any tick has run, and listeners are told once.
    pressed.mouseDown (mouseAt (pressed, 50, 50));
    dispatchPendingMessages();
    EXPECT_FALSE (pressed.isTimerRunning());
    EXPECT_EQ (changes, 1);
    pressed.removeChangeListener (&counter);
}

// The key-play strip and the computer keyboard: key commands, notes from the
// letter keys, and the senders, heard by the simulated synthesizer.
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/MessageLoop.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/keyboard/KeyPlayClass.h"

#include <gtest/gtest.h>

#include <set>

using namespace karvex;

namespace
{
/** Records every key command and answers with `uses`. */
struct KeyPlayListenerLog : public KeyPlayListener
{
    explicit KeyPlayListenerLog (juce::String n, bool u = false) : name (std::move (n)), uses (u) {}

    // One line per call: name, source, code, then four digits for shift, alt, ctrl and command. "L
    // 103 84 0011" is source 103 and code 84 with ctrl and command. Outside macOS, JUCE uses one
    // flag for Ctrl and Command, so the two digits rise together.
    bool keyCommand (int source, int code, bool shift, bool alt, bool ctrl, bool command) override
    {
        calls.add (name + " " + juce::String (source) + " " + juce::String (code) + " " + juce::String ((int) shift)
                   + juce::String ((int) alt) + juce::String ((int) ctrl) + juce::String ((int) command));
        return uses;
    }

    void keyPlayMouseDown (int x, int y) override   { mouse.add ("down " + juce::String (x) + "," + juce::String (y)); }
    void keyPlayMouseUp (int x, int y) override     { mouse.add ("up " + juce::String (x) + "," + juce::String (y)); }
    void keyPlayMouseDrag (int x, int y) override   { mouse.add ("drag " + juce::String (x) + "," + juce::String (y)); }

    juce::String name;
    bool uses;
    juce::StringArray calls, mouse;
};

const auto shiftKey = juce::ModifierKeys::shiftModifier;

juce::KeyPress shifted (int letter)    { return juce::KeyPress (letter, shiftKey, (juce::juce_wchar) letter); }

/** A processor on the simulated synthesizer, computer keys on, channel 1, base
    note 48, velocity 100, and a strip of source 0 whose letters are down as the
    test says. */
class KeyPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& m = model();
        m.setSettingByte (SettingsBlock::computerKeysByte, 1);
        m.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        m.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
        m.midiChannel = 1;
        ASSERT_TRUE (m.isOutputOpen());
        // Replaces the real keyboard: when the strip asks whether a key is down, the answer comes
        // from the set that press and release maintain.
        strip.setKeyStateFunction ([this] (int code) { return down.count (code) > 0; });
        listen();
    }

public:     // the rows of the tables reach these
    MidiCntrState& model()   { return bed.model(); }

    /** What the synthesizer heard since the last look, then forgotten. */
    SimulatedSynth::Heard listen()
    {
        // Taken before clearHeard, which would lose it. Each look uses up what was heard, so a
        // test that needs the notes twice must keep the result.
        auto heard = heardSoFar (bed.synth, *model().ports);
        bed.synth.clearHeard();
        return heard;
    }

    juce::StringArray notesHeard()   { return notesOf (listen()); }

    bool press (int letter)
    {
        // Marked as down before the strip hears of it, so that the key state and the key press
        // agree.
        down.insert (letter);
        return strip.keyPressed (shifted (letter));
    }

    bool release (int letter)
    {
        // keyStateChanged does not say which key moved. The strip finds out by asking for the key
        // states, so the letter must leave the set first. The result tells whether the change was
        // used, and is false when no note was left to end.
        down.erase (letter);
        return strip.keyStateChanged (false);
    }

    // Declared before strip, so the model is still there when the strip is destroyed; a strip ends
    // held notes at that point.
    EditorTestBed bed;
    KeyPlayClass strip { &bed.model(), 0 };
    std::set<int> down;
};

} // namespace

TEST_F (KeyPlayTest, TableKeysBecomeCommandCodesWithAnyModifiers)
{
    using KP = juce::KeyPress;
    KeyPlayListenerLog listener ("L", true);
    strip.addListener (&listener);

    const std::pair<int, int> table[] = {
        { KP::homeKey, 1 }, { KP::endKey, 4 }, { KP::insertKey, 5 }, { KP::backspaceKey, 8 }, { KP::tabKey, 9 },
        { KP::pageUpKey, 11 }, { KP::pageDownKey, 12 }, { KP::returnKey, 13 }, { KP::escapeKey, 27 },
        { KP::leftKey, 28 }, { KP::rightKey, 29 }, { KP::upKey, 30 }, { KP::downKey, 31 }, { KP::spaceKey, 32 },
        { KP::deleteKey, 127 }, { KP::F1Key, 200 }, { KP::F2Key, 201 }, { KP::F3Key, 202 }, { KP::F4Key, 203 },
        { KP::F5Key, 204 }, { KP::F6Key, 205 }, { KP::F7Key, 206 }, { KP::F8Key, 207 }, { KP::F9Key, 208 },
        { KP::F10Key, 209 }, { KP::F11Key, 210 }, { KP::F12Key, 211 },
    };

    for (const auto& [key, code] : table)
    {
        // Each key is tried bare and with Shift and Ctrl: the code stays the same and the
        // modifiers show up in the flags alone. That gives 1011, with command following ctrl.
        for (auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::shiftModifier
                                                                     | juce::ModifierKeys::ctrlModifier) })
        {
            listener.calls.clear();
            EXPECT_TRUE (strip.keyPressed (KP (key, mods, 0))) << code;
            const juce::String flags = mods.isShiftDown() ? "1011" : "0000";
            EXPECT_EQ (listener.calls, lines ({ ("L 0 " + juce::String (code) + " " + flags).toRawUTF8() })) << code;
        }
    }

    listener.calls.clear();
    strip.setSourceId (103);
    // A letter is not in the table and goes out under its own code, 'T' = 84. With Ctrl and no
    // Shift it is a command and not a note, and it carries the new source id.
    EXPECT_TRUE (strip.keyPressed (KP ('T', juce::ModifierKeys::ctrlModifier, 't')));
    EXPECT_EQ (listener.calls, lines ({ "L 103 84 0011" }));
}

TEST_F (KeyPlayTest, UnusedKeysAreNotConsumed)
{
    KeyPlayListenerLog listener ("L", false);
    strip.addListener (&listener);

    // A key code above 255 outside the table, no modifiers: nobody is asked.
    const int unusual = 0x10000 + 777;
    // Cut to 8 bits this code would be 9, the command for Tab, so it has to be turned away before
    // sendKeyCommand shortens it.
    ASSERT_EQ (KeyPlayClass::commandCodeOf (unusual), -1);
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress (unusual)));
    EXPECT_TRUE (listener.calls.isEmpty());

    // Computer keys off: Shift+Z goes to the listeners as 90 and, unused, is not consumed.
    model().setSettingByte (SettingsBlock::computerKeysByte, 0);
    EXPECT_FALSE (strip.keyPressed (shifted ('Z')));
    EXPECT_EQ (listener.calls, lines ({ "L 0 90 1000" }));
    EXPECT_TRUE (notesHeard().isEmpty());
}

TEST_F (KeyPlayTest, ListenersAreCalledLastAddedFirstAndOnce)
{
    std::vector<juce::String> order;
    KeyPlayListenerLog a ("A"), b ("B", true), c ("C");
    strip.addListener (&a);
    strip.addListener (&b);
    strip.addListener (&c);
    // Adding a listener again must not make it hear a command twice.
    strip.addListener (&a);

    EXPECT_TRUE (strip.sendKeyCommand (0x1FF, false, false, false, false));
    EXPECT_EQ (a.calls, lines ({ "A 0 255 0000" }));      // the code cut to 8 bits, A once
    EXPECT_EQ (b.calls.size(), 1);
    EXPECT_EQ (c.calls.size(), 1);

    // Every listener is asked even after one used the key, last added first.
    struct Order : KeyPlayListener
    {
        // All three listeners write to one shared list, since separate logs could not show who was
        // called first.
        Order (std::vector<juce::String>& s, juce::String n, bool u) : seen (s), name (n), uses (u) {}
        bool keyCommand (int, int, bool, bool, bool, bool) override { seen.push_back (name); return uses; }
        void keyPlayMouseDown (int, int) override {}
        void keyPlayMouseUp (int, int) override {}
        void keyPlayMouseDrag (int, int) override {}
        std::vector<juce::String>& seen;
        juce::String name;
        bool uses;
    };

    Order first (order, "first", false), second (order, "second", true), third (order, "third", false);
    KeyPlayClass other (&model(), 0);
    other.addListener (&first);
    other.addListener (&second);
    other.addListener (&third);
    // The second add neither repeats first nor moves it to the front: it is still called last, as
    // the oldest listener.
    other.addListener (&first);
    // The result is true if one listener used the key. Here the middle one did, and the answers
    // before and after it do not hide that.
    EXPECT_TRUE (other.sendKeyCommand (65, false, false, false, false));
    EXPECT_EQ (order, (std::vector<juce::String> { "third", "second", "first" }));
}

TEST_F (KeyPlayTest, MouseOnTheStripReachesListenersInTheParentsCoordinates)
{
    KeyPlayListenerLog listener ("L");
    strip.addListener (&listener);
    strip.setBounds (400, 4, 200, 12);

    const auto at = [this] (int x, int y)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { (float) x, (float) y },
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &strip, &strip,
                                 juce::Time::getCurrentTime(), { (float) x, (float) y }, juce::Time::getCurrentTime(), 1, false);
    };

    strip.mouseDown (at (5, 6));
    // The strip's corner at 400,4 is added to the position: 7,-20 becomes 407,-16. A drag that
    // leaves the strip is still reported and is not held at its edge.
    strip.mouseDrag (at (7, -20));
    strip.mouseUp (at (7, -20));
    EXPECT_EQ (listener.mouse, lines ({ "down 405,10", "drag 407,-16", "up 407,-16" }));
}

TEST_F (KeyPlayTest, LettersPlayAndTheOtherKeysStepOctaveAndVelocity)
{
    EXPECT_TRUE (press ('Z'));
    EXPECT_EQ (strip.text, "Play Chn: 1 Key: C4 Vel: 100");
    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_EQ (notesHeard(), lines ({ "on 1 48 100" }));

    // Auto-repeat: nothing more.
    EXPECT_FALSE (strip.keyPressed (shifted ('Z')));
    EXPECT_TRUE (notesHeard().isEmpty());

    // Called by hand instead of waiting. One tick clears the text and stops the timer.
    strip.timerCallback();
    EXPECT_EQ (strip.text, "");
    EXPECT_FALSE (strip.isTimerRunning());

    EXPECT_TRUE (press ('V'));
    EXPECT_EQ (strip.text, "Play Chn: 1 Key: F4 Vel: 100");
    EXPECT_TRUE (release ('V'));
    EXPECT_TRUE (release ('Z'));
    EXPECT_EQ (notesHeard(), lines ({ "on 1 53 100", "off 1 53", "off 1 48" }));

    // Drops the events of the notes above, so that each row sees its own event alone.
    model().takeEvents();
    struct Row { int byte; int start; int letter; int end; const char* text; EventCode::Code event; };
    const Row rows[] = {
        { SettingsBlock::keyboardOctaveByte, 120, 'P', 120, "Octave 8", 0x42200000 },
        { SettingsBlock::keyboardOctaveByte, 0, 'O', 0, "Octave -2", 0x42200000 },
        { SettingsBlock::keyboardOctaveByte, 60, 'O', 48, "Octave 2", 0x42200000 },
        { SettingsBlock::keyboardOctaveByte, 5, 'O', -7, "Octave -2", 0x42200000 },
        { SettingsBlock::keyboardVelocityByte, 3, 'U', 3, "Note Velocity: 3", 0x42100000 },
        { SettingsBlock::keyboardVelocityByte, 121, 'I', 126, "Note Velocity: 126", 0x42100000 },
        { SettingsBlock::keyboardVelocityByte, 122, 'I', 122, "Note Velocity: 122", 0x42100000 },
    };

    for (const auto& row : rows)
    {
        model().setSettingByte (row.byte, row.start & 0xFF);
        EXPECT_TRUE (strip.keyPressed (shifted (row.letter))) << row.text;
        // The setting is a byte, so -7 is held as 249 and needs the signed cast to compare.
        EXPECT_EQ ((juce::int8) model().getSettingByte (row.byte), row.end) << row.text;
        EXPECT_EQ (strip.text, row.text);
        EXPECT_EQ (model().takeEvents(), (juce::Array<EventCode::Code> { row.event })) << row.text;
    }

    // Note names count octaves from 0, two higher than the octave text: base 48 is shown as C4
    // here but as "Octave 2" there. 127 is 10 x 12 + 7, hence G10.
    EXPECT_EQ (noteNameText (60), "C5");
    EXPECT_EQ (noteNameText (0), "C0");
    EXPECT_EQ (noteNameText (127), "G10");
    EXPECT_TRUE (notesHeard().isEmpty());
}

TEST_F (KeyPlayTest, NotesOutsideTheMidiRangeAreNeitherRecordedNorSent)
{
    // The base note as a settings file may hold it (signed), the letter, whether it plays.
    struct Row { int byte; int k; bool plays; };
    const Row rows[] = {
        { 0x80, 0, false }, { 0x80, 11, false },        // -128
        { 250, 0, false }, { 250, 5, false },           // -6: -6 and -1
        { 250, 6, true },                               // note 0
        { 0x7E, 1, true }, { 0x7E, 2, false },          // 127 and 128
    };

    for (const auto& row : rows)
    {
        model().setSettingByte (SettingsBlock::keyboardOctaveByte, row.byte);
        // The second argument is the distance in semitones from the base note, so 250, read as -6,
        // with 6 gives note 0.
        EXPECT_EQ (playComputerNote (model(), row.k), row.plays) << row.byte << " " << row.k;
        // A refused note must not be recorded either, or a later release would send a note-off for
        // a note that never sounded.
        EXPECT_EQ (countComputerKeyNotes (model()), row.plays ? 1 : 0) << row.byte << " " << row.k;
        releaseAllComputerKeyNotes (model());
    }

    EXPECT_EQ (notesHeard(), lines ({ "on 1 0 100", "off 1 0", "on 1 127 100", "off 1 127" }));

    // Base 5: Shift+O takes it to -7, and Shift+Z then plays nothing.
    model().setSettingByte (SettingsBlock::keyboardOctaveByte, 5);
    // The octave step itself is allowed to leave the range. The check falls on the note, so Z is
    // then refused and not consumed.
    EXPECT_TRUE (press ('O'));
    EXPECT_EQ ((juce::int8) model().getSettingByte (SettingsBlock::keyboardOctaveByte), -7);
    EXPECT_FALSE (press ('Z'));
    EXPECT_EQ (countComputerKeyNotes (model()), 0);
    EXPECT_TRUE (notesHeard().isEmpty());
}

TEST_F (KeyPlayTest, EveryNoteEndsOnTheNoteAndChannelItStarted)
{
    struct Row
    {
        const char* what;
        std::function<void (KeyPlayTest&)> between;
        juce::StringArray heard;
    };

    // Z is already held on note 48, channel 1, when a row's function runs, so each list starts
    // with that note-on. The rows then change something a note-off might wrongly be worked out
    // from, or end the note another way. The note-off has to use the note and channel recorded at
    // the start.
    const Row rows[] = {
        { "Z released", [] (KeyPlayTest& t) { t.release ('Z'); }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "octave up while held", [] (KeyPlayTest& t)
          {
              // Moving the octave leaves the held note alone: 48 ends when Z is released, and only
              // the next press plays 60.
              EXPECT_TRUE (t.strip.keyPressed (shifted ('P')));
              t.release ('Z');
              t.press ('Z');
              t.release ('Z');
          }, lines ({ "on 1 48 100", "off 1 48", "on 1 60 100", "off 1 60" }) },
        { "base note set by the octave strip", [] (KeyPlayTest& t)
          {
              t.model().setSettingByte (SettingsBlock::keyboardOctaveByte, 72);
              t.release ('Z');
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "channel changed", [] (KeyPlayTest& t)
          {
              t.model().midiChannel = 2;
              t.release ('Z');
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "computer keys switched off", [] (KeyPlayTest& t)
          {
              t.model().setSettingByte (SettingsBlock::computerKeysByte, 0);
              t.release ('Z');
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "Z and X up at one change", [] (KeyPlayTest& t)
          {
              t.press ('X');
              t.down.clear();
              // A single notification has to end both notes, so the strip must check each held key
              // and not stop at the first one released.
              EXPECT_TRUE (t.strip.keyStateChanged (false));
          }, lines ({ "on 1 48 100", "on 1 50 100", "off 1 48", "off 1 50" }) },
        { "only X released", [] (KeyPlayTest& t)
          {
              t.press ('X');
              t.release ('X');
              EXPECT_EQ (countComputerKeyNotes (t.model()), 1);
              t.release ('Z');
          }, lines ({ "on 1 48 100", "on 1 50 100", "off 1 50", "off 1 48" }) },
        { "focus lost", [] (KeyPlayTest& t)
          {
              // Z is still down here, but without the focus its release might never arrive, so the
              // note ends now. The release that follows finds nothing to end.
              t.strip.focusLost (juce::Component::focusChangedByMouseClick);
              EXPECT_EQ (countComputerKeyNotes (t.model()), 0);
              EXPECT_FALSE (t.release ('Z'));
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "strip destroyed", [] (KeyPlayTest& t)
          {
              // Notes are recorded in the model, not in the strip. When other goes out of scope it
              // ends Z as well, though the fixture's strip started it, and the later note goes
              // first.
              KeyPlayClass other (&t.model(), 110);
              other.keyPressed (shifted ('X'));
          }, lines ({ "on 1 48 100", "on 1 50 100", "off 1 50", "off 1 48" }) },
    };

    for (const auto& row : rows)
    {
        down.clear();
        EXPECT_TRUE (press ('Z')) << row.what;
        row.between (*this);
        // Kept in a variable because both checks below need it and a second listen would come back
        // empty.
        const auto heard = listen();
        EXPECT_EQ (notesOf (heard), row.heard) << row.what;
        expectEveryNoteEnded (heard, row.what);
        EXPECT_EQ (countComputerKeyNotes (model()), 0) << row.what;

        // Undoes what a row may have changed, so that the next one starts from note 48 on channel
        // 1 again.
        model().setSettingByte (SettingsBlock::computerKeysByte, 1);
        model().setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        model().midiChannel = 1;
    }
}

TEST_F (KeyPlayTest, TheAtSignEndsEveryNote)
{
    press ('Z');
    // Puts the second note on another channel, where a sweep of the current channel alone would
    // miss it.
    model().midiChannel = 2;
    press ('X');
    model().midiChannel = 1;
    EXPECT_TRUE (playComputerKey (model(), '@'));
    EXPECT_EQ (countComputerKeyNotes (model()), 0);

    const auto heard = listen();
    const auto notes = notesOf (heard);
    // Two note-ons, one note-off for the note held on channel 2, then a note-off for each of the
    // 128 notes on channel 1. The held 48 gets no separate message, since the sweep covers it.
    EXPECT_EQ (notes.size(), 2 + 1 + 128);
    EXPECT_EQ (notes[2], "off 2 50");             // the note held on another channel
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (notes[3 + n], "off 1 " + juce::String (n));
    expectEveryNoteEnded (heard, "at sign");
}

TEST_F (KeyPlayTest, SendersLeaveOutWhatTheSynthesizerCannotTake)
{
    auto& m = model();
    sendKeyboardNoteOn (m, 1, 128, 100);
    sendKeyboardNoteOn (m, 1, -1, 100);
    sendKeyboardNoteOn (m, 17, 60, 100);
    sendKeyboardNoteOn (m, -1, 60, 100);
    sendKeyboardNoteOff (m, 17, 60);
    sendKeyboardNoteOff (m, 1, 128);
    EXPECT_TRUE (notesHeard().isEmpty());

    // Channel 0 is sent as channel 1 and velocity 200 is lowered to 127, whereas the channels and
    // notes above are dropped.
    sendKeyboardNoteOn (m, 0, 60, 200);
    sendKeyboardNoteOff (m, 0, 60);
    EXPECT_EQ (notesHeard(), lines ({ "on 1 60 127", "off 1 60" }));

    // The output closed: the key still records its note, and its release sends nothing.
    const int output = m.ports->selectedOutput;
    m.ports->closePort (false, output);
    ASSERT_FALSE (m.isOutputOpen());
    EXPECT_TRUE (press ('Z'));
    EXPECT_EQ (countComputerKeyNotes (m), 1);
    EXPECT_TRUE (release ('Z'));
    EXPECT_EQ (countComputerKeyNotes (m), 0);
    // Reopened before listening, to show that nothing was kept back while the port was closed and
    // sent late.
    ASSERT_TRUE (m.ports->openOutputPort (output));
    EXPECT_TRUE (notesHeard().isEmpty());

    // No port object at all.
    auto ports = std::move (m.ports);
    sendKeyboardNoteOn (m, 1, 60, 100);
    sendPitchWheel (m, 1, 8192);
    // Put back before notesHeard, which dereferences the ports. The two calls above had to cope
    // with a null pointer.
    m.ports = std::move (ports);
    EXPECT_TRUE (notesHeard().isEmpty());
}

// The keyboard panel: the piano keys and their velocities, the glissando, the
// wheels, the velocity bar, the octave strip and the panel's move; every note
// a key starts ends on the note and channel it started.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/MessageLoop.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{

// Counts the change callbacks that arrive. ChangeBroadcaster delivers them through the message
// loop, so the count stays put until the loop is run, and several changes pending at once arrive
// as a single callback.
struct KeyboardPanelChanges : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    int count = 0;
};

/** A keyboard panel at scale 1, 1000 wide, over a processor on the simulated
    synthesizer: channel 1, base note 48, velocity 100. */
class KeyboardPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings and the channel are in place before the panel is built over the model.
        auto& m = model();
        m.setSettingByte (SettingsBlock::computerKeysByte, 1);
        m.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        m.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
        m.midiChannel = 1;
        ASSERT_TRUE (m.isOutputOpen());
        panel = std::make_unique<KeyBrd> (&m);
        panel->applyScale (1.0f, 300, 1000, 172);
        panel->setVisible (true);
        // What building the panel put into the synthesizer, the event queue and the host queue is
        // thrown away, so a test sees only what it causes itself.
        listen();
        m.takeEvents();
        clearQueuedHostValues();
    }

public:     // the rows of the tables reach these
    MidiCntrState& model()   { return bed.model(); }

    // Returns what was heard since the previous call and empties the record. Each call thus covers
    // one stretch of a test; a result that needs several checks must be kept in a variable.
    SimulatedSynth::Heard listen()
    {
        auto heard = heardSoFar (bed.synth, *model().ports);
        bed.synth.clearHeard();
        return heard;
    }

    // Empties the record as listen() does, so controllers and pitch bend from the same stretch are
    // lost with it.
    juce::StringArray notesHeard()   { return notesOf (listen()); }

    void clearQueuedHostValues()
    {
        model().pendingIds.clear();
        model().pendingValues.clear();
    }

    // Joins the queued pairs as "id=value" in queue order, with a space between them, then empties
    // the queue. An empty queue gives "". The two arrays run in parallel: the same index belongs
    // to one change.
    juce::String queuedHostValues()
    {
        juce::StringArray s;
        for (int i = 0; i < model().pendingIds.size(); ++i)
            s.add (juce::String (model().pendingIds[i]) + "=" + juce::String (model().pendingValues[i]));
        clearQueuedHostValues();
        return s.joinIntoString (" ");
    }

    KeyOverlay& overlay()   { return panel->piano.overlay; }
    PianoKey& key (int k)   { return *panel->piano.keys[(size_t) k]; }

    /** A point in the lower zone of a white key, in the overlay's pixels. */
    juce::Point<int> onWhiteKey (int k)   { return { key (k).getX() + 5, 120 }; }

    // Presses through the overlay, as the mouse does, rather than on the key itself. Use it for
    // white keys only, since the point lies in their lower zone.
    void pressKey (int k)
    {
        const auto p = onWhiteKey (k);
        overlay().mouseDown (mouseAt (overlay(), p.x, p.y));
    }

    // The position is 0, 0 whichever key is down: letting go must end the note wherever the
    // pointer is.
    void mouseUp()   { overlay().mouseUp (mouseAt (overlay(), 0, 0)); }

    // Declared before the panel so that it is destroyed after it; the panel holds a pointer to the
    // model inside.
    EditorTestBed bed;
    std::unique_ptr<KeyBrd> panel;
};
} // namespace

TEST_F (KeyboardPanelTest, VelocityComesFromTheSettingOrWhereTheKeyIsHit)
{
    // Setting, key, y in the key, the velocity heard (0: nothing, the key stays up).
    struct Row { int setting; int k; int y; int velocity; };
    // With setting 0 the height of the hit decides. The white key rows fit (y - 52) * 127 / 100,
    // cut to a whole number: 102 gives 63 and 152 gives 127, while 153 would pass 127 and stays
    // silent. Above that stretch the result is held at 5, as y 40 shows. The black key counts from
    // its top, so 50 gives 63, and 120 is held at 127.
    const Row rows[] = {
        { 100, 0, 10, 100 }, { 100, 0, 150, 100 }, { 100, 1, 5, 100 }, { 100, 1, 99, 100 },
        { 0, 0, 40, 5 }, { 0, 0, 152, 127 }, { 0, 0, 153, 0 }, { 0, 2, 102, 63 }, { 0, 1, 50, 63 },
        { 0, 1, 120, 127 }, { 5, 4, 52, 5 }, { 6, 4, 52, 6 },
    };

    for (const auto& row : rows)
    {
        model().setSettingByte (SettingsBlock::keyboardVelocityByte, row.setting);
        // Pressed on the key itself, so y counts from the top of the key and the overlay's search
        // for a key plays no part.
        key (row.k).press (row.y);
        EXPECT_EQ (key (row.k).isDown(), row.velocity > 0) << row.setting << " " << row.k << " " << row.y;
        // Also called in the silent row, where the key never went down; the empty list expected
        // there shows that such a release sends no note-off.
        key (row.k).release();

        const auto note = juce::String (48 + row.k);
        EXPECT_EQ (notesHeard(), row.velocity > 0 ? lines ({ ("on 1 " + note + " " + juce::String (row.velocity)).toRawUTF8(),
                                                             ("off 1 " + note).toRawUTF8() })
                                                  : juce::StringArray())
            << row.setting << " " << row.k << " " << row.y;
    }
}

TEST_F (KeyboardPanelTest, TheKeyUnderThePointer)
{
    struct Row { float scale; int x, y, key; };
    // The upper zone finds black keys, the lower zone only white ones: at scale 1, x 32 is key 1
    // at y 50 but key 2 at y 120. At scale 0.6 a white key is 15 pixels wide, so in the lower zone
    // x 14 is still key 0 and x 15 is key 2. The last column, 569, belongs to the last key, 64.
    const Row rows[] = {
        { 1.0f, 15, 50, 1 }, { 1.0f, 24, 50, 1 }, { 1.0f, 32, 50, 1 }, { 1.0f, 33, 50, 2 }, { 1.0f, 0, 50, 0 },
        { 1.0f, 16, 120, 0 }, { 1.0f, 32, 120, 2 },
        { 0.6f, 8, 30, 0 }, { 0.6f, 9, 30, 1 }, { 0.6f, 19, 30, 1 }, { 0.6f, 20, 30, 2 }, { 0.6f, 26, 30, 3 },
        { 0.6f, 14, 80, 0 }, { 0.6f, 15, 80, 2 }, { 0.6f, 569, 80, 64 },
    };

    for (const auto& row : rows)
    {
        panel->piano.applyScale (row.scale);
        EXPECT_EQ (overlay().keyAt (row.x, row.y), row.key) << row.scale << " " << row.x << " " << row.y;
    }

    // The loop ended at scale 0.6: 38 white keys of 25 * 0.6 = 15 pixels. At scale 1 they take 38
    // * 25 = 950.
    EXPECT_EQ (panel->piano.getWidth(), 15 * 38);
    panel->piano.applyScale (1.0f);
    EXPECT_EQ (panel->piano.getWidth(), 950);
}

TEST_F (KeyboardPanelTest, KeysAboveTheMidiRangeStayUp)
{
    model().setSettingByte (SettingsBlock::keyboardOctaveByte, 72);

    // With base note 72, key 55 is note 127, the highest MIDI has. Key 56 would be 128, so it and
    // the keys above must refuse the press.
    for (int k = 55; k < 65; ++k)
    {
        key (k).press (10);
        EXPECT_EQ (key (k).isDown(), k == 55) << k;
    }

    // Key 55 was pressed directly, not through the overlay, yet the overlay's mouse up releases it
    // too.
    mouseUp();
    EXPECT_EQ (notesHeard(), lines ({ "on 1 127 100", "off 1 127" }));
}

TEST_F (KeyboardPanelTest, AGlissandoReleasesOneKeyAndSoundsTheNextOnTheFollowingMove)
{
    // Upper zone: key 10 is the black key at 142-157, key 12 the white key from 175.
    auto& o = overlay();
    o.mouseDown (mouseAt (o, 150, 50));
    EXPECT_TRUE (key (10).isDown());
    // The press sounds the key but does not record it in currentKey; the first drag over the same
    // key does that, without sounding it again.
    EXPECT_EQ (o.currentKey, -1);

    o.mouseDrag (mouseAt (o, 151, 50));
    EXPECT_EQ (o.currentKey, 10);
    // Leaving a key takes two moves. This one only releases key 10 and sets currentKey back to -1;
    // the next one, one pixel on, finds no current key and starts key 12.
    o.mouseDrag (mouseAt (o, 180, 50));
    EXPECT_FALSE (key (10).isDown());
    EXPECT_FALSE (key (12).isDown());
    EXPECT_EQ (o.currentKey, -1);
    o.mouseDrag (mouseAt (o, 181, 50));
    EXPECT_TRUE (key (12).isDown());
    EXPECT_EQ (o.currentKey, 12);

    o.mouseUp (mouseAt (o, 181, 50));
    EXPECT_FALSE (key (12).isDown());
    EXPECT_EQ (notesHeard(), lines ({ "on 1 58 100", "off 1 58", "on 1 60 100", "off 1 60" }));
}

TEST_F (KeyboardPanelTest, EveryKeyEndsTheNoteAndChannelItStarted)
{
    struct Row
    {
        const char* what;
        // Runs while key 0 is held down by the mouse, and has to bring about its release.
        std::function<void (KeyboardPanelTest&)> between;
        juce::StringArray heard;
    };

    const Row rows[] = {
        { "mouse up", [] (KeyboardPanelTest& t) { t.mouseUp(); }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "octave up on the strip", [] (KeyboardPanelTest& t)
          {
              // The base note moves while the key is down. The note-off must still name 48, not
              // the note the key would play now.
              EXPECT_TRUE (t.panel->keyPlayStrip.keyPressed (juce::KeyPress ('P', juce::ModifierKeys::shiftModifier, 'P')));
              t.mouseUp();
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "channel changed", [] (KeyboardPanelTest& t)
          {
              // The note-off must go out on channel 1, where the note began, although the model is
              // already on channel 2.
              t.model().midiChannel = 2;
              t.mouseUp();
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "focus left the panel", [] (KeyboardPanelTest& t)
          {
              // Losing the focus releases the key by itself; the mouse up that follows must not
              // send a second note-off.
              t.panel->focusOfChildComponentChanged (juce::Component::focusChangedByMouseClick);
              EXPECT_FALSE (t.key (0).isDown());
              t.mouseUp();
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "panel hidden", [] (KeyboardPanelTest& t)
          {
              t.panel->setVisible (false);
              t.mouseUp();
              t.panel->setVisible (true);
          }, lines ({ "on 1 48 100", "off 1 48" }) },
        { "panel deleted with a computer key held", [] (KeyboardPanelTest& t)
          {
              // This key adds note 50 to the 48 held by the mouse. Nothing releases either of them
              // before the reset, so the panel's destruction has to send both note-offs.
              t.panel->keyPlayStrip.keyPressed (juce::KeyPress ('X', juce::ModifierKeys::shiftModifier, 'X'));
              t.panel.reset();
              t.panel = std::make_unique<KeyBrd> (&t.model());
              t.panel->applyScale (1.0f, 300, 1000, 172);
          }, lines ({ "on 1 48 100", "on 1 50 100", "off 1 48", "off 1 50" }) },
    };

    for (const auto& row : rows)
    {
        pressKey (0);
        ASSERT_TRUE (key (0).isDown()) << row.what;
        row.between (*this);
        // Taken once and kept, because both checks below need the same record and listen() empties
        // it.
        const auto heard = listen();
        EXPECT_EQ (notesOf (heard), row.heard) << row.what;
        expectEveryNoteEnded (heard, row.what);
        EXPECT_EQ (countComputerKeyNotes (model()), 0) << row.what;

        // Rows may have moved the octave or the channel; without this the next row's key 0 would
        // no longer be note 48 on channel 1.
        model().setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        model().midiChannel = 1;
    }
}

TEST_F (KeyboardPanelTest, AGlissandoOverEveryKeyEndsEveryNote)
{
    auto& o = overlay();
    o.mouseDown (mouseAt (o, 0, 120));

    // Even columns use the lower zone and odd ones the upper, so across a black key the pointer
    // keeps jumping between it and the white key beneath.
    for (int x = 0; x < o.getWidth(); ++x)
        o.mouseDrag (mouseAt (o, x, x % 2 == 0 ? 120 : 40));

    o.mouseUp (mouseAt (o, o.getWidth() - 1, 120));
    const auto heard = listen();
    // A lower bound, an on and an off for 60 notes, which keeps the next check from passing on an
    // almost empty record.
    EXPECT_GE (notesOf (heard).size(), 2 * 60);
    expectEveryNoteEnded (heard, "glissando");
}

TEST_F (KeyboardPanelTest, WheelsSendWhatTheUserMoves)
{
    auto& pitch = panel->pitchWheel;
    auto& mod = panel->modWheel;
    EXPECT_EQ (pitch.value, 64.0f);
    EXPECT_EQ (mod.value, 0.0f);
    EXPECT_TRUE (listen().channelMessages.empty());       // a new panel sends nothing
    EXPECT_EQ (queuedHostValues(), "");

    // Released at 64: nothing changes, nothing is sent.
    pitch.mouseDown (mouseAt (pitch, 10, 50));
    // The wheel already rests at 64, so its return to the centre is no change.
    pitch.mouseUp (mouseAt (pitch, 10, 50));
    EXPECT_TRUE (listen().channelMessages.empty());

    // Dragged up 36 pixels to 100, then released: back to the centre.
    pitch.mouseDown (mouseAt (pitch, 10, 50));
    pitch.mouseDrag (mouseAt (pitch, 10, 14));
    // One pixel is one step: 64 + (50 - 14) = 100. The bend sent is the value times 128, so 100
    // gives 12800, the centre 64 gives 8192 and the top 127 gives 16256.
    EXPECT_EQ (pitch.value, 100.0f);
    EXPECT_EQ (listen().pitchBend, 12800);
    pitch.mouseUp (mouseAt (pitch, 10, 14));
    EXPECT_EQ (listen().pitchBend, 8192);
    // Both the drag and the return to the centre reach the host queue, in that order.
    EXPECT_EQ (queuedHostValues(), "1266=12800 1266=8192");

    pitch.setValue (0, true);
    EXPECT_EQ (listen().pitchBend, 0);
    pitch.setValue (127, true);
    EXPECT_EQ (listen().pitchBend, 16256);
    pitch.setValue (200, true);                            // limited: unchanged
    EXPECT_TRUE (listen().channelMessages.empty());
    EXPECT_EQ (queuedHostValues(), "1266=0 1266=16256");

    mod.setValue (50, true);
    EXPECT_EQ (listen().controllers[1], 50);
    EXPECT_EQ (queuedHostValues(), "1011=50");
    // One movement of the mouse wheel is one step here, from 50 to 51, despite the delta of 0.5.
    mod.mouseWheelMove (mouseAt (mod, 5, 5), juce::MouseWheelDetails { 0.0f, 0.5f, false, false, false });
    EXPECT_EQ (mod.value, 51.0f);
    EXPECT_EQ (listen().controllers[1], 51);
    // Drops the entry queued by the mouse wheel, so that the empty queue expected below speaks
    // only for the silent calls.
    queuedHostValues();

    // From a model event: the wheels move and send nothing.
    mod.setValue (90, false);
    pitch.setValue (20, false);
    EXPECT_EQ (mod.value, 90.0f);
    // The picture follows the value even when nothing is sent: value 20 shows frame 5.
    EXPECT_EQ (pitch.frame, 5);
    EXPECT_TRUE (listen().channelMessages.empty());
    EXPECT_EQ (queuedHostValues(), "");
}

TEST_F (KeyboardPanelTest, VelocityBarAndOctaveStripWriteTheSettings)
{
    auto& bar = panel->velocityIndicator;
    EXPECT_EQ (bar.velocity, 100);
    bar.mouseDown (mouseAt (bar, 10, 50));
    // The pointer goes past both ends of the bar, below and then above. The velocity stops at 0
    // and 127, and the setting is written during the drag, before any mouse up.
    bar.mouseDrag (mouseAt (bar, 10, 130));
    EXPECT_EQ (bar.velocity, 0);
    EXPECT_EQ (model().getSettingByte (SettingsBlock::keyboardVelocityByte), 0);
    bar.mouseDrag (mouseAt (bar, 10, -10));
    EXPECT_EQ (bar.velocity, 127);
    EXPECT_EQ (model().getSettingByte (SettingsBlock::keyboardVelocityByte), 127);

    bar.mouseDown (mouseAt (bar, 40, 50));                 // right of the bar: no drag
    bar.mouseDrag (mouseAt (bar, 40, 100));
    EXPECT_EQ (bar.velocity, 127);

    auto& strip = panel->octaveStrip;
    // The base note is cut down to a whole octave and kept within 0 to 72: 71 becomes 60, 11
    // becomes 0 and 200 becomes 72.
    for (auto [in, out] : { std::pair { -5, 0 }, { 11, 0 }, { 13, 12 }, { 71, 60 }, { 72, 72 }, { 200, 72 } })
    {
        strip.setBaseNote (in);
        EXPECT_EQ (strip.baseNote, out) << in;
    }

    // The x positions below hold only at this scale. Pixel 100 is 100 / 0.7, about 142 unscaled,
    // which lies between notes 61 (129) and 71 (151) and so in the octave of 60.
    ASSERT_FLOAT_EQ (strip.scale, 0.7f);
    model().takeEvents();
    strip.mouseDown (mouseAt (strip, 100, 5));
    EXPECT_EQ (strip.baseNote, 60);
    EXPECT_EQ (model().getSettingByte (SettingsBlock::keyboardOctaveByte), 60);
    strip.mouseDrag (mouseAt (strip, 120, 5));
    EXPECT_EQ (strip.baseNote, 72);
    EXPECT_EQ (model().getSettingByte (SettingsBlock::keyboardOctaveByte), 72);
    strip.mouseDrag (mouseAt (strip, -3, 5));              // outside: ignored
    EXPECT_EQ (strip.baseNote, 72);
    // Choosing an octave by mouse writes the setting but posts no model event; the queue was
    // emptied just before the press.
    EXPECT_TRUE (model().takeEvents().isEmpty());

    EXPECT_EQ (noteToStripX (0), 0);
    EXPECT_EQ (noteToStripX (61), 129);
    EXPECT_EQ (noteToStripX (71), 151);
}

TEST_F (KeyboardPanelTest, ThePanelMovesByItsTitleBar)
{
    juce::Component parent;
    parent.setSize (1000, 2000);
    parent.addAndMakeVisible (*panel);
    KeyboardPanelChanges changes;
    panel->addChangeListener (&changes);
    auto& p = *panel;

    // Dragged far up: it stops at 100.
    p.mouseDown (mouseAt (p, 50, 10));
    EXPECT_TRUE (p.moving);
    // 500 pixels up from y 300 would end at -200; the limit holds the panel at 100.
    p.mouseDrag (mouseAt (p, 50, -490));
    EXPECT_EQ (p.getY(), 100);
    p.mouseUp (mouseAt (p, 50, 10));
    // The change message is asynchronous, so the listener hears nothing until the loop has run.
    dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);

    // Down: no lower than under the editor.
    const int lowest = model().getEditorHeight() + 18;
    p.mouseDown (mouseAt (p, 50, 10));
    p.mouseDrag (mouseAt (p, 50, 5000));
    EXPECT_EQ (p.getY(), lowest);

    // Into the right-most 60 pixels the move ends; from the strip it goes on.
    p.setTopLeftPosition (0, 300);
    p.mouseDown (mouseAt (p, 50, 10));
    // x 950 is past 1000 - 60 = 940, so this drag ends the move before the panel shifts. Later
    // drags do nothing until a new press.
    p.mouseDrag (mouseAt (p, 950, 0));
    EXPECT_FALSE (p.moving);
    p.mouseDrag (mouseAt (p, 50, -100));
    EXPECT_EQ (p.getY(), 300);
    p.mouseUp (mouseAt (p, 50, 10));

    p.keyPlayMouseDown (950, 10);
    EXPECT_TRUE (p.moving);
    // The same right-hand zone does not stop a move begun on the strip. The pointer rises from 10
    // to 0, so the panel goes from 300 to 290.
    p.keyPlayMouseDrag (970, 0);
    EXPECT_TRUE (p.moving);
    EXPECT_EQ (p.getY(), 290);
    p.keyPlayMouseUp (970, 0);

    // A press below the title bar starts no move.
    p.mouseDown (mouseAt (p, 50, 60));
    EXPECT_FALSE (p.moving);

    // Cleared before the loop runs, so the count of the first move is gone and only the message
    // still pending is counted.
    changes.count = 0;
    dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);       // the one that ended after the strip's move
    EXPECT_FALSE (p.keyCommand (0, 65, true, false, false, false));

    // A scale above 1 keeps the previous one; an unchanged width changes nothing else.
    p.applyScale (0.8f, 300, 1000, 172);
    EXPECT_FLOAT_EQ (p.scale, 0.8f);
    // The width is still 1000, so the y of 300 passed in is not used and the panel stays where it
    // was moved.
    EXPECT_EQ (p.getY(), 290);
    p.applyScale (1.2f, 300, 900, 172);
    EXPECT_FLOAT_EQ (p.scale, 0.8f);
    // The width did change, so position and size are applied, still at the kept scale: 172 * 0.8 =
    // 137.6 is cut to 137, and a white key is 25 * 0.8 = 20 pixels wide.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 300, 900, 137));
    EXPECT_EQ (p.piano.getWidth(), 20 * 38);
    // The listener and the parent are locals that die before the fixture's panel, so the panel
    // must let go of both here.
    panel->removeChangeListener (&changes);
    parent.removeChildComponent (panel.get());
}

TEST_F (KeyboardPanelTest, APressedKeyShowsItsPressedPicture)
{
    // True at the first pixel that is not the same. It walks the size of the first image only,
    // which is enough for two pictures of one key.
    const auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    // One white key and one black key.
    for (int k : { 0, 1 })
    {
        auto& pianoKey = key (k);
        const auto up = widget_test::render (pianoKey);
        pianoKey.press (60);
        const auto pressed = widget_test::render (pianoKey);
        EXPECT_TRUE (pianoKey.shownPressed) << k;
        EXPECT_TRUE (differs (up, pressed)) << k;
        pianoKey.release();
        // The release must bring back exactly the first picture, pixel for pixel, not merely clear
        // the flag.
        EXPECT_FALSE (differs (up, widget_test::render (pianoKey))) << k;
        EXPECT_FALSE (pianoKey.shownPressed) << k;
    }

    listen();
}

// The parameter controls: what the mouse and the wheel do to a value, that
// every edit reaches the processor (and so the synthesizer, the edit buffer
// and the host) once and restarts the edit timer, the value menu, and what
// each kind paints from the model's value.
#include "SectionTestBed.h"

using namespace karvex;
using widget_test::mouseAt;

namespace
{
const auto rightPress = juce::ModifierKeys::rightButtonModifier;

/** Counts what the host is told of one host parameter. */
struct HostWatch : juce::AudioProcessorListener
{
    // The index is the host's own numbering, not a parameter id, so callers translate with
    // hostForId() first. The processor must outlive the watch, which removes itself on
    // destruction.
    HostWatch (KarvexAudioProcessor& p, int hostIndex) : processor (p), index (hostIndex) { processor.addListener (this); }
    ~HostWatch() override { processor.removeListener (this); }

    // Keeps repeated equal values too, so the size of the vector is the number of notifications.
    // The values are in the host's range, where a volume of 127 arrives as 1.0.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override
    {
        if (i == index)
            values.push_back (v);
    }

    // Pure virtual in the base class, so it has to be present even though nothing here depends on
    // it.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    KarvexAudioProcessor& processor;
    int index;
    std::vector<float> values;
};

class ZysContTest : public SectionTestBed
{
protected:
    // Moves in a single step, so the result depends on the whole distance. Positive dx is to the
    // right and positive dy is down.
    void drag (ZysCont& c, int dx, int dy)
    {
        c.mouseDown (mouseAt (c, 20, 20));
        c.mouseDrag (mouseAt (c, 20 + dx, 20 + dy));
        c.mouseUp (mouseAt (c, 20 + dx, 20 + dy));
    }

    void wheel (juce::Component& c, float deltaY)
    {
        // The braces zero the remaining fields, so that only the vertical movement can have an
        // effect.
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        c.mouseWheelMove (mouseAt (c, 5, 5), w);
    }

    /** The control's window place: its owner's, its section's and its own. */
    juce::Point<int> placeOf (ZysCont& c)
    {
        // Expects the control to sit in a section that itself has a parent; with either one absent
        // the chain would go through a null pointer.
        auto* section = c.getParentComponent();
        return section->getParentComponent()->getPosition() + section->getPosition() + c.getPosition();
    }

    /** What a control of this size shows behind its painter, then draw on it. */
    juce::Image reference (ZysCont& c, std::function<void (juce::Graphics&)> draw)
    {
        const auto place = placeOf (c);
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        // Source and destination have the same size, so the background is copied unscaled from the
        // control's place in the window. The callback then paints over it, as the control's
        // painter should.
        g.drawImage (skin().getMainBackground(), 0, 0, c.getWidth(), c.getHeight(), place.x, place.y, c.getWidth(), c.getHeight());
        draw (g);
        return image;
    }
};
}

//==============================================================================
TEST_F (ZysContTest, DragChangesTheValueByTheRangesSensitivity)
{
    struct Case { int section, id, start, dx, dy, expected; };
    // The distance is dx minus dy, divided by the pixels per step, with the fraction dropped: 44 /
    // 15 gives 2. For id 47 a move of 15 right and 15 up is 30 / 1.5 = 20, from 60 to 80, and 120
    // + 20 is held at 127.
    const Case cases[] {
        { 27, 195, 0, 15, 0, 1 },         // 0-4: 15 px a step
        { 27, 195, 0, 44, 0, 2 },
        { 4, 47, 60, 3, 0, 62 },          // 0-127: 1.5 px a step
        { 4, 47, 60, 15, 15, 60 },        // down and right cancel
        { 4, 47, 60, 15, -15, 80 },       // up and right add
        { 4, 47, 120, 0, -30, 127 },      // clamped at the maximum
        { 26, 221, 100, 7, 0, 107 },      // 20-300: a pixel a step
        { 26, 221, 25, 0, 30, 20 },       // clamped at the minimum
        { 27, 201, 1000, 7, 0, 1070 },    // 0-32767: ten steps a pixel
        { 25, 176, 1, 30, 0, 3 },         // effect type: 15 px a step
    };

    for (const auto& k : cases)
    {
        auto& section = makeSection (k.section);
        auto& c = control (section, k.id);
        // The drag starts from the model's value, so it must be in place before the press.
        setValue (k.id, k.start);
        drag (c, k.dx, k.dy);
        EXPECT_EQ (value (k.id), k.expected) << "id " << k.id << " dragged " << k.dx << ", " << k.dy;
        EXPECT_FALSE (c.dragging);
    }
}

TEST_F (ZysContTest, FourStateSwitchTogglesTheLedUnderThePress)
{
    auto& c = control (makeSection (25), 177);
    // The left LED flips bit 0, so 2 becomes 3, and the right one flips bit 1, so 1 becomes 3.
    // Each table is indexed by the value before the press.
    const int left[] { 1, 0, 3, 2 }, rightLed[] { 2, 3, 0, 1 };

    for (int v = 0; v < 4; ++v)
    {
        // x 23 falls between the two LEDs, and a press there must leave the value as it is.
        for (auto [x, expected] : { std::pair { 10, left[v] }, std::pair { 23, v }, std::pair { 27, rightLed[v] } })
        {
            // Set anew for each place, because the press before may have changed it.
            setValue (177, v);
            widget_test::click (c, x, 5, x, 5);
            EXPECT_EQ (value (177), expected) << "value " << v << " pressed at " << x;
        }
    }
}

TEST_F (ZysContTest, StepPressTogglesOneBitAndTheSynthesizerHearsOneStepSwitch)
{
    auto& c = control (makeSection (26, 0.8f), ParameterTable::idSteps);
    setValue (ParameterTable::idSteps, 0);
    // Read from the synthesizer rather than taken as 0, so the check further down is about the one
    // bit that changed, whatever pattern it held.
    const int before = synth.getFieldBits (ParameterTable::idSteps);

    // At scale 0.8 a step is 40 * 0.8 = 32 pixels wide, so x 100 gives 100 / 32 = 3. Bits run
    // against the steps: step k is bit 7 - k, here 4.
    widget_test::click (c, 100, 20, 100, 20);          // step 4 (k = 3): bit 4
    EXPECT_EQ (value (ParameterTable::idSteps), 0x10);

    // One step switch, for the fourth step: only bit 4 of the synthesizer's
    // pattern changes.
    auto heard = syncWithSynth();
    EXPECT_EQ (heard.parameterChangesApplied, 1);
    EXPECT_EQ (synth.getFieldBits (ParameterTable::idSteps), before | 0x10);

    widget_test::click (c, 255, 20, 255, 20);          // step 8 (k = 7): bit 0
    EXPECT_EQ (value (ParameterTable::idSteps), 0x11);

    // Two pixels further than the press before, 257 / 32 is 8. Without a limit the bit number 7 -
    // 8 would be negative.
    widget_test::click (c, 257, 20, 257, 20);          // k = 8: no step there
    EXPECT_EQ (value (ParameterTable::idSteps), 0x11);
}

TEST_F (ZysContTest, AClickPastTheLastDrawnStepChangesAndSendsNothing)
{
    auto& c = control (makeSection (26, 0.8f), ParameterTable::idSteps);
    // 320 * 0.8 is 256 pixels, room for eight steps of 32 no matter how many are drawn, so presses
    // can land where no step is visible.
    ASSERT_EQ (c.getWidth(), (int) (320 * 0.8f)) << "the control is wider than four steps";

    constexpr int lastStepId = 230;

    for (int lastStep : { 1, 4, 7 })
    {
        SCOPED_TRACE (lastStep);
        setValue (lastStepId, lastStep);
        setValue (ParameterTable::idSteps, 0);
        // Hands over whatever is still waiting, and the next call empties the record, so the count
        // checked below starts from nothing for each last step.
        syncWithSynth();
        synth.clearHeard();
        const int pitch = (int) (40 * 0.8f);

        // The first step past the last one, and the control's far end.
        for (int x : { lastStep * pitch + 2, c.getWidth() - 2 })
        {
            widget_test::click (c, x, 20, x, 20);
            EXPECT_EQ (value (ParameterTable::idSteps), 0) << x;
        }

        EXPECT_EQ (syncWithSynth().parameterChangesApplied, 0);

        // The last drawn step still toggles.
        widget_test::click (c, (lastStep - 1) * pitch + 2, 20, (lastStep - 1) * pitch + 2, 20);
        // The parameter holds the last step counted from 1, while withStepBit() counts from 0.
        // Last step 4 is therefore k = 3 and gives 0x10.
        EXPECT_EQ (value (ParameterTable::idSteps), ZysCont::withStepBit (0, lastStep - 1, true));
    }
}

TEST_F (ZysContTest, PressesBelowTheEditScaleOrWithTheRightButtonAskForMagnification)
{
    auto& pitch = makeSection (10);
    auto& knob = control (makeSection (4), 47);
    auto& valueBox = control (pitch, 24);
    // Section 4 was the second one made, so it is found at index 1. The two makeSection() calls
    // above must keep their order.
    auto& selector = control (*sections[1], 46);
    setValue (47, 50);

    {
        widget_test::ChangeCounter asks (knob);
        widget_test::click (knob, 20, 20, 20, 20, rightPress);
        EXPECT_EQ (value (47), 50);
        EXPECT_EQ (asks.deliver(), 1);
        // The change message carries no data of its own; the receiver reads from changeCode what
        // is being asked for.
        EXPECT_EQ (knob.changeCode, magnifyRequest);
    }

    for (auto* box : { &valueBox, &selector })
    {
        // Unlike the knob, these boxes neither ask for magnification nor open a menu on a right
        // press.
        widget_test::ChangeCounter asks (*box);
        widget_test::click (*box, 10, 10, 10, 10, rightPress);
        EXPECT_EQ (asks.deliver(), 0);
    }
    EXPECT_TRUE (menus->shown.empty());

    // At half size a value box still opens its menu, a knob only asks.
    auto& small = makeSection (11, 0.5f);
    auto& smallBox = control (small, 17);
    auto& smallKnob = control (small, 19);
    setValue (19, 30);

    {
        widget_test::ChangeCounter asks (smallBox);
        // Press and release are sent apart to show that the menu opens on the release and not
        // before.
        smallBox.mouseDown (mouseAt (smallBox, 5, 5));
        EXPECT_TRUE (menus->shown.empty());
        smallBox.mouseUp (mouseAt (smallBox, 5, 5));
        EXPECT_EQ (menus->shown.size(), 1u);
        EXPECT_EQ (asks.deliver(), 0);
    }
    {
        widget_test::ChangeCounter asks (smallKnob);
        // Below the edit scale the same movement that would normally raise the value must leave it
        // at 30 and send a single request.
        drag (smallKnob, 0, -30);
        EXPECT_EQ (value (19), 30);
        EXPECT_EQ (asks.deliver(), 1);
    }

    // The oscillator box asks the window for its dialog on release.
    auto& osc = control (makeSection (7), 28);
    // Throws away events left from setting up the sections, so the list compared below holds only
    // what the click caused.
    processor->model.takeEvents();
    widget_test::click (osc, 10, 10, 10, 10);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x6000001C }));
}

TEST_F (ZysContTest, EveryWheelStepReachesTheProcessorCountsAnEditAndRestartsTheTimer)
{
    auto& model = processor->model;
    auto& c = control (makeSection (4), 47);
    HostWatch host (*processor, processor->hostParameterMap.hostForId (47));
    // Starting at the maximum, the first wheel step cannot change the value, which separates "was
    // told" from "was changed".
    setValue (47, 127);
    model.editCounter = 0;

    wheel (c, 1.0f);

    EXPECT_EQ (value (47), 127);
    // The host hears of the step although the value was held at 127. A shortcut that skips
    // unchanged values would break this.
    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_FLOAT_EQ (host.values[0], 1.0f);
    EXPECT_EQ (model.editCounter, 1);
    EXPECT_TRUE (model.isTimerRunning());
    EXPECT_EQ (model.getTimerInterval(), MidiCntrState::editTimerIntervalMs);

    wheel (c, -1.0f);
    wheel (c, -1.0f);
    wheel (c, 0.0f);                  // no movement: nothing
    // Two steps down from 127 give 125. Together with the first step that makes three
    // notifications and three edits; the wheel event without movement adds to neither.
    EXPECT_EQ (value (47), 125);
    EXPECT_EQ (host.values.size(), 3u);
    EXPECT_EQ (model.editCounter, 3);

    // Two ticks after the last edit: the first finds edits and clears the
    // count, the second asks for the program once and stops.
    model.timerCallback();
    EXPECT_EQ (programRequests (syncWithSynth()), 0);
    model.timerCallback();
    EXPECT_FALSE (model.isTimerRunning());

    const auto heard = syncWithSynth();
    EXPECT_EQ (programRequests (heard), 1);
    EXPECT_EQ (synth.getFieldBits (47), 125);
}

TEST_F (ZysContTest, VolumeWheelAtTheTopTellsTheProcessorAgainWithoutCountingAnEdit)
{
    auto& model = processor->model;
    auto& bar0 = makeSection (0);
    ASSERT_NE (bar0.volumeControl, nullptr);
    HostWatch host (*processor, processor->hostParameterMap.hostForId (ParameterTable::idVolume));
    processor->parameterChanged (ParameterTable::idVolume, 127);
    // The call above tells the host as well; clearing leaves only what the wheel causes.
    host.values.clear();
    model.editCounter = 0;

    wheel (*bar0.volumeControl, 1.0f);

    // Like the section controls, the volume reports a step that cannot move it further, but it
    // stays out of the edit count and leaves the edit timer alone.
    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_FLOAT_EQ (host.values[0], 1.0f);
    EXPECT_EQ (value (ParameterTable::idVolume), 127);
    EXPECT_EQ (model.editCounter, 0);
    EXPECT_FALSE (model.isTimerRunning());

    // A drag of the pan knob sends only changed values.
    auto& pan = *bar0.panControl;
    processor->parameterChanged (ParameterTable::idPan, 64);
    pan.mouseDown (mouseAt (pan, 20, 20));
    pan.mouseDrag (mouseAt (pan, 23, 20));
    // 3 pixels at 1.5 a step are 2 steps, from 64 to 66.
    EXPECT_EQ (value (ParameterTable::idPan), 66);
    pan.mouseUp (mouseAt (pan, 23, 20));
    EXPECT_EQ (model.editCounter, 0);
}

TEST_F (ZysContTest, ValueMenuListsTheWholeRangeAndSendsTheChoiceOnce)
{
    auto& box = control (makeSection (10), 24);     // BEND RANGE, -12..12
    setValue (24, 2);

    // The answer has to be queued before the click that opens the menu. The value is turned into
    // an item id first, because an answer of 0 means that the menu was dismissed.
    menus->answerNext (ParameterTable::valueToMenuItemId (-5));
    widget_test::click (box, 10, 10, 10, 10);

    const auto lines = juce::StringArray::fromLines (menus->lastMenu().trim());
    ASSERT_EQ (lines.size(), 25);
    // The space after the id makes sure that the whole number is compared and not just its first
    // digits.
    EXPECT_TRUE (lines[0].startsWith (juce::String (ParameterTable::valueToMenuItemId (-12)) + " "));
    EXPECT_TRUE (lines[24].startsWith (juce::String (ParameterTable::valueToMenuItemId (12)) + " "));
    EXPECT_TRUE (lines[14].endsWith ("[x]")) << lines[14];
    // The first and the last tick are at the same position, so exactly one line is ticked.
    EXPECT_EQ (lines.joinIntoString ("\n").indexOf ("[x]"), lines.joinIntoString ("\n").lastIndexOf ("[x]"));

    EXPECT_EQ (value (24), -5);
    auto heard = syncWithSynth();
    EXPECT_EQ (heard.parameterChangesApplied, 1);
    // The value is negative, so the expected bits are taken from the byte the table itself encodes
    // for this parameter instead of being written out here.
    EXPECT_EQ (synth.getFieldBits (24), (int) table().encodeProgram()[(size_t) table().byteOffset[24]]);
    EXPECT_EQ (processor->model.editCounter, 1);

    // A dismissal changes and sends nothing.
    synth.clearHeard();
    // An answer of 0 stands for closing the menu without a choice.
    menus->answerNext (0);
    widget_test::click (box, 10, 10, 10, 10);
    EXPECT_EQ (value (24), -5);
    EXPECT_EQ (syncWithSynth().parameterChangesApplied, 0);
    EXPECT_EQ (processor->model.editCounter, 1);
}

TEST_F (ZysContTest, SwitchTogglesAndSendsOnce)
{
    auto& sw = control (makeSection (10), 25);
    setValue (25, 0);

    for (int expected : { 1, 0 })
    {
        widget_test::click (sw, 10, 5, 10, 5);
        EXPECT_EQ (value (25), expected);
        EXPECT_EQ (syncWithSynth().parameterChangesApplied, 1);
        EXPECT_EQ (synth.getFieldBits (25), expected);
        // Empties the record so that the second press is again compared with a single change.
        synth.clearHeard();
    }
}

//==============================================================================
TEST_F (ZysContTest, KnobsDrawTheFrameOfTheirValue)
{
    struct Case { int section, id, v, frame; };
    // The frame is the value's position in its range times 54. For -63 to 63 the value 0 is
    // halfway, frame 27; for 20 to 300 the value 160 is (160 - 20) / 280 = 0.5, also frame 27.
    const Case cases[] { { 4, 49, -63, 0 }, { 4, 49, 0, 27 }, { 4, 49, 63, 54 }, { 26, 221, 160, 27 } };

    for (const auto& k : cases)
    {
        auto& c = control (makeSection (k.section), k.id);
        setValue (k.id, k.v);
        const auto painted = renderOver (c);
        const auto expected = reference (c, [&] (juce::Graphics& g) { skin().drawKnob (g, c.width / 2, k.frame, 1.0f); });
        // A neighbouring or distant frame that must not match. It shows that a tolerance of 2
        // still tells one frame from the next, 26 from 27.
        const auto wrong = reference (c, [&] (juce::Graphics& g) { skin().drawKnob (g, c.width / 2, k.frame == 27 ? 26 : 27, 1.0f); });
        // Only the top 36 rows are compared, so what the control paints below the knob plays no
        // part.
        const juce::Rectangle<int> knobArea (0, 0, c.getWidth(), 36);

        EXPECT_TRUE (widget_test::regionMatches (painted, knobArea, expected, {}, 2)) << k.id << " at " << k.v;
        EXPECT_FALSE (widget_test::regionMatches (painted, knobArea, wrong, {}, 2)) << k.id << " at " << k.v;
    }

    // A row whose range is empty shows the first frame.
    auto& c = control (makeSection (4), 47);
    table().minimum[47] = 5;
    // Minimum and maximum are now equal, so the position in the range would be a division by zero;
    // the painter has to fall back on frame 0.
    table().maximum[47] = 5.0f;
    setValue (47, 5);
    const auto expected = reference (c, [&] (juce::Graphics& g) { skin().drawKnob (g, c.width / 2, 0, 1.0f); });
    EXPECT_TRUE (widget_test::regionMatches (renderOver (c), { 0, 0, c.getWidth(), 36 }, expected, {}, 2));
}

TEST_F (ZysContTest, BoxesWriteNumberNameAndCategory)
{
    auto& selector = control (makeSection (4), 46);
    auto& osc = control (makeSection (7), 28);

    struct Case { ZysCont* c; int id, v, variant; juce::StringArray texts; };
    // The selector counts from 1 on screen, so value 9 reads "10". Oscillator type 127 changes its
    // category with the model variant, "MIC IN" for 0 and "PCM" for 1, while its number stays.
    const Case cases[] {
        { &selector, 46, 9, 0, { "10" } },
        { &selector, 46, 0, 0, { "01" } },
        { &osc, 28, 127, 0, { "MIC IN", "127" } },
        { &osc, 28, 127, 1, { "PCM", "127" } },
        { &osc, 28, 1, 0, { "ANALOG", "001" } },
    };

    for (const auto& k : cases)
    {
        table().modelVariant = (juce::uint8) k.variant;
        setValue (k.id, k.v);
        // Collects the texts painted while it exists, so it is made before the rendering and anew
        // for each case, without texts from the one before.
        ScopedPanelTextLog log;
        renderOver (*k.c);

        for (auto& text : k.texts)
            EXPECT_NE (log.find (text), nullptr) << k.id << " at " << k.v << " lacks " << text;

        EXPECT_NE (log.find (table().getValueText (k.c->displayType, k.v)), nullptr);
    }

    // Type 0 is in no category: only its name.
    table().modelVariant = 0;
    setValue (28, 0);
    ScopedPanelTextLog log;
    renderOver (osc);
    ASSERT_EQ (log.texts().size(), 1);
    EXPECT_EQ (log.texts()[0].text, table().getValueText (osc.displayType, 0));
}

TEST_F (ZysContTest, StepSwitchesDrawAsManyStepsAsTheLastStepSaysAndNeverMoreThanEight)
{
    auto& steps = control (makeSection (26), ParameterTable::idSteps);
    // Only bit 7 is set, which is the first step. Step 1 must show as on and step 2 as off.
    setValue (ParameterTable::idSteps, 0x80);

    const auto switchAt = [&] (int i, bool on)
    {
        return reference (steps, [&, i, on] (juce::Graphics& g)
        {
            g.drawImage (on ? skin().switchOnImage : skin().switchOffImage, 40 * i, 14, 37, 14, 0, 0, 74, 29);
        });
    };

    // A last step of 200 is beyond the eight steps there are and must be held at 8.
    for (auto [last, drawn] : { std::pair { 4, 4 }, std::pair { 200, 8 }, std::pair { 1, 1 } })
    {
        setValue (230, last);
        ScopedPanelTextLog log;
        const auto painted = renderOver (steps);

        // Each drawn step writes one number above its switch, so the number of texts is the number
        // of steps drawn.
        ASSERT_EQ (log.texts().size(), drawn) << "last step " << last;
        for (int i = 0; i < drawn; ++i)
        {
            EXPECT_EQ (log.texts()[i].text, juce::String (i + 1));
            EXPECT_EQ (log.texts()[i].box, juce::Rectangle<int> (40 * i, 0, 40, 14));
        }

        EXPECT_TRUE (widget_test::regionMatches (painted, { 0, 14, 37, 14 }, switchAt (0, true), { 0, 14 }, 2));
        // With a last step of 1 there is no second switch to compare.
        if (drawn > 1)
        {
            EXPECT_TRUE (widget_test::regionMatches (painted, { 40, 14, 37, 14 }, switchAt (1, false), { 40, 14 }, 2));
        }
    }
}

TEST_F (ZysContTest, AHiddenRowPaintsNothingAtAll)
{
    auto& c = control (makeSection (7), 32);
    table().visible[32] = 0;
    const auto painted = renderOver (c);
    // The colour is the one the control was rendered over. With tolerance 0 this also rules out
    // the background that a visible control paints first.
    EXPECT_TRUE (widget_test::regionIs (painted, painted.getBounds(), juce::Colour (0xffff00ff), 0));
}

TEST_F (ZysContTest, ABackgroundIsCutAtTheControlsOwnPlace)
{
    auto& model = processor->model;
    auto& bg = skin().getMainBackground();

    auto backgroundOnly = [] (ZysCont& c)
    {
        // The kind is kept and put back, because the same control is rendered again later in the
        // test.
        const int kind = c.controlKind;
        c.controlKind = -1;           // a kind with no painter of its own
        auto image = renderOver (c);
        c.controlKind = kind;
        return image;
    };

    // Section 0 at (280, 24) on the bar at the window's top.
    auto& key = control (makeSection (0), 233);
    const auto keyImage = backgroundOnly (key);
    EXPECT_TRUE (widget_test::regionMatches (keyImage, keyImage.getBounds(), bg, { 280 + 230, 24 + 10 }));

    // Section 2 on the editor panel at (0, 100), then at (390, 100) beside the bank list.
    auto& eg = makeSection (2);
    auto& attack = control (eg, 58);
    // The section's place in the panel plus the control's own place in the section, 10, 40. The
    // panel's place is added inside the loop because it changes there.
    const juce::Point<int> inPanel (eg.getX() + 10, eg.getY() + 40);

    for (int panelX : { 0, 390 })
    {
        panel.setTopLeftPosition (panelX, 100);
        // Keeps the model in step with the moved panel: the list counts as shown exactly when the
        // panel stands at 390.
        model.bankListShown = panelX != 0;
        const auto image = backgroundOnly (attack);
        EXPECT_TRUE (widget_test::regionMatches (image, image.getBounds(), bg, inPanel + juce::Point<int> (panelX, 100)))
            << "panel at " << panelX;
    }

    // Magnified: the panel's background at the control's place in its section.
    model.magnifyActive = true;
    const auto image = backgroundOnly (attack);
    EXPECT_TRUE (widget_test::regionMatches (image, image.getBounds(), skin().panelBackground, { 10, 40 }));
    // Makes sure that the two backgrounds differ at this spot, so the match above cannot be
    // explained by the window's picture.
    EXPECT_FALSE (widget_test::regionMatches (image, image.getBounds(), bg, inPanel + juce::Point<int> (390, 100)));
}

TEST_F (ZysContTest, PaintersShowTheModelsValueNotTheControlsOwn)
{
    auto& knob = control (makeSection (4), 47);
    setValue (47, 40);
    // 15 pixels at 1.5 a step are 10 steps, from 40 to 50, which leaves the control with a value
    // of its own.
    drag (knob, 15, 0);                         // the control last set 50
    ASSERT_EQ (knob.shownValue, 50);

    setValue (47, 99);                          // the synthesizer turned it since
    ScopedPanelTextLog log;
    renderOver (knob);
    EXPECT_NE (log.find ("99"), nullptr);
    // The control still remembers 50 here. Finding that text would mean that the painter had used
    // its own copy instead of asking the model.
    EXPECT_EQ (log.find ("50"), nullptr);
}

TEST_F (ZysContTest, EachEffectSelectorNamesTheValueItsPointerShows)
{
    // The pointer's direction in each frame of the strip, read from its light
    // pixels around the knob's centre (the strip's pictures, not the code's
    // idea of them); the caption lying nearest that direction must be the
    // value's own text.
    const auto& strip = skin().selectorStrip;
    ASSERT_TRUE (strip.isValid());
    constexpr int frame = 200;

    struct Pointer { juce::Point<double> centre; double angle; };

    const auto pointerOf = [&strip] (int v)
    {
        // Sums of pixel positions, divided by their counts further down to give the middle of the
        // knob and the middle of its light pixels.
        juce::Point<double> all, light;
        int allCount = 0, lightCount = 0;

        for (int y = 0; y < frame; ++y)
            for (int x = 0; x < frame; ++x)
            {
                const auto p = strip.getPixelAt (v * frame + x, y);

                // Skips the transparent surroundings and the soft edge, which would pull the
                // centre away from the knob.
                if (p.getAlpha() < 200)
                    continue;

                all += { (double) x, (double) y };
                ++allCount;

                // Bright and nearly without colour: this picks out the pointer and leaves aside
                // coloured or dark parts of the knob.
                if (p.getBrightness() > 0.8f && p.getSaturation() < 0.3f)
                {
                    light += { (double) x, (double) y };
                    ++lightCount;
                }
            }

        // At least 1, so a frame without any matching pixel does not divide by zero.
        const auto centre = all / (double) juce::jmax (1, allCount);
        const auto tip = light / (double) juce::jmax (1, lightCount);
        // Image rows count downwards, so the y difference is turned round to give the usual angle:
        // a pointer straight up yields pi / 2 and one to the right yields 0.
        return Pointer { centre, std::atan2 (centre.y - tip.y, tip.x - centre.x) };
    };

    auto& effect = makeSection (25);
    const float s = effect.sectionScale;

    for (int id : { ParameterTable::idPreFxType, ParameterTable::idModFxType, ParameterTable::idRevDelayType })
    {
        auto& c = control (effect, id);
        // The left edge of a knob 100 * s wide that is centred in the control, cut to a whole
        // pixel.
        const int e = (int) (((float) c.getWidth() - 100.0f * s) * 0.5f);

        for (int v = 0; v <= 5; ++v)
        {
            SCOPED_TRACE ("selector " + std::to_string (id) + ", value " + std::to_string (v));
            setValue (id, v);

            ScopedPanelTextLog log;
            renderOver (c);
            ASSERT_EQ (log.texts().size(), 6);

            // A frame of 200 is drawn 100 * s wide at (e, 20 * s).
            const auto pointer = pointerOf (v);
            // The factor 0.5 * s brings a position in the 200-pixel frame to the size at which it
            // is drawn.
            const juce::Point<double> knobCentre { e + pointer.centre.x * 0.5 * s, 20.0 * s + pointer.centre.y * 0.5 * s };
            juce::String nearest;
            // Larger than the greatest possible difference, pi, so the first caption is always
            // accepted.
            double best = 10.0;

            for (const auto& t : log.texts())
            {
                const auto centre = t.box.getCentre().toDouble();
                const double a = std::atan2 (knobCentre.y - centre.y, centre.x - knobCentre.x);
                double d = std::abs (a - pointer.angle);
                // Takes the shorter way round the circle. Angles of 3.0 and -3.0 differ by 6.0 as
                // numbers but by only about 0.28 in direction.
                d = juce::jmin (d, 2.0 * juce::MathConstants<double>::pi - d);

                if (d < best)
                {
                    best = d;
                    nearest = t.text;
                }
            }

            // Ties three things together: the frame chosen for the value, the place of the
            // captions and the table's text. Reordering any one of them alone makes the pointer
            // name the wrong effect.
            EXPECT_EQ (nearest, table().getValueText (table().displayType[(size_t) id], v));
        }
    }
}

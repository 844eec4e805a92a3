// The envelope display of the EG sections: where its corners lie, what a
// press and a drag of each handle do to its values, and how its section
// writes a drag step back (only the stages that moved, each once to the
// synthesizer, the edit buffer and the host) and follows the parameters.
#include "SectionTestBed.h"

#include "ui/panels/Envel.h"

using namespace karvex;
using widget_test::mouseAt;

namespace
{
const auto left = juce::ModifierKeys::leftButtonModifier;
const auto rightDrag = juce::ModifierKeys::rightButtonModifier;

/** A press at one point and a drag to another, as the mouse would deliver them. */
void pressAndDrag (Envel& e, int x, int y, int dx, int dy, juce::ModifierKeys mods = left)
{
    e.mouseDown (mouseAt (e, x, y, mods));
    e.mouseDrag (mouseAt (e, x + dx, y + dy, mods));
}

/** What the host hears of one host parameter: 'b' begin, 'v' value, 'e' end. */
struct HostLog : juce::AudioProcessorListener
{
    HostLog (KarvexAudioProcessor& p, int hostIndex) : processor (p), index (hostIndex) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override   { if (i == index) calls += 'v'; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { if (i == index) calls += 'b'; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override   { if (i == index) calls += 'e'; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    KarvexAudioProcessor& processor;
    int index;
    std::string calls;
};

class EnvelopeDisplayTest : public SectionTestBed
{
protected:
    /** An EG section's display after its change messages are delivered. */
    void deliver (GroupClass& section)   { section.envelopeDisplay->dispatchPendingMessages(); }

    void setEnvelopeValues (GroupClass& section, int a, int d, int s, int r)
    {
        const int* ids = idsOf (section);
        setValue (ids[0], a);
        setValue (ids[1], d);
        setValue (ids[2], s);
        setValue (ids[3], r);
        section.refreshAllControls();
    }

    static const int* idsOf (GroupClass& section)
    {
        static constexpr int ids[4][4] { { 58, 59, 60, 61 }, { 63, 64, 65, 66 }, { 138, 139, 140, 141 }, { 143, 144, 145, 146 } };
        switch (section.sectionId)
        {
            case 2:  return ids[0];
            case 3:  return ids[1];
            case 14: return ids[2];
            default: return ids[3];
        }
    }
};
}

//==============================================================================
TEST (EnvelopeDisplay, CornersFollowTheValuesAndTheScale)
{
    Envel e (2);
    EXPECT_EQ (e.getWidth(), 314);
    EXPECT_EQ (e.getHeight(), 76);
    EXPECT_TRUE (e.isOpaque());

    e.setEnvelope (20, 10, 127, 40);
    EXPECT_NEAR (e.points[0].x, 5.0f, 1e-4f);
    EXPECT_NEAR (e.points[0].y, 72.0f, 1e-4f);
    EXPECT_NEAR (e.points[1].x, 14.76f, 0.01f);      // the attack peak
    EXPECT_NEAR (e.points[1].y, 4.0f, 1e-4f);
    EXPECT_NEAR (e.points[2].y, 10.0f, 1e-4f);       // sustain 127: six below the peak's line
    EXPECT_NEAR (e.points[3].x - e.points[2].x, 120.0f * 62.0f / 127.0f, 1e-3f);
    EXPECT_NEAR (e.points[4].x - e.points[3].x, 40.0f * 62.0f / 127.0f, 1e-3f);
    EXPECT_NEAR (e.points[4].y, 72.0f, 1e-4f);

    e.setStage (Envel::sustainStage, 0);              // on the base line
    EXPECT_NEAR (e.points[2].y, 72.0f, 1e-4f);
    EXPECT_NEAR (e.points[3].y, 72.0f, 1e-4f);

    // Attack, decay and release take half the parameter, the sustain all of it.
    e.setStage (Envel::attackStage, 81);
    e.setStage (Envel::decayStage, 1);
    e.setStage (Envel::sustainStage, 81);
    e.setStage (Envel::releaseStage, 127);
    EXPECT_EQ (e.attack, 40.0f);
    EXPECT_EQ (e.decay, 0.0f);
    EXPECT_EQ (e.sustain, 81.0f);
    EXPECT_EQ (e.release, 63.0f);

    e.setEnvelope (20, 10, 127, 40);
    e.setScale (2.0f);
    EXPECT_NEAR (e.points[1].x, 29.53f, 0.01f);
    EXPECT_NEAR (e.points[4].y, 144.0f, 1e-4f);
    EXPECT_EQ (e.curve.getBounds().getBottom(), 144.0f);
}

TEST (EnvelopeDisplay, HandlesLieWithinSevenUnitsOfTheirCorners)
{
    struct Case { float scale; int x, y, handle; };
    // Attack 20, decay 10, sustain 64, release 40: peak (14.76, 4), plateau
    // from (19.65, 40.75) to (78.23, 40.75), release end (97.76, 72).
    const Case cases[] {
        { 1.0f, 15, 4, Envel::attackPeak },
        { 1.0f, 21, 10, Envel::attackPeak },
        { 1.0f, 22, 4, Envel::noHandle },
        { 1.0f, 15, 11, Envel::noHandle },
        { 1.0f, 97, 72, Envel::releaseEnd },
        { 1.0f, 91, 66, Envel::releaseEnd },
        { 1.0f, 50, 41, Envel::sustainPlateau },
        { 1.0f, 13, 41, Envel::sustainPlateau },      // 7 left of the plateau's start
        { 1.0f, 85, 35, Envel::sustainPlateau },
        { 1.0f, 50, 48, Envel::noHandle },
        { 1.0f, 200, 41, Envel::noHandle },
        { 2.0f, 42, 8, Envel::attackPeak },           // reach 14 pixels at scale 2
        { 2.0f, 42, 21, Envel::attackPeak },
        { 2.0f, 42, 23, Envel::noHandle },
        { 0.5f, 7, 2, Envel::attackPeak },
        { 0.5f, 11, 2, Envel::noHandle },
    };

    for (const auto& k : cases)
    {
        Envel e (2);
        e.setEnvelope (20, 10, 64, 40);
        e.setScale (k.scale);
        EXPECT_EQ (e.handleAt ((float) k.x, (float) k.y), k.handle) << k.x << ", " << k.y << " at " << k.scale;

        // The pointer shows a crosshair over a handle only.
        e.mouseMove (mouseAt (e, k.x, k.y, {}));
        const auto expected = k.handle != Envel::noHandle ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (e.getMouseCursor() == juce::MouseCursor (expected)) << k.x << ", " << k.y << " at " << k.scale;
    }
}

TEST (EnvelopeDisplay, DraggingAHandleMovesOnlyItsOwnValues)
{
    struct Case { const char* what; int x, y, dx, dy; float a, d, s, r; bool sent; };
    // Start: attack 20, decay 10, sustain 64, release 40.
    const Case cases[] {
        { "attack 30 px right", 15, 4, 30, 0, 40, 10, 64, 40, true },
        { "attack 1 px", 15, 4, 1, 0, 21, 10, 64, 40, true },
        { "attack 2 px", 15, 4, 2, 0, 21, 10, 64, 40, true },
        { "attack 3 px", 15, 4, 3, 0, 22, 10, 64, 40, true },
        { "attack far right", 15, 4, 400, 0, 127, 10, 64, 40, true },
        { "attack far left", 15, 4, -200, 0, 0, 10, 64, 40, true },
        { "attack up and down", 15, 4, 0, 6, 20, 10, 64, 40, false },
        { "attack 1 px with a shake", 15, 4, 1, -5, 21, 10, 64, 40, true },
        { "plateau right", 50, 41, 15, 0, 20, 20, 64, 40, true },
        { "plateau 3 px up", 50, 41, 0, -3, 20, 10, 66, 40, true },
        { "plateau down", 50, 41, 0, 30, 20, 10, 44, 40, true },
        { "plateau far up", 50, 41, 0, -300, 20, 10, 127, 40, true },
        { "plateau far down", 50, 41, 0, 300, 20, 10, 0, 40, true },
        { "release left", 97, 72, -6, 0, 20, 10, 64, 36, true },
        { "release up", 97, 72, 0, -6, 20, 10, 64, 40, false },
        { "nowhere", 200, 60, 30, -30, 20, 10, 64, 40, false },
    };

    for (const auto& k : cases)
    {
        Envel e (2);
        e.setEnvelope (20, 10, 64, 40);
        widget_test::ChangeCounter messages (e);

        pressAndDrag (e, k.x, k.y, k.dx, k.dy);
        EXPECT_EQ (e.attack, k.a) << k.what;
        EXPECT_EQ (e.decay, k.d) << k.what;
        EXPECT_EQ (e.sustain, k.s) << k.what;
        EXPECT_EQ (e.release, k.r) << k.what;
        EXPECT_EQ (messages.deliver(), k.sent ? 1 : 0) << k.what;

        if (k.sent)
        {
            EXPECT_EQ (e.changeCode, envelopeValuesChanged) << k.what;
        }
    }
}

TEST (EnvelopeDisplay, PressesAskForMagnificationBelowTheEditScaleOrWithTheRightButton)
{
    struct Case { float scale; juce::ModifierKeys mods; int x, y; bool asks, drags; };
    const Case cases[] {
        { 0.6f, left, 9, 2, false, true },        // the attack peak at (8.86, 2.4)
        { 0.59f, left, 9, 2, true, false },
        { 1.0f, rightDrag, 15, 4, true, false },
        { 0.3f, rightDrag, 200, 60, true, false },
        { 1.0f, left, 15, 12, false, false },      // more than 7 from every handle
        { 2.0f, left, 29, 24, false, false },      // more than 14 at scale 2
    };

    for (const auto& k : cases)
    {
        Envel e (3);
        e.setEnvelope (20, 10, 64, 40);
        e.setScale (k.scale);
        widget_test::ChangeCounter messages (e);

        e.mouseDown (mouseAt (e, k.x, k.y, k.mods));
        EXPECT_EQ (messages.deliver(), k.asks ? 1 : 0) << "scale " << k.scale << " at " << k.x << ", " << k.y;
        EXPECT_EQ (e.dragging, k.drags) << "scale " << k.scale;

        if (k.asks)
        {
            EXPECT_EQ (e.changeCode, magnifyRequest);
        }
    }

    // A drag with the right button held moves nothing.
    Envel e (2);
    e.setEnvelope (20, 10, 64, 40);
    e.mouseDown (mouseAt (e, 15, 4));
    e.mouseDrag (mouseAt (e, 45, 4, rightDrag));
    EXPECT_EQ (e.attack, 20.0f);
}

TEST (EnvelopeDisplay, TheLastPositionIsKeptFromOneDragToTheNext)
{
    Envel e (2);
    e.setEnvelope (20, 10, 64, 40);
    pressAndDrag (e, 15, 4, 30, 0);                   // attack 40, last x 45
    ASSERT_EQ (e.attack, 40.0f);

    // A new drag whose first event lies at the same x does not move the attack
    // until the mouse moves again.
    e.mouseDown (mouseAt (e, 25, 4));
    e.mouseDrag (mouseAt (e, 45, 4));
    EXPECT_EQ (e.attack, 40.0f);
    e.mouseDrag (mouseAt (e, 46, 4));
    EXPECT_EQ (e.attack, 54.0f);                     // 40 + 21 px / 1.5
}

TEST (EnvelopeDisplay, PaintsTheShapeOverTheGrid)
{
    Envel e (2);
    e.setEnvelope (20, 10, 127, 40);
    const auto image = widget_test::render (e);

    // Inside the shape the grid is tinted light blue; beyond the release end it is not.
    const auto inside = image.getPixelAt (60, 50), outside = image.getPixelAt (250, 50);
    EXPECT_GT (inside.getBlue(), inside.getRed() + 20);
    EXPECT_LT (std::abs ((int) outside.getBlue() - (int) outside.getRed()), 10);

    // The outline runs along the plateau at y 10.
    const auto edge = image.getPixelAt (60, 9).getBlue() + image.getPixelAt (60, 10).getBlue();
    EXPECT_GT (edge, 300);
    EXPECT_LT (image.getPixelAt (60, 14).getBlue() + image.getPixelAt (60, 15).getBlue(), edge - 100);
}

//==============================================================================
TEST_F (EnvelopeDisplayTest, EachEgSectionHoldsADisplayThatScalesWithIt)
{
    for (int id : { 2, 3, 14, 15 })
    {
        auto& s = makeSection (id);
        ASSERT_NE (s.envelopeDisplay, nullptr) << "section " << id;
        EXPECT_EQ (s.envelopeDisplay->sectionId, id);
        EXPECT_EQ (s.envelopeDisplay->getParentComponent(), &s);
        EXPECT_TRUE (s.envelopeDisplay->isVisible());
        EXPECT_EQ (s.envelopeDisplay->getBounds(), juce::Rectangle<int> (310, 34, 314, 76));

        s.setScale (0.55f);
        EXPECT_EQ (s.envelopeDisplay->scale, 0.55f);
        EXPECT_EQ (s.envelopeDisplay->getBounds(), juce::Rectangle<int> (170, 18, 172, 41));
    }

    for (int id : { 0, 1, 4, 13, 27 })
        EXPECT_EQ (makeSection (id).envelopeDisplay, nullptr) << "section " << id;
}

TEST_F (EnvelopeDisplayTest, TheDisplayFollowsItsParameters)
{
    auto& s = makeSection (14);
    setEnvelopeValues (s, 81, 51, 33, 127);
    auto& e = *s.envelopeDisplay;
    EXPECT_EQ (e.attack, 40.0f);
    EXPECT_EQ (e.decay, 25.0f);
    EXPECT_EQ (e.sustain, 33.0f);
    EXPECT_EQ (e.release, 63.0f);

    // One parameter's change moves its own stage.
    setValue (139, 100);
    s.refreshParameter (139);
    EXPECT_EQ (e.decay, 50.0f);
    setValue (140, 99);
    s.refreshParameter (140);
    EXPECT_EQ (e.sustain, 99.0f);

    // The other EG's parameters leave it alone.
    setValue (58, 10);
    s.refreshParameter (58);
    EXPECT_EQ (e.attack, 40.0f);
}

TEST_F (EnvelopeDisplayTest, ADragStepWritesTheMovedStageBack)
{
    struct Case { const char* what; int x, y, dx, dy; int id, expected; };
    // Start: attack 40, decay 20, sustain 64, release 80 (display 20, 10, 64, 40).
    const Case cases[] {
        { "attack to 40", 15, 4, 30, 0, 58, 80 },
        { "attack to 64", 15, 4, 66, 0, 58, 127 },    // 128 is beyond the range
        { "attack far right", 15, 4, 400, 0, 58, 127 },
        { "attack to 0", 15, 4, -30, 0, 58, 0 },
        { "decay to 20", 50, 41, 15, 0, 59, 40 },
        { "sustain up 20", 50, 41, 0, -30, 60, 84 },  // written as it is
        { "release to 36", 97, 72, -6, 0, 61, 72 },
    };

    for (const auto& k : cases)
    {
        auto& s = makeSection (2);
        setEnvelopeValues (s, 40, 20, 64, 80);
        syncWithSynth();
        synth.clearHeard();

        pressAndDrag (*s.envelopeDisplay, k.x, k.y, k.dx, k.dy);
        deliver (s);
        EXPECT_EQ (value (k.id), k.expected) << k.what;
        EXPECT_EQ (s.getControlFor (k.id)->shownValue, k.expected) << k.what;

        const auto heard = syncWithSynth();
        EXPECT_EQ (heard.parameterChangesApplied, 1) << k.what;
        EXPECT_EQ (synth.getFieldBits (k.id), k.expected) << k.what;
    }
}

TEST_F (EnvelopeDisplayTest, StagesTheDragDidNotMoveKeepTheirOddValues)
{
    auto& s = makeSection (2);
    setEnvelopeValues (s, 81, 51, 50, 33);
    syncWithSynth();
    synth.clearHeard();

    HostLog attackHost (*processor, processor->hostParameterMap.hostForId (58));
    HostLog sustainHost (*processor, processor->hostParameterMap.hostForId (60));

    // The plateau 3 px up: the sustain rises by 2.
    auto& e = *s.envelopeDisplay;
    const auto plateau = (e.points[2] + e.points[3]) / 2.0f;
    pressAndDrag (e, (int) plateau.x, (int) plateau.y, 0, -3);
    deliver (s);

    EXPECT_EQ (value (60), 52);
    EXPECT_EQ (value (58), 81);
    EXPECT_EQ (value (59), 51);
    EXPECT_EQ (value (61), 33);

    const auto heard = syncWithSynth();
    EXPECT_EQ (heard.parameterChangesApplied, 1);    // only the sustain
    EXPECT_EQ (synth.getFieldBits (60), 52);

    // The host hears the sustain once, inside a gesture, and nothing of the attack.
    EXPECT_EQ (sustainHost.calls, "bv");
    EXPECT_EQ (attackHost.calls, "");

    // A second step in the same drag: one more value in the same gesture.
    e.mouseDrag (mouseAt (e, (int) plateau.x, (int) plateau.y - 6));
    deliver (s);
    EXPECT_EQ (value (60), 54);
    EXPECT_EQ (sustainHost.calls, "bvv");
    EXPECT_EQ (syncWithSynth().parameterChangesApplied, 2);
}

TEST_F (EnvelopeDisplayTest, TheAttackStopsAtItsMaximumAndTheRefreshShowsItHalved)
{
    auto& s = makeSection (15);
    setEnvelopeValues (s, 20, 20, 20, 20);
    auto& e = *s.envelopeDisplay;

    pressAndDrag (e, (int) e.points[1].x, 4, 500, 0);
    EXPECT_EQ (e.attack, 127.0f);
    deliver (s);
    EXPECT_EQ (value (143), 127);

    // Further steps past the end change nothing the synthesizer has to hear.
    syncWithSynth();
    synth.clearHeard();
    e.mouseDrag (mouseAt (e, (int) e.points[1].x + 520, 4));
    deliver (s);
    EXPECT_EQ (syncWithSynth().parameterChangesApplied, 0);

    s.refreshParameter (143);
    EXPECT_EQ (e.attack, 63.0f);
}

TEST_F (EnvelopeDisplayTest, TheDisplaysMagnifyRequestIsTheSectionsOnce)
{
    struct Case { float scale; juce::ModifierKeys mods; int asks; };
    const Case cases[] { { 0.59f, left, 1 }, { 0.6f, left, 0 }, { 1.0f, rightDrag, 1 } };

    for (const auto& k : cases)
    {
        auto& s = makeSection (3, k.scale);
        setEnvelopeValues (s, 40, 20, 64, 80);
        widget_test::ChangeCounter asks (s);
        auto& e = *s.envelopeDisplay;
        const auto peak = e.points[1];

        e.mouseDown (mouseAt (e, juce::roundToInt (peak.x), juce::roundToInt (peak.y), k.mods));
        deliver (s);
        EXPECT_EQ (asks.deliver(), k.asks) << "scale " << k.scale;
        EXPECT_EQ (value (63), 40);
    }
}

// The section panels: which controls each holds and where the index finds
// them, which controls a model change repaints, when a section asks to be
// magnified, how it scales, and what it draws under its controls.
#include "SectionTestBed.h"
#include "support/MessageLoop.h"

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// The tests build sections through the bed's makeSection and compare them with the parameter
// table. What a section draws is read from a log of texts and lines rather than from pixels, apart
// from the background test at the end, which compares images.
class GroupClassTest : public SectionTestBed
{
protected:
    // Keeps the order of the section's controls, so a comparison with this list checks the order
    // as well as the membership.
    juce::Array<int> idsOf (const GroupClass& s)
    {
        juce::Array<int> ids;
        for (auto* c : s.controls)
            ids.add (c->parameterId);
        return ids;
    }

    /** The texts and lines a section draws at its scale. */
    void paintInto (GroupClass& s, ScopedPanelTextLog& log)
    {
        // Without this the texts and lines of an earlier paint would stay in the log, and the
        // counts, the whole-list line checks and the checks that a label is absent would cover
        // several paints at once.
        log.clear();
        // A JUCE image needs a width and height of at least 1, which a section without a size
        // would not give.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, s.getWidth()), juce::jmax (1, s.getHeight()), true);
        juce::Graphics g (image);
        s.paint (g);
    }

    /** Whether a label of id lies in the box the section computes from its
        control and the row y. */
    bool hasLabel (const ScopedPanelTextLog& log, GroupClass& s, int id, int y)
    {
        auto* c = s.getControlFor (id);

        if (c == nullptr)
            return false;

        // The label box reaches 100 pixels past the control on both sides and is 20 high: a
        // control at x 410, 64 wide, gives x 310 and width 264. The margins are not scaled, so
        // this helper suits sections built at scale 1.
        const juce::Rectangle<int> box (c->getX() - 100, y, c->getWidth() + 200, 20);

        for (auto& t : log.texts())
            if (t.text == table().shortName[id] && t.box == box)
                return true;

        return false;
    }
};
}

//==============================================================================
TEST_F (GroupClassTest, EachSectionHoldsTheControlsOfItsRowsAndTheIndexFindsThem)
{
    // The expected ids below come from the table itself and would follow a mistake made there;
    // these fixed counts would not.
    const std::map<int, int> counts { { 0, 17 }, { 7, 6 }, { 12, 18 }, { 25, 11 }, { 26, 12 }, { 27, 34 } };

    for (int id = 0; id <= 27; ++id)
    {
        auto& s = makeSection (id);
        juce::Array<int> expected;

        // Walking the ids upward makes the expected list ascending, so a section must also hold
        // its controls in id order.
        for (int p = 0; p < ParameterTable::numProgramParameters; ++p)
            if (table().section[(size_t) p] == id)
                expected.add (p);

        EXPECT_EQ (idsOf (s), expected) << "section " << id;

        if (auto it = counts.find (id); it != counts.end())
        {
            EXPECT_EQ (s.controls.size(), it->second) << "section " << id;
        }

        // The index stores a control's position within its own section, not a number unique to the
        // panel. Entries of different sections can therefore be equal, and an entry means
        // something only together with the right section.
        for (int i = 0; i < s.controls.size(); ++i)
            EXPECT_EQ (processor->ParameterControlIndex[s.controls[i]->parameterId], i);

        EXPECT_EQ (s.volumeControl != nullptr, id == 0);
        EXPECT_EQ (s.envelopeFrame.isValid(), id == 2 || id == 3 || id == 14 || id == 15) << "section " << id;
    }

    // Timbre B repeats timbre A, 80 ids up, in the same order.
    for (int id = 13; id <= 24; ++id)
    {
        // The loop above has built all 28 sections, so the timbre A partner, 12 sections down,
        // exists. For example, section 4 holds id 47, so section 16 must hold 127 at the same
        // position.
        juce::Array<int> shifted;
        for (int p : idsOf (*sections[id - 12]))
            shifted.add (p + 80);
        EXPECT_EQ (idsOf (*sections[id]), shifted) << "section " << id;
    }

    // Section 0: the name and category controls have no size; volume and pan at their places.
    auto& common = *sections[0];
    for (int p = 0; p <= 12; ++p)
        EXPECT_TRUE (common.controls[p]->getBounds().isEmpty()) << p;
    EXPECT_EQ (common.volumeControl->getBounds(), juce::Rectangle<int> (410, 8, 64, 52));
    EXPECT_EQ (common.panControl->getBounds(), juce::Rectangle<int> (480, 8, 64, 52));

    // The linked controls.
    for (auto [section, id] : { std::pair { 0, 15 }, std::pair { 2, 58 }, std::pair { 15, 146 }, std::pair { 7, 28 },
                                std::pair { 21, 118 }, std::pair { 26, 230 } })
        EXPECT_TRUE (sections[section]->getControlFor (id)->sectionLinked) << id;
    // Sections 2 and 26 also hold linked controls, checked just above, so these two show that the
    // link belongs to the control and not to its section.
    EXPECT_FALSE (sections[2]->getControlFor (62)->sectionLinked);
    EXPECT_FALSE (sections[26]->getControlFor (232)->sectionLinked);
}

TEST_F (GroupClassTest, TheIndexKeepsItsEntriesWhenTheSectionsAreBuiltAgain)
{
    makeSection (0);
    // Section 0 is built both before this resize and again in the loop. A build that appended
    // entries instead of writing them at the parameter's id would change the size or shift the
    // entries checked below.
    processor->ParameterControlIndex.resize (256);

    for (int id = 0; id <= 27; ++id)
        makeSection (id);

    EXPECT_EQ (processor->ParameterControlIndex.size(), 256);
    // Section 0 holds ids 0 to 15 and then 233, which puts 233 at position 16, the last of its 17
    // controls.
    EXPECT_EQ (processor->ParameterControlIndex[233], 16);
    for (int p = 0; p <= 15; ++p)
        EXPECT_EQ (processor->ParameterControlIndex[p], p);
}

TEST_F (GroupClassTest, ARefreshRepaintsOnlyTheControlsThatShowTheChange)
{
    // A component of the window outside the panel: once it has painted after
    // a repaint request, every repaint asked before it has been done too.
    struct Sentinel : juce::Component
    {
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colours::red); ++paints; }
        int paints = 0;
    } sentinel;

    main.addAndMakeVisible (sentinel);
    sentinel.setBounds (mainWidth - 20, mainHeight - 20, 10, 10);
    main.addToDesktop (0);
    main.setVisible (true);

    auto flush = [&]
    {
        // The count is read before the request, so a paint that was already done cannot end the
        // wait.
        const int before = sentinel.paints;
        sentinel.repaint();
        return runMessageLoopUntil ([&] { return sentinel.paints > before; });
    };

    struct Case { int section, id; std::vector<int> repainted; };
    // The 28 case expects all six controls of section 7, while 47 expects itself alone. In the
    // last case the entry of 232 is 11, past the end of those six controls, so the refresh must
    // leave them alone and not read out of range.
    const Case cases[] {
        { 4, 47, { 47 } },
        { 26, 230, { 230, 232 } },
        { 7, 28, { 28, 29, 30, 31, 32, 43 } },
        { 4, 300, { 46 } },             // not in the index: control 0
        { 7, 232, {} },                 // its index entry lies beyond the section's controls
    };

    for (const auto& k : cases)
    {
        sections.clear();
        auto& s = makeSection (k.section);
        if (k.section != 26)
            makeSection (26);           // the index entry of 232 (11) exists
        // New controls paint once just for appearing. That has to be over before the counts are
        // cleared, or it would pass for an effect of the refresh.
        ASSERT_TRUE (flush());

        for (auto* c : s.controls)
            c->paintCount = 0;

        s.refreshParameter (k.id);
        ASSERT_TRUE (flush());

        for (auto* c : s.controls)
        {
            // Checked in both directions: a control that should have repainted and did not fails,
            // and so does one that repainted needlessly.
            const bool expected = std::find (k.repainted.begin(), k.repainted.end(), c->parameterId) != k.repainted.end();
            EXPECT_EQ (c->paintCount > 0, expected) << "refresh of " << k.id << ": control " << c->parameterId;
        }
    }

    // The sections go while their window still exists. The sentinel needs no such step, since a
    // JUCE component leaves its parent when it is destroyed.
    sections.clear();
    main.removeFromDesktop();
}

TEST_F (GroupClassTest, ASectionAsksToBeMagnifiedWhenItIsTooSmallOrRightClicked)
{
    struct Case { int section; float scale; juce::ModifierKeys mods; int asks; };
    const auto left = juce::ModifierKeys::leftButtonModifier, right = juce::ModifierKeys::rightButtonModifier;
    // The limit lies at 0.6: a left click at exactly that scale asks for nothing, at 0.59 it asks.
    // At 0.3 with the right button both reasons hold, yet one request is expected. Section 0 asks
    // in neither situation.
    const Case cases[] {
        { 4, 0.6f, left, 0 }, { 4, 0.59f, left, 1 }, { 4, 1.0f, right, 1 }, { 4, 0.3f, right, 1 },
        { 0, 0.5f, left, 0 }, { 0, 1.0f, right, 0 },
    };

    for (const auto& k : cases)
    {
        auto& s = makeSection (k.section, k.scale);
        widget_test::ChangeCounter asks (s);
        s.mouseDown (mouseAt (s, 3, 3, k.mods));
        EXPECT_EQ (asks.deliver(), k.asks) << "section " << k.section << " at " << k.scale;
    }

    // A control's magnify request goes on once; other codes do not.
    auto& filter = makeSection (4);
    auto& knob = *filter.getControlFor (47);

    for (auto [code, asked] : { std::pair { (int) magnifyRequest, 1 }, std::pair { (int) envelopeValuesChanged, 0 } })
    {
        widget_test::ChangeCounter asks (filter);
        // A JUCE change message carries nothing but its sender, so the code must be on the knob
        // before the message is delivered for the section to read it there.
        knob.changeCode = code;
        knob.sendChangeMessage();
        // The request takes two hops, knob to section and section to listener. This delivers the
        // first at once, without a message loop, and asks.deliver() covers the second.
        knob.dispatchPendingMessages();
        EXPECT_EQ (asks.deliver(), asked) << "code " << code;
    }

    // Section 0 passes on nothing, from its controls or its volume knob.
    auto& common = makeSection (0);
    widget_test::ChangeCounter asks (common);
    // The casts give both pointers one type, which the braced list needs to be deduced.
    for (juce::ChangeBroadcaster* b : { (juce::ChangeBroadcaster*) common.getControlFor (13), (juce::ChangeBroadcaster*) common.volumeControl.get() })
    {
        // Both senders carry the code that section 4 passes on above, so silence here comes from
        // section 0 and not from the code.
        common.volumeControl->changeCode = magnifyRequest;
        common.getControlFor (13)->changeCode = magnifyRequest;
        b->sendChangeMessage();
        b->dispatchPendingMessages();
    }
    EXPECT_EQ (asks.deliver(), 0);
}

TEST_F (GroupClassTest, ScalingTruncatesEveryBoundAndKeepsTheCaptionWidth)
{
    auto& osc = makeSection (7, 0.5f);
    // placeAt takes unscaled coordinates and applies the scale itself: 10, 18, 480, 90 at 0.5
    // becomes 5, 9, 240, 45.
    osc.placeAt (10, 18, 480, 90);

    EXPECT_EQ (osc.getBounds(), juce::Rectangle<int> (5, 9, 240, 45));
    EXPECT_EQ (osc.getControlFor (31)->getBounds(), juce::Rectangle<int> (122, 11, 42, 26));

    for (auto* c : osc.controls)
    {
        const auto row = (size_t) c->parameterId;
        // Position and size are truncated one by one, not the right and bottom edges. An x of 5
        // and a width of 5 would give 2 and 2 at scale 0.5, so the right edge lands on 4 although
        // half of 10 is 5.
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> ((int) (table().x[row] * 0.5f), (int) (table().y[row] * 0.5f),
                                                         (int) (table().width[row] * 0.5f), (int) (table().height[row] * 0.5f)));
    }

    ScopedPanelTextLog log;
    paintInto (osc, log);
    ASSERT_NE (log.find ("OSC 1"), nullptr);
    // The height is halved from 20 to 10, but the width stays 400 as at full scale.
    EXPECT_EQ (log.find ("OSC 1")->box, juce::Rectangle<int> (3, 0, 400, 10));

    auto& common = makeSection (0, 0.5f);
    EXPECT_EQ (common.volumeControl->getBounds(), juce::Rectangle<int> (205, 4, 32, 26));
}

TEST_F (GroupClassTest, PlacingOutOfSightHidesAndParkingMovesAway)
{
    auto& s = makeSection (4);
    // The right edge is at -700 + 620 = -80, so no part of the section reaches the panel. At -300
    // below, it is at 320 and the section counts as shown, keeping its negative x.
    s.placeAt (-700, 108, 620, 90);
    EXPECT_FALSE (s.isVisible());
    EXPECT_FALSE (s.shown);

    s.placeAt (-300, 108, 620, 90);
    EXPECT_TRUE (s.isVisible());
    EXPECT_TRUE (s.shown);
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (-300, 108, 620, 90));

    s.hideOffscreen();
    EXPECT_FALSE (s.isVisible());
    EXPECT_FALSE (s.shown);
    // Parking changes x alone; y and the size stay as they were placed.
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (-20000, 108, 620, 90));
}

TEST_F (GroupClassTest, LabelRowsFollowTheTablesLayout)
{
    ScopedPanelTextLog log;

    auto& effect = makeSection (25);
    paintInto (effect, log);
    for (int id : { 178, 181, 182, 185, 186 })
        EXPECT_TRUE (hasLabel (log, effect, id, 250)) << id;

    auto& arp = makeSection (26);
    paintInto (arp, log);
    for (auto [id, y] : { std::pair { 226, 120 }, { 229, 120 }, { 222, 52 }, { 225, 52 }, { 231, 168 }, { 224, 168 }, { 230, 234 } })
        EXPECT_TRUE (hasLabel (log, arp, id, y)) << id;
    // The search by name carries the check: it finds the text in whatever row it was drawn, while
    // hasLabel looks at row 0 only.
    EXPECT_FALSE (hasLabel (log, arp, 232, 0) || log.find (table().shortName[232]) != nullptr);

    auto& vocoder = makeSection (27);
    paintInto (vocoder, log);
    for (auto [id, y] : { std::pair { 187, 80 }, { 217, 80 }, { 190, 170 }, { 193, 170 }, { 198, 260 }, { 199, 260 },
                          { 201, 430 }, { 207, 430 }, { 208, 430 }, { 209, 520 }, { 215, 520 }, { 216, 520 } })
        EXPECT_TRUE (hasLabel (log, vocoder, id, y)) << id;

    // Moving a control in the table moves its row's labels.
    table().y[188] = 40;
    // The section is not rebuilt, so paint must read the table anew. Only the y of 188 changed,
    // yet the labels of 187 and 220 move from 80 to 90, 50 below the new y: one control sets the
    // row for its neighbours.
    paintInto (vocoder, log);
    EXPECT_TRUE (hasLabel (log, vocoder, 187, 90));
    EXPECT_TRUE (hasLabel (log, vocoder, 220, 90));
}

TEST_F (GroupClassTest, EveryVocoderBandHasAControlInsideItsSectionInLineWithItsRow)
{
    for (float scale : { 1.0f, 0.6f })
    {
        sections.clear();
        auto& vocoder = makeSection (27, scale);

        for (int band = 1; band <= 16; ++band)
        {
            // Bands 1 to 16 are ids 201 to 216, in two rows of eight that start at 201 and 209.
            const int id = 200 + band;
            auto& c = control (vocoder, id);
            EXPECT_TRUE (vocoder.getLocalBounds().contains (c.getBounds())) << "band " << band << " at scale " << scale;
            EXPECT_TRUE (c.isVisible()) << band;
            EXPECT_EQ (c.getY(), control (vocoder, band <= 8 ? 201 : 209).getY()) << band;

            // Neighbours in a row do not overlap.
            if (band % 8 != 1)
            {
                // Bands 1 and 9 start a row and have no left neighbour, hence the remainder test.
                // getRight() is the first column past a control, so touching controls pass.
                EXPECT_GE (c.getX(), control (vocoder, id - 1).getRight()) << band;
            }
        }
    }
}

TEST_F (GroupClassTest, OscillatorsLabelOnlyWhatTheirTypeUses)
{
    auto& osc = makeSection (7);
    ScopedPanelTextLog log;

    setValue (28, 1);
    paintInto (osc, log);
    for (int id : { 29, 30, 31, 43 })
        EXPECT_TRUE (hasLabel (log, osc, id, 70)) << id;
    EXPECT_FALSE (hasLabel (log, osc, 32, 70));
    // hasLabel compares with the table's own name and would accept any wording; this fixes the
    // wording for 31.
    EXPECT_EQ (table().shortName[31], "WAVEFORM");
    EXPECT_EQ (log.count (table().shortName[28]), 0);

    setValue (28, 0);
    paintInto (osc, log);
    for (int id : { 29, 30, 31, 32, 43 })
        EXPECT_FALSE (hasLabel (log, osc, id, 70)) << id;
    // The caption proves that this paint did draw, so the missing labels are not the result of an
    // empty log.
    EXPECT_NE (log.find ("OSC 1"), nullptr);
}

TEST_F (GroupClassTest, BracketsCaptionsAndMarksLieWhereTheTableSays)
{
    ScopedPanelTextLog log;
    using R = juce::Rectangle<float>;

    auto& voice = makeSection (11);
    paintInto (voice, log);
    ASSERT_NE (log.find ("UNISON"), nullptr);
    EXPECT_EQ (log.find ("UNISON")->box, juce::Rectangle<int> (96, 2, 220, 20));
    // The whole list is compared, so the number and order of the lines count too. The bracket
    // spans the caption's box, 96 to 96 + 220 = 316, with a 10 pixel tick down at both ends and a
    // gap from 162 to 250 for the text.
    EXPECT_EQ (log.lines, (juce::Array<R> { R (96, 10, 66, 1), R (96, 10, 1, 10), R (250, 10, 66, 1), R (316, 10, 1, 10) }));
    EXPECT_EQ (log.find ("VOICE")->box, juce::Rectangle<int> (30, 0, 400, 20));

    auto& pitch = makeSection (22);
    paintInto (pitch, log);
    ASSERT_NE (log.find ("PORTAMENTO"), nullptr);
    EXPECT_EQ (log.find ("PORTAMENTO")->box, juce::Rectangle<int> (305, 2, 140, 20));
    // The same shape around a box from 305 to 445: arms of 15 pixels leave a gap from 320 to 430.
    EXPECT_EQ (log.lines, (juce::Array<R> { R (305, 10, 15, 1), R (305, 10, 1, 10), R (430, 10, 15, 1), R (445, 10, 1, 10) }));

    auto& effect = makeSection (25);
    paintInto (effect, log);
    EXPECT_EQ (log.find ("PRE FX")->box, juce::Rectangle<int> (-68, 43, 200, 20));
    EXPECT_EQ (log.find ("MOD FX")->box, juce::Rectangle<int> (120, 43, 200, 20));
    EXPECT_EQ (log.find ("REV/DELAY")->box, juce::Rectangle<int> (320, 43, 200, 20));
    EXPECT_EQ (log.find ("A")->box, juce::Rectangle<int> (142, 28, 14, 20));
    EXPECT_EQ (log.find ("B")->box, juce::Rectangle<int> (168, 28, 14, 20));
    // The letter is drawn three times in this section; the box checked above belongs to just one
    // of them.
    EXPECT_EQ (log.count ("A"), 3);

    auto& common = makeSection (0);
    paintInto (common, log);
    // The same box rule as in hasLabel, written out: 410 - 100 = 310 and 64 + 200 = 264 for
    // volume, and x 480 - 100 = 380 for pan.
    EXPECT_EQ (log.find ("VOLUME")->box, juce::Rectangle<int> (310, 60, 264, 20));
    EXPECT_EQ (log.find ("PAN")->box, juce::Rectangle<int> (380, 60, 264, 20));
    EXPECT_TRUE (hasLabel (log, common, 13, 60));
    EXPECT_TRUE (hasLabel (log, common, 233, 30));
}

TEST_F (GroupClassTest, ASectionDrawsTheBackgroundBehindItsVisiblePart)
{
    auto& model = processor->model;
    auto& osc = makeSection (7);
    for (auto* c : osc.controls)
        table().visible[(size_t) c->parameterId] = 0;   // nothing over the background but the caption

    // The section is placed at x -100, so its column 100 is the first one on the panel. The area
    // starts under the caption at 22 and runs to the section's edges, 100 + 380 = 480 and 22 + 68
    // = 90.
    const juce::Rectangle<int> belowCaption (100, 22, 380, 68);

    for (int panelX : { 0, 390 })
    {
        panel.setTopLeftPosition (panelX, 100);
        model.bankListShown = panelX != 0;
        osc.placeAt (-100, 18, 480, 90);
        const auto image = renderOver (osc);

        // The 100 columns left of the panel get no background and stay black, even with the panel
        // at 390, where the main background would have something to show there.
        EXPECT_TRUE (widget_test::regionIs (image, { 0, 22, 100, 68 }, juce::Colours::black)) << panelX;
        // Section column 100 lies at panel x 0, so the matching piece of the background starts at
        // panelX. Its y adds the panel's top 100, the section's 18 and the 22 skipped for the
        // caption.
        EXPECT_TRUE (widget_test::regionMatches (image, belowCaption, skin().getMainBackground(), { panelX, 100 + 18 + 22 }))
            << "panel at " << panelX;
    }

    // Wholly inside: the piece behind it.
    panel.setTopLeftPosition (0, 100);
    model.bankListShown = false;
    osc.placeAt (10, 18, 480, 90);
    auto image = renderOver (osc);
    EXPECT_TRUE (widget_test::regionMatches (image, { 0, 22, 480, 68 }, skin().getMainBackground(), { 10, 100 + 18 + 22 }));

    // Magnified: the panel's background from its origin.
    model.magnifyActive = true;
    // Only the flag has changed since the last image, so paint has to look at it on each call.
    image = renderOver (osc);
    // The source point is now (0, 22), the section's own coordinates: neither the panel's position
    // nor the section's place at 10, 18 enters, and the image is the panel's instead of the main
    // one.
    EXPECT_TRUE (widget_test::regionMatches (image, { 0, 22, 480, 68 }, skin().panelBackground, { 0, 22 }));
}

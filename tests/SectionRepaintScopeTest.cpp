// A new program redraws only what changed: the controls whose value (or
// range, or what shows) differs from what they last drew, and the whole
// section only when what it shows changed (an oscillator type). What the
// window keeps of the section afterwards must be what a full redraw draws.
#include "SectionTestBed.h"
#include "support/MessageLoop.h"

#include <algorithm>

namespace karvex
{

namespace
{
int repaintScopeDifferences (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;

    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return n;
}
}

class SectionRepaintScopeTest : public SectionTestBed
{
protected:
    // A component of the window outside the panel: once it has painted after
    // a repaint request, every repaint asked before it has been done too.
    struct Sentinel : juce::Component
    {
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colours::red); ++paints; }
        int paints = 0;
    } sentinel;

    void openWindow()
    {
        main.addAndMakeVisible (sentinel);
        sentinel.setBounds (mainWidth - 20, mainHeight - 20, 10, 10);
        main.addToDesktop (0);
        main.setVisible (true);
    }

    void TearDown() override
    {
        sections.clear();
        main.removeFromDesktop();
        SectionTestBed::TearDown();
    }

    bool flush()
    {
        const int before = sentinel.paints;
        sentinel.repaint();
        return runMessageLoopUntil ([&] { return sentinel.paints > before; });
    }

    /** What the window keeps of the section now, and what a full redraw of
        it draws: both read through the section's cached picture. */
    std::pair<juce::Image, juce::Image> keptAndRedrawn (GroupClass& s)
    {
        // The panel draws the section from its cached picture, as the window does.
        auto kept = renderOver (panel).getClippedImage (s.getBounds()).createCopy();
        s.repaintWithControls();
        EXPECT_TRUE (flush());
        return { kept, renderOver (panel).getClippedImage (s.getBounds()).createCopy() };
    }

    static void resetCounts (GroupClass& s)
    {
        for (auto* c : s.controls)
            c->paintCount = 0;
    }

    static std::vector<int> repaintedIds (GroupClass& s)
    {
        std::vector<int> ids;

        for (auto* c : s.controls)
            if (c->paintCount > 0)
                ids.push_back (c->parameterId);

        return ids;
    }
};

TEST_F (SectionRepaintScopeTest, ANewProgramRedrawsOnlyTheControlsWhoseValueChanged)
{
    openWindow();

    struct Case { int section; std::vector<std::pair<int, int>> changes; std::vector<int> repainted; };
    const Case cases[] {
        { 4, { { 47, 90 } }, { 47 } },                        // one filter knob
        { 4, { { 46, 3 }, { 52, 70 } }, { 46, 52 } },          // two
        { 4, {}, {} },                                         // the same program again
        { 26, { { 230, 3 } }, { 230 } },                       // the last step: the step pattern follows
    };

    for (const auto& k : cases)
    {
        sections.clear();
        auto& s = makeSection (k.section);
        ASSERT_TRUE (flush());
        resetCounts (s);

        for (auto [id, v] : k.changes)
            setValue (id, v == value (id) ? v + 1 : v);

        s.refreshAllControls();
        ASSERT_TRUE (flush());

        auto expected = k.repainted;

        // The step pattern draws as many steps as the last step says.
        if (std::find (expected.begin(), expected.end(), 230) != expected.end())
            expected.push_back (ParameterTable::idSteps);

        auto got = repaintedIds (s);
        std::sort (expected.begin(), expected.end());
        std::sort (got.begin(), got.end());
        EXPECT_EQ (got, expected) << "section " << k.section;

        const auto [kept, redrawn] = keptAndRedrawn (s);
        EXPECT_EQ (repaintScopeDifferences (kept, redrawn), 0) << "section " << k.section;
    }
}

TEST_F (SectionRepaintScopeTest, AValueShownInBetweenIsRedrawnWhenTheProgramBringsTheOldOneBack)
{
    openWindow();
    auto& s = makeSection (4);
    const int first = value (47) == 20 ? 21 : 20;

    setValue (47, first);
    s.refreshAllControls();
    ASSERT_TRUE (flush());

    // A single edit shows another value...
    setValue (47, first + 40);
    s.refreshParameter (47);
    ASSERT_TRUE (flush());

    // ...and the next program has the first one again.
    resetCounts (s);
    setValue (47, first);
    s.refreshAllControls();
    ASSERT_TRUE (flush());

    EXPECT_EQ (repaintedIds (s), std::vector<int> { 47 });
    const auto [kept, redrawn] = keptAndRedrawn (s);
    EXPECT_EQ (repaintScopeDifferences (kept, redrawn), 0);
}

TEST_F (SectionRepaintScopeTest, AnOscillatorTypeThatChangesWhatShowsRedrawsTheWholeSection)
{
    openWindow();
    auto& s = makeSection (7);
    ASSERT_TRUE (flush());

    const auto shownRows = [&]
    {
        std::vector<int> shown;
        for (auto* c : s.controls)
            shown.push_back (table().visible[(size_t) c->parameterId].get());
        return shown;
    };

    // A type whose controls differ from the current one's.
    const auto before = shownRows();
    const int oldType = value (28);
    int newType = -1;

    for (int type = 1; type <= 127 && newType < 0; ++type)
    {
        setValue (28, type);
        if (shownRows() != before)
            newType = type;
    }

    setValue (28, oldType);
    ASSERT_GT (newType, 0) << "no type changes what the oscillator shows";

    resetCounts (s);
    setValue (28, newType);
    s.refreshAllControls();
    ASSERT_TRUE (flush());

    for (auto* c : s.controls)
    {
        if (table().visible[(size_t) c->parameterId].get() != 0)
        {
            EXPECT_GT (c->paintCount, 0) << "control " << c->parameterId;
        }
    }

    const auto [kept, redrawn] = keptAndRedrawn (s);
    EXPECT_EQ (repaintScopeDifferences (kept, redrawn), 0);
}

} // namespace karvex

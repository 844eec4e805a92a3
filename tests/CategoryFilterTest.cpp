// The library's category filter and its labels.
#include "librarian/CatContainer.h"
#include "WidgetTestSupport.h"

#include "plugin/KarvexAudioProcessor.h"

#include <gtest/gtest.h>

using karvex::CatContainer;
using karvex::SimpleLabel;
using namespace widget_test;

namespace
{
// Keeps the reports in arrival order, so a test can compare the whole sequence and would notice a
// doubled or missing report.
struct Chosen : karvex::CatListener
{
    void categoryChosen (int category) override   { chosen.push_back (category); }
    std::vector<int> chosen;
};

// The tests share one processor, built once for the suite, while each test builds its own filter
// on it.
class CategoryFilter : public ::testing::Test
{
protected:
    static void SetUpTestSuite()      { processor = new karvex::KarvexAudioProcessor(); }
    // The processor goes first and the settings folder after it, so the folder is not pulled away
    // from a live processor.
    static void TearDownTestSuite()   { delete processor; processor = nullptr; karvex::getSettingsFolder().deleteRecursively(); }

    // The shared processor outlives the test, so a model variant set in one test would otherwise
    // carry over into the next.
    void TearDown() override          { processor->model.parameterTable.modelVariant = 0; }

    /** A press and a release on button i, then the change message. */
    void click (CatContainer& filter, int i, int upX = 50, int upY = 9)
    {
        auto& button = filter.getButton (i);
        widget_test::click (button, 50, 9, upX, upY);
        // A ChangeBroadcaster delivers its message later, from the message loop. Dispatching here
        // makes the listeners run before click returns.
        button.dispatchPendingMessages();
    }

    static inline karvex::KarvexAudioProcessor* processor = nullptr;
};
} // namespace

TEST_F (CategoryFilter, EachButtonReportsItsIndex)
{
    CatContainer filter (processor);
    filter.layoutButtons();
    Chosen first, second;
    filter.addListener (&first);
    filter.addListener (&second);
    // Added a second time on purpose: the three clicks below must still reach this listener once
    // each.
    filter.addListener (&first);

    click (filter, 8);
    click (filter, 0);
    click (filter, 3);
    EXPECT_EQ (first.chosen, (std::vector<int> { 8, 0, 3 }));
    EXPECT_EQ (second.chosen, first.chosen);

    // Released outside its button: nothing.
    click (filter, 5, 50, 40);
    // A button is 100 by 18, so (50, 40) lies below it and (120, 9) to its right.
    click (filter, 5, 120, 9);
    EXPECT_EQ (first.chosen.size(), 3u);

    // Another broadcaster is not a button.
    juce::ChangeBroadcaster other;
    filter.changeListenerCallback (&other);
    EXPECT_EQ (first.chosen.size(), 3u);
}

TEST_F (CategoryFilter, CaptionsAreTakenWhenTheFilterIsBuilt)
{
    const struct { int variant; const char* captions[9]; } cases[] =
    {
        { 0, { "-----", "LEAD", "BASS", "BRASS", "STRINGS", "PIANO", "KEY", "SE/VOC", "All" } },
        { 1, { "-----", "LEAD", "BASS", "PAD/AIRY", "BELL/DY", "MOTION", "SE/VOC", "MISC", "All" } },
    };

    for (const auto& c : cases)
    {
        processor->model.parameterTable.modelVariant = (juce::uint8) c.variant;
        CatContainer filter (processor);

        for (int i = 0; i < 9; ++i)
            EXPECT_EQ (filter.getButton (i).caption, c.captions[i]) << "model " << c.variant << ", button " << i;

        // Switches to the other model, 0 to 1 or 1 to 0, while the filter exists. Button 3 differs
        // between the two, "BRASS" against "PAD/AIRY", so a caption looked up afresh would fail
        // here.
        processor->model.parameterTable.modelVariant = (juce::uint8) (1 - c.variant);
        EXPECT_EQ (filter.getButton (3).caption, c.captions[3]);
    }
}

TEST_F (CategoryFilter, ButtonsAndLabelsSitInFourColumns)
{
    CatContainer filter (processor);
    filter.setBounds (400, 140, 440, 380);
    filter.layoutButtons();

    for (int i = 0; i < 9; ++i)
    {
        // Button 5 is in column 1 of row 1, at (110, 46); button 8 starts the third row at (0,
        // 92).
        const juce::Rectangle<int> button ((i % 4) * 110, (i / 4) * 46, 100, 18);
        EXPECT_EQ (filter.getButton (i).getBounds(), button) << i;
        EXPECT_EQ (filter.getCountLabel (i).getBounds(), juce::Rectangle<int> (button.getX(), button.getY() + 22, 100, 22)) << i;
        EXPECT_TRUE (filter.getButton (i).isVisible());
    }

    EXPECT_EQ (filter.getButton (8).getPosition(), juce::Point<int> (0, 92));
    EXPECT_FALSE (filter.keyPressed (juce::KeyPress ('a')));

    const auto picture = render (filter);
    // The last label starts at 92 + 22 = 114 and ends at 136, so from 140 down there is just
    // background.
    EXPECT_TRUE (regionIs (picture, { 0, 140, 440, 240 }, juce::Colour (0xff373535)));
}

TEST_F (CategoryFilter, ACountBelowOneShowsNothing)
{
    SimpleLabel label (12.0f, juce::Colour (0xff373535), juce::Font::plain, juce::Justification::centred);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 100, 20));

    const auto blank = solid (100, 20, juce::Colour (0xff373535));

    for (const int n : { 0, -3 })
    {
        label.setNumber (n);
        EXPECT_TRUE (label.getText().isEmpty());
        EXPECT_TRUE (regionMatches (render (label), { 0, 0, 100, 20 }, blank, {}, 0));
    }

    label.setNumber (12);
    EXPECT_EQ (label.getText(), "12");
    // Shows that the comparison does notice drawn text, without which the blank checks above would
    // prove little.
    EXPECT_FALSE (regionMatches (render (label), { 0, 0, 100, 20 }, blank, {}, 0));
}

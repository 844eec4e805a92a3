// The program page: how the scroll bar is laid out and how far it scrolls,
// which sections a scroll hides, the magnified section over its shades, the
// size and zoom it keeps in the settings, which section a model change
// reaches, and what the page draws around its sections.
#include "support/ControlRepaintLog.h"
#include "SectionTestBed.h"

#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ZysResor.h"

using namespace karvex;
using widget_test::mouseAt;

namespace
{
class EditorPanelTest : public SectionTestBed
{
protected:
    void TearDown() override
    {
        page.reset();
        SectionTestBed::TearDown();
    }

    /** A page in the stand-in main component below the bar, at a size and a
        scale, scrolled to 0 as the window leaves it when opened. */
    EditorPanel& makePage (int width = 1000, int height = 630, float scale = 1.0f)
    {
        page = std::make_unique<EditorPanel> (processor.get());
        main.addAndMakeVisible (*page);
        page->setBounds (0, 100, width, height);
        page->setScale (scale);
        moveBar (0);
        return *page;
    }

    /** The bar set to a value and its change message delivered. */
    void moveBar (int value)
    {
        page->scrollBar.setValue (value);
        page->scrollBar.notifyValueChanged();
        page->scrollBar.dispatchPendingMessages();
    }

    GroupClass& section (int id)   { return *page->getSection (id); }

    /** A left press and release on c, and the change messages it sent delivered. */
    static void press (juce::Component& c)
    {
        c.mouseDown (mouseAt (c, 1, 1, juce::ModifierKeys::leftButtonModifier));
        c.mouseUp (mouseAt (c, 1, 1, juce::ModifierKeys::leftButtonModifier));

        if (auto* b = dynamic_cast<juce::ChangeBroadcaster*> (&c))
            b->dispatchPendingMessages();
    }

    /** A click on a section (small enough to be magnified), the animation run to its end. */
    void clickSection (int id)
    {
        press (section (id));
        page->animator.cancelAllAnimations (true);
    }

    void storeZoom (int perMille)   { processor->model.setSettingInt (SettingsBlock::editPageZoom, perMille); }

    juce::uint8 settingByte (int i)
    {
        return static_cast<const juce::uint8*> (processor->model.settings.getBytes().getData())[i];
    }

    juce::Array<int> visibleSections()
    {
        juce::Array<int> ids;
        for (int id = 1; id <= 27; ++id)
            if (section (id).isVisible())
                ids.add (id);
        return ids;
    }

    std::unique_ptr<EditorPanel> page;
};

//==============================================================================
TEST_F (EditorPanelTest, BuildsAllSectionsAtTheirPlacesWithSectionZeroHiddenAndTheOverlaysParked)
{
    processor->ParameterControlIndex.resize (300);
    auto& p = makePage();

    EXPECT_EQ (processor->ParameterControlIndex.size(), 256);
    EXPECT_EQ (p.getSection (0), nullptr);
    EXPECT_EQ (p.getSection (28), nullptr);
    EXPECT_EQ (p.scrollBar.getTooltip(), "Use keys F1, F2, F3 and F4 to shift to the left");
    EXPECT_TRUE (p.isOpaque());

    // Section 0 is the page's child but never shows: the bar shows its own.
    const GroupClass* zero = nullptr;
    for (auto* child : p.getChildren())
        if (auto* s = dynamic_cast<GroupClass*> (child); s != nullptr && s->sectionId == 0)
            zero = s;

    ASSERT_NE (zero, nullptr);
    EXPECT_FALSE (zero->isVisible());
    EXPECT_EQ (zero->getX(), -20000);

    for (int id = 1; id <= 27; ++id)
    {
        EXPECT_EQ (section (id).getBounds(), sectionPlace (id)) << id;
        EXPECT_TRUE (section (id).isVisible()) << id;
        EXPECT_EQ (section (id).getParentComponent(), &p) << id;
    }

    for (auto* overlay : { &p.snapshotHolder, &p.leftShade, &p.rightShade, &p.topShade, &p.bottomShade, &p.targetShade })
    {
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_EQ (overlay->getBounds(), GroupImg::parkedBounds());
    }

    EXPECT_EQ (p.zoomGrip.getBounds(), juce::Rectangle<int> (950, 616, 50, 14));
    EXPECT_EQ (p.zoomGrip.baseWidth, 1000);
    EXPECT_EQ (p.zoomGrip.baseHeight, 630);
}

TEST_F (EditorPanelTest, TheBarFollowsTheWidthAndHidesWhereTheWholeStripFits)
{
    struct Case { int width; bool shown; int maximum; int step; };
    const Case cases[] { { 1000, true, 3186, 1 }, { 4116, true, 70, 1 }, { 4117, false, 1150, 200 }, { 5000, false, 1150, 200 } };

    for (const auto& c : cases)
    {
        page = std::make_unique<EditorPanel> (processor.get());
        EXPECT_EQ (page->scrollStep, 200);
        page->setBounds (0, 100, c.width, 630);

        EXPECT_EQ (page->scrollBar.isVisible(), c.shown) << c.width;
        EXPECT_EQ (page->scrollBar.maximum, c.maximum) << c.width;
        EXPECT_EQ (page->scrollStep, c.step) << c.width;
        EXPECT_EQ (page->scrollBar.getBounds(), juce::Rectangle<int> (0, 616, c.width - 52, 14)) << c.width;
    }
}

TEST_F (EditorPanelTest, TheBarsEndReachesTheEffectsAtFullSizeButNotAtHalfSizeWhereTheViewButtonsDo)
{
    makePage (1000, 630, 1.0f);
    moveBar (3186);
    EXPECT_EQ (section (7).unscaledBounds.getX(), 10 - 3186);
    EXPECT_EQ (section (25).getRight(), 740);

    page->setScale (0.5f);
    moveBar (0);
    moveBar (page->scrollBar.maximum);
    EXPECT_EQ (page->scrollBar.maximum, 3186);
    EXPECT_EQ (section (7).unscaledBounds.getX(), 10 - 1593);
    EXPECT_EQ (section (25).getX(), (3326 - 1593) / 2);   // its right part lies beyond the page

    page->scrollToSection (25);
    EXPECT_EQ (section (7).unscaledBounds.getX(), 10 - 3326);
    EXPECT_EQ (section (25).getX(), 0);
    EXPECT_EQ (section (26).getX(), 0);
}

TEST_F (EditorPanelTest, AViewHidesTheSectionsLeftOfTheEdgeAndLeavesTheBarWhereItWas)
{
    makePage (1000, 630, 1.0f);
    moveBar (100);

    page->scrollToSection (25);
    EXPECT_EQ (visibleSections(), juce::Array<int> ({ 25, 26 }));
    EXPECT_EQ (section (25).getPosition(), juce::Point<int> (0, 2));
    EXPECT_EQ (section (26).getPosition(), juce::Point<int> (0, 288));
    EXPECT_FALSE (section (27).shown);
    EXPECT_EQ (section (27).getRight(), -1);   // bounds still follow the strip while hidden
    EXPECT_EQ (page->scrollBar.value, 100);

    // The next movement of the bar scrolls from the bar's own value.
    page->scrollBar.stepValue (1);
    page->scrollBar.dispatchPendingMessages();
    EXPECT_EQ (section (7).unscaledBounds.getX(), 10 - 101);
    EXPECT_TRUE (section (7).isVisible());

    // At half size the vocoder ends exactly at the edge after truncation, and stays.
    page->setScale (0.5f);
    page->scrollToSection (25);
    EXPECT_EQ (section (27).getRight(), 0);
    EXPECT_TRUE (section (27).isVisible());
    EXPECT_TRUE (section (27).shown);
    EXPECT_FALSE (section (24).isVisible());

    // Sections beyond the right edge stay shown, clipped by the page.
    page->scrollToSection (7);
    EXPECT_TRUE (section (25).isVisible());
}

TEST_F (EditorPanelTest, MagnifiesOnlyBelowTheThresholdAndOneSectionAtATime)
{
    struct Case { int storedZoom; bool magnifies; };
    const Case cases[] { { 990, false }, { 980, false }, { 979, true }, { 500, true } };

    for (const auto& c : cases)
    {
        makePage (1000, 630, 0.5f);
        storeZoom (c.storedZoom);
        page->scrollToSection (25);
        clickSection (25);

        EXPECT_EQ (processor->model.magnifyActive, c.magnifies) << c.storedZoom;
        EXPECT_EQ (page->leftShade.isVisible(), c.magnifies) << c.storedZoom;
        EXPECT_EQ (section (25).sectionScale, c.magnifies ? 1.0f : 0.5f) << c.storedZoom;
    }

    // A second request while one is magnified changes nothing.
    const auto before = section (25).getBounds();
    clickSection (26);
    EXPECT_EQ (section (26).sectionScale, 0.5f);
    EXPECT_EQ (section (25).getBounds(), before);
    EXPECT_EQ (page->magnifiedSection, 25);
}

TEST_F (EditorPanelTest, TheMagnifiedSectionLiesCentredBetweenFourShades)
{
    struct Case { int width, height, id; juce::Rectangle<int> left, right, top, bottom, target; };
    const Case cases[] {
        { 1000, 630, 25, { 0, 0, 200, 630 }, { 800, 0, 200, 630 }, { 200, 0, 600, 172 }, { 200, 457, 600, 173 }, { 200, 172, 600, 285 } },
        // Taller than the page: at y 0, top and bottom shades of no height.
        { 1000, 400, 27, { 0, 0, 220, 400 }, { 780, 0, 220, 400 }, { 220, 0, 560, 0 }, { 220, 572, 560, 0 }, { 220, 0, 560, 572 } },
    };

    for (const auto& c : cases)
    {
        makePage (c.width, c.height, 0.5f);
        page->scrollToSection (c.id);
        const auto placeBefore = section (c.id).getBounds();
        clickSection (c.id);

        EXPECT_EQ (page->leftShade.getBounds(), c.left) << c.id;
        EXPECT_EQ (page->rightShade.getBounds(), c.right) << c.id;
        EXPECT_EQ (page->topShade.getBounds(), c.top) << c.id;
        EXPECT_EQ (page->bottomShade.getBounds(), c.bottom) << c.id;
        EXPECT_EQ (page->targetShade.getBounds(), c.target) << c.id;
        EXPECT_EQ (section (c.id).getBounds(), c.target) << c.id;

        // The strip under the shades looks as it was: the snapshot at the section's old place.
        EXPECT_EQ (page->snapshotHolder.getBounds(), placeBefore) << c.id;
        EXPECT_EQ (page->snapshotHolder.getSnapshot().getBounds().getWidth(), placeBefore.getWidth()) << c.id;

        // The target shade goes away by its own timer; the click shades stay.
        EXPECT_TRUE (page->targetShade.isVisible());
        page->targetShade.timerCallback();
        EXPECT_FALSE (page->targetShade.isVisible());
        EXPECT_TRUE (page->leftShade.isVisible());
    }
}

// A page resized while a section is magnified lays the view out as a
// magnifying at the new size does: the section centred, the shades around it
// over the whole page, the panel's background covering it, the section in
// front of the zoom grip; the view stays open.
TEST_F (EditorPanelTest, AResizedPageLaysTheMagnifiedSectionOutAsMagnifyingAtThatSizeDoes)
{
    struct Case { int fromWidth, toWidth; bool midMove; };
    const Case cases[] { { 1000, 1400, false }, { 2000, 1000, false }, { 1000, 454, false }, { 1000, 1600, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fromWidth) + " to " + juce::String (c.toWidth) + (c.midMove ? ", mid-move" : ""));

        // Where magnifying at the new size puts everything.
        makePage (c.toWidth, 630, 0.5f);
        clickSection (2);
        const juce::Rectangle<int> expected[] { page->leftShade.getBounds(), page->rightShade.getBounds(),
                                                page->topShade.getBounds(), page->bottomShade.getBounds(),
                                                section (2).getBounds() };

        makePage (c.fromWidth, 630, 0.5f);
        press (section (2));

        if (! c.midMove)
            page->animator.cancelAllAnimations (true);

        page->setSize (c.toWidth, 630);

        EXPECT_TRUE (processor->model.magnifyActive);
        EXPECT_FALSE (page->animator.isAnimating());
        const juce::Rectangle<int> placed[] { page->leftShade.getBounds(), page->rightShade.getBounds(),
                                              page->topShade.getBounds(), page->bottomShade.getBounds(),
                                              section (2).getBounds() };

        for (size_t i = 0; i < std::size (placed); ++i)
            EXPECT_EQ (placed[i], expected[i]) << i;

        const auto& ground = processor->model.getSkin().panelBackground;
        EXPECT_EQ (ground.getBounds(), page->getLocalBounds());
        EXPECT_GT (page->getIndexOfChildComponent (&section (2)), page->getIndexOfChildComponent (&page->zoomGrip));
        EXPECT_GT (page->getIndexOfChildComponent (&section (2)), page->getIndexOfChildComponent (&page->scrollBar));
    }
}

TEST_F (EditorPanelTest, OnlyTheClickShadesAndAChangeOfScaleCloseTheMagnifiedSection)
{
    auto magnified = [this]
    {
        makePage (1000, 630, 0.5f);
        page->scrollToSection (25);
        clickSection (25);
        EXPECT_TRUE (processor->model.magnifyActive);
    };

    auto expectClosed = [this] (const char* what)
    {
        EXPECT_FALSE (processor->model.magnifyActive) << what;
        EXPECT_EQ (section (25).getBounds(), juce::Rectangle<int> (0, 1, 300, 142)) << what;
        EXPECT_EQ (section (25).sectionScale, 0.5f) << what;

        for (auto* overlay : { &page->snapshotHolder, &page->leftShade, &page->rightShade, &page->topShade, &page->bottomShade })
        {
            EXPECT_FALSE (overlay->isVisible()) << what;
            EXPECT_EQ (overlay->getBounds(), GroupImg::parkedBounds()) << what;
        }
    };

    magnified();
    press (page->targetShade);
    press (page->snapshotHolder);
    press (page->zoomGrip);
    EXPECT_TRUE (processor->model.magnifyActive);

    for (auto shade : { &EditorPanel::leftShade, &EditorPanel::rightShade, &EditorPanel::topShade, &EditorPanel::bottomShade })
    {
        magnified();
        press ((*page).*shade);
        expectClosed ("shade");
    }

    magnified();
    page->setScale (0.5f);
    expectClosed ("setScale");

    // While the section still moves, nothing closes it.
    makePage (1000, 630, 0.5f);
    page->scrollToSection (25);
    press (section (25));
    ASSERT_TRUE (page->animator.isAnimating());
    press (page->leftShade);
    EXPECT_TRUE (processor->model.magnifyActive);
    page->animator.cancelAllAnimations (true);
    press (page->leftShade);
    expectClosed ("after the animation");
}

TEST_F (EditorPanelTest, TheShadesDarkenThePageAroundTheMagnifiedSection)
{
    makePage (1000, 630, 0.5f);
    const auto before = widget_test::render (*page);
    clickSection (2);
    page->targetShade.timerCallback();
    const auto after = widget_test::render (*page);

    // Left of the section (x below 130) the page is darker; the section itself is not shaded.
    for (auto [x, y] : { std::pair { 60, 40 }, { 20, 300 }, { 900, 20 } })
        EXPECT_LT (after.getPixelAt (x, y).getBrightness(), before.getPixelAt (x, y).getBrightness() - 0.1f) << x << "," << y;

    const auto* control = section (2).getControlFor (58);
    ASSERT_NE (control, nullptr);
    const auto inSection = section (2).getPosition() + control->getBounds().getCentre();
    const auto fullSize = widget_test::render (section (2));
    EXPECT_EQ (after.getPixelAt (inSection.x, inSection.y), fullSize.getPixelAt (control->getBounds().getCentreX(), control->getBounds().getCentreY()));
}

TEST_F (EditorPanelTest, ANewPageHasNothingMagnified)
{
    makePage (1000, 630, 0.5f);
    clickSection (7);
    ASSERT_TRUE (processor->model.magnifyActive);

    page.reset();
    EXPECT_FALSE (processor->model.magnifyActive);

    makePage (1000, 630, 0.5f);
    clickSection (7);
    EXPECT_TRUE (processor->model.magnifyActive);
    EXPECT_EQ (page->magnifiedSection, 7);
}

TEST_F (EditorPanelTest, KeepsItsSizeAndZoomInTheSettings)
{
    makePage (1000, 630, 1.0f);
    const juce::uint8 expected[] { 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x02, 0x76 };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (settingByte (36 + i), expected[i]) << i;

    page->setSize (99, 300);
    EXPECT_EQ (processor->model.getSettingInt (SettingsBlock::editPageWidth), 1000);
    EXPECT_EQ (processor->model.getSettingInt (SettingsBlock::editPageHeight), 630);

    page->setScale (0.75f);
    EXPECT_EQ (processor->model.getSettingInt (SettingsBlock::editPageZoom), 750);
    EXPECT_EQ (settingByte (31), 0xEE);
    EXPECT_EQ (settingByte (30), 0x02);

    storeZoom (50);
    EXPECT_FLOAT_EQ (processor->model.getEditorScale(), 1.5f);

    page->setViewSize (1200, 500);
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 100, 1200, 500));
    EXPECT_EQ (processor->model.getSettingInt (SettingsBlock::editPageHeight), 500);
}

TEST_F (EditorPanelTest, AModelChangeReachesTheOneSectionThatHoldsTheParameter)
{
    makePage();

    test::ControlRepaintLog refreshes;

    for (int id = 1; id <= 27; ++id)
        refreshes.watch (section (id), juce::String (id));

    auto takeCalls = [&refreshes] { return refreshes.take(); };
    ASSERT_EQ (table().section[58], 2);
    page->refreshParameter (58);
    EXPECT_EQ (takeCalls(), juce::StringArray ("2: 58"));

    int sectionZeroId = -1;
    for (int id = 0; id < ParameterTable::numProgramParameters && sectionZeroId < 0; ++id)
        if (table().section[(size_t) id] == 0)
            sectionZeroId = id;

    ASSERT_GE (sectionZeroId, 0);

    for (int id : { sectionZeroId, 5000, 2000, -1 })
    {
        page->refreshParameter (id);
        EXPECT_TRUE (takeCalls().isEmpty()) << id;
    }

    // Nothing has been drawn yet: a new program repaints every control.
    page->refreshAllControls();
    const auto all = takeCalls();
    EXPECT_EQ (all.size(), 27);
    for (int id = 1; id <= 27; ++id)
        EXPECT_TRUE (all.contains (juce::String (id) + ": every control")) << id;
}

TEST_F (EditorPanelTest, DrawsTheWindowsBackgroundBehindItTheTimbreTitlesAndTheWhiteLines)
{
    for (float scale : { 1.0f, 0.5f })
    {
        makePage (1000, 630, scale);
        page->setTopLeftPosition (390, 100);   // as beside the bank list

        ScopedPanelTextLog log;
        juce::Image image (juce::Image::ARGB, 1000, 630, true);
        {
            juce::Graphics g (image);
            page->paint (g);
        }

        const int h20 = (int) (20.0f * scale);
        const auto* a = log.find ("TIMBRE A");
        const auto* b = log.find ("TIMBRE B");
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (a->box, juce::Rectangle<int> ((int) (50 * scale), 0, 400, h20)) << scale;
        EXPECT_EQ (b->box, juce::Rectangle<int> ((int) (50 * scale), (int) (288 * scale), 400, h20)) << scale;

        // Left of the strip (x below 10) only the background and the lines' absence show.
        EXPECT_TRUE (widget_test::regionMatches (image, { 0, 30, 9, 200 }, skin().getMainBackground(), { 390, 130 })) << scale;

        const int right = section (25).getRight();
        const int vocoder = section (27).getX();
        for (int y : { 0, (int) (576 * scale) })
        {
            EXPECT_TRUE (widget_test::regionIs (image, { 10, y, juce::jmin (1000, right) - 10, 1 }, juce::Colours::white)) << scale << " " << y;
            EXPECT_NE (image.getPixelAt (right, y), juce::Colour (juce::Colours::white)) << scale;
        }

        const int middle = (int) (288 * scale);
        EXPECT_TRUE (widget_test::regionIs (image, { 10, middle, juce::jmin (1000, vocoder - 10) - 10, 1 }, juce::Colours::white));
        EXPECT_NE (image.getPixelAt (9, middle), juce::Colour (juce::Colours::white));
    }
}

TEST_F (EditorPanelTest, TheLinesEndWhereTheEffectsAndTheVocoderEnd)
{
    makePage (1000, 630, 1.0f);
    page->scrollToSection (25);   // effects at x 0-599, the vocoder left of the edge

    juce::Image image (juce::Image::ARGB, 1000, 630, true);
    {
        juce::Graphics g (image);
        page->paint (g);
    }

    for (int y : { 0, 576 })
    {
        EXPECT_TRUE (widget_test::regionIs (image, { 10, y, 590, 1 }, juce::Colours::white)) << y;
        EXPECT_NE (image.getPixelAt (600, y), juce::Colour (juce::Colours::white)) << y;
    }

    for (int x : { 10, 300, 599 })
        EXPECT_NE (image.getPixelAt (x, 288), juce::Colour (juce::Colours::white)) << x;
}

TEST_F (EditorPanelTest, WhileMagnifiedThePageAndTheSectionDrawThePanelBackground)
{
    makePage (1000, 630, 0.5f);
    clickSection (7);
    ASSERT_EQ (skin().panelBackground.getBounds(), juce::Rectangle<int> (0, 0, 1000, 630));

    juce::Image image (juce::Image::ARGB, 1000, 630, true);
    {
        juce::Graphics g (image);
        page->paint (g);
    }

    EXPECT_TRUE (widget_test::regionMatches (image, { 0, 30, 9, 200 }, skin().panelBackground, { 0, 30 }));
}

} // namespace

#include "ui/panels/EditorPanel.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/PanelText.h"
#include "ui/panels/SectionPlaces.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace
{
    int t (float v) noexcept   { return (int) v; }

    constexpr int parameterControlIndexSize = 256;
}

EditorPanel::EditorPanel (KarvexAudioProcessor* owner)
    : processor (owner)
{
    auto& model = processor->model;

    // A window closed with a section magnified leaves nothing magnified in the next one.
    model.magnifyActive = false;

    processor->ParameterControlIndex.resize (parameterControlIndexSize);

    addChildComponent (scrollBar);
    scrollBar.setTooltip ("Use keys F1, F2, F3 and F4 to shift to the left");
    scrollBar.addChangeListener (this);

    addAndMakeVisible (zoomGrip);

    // Not kept as a picture of its own: the sections keep theirs, and one of
    // the whole page would add a page-sized copy to every scroll step.
    setOpaque (true);

    for (int id = 0; id < numSections; ++id)
    {
        auto* section = ownedSections.add (new GroupClass (processor, id, this));
        addAndMakeVisible (section);
        sections[(size_t) id] = section;
        const auto place = sectionPlace (id);
        section->setUnscaledBounds (place.getX(), place.getY(), place.getWidth(), place.getHeight());
        section->addChangeListener (this);
    }

    sections[0]->hideOffscreen();

    for (auto* overlay : { &snapshotHolder, &leftShade, &rightShade, &topShade, &bottomShade, &targetShade })
        addChildComponent (overlay);

    for (auto* shade : clickShades())
        shade->addChangeListener (this);
}

EditorPanel::~EditorPanel()
{
    animator.cancelAllAnimations (false);

    for (auto* shade : clickShades())
        shade->removeChangeListener (this);

    for (auto* section : sections)
        if (section != nullptr)
            section->removeChangeListener (this);

    scrollBar.removeChangeListener (this);

    // Nothing stays magnified for a window that no longer shows it.
    processor->model.magnifyActive = false;
}

GroupClass* EditorPanel::getSection (int id) const noexcept
{
    return (id >= firstSection && id <= lastSection) ? sections[(size_t) id] : nullptr;
}

//==============================================================================
void EditorPanel::scrollTo (int offset)
{
    // A view chosen while a section is shown magnified (a view button, F1-F4)
    // puts the section back first: placed on the strip it would keep its
    // full size over the others, under the shades.
    if (processor->model.magnifyActive)
    {
        animator.cancelAllAnimations (false);
        closeMagnifiedSection();
    }

    for (int id = firstSection; id <= lastSection; ++id)
    {
        const auto place = sectionPlace (id);
        sections[(size_t) id]->moveTo (place.getX() - offset, place.getY(), place.getWidth(), place.getHeight());
    }

    // The strip's lines move with the sections; the scroll bar and the zoom
    // grip below it stay as they are.
    repaint (getLocalBounds().withTrimmedBottom (scrollBar.isVisible() ? scrollBar.getHeight() : 0));
    scrollSettle.startTimer (scrollSettleMs);
}

void EditorPanel::ScrollSettle::timerCallback()
{
    stopTimer();

    for (int id = firstSection; id <= lastSection; ++id)
        panel.sections[(size_t) id]->settleAfterMove();
}

void EditorPanel::scrollToSection (int id)
{
    if (id >= firstSection && id <= lastSection)
        scrollTo (sectionX (id));
}

void EditorPanel::scrollToValue (int value)
{
    scrollTo (t (processor->model.getEditorScale() * (float) (scrollStep * value)));
}

void EditorPanel::repaintShownSections()
{
    for (int id = firstSection; id <= lastSection; ++id)
        if (auto* section = sections[(size_t) id]; section->isVisible())
            section->repaintWithControls();

    repaint();
}

void EditorPanel::repaintSections()
{
    sectionsDrawnAt = getPosition();

    for (int id = firstSection; id <= lastSection; ++id)
        sections[(size_t) id]->repaintWithControls();
}

//==============================================================================
void EditorPanel::setScaleWhileDragging (float newScale)
{
    for (int id = firstSection; id <= lastSection; ++id)
        sections[(size_t) id]->setDrawnStraight (true);

    applyScale (newScale);
}

void EditorPanel::setScale (float newScale)
{
    for (int id = firstSection; id <= lastSection; ++id)
        sections[(size_t) id]->setDrawnStraight (false);

    applyScale (newScale);
}

void EditorPanel::applyScale (float newScale)
{
    closeMagnifiedSection();
    scale = newScale;
    processor->model.setSettingInt (SettingsBlock::editPageZoom, t (newScale * 1000.0f));

    for (int id = firstSection; id <= lastSection; ++id)
        sections[(size_t) id]->setScale (newScale);

    layoutScrollBar();
    zoomGrip.toFront (false);
}

void EditorPanel::setViewSize (int width, int height)
{
    repaintSections();
    setSize (width, height);
}

void EditorPanel::layoutScrollBar()
{
    const int v = t ((float) stripWidth - (float) getWidth());
    const juce::Rectangle<int> place (0, getHeight() - HorScrollClass::barHeight,
                                      getWidth() - barRoomRight, HorScrollClass::barHeight);

    if (v < 10)
    {
        scrollBar.setBounds (place);
        scrollBar.setVisible (false);
        return;
    }

    scrollBar.maximum = v + 60;
    scrollBar.repaint();
    scrollBar.setBounds (place);
    scrollStep = 1;
    scrollBar.toFront (false);
    scrollBar.setVisible (true);
}

void EditorPanel::layoutScrollBarAndCorner()
{
    layoutScrollBar();
    zoomGrip.toFront (false);
    zoomGrip.setBounds (getWidth() - CorButton::fieldWidth, getHeight() - CorButton::fieldHeight,
                        CorButton::fieldWidth, CorButton::fieldHeight);
    zoomGrip.setVisible (true);
    zoomGrip.baseWidth = getWidth();
    zoomGrip.baseHeight = getHeight();
}

void EditorPanel::resized()
{
    layoutScrollBarAndCorner();

    // Read back as the panel's height when the window opens again.
    if (getWidth() >= 100)
    {
        processor->model.setSettingInt (SettingsBlock::editPageWidth, getWidth());
        processor->model.setSettingInt (SettingsBlock::editPageHeight, getHeight());
    }

    if (processor->model.magnifyActive)
    {
        placeMagnifiedSection();
        return;
    }

    // A new size alone leaves every section's picture as it was (the resize
    // itself draws what the panel newly shows); a new place does not.
    if (sectionsDrawnAt != getPosition())
        repaintSections();
}

//==============================================================================
void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &zoomGrip)
        return;

    if (source == &scrollBar)
    {
        scrollToValue (scrollBar.value);
        return;
    }

    for (int id = firstSection; id <= lastSection; ++id)
        if (source == sections[(size_t) id])
        {
            if (! processor->model.magnifyActive)
                magnifySection (id);

            return;
        }

    for (auto* shade : clickShades())
        if (source == shade)
        {
            closeMagnifiedSection();
            return;
        }
}

void EditorPanel::magnifySection (int id)
{
    auto& model = processor->model;
    auto* section = getSection (id);

    if (section == nullptr || model.magnifyActive
        || (double) model.getEditorScale() > magnifyThreshold || animator.isAnimating())
        return;

    const int W = getWidth(), H = getHeight();

    model.buildPanelBackground (W, H);
    model.magnifyActive = true;
    magnifiedSection = id;
    repaintShownSections();

    // The strip looks unchanged under the shades while the section moves away.
    const auto snapshot = section->createComponentSnapshot (section->getLocalBounds(), true, 1.0f);
    snapshotHolder.showSnapshot (section->getBounds(), snapshot);

    section->setScale (1.0f);
    const auto target = placeShadesAround (*section);

    for (auto* shade : clickShades())
        shade->show (0);

    targetShade.show (magnifyMs);

    section->toFront (false);
    animator.animateComponent (section, target, 1.0f, magnifyMs, false, 1.0, 1.0);
}

juce::Rectangle<int> EditorPanel::placeShadesAround (const GroupClass& section)
{
    const int W = getWidth(), H = getHeight();
    const int w = section.getWidth(), h = section.getHeight();
    const int gx = juce::jmax (0, (W - w) / 2);
    const int gy = juce::jmax (0, (H - h) / 2);

    leftShade.setBounds (0, 0, gx, H);
    rightShade.setBounds (gx + w, 0, W - gx - w, H);
    topShade.setBounds (gx, 0, w, gy);
    bottomShade.setBounds (gx, gy + h, w, H - gy - h);

    targetShade.setBounds (gx, gy, w, h);
    return { gx, gy, w, h };
}

void EditorPanel::placeMagnifiedSection()
{
    auto* section = getSection (magnifiedSection);

    if (section == nullptr)
        return;

    // A resize in the middle of the move ends it where it was going.
    animator.cancelAnimation (section, true);

    // The page's newly shown part is shaded and lies over the background
    // like the rest, as a section magnified at this size would show it.
    auto& skin = processor->model.getSkin();

    if (skin.panelBackground.getWidth() != getWidth() || skin.panelBackground.getHeight() != getHeight())
    {
        processor->model.buildPanelBackground (getWidth(), getHeight());
        repaintShownSections();
    }

    section->setBounds (placeShadesAround (*section));

    // A target shade whose fade ended stays parked.
    if (! targetShade.isShown())
        targetShade.setBounds (GroupImg::parkedBounds());

    // In front of the scroll bar and the zoom grip the layout brought forward.
    section->toFront (false);
}

void EditorPanel::closeMagnifiedSection()
{
    auto& model = processor->model;

    if (animator.isAnimating() || ! model.magnifyActive)
        return;

    model.magnifyActive = false;
    snapshotHolder.hide();

    // The target's shade goes too: a close within its fade would leave it
    // over the strip until its timer.
    for (auto* shade : clickShades())
        shade->hide();

    targetShade.hide();
    magnifiedSection = 0;
    setScale (model.getEditorScale());
    repaintShownSections();
}

//==============================================================================
void EditorPanel::refreshParameter (int id)
{
    if (id < 0 || id >= ParameterTable::numRows)
        return;

    if (auto* section = getSection (processor->model.parameterTable.section[(size_t) id]))
        section->refreshParameter (id);
}

void EditorPanel::refreshAllControls()
{
    for (int id = firstSection; id <= lastSection; ++id)
        sections[(size_t) id]->refreshAllControls();
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    const auto* skin = processor->model.skin.get();

    // Black under whatever the background leaves uncovered or shows through.
    const bool covered = skin != nullptr && ! processor->model.magnifyActive && skin->mainBackgroundCovers (getBounds());

    if (! covered)
        g.fillAll (juce::Colours::black);

    g.setOpacity (1.0f);

    if (skin != nullptr)
    {
        if (processor->model.magnifyActive)
            g.drawImageAt (skin->panelBackground, 0, 0);
        else
            g.drawImageAt (skin->getMainBackground(), -getX(), -getY());
    }

    const float s = sections[7]->sectionScale;
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::bold));
    drawPanelText (g, "TIMBRE A", { t (50.0f * s), 0, 400, t (20.0f * s) }, juce::Justification::topLeft, true);
    drawPanelText (g, "TIMBRE B", { t (50.0f * s), t (288.0f * s), 400, t (20.0f * s) }, juce::Justification::topLeft, true);

    g.setColour (juce::Colours::white);
    const int effectsRight = sections[25]->getRight();
    const int vocoderLeft = sections[27]->getX();
    g.drawHorizontalLine (0, 10.0f, (float) effectsRight);
    g.drawHorizontalLine (t (576.0f * s), 10.0f, (float) effectsRight);
    g.drawHorizontalLine (t (288.0f * s), 10.0f, (float) (vocoderLeft - 10));
}

} // namespace karvex

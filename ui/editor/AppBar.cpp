/*
 * Builds the bar's buttons, labels, display and section panel at fixed places, and fills the
 * display from the processor's parameter table. Two tables of captions and ids drive the
 * construction, and a running x position lays the row out from left to right. Later changes come
 * in through the refresh and repaint methods, which read the current values afresh. The processor
 * may be null: the display is then not filled, and neither logo nor skin background is drawn.
 */
#include "ui/editor/AppBar.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace
{
    const juce::Colour barsColour { 0xff111111 };
    const juce::Colour labelBorder { 0xff9f9f9f };

    // A null tooltip means that the button gets none from the table.
    struct ButtonSpec
    {
        const char* caption;
        int id;
        const char* tooltip;
    };

    // The menu buttons in bar order; the WRITE tooltip is made with the model name.
    constexpr ButtonSpec menuSpecs[] = {
        { "BANKS", AppBar::banksId, "Show Program Banks  ( F6 )" },
        { "FILE", AppBar::fileId, nullptr },
        { "EDIT", AppBar::editId, nullptr },
        { "MIDI", AppBar::midiId, "MIDI Settings  ( F7 )" },
        { "SEND", AppBar::sendId, "Transmit Current Program" },
        { "RECV", AppBar::recvId, "Receive Current Program" },
        { "WRITE", AppBar::writeId, nullptr },
        { "KEYS", AppBar::keysId, "Show Mouse Piano" },
        { "MODEL", AppBar::modelId, "Change Vespiral Model" },
    };

    // The section buttons in bar order, each naming the section it scrolls to.
    constexpr std::pair<const char*, int> sectionSpecs[] = {
        { "OSCILLATORS", 7 }, { "FILTER/AMP", 4 }, { "EG-1/EG-2", 2 }, { "LFO", 5 },
        { "VIRTUAL PAR", 24 }, { "VOCODER", 27 }, { "ARP/FX", 25 },
    };

    const juce::String modelName { "Vespiral" };

    // An index outside the list gives an empty string, so values from the parameter table can be
    // passed in unchecked.
    juce::String pick (std::initializer_list<const char*> names, int index)
    {
        if (index < 0 || index >= (int) names.size())
            return {};

        return names.begin()[index];
    }
}

//==============================================================================
AppSetBarBut::AppSetBarBut()
{
    setSize (size, size);
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (barsColour);

    // Each bar is 3 high and starts 6 below the last, which leaves gaps of 3. Nothing else is
    // filled, so the parent shows through.
    for (int y : { 4, 10, 16 })
        g.fillRect (4, y, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // No test that the release lies inside: releasing anywhere opens the manager.
    lastAction = clickedAction;
    // Sent after lastAction is set, because a listener reads the action from the button.
    sendChangeMessage();
}

//==============================================================================
AppBar::AppBar (int /*height*/, KarvexAudioProcessor* owner)
    : processor (owner),
      display (owner, true),
      sectionPanel (owner, 0, this)
{
    addAndMakeVisible (presetManagerButton);
    presetManagerButton.setTooltip ("Preset Manager  ( F5 )");
    presetManagerButton.setTopLeftPosition (0, 0);

    // Kept by the skin store too, so a window opened again decodes nothing.
    if (processor != nullptr)
    {
        auto& skin = processor->model.getSkin();

        // Only the first bar to use this skin loads the picture; later ones share it, as copying a
        // juce::Image copies a reference and not the pixels.
        if (skin.logo.isNull())
            skin.logo = SkinPictures::load (SkinPicture::logo);

        logo = skin.logo;
    }

    // The section-0 panel at its unscaled place, scale 1.
    sectionPanel.setUnscaledBounds (280, 24, 560, 84);
    sectionPanel.setScale (1.0f);
    sectionPanel.shown = true;
    addAndMakeVisible (sectionPanel);

    for (const auto& spec : menuSpecs)
    {
        // The array owns the button. It is added hidden and made visible in the layout loop below,
        // once it has its bounds.
        auto* b = menuButtons.add (new ZysBut (spec.caption, spec.id));
        addChildComponent (b);

        if (spec.id == writeId)
            b->setTooltip ("Write to " + modelName + "  (" + "Ctrl+" + " W)");
        else if (spec.tooltip != nullptr)
            b->setTooltip (spec.tooltip);

        // The position is noted by id, so the four indices follow when the table is reordered. As
        // it stands, FILE is 1, EDIT 2, SEND 4 and MODEL 8; an id missing from the table would
        // leave its index at -1.
        const int index = menuButtons.size() - 1;

        switch (spec.id)
        {
            case fileId:  fileButtonIndex = index;  break;
            case editId:  editButtonIndex = index;  break;
            case sendId:  sendButtonIndex = index;  break;
            case modelId: modelButtonIndex = index; break;
            default: break;
        }
    }

    // The id carries the section number, not the place in the bar: OSCILLATORS, first in the row,
    // is 2007 and FILTER/AMP is 2004. Subtracting firstSectionButtonId gives the section back.
    for (const auto& [caption, section] : sectionSpecs)
        addChildComponent (sectionButtons.add (new ZysBut (caption, firstSectionButtonId + section)));

    addChildComponent (viewButton);

    display.setScaledBounds (20, 26, 1.0f);
    addAndMakeVisible (display);
    display.setAlwaysOnTop (true);

    // Nine buttons at a pitch of 60 start at 40, so x is 580 after the loop and VIEW takes that
    // place. Another entry in menuSpecs moves VIEW, the channel label and the section buttons 60
    // to the right.
    int x = menuButtonX;

    for (auto* b : menuButtons)
    {
        b->setButtonBounds (x, buttonY, menuButtonWidth, buttonHeight, true);
        b->fontHeight = (float) captionHeight;
        b->setVisible (true);
        x += menuButtonPitch;
    }

    viewButton.setButtonBounds (x, buttonY, menuButtonWidth, buttonHeight, true);
    viewButton.fontHeight = (float) captionHeight;
    viewButton.setVisible (true);

    channelLabel.setTextAndFont ("Channel: 1", "Arial", 12.0f);
    channelLabel.setFill (juce::Colour (0xff000000), labelBorder);
    channelLabel.setBounds (x + 68, buttonY, 70, buttonHeight);
    addAndMakeVisible (channelLabel);

    // The label starts at 648, so the section buttons begin at 726, 8 past its right edge. Seven
    // of 80 end at 1286, beyond the 1024 set below, so the last three show only once the bar is
    // made wider.
    x = channelLabel.getX() + 78;

    for (auto* b : sectionButtons)
    {
        b->setButtonBounds (x, buttonY, sectionButtonWidth, buttonHeight, true);
        b->fontHeight = (float) captionHeight;
        b->setVisible (true);
        x += sectionButtonWidth;
    }

    // Only the size is set here; the position stays what it was.
    setBounds (getX(), getY(), 1024, barHeight);
}

AppBar::~AppBar()
{
    // The owned buttons go before the members they sit beside.
    removeAllChildren();
    sectionButtons.clear();
    menuButtons.clear();
}

// The order of the names in these three lists is the mapping: type 3 gives TAPE, TREM and EP.A. A
// new type needs its name at the matching place.
juce::String AppBar::revDelayText (int type)  { return pick ({ "HALL", "ROOM", "PLAT", "TAPE", "MODD", "BPMD" }, type); }
juce::String AppBar::modFxText (int type)     { return pick ({ "FLAN", "CHOR", "UVIB", "TREM", "PHAS", "ROTR" }, type); }
juce::String AppBar::preFxText (int type)     { return pick ({ "DIST", "DEC", "RMOD", "EP.A", "GT.A", "TONE" }, type); }

void AppBar::repaintVolume()
{
    // The section panel may have no such control, hence the test; the same holds for pan.
    if (sectionPanel.volumeControl != nullptr)
        sectionPanel.volumeControl->repaint();
}

void AppBar::repaintPan()
{
    if (sectionPanel.panControl != nullptr)
        sectionPanel.panControl->repaint();
}

void AppBar::showEffectTypes()
{
    refreshDisplay();
    sectionPanel.refreshAllControls();
}

bool AppBar::displayShows (int id) noexcept
{
    // The first test takes every id below idCategory, and the others are single parameters. A
    // parameter newly shown by refreshDisplay() has to be added here too, or this keeps answering
    // false for it.
    return (id >= 0 && id < ParameterTable::idCategory) || id == ParameterTable::idCategory
        || id == ParameterTable::idRevDelayType || id == ParameterTable::idModFxType
        || id == ParameterTable::idPreFxType || id == ParameterTable::idArpSwitch || id == ParameterTable::idTempo;
}

void AppBar::refreshDisplay()
{
    if (processor != nullptr)
    {
        const auto& table = processor->model.parameterTable;
        // The id is used directly as an index, with no range check, so only ids the table holds
        // may be passed.
        auto value = [&table] (int id) { return table.value[(size_t) id].get(); };
        const int category = value (ParameterTable::idCategory);

        // All fields are handed over together, so one changed parameter rewrites the whole
        // display. The arpeggiator field is empty at 0 and "ARP" above it; a tempo of 120 reads
        // "120 BPM".
        display.setDisplay (value (ParameterTable::idProgramNumber), category, table.getProgramName(),
                            table.getCategoryName (category),
                            revDelayText (value (ParameterTable::idRevDelayType)),
                            modFxText (value (ParameterTable::idModFxType)),
                            preFxText (value (ParameterTable::idPreFxType)),
                            value (ParameterTable::idArpSwitch) > 0 ? "ARP" : "",
                            juce::String (value (ParameterTable::idTempo)) + " BPM");
    }
}

void AppBar::paint (juce::Graphics& g)
{
    // Black stays visible where there is no skin background or where the picture does not reach.
    // The picture is shifted back by the bar's own position, so it lines up with the window.
    g.fillAll (juce::Colours::black);

    // The piece of the window's background under the bar, 1:1.
    if (processor != nullptr)
        if (auto& skin = processor->model.skin; skin != nullptr && skin->getMainBackground().isValid())
            g.drawImageAt (skin->getMainBackground(), -getX(), -getY());

    // The whole logo is stretched to 200 x 67 whatever its own size, and it follows the section
    // panel's right edge.
    if (logo.isValid())
        g.drawImage (logo, sectionPanel.getRight() + 20, logoY, logoWidth, logoHeight,
                     0, 0, logo.getWidth(), logo.getHeight());
}

} // namespace karvex

/*
 * Lets the user choose the type of one oscillator, given by its parameter id. The constructor
 * fills the list in type order, so a row index serves as type number, as jump target and as the
 * value compared with the parameter table. Row clicks, OK and OFF meet in applyType, which hands
 * the type to the processor; the category buttons only move the lit row and the scroll position.
 * Without a processor the list stays empty and nothing is applied.
 */
#include "ui/editor/OscSelect.h"

#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

namespace
{
    constexpr int firstModelTypes = 128, secondModelTypes = 139;
}

OscSelect::OscSelect (KarvexAudioProcessor* owner, int parameterId)
    : processor (owner), typeList (owner), oscParameterId (parameterId), oscTitle (titleFor (parameterId))
{
    setBufferedToImage (true);

    addAndMakeVisible (okButton);
    addAndMakeVisible (offButton);

    for (auto& b : categoryButtons)
        addAndMakeVisible (b);

    addAndMakeVisible (typeList);
    typeList.addListener (this);
    typeList.setColumnWidths ({ 50, 140, 100, 0 });
    typeList.rowHeight = rowHeight;
    typeList.fontHeight = 14;
    typeList.columnCount = 2;
    typeList.setDefaultColours();
    typeList.scrollBarWidth = 32;

    for (auto* b : { &okButton, &offButton, &categoryButtons[0], &categoryButtons[1],
                     &categoryButtons[2], &categoryButtons[3] })
    {
        b->setButtonBounds (0, 0, 70, 18, true);
        b->addListener (this);
    }

    // The names follow the table's model, as every value text does.
    const int variant = modelVariant();
    const int count = variant == 1 ? secondModelTypes : firstModelTypes;

    if (processor != nullptr)
    {
        const auto& table = processor->model.parameterTable;

        for (int t = 0; t < count; ++t)
            typeList.items.add (variant == 1 ? table.getOscTypeNameTalvi (t) : table.getOscTypeName (t));
    }

    typeList.rowCount = typeList.items.size();
}

OscSelect::~OscSelect()
{
    removeAllChildren();
}

juce::String OscSelect::titleFor (int parameterId)
{
    switch (parameterId)
    {
        case 28:  return "Timbre A OSC 1";
        case 33:  return "Timbre A OSC 2";
        case 38:  return "Timbre A OSC 3";
        case 108: return "Timbre B OSC 1";
        case 113: return "Timbre B OSC 2";
        case 118: return "Timbre B OSC 3";
        default:  return {};
    }
}

int OscSelect::categoryTarget (int category, int variant)
{
    // The last entry is the last row of each list (127 of 128 types, 138 of 139), so these tables
    // and the type counts above must change together.
    static constexpr int firstModel[] = { 1, 33, 93, 127 };
    static constexpr int secondModel[] = { 1, 33, 73, 138 };

    if (category < 0 || category > 3)
        return 0;

    return variant == 1 ? secondModel[category] : firstModel[category];
}

int OscSelect::modelVariant() const
{
    // The list and the jumps both follow the table's model flag: the model
    // menu switches it at once, before the restart it asks for, and a jump
    // taken from the other model would land on another list's rows.
    return processor != nullptr && processor->model.parameterTable.modelVariant.get() == 1 ? 1 : 0;
}

void OscSelect::setLayout (int x, int y, int width, int height)
{
    // The division drops a partial row: at height 600, 460 / 26 gives 17 rows, or 442 pixels. OFF
    // and OK are placed from this height, so they stay near the foot of the list.
    const int listHeight = (height - 140) / rowHeight * rowHeight;
    typeList.setBounds (listX, listY, listWidth, juce::jmax (0, listHeight));
    typeList.setVisible (true);

    offButton.setButtonBounds (582, listHeight + 56, 70, 18, true);
    okButton.setButtonBounds (582, listHeight + 84, 70, 18, true);

    for (int i = 0; i < (int) categoryButtons.size(); ++i)
        categoryButtons[(size_t) i].setButtonBounds (listX + 80 * i, 70, 70, 18, true);

    // A changed size makes JUCE call resized(), which comes back here; the second pass sets the
    // same bounds, so resized() is not called again and the recursion ends.
    setBounds (x, y, width, height);
}

void OscSelect::resized()
{
    setLayout (getX(), getY(), getWidth(), getHeight());
}

void OscSelect::applyType (int type)
{
    if (processor != nullptr)
        static_cast<Cable_Listener*> (processor)->parameterChanged (oscParameterId, type);
}

void OscSelect::listChanged (ZysList* list)
{
    if (list == &typeList)
        applyType (typeList.selectedItem);
}

void OscSelect::buttonClicked (ZysBut* button, int)
{
    // All the buttons carry the same id, so they are told apart by address.
    if (button == &okButton)
    {
        // OK takes the row the list shows lit: a category jump lights a row
        // without applying it, and leaving with another type than the one
        // shown chosen would be a silent surprise. A row already applied by
        // its click is not sent again.
        const int lit = typeList.selectedRow;

        if (juce::isPositiveAndBelow (lit, typeList.rowCount) && processor != nullptr
            && processor->model.parameterTable.value[(size_t) oscParameterId].get() != lit)
            applyType (lit);

        // The message is delivered later from the message loop, so the owner can delete the dialog
        // without doing so inside this button's callback.
        sendChangeMessage();
        return;
    }

    if (button == &offButton)
    {
        applyType (0);
        sendChangeMessage();
        return;
    }

    for (int i = 0; i < (int) categoryButtons.size(); ++i)
    {
        if (button != &categoryButtons[(size_t) i])
            continue;

        const int rows = typeList.rowCount;
        const int target = categoryTarget (i, modelVariant());
        // The top row is held back so that the list ends with a full page: with 128 rows and 17 in
        // view, target 127 scrolls to 111, while 33 stays 33. A list shorter than the page starts
        // at row 0.
        const int first = juce::jmax (0, juce::jmin (target, rows - 1, rows - typeList.getHeight() / rowHeight));

        // Setting the fields does not go through applyType, so the oscillator keeps its type until
        // OK or a click on a row.
        typeList.selectedRow = target;
        typeList.selectedItem = target;
        typeList.firstVisibleRow = first;
        typeList.scrollPosition = first;
        typeList.repaint();
        return;
    }
}

void OscSelect::mouseDown (const juce::MouseEvent& e)
{
    // A press passed on from a child names that child here and must not close the dialog.
    if (e.eventComponent == this)
        sendChangeMessage();
}

void OscSelect::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xdd000000));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
    g.drawText ("Select Oscillator Type: ", typeList.getX(), typeList.getY() - 80, 300, 20,
                juce::Justification::left, true);
    g.drawText (oscTitle, typeList.getX(), typeList.getY() - 60, 300, 20, juce::Justification::left, true);
}

} // namespace karvex

/*
 * Builds the program-bank view, lays it out and paints the surroundings of its grid. A click on a
 * category pad is handled here by filtering the grid, while the menu buttons and the switch only
 * set changeCode and send a change message for a listener to act on. Child positions come from
 * layoutForHeight, not from resizing, so it must run before the view is shown and after each
 * height change. Painting reads the grid's and pads' bounds back, so captions and frame follow
 * that layout.
 */
#include "librarian/BankComp.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

BankComp::BankComp (KarvexAudioProcessor* owner)
    : processor (owner), grid (owner)
{
    frameTop = SkinPictures::load (SkinPicture::bankFrameTop);
    frameBottom = SkinPictures::load (SkinPicture::bankFrameBottom);
    frameLeft = SkinPictures::load (SkinPicture::bankFrameLeft);
    frameRight = SkinPictures::load (SkinPicture::bankFrameRight);

    for (auto* b : { &fileButton, &midiButton, &presetsButton, &okButton })
    {
        // Children are added hidden; the second loop shows three of these buttons, and okButton
        // stays invisible.
        addChildComponent (*b);
        b->addListener (this);
    }

    // The switch is kept in step with the model by the main window; nothing shows it.
    addChildComponent (useLoadedDataSwitch);
    useLoadedDataSwitch.addChangeListener (this);

    addChildComponent (grid);
    grid.setColumnWidths ({ 50, 140, 100, 0 });
    grid.setRowHeight (rowHeight);
    grid.setDefaultColours();
    grid.scrollBarWidth = 32;
    grid.setRowFilter (0, 0);
    grid.setVisible (true);

    okButton.setButtonBounds (0, 0, 70, 16, true);

    for (auto* b : { &fileButton, &midiButton, &presetsButton })
    {
        b->setButtonBounds (0, 0, 70, 16, true);
        b->setVisible (true);
        b->fontHeight = 11.0f;
    }

    for (int i = 0; i < categoryCount; ++i)
        addAndMakeVisible (categoryButtons.add (new ZysBut ({}, 0)));

    // The captions follow the model of this moment.
    const auto& table = processor->model.parameterTable;
    // Both pictures are loaded once and shared by the pads, as copies of a juce::Image refer to
    // the same pixels.
    const auto padOn = SkinPictures::load (SkinPicture::categoryPadOn);
    const auto padOff = SkinPictures::load (SkinPicture::categoryPadOff);

    for (int i = 0; i < categoryCount; ++i)
    {
        auto* pad = categoryButtons[i];
        pad->addListener (this);
        pad->caption = table.getCategoryName (i);
        pad->imageToggleStyle = true;
        pad->onImage = padOn;
        pad->offImage = padOff;
        pad->setButtonBounds (0, 0, padWidth, padHeight, true);
        pad->setVisible (true);
    }
}

BankComp::~BankComp()
{
    categoryButtons.clear();
}

void BankComp::buttonClicked (ZysBut* button, int)
{
    // indexOf gives -1 for a button that is not a pad, which leads on to the menu buttons below.
    const int pad = categoryButtons.indexOf (button);

    if (pad >= 0)
    {
        grid.setRowFilter (1, pad);

        for (int i = 0; i < categoryButtons.size(); ++i)
        {
            auto* b = categoryButtons[i];
            const bool on = i == pad;

            // The clicked pad is set even when already on, so a second click cannot leave the row
            // without a lit pad. The others are touched only if they are lit.
            if (on || b->toggleState != on)
                b->setToggleState (on);
        }

        return;
    }

    if (button == &fileButton)
        changeCode = bankFileMenuRequested;
    else if (button == &midiButton)
        changeCode = transferMenuRequested;
    else if (button == &presetsButton)
        changeCode = factoryRestoreRequested;
    else
        return;

    // The code must be set before this call. JUCE delivers change messages later and merges
    // pending ones, so a listener reads the latest code.
    sendChangeMessage();
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &useLoadedDataSwitch)
        return;

    changeCode = useLoadedDataToggled;
    sendChangeMessage();
}

void BankComp::layoutForHeight (int h)
{
    ++layouts;

    fileButton.setPosition (20, 4);
    midiButton.setPosition (98, 4);
    presetsButton.setPosition (176, 4);

    useLoadedDataSwitch.setTopLeftPosition (264, 76);

    for (int i = 0; i < categoryButtons.size(); ++i)
        categoryButtons[i]->setPosition (buttonOrigin.x + padPitch * i, buttonOrigin.y + 40);

    // Integer division keeps whole rows: a height of 600 leaves 470, which gives 13 rows or 442
    // pixels. Heights below 130 give an empty grid, not a negative one.
    grid.setBounds (gridX, gridY, gridWidth, juce::jmax (0, (h - 130) / rowHeight) * rowHeight);

    setBounds (0, 100, viewWidth, h);
    repaint();
}

void BankComp::paint (juce::Graphics& g)
{
    const auto& background = processor->model.getSkin().getMainBackground();

    if (background.isValid())
        g.drawImage (background, 0, 0, getWidth(), getHeight(), getX(), getY(), getWidth(), getHeight());

    g.setColour (juce::Colours::black);
    g.setFont (11.0f);

    if (! categoryButtons.isEmpty())
    {
        const auto first = categoryButtons[0]->getBounds();

        for (int i = 0; i < categoryButtons.size(); ++i)
        {
            const auto b = categoryButtons[i]->getBounds();
            // The box reaches 50 pixels past the pad on both sides, which centres the caption on
            // it: a pad from 20 to 48 gets a box from -30 to 98, with both centres at 34.
            g.drawText (categoryButtons[i]->caption, b.getX() - 50, first.getY() - 18, first.getWidth() + 100, 16,
                        juce::Justification::centred, true);
        }
    }

    const int gx = grid.getX(), gy = grid.getY(), gh = grid.getHeight();

    g.setColour (juce::Colour (0xff090909));
    g.fillRoundedRectangle ((float) (gx - 13), (float) (gy - 13), 310.0f, (float) (gh + 28), 7.5f);

    g.setColour (juce::Colours::black);
    auto draw = [&g] (const juce::Image& image, int x, int y, int w, int hh)
    {
        // A grid without rows makes the side strips -14 high, and they are skipped here.
        if (image.isValid() && w > 0 && hh > 0)
            g.drawImage (image, x, y, w, hh, 0, 0, image.getWidth(), image.getHeight());
    };

    draw (frameTop, gx - 7, gy - 7, 297, 15);
    draw (frameBottom, gx - 7, gy + gh - 8, 297, 15);
    draw (frameLeft, gx - 7, gy + 8, 7, gh - 14);
    // The right strip ends at gx + 290, the sum of the column widths 50, 140 and 100 set in the
    // constructor; changing those widths means moving the frame too.
    draw (frameRight, gx + 283, gy + 8, 7, gh - 14);
}

} // namespace karvex

#include "librarian/Lib_Manager_Win.h"

#include "librarian/LibraryManagerLink.h"
#include "librarian/Plugin_Bank.h"
#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

Lib_Manager_Comp::Lib_Manager_Comp (KarvexAudioProcessor* p)
    : processor (p)
{
    auto* presetBankButton = pageButtons.add (new LibBut ("PRESET BANK", presetBankButtonId, 12.0f));
    auto* libraryButton = pageButtons.add (new LibBut ("LIBRARY", libraryButtonId, 12.0f));

    for (auto* b : pageButtons)
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    libraryButton->setVisible (false);

    windowTools = std::make_unique<WinMovCan>();
    addAndMakeVisible (*windowTools);

    setSize (500, 620);

    presetBankButton->getListeners().callLastFirst ([presetBankButton] (LibButListener& l)
    {
        l.libButClicked (presetBankButton, presetBankButtonId);
    });

    keyStrip = std::make_unique<ManagerKeyStrip> (keySourceId);
    keyStrip->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (*keyStrip);
    keyStrip->addListener (this);
    keyStrip->backgroundColour = juce::Colour (0x000a0a0a);
    keyStrip->textColour = juce::Colour (0xffffffff);
    keyStrip->setBounds (100, 4, 200, 20);

    helpLabel = makeHelpLabel();
    addAndMakeVisible (*helpLabel);
    resized();
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    pageButtons.clear();
    helpLabel.reset();
    presetBankPage.reset();
    keyStrip.reset();
    windowTools.reset();
}

void Lib_Manager_Comp::showPresetBankPage()
{
    pageTitle = "PRESET BANK";

    if (presetBankPage == nullptr)
    {
        presetBankPage = std::make_unique<Plugin_Bank> (processor);
        addAndMakeVisible (*presetBankPage);
        presetBankPage->getButton (Plugin_Bank::doneIndex)->addListener (this);
    }

    auto& cell = processor->model.currentHostProgram;

    if (cell.get() < 0)
        cell = 0;

    presetBankPage->presetList->setSelectedRow (cell.get());
    presetBankPage->setVisible (true);
    resized();
    repaint();
}

void Lib_Manager_Comp::showLibraryPage()
{
    // The library page is not part of the window yet; its button stays hidden.
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();

    if (windowTools != nullptr)
        windowTools->setBounds (w - 20, 6, 18, 22);

    if (presetBankPage != nullptr && presetBankPage->isVisible())
        presetBankPage->setBounds (0, 50, w, h - 92);

    if (pageButtons.size() == 2)
    {
        pageButtons[0]->setBounds (20, 20, 100, 34);
        pageButtons[1]->setBounds (130, 20, 100, 34);
        pageButtons[0]->repaint();
        pageButtons[1]->repaint();
    }

    if (helpLabel != nullptr)
        helpLabel->setBounds (w - 400, h - 30, 400, 24);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, w, 20);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawText ("Vespiral : " + pageTitle, 0, 4, w, 20, juce::Justification::centred, true);
}

void Lib_Manager_Comp::requestClose()
{
    if (windowTools != nullptr)
        windowTools->reportZone (WinToolZone::Close);
}

void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    if (id == doneId)
        requestClose();
    else if (id == libraryButtonId)
        showLibraryPage();
    else if (id == presetBankButtonId)
        showPresetBankPage();
}

void Lib_Manager_Comp::libButEntered (LibBut* button, int)
{
    if (helpLabel != nullptr)
        helpLabel->setText (button->helpText, juce::dontSendNotification);
}

void Lib_Manager_Comp::libButExited (LibBut*, int)
{
    if (helpLabel != nullptr)
        helpLabel->setText ({}, juce::dontSendNotification);
}

bool Lib_Manager_Comp::keyCommand (int, int keyCode, bool, bool, bool, bool)
{
    if ((keyCode & 0xff) != escapeCode)
        return false;

    requestClose();
    return true;
}

void Lib_Manager_Comp::keyPlayMouseDown (int x, int y)
{
    grabPoint = { x, y };
    moving = true;
}

void Lib_Manager_Comp::keyPlayMouseDrag (int x, int y)
{
    dragPoint = { x, y };
    moveWindow();
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < 22 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    grabPoint = e.getPosition();
    moving = e.y < 20;
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (! moving)
        return;

    dragPoint = e.getPosition();
    moveWindow();
}

void Lib_Manager_Comp::moveWindow()
{
    if (ownerWindow == nullptr)
        return;

    const auto b = ownerWindow->getWindowBounds();
    ownerWindow->setWindowBounds (b + (dragPoint - grabPoint));
}

//==============================================================================
Lib_Manager_Win::Lib_Manager_Win (KarvexAudioProcessor* processor, bool onDesktop)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, onDesktop)
{
    setTitleBarHeight (0);
    setUsingNativeTitleBar (false);
    manager = new Lib_Manager_Comp (processor);
    setContentOwned (manager, true);
    manager->ownerWindow = this;
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes first, with its pages; then the main window's link.
    clearContentComponent();
    manager = nullptr;
}

void Lib_Manager_Win::centreOnDisplay (int width, int height)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        centreWithSize (width, height);
    else
        setSize (width, height);
}

void Lib_Manager_Win::showSetCurrentBox()
{
    calls.add ("showSetCurrentBox");

    if (manager->presetBankPage != nullptr && manager->presetBankPage->isVisible())
        manager->presetBankPage->showSetCurrentBox();
}

void Lib_Manager_Win::setSelectedRow (int row)
{
    calls.add ("setSelectedRow " + juce::String (row));

    if (manager->presetBankPage != nullptr)
        manager->presetBankPage->presetList->setSelectedRow (row);
}

void Lib_Manager_Win::stepSelection (int delta)
{
    if (manager->presetBankPage == nullptr || ! manager->presetBankPage->isVisible())
        return;

    auto& list = *manager->presetBankPage->presetList;
    list.selectRowAndNotify (list.selectedRow + delta);
}

} // namespace karvex

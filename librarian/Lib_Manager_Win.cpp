#include "librarian/Lib_Manager_Win.h"

#include "librarian/LibClass.h"
#include "librarian/LibraryManagerLink.h"
#include "librarian/Plugin_Bank.h"
#include "librarian/TextPrompts.h"
#include "librarian/WindowFrame.h"
#include "plugin/KarvexAudioProcessor.h"

#include <utility>

namespace karvex
{

Lib_Manager_Comp::Lib_Manager_Comp (KarvexAudioProcessor* p)
    : processor (p)
{
    auto* presetBankButton = pageButtons.add (new LibBut ("PRESET BANK", presetBankButtonId, 12.0f));
    pageButtons.add (new LibBut ("LIBRARY", libraryButtonId, 12.0f));

    for (auto* b : pageButtons)
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    // Both page buttons are shown: each page is a press away.

    windowTools = std::make_unique<WinMovCan>();
    addAndMakeVisible (*windowTools);

    setSize (500, 620);

    presetBankButton->getListeners().callLastFirst ([presetBankButton] (LibButListener& l)
    {
        l.libButClicked (presetBankButton, presetBankButtonId);
    });

    keyStrip = std::make_unique<KeyPlayClass> (&processor->model, keySourceId);
    keyStrip->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (*keyStrip);
    keyStrip->addListener (this);
    keyStrip->backgroundColour = 0x000a0a0a;
    keyStrip->textColour = 0xffffffff;
    keyStrip->setBounds (100, 4, 200, 20);

    // First in the focus order: a window or page that takes the focus without
    // a child of its own asking for it hands it to the strip.
    keyStrip->setExplicitFocusOrder (1);
    addMouseListener (&keysBackAfterClick, true);

    helpLabel = makeHelpLabel();
    addAndMakeVisible (*helpLabel);
    resized();
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    removeMouseListener (&keysBackAfterClick);
    pageButtons.clear();
    libraryPage.reset();    // writes the default library
    helpLabel.reset();
    presetBankPage.reset();
    keyStrip.reset();
    windowTools.reset();
}

namespace
{
void park (juce::Component* page)
{
    if (page != nullptr)
    {
        page->setBounds (-1000, -1000, 20, 20);
        page->setVisible (false);
    }
}
}

void Lib_Manager_Comp::showPresetBankPage()
{
    park (libraryPage.get());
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
    park (presetBankPage.get());
    pageTitle = "LIBRARY";

    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass> (processor);
        addAndMakeVisible (*libraryPage);
        libraryPage->getButton (LibClass::doneButton).addListener (this);
        libraryPage->loadDefaultLibrary();
    }

    libraryPage->setVisible (true);
    resized();
    repaint();
}

bool Lib_Manager_Comp::keyPressed (const juce::KeyPress& key)
{
    // From the strip itself it has had them already.
    if (keyStrip == nullptr || keyStrip->hasKeyboardFocus (false))
        return false;

    return keyStrip->keyPressed (key);
}

bool Lib_Manager_Comp::keyStateChanged (bool isKeyDown)
{
    if (keyStrip == nullptr || keyStrip->hasKeyboardFocus (false))
        return false;

    return keyStrip->keyStateChanged (isKeyDown);
}

void Lib_Manager_Comp::KeysBackAfterClick::mouseUp (const juce::MouseEvent& e)
{
    auto* clicked = e.originalComponent;
    auto* strip = manager.keyStrip.get();

    if (strip == nullptr || ! strip->isShowing())
        return;

    if (clicked != nullptr
        && (dynamic_cast<juce::TextEditor*> (clicked) != nullptr
            || clicked->findParentComponentOfClass<juce::TextEditor>() != nullptr))
        return;

    // A menu the click opened has the keys in its own window: leave them there.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused->getTopLevelComponent() != strip->getTopLevelComponent())
        return;

    strip->grabKeyboardFocus();
}

bool Lib_Manager_Comp::isShowingLibraryPage() const noexcept
{
    return libraryPage != nullptr && libraryPage->isVisible();
}

bool Lib_Manager_Comp::isShowingPresetBankPage() const noexcept
{
    return presetBankPage != nullptr && presetBankPage->isVisible();
}

bool Lib_Manager_Comp::boxInFront() const noexcept
{
    auto shown = [] (const juce::Component* box) { return box != nullptr && box->isVisible(); };

    if (isShowingPresetBankPage())
        return shown (presetBankPage->setCurrentBox.get()) || shown (presetBankPage->prompt.get());

    if (isShowingLibraryPage())
        return shown (libraryPage->prompt.get());

    return false;
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();

    if (windowTools != nullptr)
        windowTools->setBounds (w - 20, 6, 18, 22);

    if (isShowingLibraryPage())
        libraryPage->setBounds (0, 50, w, h - 92);

    if (isShowingPresetBankPage())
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

    // The window itself takes no keys: given the focus, it passes it on to
    // the content's key strip, which uses them.
    setWantsKeyboardFocus (false);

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
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        setSize (width, height);
        return;
    }

    {
        const juce::ScopedValueSetter<bool> ours (asking, true);
        centreWithSize (width, height);
    }

    placeAsked = getPosition();
    expectAnswerFor (*placeAsked);
}

void Lib_Manager_Win::expectAnswerFor (juce::Point<int> place)
{
    // Enough for every step of a drag by the title strip that a busy window
    // manager has yet to answer; the oldest go first.
    constexpr int placesKept = 64;

    if (placesAwaitingAnswer.size() >= placesKept)
        placesAwaitingAnswer.remove (0);

    placesAwaitingAnswer.add (place);
    awaitingPlacement = true;

    // JUCE takes the window to be where it asked for it until the window
    // system says otherwise.
    knownPosition = getPosition();
}

void Lib_Manager_Win::askForPlace (juce::Point<int> place)
{
    placeAsked = place;

    {
        const juce::ScopedValueSetter<bool> ours (asking, true);
        setBounds (getBounds().withPosition (place));
    }

    expectAnswerFor (place);
}

juce::Point<int> Lib_Manager_Win::onDisplay (juce::Point<int> place) const
{
    // The frame reaches from the place asked to the window's far corner.
    const juce::Rectangle<int> framed (place.x, place.y, getWidth() + frameOffset.x, getHeight() + frameOffset.y);

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (framed))
        return framed.constrainedWithin (display->userArea).getPosition();

    return place;
}

juce::Rectangle<int> Lib_Manager_Win::getWindowBounds() const
{
    return placeAsked.has_value() ? getBounds().withPosition (*placeAsked) : getBounds();
}

void Lib_Manager_Win::setWindowBounds (juce::Rectangle<int> b)
{
    setSize (b.getWidth(), b.getHeight());
    askForPlace (b.getPosition());
}

void Lib_Manager_Win::moved()
{
    juce::DocumentWindow::moved();
    const auto before = std::exchange (knownPosition, getPosition());

    // While hidden the window manager has let the window go, and what it
    // does with it then says nothing of where it shows it.
    if (asking || ! placeAsked.has_value() || ! isShowing() || getPeer() == nullptr)
        return;

   #if ! JUCE_LINUX
    // Read back where it was put: the place to ask for.
    placeAsked = getPosition();
   #else
    // JUCE reads the place from the window system whenever it hears of a
    // change, and reads it as it is at that moment, whatever changed it. What
    // a request would name to put the frame where it is now:
    frameOffset = offsetInWindowManagerFrame (*getPeer());
    const auto place = getPosition() - frameOffset;

    if (placesAwaitingAnswer.contains (place))
    {
        // The window manager's answer to a request of ours; to an earlier
        // one while the answers to later ones are on their way.
        if (place == placesAwaitingAnswer.getLast())
        {
            placesAwaitingAnswer.clear();
            awaitingPlacement = false;
        }

        return;
    }

    if (place == before)
    {
        // JUCE's window sends the place it last read back as a request of its
        // own, at its first paint and at the first after a few seconds without
        // one. That place is the window's inside the frame, which a window
        // manager like twm takes for the frame's: the window went down by its
        // title bar, which the user never asked for.
        askForPlace (*placeAsked);
        return;
    }

    // Moved by the window manager: by the user, by the frame it put round
    // the window; or while it places the window just mapped (openbox maps it
    // in a frame at the screen's corner and moves it a moment later, twm
    // answers a mapping a border apart from a request). A placement ends in
    // the answer to the window's own request for its place, which the window
    // makes right after the mapping (visibilityChanged): that answer comes
    // last and makes the place right again before the user can move it.
    placeAsked = place;
    placesAwaitingAnswer.clear();
    awaitingPlacement = false;
   #endif
}

void Lib_Manager_Win::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();

    // JUCE's window sends its place once more as it first paints (and again
    // at the first paint after a few seconds without one), taking it from
    // where it last read the window to be. Painted now, right after the
    // mapping, it asks for the place asked, before anything was read back:
    // not for a place the window manager showed it at for a moment while it
    // placed it (openbox's corner, where it would then stay); and the window
    // manager's answer to it is the last word of the placement.
    if (auto* peer = getPeer(); peer != nullptr && isVisible())
    {
        repaint();
        peer->performAnyPendingRepaintsNow();
    }
}

void Lib_Manager_Win::returnToPlaceLeft()
{
    if (! placeAsked.has_value() || isVisible())
        return;

    // A place left on a display that has gone, or half off the screen,
    // comes back whole onto the nearest display.
    const auto place = onDisplay (*placeAsked);

    if (getPosition() != place)
    {
        askForPlace (place);
    }
    else
    {
        // Its mapping asks for that place.
        placeAsked = place;
        expectAnswerFor (place);
    }
}

void Lib_Manager_Win::returnToDesktop()
{
    if (isOnDesktop() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    if (placeAsked.has_value())
    {
        placeAsked = onDisplay (*placeAsked);
        const juce::ScopedValueSetter<bool> ours (asking, true);
        setTopLeftPosition (*placeAsked);
    }

    addToDesktop();
}

void Lib_Manager_Win::showSetCurrentBox()
{
    if (manager->presetBankPage != nullptr && manager->presetBankPage->isVisible())
        manager->presetBankPage->showSetCurrentBox();
}

void Lib_Manager_Win::setSelectedRow (int row)
{
    if (manager->presetBankPage != nullptr)
        manager->presetBankPage->presetList->setSelectedRow (row);
}

void Lib_Manager_Win::stepSelection (int delta)
{
    if (manager->isShowingLibraryPage())
    {
        manager->libraryPage->moveSelection (delta);
        return;
    }

    if (! manager->isShowingPresetBankPage())
        return;

    auto& list = *manager->presetBankPage->presetList;
    list.selectRowAndNotify (list.selectedRow + delta);
}

} // namespace karvex

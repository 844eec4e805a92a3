/*
 * Draws and runs the MIDI settings page that lies over the editor's window, with its port choices,
 * switches and picture of the computer keys. The two port boxes are only painted, so the page
 * tests clicks on them itself, while the child controls report through changeListenerCallback and
 * buttonClicked. Most results leave as a type and a value through sendMidiSetupChanged; the SysEx
 * size goes straight to the model's ports and the computer-keys switch to the settings. Menu
 * answers arrive later, so each callback first checks that the page still exists. The port lists
 * must come in through fillPortLists before a port menu can open, and the model may be null
 * throughout.
 */
#include "ui/editor/MidiSetupPage.h"

#include "model/MidiCntrState.h"
#include "ui/editor/MenuRunner.h"
#include "ui/editor/MidiSyncPanel.h"
#include "ui/editor/OverWindowFit.h"

namespace karvex
{

namespace
{
// The first byte of each value is the alpha: 0xaa is 170 of 255, so about a third of the window
// still shows through the veil.
const juce::Colour veilColour { 0xaa000000 };
const juce::Colour frameFill { 0xdd15222a };
const juce::Colour frameOutline { 0xdd457089 };
const juce::Colour headingColour { 0xfff3f3f3 };
const juce::Colour hintColour { 0xff888888 };
const juce::Colour boxFill { 0xff282626 };
const juce::Colour boxOutline { 0xfffbffff };
const juce::Colour ledOn { 0xffff0000 };
const juce::Colour ledOff { 0xff432d24 };
const juce::Colour keyFill { 0xff7d7d7d };

juce::Font arial (float height)   { return juce::Font ("Arial", height, juce::Font::plain); }
} // namespace

// U lowers and I raises the velocity, O lowers and P raises the octave.
const MIDI_Setup::KeyBox MIDI_Setup::keyBoxes[MIDI_Setup::numKeyBoxes] = {
    { 2, false, "Z", "C" },     { 17, true, "S", "C#" },    { 33, false, "X", "D" },    { 48, true, "D", "D#" },
    { 64, false, "C", "E" },    { 95, false, "V", "F" },    { 110, true, "G", "F#" },   { 126, false, "B", "G" },
    { 141, true, "H", "G#" },   { 157, false, "N", "A" },   { 172, true, "J", "A#" },   { 188, false, "M", "B" },
    { 252, true, "U", "Vel-" }, { 283, true, "I", "Vel+" }, { 314, true, "O", "Oct-" }, { 345, true, "P", "Oct+" }
};

// Controls are made and wired first, then placed by layoutControls, which dereferences nearly all
// of them, and the page gets its size last, so that resized finds both buttons ready to move.
MIDI_Setup::MIDI_Setup (MidiCntrState* modelToUse, BuildVariant buildVariant)
    : model (modelToUse), variant (buildVariant)
{
    helpLabel = std::make_unique<juce::Label> ("glbLabel", buildHelpText());
    helpLabel->setFont (arial (13.0f));
    helpLabel->setJustificationType (juce::Justification::centredLeft);
    helpLabel->setEditable (false);
    helpLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    addAndMakeVisible (*helpLabel);

    sysExSizeLabel = std::make_unique<ZysLabel>();
    sysExSizeLabel->setTextAndFont ({}, "Arial", 12.0f);
    sysExSizeLabel->setFill (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    addAndMakeVisible (*sysExSizeLabel);
    // A change reported by this label is taken as a request for the size menu; the label's text is
    // only ever set by refreshSysExSizeLabel.
    sysExSizeLabel->addChangeListener (this);
    refreshSysExSizeLabel();

    okButton = std::make_unique<ZysBut> ("OK", okButtonId);
    addAndMakeVisible (*okButton);
    okButton->addListener (this);

    // Built and wired, but shown by nothing: the global settings are set on
    // the synthesizer itself, as the help text says.
    globalsButton = std::make_unique<ZysBut> ("GLOBALS", globalsButtonId);
    addChildComponent (*globalsButton);
    globalsButton->addListener (this);

    statusLabel = std::make_unique<ZysLabel>();
    statusLabel->setTextAndFont ("------", "Arial", 13.0f);
    addAndMakeVisible (*statusLabel);

    // The clock switch exists in the instrument variant only. Elsewhere the pointer stays null,
    // which is why the loops over the toggles and changeListenerCallback test it.
    if (variant == BuildVariant::instrument)
    {
        clockToggle = std::make_unique<Check_But>();
        clockToggle->setCaption ("Clock ON/OFF", 0, 300, 14.0f);
        addAndMakeVisible (*clockToggle);
        clockToggle->addChangeListener (this);
    }

    programChangeToggle = std::make_unique<Check_But>();
    programChangeToggle->setCaption ("Control Program Change with Automation", 0, 300, 13.0f);
    addAndMakeVisible (*programChangeToggle);
    programChangeToggle->addChangeListener (this);

    computerKeysToggle = std::make_unique<Check_But>();
    computerKeysToggle->setCaption ("Play Notes Using Computer Keys", 0, 300, 14.0f);
    // Only a stored byte of exactly 1 counts as on; any other value, or no model, leaves the
    // switch off.
    computerKeysToggle->setChecked (model != nullptr
                                    && model->getSettingByte (SettingsBlock::computerKeysByte) == 1);
    addAndMakeVisible (*computerKeysToggle);
    computerKeysToggle->addChangeListener (this);

    layoutControls();
    setSize (frameWidth, frameHeight);
}

MIDI_Setup::~MIDI_Setup()
{
    // A close of the globals page may still be pending; stopped first, it cannot run while the
    // page is being taken apart.
    stopTimer();

    if (globalsPage != nullptr)
        globalsPage->removeListener (this);

    for (auto* toggle : { clockToggle.get(), programChangeToggle.get(), computerKeysToggle.get() })
        if (toggle != nullptr)
            toggle->removeChangeListener (this);

    sysExSizeLabel->removeChangeListener (this);
}

// Places everything relative to frameBounds, except the help text, which hangs below the frame
// from a fixed left edge. Called once, from the constructor: in the instrument variant it also
// creates the sync panel, so a second call would replace that panel with a new one.
void MIDI_Setup::layoutControls()
{
    const int x = frameBounds.getX(), y = frameBounds.getY(), w = frameBounds.getWidth(), h = frameBounds.getHeight();

    statusLabel->setBounds (x, y + 6, 400, 14);
    helpLabel->setBounds (20, y + h, 360, 160);
    programChangeToggle->setBounds (x + 354, y + 22, 300, 18);
    computerKeysToggle->setBounds (x + 354, y + 62, 300, 18);
    // The buttons are 70 wide and start 94 from the frame's right edge, which leaves a margin of
    // 24. resized repeats these numbers, so the two must be changed together.
    okButton->setButtonBounds (x + w - 94, y + h - 30, 70, 18, true);
    globalsButton->setButtonBounds (x + w - 94, y + h - 60, 70, 18, true);
    sysExSizeLabel->setBounds (x + 140, y + 132, 100, 16);

    if (variant == BuildVariant::instrument)
    {
        midiSync = std::make_unique<MIDI_Sync>();
        midiSync->setBounds (x + 320, y + 150, MIDI_Sync::placedWidth, MIDI_Sync::placedHeight);
        addAndMakeVisible (*midiSync);
        clockToggle->setBounds (x + 20, y + 190, 300, 18);
    }
}

void MIDI_Setup::fitToWindow (int width, int height)
{
    fitOverWindow (*this, width, height, contentWidth, contentHeight);
}

void MIDI_Setup::resized()
{
    // A size set before the buttons exist must not reach them.
    if (okButton == nullptr || globalsButton == nullptr)
        return;

    // The page covers the window: in a window narrower than the frame the
    // buttons move in from the frame's right edge to stay reachable.
    const int x = juce::jmax (0, juce::jmin (frameBounds.getRight() - 94, getWidth() - 74));
    // In a window 500 wide whose frame ends beyond 520, x is 500 - 74 = 426 and the button ends at
    // 496, 4 short of the edge. In one 60 wide the sum gives -14, and the outer limit holds x at
    // 0.
    okButton->setButtonBounds (x, frameBounds.getBottom() - 30, 70, 18, true);
    globalsButton->setButtonBounds (x, frameBounds.getBottom() - 60, 70, 18, true);

    // Moved in, they lie over the sync panel's corner.
    okButton->toFront (false);
    globalsButton->toFront (false);
}

juce::String MIDI_Setup::buildHelpText()
{
    // Eleven lines counting the blank ones, about 143 pixels at font height 13, in a label 160
    // high: there is room for hardly one more.
    return juce::String ("Vespiral Global Settings should be set manually as follows:") + "\n\n"
         + " SYSEX FILTER - ENABLED\n"
         + " PROGRAM CHANGE FILTER - ENABLED\n"
         + " BANK CHANGE FILTER - ENABLED\n"
         + " CONTROL CHANGE FILTER - ENABLED\n"
         + "\n"
         + "USB SysEx data connection:\n\n"
         + " MIDI IN Port:  MIDIIN2 (Vespiral)\n"
         + " MIDI OUT Port: MIDIOUT2 (Vespiral)";
}

void MIDI_Setup::addListener (MIDI_SetupListener* listener)
{
    // Null and a listener already in the list are ignored, so nobody is told twice of one change.
    // The list holds plain pointers and owns nothing.
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr && ! listeners.contains (listener))
        listeners.add (listener);
}

void MIDI_Setup::fillPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // "NONE" takes index 0, so the port at inputs[0] is index 1 here and in every value sent to
    // the listeners. The selected indices are not touched, and no repaint is asked for here.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputs);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputs);
}

void MIDI_Setup::sendMidiSetupChanged (int type, int value)
{
    // The listeners are called from a copy with the lock released, so one of them may add a
    // listener, or delete this page, during its call. After the copy is made the loop uses nothing
    // of the page. The last one added is called first.
    juce::Array<MIDI_SetupListener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        toCall = listeners;
    }

    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->midiSetupChanged (type, value);
}

void MIDI_Setup::refreshSysExSizeLabel()
{
    // Option 0 is shown as "256" and any other value as the second entry. Without a model or its
    // ports the label falls back to "256".
    const bool small = model == nullptr || model->ports == nullptr || model->ports->sysExSizeOption.load() == 0;
    sysExSizeLabel->setText (small ? "256" : "SySex Size");
}

//==============================================================================
bool MIDI_Setup::isInInputBox (int x, int y) noexcept
{
    // Coordinates are the page's own. The comparisons are strict, so a click on the left or top
    // border line does not count: x runs from boxX + 1 to boxX + boxWidth - 1.
    return x > boxX && x < boxX + boxWidth && y > inputBoxY && y < inputBoxY + boxHeight;
}

bool MIDI_Setup::isInOutputBox (int x, int y) noexcept
{
    return x > boxX && x < boxX + boxWidth && y > outputBoxY && y < outputBoxY + boxHeight;
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    if (isInInputBox (e.x, e.y))
        showPortMenu (true);
    else if (isInOutputBox (e.x, e.y))
        showPortMenu (false);
}

void MIDI_Setup::showPortMenu (bool isInput)
{
    const auto& names = isInput ? inputNames : outputNames;

    // With "NONE" alone in the list there is nothing to choose, so no menu opens.
    if (names.size() < 2)
        return;

    juce::PopupMenu menu;

    // Ids are the index plus one, because 0 is the answer of a dismissed menu. With two ports the
    // ids are 1, 2 and 3; choosing 3 selects index 2, and choosing "NONE" sends 0.
    for (int k = 0; k < names.size(); ++k)
        menu.addItem (k + 1, names[k]);

    // The page may be closed (OK, Esc, F7, the host) before the answer comes.
    juce::Component::SafePointer<MIDI_Setup> safeThis (this);
    showMenu (std::move (menu), *this, [safeThis, isInput] (int chosen)
    {
        if (safeThis == nullptr || chosen < 1)
            return;

        auto& page = *safeThis;
        // Counted again when the answer comes, since fillPortLists may have run while the menu was
        // open. If a list of four names has shrunk to two, a late answer of 4 is dropped.
        const int count = (isInput ? page.inputNames : page.outputNames).size();

        if (chosen > count)
            return;

        (isInput ? page.selectedInput : page.selectedOutput) = chosen - 1;
        // The selection is stored before the listeners hear of it, so they find the page up to
        // date. It comes last because a listener may delete the page, and the reference would then
        // dangle.
        page.sendMidiSetupChanged (isInput ? setupInputChosen : setupOutputChosen, chosen - 1);
    }, MenuPlacement::atMouse);
}

void MIDI_Setup::showSysExSizeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "256");
    menu.addItem (2, "SySex Size");

    juce::Component::SafePointer<MIDI_Setup> safeThis (this);
    showMenu (std::move (menu), *sysExSizeLabel, [safeThis] (int chosen)
    {
        if (safeThis == nullptr)
            return;

        // The ports are looked up when the answer arrives rather than when the menu opens, so no
        // pointer to them is held while the menu is up.
        auto* ports = safeThis->model != nullptr ? safeThis->model->ports.get() : nullptr;

        // Entry 1 stores option 0 and entry 2 stores option 1; a dismissal, 0, leaves the option
        // as it was. The label is refreshed either way, from the stored option and not from the
        // answer.
        if (ports != nullptr && (chosen == 1 || chosen == 2))
            ports->sysExSizeOption = chosen - 1;

        safeThis->refreshSysExSizeLabel();
    }, MenuPlacement::underTarget);
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Every control reports through this one callback, so the sender is told by its address. The
    // clock and program change switches are passed on to the listeners as 1 or 0, while the
    // computer-keys switch is only written to the settings.
    if (source == sysExSizeLabel.get())
    {
        showSysExSizeMenu();
    }
    else if (clockToggle != nullptr && source == clockToggle.get())
    {
        sendMidiSetupChanged (setupClockChanged, clockToggle->isChecked() ? 1 : 0);
    }
    else if (source == programChangeToggle.get())
    {
        sendMidiSetupChanged (setupProgramChangeChanged, programChangeToggle->isChecked() ? 1 : 0);
    }
    else if (source == computerKeysToggle.get())
    {
        if (model != nullptr)
            model->setSettingByte (SettingsBlock::computerKeysByte, computerKeysToggle->isChecked() ? 1 : 0);
    }
}

void MIDI_Setup::buttonClicked (ZysBut*, int buttonId)
{
    if (buttonId == okButtonId)
        sendMidiSetupChanged (setupOkPressed, 0);    // the listener may delete the page: the last step
    else if (buttonId == globalsButtonId)
        toggleGlobals();
}

//==============================================================================
void MIDI_Setup::toggleGlobals()
{
    if (globalsOpen)
    {
        closeGlobals();
        return;
    }

    // The globals page opens 15 below the frame, where the help text stands, so the text is hidden
    // until closeGlobals brings it back.
    globalsOpen = true;
    helpLabel->setVisible (false);

    globalsPage = std::make_unique<Global_Container> (model);
    globalsPage->setBounds (frameBounds.getX(), frameBounds.getBottom() + 15, frameBounds.getWidth(), globalsPageHeight);
    addAndMakeVisible (*globalsPage);
    globalsPage->addListener (this);
    globalsPage->setAlwaysOnTop (true);
}

void MIDI_Setup::closeGlobals()
{
    // Also works with no page open: the close timer may fire after toggleGlobals has already
    // closed it, and then only the flag and the help text are set again.
    globalsOpen = false;

    if (globalsPage != nullptr)
    {
        globalsPage->removeListener (this);
        globalsPage.reset();
    }

    helpLabel->setVisible (true);
}

void MIDI_Setup::globalChanged (int code, int)
{
    // Closed later: the page must not be deleted inside its own click.
    if (code == Global_Container::closeCode)
        startTimer (globalsCloseDelayMs);
}

void MIDI_Setup::timerCallback()
{
    // A JUCE timer repeats until stopped; this one is meant to fire once for each close.
    stopTimer();
    closeGlobals();
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    // Covers the whole component, not just the frame, and comes first so that everything after it
    // is drawn over the veil at full strength.
    g.fillAll (veilColour);

    const auto frame = frameBounds.toFloat();
    g.setColour (frameFill);
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (frameOutline);
    g.drawRoundedRectangle (frame, 10.0f, 3.0f);

    g.setFont (arial (14.0f));
    g.setColour (headingColour);
    g.drawSingleLineText ("MIDI In Port", 40, 64);
    g.drawSingleLineText ("MIDI Out Port", 40, 114);
    g.drawSingleLineText ("SysEx Buffer Size:", 40, 174);
    g.setFont (arial (12.0f));
    g.setColour (hintColour);
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", 40, 194);

    // The captions are drawn by the page onto its own surface, so they come after the frame's
    // fill, which would otherwise tint them.
    for (auto* toggle : { clockToggle.get(), programChangeToggle.get(), computerKeysToggle.get() })
        if (toggle != nullptr)
            toggle->drawCaption (g);

    paintKeyPicture (g);

    paintPortBox (g, inputBoxY, inputNames, selectedInput, inputOpen, ledInputY);
    paintPortBox (g, outputBoxY, outputNames, selectedOutput, outputOpen, ledOutputY);
}

void MIDI_Setup::paintPortBox (juce::Graphics& g, int y, const juce::StringArray& names, int selected,
                               bool open, int ledY) const
{
    g.setColour (boxFill);
    g.fillRect (boxX, y, boxWidth, boxHeight);
    g.setColour (boxOutline);
    g.drawRect (boxX, y, boxWidth, boxHeight, 1);

    g.setFont (arial (14.0f));
    g.setColour (juce::Colours::white);
    g.drawSingleLineText (names[selected], 44, y + 16);    // an index outside the list shows nothing

    const juce::Rectangle<float> led ((float) ledX, (float) ledY, (float) ledWidth, (float) ledHeight);
    // Fill and outline swap roles: an open port has a red lamp with a dark brown rim, a closed one
    // a dark brown lamp with a black rim.
    g.setColour (open ? ledOn : ledOff);
    g.fillRect (led);
    g.setColour (open ? ledOff : juce::Colour (0xff000000));
    g.drawRoundedRectangle (led, 2.0f, 1.0f);
}

void MIDI_Setup::paintKeyPicture (juce::Graphics& g) const
{
    const int left = keyPictureOrigin.x, top = keyPictureOrigin.y;

    g.setFont (arial (13.0f));
    g.setColour (juce::Colour (0xffffffff));
    g.drawText ("Computer Key Assignment (Shift+):", left + 2, top, 300, 22, juce::Justification::centredLeft, false);

    // Both rows share one height: the upper one covers top + 42 to top + 74, and the lower starts
    // at top + 75, one pixel further down. Within a row the keys stand at least 31 apart and are
    // 30 wide, so no box covers another. "S" at 17 sits about midway between "Z" at 2 and "X" at
    // 33, as a black key does.
    auto boxY = [top] (const KeyBox& k) { return top + (k.upperRow ? 42 : 75); };

    // The table is walked once per layer, fill, outline, letter and note, so colour and font are
    // set once for each layer instead of for each key.
    for (const auto& k : keyBoxes)
    {
        g.setColour (keyFill);
        g.fillRect (left + k.dx, boxY (k), 30, 32);
    }

    g.setColour (juce::Colour (0xffffffff));
    for (const auto& k : keyBoxes)
        g.drawRect (left + k.dx, boxY (k), 30, 32, 1);

    // The letter takes rows 2 to 14 of the box and the note 16 to 28, so both fit in its height of
    // 32 without touching.
    g.setFont (arial (12.0f));
    g.setColour (juce::Colour (0xff000000));
    for (const auto& k : keyBoxes)
        g.drawText (k.letter, left + k.dx, boxY (k) + 2, 30, 12, juce::Justification::centred, false);

    g.setColour (juce::Colour (0xffffffff));
    for (const auto& k : keyBoxes)
        g.drawText (k.note, left + k.dx, boxY (k) + 16, 30, 12, juce::Justification::centred, false);
}

} // namespace karvex

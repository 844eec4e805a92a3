#pragma once

#include "plugin/BuildVariant.h"
#include "ui/editor/GlobalSettingsPage.h"
#include "ui/widgets/Check_But.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex
{

class MIDI_Sync;
class MidiCntrState;

/** What the MIDI setup page reports to its listeners (type, value). */
enum MidiSetupEventType
{
    setupInquiry = 201,             // send the identity request (never sent by the page)
    setupOkPressed = 203,           // value 0
    setupClockChanged = 206,        // 1 checked, 0 not (instrument build)
    setupProgramChangeChanged = 212,
    setupInputChosen = 300,         // 0 "NONE", k the k-th port of the page's list
    setupInquiryAndSave = 301,      // never sent by the page
    setupOutputChosen = 302
};

/** Told of the choices made on the MIDI setup page. */
class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void midiSetupChanged (int type, int value) = 0;
};

/** The page laid over the whole window by MIDI (F7): the synthesizer's input
    and output port, the SysEx piece size, the clock (instrument build), the
    program-change and computer-keys options, the connection status, a help
    text and the computer-key picture. It changes only settings byte 220 and
    the port object's SysEx-size option itself and reports everything else to
    its listeners; its opener fills it. Message thread only. */
class MIDI_Setup : public juce::Component,
                   public Global_Listener,
                   public juce::Timer,
                   public zysbutListener,
                   public juce::ChangeListener
{
public:
    MIDI_Setup (MidiCntrState* modelToUse, BuildVariant buildVariant);
    ~MIDI_Setup() override;

    /** Adds once, under the list's lock. */
    void addListener (MIDI_SetupListener* listener);

    /** "NONE" followed by the system's inputs, and the same for outputs. */
    void fillPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs);

    /** Calls every listener, last registered first, without the lock. The
        call is the caller's last step: a listener may delete the page. */
    void sendMidiSetupChanged (int type, int value);

    /** The help text of the lower left corner, exactly as shown. */
    static juce::String buildHelpText();

    /** Shows the SysEx-size choice the port object holds. */
    void refreshSysExSizeLabel();

    /** Opens the global settings page when closed, closes it when open. */
    void toggleGlobals();
    void closeGlobals();

    /** The port menu of a direction, at the mouse; only when the list holds
        a port besides "NONE". */
    void showPortMenu (bool isInput);
    void showSysExSizeMenu();

    /** Where the pointer opens a port menu (strictly inside the box). */
    static bool isInInputBox (int x, int y) noexcept;
    static bool isInOutputBox (int x, int y) noexcept;

    /** Covers a window of that size; a window too small for the page's
        content (frame, help text and key picture) shows it scaled down,
        whole. */
    void fitToWindow (int width, int height);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    /** OK and GLOBALS stay on a page narrower than the frame. */
    void resized() override;
    void buttonClicked (ZysBut* button, int buttonId) override;
    void globalChanged (int code, int value) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The page's places.
    static constexpr int frameX = 20, frameY = 30, frameWidth = 740, frameHeight = 240;
    static constexpr int boxX = 40, inputBoxY = 70, outputBoxY = 120, boxWidth = 290, boxHeight = 24;
    static constexpr int ledX = 310, ledInputY = 78, ledOutputY = 128, ledWidth = 10, ledHeight = 8;
    static constexpr int keyPictureX = 420, keyPictureY = 290;
    static constexpr int globalsPageHeight = 400;

    // What the page shows, from the window's corner: the key picture ends at
    // 795 across and the help text at 430 down.
    static constexpr int contentWidth = 800, contentHeight = 440;
    static constexpr int globalsCloseDelayMs = 100;
    static constexpr int okButtonId = 1111, globalsButtonId = 999;

    /** One box of the key picture: offset from the picture's x, row, letter, note. */
    struct KeyBox
    {
        int dx;
        bool upperRow;
        const char* letter;
        const char* note;
    };

    static constexpr int numKeyBoxes = 16;
    static const KeyBox keyBoxes[numKeyBoxes];

    MidiCntrState* model;
    const BuildVariant variant;
    juce::Rectangle<int> frameBounds { frameX, frameY, frameWidth, frameHeight };
    juce::Point<int> keyPictureOrigin { keyPictureX, keyPictureY };

    juce::StringArray inputNames, outputNames;
    int selectedInput = 0, selectedOutput = 0;
    bool inputOpen = false, outputOpen = false;
    bool globalsOpen = false;

    // Children, owned by the page.
    std::unique_ptr<ZysLabel> statusLabel;
    std::unique_ptr<MIDI_Sync> midiSync;               // instrument build only
    std::unique_ptr<Check_But> clockToggle;            // instrument build only
    std::unique_ptr<Check_But> programChangeToggle;
    std::unique_ptr<ZysLabel> sysExSizeLabel;
    std::unique_ptr<Check_But> computerKeysToggle;
    std::unique_ptr<ZysBut> okButton;
    std::unique_ptr<ZysBut> globalsButton;
    std::unique_ptr<juce::Label> helpLabel;
    std::unique_ptr<Global_Container> globalsPage;

private:
    void layoutControls();
    void paintPortBox (juce::Graphics& g, int y, const juce::StringArray& names, int selected, bool open, int ledY) const;
    void paintKeyPicture (juce::Graphics& g) const;

    juce::Array<MIDI_SetupListener*> listeners;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};

} // namespace karvex

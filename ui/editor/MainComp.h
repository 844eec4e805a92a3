#pragma once

#include "model/EventCode.h"
#include "model/StateListener.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace karvex
{

class AboutPanel;
class AppBar;
class BankComp;
class EditorPanel;
class KarvexAudioProcessor;
class KeyBrd;
class Lib_Manager_Win;
class MidiCntrState;

/** The window's whole content: it makes and owns every panel, lays them out,
    sizes itself and the editor panel from the settings and stores the
    geometry back, and turns the model's events into repaints. It is the
    model's only state listener: other threads only wake it, and it handles
    their events on the message thread. */
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public juce::Timer,
                 public zysbutListener,
                 public GridListener,
                 public juce::AsyncUpdater,
                 public MIDI_SetupListener
{
public:
    explicit MainComp (KarvexAudioProcessor& processor);
    ~MainComp() override;

    /** What a zoom request is about: the zoom grip's drag (start, move, end),
        its percent field, or a height chosen from the zoom menu. The editor
        opens with zoomResizing. */
    enum ZoomMode
    {
        zoomResizeStarted = 320,
        zoomResizing = 321,
        zoomResizeEnded = 322,
        zoomMenuAtGrip = 323,
        zoomChosen = 324
    };

    void initialise();
    void layoutChildren();
    void resized() override;
    void paint (juce::Graphics&) override {}

    /** Makes the editor panel h high (210 to 945, zoom 1/3 to 1.5; a request
        below 200 changes nothing) and the window follow. Mode
        zoomMenuAtGrip first asks for the height with the zoom menu. */
    void applyEditorScale (int mode, float height);

    /** Takes the size and tells the editor, which follows. */
    void setContentSize (int width, int height);

    /** The zoom menu under target: 33% to 150%; onHeight gets the panel
        height id / 100 x 630, or -1 when dismissed. */
    void showZoomMenu (juce::Component& target, std::function<void (float)> onHeight);

    void toggleBankList();
    void closeBankList();

    /** Opens the about panel, which asks to close after closeAfterMs. */
    void toggleAboutPanel (int closeAfterMs);

    /** The oscillator-type dialog for the parameter of an oscillator-type box. */
    void showOscSelect (int parameterId);

    //==============================================================================
    // Model events (MainCompEvents.cpp)
    void eventsQueued() override;
    void handleAsyncUpdate() override;

    /** What the window does for one event code. */
    void handleEvent (EventCode::Code code);
    void handleStateEvent (EventCode::Code code);
    void refreshAllSections();

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (ZysBut* button, int buttonId) override;
    void gridChanged (ZysGrid*) override {}
    void timerCallback() override {}

    static constexpr int aboutPanelMs = 2500;

    KarvexAudioProcessor* processor;
    MidiCntrState& model;
    int mainContentHeight = 0;
    std::unique_ptr<BankComp> bankListView;
    std::unique_ptr<EditorPanel> editorPanel;
    bool midiSetupOpen = false;
    bool writeDialogOpen = false;
    std::unique_ptr<KeyBrd> keyboardPanel;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutOpen = false;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<Lib_Manager_Win> managerWindow;
    bool oscChooserOpen = false;
    int oscChooserParameter = -1;

    //==============================================================================
    // The MIDI setup page (MainCompMidiSetup.cpp)

    /** Creates the page over the whole window, filled from the ports and the
        model, with this component as its listener, and sends the identity
        request. The panel rules (what closes first, what refuses) are the
        caller's. */
    void openMidiSetupPage();

    /** Saves the port settings and deletes the page (nothing when closed). */
    void closeMidiSetupPage();

    void midiSetupChanged (int type, int value) override;

    /** The page's status line follows the connection events. */
    void showMidiSetupStatus (const juce::String& text);

    /** Before an output port change: notes held on the keys end on the port
        that played them. */
    void endHeldNotesBeforePortChange();

    std::unique_ptr<MIDI_Setup> midiSetupPage;

private:
    void deleteChildren();
    void closeAboutPanel();
    void updateChannelLabel();
    void finishEditorScale (int mode, float height);

    JUCE_DECLARE_NON_COPYABLE (MainComp)
};

} // namespace karvex

#pragma once

#include "ui/widgets/SwitchLED.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The program-bank view at the window's left, below the application bar:
    the grid of the working bank's programs, eight category pads that filter
    it, and FILE, MIDI and PRESETS, which ask the main window for its
    bank-file, transfer and factory-restore menus by a change code and a
    change message. It decides nothing about programs itself. */
class BankComp : public juce::Component,
                 public juce::ChangeListener,
                 public zysbutListener,
                 public juce::ChangeBroadcaster
{
public:
    explicit BankComp (KarvexAudioProcessor* owner);
    ~BankComp() override;

    /** Places everything beside an editor panel of that height: the grid
        holds whole 34-pixel rows only. */
    void layoutForHeight (int panelHeight);

    void buttonClicked (ZysBut* button, int buttonId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    bool keyPressed (const juce::KeyPress&) override   { return false; }

    /** Why the last change message was sent. */
    enum ChangeCode
    {
        factoryRestoreRequested = 201,
        useLoadedDataToggled = 206,
        bankFileMenuRequested = 890,
        transferMenuRequested = 891
    };

    static constexpr int viewWidth = 390;
    static constexpr int okButtonId = 0;
    static constexpr int menuButtonId = 6;
    static constexpr int categoryCount = 8;
    static constexpr int rowHeight = 34;
    static constexpr int gridX = 34, gridY = 120, gridWidth = 336;
    static constexpr int padPitch = 46, padWidth = 28, padHeight = 53;

    KarvexAudioProcessor* processor;
    ZysBut okButton { "OK", okButtonId };
    ZysBut fileButton { "FILE", menuButtonId };
    ZysBut midiButton { "MIDI", menuButtonId };
    ZysBut presetsButton { "PRESETS", menuButtonId };
    ZysGrid grid;
    SwitchLED useLoadedDataSwitch { "Use Loaded Data", 10.0f };
    int changeCode = 0;
    juce::Image frameTop, frameBottom, frameLeft, frameRight;
    juce::OwnedArray<ZysBut> categoryButtons;
    juce::Point<int> buttonOrigin { 20, 0 };
    int layouts = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (BankComp)
};

} // namespace karvex

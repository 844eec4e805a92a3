#pragma once

#include "ui/panels/GroupClass.h"
#include "ui/widgets/LCD_Comp.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The small button at the bar's top-left corner that opens the preset
    manager: three dark bars over the bar's background. A release after a
    press sends a change message wherever the pointer is by then. */
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::SettableTooltipClient
{
public:
    AppSetBarBut();

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    static constexpr int size = 36;
    static constexpr int clickedAction = 128;

    int lastAction = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (AppSetBarBut)
};

/** The application bar across the window's top, 100 high: the nine command
    buttons, VIEW, the MIDI channel label, the seven section buttons, the
    display of the current program, the panel of section 0 (volume, pan and
    the split key), the logo and the preset-manager button. It places and
    paints its children and refreshes its display; every press goes to the
    main window, which listens to the children and runs the commands.
    Children keep the places they were built at whatever width the bar is
    given. Message thread only. */
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    /** The height argument is not used: the bar is always 100 high. */
    AppBar (int height, KarvexAudioProcessor* owner);
    ~AppBar() override;

    /** The display shows the edit buffer (number, name, category and the
        five short fields); then every control of section 0 refreshes. */
    void showEffectTypes();

    /** The display alone shows the edit buffer. */
    void refreshDisplay();

    /** Whether the display shows program parameter id (the name, the
        category, the effect types, the arpeggiator switch, the tempo). */
    static bool displayShows (int id) noexcept;

    /** The whole volume (1001) or pan (1002) control repaints. */
    void repaintVolume();
    void repaintPan();

    void paint (juce::Graphics& g) override;

    /** Nothing moves: the children keep the places of construction. */
    void resized() override {}

    /** The short names the display gives the effect types 0-5; empty for
        any other value. */
    static juce::String revDelayText (int type);
    static juce::String modFxText (int type);
    static juce::String preFxText (int type);

    // The ids the buttons report.
    enum CommandId
    {
        recvId = 71,
        editId = 73,
        fileId = 75,
        midiId = 77,
        banksId = 99,
        sendId = 701,
        viewButtonId = 808,
        keysId = 967,
        writeId = 969,
        modelId = 977,
        firstSectionButtonId = 2000
    };

    static constexpr int menuButtonX = 40, menuButtonPitch = 60, buttonY = 3;
    static constexpr int menuButtonWidth = 60, buttonHeight = 16, captionHeight = 11;
    static constexpr int sectionButtonWidth = 80;
    static constexpr int logoY = 28, logoWidth = 200, logoHeight = 67;

    KarvexAudioProcessor* processor;
    AppSetBarBut presetManagerButton;
    const int barHeight = 100;
    int sendButtonIndex = -1, fileButtonIndex = -1, editButtonIndex = -1, modelButtonIndex = -1;
    LCD_Comp display;
    GroupClass sectionPanel;
    ZysBut viewButton { "VIEW", viewButtonId };
    juce::OwnedArray<ZysBut> menuButtons;
    juce::OwnedArray<ZysBut> sectionButtons;
    ZysLabel channelLabel;
    juce::Image logo;

private:
    JUCE_DECLARE_NON_COPYABLE (AppBar)
};

} // namespace karvex

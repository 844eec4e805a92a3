#pragma once

#include "ui/panels/GroupClass.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The application bar across the window's top: the command buttons, the
    channel label, the VIEW button and its own section panel (section 0:
    volume, pan and the split key). For now it paints its piece of the
    window's background with the channel label and the VIEW button, and
    notes what the main window asks of it. */
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    AppBar (int height, KarvexAudioProcessor* owner);
    ~AppBar() override;

    /** The effect-type texts follow the program; refreshes section 0 too. */
    void showEffectTypes();

    /** The whole volume (1001) or pan (1002) control repaints. */
    void repaintVolume()   { calls.add ("repaint 1001"); }
    void repaintPan()      { calls.add ("repaint 1002"); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int viewButtonId = 808;

    KarvexAudioProcessor* processor;
    const int barHeight;
    GroupClass sectionPanel;
    ZysLabel channelLabel;
    ZysBut viewButton { "VIEW", viewButtonId };
    juce::OwnedArray<ZysBut> sectionButtons;
    juce::OwnedArray<ZysBut> menuButtons;
    juce::StringArray calls;

private:
    JUCE_DECLARE_NON_COPYABLE (AppBar)
};

} // namespace karvex

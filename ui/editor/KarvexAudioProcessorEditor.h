#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace karvex
{

class KarvexAudioProcessor;
class MainComp;

/** The plug-in window: the main component and a resizer corner, at the size
    and zoom the user left it. The window follows the main component's size;
    the corner lets the user make it wider, and taller by up to 200 pixels. */
class KarvexAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    explicit KarvexAudioProcessorEditor (KarvexAudioProcessor& processor);
    ~KarvexAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MainComp& getMainComp() noexcept   { return *mainComponent; }

    KarvexAudioProcessor& owner;
    juce::ComponentBoundsConstrainer sizeLimits;
    juce::TooltipWindow tooltipWindow;   // the window's only one: a second would show every tip twice
    std::unique_ptr<MainComp> mainComponent;
    std::unique_ptr<juce::ResizableCornerComponent> resizerCorner;
    int mainContentHeight = 0;

    static constexpr int cornerSize = 16;

private:
    JUCE_DECLARE_NON_COPYABLE (KarvexAudioProcessorEditor)
};

} // namespace karvex

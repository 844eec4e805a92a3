#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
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
    void parentHierarchyChanged() override;

    MainComp& getMainComp() noexcept   { return *mainComponent; }

    KarvexAudioProcessor& owner;
    juce::ComponentBoundsConstrainer sizeLimits;
    juce::TooltipWindow tooltipWindow;   // the window's only one: a second would show every tip twice
    std::unique_ptr<MainComp> mainComponent;
    std::unique_ptr<juce::ResizableCornerComponent> resizerCorner;
    int mainContentHeight = 0;

    static constexpr int cornerSize = 16;

private:
    /** The window takes the main component's size. */
    void takeContentSize();

    // A plug-in on Linux runs its message loop on a thread of its own until
    // the host attaches the window to its run loop, while the host's thread
    // builds the view and asks for its size. Until then a size change that
    // arrives on that other thread waits here, and the window takes it when
    // it is attached.
    const juce::Thread::ThreadID windowThread = juce::Thread::getCurrentThreadId();
    std::atomic<bool> contentSizeWaiting { false };

    JUCE_DECLARE_NON_COPYABLE (KarvexAudioProcessorEditor)
};

} // namespace karvex

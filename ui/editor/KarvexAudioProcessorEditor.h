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
    the corner, the host and the window manager make it wider, and taller by
    up to 200 pixels (the main component's background carries on below it).
    Whenever the size changes it is written to the settings (bytes 20-27);
    the window opens again at the size last stored.

    Only a window the user has seen and sized or zoomed keeps its layout
    (position, sizes, keyboard place, zooms) in the settings, and stores it
    in the shared file when the user chose it: a zoom at once, and any size
    once it has settled (layoutSettleMs without a further resize), so that
    of two windows the user changed, the later change is kept. A size the
    host sets in answer to a zoom or a resize of the window's own goes with
    that change; the sizes a host gives a newly shown window while it
    settles it are nobody's choice and never stored. Nothing is written
    when the window closes: hosts destroy editors when they choose (Ardour
    only hides a closed window and destroys every editor as it quits), and
    the settings then keep the layout as last stored. Hosts also make an
    editor and release it unseen (to learn whether there is one); such an
    editor, and one whose user changed neither size nor zoom, leaves the
    layout as it found it and writes nothing, so that its instance writes
    none back over what another instance's user chose
    (MidiCntrState::settingsToStore). */
class KarvexAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener,
                                   private juce::Timer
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

    /** How much taller than the main component the window was made (0-200):
        kept when the main component changes its height. */
    int heightBelowContent = 0;

    static constexpr int cornerSize = 16;

    /** How long the window's size stays unchanged before it counts as
        settled, and is stored when the user changed it: a host or window
        manager answers a resize with sizes of its own in quick succession. */
    static constexpr int layoutSettleMs = 500;

    /** How long a newly shown window's size stays unchanged, at a size other
        than the one it asked for, before the host counts as having settled
        it: a host on a loaded machine may give it a size of its own first
        and the size asked for well over layoutSettleMs later. */
    static constexpr int openingSettleMs = 4 * layoutSettleMs;

    /** A saved width and height both at least this are the opening size. */
    static constexpr int smallestSavedSide = 100;

private:
    /** The window takes the main component's size (and the height it was
        made taller by). */
    void takeContentSize();

    /** The size in the settings, where the window opens again. */
    void keepSize();

    /** Tells the model the layout the window first showed the user with. */
    void noteShown();

    /** The size has settled: stored when the user changed the layout. */
    void timerCallback() override;

    bool takingContentSize = false;
    bool opening = true;

    /** From being put on screen until the size first settles: the host and
        the window manager are still settling the new window. */
    bool settlingAsShown = false;

    /** The size the window asked for as it opened, and whether the size it
        has now was already given the longer wait of a host settling it at
        another size. */
    juce::Rectangle<int> sizeAsked;
    bool waitedForTheSizeAsked = false;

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

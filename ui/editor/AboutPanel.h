#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace karvex
{

/** The about panel over the window. Opened by itself at a processor's first
    window, it asks to be closed (onTimeout) after its time; it never deletes
    itself. For now it shows the product's name. */
class AboutPanel : public juce::Component,
                   private juce::Timer
{
public:
    AboutPanel (int closeAfterMs, std::function<void()> onTimeout);
    ~AboutPanel() override;

    /** Centres the panel in a parent of that size. */
    void fitToParent (int parentWidth, int parentHeight);

    void paint (juce::Graphics& g) override;

    /** What the timer runs; tests call it instead of waiting. */
    void timerCallback() override;

    static constexpr int panelWidth = 420, panelHeight = 240;

    const int timeoutMs;
    int fits = 0;

private:
    std::function<void()> onTimeout;

    JUCE_DECLARE_NON_COPYABLE (AboutPanel)
};

} // namespace karvex

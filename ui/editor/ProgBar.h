#pragma once

#include "ui/widgets/ZysBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The progress box of a bank transfer: a 400 x 40 box centred over the
    whole window (the owner keeps it the window's size), with a 384-pixel
    track, its fill, the step's text and CANCEL. The owner makes it modal,
    registers on cancelButton, steps it and deletes it when the transfer
    ends. */
class ProgBar : public juce::Component
{
public:
    /** A box of stepCount steps (at least 2) for a window of width x height. */
    ProgBar (int ignored, int stepCount, int width, int height);
    ~ProgBar() override;

    /** Shows step (kept within 0..stepCount) and the text; the fill is
        step x 384 / (stepCount - 1) wide, so the last step fills the track. */
    void setProgress (int step, const juce::String& text);

    void paint (juce::Graphics& g) override;

    /** The box stays centred when the window it covers changes size. */
    void resized() override;

    static constexpr int boxW = 400, boxH = 40, trackWidth = 384, trackHeight = 24;
    static constexpr int cancelButtonId = 999;

    int currentStep = 0, minStep = 0, stepCount = 2;
    ZysBut* cancelButton = nullptr;
    juce::Label* stepLabel = nullptr;
    juce::TextButton* track = nullptr;
    juce::TextButton* fill = nullptr;
    int boxX = 0, boxHeight = boxH, boxY = 0, boxWidth = boxW;

private:
    JUCE_DECLARE_NON_COPYABLE (ProgBar)
};

} // namespace karvex

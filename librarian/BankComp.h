#pragma once

#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The program-bank view at the window's left: the grid of the working
    bank's programs and its buttons. For now it holds the grid and the OK
    button and places them for the editor panel's height. */
class BankComp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    explicit BankComp (KarvexAudioProcessor* owner);
    ~BankComp() override;

    /** Fills the window's left strip beside a panel of that height. */
    void layoutForHeight (int panelHeight);

    void paint (juce::Graphics& g) override;

    static constexpr int viewWidth = 390;
    static constexpr int okButtonId = 1201;

    KarvexAudioProcessor* processor;
    ZysGrid grid;
    ZysBut okButton { "OK", okButtonId };
    int layouts = 0;

    /** What the last change message is about: 201 factory restore, 206 Use
        Loaded Data switched, 890 bank files, 891 transfers. */
    int changeCode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (BankComp)
};

} // namespace karvex

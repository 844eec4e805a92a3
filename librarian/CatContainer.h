#pragma once

#include "librarian/SimpleLabel.h"
#include "ui/widgets/ListenerList.h"
#include "ui/widgets/ZyBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace karvex
{

class KarvexAudioProcessor;

/** Told which category the filter's buttons chose. */
class CatListener
{
public:
    virtual ~CatListener() = default;

    /** 0-7 a category, 8 all programs. */
    virtual void categoryChosen (int category) = 0;
};

/** The library page's category filter: nine buttons, "-----" for category
    0, the names of categories 1-7 of the model in use when it is built, and
    "All", each with a count label below it that the page fills. A button
    released inside itself reports its index, one message-loop turn later. */
class CatContainer : public juce::Component,
                     public juce::ChangeListener
{
public:
    static constexpr int buttonCount = 9;
    static constexpr int allPrograms = 8;

    explicit CatContainer (KarvexAudioProcessor* owner);
    ~CatContainer() override;

    void addListener (CatListener* listener);

    /** Four buttons a row, 110 apart, rows 46 apart; each label 22 below
        its button. */
    void layoutButtons();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override {}
    bool keyPressed (const juce::KeyPress&) override   { return false; }

    ZyBut& getButton (int i)                { return *buttons[(size_t) i]; }
    SimpleLabel& getCountLabel (int i)      { return *labels[(size_t) i]; }

private:
    KarvexAudioProcessor* processor;
    WidgetListenerList<CatListener> listeners;
    std::array<std::unique_ptr<ZyBut>, buttonCount> buttons;
    std::array<std::unique_ptr<SimpleLabel>, buttonCount> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};

} // namespace karvex

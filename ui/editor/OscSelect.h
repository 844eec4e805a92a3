#pragma once

#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace karvex
{

class KarvexAudioProcessor;

/** The oscillator-type dialog over the whole window: the list of the
    synthesizer's oscillator types (row i is type i, type 0 switches the
    oscillator off), four buttons that jump the list to the first type of a
    category, OFF and OK. A click on a row applies that type at once, as a
    parameter control would, and the dialog stays; OK, OFF and a click on the
    dialog's background ask the owner to close it by a change message. OK
    first applies the lit row (a category jump lights one without applying
    it), so the type chosen is the one the list showed. */
class OscSelect : public juce::Component,
                  public juce::ChangeListener,
                  public zysbutListener,
                  public List_Listener,
                  public juce::ChangeBroadcaster
{
public:
    OscSelect (KarvexAudioProcessor* owner, int parameterId);
    ~OscSelect() override;

    /** Places the list (a whole number of 26-pixel rows), the buttons and the dialog. */
    void setLayout (int x, int y, int width, int height);

    /** The title naming the oscillator of a parameter id; empty for any other id. */
    static juce::String titleFor (int parameterId);

    /** The first type of a category (0 ANALOG ... 3 MIC) for a model (0 or 1). */
    static int categoryTarget (int category, int variant);

    void listChanged (ZysList* list) override;
    void buttonClicked (ZysBut* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int buttonId = 999;
    static constexpr int rowHeight = 26;
    static constexpr int listX = 202, listY = 100, listWidth = 350;
    enum Category { analog, harmos, pcm, mic };

    KarvexAudioProcessor* processor;
    ZysList typeList;
    ZysBut okButton { "OK", buttonId };
    ZysBut offButton { "OFF", buttonId };
    std::array<ZysBut, 4> categoryButtons { { { "ANALOG", buttonId }, { "HARMOS", buttonId },
                                              { "PCM", buttonId }, { "MIC", buttonId } } };
    const int oscParameterId;
    const juce::String oscTitle;

private:
    void applyType (int type);
    int modelVariant() const;

    JUCE_DECLARE_NON_COPYABLE (OscSelect)
};

} // namespace karvex

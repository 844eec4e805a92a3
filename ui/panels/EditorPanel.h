#pragma once

#include "ui/panels/GroupClass.h"
#include "ui/widgets/CorButton.h"
#include "ui/widgets/HorScrollClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The program-editing panel under the application bar: its sections 1-27,
    the scroll bar and the zoom grip in its bottom-right corner. For now it
    paints its background, keeps its size and zoom in the settings the way the
    window reads them back at the next opening, and notes what the main window
    asks of it. */
class EditorPanel : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    explicit EditorPanel (KarvexAudioProcessor* owner);
    ~EditorPanel() override;

    /** Section panel 1-27; null for any other id. */
    GroupClass* getSection (int id) const noexcept;

    /** Stores int(scale x 1000) in the settings (bytes 28-31) and keeps it. */
    void setScale (float newScale);

    /** Takes the size, keeping its place. */
    void setViewSize (int width, int height);

    void closeMagnifiedSection()   { calls.add ("closeMagnifiedSection"); }

    /** Scrolls the page so that the section of that id is in view. */
    void scrollToSection (int id)  { calls.add ("scrollToSection " + juce::String (id)); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int firstSection = 1, lastSection = 27;
    static constexpr int scrollBarMaximum = 1150;

    KarvexAudioProcessor* processor;
    HorScrollClass scrollBar { scrollBarMaximum };
    CorButton zoomGrip;
    float scale = 1.0f;
    juce::StringArray calls;

private:
    juce::OwnedArray<GroupClass> sections;   // index = section id - 1

    JUCE_DECLARE_NON_COPYABLE (EditorPanel)
};

} // namespace karvex

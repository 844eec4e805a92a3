#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace karvex
{

class KarvexAudioProcessor;

/** The small LCD-styled display of a program: its number as three digits, its
    name, one information line (the category name) and five short coloured
    fields. The application bar's display shows the current program and posts
    ToggleBankList through the model when clicked; the write dialog's display
    instead reports which half was clicked (zone 2 left, zone 3 right) with a
    change message and keeps the program number and name for the owner.

    Message thread only; the post of ToggleBankList is its one call into the
    model. */
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    LCD_Comp (KarvexAudioProcessor* processor, bool postsToggle);
    ~LCD_Comp() override;

    /** Places the display at (x, y) times scale, 258 x 71 times scale, each
        product truncated toward zero. */
    void setScaledBounds (int x, int y, float scale);

    /** Shows program n (0-299) as n + 1 in three digits. */
    void setProgramNumber (int n);

    /** Every text of the display at once, repainted once. The fields are, in
        order, the reverb/delay, modulation and pre-effect short names, "ARP"
        or nothing, and the tempo with " BPM". */
    void setDisplay (int n, int categoryIndex, const juce::String& name, const juce::String& infoLine,
                     const juce::String& field1, const juce::String& field2, const juce::String& field3,
                     const juce::String& field4, const juce::String& field5);

    /** n + 1 with leading zeros to three digits; a negative result also gets
        "00" in front. */
    static juce::String formatProgramNumber (int n);

    /** The click zone for an x in the display: 2 left of 160 x scale, else 3. */
    int zoneAt (float x) const noexcept    { return leftZoneWidth * scale > x ? leftZone : rightZone; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    //==============================================================================
    static constexpr int baseWidth = 258;
    static constexpr int baseHeight = 71;
    static constexpr int leftZone = 2;
    static constexpr int rightZone = 3;
    static constexpr float leftZoneWidth = 160.0f;
    static constexpr int fieldCount = 5;

    KarvexAudioProcessor* processor;
    bool postsToggle;
    int zone = 0;
    juce::String name;
    int programNumber = 0;
    int categoryIndex = 0;
    float scale = 1.0f;
    juce::String programText;
    juce::String infoLine;
    std::array<juce::String, fieldCount> smallFields;
    juce::Image lcdImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};

} // namespace karvex

/*
 * Stores the texts of a program display and paints them over a scaled panel picture. The setters
 * only replace the stored texts and ask for a repaint; paint then places them using the scale last
 * given to setScaledBounds. A click takes one of two ways, fixed by the constructor's flag: it
 * posts an event to the processor's model, or it records the clicked zone and sends a change
 * message. zoneAt uses the same scale as paint, so clicks and drawing stay aligned.
 */
#include "ui/widgets/LCD_Comp.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    constexpr int pictureWidth = 516;
    constexpr int pictureHeight = 142;

    const juce::Colour numberColour { 0xffeead4f };
    const juce::Colour nameColour { 0xffffffff };
    const juce::Colour infoColour { 0xff4f95ee };

    // The five small fields: colour and unscaled x; all share one baseline
    // and one font height, which do not follow the zoom.
    struct SmallField { juce::uint32 colour; int x; };
    // The order must match field1 to field5 of setDisplay, because paint pairs texts and layout by
    // index.
    constexpr SmallField smallFieldLayout[LCD_Comp::fieldCount] =
    {
        { 0xffca9af5, 30 },   // reverb/delay type
        { 0xffe7f39c, 60 },   // modulation effect type
        { 0xffd3a0ef, 90 },   // pre-effect type
        { 0xffe18324, 120 },  // arpeggiator mark
        { 0xff51c7ff, 160 },  // tempo
    };
    constexpr int smallFieldBaseline = 54;
    constexpr float smallFieldFontHeight = 10.0f;

    // Widths of the three text boxes stay fixed whatever the zoom.
    constexpr int numberBoxWidth = 200;
    constexpr int nameBoxWidth = 200;
    constexpr int infoBoxWidth = 236;

    // The cast drops the fraction: 71 at scale 1.5 is 106.5 and becomes 106.
    int scaled (float value, float scale) noexcept    { return (int) (value * scale); }
}

LCD_Comp::LCD_Comp (KarvexAudioProcessor* processorToUse, bool shouldPostToggle)
    : processor (processorToUse), postsToggle (shouldPostToggle)
{
    lcdImage = SkinPictures::load (SkinPicture::lcdPanel);
    setSize (baseWidth, baseHeight);
}

LCD_Comp::~LCD_Comp() = default;

//==============================================================================
juce::String LCD_Comp::formatProgramNumber (int n)
{
    // Widened before adding 1, so the largest int does not overflow. An n of 0 gives "001", 98
    // gives "099" and 99 gives "100".
    const auto m = (juce::int64) n + 1;

    if (m < 10)
        return "00" + juce::String (m);

    if (m < 100)
        return "0" + juce::String (m);

    return juce::String (m);
}

void LCD_Comp::setScaledBounds (int x, int y, float newScale)
{
    // Stored before the bounds are worked out, since paint and zoneAt read it as well.
    scale = newScale;
    setBounds (scaled ((float) x, scale), scaled ((float) y, scale),
               scaled ((float) baseWidth, scale), scaled ((float) baseHeight, scale));
    // Two close scales can truncate to the same bounds, which setBounds treats as no change; the
    // text sizes still differ, so a repaint is asked for here.
    repaint();
}

void LCD_Comp::setProgramNumber (int n)
{
    // Only the number changes; the name, information line and small fields keep their last texts.
    programNumber = n;
    programText = formatProgramNumber (n);
    repaint();
}

void LCD_Comp::setDisplay (int n, int category, const juce::String& programName, const juce::String& info,
                           const juce::String& field1, const juce::String& field2, const juce::String& field3,
                           const juce::String& field4, const juce::String& field5)
{
    programNumber = n;
    programText = formatProgramNumber (n);
    categoryIndex = category;
    name = programName;
    infoLine = info;
    smallFields = { field1, field2, field3, field4, field5 };
    repaint();
}

//==============================================================================
void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    // In this mode the zone stays as it was and no change message is sent, even when there is no
    // processor to post to.
    if (postsToggle)
    {
        if (processor != nullptr)
            processor->model.postEvent (EventCode::make (EventCode::ToggleBankList));

        return;
    }

    // Set before the message goes out, so a listener that reads it finds the zone of this click.
    zone = zoneAt ((float) e.x);
    sendChangeMessage();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const auto s = scale;

    g.setColour (juce::Colours::black);
    // The source is twice the base size in both directions (516 x 142 against 258 x 71), so it is
    // shrunk at scales below 2 and enlarged above.
    g.drawImage (lcdImage, 0, 0, scaled ((float) baseWidth, s), scaled ((float) baseHeight, s),
                 0, 0, pictureWidth, pictureHeight);

    g.setColour (numberColour);
    g.setFont (juce::Font ("Arial", 16.0f * s, juce::Font::plain));
    g.drawText (programText, scaled (16.0f, s), scaled (11.0f, s), numberBoxWidth, scaled (20.0f, s),
                juce::Justification::left, true);

    g.setColour (nameColour);
    g.setFont (juce::Font ("Arial", "Bold", 18.0f * s));
    g.drawText (name, scaled (50.0f, s), scaled (10.0f, s), nameBoxWidth, scaled (20.0f, s),
                juce::Justification::left, true);

    g.setColour (infoColour);
    g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::plain));
    // The box starts at 0 and has a fixed width, so the right-aligned text ends at pixel 236 at
    // any scale.
    g.drawText (infoLine, 0, scaled (28.0f, s), infoBoxWidth, scaled (20.0f, s),
                juce::Justification::right, true);

    g.setFont (juce::Font ("Arial", smallFieldFontHeight, juce::Font::plain));

    for (int i = 0; i < fieldCount; ++i)
    {
        // A skipped field leaves its place empty; the others do not move up, since each has its
        // own x.
        if (smallFields[(size_t) i].isEmpty())
            continue;

        g.setColour (juce::Colour (smallFieldLayout[i].colour));
        g.drawSingleLineText (smallFields[(size_t) i], scaled ((float) smallFieldLayout[i].x, s), smallFieldBaseline);
    }
}

} // namespace karvex

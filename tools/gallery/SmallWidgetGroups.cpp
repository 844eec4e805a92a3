// Labels, check boxes, the LED switch, the rename box and the window strip.
#include "GalleryGroups.h"

#include "ui/widgets/Check_But.h"
#include "ui/widgets/RenameCnt.h"
#include "ui/widgets/SwitchLED.h"
#include "ui/widgets/WinMovCan.h"
#include "ui/widgets/ZysLabel.h"

namespace karvex::gallery
{

namespace
{
    /** A dark page holding one check box and drawing its caption, as the MIDI setup page does. */
    struct CheckPage : juce::Component
    {
        explicit CheckPage (const juce::String& caption)
        {
            setSize (330, 24);
            addAndMakeVisible (box);
            box.setCaption (caption, 4, 20, 14.0f);
            box.setTopLeftPosition (0, 4);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff1b1c1e));
            // The caption goes through the page's Graphics, so it is not held within the box's
            // bounds, as painting done by the box itself would be.
            box.drawCaption (g);
        }

        Check_But box;
    };

    /** A dark ground for widgets whose text is near white. */
    struct DarkGround : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1c1e)); }
    };
}

void labelsChecksAndLeds (GallerySheet& sheet)
{
    sheet.beginGroup ("Label (ZysLabel), check box (Check_But), LED switch (SwitchLED)");

    {
        // The ground is declared before the label, so the label is destroyed first and leaves a
        // parent that still exists. The grounds below keep the same order.
        DarkGround ground;
        ground.setSize (120, 20);
        ZysLabel label;
        label.setTextAndFont ("Status: ready", "Arial", 12.0f);
        label.setBounds (0, 0, 120, 20);
        ground.addAndMakeVisible (label);
        sheet.add (ground, "no background");
    }

    {
        ZysLabel label;
        label.setTextAndFont ("Channel: 1", "Arial", 12.0f);
        label.setFill (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
        label.setSize (90, 18);
        sheet.add (label, "channel label");
    }

    {
        ZysLabel label;
        label.setTextAndFont ("12 ms", "Arial", 12.0f);
        label.setFill (juce::Colour (0xff282828), juce::Colour (0xff575757));
        label.setSize (60, 18);
        sheet.add (label, "latency value");
    }

    {
        ZysLabel label;
        label.setTextAndFont ("filled", "Arial", 12.0f);
        // Style and colour are set as fields here, without the setFill call of the labels above,
        // so just one colour is given.
        label.backgroundStyle = ZysLabel::filledBackground;
        label.fillColour = juce::Colour (0xff3b5b86);
        label.setSize (60, 18);
        sheet.add (label, "style 1: fill only");
    }

    sheet.newRow();

    // A new page for each pass keeps one state from carrying over into the next. State 2 starts
    // unchecked and gets a mouseDown with no mouseUp, so it is added while the button is held.
    for (int state = 0; state < 3; ++state)
    {
        CheckPage page ("Play Notes Using Computer Keys");
        page.box.setChecked (state == 1);

        if (state == 2)
            page.box.mouseDown (GallerySheet::mouseAt (page.box, 5, 5));

        sheet.add (page, state == 0 ? "unchecked" : state == 1 ? "checked" : "mouse held down");
    }

    sheet.newRow();

    for (bool on : { false, true })
    {
        // The LED is a child of this ground, so what it leaves unpainted shows the dark colour and
        // not the sheet.
        DarkGround ground;
        ground.setSize (100, 15);
        SwitchLED led ("Use Loaded Data", 10.0f);
        led.setTopLeftPosition (0, 0);
        led.setOn (on);
        ground.addAndMakeVisible (led);
        sheet.add (ground, on ? "LED on" : "LED off");
    }
}

void renameBoxAndStrip (GallerySheet& sheet)
{
    sheet.beginGroup ("Rename box (RenameCnt) and window strip (WinMovCan)");

    {
        RenameCnt box (0, 0, 300, "Glass Choir");
        sheet.add (box, "300 wide: field, Cancel at x 0, OK at x 250");
    }

    {
        // The name has 19 letters, so a cut to 16 drops QRS and ends at P.
        RenameCnt box (0, 0, 300, "ABCDEFGHIJKLMNOPQRS");
        sheet.add (box, "a longer name is cut to 16");
    }

    {
        DarkGround ground;
        // 17 is also the width of the close cell in the window tools picture, and 30 the height of
        // its two rows.
        ground.setSize (17, 30);
        WinMovCan strip;
        ground.addAndMakeVisible (strip);
        sheet.add (ground, "close cross");
    }
}

} // namespace karvex::gallery

// The two push buttons in their faces, sizes and mouse states.
#include "GalleryGroups.h"

#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZyBut.h"
#include "ui/widgets/ZysBut.h"

namespace karvex::gallery
{

namespace
{
    enum class Look { normal, hovered, pressed };

    template <typename Button>
    void setLook (Button& b, Look look)
    {
        // A press is sent as an enter followed by a down, the order in which a real pointer would
        // deliver them, so a pressed button has also been through its hover handling. Normal sends
        // no event. The point (2, 2) lies inside even the smallest button used here.
        if (look != Look::normal)
            b.mouseEnter (GallerySheet::mouseAt (b, 2, 2));

        if (look == Look::pressed)
            b.mouseDown (GallerySheet::mouseAt (b, 2, 2));
    }

    const char* lookName (Look look)
    {
        switch (look)
        {
            case Look::normal:  return "";
            case Look::hovered: return ", hover";
            case Look::pressed: return ", pressed";
        }

        // Reached only by a value outside the three enumerators; it gives every path a return
        // value.
        return "";
    }
}

void imageButtons (GallerySheet& sheet)
{
    sheet.beginGroup ("Image button (ZysBut): face by height, narrow and wide, hover and press, image-toggle pads");

    for (int height : { 16, 18, 20, 22 })
    {
        // The button can live on the stack for one pass because add() paints it into an image at
        // once and the sheet keeps no reference to it.
        ZysBut b ("RECV", 71);
        b.setButtonBounds (0, 0, 70, height, true);
        sheet.add (b, "70 x " + juce::String (height));
    }

    {
        ZysBut b ("BANKS", 99);
        b.setButtonBounds (0, 0, 70, 16, true);
        b.fontHeight = 11.0f;
        sheet.add (b, "font 11");
    }

    sheet.newRow();

    for (auto look : { Look::normal, Look::hovered, Look::pressed })
    {
        // A fresh button for each look, since setLook only adds events and sends no exit or
        // release; a shared button would carry one look into the next.
        ZysBut narrow ("Cancel", 1113);
        narrow.setButtonBounds (0, 0, 60, 18, true);
        setLook (narrow, look);
        sheet.add (narrow, juce::String ("60 x 18") + lookName (look));
    }

    for (auto look : { Look::normal, Look::pressed })
    {
        ZysBut wide ("Transmit all programs", 103);
        wide.setButtonBounds (0, 0, 160, 22, true);
        setLook (wide, look);
        sheet.add (wide, juce::String ("160 x 22") + lookName (look));
    }

    {
        ZysBut tall ("OK", 1111);
        tall.setButtonBounds (0, 0, 60, 18, false);
        // The resize has to follow setButtonBounds, so that the component ends up 30 high while
        // the height given to the button was 18.
        tall.setSize (60, 30);
        sheet.add (tall, "nominal 18 in 30");
    }

    sheet.newRow();

    for (bool on : { false, true })
    {
        ZysBut pad ("BASS", 3);
        pad.setButtonBounds (0, 0, 28, 53, true);
        // The pad's style, pictures and toggle state must all be in place before add(), which
        // paints immediately.
        pad.imageToggleStyle = true;
        pad.onImage = SkinPictures::load (SkinPicture::categoryPadOn);
        pad.offImage = SkinPictures::load (SkinPicture::categoryPadOff);
        pad.setToggleState (on);
        sheet.add (pad, on ? "pad on" : "pad off");
    }

    {
        // Sized with setSize alone and given neither onImage nor offImage, this pad shows what the
        // image-toggle style paints when it has no picture for its state.
        ZysBut empty ("", 0);
        empty.setSize (28, 53);
        empty.imageToggleStyle = true;
        sheet.add (empty, "no pictures");
    }
}

void codedButtons (GallerySheet& sheet)
{
    sheet.beginGroup ("Coded button (ZyBut): upper half of the face, message box and category filter sizes");

    for (auto look : { Look::normal, Look::hovered, Look::pressed })
    {
        ZyBut ok ("OK", 1201);
        ok.setButtonBounds (0, 0, 60, 24);
        setLook (ok, look);
        sheet.add (ok, juce::String ("60 x 24") + lookName (look));
    }

    for (auto look : { Look::normal, Look::pressed })
    {
        ZyBut category ("Lead", 2);
        category.setButtonBounds (0, 0, 100, 18);
        setLook (category, look);
        sheet.add (category, juce::String ("100 x 18") + lookName (look));
    }

    sheet.newRow();

    for (int height : { 16, 18, 20, 22 })
    {
        ZyBut b ("CANCEL", 1202);
        b.setButtonBounds (0, 0, 70, height);
        sheet.add (b, "70 x " + juce::String (height));
    }
}

} // namespace karvex::gallery

// The rate slider, the image panel overlays and the corner button.
#include "GalleryGroups.h"

#include "ui/widgets/CorButton.h"
#include "ui/widgets/GroupImg.h"
#include "ui/widgets/RateSlider.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex::gallery
{

namespace
{
    /** A stand-in for a section panel: the panel texture with a few marks. */
    struct SamplePanel : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            const auto texture = SkinPictures::load (SkinPicture::textureVespiral);

            // The source rectangle has the panel's own size, so the texture is cut from (0, 300)
            // at 1:1 and not stretched: a 200 x 80 panel shows rows 300 to 379. If the picture
            // does not load, flat grey keeps the marks readable.
            if (texture.isValid())
                g.drawImage (texture, 0, 0, getWidth(), getHeight(), 0, 300, getWidth(), getHeight());
            else
                g.fillAll (juce::Colour (0xffb0b0b0));

            g.setColour (juce::Colour (0xff202020));

            for (int x = 20; x < getWidth(); x += 40)
                g.fillEllipse ((float) x - 10.0f, 30.0f, 20.0f, 20.0f);

            g.setColour (juce::Colour (0xffd02020));
            g.fillRect (4, 4, 12, 12);   // the panel's top-left corner
        }
    };
}

void rateSlider (GallerySheet& sheet)
{
    sheet.beginGroup ("Rate slider (RateSlider, instrument build)");

    for (int value : { 0, 6, 500, 1000 })
    {
        RateSlider slider;
        slider.setValue (value);
        sheet.add (slider, juce::String (value) + " ms");
    }

    sheet.newRow();

    for (int arrowX : { 5, 190 })
    {
        RateSlider slider;
        slider.setValue (250);
        // The press and one timer tick are made by hand, so the result does not depend on a
        // running timer. The slider is added before mouseUp, while the button is still held.
        slider.mouseDown (GallerySheet::mouseAt (slider, arrowX, 9));
        slider.timerCallback();
        sheet.add (slider, arrowX < 18 ? "minus held (one tick)" : "plus held (one tick)");
        slider.mouseUp (GallerySheet::mouseAt (slider, arrowX, 9));
    }
}

void panelsAndCorner (GallerySheet& sheet)
{
    sheet.beginGroup ("Image panel (GroupImg) and corner button (CorButton)");

    {
        SamplePanel panel;
        panel.setSize (200, 80);
        sheet.add (panel, "panel alone");
    }

    {
        // A shade over the left part, the snapshot of a smaller piece elsewhere.
        SamplePanel source;
        source.setSize (200, 80);
        // The piece covers x 0-59 and y 20-59: the whole first circle and the left half of the
        // second, but not the red corner mark, which ends above y 16.
        const auto snapshotImage = source.createComponentSnapshot ({ 0, 20, 60, 40 }, true, 1.0f);

        SamplePanel panel;
        panel.setSize (200, 80);

        // The panel is declared before its overlays, so they are destroyed first and leave their
        // parent while it still exists.
        GroupImg shade (0x77000000);
        panel.addChildComponent (shade);
        shade.setBounds (0, 0, 100, 80);
        shade.show (0);

        GroupImg holder (0);
        panel.addChildComponent (holder);
        holder.showSnapshot ({ 130, 30, 60, 40 }, snapshotImage);

        sheet.add (panel, "shade 0x77000000 over the left half; snapshot of (0, 20, 60, 40) at (130, 30)");
    }

    sheet.newRow();

    // The size stays 50 x 14 for the three percentages, so only the number given to the button
    // differs.
    for (int percent : { 100, 75, 150 })
    {
        CorButton corner;
        corner.setSize (50, 14);
        corner.zoomPercent = percent;
        sheet.add (corner, "50 wide, " + juce::String (percent) + "%");
    }

    {
        CorButton corner;
        corner.setSize (14, 14);
        sheet.add (corner, "14 wide: grip only");
    }
}

} // namespace karvex::gallery

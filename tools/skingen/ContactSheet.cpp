/*
 * Builds one tall image from finished skin pictures: two mock-ups, one for each background
 * texture, then close-ups of film strip frames, then the catalogue's pictures. The tile lists are
 * made first and laid out twice by the same routine, once without a Graphics to find the sheet's
 * height and once to draw. The mock-ups cut, halve and stretch the pictures with fixed source
 * rectangles, so a change to a picture's geometry shows there. Mock-ups and close-ups throw if a
 * picture they use is not in the map, while the catalogue part skips it.
 */
#include "ContactSheet.h"
#include "SkinStyle.h"

#include <vector>

namespace karvex::skingen
{

namespace
{
    // With a margin on both sides, 1568 pixels are left for content; the mock-ups and the widest
    // tiles use that width.
    constexpr int sheetWidth = 1600;
    constexpr int margin = 16;
    constexpr int labelHeight = 16;

    const juce::Colour sheetColour { 0xff262729 };

    void checkerboard (juce::Graphics& g, juce::Rectangle<int> r)
    {
        // The clip cuts the last squares when r is not a multiple of 8 in size. The saved state
        // removes that clip again, or later drawing would be confined to r.
        g.saveState();
        g.reduceClipRegion (r);

        for (int y = r.getY(); y < r.getBottom(); y += 8)
            for (int x = r.getX(); x < r.getRight(); x += 8)
            {
                // The parity of column plus row picks the colour, counted from r's own corner, so
                // the pattern starts with the darker square wherever the tile lies. Offset (8, 0)
                // gives 1 and the lighter colour, (8, 8) gives 2 and the darker one.
                g.setColour ((((x - r.getX()) / 8 + (y - r.getY()) / 8) & 1) ? juce::Colour (0xff4a4b4e) : juce::Colour (0xff3c3d40));
                g.fillRect (x, y, 8, 8);
            }

        g.restoreState();
    }

    void caption (juce::Graphics& g, const juce::String& text, int x, int y, int w)
    {
        g.setColour (juce::Colour (0xffd0d2d5));
        g.setFont (letteringFont (12.0f, false));
        // The last argument lets a text wider than its cell end in an ellipsis and not run into
        // the next tile.
        g.drawText (text, x, y, w, labelHeight, juce::Justification::centredLeft, true);
    }

    void heading (juce::Graphics& g, const juce::String& text, int y)
    {
        g.setColour (juce::Colour (0xfff2f2f2));
        g.setFont (letteringFont (18.0f, true));
        g.drawText (text, margin, y, sheetWidth - 2 * margin, 24, juce::Justification::centredLeft, false);
    }

    /** One item of the sheet: a picture (or a part of it) shown at a scale. */
    struct Tile
    {
        juce::String label;
        juce::Image image;
        // A factor on the image's pixel size; the lists in use here keep it at 1 or below.
        float scale = 1.0f;
    };

    /** Lays tiles out in rows (shelves) from y; returns the y below them. */
    int layTiles (juce::Graphics* g, const std::vector<Tile>& tiles, int y)
    {
        // With g null nothing is drawn and the same walk only measures, so the height found first
        // matches the later drawing. An empty list still moves y down by one margin.
        int x = margin, rowHeight = 0;

        for (const auto& t : tiles)
        {
            // At least one pixel is kept, so a very thin picture does not vanish when it is
            // reduced.
            const int w = juce::jmax (1, juce::roundToInt ((float) t.image.getWidth() * t.scale));
            const int h = juce::jmax (1, juce::roundToInt ((float) t.image.getHeight() * t.scale));
            // Narrow pictures still get 150 pixels, which leaves room for the label. Nine such
            // cells fit in a row: the ninth starts at 1344, the tenth would start at 1510 and end
            // past 1584.
            const int cellWidth = juce::jmax (w, 150);

            // The test for x > margin keeps a tile that is too wide for any row from wrapping when
            // it is already the first one, which would add an empty row.
            if (x > margin && x + cellWidth > sheetWidth - margin)
            {
                x = margin;
                y += rowHeight + margin;
                rowHeight = 0;
            }

            if (g != nullptr)
            {
                caption (*g, t.label, x, y, cellWidth);
                checkerboard (*g, { x, y + labelHeight, w, h });
                g->setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                // drawImage uses the context's current opacity, so it is set to full here for
                // pictures with their own transparency.
                g->setOpacity (1.0f);
                g->drawImage (t.image, juce::Rectangle<float> ((float) x, (float) (y + labelHeight), (float) w, (float) h));
            }

            x += cellWidth + margin;
            // The tallest tile of the row, label included, decides how far the next row moves
            // down.
            rowHeight = juce::jmax (rowHeight, h + labelHeight);
        }

        return y + rowHeight + margin;
    }

    juce::Image frameOf (const juce::Image& strip, const SkinFilmStrip& s, int k)
    {
        // Frames start a pitch apart but are cut at their own size, so the two may differ. The
        // intersection keeps a frame number past the end of the strip from reaching outside the
        // image; the result is then smaller or empty.
        auto r = s.vertical ? juce::Rectangle<int> (0, k * s.pitch, s.frameWidth, s.frameHeight)
                            : juce::Rectangle<int> (k * s.pitch, 0, s.frameWidth, s.frameHeight);
        return strip.getClippedImage (r.getIntersection (strip.getBounds()));
    }

    std::vector<Tile> catalogueTiles (const std::map<SkinPicture, juce::Image>& pictures)
    {
        std::vector<Tile> tiles;

        for (const auto& e : skinCatalogue)
        {
            // The order comes from the catalogue and not from the map. A picture that was not
            // supplied is left out without an error.
            auto it = pictures.find (e.picture);

            if (it == pictures.end())
                continue;

            float scale = 1.0f;

            // The width limit comes first, then the height limit, and the smaller factor wins. A
            // 2000 x 600 picture gets 0.784 from its width and 0.5 from its height, so it is shown
            // at 1000 x 300. A height of exactly 400 is not reduced.
            if (e.width > sheetWidth - 2 * margin)
                scale = (float) (sheetWidth - 2 * margin) / (float) e.width;

            if (e.height > 400)
                scale = juce::jmin (scale, 300.0f / (float) e.height);

            // The size in the label is the catalogue's, while the tile is drawn from the image's
            // real size, so a picture of the wrong size can be noticed.
            auto label = juce::String (e.fileName) + "  " + juce::String (e.width) + " x " + juce::String (e.height);

            if (scale < 1.0f)
                label << "  (shown at " << juce::roundToInt (scale * 100.0f) << "%)";

            tiles.push_back ({ label, it->second, scale });
        }

        return tiles;
    }

    std::vector<Tile> frameTiles (const std::map<SkinPicture, juce::Image>& pictures)
    {
        std::vector<Tile> tiles;

        // Each frame becomes a tile labelled with the file name up to its first dot and the frame
        // number. at() throws when the picture is missing.
        auto add = [&] (SkinPicture p, std::initializer_list<int> frames, float scale)
        {
            const auto& e = skinCatalogueEntry (p);
            const auto& img = pictures.at (p);

            for (int k : frames)
                tiles.push_back ({ juce::String (e.fileName).upToFirstOccurrenceOf (".", false, false) + " #" + juce::String (k),
                                   frameOf (img, e.strip, k), scale });
        };

        // Frame numbers count from 0. The picks run from one end of the strip to the other, except
        // for the selector, where six frames in a row are shown at half size.
        add (SkinPicture::knobStrip, { 0, 9, 18, 27, 36, 45, 54 }, 1.0f);
        add (SkinPicture::bigKnobStrip, { 0, 26, 52 }, 1.0f);
        add (SkinPicture::selectorStrip, { 0, 1, 2, 3, 4, 5 }, 0.5f);
        add (SkinPicture::wheelStrip, { 0, 8, 17, 25, 34 }, 1.0f);
        return tiles;
    }

    /** The tile of the editor's background: the piece at (0, 300) repeated,
        then the window's darkening gradient, as the editor builds it. */
    juce::Image editorBackground (const juce::Image& texture, int w, int h, bool gradient)
    {
        juce::Image tile (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        {
            // The inner block ends this Graphics before the tile is used as a source below. The
            // piece is copied at 1:1.
            juce::Graphics tg (tile);
            tg.drawImage (texture, 0, 0, 200, 200, 0, 300, 200, 200);
        }

        juce::Image out (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (out);

        // Tiles may run over the right and lower edges, where the image clips them. At 1568 x 420
        // this takes eight columns and three rows, the last row showing 20 pixels.
        for (int y = 0; y < h; y += 200)
            for (int x = 0; x < w; x += 200)
                g.drawImageAt (tile, x, y);

        if (gradient)
        {
            // The end point lies far outside the image, so the full darkness is not reached: the
            // lower right corner of a 1568 x 420 mock-up is only about half way along the
            // gradient.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x1ac3c3c3), 40.0f, 232.0f,
                                                     juce::Colour (0xbb030403), 3000.0f, 1000.0f, false));
            g.fillRect (0, 0, w, h);
        }

        return out;
    }

    /** A few controls as the section panels draw them, at scale 1. */
    juce::Image mockUp (const std::map<SkinPicture, juce::Image>& pics, bool talvi)
    {
        // The height must equal mockHeight in makeContactSheet, which reserves the space for this
        // image.
        const int w = sheetWidth - 2 * margin, h = 420;
        auto img = editorBackground (pics.at (talvi ? SkinPicture::textureTalvi : SkinPicture::textureVespiral), w, h, true);
        juce::Graphics g (img);
        auto pic = [&pics] (SkinPicture p) -> const juce::Image& { return pics.at (p); };
        const auto black = juce::Colours::black;
        const auto valueBlue = juce::Colour (0xff9be1ff);

        g.setColour (black);
        g.setFont (letteringFont (14.0f, true));
        g.drawText ("FILTER", 6, 0, 400, 20, juce::Justification::centredLeft, true);
        g.drawText ("EG 1", 426, 0, 400, 20, juce::Justification::centredLeft, true);

        // Knobs: shadow and frame at (centre - 18, y), value underneath.
        const int values[] = { 0, 14, 27, 41, 54 };
        for (int i = 0; i < 5; ++i)
        {
            const int cx = 40 + 70 * i, top = 30;
            // Pictures are drawn with the opacity of the current colour, so an opaque colour is
            // set before them here and in the groups below.
            g.setColour (black);
            g.drawImage (pic (SkinPicture::knobShadow), cx - 18, top, 55, 55, 0, 0, 110, 110);
            // Frames start every 75 pixels but are 76 wide, and they are drawn at half size: value
            // 14 reads from x 1050. The text maps 0-54 to 0-127 in whole numbers, so 14 shows 32
            // and 27 shows 63.
            g.drawImage (pic (SkinPicture::knobStrip), cx - 18, top, 38, 38, 75 * values[i], 0, 76, 76);
            g.setFont (letteringFont (11.0f, false));
            g.drawText (juce::String (values[i] * 127 / 54), cx - 30, top + 36, 60, 18, juce::Justification::centred, false);
            g.drawText ("CUTOFF", cx - 30, top + 52, 60, 18, juce::Justification::centred, false);
        }

        // Value boxes: body cut to the control, right border squeezed into 18 rows.
        for (int i = 0; i < 3; ++i)
        {
            const int x = 20 + 120 * i, y = 120, wt = 100;
            // The clip limits the full-size 200 x 33 picture to a 100 x 22 control. It must be
            // restored before the next box, whose area lies outside it.
            g.saveState();
            g.reduceClipRegion (x, y, wt, 22);
            g.setColour (black);
            g.drawImage (pic (SkinPicture::valueBox), x, y, 200, 33, 0, 0, 200, 33);
            // The right border is taken from x 235 of the picture and laid over the cut body,
            // since the body's own right end is clipped away.
            g.drawImage (pic (SkinPicture::valueBox), x + wt - 4, y, 4, 18, 235, 0, 4, 33);
            g.setColour (valueBlue);
            g.setFont (letteringFont (11.0f, false));
            g.drawText (i == 0 ? "Timbre A" : i == 1 ? "+12" : "1/16", x, y, wt, 22, juce::Justification::centred, false);
            g.restoreState();
        }

        // Switches, the four-state LEDs and small buttons.
        for (int i = 0; i < 2; ++i)
        {
            g.setColour (black);
            g.drawImage (pic (i == 0 ? SkinPicture::switchOn : SkinPicture::switchOff), 30 + 60 * i, 170, 37, 14, 0, 0, 74, 29);
        }

        for (int s = 0; s < 4; ++s)
        {
            g.setFont (letteringFont (11.0f, false));
            g.drawText ("A", 160 + 60 * s, 152, 14, 20, juce::Justification::centred, false);
            g.drawText ("B", 160 + 60 * s + 26, 152, 14, 20, juce::Justification::centred, false);
            // The rows are 28 apart and 26 high, so state 3 reads rows 84 to 109, the last ones of
            // the 110-row picture.
            g.drawImage (pic (SkinPicture::fourStateLeds), 160 + 60 * s, 170, 40, 13, 0, 28 * s, 80, 26);
        }

        g.drawImage (pic (SkinPicture::smallButtonOff), 30, 200, 33, 33, 0, 0, 33, 33);
        g.drawImage (pic (SkinPicture::smallButtonOn), 75, 200, 33, 33, 0, 0, 33, 33);

        // Arpeggiator step switches.
        g.setFont (letteringFont (11.0f, false));
        for (int i = 0; i < 8; ++i)
        {
            g.setColour (black);
            g.drawText (juce::String (i + 1), 130 + 40 * i, 200, 40, 14, juce::Justification::centred, true);
            // Every third step is lit: 1, 4 and 7.
            g.drawImage (pic ((i % 3) == 0 ? SkinPicture::switchOn : SkinPicture::switchOff), 130 + 40 * i, 214, 37, 14, 0, 0, 74, 29);
        }

        // Selector box and oscillator box with the display frame.
        for (int i = 0; i < 2; ++i)
        {
            const int x = 20 + 120 * i, y = 250, wt = 100, hh = 66;
            g.setColour (juce::Colour (0xff060606));
            g.fillRoundedRectangle ((float) x, (float) y, (float) wt, (float) hh, 5.0f);
            g.setColour (black);
            // The left piece and the right end overlap by 10 pixels. In the first box the left
            // piece covers x 30-99 and the end covers 90-109, so the end must be drawn second to
            // hide the cut.
            g.drawImage (pic (SkinPicture::displayFrame), x + 10, y + 6, wt - 30, 41, 0, 0, 2 * (wt - 30), 82);
            g.drawImage (pic (SkinPicture::displayFrame), x + wt - 30, y + 6, 20, 41, 172, 0, 40, 82);
            g.setColour (valueBlue);
            g.setFont (letteringFont (11.0f, false));
            g.drawText (i == 0 ? "03" : "027", x, y + 14, wt, 15, juce::Justification::centred, true);
            g.drawText (i == 0 ? "Saw" : "Vox Wave", x, y + 25, wt, 15, juce::Justification::centred, true);

            if (i == 1)
            {
                g.setColour (juce::Colour (0xffff1e1e));
                g.setFont (letteringFont (10.0f, true));
                g.drawText ("ANALOG", x, y + 48, wt, 15, juce::Justification::centred, true);
            }
        }

        // Effect-type selector with its six labels.
        {
            const int x = 260, y = 230, e = 40;
            g.setColour (black);
            g.drawImage (pic (SkinPicture::knobShadow), x + 20 + e, y + 30, 90, 90, 0, 0, 110, 110);
            // Frames are 200 pixels wide, so this shows frame 2, at half size.
            g.drawImage (pic (SkinPicture::selectorStrip), x + e, y + 20, 100, 100, 200 * 2, 0, 200, 200);
            g.setFont (letteringFont (10.0f, false));
            const char* labels[] = { "RING MOD", "DECIMATOR", "DISTORTION", "EP. AMP", "GT. AMP", "TONE" };
            // The first three labels are right-aligned and end left of the knob, the others are
            // left-aligned and start right of it. The middle pair stands further out, where the
            // round knob is widest.
            const int lx[] = { -36, -44, -36, 122, 134, 126 }, ly[] = { 4, 42, 100, 4, 42, 100 };

            for (int i = 0; i < 6; ++i)
                g.drawText (labels[i], x + lx[i], y + ly[i], 100, 20,
                            i < 3 ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
        }

        // Envelope section: the frame at half size around the grid.
        {
            const int ox = 420;
            g.setColour (black);
            g.drawImage (pic (SkinPicture::envelopeFrame), ox + 296 - 290, 22, 345, 104, 0, 0, 690, 208);
            const float gx = (float) (ox + 310 - 290), gy = 34.0f;
            // The gradient starts 200 above the grid and ends 68 below it, so the grid shows only
            // a part of it, from about 58% to 80% of the way to black.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff888888), gx + 168.0f, gy - 200.0f,
                                                     juce::Colour (0xff000000), gx + 168.0f, gy + 144.0f, false));
            g.fillRect (gx, gy, 314.0f, 76.0f);
            g.setColour (juce::Colour (0xff555555));
            for (int i = 0; i < 5; ++i)
                g.drawLine (gx + 4.0f, gy + 4.0f + 17.0f * (float) i, gx + 310.0f, gy + 4.0f + 17.0f * (float) i, 1.0f);
            for (int j = 0; j < 19; ++j)
                g.drawLine (gx + 4.0f + 17.0f * (float) j, gy + 4.0f, gx + 4.0f + 17.0f * (float) j, gy + 72.0f, 1.0f);
            juce::Path curve;
            curve.startNewSubPath (gx + 4.0f, gy + 72.0f);
            curve.lineTo (gx + 40.0f, gy + 8.0f);
            curve.lineTo (gx + 110.0f, gy + 40.0f);
            curve.lineTo (gx + 230.0f, gy + 40.0f);
            curve.lineTo (gx + 300.0f, gy + 72.0f);
            g.setColour (juce::Colour (0xff9be1ff));
            g.strokePath (curve, juce::PathStrokeType (2.0f));
            g.setColour (black);
            g.drawRect (gx, gy, 314.0f, 76.0f, 1.0f);
        }

        // LCD display and program grid rows cut from the LCD glass.
        {
            const int x = 800, y = 140;
            g.setColour (black);
            g.drawImage (pic (SkinPicture::lcdPanel), x, y, 258, 71, 0, 0, 516, 142);
            g.setColour (valueBlue);
            g.setFont (letteringFont (18.0f, true));
            g.drawText ("027", x + 16, y + 10, 60, 24, juce::Justification::centredLeft, false);
            g.drawText ("Glass Choir", x + 62, y + 10, 200, 24, juce::Justification::centredLeft, false);
            g.setFont (letteringFont (10.0f, false));
            g.drawText ("POLY   ARP OFF   FX 1   LFO   VOC", x + 16, y + 44, 236, 14, juce::Justification::centredLeft, false);

            // The bank view's frame around its grid (gx, gy, gh), as that view draws it.
            const int gx = 800, gy = 250, gh = 136;
            g.setColour (juce::Colour (0xff090909));
            g.fillRoundedRectangle ((float) gx - 13.0f, (float) gy - 13.0f, 310.0f, (float) gh + 28.0f, 7.5f);
            g.setColour (black);
            g.drawImage (pic (SkinPicture::bankFrameTop), gx - 7, gy - 7, 297, 15, 0, 0, 594, 30);
            g.drawImage (pic (SkinPicture::bankFrameBottom), gx - 7, gy + gh - 8, 297, 15, 0, 0, 594, 30);
            // The sides come from a strip two pixels high, stretched to 122 rows. They start where
            // the top piece ends and run two rows into the bottom piece, so no gap is left.
            g.drawImage (pic (SkinPicture::bankFrameLeft), gx - 7, gy + 8, 7, gh - 14, 0, 0, 14, 2);
            g.drawImage (pic (SkinPicture::bankFrameRight), gx + 283, gy + 8, 7, gh - 14, 0, 0, 14, 2);

            for (int r = 0; r < 4; ++r)
            {
                const int ry = gy + 34 * r;
                g.setColour (juce::Colour (0xff7a7a7a));
                // Each row cuts the same part of the glass at 1:1. The outline is 35 high for a
                // step of 34, so neighbouring rows share one line.
                g.drawImage (pic (SkinPicture::lcdPanel), gx, ry, 283, 34, 40, 40, 283, 34);
                g.drawRect (gx, ry, 283, 35, 1);
                g.setColour (r == 1 ? juce::Colour (0xffff5030) : valueBlue);
                g.setFont (letteringFont (13.0f, false));
                g.drawText (juce::String ("00") + juce::String (r + 1) + "  Program " + juce::String (r + 1),
                            808, ry, 270, 34, juce::Justification::centredLeft, false);
            }

            g.setColour (juce::Colour (0xff1f2224));
            g.fillRoundedRectangle ((float) gx + 306.0f, (float) gy, 30.0f, (float) gh, 2.0f);
            // The alpha of this colour makes the picture that follows about 80% opaque; the black
            // itself is not drawn.
            g.setColour (juce::Colour (0xcc000000));
            g.drawImage (pic (SkinPicture::scrollThumb), gx + 307, gy + 10, 25, 31, 0, 0, 18, 31);
        }

        // Keyboard corner: title bar, wheels, keys.
        {
            const int x = 1140, y = 20;
            g.setColour (juce::Colour (0xff111214));
            g.fillRect (x, y, 420, 200);
            g.setColour (black);
            g.drawImage (pic (SkinPicture::keyboardTitleBar), x, y, 420, 20, 0, 0, 100, 20);
            g.setColour (juce::Colour (0xfff0e5e5));
            g.setFont (letteringFont (12.0f, false));
            g.drawText ("ON-LINE", x + 20, y, 300, 20, juce::Justification::centredLeft, true);

            for (int i = 0; i < 2; ++i)
            {
                g.setColour (black);
                g.drawImage (pic (SkinPicture::wheelWell), x + 9 + 60 * i, y + 43, 43, 116, 0, 0, 81, 206);
                // Wheel frames start every 54 pixels. Frame 17 is the middle of 0-34 and starts at
                // x 918; the second wheel shows frame 6, from x 324.
                g.drawImage (pic (SkinPicture::wheelStrip), x + 10 + 60 * i, y + 45, 31, 112, 54 * (i == 0 ? 17 : 6), 0, 55, 200);
            }

            g.drawImage (pic (SkinPicture::octaveStrip), x + 10, y + 170, 188, 12, 0, 0, 269, 18);

            for (int k = 0; k < 8; ++k)
                g.drawImage (pic (k == 3 ? SkinPicture::whiteKeyDown : SkinPicture::whiteKey), x + 140 + 25 * k, y + 28, 25, 152, 0, 0, 25, 152);

            // Black keys come after the white ones because each lies across the border of two: it
            // covers 17 to 32 of a 25-wide key. None follows white keys 2 and 6, as in an octave
            // that starts on C.
            for (int k : { 0, 1, 3, 4, 5 })
                g.drawImage (pic (k == 4 ? SkinPicture::blackKeyDown : SkinPicture::blackKey), x + 140 + 25 * k + 17, y + 28, 16, 100, 0, 0, 16, 100);
        }

        // Application bar: logo; buttons from the three-slice faces.
        g.drawImage (pic (SkinPicture::logo), 1340, 236, 200, 67, 0, 0, 200, 67);

        for (int i = 0; i < 4; ++i)
        {
            const int bx = 800 + 80 * i, by = 100, bw = 70, bh = 18;
            const auto& face = pic (SkinPicture::buttonFace18);
            g.setColour (black);
            // The two ends keep their width of 2 pixels, and ten columns from the middle are
            // stretched to 66. Stretching the whole face would widen its dark edge columns too.
            g.drawImage (face, bx, by, 2, bh, 0, 0, 2, 18);
            g.drawImage (face, bx + 2, by, bw - 4, bh, 2, 0, 10, 18);
            g.drawImage (face, bx + bw - 2, by, 2, bh, 98, 0, 2, 18);
            g.setFont (letteringFont (11.0f, false));
            g.drawText (i == 0 ? "RECV" : i == 1 ? "SEND" : i == 2 ? "EDIT" : "MIDI", bx, by, bw, bh, juce::Justification::centred, false);
        }

        // Category pads, as drawn by the bank view (27 x 50 with an outline).
        for (int i = 0; i < 3; ++i)
        {
            const int px = 1150 + 36 * i, py = 240;
            const bool on = i == 1;
            g.setColour (black);
            g.drawImage (pic (on ? SkinPicture::categoryPadOn : SkinPicture::categoryPadOff), px, py, 27, 50, 0, 0, 54, 100);
            g.setColour (on ? juce::Colour (0xffdf1a1a) : black);
            // This outline lies around the painted pad with 1.5 pixels of space on each side;
            // paintCategoryPad leaves room for it.
            g.drawRoundedRectangle ((float) px + 1.0f, (float) py + 3.0f, 25.0f, 47.0f, 2.75f, 2.05f);
        }

        return img;
    }
}

juce::Image makeContactSheet (const std::map<SkinPicture, juce::Image>& pictures)
{
    const auto tiles = catalogueTiles (pictures);
    const auto frames = frameTiles (pictures);
    // Has to match the height used in mockUp, or the parts below would overlap the mock-ups or
    // leave a gap.
    const int mockHeight = 420;

    // Measure, then draw.
    int height = margin;
    // These steps repeat the drawing below: 16 + 28 + 2 x 436 = 916 is where the second heading
    // goes, and the frame tiles start 28 lower, at 944. A change in one place needs the same
    // change in the other.
    height += 28 + 2 * (mockHeight + margin);
    height += 28;
    height = layTiles (nullptr, frames, height);
    height += 28;
    height = layTiles (nullptr, tiles, height);

    juce::Image sheet (juce::Image::ARGB, sheetWidth, height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    int y = margin;
    heading (g, "Karvex skin: mock-up (Vespiral, then Vespiral Talvi) drawn the way the widgets draw the pictures", y);
    y += 28;
    g.drawImageAt (mockUp (pictures, false), margin, y);
    y += mockHeight + margin;
    g.drawImageAt (mockUp (pictures, true), margin, y);
    y += mockHeight + margin;

    heading (g, "Film strip frames", y);
    y = layTiles (&g, frames, y + 28);

    // The number counts the supplied pictures, which is not taken from the tile list.
    heading (g, "Every picture of the catalogue (" + juce::String ((int) pictures.size()) + ")", y);
    layTiles (&g, tiles, y + 28);
    return sheet;
}

} // namespace karvex::skingen

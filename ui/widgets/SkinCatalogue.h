/*
 * Ties each skin picture's role to its file name, pixel size and frame layout in a table built at
 * compile time. The enum value doubles as the index into the table, so a lookup is a plain array
 * access with no search. That holds as long as both lists keep the same order, which the
 * static_assert at the end checks wherever this header is included. A new picture needs an
 * enumerator before count and an entry at the same place in the table; neither compiles without
 * the other.
 */
#pragma once

#include <array>
#include <cstddef>

namespace karvex
{

/** Every picture of the skin, by role. The pictures are PNG data compiled into
    the plug-in; their sizes and frame layouts below are what the widgets and
    panels rely on when they cut frames and regions out of them.

    This header holds no picture data: the skin generator (tools/skingen) uses
    the same table to draw each picture at its size. */
enum class SkinPicture
{
    // The skin store (ZysResor).
    bigKnobStrip,
    // The pitch of 75 is one less than the frame width of 76, so neighbours share a column: frame
    // 0 covers x 0-75 and frame 1 x 75-150. The last, frame 54, starts at 4050 and ends at 4125.
    // The picture is 4654 wide, so dividing its width by the pitch would give 62 frames, not 55;
    // the count has to come from the table.
    knobStrip,
    // Frames touch without a shared column, since pitch and width are both 200. The six end at x
    // 1199, and the remaining 44 columns belong to no frame.
    selectorStrip,
    knobShadow,
    switchOn,
    switchOff,
    // A vertical strip: the frames are 26 high at a pitch of 28, so two rows separate them. Frame
    // 3 starts at y 84 and ends at 109, the picture's last row. In the frame order, bit 0 of the
    // index stands for the left LED and bit 1 for the right one.
    fourStateLeds,
    // Not a strip: the right end is the last 40 columns, and that split is recorded in the role
    // text alone, so code that cuts the frame has to know x = 172 itself.
    displayFrame,
    valueBox,
    smallButtonOn,
    smallButtonOff,
    whiteKey,
    whiteKeyDown,
    blackKey,
    blackKeyDown,

    // Image button faces and the coded button's own copies of them.
    buttonFace16,
    // The four faces differ in height, not in width, and each serves a range of button heights: a
    // button 17 high takes this face of 18, and one 30 high takes the face of 22.
    buttonFace18,
    buttonFace20,
    buttonFace22,
    // The coded faces repeat the sizes and height ranges of the plain ones, so the same choice by
    // height fits both sets.
    codedButtonFace16,
    codedButtonFace18,
    codedButtonFace20,
    codedButtonFace22,

    // Check box, LED switch, window strip.
    checkBoxChecked,
    checkBoxUnchecked,
    checkBoxPressed,
    // The two 14-pixel frames fill the 28-pixel width exactly: frame 0 is off and frame 1 is on,
    // so the state can serve as the frame index.
    ledSwitch,
    // The strip describes the two rows, normal at y 0 and highlighted at y 15. The three buttons
    // within a row are not frames, so frame k is a whole row and not one button.
    windowTools,

    // Program grid, LCD display, selection list, scroll bar.
    lcdPanel,
    // The height of 31 matches ScrollModel's default thumb height. ScrollModel::paintScrollBar
    // reads a source 18 wide from this 14-pixel picture on purpose, so a change of the width here
    // also changes how wide the thumb looks.
    scrollThumb,
    listRow,
    scrollBar,

    // Rate slider of the MIDI sync page (instrument build only).
    rateSlider,
    // Has the size of the picture at rest, and one picture shows both arrows pressed; a single
    // pressed arrow means taking just part of it.
    rateSliderPressed,

    // Corner zoom button of the editor panel.
    cornerField,
    cornerGrip,

    // Editor backgrounds (one texture per synthesizer model), application bar, about panel.
    textureVespiral,
    // Same size and same tile rectangle as the other texture, so switching models needs no other
    // coordinates. The tile covers x 0-199 and y 300-499.
    textureTalvi,
    logo,
    aboutBadge,
    aboutArtwork,

    // Program-bank view.
    bankFrameTop,
    bankFrameBottom,
    // Just 2 rows high, against 30 for the top and bottom bars: a side of any greater height has
    // to be made by stretching or repeating these rows.
    bankFrameLeft,
    bankFrameRight,
    categoryPadOn,
    categoryPadOff,

    // Global-settings page and section panels.
    closeIcon,
    // Drawn at half size, the 690 x 208 picture covers 345 x 104. Keeping both lengths even keeps
    // that result in whole pixels.
    envelopeFrame,

    // On-screen keyboard and its parts.
    wheelWell,
    keyboardTitleBar,
    velocityLabel,
    wheelStrip,
    // At 25 pixels per octave, ten octaves take 250 of the 269 columns, and the rest is less than
    // one octave.
    octaveStrip,
    zoneKeys,
    zoneKeysLit,

    // The librarian's two file browsers, each with its own set.
    presetBrowserRule,
    presetBrowserTrack,
    presetBrowserPanel,
    presetBrowserThumb,
    // The library set repeats the preset set's sizes picture by picture, so layout numbers worked
    // out for one browser fit the other.
    libraryBrowserRule,
    libraryBrowserTrack,
    libraryBrowserPanel,
    libraryBrowserThumb,

    // Library buttons.
    libraryButtonBody,
    libraryButtonCap,
    libraryButtonBodyLit,
    libraryButtonCapLit,

    // Must stay last: its value is the number of pictures before it, 68, and sizes the table. It
    // is no picture and has no entry.
    count
};

// Fixes the table's length. With too many entries the initialiser does not compile; with too few,
// the missing ones are zero-filled, name picture 0 at a later index and so fail the order check.
constexpr std::size_t skinPictureCount = static_cast<std::size_t> (SkinPicture::count);

/** Frames laid side by side (or one above the other): frame k is the
    frameWidth x frameHeight rectangle at k x pitch. Where frames overlap
    (pitch below the frame size) the shared column or row is a transparent
    gutter, and everything outside the frames is transparent too. */
struct SkinFilmStrip
{
    // 0 marks a single picture; the other members then carry no meaning.
    int frameCount = 0;
    // Distance between the starts of two neighbouring frames, along x or, for a vertical strip,
    // along y. It may be smaller or larger than the frame itself, so it cannot stand in for the
    // frame size.
    int pitch = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool vertical = false;

    constexpr bool isStrip() const noexcept { return frameCount > 0; }
};

struct SkinCatalogueEntry
{
    // Repeats the entry's own index, which is what lets the order check notice a misplaced line.
    SkinPicture picture;
    const char* fileName;   // in resources/skin/ (resources/skin/instrument/ when instrumentOnly)
    // Size of the whole picture, not of one frame: the knob strip has 4654 here and 76 in its
    // strip.
    int width;
    int height;
    SkinFilmStrip strip;
    // Marks the entry without removing it, so the indices are the same in every build. A loop over
    // the table has to test this before it expects the file in the common folder.
    bool instrumentOnly;
    const char* role;
};

namespace skin_detail
{
    constexpr SkinFilmStrip noStrip {};

    // The role comes before the strip here, unlike in the struct, so that the two arguments few
    // pictures need can be left out.
    constexpr SkinCatalogueEntry entry (SkinPicture p, const char* file, int w, int h, const char* role,
                                        SkinFilmStrip strip = noStrip, bool instrumentOnly = false)
    {
        // Filled by position, so this list must follow the order of the struct's members. Swapping
        // width and height, or the file name and the role, would still compile.
        return { p, file, w, h, strip, instrumentOnly, role };
    }
}

/** The catalogue, in the order of SkinPicture. */
constexpr std::array<SkinCatalogueEntry, skinPictureCount> skinCatalogue {{
    skin_detail::entry (SkinPicture::bigKnobStrip,   "big_knob_strip.png", 10613, 159, "large knob, 53 frames sweeping 290 degrees", { 53, 200, 124, 124, false }),
    skin_detail::entry (SkinPicture::knobStrip,      "knob_strip.png",      4654, 111, "knob, 55 frames of 5.3 degrees from lower left", { 55, 75, 76, 76, false }),
    skin_detail::entry (SkinPicture::selectorStrip,  "selector_strip.png",  1244, 200, "effect-type selector, 6 positions", { 6, 200, 200, 200, false }),
    skin_detail::entry (SkinPicture::knobShadow,     "knob_shadow.png",      110, 110, "shadow under a knob or selector"),
    skin_detail::entry (SkinPicture::switchOn,       "switch_on.png",         74,  29, "on/off switch, lit"),
    skin_detail::entry (SkinPicture::switchOff,      "switch_off.png",        74,  29, "on/off switch, dark"),
    skin_detail::entry (SkinPicture::fourStateLeds,  "four_state_leds.png",   80, 110, "two LEDs: off, left, right, both", { 4, 28, 80, 26, true }),
    skin_detail::entry (SkinPicture::displayFrame,   "display_frame.png",    212,  82, "frame of a section display, right end in x 172-211"),
    skin_detail::entry (SkinPicture::valueBox,       "value_box.png",        239,  33, "value box, right border in x 235-238"),
    skin_detail::entry (SkinPicture::smallButtonOn,  "small_button_on.png",   33,  33, "small square button, lit"),
    skin_detail::entry (SkinPicture::smallButtonOff, "small_button_off.png",  33,  33, "small square button, unlit"),
    skin_detail::entry (SkinPicture::whiteKey,       "white_key.png",         25, 152, "white piano key"),
    skin_detail::entry (SkinPicture::whiteKeyDown,   "white_key_down.png",    25, 152, "white piano key, pressed"),
    skin_detail::entry (SkinPicture::blackKey,       "black_key.png",         16, 100, "black piano key"),
    skin_detail::entry (SkinPicture::blackKeyDown,   "black_key_down.png",    16, 100, "black piano key, pressed"),

    skin_detail::entry (SkinPicture::buttonFace16,      "button_face_16.png",       100, 16, "button face, heights up to 16"),
    skin_detail::entry (SkinPicture::buttonFace18,      "button_face_18.png",       100, 18, "button face, heights 17-18"),
    skin_detail::entry (SkinPicture::buttonFace20,      "button_face_20.png",       100, 20, "button face, heights 19-20"),
    skin_detail::entry (SkinPicture::buttonFace22,      "button_face_22.png",       100, 22, "button face, heights 21 and above"),
    skin_detail::entry (SkinPicture::codedButtonFace16, "coded_button_face_16.png", 100, 16, "coded button face, heights up to 16"),
    skin_detail::entry (SkinPicture::codedButtonFace18, "coded_button_face_18.png", 100, 18, "coded button face, heights 17-18"),
    skin_detail::entry (SkinPicture::codedButtonFace20, "coded_button_face_20.png", 100, 20, "coded button face, heights 19-20"),
    skin_detail::entry (SkinPicture::codedButtonFace22, "coded_button_face_22.png", 100, 22, "coded button face, heights 21 and above"),

    skin_detail::entry (SkinPicture::checkBoxChecked,   "check_box_checked.png",   20, 11, "check box, checked"),
    skin_detail::entry (SkinPicture::checkBoxUnchecked, "check_box_unchecked.png", 20, 11, "check box, unchecked"),
    skin_detail::entry (SkinPicture::checkBoxPressed,   "check_box_pressed.png",   20, 11, "check box while the mouse is down"),
    skin_detail::entry (SkinPicture::ledSwitch,         "led_switch.png",          28,  9, "LED off (x 0-13) and on (x 14-27)", { 2, 14, 14, 9, false }),
    skin_detail::entry (SkinPicture::windowTools,       "window_tools.png",        54, 30, "minimise, maximise, close; lower row highlighted", { 2, 15, 54, 15, true }),

    skin_detail::entry (SkinPicture::lcdPanel,    "lcd_panel.png",   516, 142, "LCD glass; rows are cut from (40, 40)"),
    skin_detail::entry (SkinPicture::scrollThumb, "scroll_thumb.png", 14,  31, "scroll thumb of grid and list"),
    skin_detail::entry (SkinPicture::listRow,     "list_row.png",    240,  62, "row background of the selection list"),
    skin_detail::entry (SkinPicture::scrollBar,   "scroll_bar.png",  153,  18, "horizontal scroll bar"),

    skin_detail::entry (SkinPicture::rateSlider,        "rate_slider.png",         200, 18, "rate slider at rest", SkinFilmStrip {}, true),
    skin_detail::entry (SkinPicture::rateSliderPressed, "rate_slider_pressed.png", 200, 18, "rate slider, both arrows pressed", SkinFilmStrip {}, true),

    skin_detail::entry (SkinPicture::cornerField, "corner_field.png", 50, 14, "zoom field (x 0-36) and grip"),
    skin_detail::entry (SkinPicture::cornerGrip,  "corner_grip.png",  14, 14, "resize grip"),

    skin_detail::entry (SkinPicture::textureVespiral, "texture_vespiral.png", 756, 1008, "brushed metal of the Vespiral; tile at (0, 300, 200, 200)"),
    skin_detail::entry (SkinPicture::textureTalvi,    "texture_talvi.png",    756, 1008, "brushed metal of the Vespiral Talvi; tile at (0, 300, 200, 200)"),
    skin_detail::entry (SkinPicture::logo,            "logo.png",             200,   67, "name logo of the application bar"),
    skin_detail::entry (SkinPicture::aboutBadge,      "about_badge.png",      389,  162, "about panel badge"),
    skin_detail::entry (SkinPicture::aboutArtwork,    "about_artwork.png",    733,  363, "about artwork"),

    skin_detail::entry (SkinPicture::bankFrameTop,    "bank_frame_top.png",    594,  30, "program grid frame, top bar"),
    skin_detail::entry (SkinPicture::bankFrameBottom, "bank_frame_bottom.png", 594,  30, "program grid frame, bottom bar"),
    skin_detail::entry (SkinPicture::bankFrameLeft,   "bank_frame_left.png",    14,   2, "program grid frame, left side"),
    skin_detail::entry (SkinPicture::bankFrameRight,  "bank_frame_right.png",   14,   2, "program grid frame, right side"),
    skin_detail::entry (SkinPicture::categoryPadOn,   "category_pad_on.png",    54, 100, "category pad, lit"),
    skin_detail::entry (SkinPicture::categoryPadOff,  "category_pad_off.png",   54, 100, "category pad, dark"),

    skin_detail::entry (SkinPicture::closeIcon,     "close_icon.png",      30,  30, "close icon of the global-settings page"),
    skin_detail::entry (SkinPicture::envelopeFrame, "envelope_frame.png", 690, 208, "frame around the envelope display, drawn at half size"),

    skin_detail::entry (SkinPicture::wheelWell,        "wheel_well.png",         81, 206, "well of a keyboard wheel"),
    skin_detail::entry (SkinPicture::keyboardTitleBar, "keyboard_title_bar.png", 100,  20, "title bar of the keyboard panel"),
    skin_detail::entry (SkinPicture::velocityLabel,    "velocity_label.png",      27,  13, "glass behind the velocity number"),
    skin_detail::entry (SkinPicture::wheelStrip,       "wheel_strip.png",       1888, 200, "pitch and modulation wheel, 35 frames", { 35, 54, 55, 200, false }),
    skin_detail::entry (SkinPicture::octaveStrip,      "octave_strip.png",       269,  18, "note range, 25 pixels per octave"),
    skin_detail::entry (SkinPicture::zoneKeys,         "zone_keys.png",          269,  18, "split-key strip"),
    skin_detail::entry (SkinPicture::zoneKeysLit,      "zone_keys_lit.png",      269,  18, "split-key strip, lit"),

    skin_detail::entry (SkinPicture::presetBrowserRule,   "preset_browser_rule.png",   280,   3, "preset browser, rule"),
    skin_detail::entry (SkinPicture::presetBrowserTrack,  "preset_browser_track.png",   29, 360, "preset browser, scroll track"),
    skin_detail::entry (SkinPicture::presetBrowserPanel,  "preset_browser_panel.png",  246, 360, "preset browser, list panel"),
    skin_detail::entry (SkinPicture::presetBrowserThumb,  "preset_browser_thumb.png",   25,  43, "preset browser, scroll thumb"),
    skin_detail::entry (SkinPicture::libraryBrowserRule,  "library_browser_rule.png",  280,   3, "library browser, rule"),
    skin_detail::entry (SkinPicture::libraryBrowserTrack, "library_browser_track.png",  29, 360, "library browser, scroll track"),
    skin_detail::entry (SkinPicture::libraryBrowserPanel, "library_browser_panel.png", 246, 360, "library browser, list panel"),
    skin_detail::entry (SkinPicture::libraryBrowserThumb, "library_browser_thumb.png",  25,  43, "library browser, scroll thumb"),

    skin_detail::entry (SkinPicture::libraryButtonBody,    "library_button_body.png",     200, 48, "library button body"),
    skin_detail::entry (SkinPicture::libraryButtonCap,     "library_button_cap.png",       10, 48, "library button end cap"),
    skin_detail::entry (SkinPicture::libraryButtonBodyLit, "library_button_body_lit.png", 200, 48, "library button body, lit"),
    skin_detail::entry (SkinPicture::libraryButtonCapLit,  "library_button_cap_lit.png",   10, 48, "library button end cap, lit"),
}};

constexpr const SkinCatalogueEntry& skinCatalogueEntry (SkinPicture p)
{
    // No range check: p must be a real picture. SkinPicture::count would index one past the end,
    // which the compiler rejects in a constant expression but not at run time.
    return skinCatalogue[static_cast<std::size_t> (p)];
}

namespace skin_detail
{
    constexpr bool catalogueInOrder()
    {
        // Goes by the table's size, so it also reaches zero-filled entries at the end. If one
        // entry were left out in the middle, the first one after the gap would already differ from
        // its index.
        for (std::size_t i = 0; i < skinCatalogue.size(); ++i)
            if (static_cast<std::size_t> (skinCatalogue[i].picture) != i)
                return false;
        return true;
    }
}

// Stops the build rather than letting a lookup return a neighbouring picture's size and frames.
static_assert (skin_detail::catalogueInOrder(), "the skin catalogue must list the pictures in enum order");

} // namespace karvex

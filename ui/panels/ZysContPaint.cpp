// How a parameter control draws itself: the piece of the window's background
// behind it, then the painter of its kind. Every painter reads the model's
// value, never the control's own.
#include "ui/panels/ZysCont.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/GroupClass.h"
#include "ui/panels/PanelText.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace
{
    // The table row whose value drawnSteps reads as the number of step switches to draw.
    constexpr int idLastStep = 230;

    const juce::Colour boxTextColour (0xff9be1ff);
    const juce::Colour boxColour (0xff060606);
    const juce::Colour categoryColour (0xffff1e1e);

    // Truncates toward zero, so negative offsets move right rather than left: -44 at scale 0.8 is
    // -35.2 and becomes -35.
    int t (float v) noexcept   { return (int) v; }

    juce::Font arial (float height, int style = juce::Font::plain)
    {
        return juce::Font ("Arial", height, style);
    }

    // An invalid picture or an empty destination draws nothing; the source rectangle is not
    // checked. drawImage uses the opacity of the current colour, so callers set opaque black first
    // even though no black is drawn.
    void drawPart (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                   int sx, int sy, int sw, int sh)
    {
        if (image.isValid() && dw > 0 && dh > 0)
            g.drawImage (image, dx, dy, dw, dh, sx, sy, sw, sh);
    }
}

juce::String ZysCont::oscCategory (int type, int variant)
{
    // Variant 1 moves the borders above type 72, so one number can change category: type 80 is
    // "PCM" there and "HARMOS" on other variants, and type 127 is "PCM" there but "MIC IN"
    // elsewhere. These ranges must stay in step with the names the table gives for the same
    // variant.
    const bool second = variant == 1;

    if (type >= 1 && type <= 32)
        return "ANALOG";

    if (type >= 33 && type <= (second ? 72 : 96))
        return "HARMOS";

    if (type >= (second ? 73 : 97) && type <= (second ? 137 : 126))
        return "PCM";

    if (type == (second ? 138 : 127))
        return "MIC IN";

    return {};
}

void ZysCont::paint (juce::Graphics& g)
{
    ++paintCount;
    // Taken before the early return, so that a paint which draws nothing for a hidden row still
    // records its look for looksStale to compare.
    drawnLook = ControlLook::of (table(), parameterId);

    // The id test must come first: an unbound control has id -1, which would turn into a huge
    // index when cast to size_t.
    if (parameterId < 0 || table().visible[(size_t) parameterId].get() == 0)
        return;

    paintBackground (g);

    // A kind without a case leaves just the background.
    switch (controlKind)
    {
        case valueMenu:        paintValueBox (g); break;
        case knob:             paintKnob (g); break;
        case effectTypeKnob:   paintEffectSelector (g); break;
        case selectorMenu:     paintSelectorBox (g); break;
        case oscTypeDialog:    paintOscTypeBox (g); break;
        case onOffSwitch:      paintSwitch (g); break;
        case fourStateSwitch:  paintFourStateSwitch (g); break;
        case stepToggles:      paintStepSwitches (g); break;
        default:               break;
    }
}

bool ZysCont::looksStale() const
{
    // The look is built exactly as in paint, so the two stay comparable; nothing is stored here,
    // and the caller decides whether to repaint.
    return ! drawnLook.matches (ControlLook::of (table(), parameterId));
}

void ZysCont::paintBackground (juce::Graphics& g)
{
    const auto* skin = processor->model.skin.get();

    if (skin == nullptr)
        return;

    g.setColour (juce::Colours::black);
    // A control without a section falls back on the model's own magnify state.
    const bool onPanelBackground = owner != nullptr ? owner->standsOnPanelBackground() : processor->model.magnifyActive;

    // In content-only drawing the background picture is not painted. The control's area goes to
    // clearGround instead, and only if the picture that would have stood there is valid.
    if (owner != nullptr && owner->isDrawingContentOnly())
    {
        const auto& ground = onPanelBackground ? skin->panelBackground : skin->getMainBackground();

        if (ground.isValid())
            GroupClass::clearGround (g, getLocalBounds());

        return;
    }

    if (onPanelBackground)
    {
        // A magnified section draws the panel's background from its own
        // origin: the control shows the piece at its place in the section.
        drawPart (g, skin->panelBackground, 0, 0, getWidth(), getHeight(),
                  getX(), getY(), getWidth(), getHeight());
        return;
    }

    // The piece at the control's own place in the window, wherever its
    // section's owner (application bar or editor panel) lies.
    const auto place = (owner != nullptr ? owner->placeInWindow() : juce::Point<int>()) + getPosition();
    // Source and destination have the same size, so the background is copied without scaling. With
    // the section's owner at (300, 40) in the window and the control at (20, 10), the piece starts
    // at (320, 50).
    drawPart (g, skin->getMainBackground(), 0, 0, getWidth(), getHeight(),
              place.x, place.y, getWidth(), getHeight());
}

void ZysCont::paintValueBox (juce::Graphics& g)
{
    // The skin gets the unscaled width and the scale separately, while the text below uses the
    // local bounds, which are already in scaled pixels.
    if (const auto* skin = processor->model.skin.get())
        skin->drawValueBar (g, width, scale);

    g.setColour (boxTextColour);
    g.setFont (arial (11.0f * scale));
    drawPanelText (g, table().getValueText (displayType, getModelValue()), getLocalBounds(),
                   juce::Justification::centred, false);
}

void ZysCont::paintKnob (juce::Graphics& g)
{
    const auto row = (size_t) parameterId;
    // The frame depends on where the value lies between the row's minimum and maximum, so a
    // changed range can turn the knob without a change of value.
    const int frame = ZysResor::knobFrameFor (getModelValue(), table().minimum[row].get(), table().maximum[row].get());

    if (const auto* skin = processor->model.skin.get())
        skin->drawKnob (g, width / 2, frame, scale);

    g.setColour (juce::Colours::black);
    g.setFont (arial (11.0f * scale));
    // The value text takes a strip below the top 36 units: at scale 1.5 and width 50 it is 75 wide
    // and 27 high, starting at y 54.
    drawPanelText (g, table().getValueText (displayType, getModelValue()),
                   { 0, t (36.0f * scale), t ((float) width * scale), t (18.0f * scale) },
                   juce::Justification::centred, false);
}

void ZysCont::paintEffectSelector (juce::Graphics& g)
{
    // Clamped because the value becomes an offset into the strip below; a stray value shows the
    // nearest end position instead of reading beyond the six frames.
    const int v = juce::jlimit (0, 5, getModelValue());
    const float s = scale;
    // Left edge that centres the 100-unit selector: a control 160 pixels wide at scale 1 gives 30.
    const int e = t (((float) getWidth() - 100.0f * s) * 0.5f);

    if (const auto* skin = processor->model.skin.get())
    {
        g.setColour (juce::Colours::black);
        // The shadow goes first so that the selector is drawn over it.
        drawPart (g, skin->knobShadow, t (20.0f * s + (float) e), t (30.0f * s), t (90.0f * s), t (90.0f * s),
                  0, 0, ZysResor::knobShadowSize, ZysResor::knobShadowSize);
        // Frames are 200 pixels square and lie side by side, so value 3 reads from x 600. They are
        // drawn at half size at scale 1.
        drawPart (g, skin->selectorStrip, e, t (20.0f * s), t (100.0f * s), t (100.0f * s), v * 200, 0, 200, 200);
    }

    // Any other row of this kind keeps the picture but gets no captions.
    if (parameterId != ParameterTable::idPreFxType && parameterId != ParameterTable::idModFxType
        && parameterId != ParameterTable::idRevDelayType)
        return;

    // The three selectors share one pointer strip: each value's own name goes
    // where the pointer shows that value, the left column right-aligned.
    g.setColour (juce::Colours::black);
    g.setFont (arial (10.0f * s));

    for (int value = 0; value < 6; ++value)
    {
        // Value 0 lands at place 2, the bottom of the left column, and value 4 at place 4, the
        // middle of the right one.
        const int place = effectPointerPlace (value);
        drawPanelText (g, table().getValueText (displayType, value), effectCaptionArea (place, s),
                       place < 3 ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
    }
}

juce::Rectangle<int> ZysCont::effectCaptionArea (int place, float s) noexcept
{
    // The middle row stands further out: the knob is widest there.
    static constexpr float leftX[]  { -36.0f, -44.0f, -36.0f };
    static constexpr float rightX[] { 122.0f, 134.0f, 126.0f };
    static constexpr float rowY[]   { 4.0f, 42.0f, 100.0f };

    // Keeps the array lookups below in range; an invalid place yields an empty rectangle.
    if (place < 0 || place > 5)
        return {};

    // Places 0-2 are the left column and 3-5 the right, both from the top. Place 4 is row 1 on the
    // right, which at scale 1.5 gives x 201, y 63 and a size of 150 by 30. The left areas start at
    // negative x, but their right-aligned text ends at 64, 56 and 64 units.
    const int row = place % 3;
    const float x = place < 3 ? leftX[row] : rightX[row];
    const float y = rowY[row];
    return { t (x * s), t (y * s), t (100.0f * s), t (20.0f * s) };
}

int ZysCont::drawnSteps() const
{
    // A damaged program can hold any byte as its last step: never more than
    // the eight steps there are.
    return juce::jlimit (0, maxSteps, table().value[(size_t) idLastStep].get());
}

void ZysCont::paintBoxFrame (juce::Graphics& g)
{
    const float s = scale;

    g.setColour (boxColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f * s);

    if (const auto* skin = processor->model.skin.get())
    {
        // Unscaled width of the frame's body, never negative, so a box of 30 units or less skips
        // this part. The picture holds twice the drawn size: width 100 gives 70 units drawn from
        // 140 source columns.
        const int inner = juce::jmax (0, width - 30);
        drawPart (g, skin->displayFrame, t (10.0f * s), t (6.0f * s), t ((float) inner * s), t (41.0f * s),
                  0, 0, 2 * inner, 82);
        // The right end is drawn second because it overlaps the body. In a box 100 wide at scale 1
        // the body covers 10 to 80 and the end 70 to 90, which leaves a margin of 10 on both
        // sides.
        drawPart (g, skin->displayFrame, t ((float) getWidth() - 30.0f * s), t (6.0f * s), t (20.0f * s), t (41.0f * s),
                  172, 0, 40, 82);
    }
}

void ZysCont::paintSelectorBox (juce::Graphics& g)
{
    paintBoxFrame (g);

    const int v = getModelValue();
    // Numbers on screen count from 1 and have at least two digits: value 4 reads "05".
    const int n = v + 1;

    g.setColour (boxTextColour);
    g.setFont (arial (11.0f * scale));
    drawPanelText (g, (n < 10 ? "0" : "") + juce::String (n), { 0, t (14.0f * scale), getWidth(), t (15.0f * scale) },
                   juce::Justification::centred, true);
    drawPanelText (g, table().getValueText (displayType, v), { 0, t (25.0f * scale), getWidth(), t (15.0f * scale) },
                   juce::Justification::centred, true);
}

void ZysCont::paintOscTypeBox (juce::Graphics& g)
{
    paintBoxFrame (g);

    const int v = getModelValue();
    // The category follows the variant the type's name is read by, so the two
    // always agree.
    const auto category = oscCategory (v, table().modelVariant.get());

    // A type outside the categories, such as 0, shows neither category nor number, just the name
    // drawn below.
    if (category.isNotEmpty())
    {
        g.setColour (categoryColour);
        g.setFont (arial (10.0f * scale, juce::Font::bold));
        drawPanelText (g, category, { 0, t (48.0f * scale), getWidth(), t (15.0f * scale) },
                       juce::Justification::centred, true);

        // The category left a red colour and a bold font behind.
        g.setColour (boxTextColour);
        g.setFont (arial (11.0f * scale));
        drawPanelText (g, formatThreeDigits (v), { 0, t (14.0f * scale), getWidth(), t (15.0f * scale) },
                       juce::Justification::centred, true);
    }

    // Set again because the block above may have been skipped.
    g.setColour (boxTextColour);
    g.setFont (arial (11.0f * scale));
    drawPanelText (g, table().getValueText (displayType, v), { 0, t (25.0f * scale), getWidth(), t (15.0f * scale) },
                   juce::Justification::centred, true);
}

void ZysCont::paintSwitch (juce::Graphics& g)
{
    const auto* skin = processor->model.skin.get();

    if (skin == nullptr)
        return;

    g.setColour (juce::Colours::black);
    // Every value from 1 up counts as on.
    const auto& image = getModelValue() >= 1 ? skin->switchOnImage : skin->switchOffImage;
    // Centred across the control: a width of 57 at scale 1 puts the 37-pixel switch at x 10.
    drawPart (g, image, t (((float) getWidth() - 37.0f * scale) * 0.5f), 0, t (37.0f * scale), t (14.0f * scale),
              0, 0, 74, 29);
}

void ZysCont::paintFourStateSwitch (juce::Graphics& g)
{
    const auto* skin = processor->model.skin.get();

    if (skin == nullptr)
        return;

    const int v = getModelValue();
    // The four pictures are stacked 28 rows apart and 26 high. Values 0, 1 and 2 read from rows 0,
    // 28 and 56; 3 and anything out of range read from row 84, the last picture.
    const int sourceY = (v >= 0 && v <= 2) ? v * 28 : 84;

    g.setColour (juce::Colours::black);
    drawPart (g, skin->fourStateImage, 0, 0, t (40.0f * scale), t (13.0f * scale), 0, sourceY, 80, 26);
}

void ZysCont::paintStepSwitches (juce::Graphics& g)
{
    const int steps = drawnSteps();
    const int pattern = getModelValue();
    const auto* skin = processor->model.skin.get();
    const float s = scale;

    g.setColour (juce::Colours::black);

    // Each step has a cell 40 units wide holding a 37-unit switch, below a 14-unit row for the
    // numbers. With pattern 0xA0 and four steps, the first and third switches show as on.
    if (skin != nullptr)
        for (int i = 0; i < steps; ++i)
            drawPart (g, stepBit (pattern, i) ? skin->switchOnImage : skin->switchOffImage,
                      t (40.0f * (float) i * s), t (14.0f * s), t (37.0f * s), t (14.0f * s), 0, 0, 74, 29);

    g.setColour (juce::Colours::black);
    g.setFont (arial (11.0f * s));

    // The numbers need no skin, so they are drawn even when the switches cannot be.
    for (int i = 0; i < steps; ++i)
        drawPanelText (g, juce::String (i + 1), { t (40.0f * (float) i * s), 0, t (40.0f * s), t (14.0f * s) },
                       juce::Justification::centred, true);
}

} // namespace karvex

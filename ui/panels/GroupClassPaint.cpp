// What a section panel draws under its controls: the piece of the window's
// background behind it, its caption, the short name of each control, the
// envelope frame, the UNISON and PORTAMENTO brackets and the effect switches'
// captions and A/B marks. Label rows of the effect, arpeggiator and vocoder
// sections follow the table's layout, so moving a control moves its label.
#include "ui/panels/GroupClass.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/PanelText.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace
{
    // Truncates toward zero rather than rounding, so a y of 70 at scale 0.75 becomes 52.5 and then
    // 52.
    int t (float v) noexcept   { return (int) v; }

    juce::Font arial (float height, int style = juce::Font::plain)
    {
        return juce::Font ("Arial", height, style);
    }

    // One line of labels: timbre A's parameter ids and the unscaled y they share. The ids are a
    // view of a temporary list, so a row must be used within the call that spells it out and not
    // stored.
    struct LabelRow
    {
        std::initializer_list<int> ids;
        int y;
    };
}

void GroupClass::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    // A paint of a part under another look leaves the rest as it was: the
    // look is known again only once the whole section is drawn.
    auto look = SectionLook::of (processor->model.parameterTable, controls);

    // A full paint replaces drawnLook. A partial paint under the same look leaves it alone, and
    // one under a different look empties it, because the surface then mixes two looks and matches
    // neither.
    if (g.getClipBounds().contains (getLocalBounds()))
        drawnLook = std::move (look);
    else if (! drawnLook.matches (look))
        drawnLook = {};

    // In content-only mode the ground is left out, and just the captions, labels and frames are
    // drawn.
    if (! drawingContentOnly)
        paintBackground (g);

    paintContent (g);
}

void GroupClass::paintBackground (juce::Graphics& g)
{
    const auto* skin = processor->model.skin.get();

    // Black under whatever the background leaves uncovered or shows through.
    if (! (skin != nullptr && coveredByOpaqueBackground (*skin)))
        g.fillAll (juce::Colours::black);

    if (skin == nullptr)
        return;

    // drawImage blends with the context's current opacity, so it is set to full before either
    // picture is drawn.
    g.setOpacity (1.0f);

    // This picture is read from its own top left corner, pixel for pixel, wherever the section
    // lies. The main background below is read at the section's place in the window instead.
    if (standsOnPanelBackground())
    {
        if (skin->panelBackground.isValid())
            g.drawImage (skin->panelBackground, 0, 0, getWidth(), getHeight(), 0, 0, getWidth(), getHeight());

        return;
    }

    if (! skin->getMainBackground().isValid())
        return;

    // Window position of the parent area. Adding the section's own position gives the source
    // pixel, so an owner at x 10 and a section at x 491 read the picture from column 501 and the
    // pattern runs on across section borders.
    const auto from = ownerPosition();
    const int x = getX();

    if (x >= 0)
    {
        g.drawImage (skin->getMainBackground(), 0, 0, getWidth(), getHeight(),
                     from.x + x, from.y + getY(), getWidth(), getHeight());
    }
    else
    {
        // Scrolled partly out to the left: only the visible part, taken from
        // the panel's left edge in the window.
        const int visibleWidth = getWidth() + x;
        // With x at -100 and a width of 480, visibleWidth is 380: the picture is drawn from local
        // x 100 on, and its source starts at this column instead of at a negative offset from it.
        const int sourceX = processor->model.bankListShown ? 390 : 0;

        // Zero or less means that the section lies wholly to the left, with nothing to copy.
        if (visibleWidth > 0)
            g.drawImage (skin->getMainBackground(), -x, 0, visibleWidth, getHeight(),
                         sourceX, from.y + getY(), visibleWidth, getHeight());
    }
}

// Section 0 is excluded, so it keeps the main background even while magnifyActive is set.
bool GroupClass::standsOnPanelBackground() const noexcept
{
    return processor->model.magnifyActive && sectionId != 0;
}

// Decides whether paintBackground may leave out its black fill. False is the cautious answer and
// costs one extra fill; a wrong true would leave pixels that nobody has painted.
bool GroupClass::coveredByOpaqueBackground (const ZysResor& skin) const
{
    // Scrolled partly out to the left, the section draws only its visible
    // part of the background.
    if (standsOnPanelBackground() || getX() < 0)
        return false;

    // The section's rectangle in window coordinates. It has to stay the same rectangle that
    // paintBackground copies when x is not negative, or the answer would be about other pixels.
    return skin.mainBackgroundCovers (getLocalBounds() + ownerPosition() + getPosition());
}

//==============================================================================
void GroupClass::drawCaption (juce::Graphics& g, const juce::String& text, int x)
{
    if (! isVisible())
        return;

    const float s = sectionScale;
    g.setColour (juce::Colours::black);
    g.setFont (arial (14.0f * s, juce::Font::bold));
    drawPanelText (g, text, { t ((float) x * s), 0, 400, t (20.0f * s) }, juce::Justification::centredLeft, true);
}

// Centres a short name on its control. The x and width come from the control's real bounds, which
// are scaled already, while y is unscaled and is multiplied here.
void GroupClass::drawParameterLabel (juce::Graphics& g, int id, int y)
{
    const int index = controlIndexOf (id);

    // An index at or past the end means that this section has no control for the id, so a layout
    // may name ids that are absent.
    if (index >= controls.size())
        return;

    const auto* control = controls.getUnchecked (index);

    // A hidden parameter loses its label together with its control.
    if (processor->model.parameterTable.visible[(size_t) control->parameterId].get() == 0)
        return;

    const float s = sectionScale;
    g.setColour (juce::Colours::black);
    g.setFont (arial (11.0f * s));
    // The box reaches 100 pixels past the control on both sides, so a name wider than the control
    // still fits and the centre stays put: a control at 50, 40 wide, gives a box from -50 to 190,
    // centred on 70 like the control.
    drawPanelText (g, processor->model.parameterTable.shortName[id],
                   { control->getX() - 100, t ((float) y * s), control->getWidth() + 200, t (20.0f * s) },
                   juce::Justification::centred, true);
}

// Labels volume and pan with their long names. Here x and w are real pixels; the 60 is the knob's
// base y of 8 plus its base height of 52, so the text starts at its lower edge.
void GroupClass::drawOtherLabel (juce::Graphics& g, int id, int x, int w)
{
    const float s = sectionScale;
    g.setColour (juce::Colours::black);
    g.setFont (arial (11.0f * s));
    drawPanelText (g, processor->model.parameterTable.longName[id], { x - 100, t (60.0f * s), w + 200, t (20.0f * s) },
                   juce::Justification::centred, true);
}

// Draws a caption between two horizontal ticks, with a leg going down at each end. All positions
// are unscaled. The right tick meets the right leg only if rightX + rightTick equals x + w, which
// callers must keep: PORTAMENTO passes 125 + 15 for a width of 140.
void GroupClass::drawBracket (juce::Graphics& g, const juce::String& caption, float x, float w,
                              float leftTick, float rightX, float rightTick)
{
    const float s = sectionScale;

    g.setColour (juce::Colours::black);
    g.setFont (arial (13.0f * s));
    drawPanelText (g, caption, { t (x * s), t (2.0f * s), t (w * s), t (20.0f * s) }, juce::Justification::centred, true);

    // Only lengths and positions scale; the thickness stays at 1.0 so that the lines remain thin
    // at any size.
    drawPanelLine (g, { x * s, 10.0f * s, leftTick * s, 1.0f });
    drawPanelLine (g, { x * s, 10.0f * s, 1.0f, 10.0f * s });
    drawPanelLine (g, { rightX * s, 10.0f * s, rightTick * s, 1.0f });
    drawPanelLine (g, { (x + w) * s, 10.0f * s, 1.0f, 10.0f * s });
}

//==============================================================================
void GroupClass::paintContent (juce::Graphics& g)
{
    const auto& table = processor->model.parameterTable;
    const float s = sectionScale;
    const bool timbreB = sectionId >= 13 && sectionId <= 24;
    const int layout = timbreB ? sectionId - 12 : sectionId;
    const int b = timbreB ? 80 : 0;   // timbre B's ids are timbre A's plus 80

    // Adds b to every id, so rows list timbre A's ids. Code that reads the table directly has to
    // add b itself, as the two bracket layouts do.
    auto labels = [&] (std::initializer_list<LabelRow> rows)
    {
        for (const auto& row : rows)
            for (int id : row.ids)
                drawParameterLabel (g, id + b, row.y);
    };

    // Adds no b, so it suits only layouts that exist once, such as 25 to 27.
    auto yOf = [&table] (int id)   { return table.y[(size_t) id]; };

    switch (layout)
    {
        case 0:
            labels ({ { { 13 }, 60 }, { { 15, 233, 14 }, 30 } });

            // Either knob may be absent. They are not in the controls list that drawParameterLabel
            // searches, hence their own label method.
            for (auto* other : { volumeControl.get(), panControl.get() })
                if (other != nullptr)
                    drawOtherLabel (g, other->parameterId, other->getX(), other->getWidth());
            break;

        case 1:
            drawCaption (g, "AMP", 6);
            labels ({ { { 54, 55, 56, 57 }, 70 } });
            break;

        case 2:
        case 3:
            drawCaption (g, layout == 2 ? "EG 1" : "EG 2", 6);
            labels ({ { layout == 2 ? std::initializer_list<int> { 58, 59, 60, 61, 62 }
                                    : std::initializer_list<int> { 63, 64, 65, 66, 67 }, 88 } });

            // At scale 1 the frame covers 296 to 641 across and 22 to 126 down, inside the 740 by
            // 135 place of an envelope section.
            if (envelopeFrame.isValid())
            {
                g.setOpacity (1.0f);
                g.drawImage (envelopeFrame, t (296.0f * s), t (22.0f * s), t (345.0f * s), t (104.0f * s),
                             0, 0, envelopeFrame.getWidth(), envelopeFrame.getHeight());
            }
            break;

        case 4:
            drawCaption (g, "FILTER", 6);
            labels ({ { { 46, 47, 48, 49, 52, 53, 50, 51 }, 70 } });
            break;

        case 5:
            drawCaption (g, "LFO 1", 6);
            labels ({ { { 71, 69 }, 110 }, { { 72 }, 60 }, { { 70 }, 110 } });
            break;

        case 6:
            drawCaption (g, "LFO 2", 6);
            labels ({ { { 76, 74 }, 110 }, { { 77 }, 60 }, { { 75 }, 110 } });
            break;

        // The oscillators label only what their type uses (drawParameterLabel
        // skips invisible rows); the type box itself has no label.
        case 7:
            drawCaption (g, "OSC 1", 6);
            labels ({ { { 29, 30, 31, 32, 43 }, 70 } });
            break;

        case 8:
            drawCaption (g, "OSC 2", 6);
            labels ({ { { 34, 35, 36, 37, 44 }, 70 } });
            break;

        case 9:
            drawCaption (g, "OSC 3", 6);
            labels ({ { { 39, 40, 41, 42, 45 }, 70 } });
            break;

        case 10:
        {
            drawCaption (g, "PITCH", 6);
            labels ({ { { 20, 21, 27, 24, 25, 26, 22, 23 }, 70 } });
            // Left unscaled, because drawBracket does the scaling; scaling here as well would
            // apply it twice.
            const float x0 = (float) table.x[(size_t) (25 + b)];
            drawBracket (g, "PORTAMENTO", x0, 140.0f, 15.0f, x0 + 125.0f, 15.0f);
            break;
        }

        case 11:
        {
            drawCaption (g, "VOICE", 30);
            labels ({ { { 16, 17, 19, 18 }, 70 } });
            const float x1 = (float) table.x[(size_t) (17 + b)];
            const float w1 = (float) table.width[(size_t) (17 + b)];
            const float x2 = (float) table.x[(size_t) (18 + b)];
            // Spans from the left edge of the first control to the right edge of the second,
            // taking both to be w1 wide. With x1 100, x2 200 and w1 40 the width is 140, and the
            // right tick runs from 200 to 240, where the leg stands.
            drawBracket (g, "UNISON", x1, x2 - x1 + w1, w1, x2, w1);
            break;
        }

        case 12:
            drawCaption (g, "VIRTUAL PARAM", 6);
            labels ({ { { 78, 81, 84 }, 60 }, { { 79, 82, 85, 80, 83, 86 }, 110 },
                      { { 87, 90, 93 }, 195 }, { { 88, 91, 94, 89, 92, 95 }, 245 } });
            break;

        case 25:
        {
            drawCaption (g, "EFFECT", 6);
            // One control's y stands for the whole row, so the labels stay level.
            labels ({ { { 178, 181, 182, 185, 186 }, yOf (178) + 50 } });

            // All three switches take their y and width from 177; only x is read for each of them.
            const int y0 = yOf (177);
            const int w0 = table.width[177];
            const std::pair<int, const char*> switches[] { { 177, "PRE FX" }, { 180, "MOD FX" }, { 184, "REV/DELAY" } };

            g.setColour (juce::Colours::black);
            g.setFont (arial (11.0f * s, juce::Font::bold));

            for (const auto& [id, caption] : switches)
            {
                const float x = (float) table.x[(size_t) id];
                // The box ends 10 units left of the switch and the text is right-aligned: a switch
                // at 300 has its caption between 90 and 290.
                drawPanelText (g, caption, { t ((x - 210.0f) * s), t ((float) (y0 - 3) * s), t (200.0f * s), t (20.0f * s) },
                               juce::Justification::centredRight, true);
            }

            g.setFont (arial (11.0f * s));

            // A second pass, so that the plain font is set once after all the bold captions. A
            // sits over the first 14 units of the switch and B over the last 14.
            for (const auto& [id, caption] : switches)
            {
                juce::ignoreUnused (caption);
                const float x = (float) table.x[(size_t) id];
                drawPanelText (g, "A", { t (x * s), t ((float) (y0 - 18) * s), t (14.0f * s), t (20.0f * s) },
                               juce::Justification::centred, true);
                drawPanelText (g, "B", { t ((x + (float) w0 - 14.0f) * s), t ((float) (y0 - 18) * s), t (14.0f * s), t (20.0f * s) },
                               juce::Justification::centred, true);
            }
            break;
        }

        case 26:
            drawCaption (g, "ARP", 6);
            labels ({ { { 226, 221, 227, 228, 229 }, yOf (221) + 50 },
                      { { 222, 225 }, yOf (222) + 22 },
                      { { 231, 223, 224 }, yOf (231) + 22 },
                      { { 230 }, yOf (230) + 22 } });
            break;

        case 27:
            drawCaption (g, "VOCODER", 6);
            labels ({ { { 187, 188, 220, 219, 218, 217 }, yOf (188) + 50 },
                      { { 190, 189, 191, 192, 194, 193 }, yOf (189) + 50 },
                      { { 198, 195, 196, 197, 200, 199 }, yOf (195) + 50 },
                      { { 201, 202, 203, 204, 205, 206, 207, 208 }, yOf (201) + 50 },
                      { { 209, 210, 211, 212, 213, 214, 215, 216 }, yOf (209) + 50 } });
            break;

        // Any other id gets its background but no content.
        default:
            break;
    }
}

} // namespace karvex

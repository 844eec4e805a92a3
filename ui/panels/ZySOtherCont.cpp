/*
 * Runs a knob whose current value lives in the model's parameter table. Drag and wheel work out a
 * new value and pass it to the processor's parameterChanged, while painting reads the model again
 * rather than shownValue. setup binds the id and places the knob unscaled, so it comes first and
 * setScale after it. mouseDown records the point and value that mouseDrag measures from.
 */
#include "ui/panels/ZySOtherCont.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/GroupClass.h"
#include "ui/panels/PanelText.h"
#include "ui/panels/ZysCont.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

ZySOtherCont::ZySOtherCont (KarvexAudioProcessor* p, GroupClass* section)
    : processor (p), owner (section)
{
}

ZySOtherCont::~ZySOtherCont() = default;

void ZySOtherCont::setup (int id, int section, int x)
{
    parameterId = id;
    sectionId = section;
    minimum = 0;
    maximum = 127;
    controlKind = 3;
    displayType = 0;
    baseX = x;
    baseY = 8;
    baseWidth = 64;
    baseHeight = 52;
    shownValue = getModelValue();
    setBounds (baseX, baseY, baseWidth, baseHeight);
}

void ZySOtherCont::setScale (float s)
{
    scale = s;
    setBounds ((int) ((float) baseX * s), (int) ((float) baseY * s),
               (int) ((float) baseWidth * s), (int) ((float) baseHeight * s));
}

int ZySOtherCont::getModelValue() const
{
    return processor->model.parameterTable.value[(size_t) parameterId].get();
}

// shownValue follows even when nothing is sent. A drag that stays on one value thus makes no
// repeated calls to the processor.
void ZySOtherCont::setOtherValue (int v)
{
    const int c = v > maximum ? maximum : juce::jmax (v, minimum);
    shownValue = c;

    if (c != getModelValue())
        processor->parameterChanged (parameterId, c);
}

void ZySOtherCont::mouseDown (const juce::MouseEvent& e)
{
    // Below the model's minimum editing scale a left press asks for magnification too, just like a
    // right press, and no drag starts.
    if (e.mods.isRightButtonDown() || processor->model.minEditScale > scale)
    {
        dragging = false;
        changeCode = magnifyRequest;
        sendChangeMessage();
        return;
    }

    mouseDownX = e.x;
    mouseDownY = e.y;
    dragging = true;
    dragStartValue = getModelValue();
}

void ZySOtherCont::mouseDrag (const juce::MouseEvent& e)
{
    if (processor->model.minEditScale > scale || ! dragging)
        return;

    const float pixels = ZysCont::dragPixelsPerStep (controlKind, (float) maximum);
    // Right and up both raise the value. The distance is taken from the press, not from the last
    // event, so fractions of a step are not lost during a slow drag.
    const float moved = (float) dragStartValue + (float) (e.x - mouseDownX) / pixels
                                               - (float) (e.y - mouseDownY) / pixels;
    setOtherValue ((int) moved);
}

void ZySOtherCont::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    menuArmed = false;
}

void ZySOtherCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    // One step per event, however large the wheel movement. The value is sent even when it is
    // already at the end of the range, unlike in setOtherValue.
    shownValue = juce::jlimit (minimum, maximum, getModelValue() + (wheel.deltaY > 0.0f ? 1 : -1));
    processor->parameterChanged (parameterId, shownValue);
}

void ZySOtherCont::paint (juce::Graphics& g)
{
    if (const auto* skin = processor->model.skin.get())
    {
        // Used as the source position in the window's background, so the piece behind the knob
        // lines up with its surroundings.
        const auto place = (owner != nullptr ? owner->placeInWindow() : juce::Point<int>()) + getPosition();
        g.setColour (juce::Colours::black);

        const bool contentOnly = owner != nullptr && owner->isDrawingContentOnly();

        if (skin->getMainBackground().isValid() && contentOnly)
            GroupClass::clearGround (g, getLocalBounds());
        else if (skin->getMainBackground().isValid())
            g.drawImage (skin->getMainBackground(), 0, 0, getWidth(), getHeight(), place.x, place.y, getWidth(), getHeight());
    }

    paintKnob (g);
}

void ZySOtherCont::paintKnob (juce::Graphics& g)
{
    const int v = getModelValue();

    // Without a skin the knob picture is left out, but the number below is still drawn.
    if (const auto* skin = processor->model.skin.get())
        skin->drawKnob (g, baseWidth / 2, ZysResor::knobFrameFor (v, minimum, maximum), scale);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Arial", 11.0f * scale, juce::Font::plain));
    drawPanelText (g, juce::String (v), { 0, (int) (36.0f * scale), (int) (64.0f * scale), (int) (18.0f * scale) },
                   juce::Justification::centred, false);
}

} // namespace karvex

/*
 * Turns mouse input on one control into parameter edits. Drags, clicks, the wheel and the menu
 * each work out a value and end in setParameterValue, which clamps it, sends it to the processor,
 * counts the edit and restarts the model's timer. The table holds the current value and shownValue
 * is the control's own copy. On a press, knobs arm a drag and switches and steps change at once,
 * while menus and the dialog wait for the release. setParameterId comes first, since the other
 * methods look up the table by the id it stores.
 */
#include "ui/panels/ZysCont.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MenuRunner.h"
#include "ui/panels/GroupClass.h"

#include <cmath>

namespace karvex
{

ZysCont::ZysCont (KarvexAudioProcessor* p, GroupClass* section)
    : processor (p), owner (section)
{
}

ZysCont::~ZysCont() = default;

ParameterTable& ZysCont::table() const
{
    return processor->model.parameterTable;
}

int ZysCont::getModelValue() const
{
    return table().value[(size_t) parameterId].get();
}

void ZysCont::setParameterId (int id)
{
    auto& t = table();
    const auto row = (size_t) id;

    parameterId = id;
    sectionId = t.section[row];
    width = t.width[row];
    height = t.height[row];
    controlKind = t.controlKind[row];
    displayType = t.displayType[row];
    shownValue = t.value[row].get();
    // These bounds are unscaled; setScale has to follow when the scale is not 1.
    setBounds (t.x[row], t.y[row], width, height);
}

void ZysCont::setScale (float s)
{
    scale = s;
    const auto row = (size_t) parameterId;
    auto& t = table();

    // Computed from the table's unscaled place each time, so truncation does not add up over
    // repeated scale changes.
    setBounds ((int) ((float) t.x[row] * s), (int) ((float) t.y[row] * s),
               (int) ((float) width * s), (int) ((float) height * s));
}

int ZysCont::clampToRange (int v) const
{
    const auto row = (size_t) parameterId;
    const float maximum = table().maximum[row].get();

    if ((float) v > maximum)
        return (int) maximum;

    return juce::jmax (v, table().minimum[row].get());
}

//==============================================================================
void ZysCont::setParameterValue (int v)
{
    const int c = clampToRange (v);

    if (c != getModelValue())
    {
        shownValue = c;
        repaint();
    }

    // Also an unchanged value goes out: a click at the end of a range still
    // tells the synthesizer and the host where the control stands.
    processor->parameterChanged (parameterId, c);

    auto& model = processor->model;
    ++model.editCounter;
    model.startTimer (MidiCntrState::editTimerIntervalMs);
}

// Unlike a click, a drag that has not reached a new value sends nothing and counts no edit.
void ZysCont::dragToValue (int v)
{
    const int c = clampToRange (v);
    shownValue = c;

    if (c != getModelValue())
        setParameterValue (c);
}

void ZysCont::showValueMenu()
{
    // The control may be deleted before the menu answers; the safe pointer is null then, and the
    // callback stops. An itemId of 0 means that the menu was dismissed.
    juce::Component::SafePointer<ZysCont> safeThis (this);

    showMenu (table().buildValueMenu (parameterId), *this, [safeThis] (int itemId)
    {
        if (safeThis == nullptr || itemId == 0)
            return;

        const int v = ParameterTable::menuItemIdToValue (itemId);
        safeThis->shownValue = v;
        safeThis->setParameterValue (v);
    });
}

// Step 0 is the highest bit, so pattern 128 has only step 0 set. The shift by 7 - step requires
// maxSteps to be no more than 8.
bool ZysCont::stepBit (int pattern, int step) noexcept
{
    if (step < 0 || step >= maxSteps)
        return false;

    return ((pattern >> (7 - step)) & 1) != 0;
}

int ZysCont::withStepBit (int pattern, int step, bool on) noexcept
{
    if (step < 0 || step >= maxSteps)
        return pattern;

    // Step 2 is bit 32: switching it on in pattern 128 gives 160, and switching it off again gives
    // 128.
    const int bit = 1 << (7 - step);
    return on ? (pattern | bit) : (pattern & ~bit);
}

// The kind is tested before the range, and the first match wins. A maximum of 127 passes every
// test and gets 1.5, so 30 pixels move 20 steps; a maximum of 5 needs 15 pixels a step, and one
// above 1000 moves ten steps a pixel.
float ZysCont::dragPixelsPerStep (int kind, float maximum) noexcept
{
    if (kind == effectTypeKnob)
        return 15.0f;

    if (maximum < 15.0f)
        return 15.0f;

    if (maximum > 1000.0f)
        return 0.1f;

    if (maximum > 200.0f)
        return 1.0f;

    return 1.5f;
}

//==============================================================================
void ZysCont::askForMagnify()
{
    dragging = false;
    // Set before the message goes out, because it tells the listener what is being asked for.
    changeCode = magnifyRequest;
    sendChangeMessage();
}

void ZysCont::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the scale check, so menus and the dialog also work on a control too small for
    // dragging.
    if (controlKind == valueMenu || controlKind == selectorMenu || controlKind == oscTypeDialog)
    {
        menuArmed = true;
        return;
    }

    if (e.mods.isRightButtonDown() || processor->model.minEditScale > scale)
    {
        askForMagnify();
        return;
    }

    mouseDownX = e.x;
    mouseDownY = e.y;
    const int current = getModelValue();
    const float x = e.position.x;

    switch (controlKind)
    {
        case knob:
        case effectTypeKnob:
            dragging = true;
            dragStartValue = current;
            break;

        case onOffSwitch:
            shownValue = current == 0 ? 1 : 0;
            setParameterValue (shownValue);
            break;

        case fourStateSwitch:
        {
            if (current < 0 || current > 3)
            {
                // A value the switch cannot show: send again what it last showed.
                setParameterValue (shownValue);
                break;
            }

            // The left half flips bit 0 and the right half bit 1: from state 2, left gives 3 and
            // right gives 0. A click in the gap from 20 to 26 units sends nothing.
            static constexpr int leftToggled[]  { 1, 0, 3, 2 };
            static constexpr int rightToggled[] { 2, 3, 0, 1 };

            if (x < 20.0f * scale)
                shownValue = leftToggled[current];
            else if (x > 26.0f * scale)
                shownValue = rightToggled[current];
            else
                break;

            setParameterValue (shownValue);
            break;
        }

        case stepToggles:
        {
            // Only a drawn step can be toggled: the control is wider than its
            // last step, and a bit past it would change unseen.
            const int step = (int) (x / (40.0f * scale));

            // The sign of x needs its own test, because the division truncates toward zero and
            // would turn -10 into step 0.
            if (x < 0.0f || step >= drawnSteps())
                break;

            shownValue = withStepBit (current, step, ! stepBit (current, step));
            setParameterValue (shownValue);
            break;
        }

        default:
            break;
    }
}

void ZysCont::mouseDrag (const juce::MouseEvent& e)
{
    if (processor->model.minEditScale > scale || ! dragging)
        return;

    const float pixels = dragPixelsPerStep (controlKind, table().maximum[(size_t) parameterId].get());
    // With 1.5 pixels a step, 15 pixels right and 15 up from a start of 64 give 84. Moving right
    // and down equally cancels out.
    const float moved = (float) dragStartValue + (float) (e.x - mouseDownX) / pixels
                                               - (float) (e.y - mouseDownY) / pixels;
    dragToValue ((int) moved);
}

void ZysCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // A right press arms nothing that a later left release could open.
        menuArmed = false;
        dragging = false;
        return;
    }

    if (controlKind == valueMenu || controlKind == selectorMenu)
    {
        if (menuArmed)
        {
            menuArmed = false;
            showValueMenu();
        }

        return;
    }

    // The event carries the parameter id, so its receiver knows which oscillator type to choose
    // for.
    if (controlKind == oscTypeDialog)
        processor->model.postEvent (EventCode::make (EventCode::OpenOscSelect, (juce::uint32) parameterId));

    dragging = false;
    menuArmed = false;
}

void ZysCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    // Moves one step per event from the model's value, not from shownValue. At the end of the
    // range the unchanged value still goes through setParameterValue and counts as an edit.
    shownValue = clampToRange (getModelValue() + (wheel.deltaY > 0.0f ? 1 : -1));
    setParameterValue (shownValue);
}

} // namespace karvex

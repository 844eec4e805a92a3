/*
 * Draws a page of controls bound to bytes of a shared model and turns mouse input on them into
 * writes to it. The page makes its controls, gives each its table entry, then renders panel,
 * captions and close icon into one image per resize, which painting only copies. Menu, drag,
 * toggle and wheel each set a pending value and end in the same store step. Painting and each new
 * gesture read the value from the model afresh. A press in the close zone is passed to the
 * listeners; the page does not close itself.
 */
#include "ui/editor/GlobalSettingsPage.h"

#include "model/GlobalSettingTable.h"
#include "model/MidiCntrState.h"
#include "ui/editor/MenuRunner.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

#include <cmath>

namespace karvex
{

namespace
{
/** Where each setting's caption stands, left of or under its control. */
struct CaptionOffset
{
    int dx, dy;
};

// Subtracted from the control's position, so a positive dx puts the caption to the left: { 110, 0
// } starts it 110 pixels left of the control, while { -10, -62 } starts it 10 right and, with the
// extra pixel drawCaption() adds, 63 below. Indexed by setting, so the order must match the
// setting table's.
constexpr CaptionOffset captionOffsets[Global_Container::numControls] = {
    { -10, -62 }, { -20, -62 }, { 110, 0 }, { 120, 0 }, { 120, 0 }, { 120, 0 },
    { 120, 0 },   { 166, 0 },   { 120, 0 }, { 120, 0 }, { 148, 0 }, { 130, 0 },
    { 130, 0 },   { 130, 0 },   { 130, 0 }, { 130, 0 }, { 110, 0 }, { 110, 0 }
};

const juce::String unknownValueText ("*/*");
} // namespace

//==============================================================================
GlbCont::GlbCont (MidiCntrState* modelToUse, float scaleToUse, int styleToUse)
    : model (modelToUse), style (styleToUse), scale (scaleToUse)
{
}

GlbCont::~GlbCont() = default;

void GlbCont::configure (int index)
{
    const auto& setting = GlobalSettingTable::getSetting (index);

    settingIndex = index;
    maximum = setting.maximum;
    // The table's kind replaces the style given to the constructor.
    style = setting.kind;
    valueKind = setting.valueType;

    // Guards the offset table only; for an index outside it the caption offsets stay as they were.
    if (juce::isPositiveAndBelow (index, Global_Container::numControls))
    {
        captionDx = captionOffsets[index].dx;
        captionDy = captionOffsets[index].dy;
    }

    setBounds (setting.x, setting.y, setting.width, setting.height);
}

int GlbCont::getStoredValue() const
{
    if (model == nullptr || ! juce::isPositiveAndBelow (settingIndex, (int) model->globalValues.getSize()))
        return 0;

    // A byte of 0xFF reads as -1, not 255, whatever the signedness of char on the platform.
    return (int) static_cast<juce::int8> (model->globalValues[settingIndex]);
}

void GlbCont::storePending()
{
    // Clamped before the early returns, so the pending value ends up in range even when there is
    // no model to write to.
    pendingValue = juce::jlimit (minimum, maximum, pendingValue);

    if (model == nullptr || ! juce::isPositiveAndBelow (settingIndex, (int) model->globalValues.getSize()))
        return;

    // A stored byte outside the range still differs from the clamped value and is replaced: -1
    // with a pending 0 is written as 0.
    if (pendingValue == getStoredValue())
        return;

    model->globalValues[settingIndex] = (char) pendingValue;
    ++storesMade;
    repaint();
}

void GlbCont::applyAction (int action)
{
    lastAction = action;

    if (action == actionValueMenu)
    {
        // The menu's answer may arrive after this control is gone, so the callback holds a pointer
        // that turns null with it.
        juce::Component::SafePointer<GlbCont> safeThis (this);
        showValueMenu ([safeThis] (int value)
        {
            if (safeThis == nullptr || value < 0)
                return;

            safeThis->pendingValue = value;
            safeThis->storePending();
        });
    }
    else if (action == actionStore || action == actionDrag)
    {
        storePending();
    }
}

void GlbCont::dragTo (int value)
{
    pendingValue = juce::jlimit (minimum, maximum, value);
    storePending();
}

void GlbCont::showValueMenu (std::function<void (int)> onResult)
{
    juce::PopupMenu menu;

    // Item ids start at 1 because a popup menu reports 0 when nothing was chosen; taking 1 off
    // again gives the value, or -1 for a dismissed menu.
    for (int v = 0; v <= maximum; ++v)
    {
        const auto text = GlobalSettingTable::getValueText (valueKind, v);

        if (text != unknownValueText)
            menu.addItem (v + 1, text);
    }

    showMenu (std::move (menu), *this, [onResult = std::move (onResult)] (int item)
    {
        onResult (item - 1);
    }, MenuPlacement::underTarget);
}

void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;

    if (style == styleValueBox)
    {
        // A press only arms the menu; it opens on release, and only if the pointer is still above
        // the box's lower edge.
        if ((float) e.y < (float) valueBoxHeight * scale)
            menuArmed = true;
    }
    else if (style == styleDrag)
    {
        dragging = true;
        dragStartValue = getStoredValue();
    }
    else if (style == styleLeftToggle)
    {
        if ((float) e.x < (float) toggleZoneWidth * scale)
        {
            pendingValue = getStoredValue() == 0 ? 1 : 0;
            storePending();
        }
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (style != styleDrag || ! dragging)
        return;

    // Pixels per value step: long ranges move faster. Up and right both raise the value. With a
    // maximum of 10 and a start of 4, dragging 12 pixels up gives moved = -2 and the value 6.
    const float step = maximum > 24 ? 1.5f : 6.0f;
    const float moved = (float) (e.y - pressY) / step - (float) (e.x - pressX) / step;
    // Counted from the value at the press, not the last one stored, so repeated drag events do not
    // add up and dragging back restores the start.
    const int value = (int) std::trunc ((float) dragStartValue - moved);

    dragTo (value);
}

void GlbCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (style != styleValueBox)
    {
        dragging = false;
        menuArmed = false;
        return;
    }

    const bool open = menuArmed && (float) e.y < (float) valueBoxHeight * scale;
    menuArmed = false;

    if (open)
        applyAction (actionValueMenu);
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Works for every style. At either end the clamp brings the value back to the stored one, so
    // nothing is written.
    if (wheel.deltaY > 0.0f)
        pendingValue = getStoredValue() + 1;
    else if (wheel.deltaY < 0.0f)
        pendingValue = getStoredValue() - 1;
    else
        return;

    storePending();
}

void GlbCont::paint (juce::Graphics& g)
{
    if (style != styleValueBox || model == nullptr)
        return;

    model->getSkin().drawValueBar (g, getWidth(), scale);

    g.setFont (juce::Font ("Arial", 12.0f * scale, juce::Font::plain));
    g.setColour (juce::Colour (0xfff7d8d2));
    g.drawText (GlobalSettingTable::getValueText (valueKind, getStoredValue()),
                juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * scale, (float) valueBoxHeight * scale),
                juce::Justification::centred, false);
}

void GlbCont::drawCaption (juce::Graphics& g) const
{
    // Called by the page with its own graphics context, since the caption lies outside this
    // control's bounds; hence the coordinates are the page's.
    g.setFont (juce::Font ("Arial", 12.0f * scale, juce::Font::plain));
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (GlobalSettingTable::getSettingName (settingIndex),
                juce::Rectangle<float> ((float) (getX() - captionDx) * scale, (float) (getY() - captionDy + 1) * scale,
                                        200.0f, (float) valueBoxHeight * scale),
                juce::Justification::centredLeft, false);
}

//==============================================================================
Global_Container::Global_Container (MidiCntrState* modelToUse)
    : model (modelToUse)
{
    for (int i = 0; i < numControls; ++i)
    {
        auto* control = controls.add (new GlbCont (model, 1.0f, GlbCont::styleValueBox));
        addChildComponent (control);
        control->configure (i);
        control->setVisible (true);
    }

    closeIcon = SkinPictures::load (SkinPicture::closeIcon);
    // Must come last: it triggers resized(), which renders the captions of the configured controls
    // and the loaded icon into the background.
    setSize (600, 400);
}

Global_Container::~Global_Container()
{
    // Detaches the controls before the array that owns them deletes them.
    removeAllChildren();
}

void Global_Container::addListener (Global_Listener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr && ! listeners.contains (listener))
        listeners.add (listener);
}

void Global_Container::removeListener (Global_Listener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void Global_Container::resized()
{
    renderBackground();
}

void Global_Container::renderBackground()
{
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        background = {};
        return;
    }

    background = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (background);

    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xdd000000));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (area, 10.0f, 3.0f);

    for (auto* control : controls)
        control->drawCaption (g);

    if (closeIcon.isValid())
        g.drawImage (closeIcon, getWidth() - 25, 10, 15, 15, 0, 0, closeIcon.getWidth(), closeIcon.getHeight());
}

void Global_Container::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

bool Global_Container::isInCloseZone (int x, int y) const noexcept
{
    const int w = getWidth();
    // The icon's 15 by 15 pixels plus one column on the left and one row on top: at a width of
    // 600, x from 574 to 589 and y from 9 to 24.
    return x > w - 27 && x < w - 10 && y >= 9 && y <= 24;
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    if (! isInCloseZone (e.x, e.y))
        return;

    // Copied under the lock and called without it, so a listener may add or remove listeners from
    // its callback. The last one added is called first.
    juce::Array<Global_Listener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        toCall = listeners;
    }

    // The last step: a listener may close this page.
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->globalChanged (closeCode, 0);
}

} // namespace karvex

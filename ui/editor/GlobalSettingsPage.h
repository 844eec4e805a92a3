#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace karvex
{

class MidiCntrState;

/** Told by the global settings page that its close icon was clicked. */
class Global_Listener
{
public:
    virtual ~Global_Listener() = default;
    virtual void globalChanged (int code, int value) = 0;
};

/** One value control of the global settings page. Its value is the signed
    byte of the model's global settings at its setting index; every path that
    stores clamps to 0..maximum and writes only a value that differs. */
class GlbCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    /** How the control takes input: a value box with a menu, a vertical drag,
        or a toggle in its left 25 pixels. */
    enum Style
    {
        styleValueBox = 0,
        styleDrag = 3,
        styleLeftToggle = 515
    };

    /** Action codes of applyAction: a stored value, a drag, the value menu. */
    enum Action
    {
        actionStore = 1,
        actionDrag = 64,
        actionValueMenu = 99
    };

    GlbCont (MidiCntrState* modelToUse, float scaleToUse, int styleToUse);
    ~GlbCont() override;

    /** Bounds, maximum, style and value kind of global setting index. */
    void configure (int index);

    /** 99 asks the value menu and stores its answer (nothing when dismissed);
        1 and 64 store the pending value; other codes are only recorded. */
    void applyAction (int action);

    /** Clamps the value as the pending value and stores it when it differs. */
    void dragTo (int value);

    /** The value menu: value texts 0..maximum (item v + 1), "* / *" left out;
        onResult gets the value, or -1 when nothing was chosen. */
    void showValueMenu (std::function<void (int)> onResult);

    /** The stored value: the setting's byte read signed. */
    int getStoredValue() const;

    /** The caption (the setting's name) in the page's background image. */
    void drawCaption (juce::Graphics& g) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    static constexpr int valueBoxHeight = 18;
    static constexpr int toggleZoneWidth = 25;

    MidiCntrState* model;
    int pendingValue = 0;
    int lastAction = 0;
    int minimum = 0;
    int maximum = 0;
    int settingIndex = 0;
    int valueKind = 0;
    int style = styleValueBox;
    int dragStartValue = 0, pressX = 0, pressY = 0;
    bool dragging = false, menuArmed = false;
    float scale = 1.0f;
    int captionDx = 0, captionDy = 0;

    /** Values written so far, each followed by a repaint. */
    int storesMade = 0;

private:
    void storePending();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};

/** The page of the synthesizer's eighteen global settings, opened over the
    lower part of the MIDI setup page. Its close icon is reported to its
    listeners (code closeCode); the owner closes it. */
class Global_Container : public juce::Component
{
public:
    explicit Global_Container (MidiCntrState* modelToUse);
    ~Global_Container() override;

    static constexpr int closeCode = 2222;
    static constexpr int numControls = 18;

    /** Adds once; removes. Both under the list's lock. */
    void addListener (Global_Listener* listener);
    void removeListener (Global_Listener* listener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Whether (x, y) of the page lies in its close zone. */
    bool isInCloseZone (int x, int y) const noexcept;

    MidiCntrState* model;
    juce::OwnedArray<GlbCont> controls;
    juce::Image closeIcon;
    juce::Image background;

private:
    void renderBackground();

    juce::Array<Global_Listener*> listeners;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global_Container)
};

} // namespace karvex

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace karvex
{

class MidiCntrState;
class PianoKey;

/** Finds the key under the mouse and plays it; a drag across the keys plays a
    glissando. Lies over the keys, transparent. */
class KeyOverlay : public juce::Component
{
public:
    KeyOverlay();

    /** The key under (x, y), or -1: above the black keys' foot each black key
        reaches 2 scaled pixels past its right edge; below it, the white keys. */
    int keyAt (int x, int y) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::array<PianoKey*, 65> keys {};
    int keyCount = 0;
    int currentKey = -1;
};

/** One piano key. It remembers the note, channel and velocity it started, and
    its release ends that note. */
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    PianoKey (MidiCntrState* state, int keyType, int keyIndex);
    ~PianoKey() override;

    /** Plays the key hit at y (its own pixels); nothing when it is down or its
        note lies outside 0-127. */
    void press (int y);

    /** Ends the note the key started; nothing when it is up. */
    void release();

    bool isDown() const noexcept   { return down; }

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    static constexpr int pressPictureMs = 20;
    static constexpr int releasePictureMs = 30;

    MidiCntrState* state;
    int baseX = 0, baseY = 0, baseWidth = 25, baseHeight = 152;
    float hitLeft = 0.0f;
    bool shownPressed = false;
    bool down = false;
    float scale = 1.0f;
    int keyType = 0;
    int keyIndex = 0;
    int velocity = 0;
    int note = -1, channel = 1;   // what the sounding note was started on
};

/** The 65 keys from the keyboard's base note upwards, under a KeyOverlay. */
class PianoPad : public juce::Component
{
public:
    explicit PianoPad (MidiCntrState* state);
    ~PianoPad() override;

    void applyScale (float x);

    /** Releases every key that is down. */
    void releaseHeldKeys();

    void paint (juce::Graphics& g) override;

    static constexpr int keyCount = 65;

    MidiCntrState* state;
    std::array<std::unique_ptr<PianoKey>, keyCount> keys;
    float scale = 1.0f;
    KeyOverlay overlay;
    std::array<int, 144> keyTypes {};
    std::array<int, 144> blackKeyOffsets {};
};

} // namespace karvex

#pragma once

#include "ui/panels/ControlAction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <climits>

namespace karvex
{

/** The envelope editor of an EG section: attack, decay, sustain and release
    drawn as a filled, outlined shape over a grid, with three handles to drag
    (the attack peak, the sustain plateau and the release end).

    It does not talk to the model. Its section copies the parameter values in
    (attack, decay and release at half their value, the sustain as it is) and
    writes the dragged values back on a change message with changeCode
    envelopeValuesChanged; changeCode magnifyRequest asks the section to be
    magnified. Opaque, drawn into a cached image, 314 x 76 units at scale 1.
    Message thread only. */
class Envel : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    explicit Envel (int section);
    ~Envel() override;

    enum Stage { attackStage = 0, decayStage, sustainStage, releaseStage };
    enum Handle { noHandle = -1, attackPeak = 0, sustainPlateau = 1, releaseEnd = 2 };

    /** A parameter value of one stage: half of it (integer division) for the
        attack, decay and release, the value itself for the sustain. */
    void setStage (int stage, int parameterValue);

    /** All four in display units. */
    void setEnvelope (int attack, int decay, int sustain, int release);

    /** The section's scale; the curve follows. */
    void setScale (float s);

    /** The five corners and the closed path, in pixels at the scale. */
    void rebuildCurve();

    /** The handle around a point in pixels, or noHandle. */
    int handleAt (float x, float y) const noexcept;

    /** A stage's value in display units. */
    float getStage (int stage) const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    // The curve in unscaled units.
    static constexpr float leftX = 5.0f, topY = 4.0f, curveHeight = 68.0f, baseY = topY + curveHeight;
    static constexpr float step = 62.0f / 127.0f;           // units per value step, across and up
    static constexpr float plateauSteps = 120.0f;
    static constexpr float handleReach = 7.0f;
    static constexpr float pixelsPerStep = 1.5f;
    static constexpr float stageLimit = 127.0f, sustainLimit = 127.0f;
    static constexpr float minEditScale = 0.6f;
    static constexpr int unscaledWidth = 314, unscaledHeight = 76;

    const int sectionId;
    float scale = 1.0f;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    int changeCode = 0;

    std::array<juce::Point<float>, 5> points;   // in pixels
    juce::Path curve;                           // in pixels, closed

    bool dragging = false;
    int grabbed = noHandle;
    juce::Point<int> downPoint;
    float downAttack = 0, downDecay = 0, downSustain = 0, downRelease = 0;
    int lastX = INT_MIN, lastY = INT_MIN;       // kept from one drag to the next

private:
    float& valueOf (int stage) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};

} // namespace karvex

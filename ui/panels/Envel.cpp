/*
 * Turns four envelope values into a five-point closed path, and mouse drags on that path back into
 * values. Setters and drags both store the values, then call rebuildCurve, which refreshes the
 * points used for painting and for hit testing, so the handles stay where the shape is drawn. A
 * press records the grabbed handle and the starting values, and later drag events work from that
 * record. Results leave only as a change message, with changeCode set beforehand to tell the
 * listener what happened.
 */
#include "ui/panels/Envel.h"

#include "ui/widgets/ZysResor.h"

#include <cmath>

namespace karvex
{

namespace
{
    /** To the nearest integer, ties to even (the default rounding mode). */
    double roundEven (double v) noexcept   { return std::nearbyint (v); }
}

Envel::Envel (int section) : sectionId (section)
{
    setOpaque (true);
    setBufferedToImage (true);
    setSize (unscaledWidth, unscaledHeight);
    rebuildCurve();
}

Envel::~Envel() = default;

float& Envel::valueOf (int stage) noexcept
{
    switch (stage)
    {
        case attackStage:  return attack;
        case decayStage:   return decay;
        case sustainStage: return sustain;
        default:           return release;
    }
}

float Envel::getStage (int stage) const noexcept
{
    return const_cast<Envel*> (this)->valueOf (stage);
}

void Envel::setStage (int stage, int parameterValue)
{
    // Needed because valueOf sends any unknown stage to release, which a bad index would otherwise
    // overwrite.
    if (stage < attackStage || stage > releaseStage)
        return;

    // Integer division drops the odd unit: 127 is shown as 63, and so is 126.
    valueOf (stage) = (float) (stage == sustainStage ? parameterValue : parameterValue / 2);
    rebuildCurve();
    repaint();
}

void Envel::setEnvelope (int a, int d, int s, int r)
{
    // Unlike setStage, nothing is halved here; the caller passes attack, decay and release already
    // halved.
    attack = (float) a;
    decay = (float) d;
    sustain = (float) s;
    release = (float) r;
    rebuildCurve();
    repaint();
}

void Envel::setScale (float s)
{
    scale = s;
    rebuildCurve();
    repaint();
}

void Envel::rebuildCurve()
{
    // Pixel y grows downwards, so a higher sustain is subtracted: 0 lies on the base line at 72,
    // 127 at 72 - 62 = 10.
    const float sustainY = baseY - step * sustain;
    const juce::Point<float> p0 { leftX, baseY };
    const juce::Point<float> p1 { leftX + step * attack, topY };
    // Each corner starts from the previous one's x, so a longer attack shifts everything after it
    // to the right.
    const juce::Point<float> p2 { p1.x + step * decay, sustainY };
    const juce::Point<float> p3 { p2.x + plateauSteps * step, sustainY };
    const juce::Point<float> p4 { p3.x + step * release, baseY };

    points = { p0 * scale, p1 * scale, p2 * scale, p3 * scale, p4 * scale };

    curve.clear();
    curve.startNewSubPath (points[0]);

    for (size_t i = 1; i < points.size(); ++i)
        curve.lineTo (points[i]);

    // Closing adds the base line from the release end back to the start, which the stroke then
    // draws too.
    curve.closeSubPath();
}

int Envel::handleAt (float x, float y) const noexcept
{
    const float reach = handleReach * scale;
    const auto within = [] (float v, float low, float high) { return v > low && v < high; };

    // The order decides overlaps: with decay 0 and sustain 127 the plateau starts 6 units below
    // the peak, within reach of both, and the peak wins.
    if (within (x, points[1].x - reach, points[1].x + reach) && within (y, points[1].y - reach, points[1].y + reach))
        return attackPeak;

    if (within (x, points[4].x - reach, points[4].x + reach) && within (y, points[4].y - reach, points[4].y + reach))
        return releaseEnd;

    if (within (x, points[2].x - reach, points[3].x + reach) && within (y, points[2].y - reach, points[2].y + reach))
        return sustainPlateau;

    return noHandle;
}

//==============================================================================
void Envel::paint (juce::Graphics& g)
{
    drawEnvelopeGrid (g, scale);

    g.setColour (juce::Colour (0x449be1ff));
    g.fillPath (curve);

    g.setColour (juce::Colour (0xff9be1ff));
    g.strokePath (curve, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void Envel::resized()
{
    rebuildCurve();
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (handleAt ((float) e.x, (float) e.y) != noHandle ? juce::MouseCursor::CrosshairCursor
                                                                     : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a press that magnifies or misses every handle leaves the following drag
    // events without effect.
    dragging = false;

    if (e.mods.isRightButtonDown() || minEditScale > scale)
    {
        changeCode = magnifyRequest;
        sendChangeMessage();
        return;
    }

    grabbed = handleAt ((float) e.x, (float) e.y);

    if (grabbed == noHandle)
        return;

    downPoint = { e.x, e.y };
    downAttack = attack;
    downDecay = decay;
    downSustain = sustain;
    downRelease = release;
    dragging = true;
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    bool changed = false;

    if (e.x != lastX)
    {
        lastX = e.x;
        // Measured from the press rather than the last event, so rounding does not build up: 4
        // pixels give 2.67, hence 3 steps, at any scale.
        const double d = roundEven ((double) (e.x - downPoint.x) / (double) pixelsPerStep);
        const int stage = grabbed == attackPeak ? attackStage : grabbed == sustainPlateau ? decayStage : releaseStage;
        const float downValue = stage == attackStage ? downAttack : stage == decayStage ? downDecay : downRelease;

        auto v = (float) roundEven ((double) downValue + d);
        v = juce::jmax (0.0f, juce::jmin (v, stageLimit));

        if (v != valueOf (stage))
        {
            valueOf (stage) = v;
            changed = true;
        }
    }

    if (e.y != lastY)
    {
        lastY = e.y;

        // Only the plateau has a vertical meaning; it sets decay across and sustain up.
        if (grabbed == sustainPlateau)
        {
            const double d = roundEven ((double) (downPoint.y - e.y) / (double) pixelsPerStep);
            const auto v = juce::jlimit (0.0f, sustainLimit, (float) ((double) downSustain + d));

            if (v != sustain)
            {
                sustain = v;
                changed = true;
            }
        }
    }

    if (! changed)
        return;

    for (auto* v : { &attack, &decay, &sustain, &release })
        *v = std::trunc (*v);

    rebuildCurve();
    repaint();
    // Set before sending, since the message is delivered later and the listener reads the code and
    // values then.
    changeCode = envelopeValuesChanged;
    sendChangeMessage();
}

} // namespace karvex

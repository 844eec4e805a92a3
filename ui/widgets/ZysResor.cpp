#include "ui/widgets/ZysResor.h"

#include "ui/widgets/ScaledPictures.h"
#include "ui/widgets/SkinPictures.h"

#include <cmath>
#include <system_error>

namespace karvex
{

namespace
{
    /** Pixel geometry is computed in single precision and truncated toward zero. */
    int trunc (float v) noexcept { return static_cast<int> (v); }

    /** drawImage with a zero-sized destination would scale by zero; draw nothing instead.
        A scaled piece comes resampled from the process's store. */
    void drawPart (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                   int sx, int sy, int sw, int sh)
    {
        ScaledPictures::draw (g, image, dx, dy, dw, dh, sx, sy, sw, sh);
    }

    // The envelope display's grid: 314 x 76 units, cells of 17 from an inset of 4.
    constexpr float envelopeWidth = 314.0f;
    constexpr float envelopeHeight = 76.0f;
    constexpr float envelopeInset = 4.0f;
    constexpr float envelopeCell = 17.0f;
    constexpr int envelopeRows = 6;
    constexpr int envelopeColumns = 21;
    constexpr int envelopeCellsAcross = 18;
    constexpr int envelopeCellsDown = 4;
}

ZysResor::ZysResor()
{
    whiteKeyImage = SkinPictures::load (SkinPicture::whiteKey);
    whiteKeyDownImage = SkinPictures::load (SkinPicture::whiteKeyDown);
    blackKeyImage = SkinPictures::load (SkinPicture::blackKey);
    blackKeyDownImage = SkinPictures::load (SkinPicture::blackKeyDown);
}

ZysResor::~ZysResor()
{
    finishMainBackground();
}

void ZysResor::finishMainBackground() const
{
    if (mainBackgroundBuilder.joinable())
        mainBackgroundBuilder.join();
}

const juce::Image& ZysResor::getMainBackground() const
{
    finishMainBackground();
    return mainBackground;
}

void ZysResor::setMainBackground (juce::Image image)
{
    finishMainBackground();
    mainBackground = std::move (image);
}

void ZysResor::buildMainBackgroundAside (std::function<juce::Image()> build)
{
    finishMainBackground();
    mainBackground = {};

    if (SkinPictures::usableCores() > 1)
    {
        try
        {
            mainBackgroundBuilder = std::thread ([this, build] { mainBackground = build(); });
            return;
        }
        catch (const std::system_error&) {}
    }

    mainBackground = build();
}

void ZysResor::loadEditorImages()
{
    knobStrip = SkinPictures::load (SkinPicture::knobStrip);
    selectorStrip = SkinPictures::load (SkinPicture::selectorStrip);
    knobShadow = SkinPictures::load (SkinPicture::knobShadow);
    switchOnImage = SkinPictures::load (SkinPicture::switchOn);
    switchOffImage = SkinPictures::load (SkinPicture::switchOff);
    fourStateImage = SkinPictures::load (SkinPicture::fourStateLeds);
    displayFrame = SkinPictures::load (SkinPicture::displayFrame);
    valueBox = SkinPictures::load (SkinPicture::valueBox);
    smallButtonOn = SkinPictures::load (SkinPicture::smallButtonOn);
    smallButtonOff = SkinPictures::load (SkinPicture::smallButtonOff);
}

void ZysResor::loadDisplayImage()
{
    displayFrame = SkinPictures::load (SkinPicture::displayFrame);
}

void ZysResor::drawKnob (juce::Graphics& g, int centreX, int frame, float scale) const
{
    g.setColour (juce::Colour (0xff000000));

    // A frame past either end of the strip would pick a transparent square or
    // one outside the picture, leaving only the shadow: show the end instead.
    frame = juce::jlimit (0, knobFrameCount - 1, frame);

    const int x = trunc ((float) centreX * scale - (float) knobCentreOffset * scale);
    const int shadow = trunc ((float) knobShadowDrawnSize * scale);
    const int knob = trunc ((float) knobDrawnSize * scale);

    drawPart (g, knobShadow, x, 0, shadow, shadow, 0, 0, knobShadowSize, knobShadowSize);
    drawPart (g, knobStrip, x, 0, knob, knob, knobFramePitch * frame, 0, knobFrameSize, knobFrameSize);
}

void ZysResor::drawSmallButton (juce::Graphics& g, int width, int type, float scale) const
{
    g.setColour (juce::Colour (0xff000000));

    const juce::Image* image = nullptr;

    if (type == 0)
        image = &smallButtonOff;
    else if (type == 1 || type == 2)
        image = &smallButtonOn;
    else
        return;

    const int x = trunc ((float) ((width - smallButtonSize) / 2) * scale);   // integer halving first
    const int size = trunc ((float) smallButtonSize * scale);
    drawPart (g, *image, x, 0, size, size, 0, 0, smallButtonSize, smallButtonSize);
}

void ZysResor::drawValueBar (juce::Graphics& g, int width, float scale) const
{
    g.setColour (juce::Colour (0xff000000));

    drawPart (g, valueBox, 0, 0, trunc ((float) valueBoxBodyWidth * scale), trunc ((float) valueBoxHeight * scale),
              0, 0, valueBoxBodyWidth, valueBoxHeight);

    drawPart (g, valueBox, trunc ((float) (width - valueBoxBorderWidth) * scale), 0,
              trunc ((float) valueBoxBorderWidth * scale), trunc ((float) valueBoxBorderDrawnHeight * scale),
              valueBoxBorderX, 0, valueBoxBorderWidth, valueBoxHeight);
}

int ZysResor::roundKnobFrame (double position)
{
    if (std::isnan (position))
        return 0;

    const double limited = juce::jlimit (0.0, (double) (knobFrameCount - 1), position);
    const double below = std::floor (limited);
    const double fraction = limited - below;
    auto frame = (int) below;

    if (fraction > 0.5 || (fraction == 0.5 && (frame % 2) != 0))
        ++frame;

    return frame;
}

int ZysResor::knobFrameFor (double value, double minimum, double maximum)
{
    const double range = maximum - minimum;

    // A row whose range is empty would divide by zero; it stays at the start
    // of the sweep rather than turning into a frame computed from NaN.
    if (! (range > 0.0) || ! std::isfinite (range) || ! std::isfinite (value))
        return 0;

    const double degrees = knobSweepDegrees - (maximum - value) * (knobSweepDegrees / range);
    return roundKnobFrame (degrees / knobDegreesPerFrame);
}

void drawEnvelopeGrid (juce::Graphics& g, float scale)
{
    const float w = envelopeWidth * scale;
    const float h = envelopeHeight * scale;

    // The gradient's end points stay unscaled.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff888888), 168.0f, -200.0f,
                                             juce::Colour (0xff000000), 168.0f, 144.0f, false));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));

    const float d = envelopeInset * scale;
    const float step = envelopeCell * scale;
    g.setColour (juce::Colour (0xff555555));
    g.drawLine (d, d, w - 2.0f * d, d);

    // Six rows and twenty-one columns are drawn; the last row and the last two
    // columns fall outside the display and are not seen.
    for (int i = 0; i < envelopeRows; ++i)
        g.drawLine (d, d + (float) i * step, d + (float) envelopeCellsAcross * step, d + (float) i * step);

    for (int j = 0; j < envelopeColumns; ++j)
        g.drawLine (d + (float) j * step, d, d + (float) j * step, d + (float) envelopeCellsDown * step);

    g.setColour (juce::Colour (0xff000000));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
}

} // namespace karvex

#include "ui/panels/GroupClass.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/SectionPlaces.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

#include <algorithm>
#include <utility>

namespace karvex
{

namespace
{
    int t (float v) noexcept   { return (int) v; }

    constexpr int idSplitKey = 15;
    constexpr int idLastStep = 230;

    /** The attack, decay, sustain and release ids of an EG section. */
    const int* envelopeIdsOf (int section) noexcept
    {
        static constexpr int ids[4][4] { { 58, 59, 60, 61 }, { 63, 64, 65, 66 },
                                         { 138, 139, 140, 141 }, { 143, 144, 145, 146 } };
        switch (section)
        {
            case 2:  return ids[0];
            case 3:  return ids[1];
            case 14: return ids[2];
            case 15: return ids[3];
            default: return nullptr;
        }
    }
}

//==============================================================================
/** The section's pictures. At rest, the section whole: the background under
    its place with everything drawn over it, as JUCE's own cached image keeps
    it. While a scroll moves it, its content alone on a clear ground, laid
    over the background at each new place; the blend of a pixel that two
    drawings overlap may then round apart from the whole picture's, which
    the section's settling draws again. */
class GroupClass::Pictures : public juce::CachedComponentImage
{
public:
    explicit Pictures (GroupClass& s) noexcept : section (s) {}

    void paint (juce::Graphics& g) override
    {
        scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (straight)
        {
            // A step of a drag shows for a moment: its resampled pictures
            // are taken from the nearest pixels, and the drag's end draws
            // them at full quality.
            const juce::Graphics::ScopedSaveState saved (g);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            section.paintEntireComponent (g, false);
            return;
        }

        if (moving)
        {
            // The background straight onto the window, then the content.
            const auto& content = drawn (contentImage, contentValid, true);

            if (section.shown)
                section.paintBackground (g);

            // Only where the content draws something: most of a section is
            // background between its controls.
            const juce::Graphics::ScopedSaveState saved (g);

            if (g.reduceClipRegion (contentArea))
            {
                g.setOpacity (1.0f);
                g.drawImageTransformed (content, toComponent (content), false);
            }

            return;
        }

        const auto& whole = drawn (wholeImage, wholeValid, false);
        g.setColour (juce::Colours::black.withAlpha (section.getAlpha()));
        g.drawImageTransformed (whole, toComponent (whole), false);
    }

    bool invalidateAll() override
    {
        wholeValid.clear();

        if (! keepingContent)
            contentValid.clear();

        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        wholeValid.subtract (area);

        if (! keepingContent)
            contentValid.subtract (area);

        return true;
    }

    void releaseResources() override
    {
        wholeImage = {};
        contentImage = {};
    }

    /** The section moved without changing what it draws. */
    void moved()
    {
        moving = true;
        wholeValid.clear();
    }

    /** Drawn whole from now on; the content picture stays for the next move. */
    void settle()
    {
        if (! std::exchange (moving, false))
            return;

        const juce::ScopedValueSetter<bool> keep (keepingContent, true);
        section.repaint();
    }

    /** Drawn whole from now on, both pictures anew (a new place or size). */
    void stop() noexcept   { moving = false; }

    /** Drawn straight onto the window, keeping no picture, or kept again. */
    void drawStraight (bool shouldBe)
    {
        if (std::exchange (straight, shouldBe) == shouldBe)
            return;

        releaseResources();
        wholeValid.clear();
        contentValid.clear();

        if (! straight)
            section.repaint();
    }

private:
    const juce::Image& drawn (juce::Image& image, juce::RectangleList<int>& valid, bool contentOnly)
    {
        const auto bounds = section.getLocalBounds();
        const auto imageBounds = bounds * scale;

        if (image.isNull() || image.getBounds() != imageBounds)
        {
            image = juce::Image (contentOnly ? juce::Image::ARGB : juce::Image::RGB,
                                 juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                                 contentOnly);
            valid.clear();
        }

        if (! valid.containsRectangle (bounds))
        {
            juce::Graphics imageGraphics (image);
            auto& context = imageGraphics.getInternalContext();
            context.addTransform (juce::AffineTransform::scale (scale));

            for (const auto& r : valid)
                context.excludeClipRectangle (r);

            if (contentOnly)
                GroupClass::clearGround (imageGraphics, bounds);

            const juce::ScopedValueSetter<bool> only (section.drawingContentOnly, contentOnly);
            section.paintEntireComponent (imageGraphics, true);

            if (contentOnly)
                contentArea = drawnArea (image);
        }

        valid = bounds;
        return image;
    }

    /** The tiles of the content picture with any pixel not clear, in the
        section's coordinates. */
    juce::RectangleList<int> drawnArea (const juce::Image& image) const
    {
        constexpr int tile = 16;
        juce::RectangleList<int> area;
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int top = 0; top < data.height; top += tile)
            for (int left = 0; left < data.width; left += tile)
            {
                const juce::Rectangle<int> r (left, top, juce::jmin (tile, data.width - left), juce::jmin (tile, data.height - top));
                bool drawn = false;

                for (int y = r.getY(); y < r.getBottom() && ! drawn; ++y)
                {
                    const auto* pixel = data.getPixelPointer (r.getX(), y);

                    for (int x = 0; x < r.getWidth() && ! drawn; ++x, pixel += data.pixelStride)
                        drawn = pixel[juce::PixelARGB::indexA] != 0;
                }

                if (drawn)
                    area.add ((r.toFloat() / scale).getSmallestIntegerContainer());
            }

        return area;
    }

    juce::AffineTransform toComponent (const juce::Image& image) const
    {
        const auto bounds = section.getLocalBounds();
        return juce::AffineTransform::scale ((float) bounds.getWidth() / (float) image.getWidth(),
                                             (float) bounds.getHeight() / (float) image.getHeight());
    }

    GroupClass& section;
    juce::Image wholeImage, contentImage;
    juce::RectangleList<int> wholeValid, contentValid, contentArea;
    float scale = 1.0f;
    bool moving = false, keepingContent = false, straight = false;

    JUCE_DECLARE_NON_COPYABLE (Pictures)
};

//==============================================================================
GroupClass::GroupClass (KarvexAudioProcessor* p, int section, juce::Component* ownerComponent)
    : processor (p), sectionId (section), owner (ownerComponent)
{
    setOpaque (true);
    pictures = new Pictures (*this);
    setCachedComponentImage (pictures);

    auto& table = processor->model.parameterTable;
    auto& index = processor->ParameterControlIndex;

    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
    {
        if (table.section[(size_t) id] != sectionId)
            continue;

        auto* control = controls.add (new ZysCont (processor, this));
        control->setParameterId (id);
        addAndMakeVisible (control);
        control->addChangeListener (this);

        if (index.size() < id + 1)
            index.resize (id + 1);

        index.set (id, controls.size() - 1);
    }

    if (sectionId == 0)
    {
        // The zone strip joins section 0 here, placed at (126, 52, 269, 28).
        zoneStrip = std::make_unique<ZoneKeyClass>();
        addAndMakeVisible (*zoneStrip);
        zoneStrip->addChangeListener (this);
        zoneStrip->setBounds (126, 52, 269, 28);

        volumeControl = std::make_unique<ZySOtherCont> (processor, this);
        panControl = std::make_unique<ZySOtherCont> (processor, this);
        volumeControl->setup (ParameterTable::idVolume, sectionId, volumeX);
        panControl->setup (ParameterTable::idPan, sectionId, panX);

        for (auto* other : { volumeControl.get(), panControl.get() })
        {
            addAndMakeVisible (other);
            other->addChangeListener (this);
        }
    }

    if (isEgSection())
    {
        // The envelope display joins the EG sections here, at (310, 34, 314, 76).
        envelopeFrame = SkinPictures::load (SkinPicture::envelopeFrame);
        envelopeDisplay = std::make_unique<Envel> (sectionId);
        envelopeDisplay->setBounds (310, 34, 314, 76);
        addAndMakeVisible (*envelopeDisplay);
        envelopeDisplay->addChangeListener (this);
    }

    // The controls whose changes the section follows.
    juce::Array<int> linked;

    if (sectionId == 0)
        linked.add (idSplitKey);

    if (const auto* envelope = envelopeIdsOf (sectionId))
        linked.addArray (envelope, 4);

    for (int id : ParameterTable::oscTypeIds)
        linked.add (id);

    linked.add (idLastStep);

    for (int id : linked)
        if (auto* control = getControlFor (id))
            control->sectionLinked = true;
}

GroupClass::~GroupClass()
{
    for (auto* control : controls)
        control->removeChangeListener (this);

    for (auto* other : { volumeControl.get(), panControl.get() })
        if (other != nullptr)
            other->removeChangeListener (this);

    // Envelope display and zone strip.
    if (envelopeDisplay != nullptr)
        envelopeDisplay->removeChangeListener (this);

    if (zoneStrip != nullptr)
        zoneStrip->removeChangeListener (this);
}

bool GroupClass::isEgSection() const noexcept
{
    return envelopeIdsOf (sectionId) != nullptr;
}

int GroupClass::controlIndexOf (int id) const noexcept
{
    const auto& index = processor->ParameterControlIndex;
    return (id >= 0 && id < index.size()) ? index.getUnchecked (id) : 0;
}

ZysCont* GroupClass::getControlFor (int id) const noexcept
{
    if (id < 0 || id >= ParameterTable::numProgramParameters
        || processor->model.parameterTable.section[(size_t) id] != sectionId)
        return nullptr;

    return controls[controlIndexOf (id)];
}

//==============================================================================
void GroupClass::setUnscaledBounds (int x, int y, int w, int h)
{
    unscaledBounds = { x, y, w, h };
    const float s = sectionScale;
    setBounds (t ((float) x * s), t ((float) y * s), t ((float) w * s), t ((float) h * s));
}

void GroupClass::setScale (float s)
{
    const bool rescaled = s != sectionScale;
    sectionScale = s;

    // Each move of a component on screen asks the window system whether the
    // window is minimised and where the pointer is; placed while the section
    // is hidden, the controls ask nothing, and the section, resized below,
    // is drawn whole anyway. (A scroll step keeps the scale: nothing moves.)
    const bool relayOutHidden = rescaled && isVisible() && ! hasKeyboardFocus (true);

    if (relayOutHidden)
        setVisible (false);

    for (auto* control : controls)
        control->setScale (s);

    // The envelope display takes scale s at (310, 34, 314, 76) times s here.
    if (envelopeDisplay != nullptr)
    {
        envelopeDisplay->setScale (s);
        envelopeDisplay->setBounds (t (310.0f * s), t (34.0f * s), t (314.0f * s), t (76.0f * s));
    }

    for (auto* other : { volumeControl.get(), panControl.get() })
        if (other != nullptr)
            other->setScale (s);

    if (relayOutHidden)
        setVisible (true);

    setUnscaledBounds (unscaledBounds.getX(), unscaledBounds.getY(), unscaledBounds.getWidth(), unscaledBounds.getHeight());
}

void GroupClass::placeAt (int x, int y, int w, int h)
{
    unscaledBounds = { x, y, w, h };
    const float s = sectionScale;
    pictures->stop();

    if (liesLeftOfEdge (x, w))
    {
        setVisible (false);
        shown = false;
    }
    else
    {
        setScale (s);
        setVisible (true);
        shown = true;
        repaint();
    }

    setBounds (t ((float) x * s), t ((float) y * s), t ((float) w * s), t ((float) h * s));
}

void GroupClass::moveTo (int x, int y, int w, int h)
{
    const float s = sectionScale;
    const juce::Rectangle<int> place { t ((float) x * s), t ((float) y * s), t ((float) w * s), t ((float) h * s) };
    if (! (shown && isVisible() && ! liesLeftOfEdge (x, w) && place.getWidth() == getWidth() && place.getHeight() == getHeight()))
    {
        placeAt (x, y, w, h);
        return;
    }

    unscaledBounds = { x, y, w, h };

    if (place.getPosition() == getPosition())
        return;

    pictures->moved();
    setTopLeftPosition (place.getPosition());
}

bool GroupClass::liesLeftOfEdge (int x, int w) const noexcept
{
    return (float) -t ((float) x * sectionScale) > (float) w * sectionScale;
}

void GroupClass::settleAfterMove()
{
    pictures->settle();
}

void GroupClass::setDrawnStraight (bool straight)
{
    pictures->drawStraight (straight);
}

void GroupClass::clearGround (juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::Graphics::ScopedSaveState saved (g);
    auto& context = g.getInternalContext();
    context.setFill (juce::Colours::transparentBlack);
    context.fillRect (area, true);
}

void GroupClass::hideOffscreen()
{
    setVisible (false);
    shown = false;
    setTopLeftPosition (-20000, getY());
}

//==============================================================================
void GroupClass::refreshParameter (int id)
{
    const int index = controlIndexOf (id);

    if (index >= controls.size())
        return;

    auto* control = controls.getUnchecked (index);
    control->repaint();

    if (control->sectionLinked)
        parameterChanged (id);
}

void GroupClass::parameterChanged (int id)
{
    // The envelope display follows its section's four envelope ids here, and
    // the zone strip follows the split key (15) in section 0.
    if (const auto* envelope = envelopeIdsOf (sectionId); envelope != nullptr && envelopeDisplay != nullptr)
    {
        for (int stage = 0; stage < 4; ++stage)
            if (envelope[stage] == id)
            {
                envelopeDisplay->setStage (stage, processor->model.parameterTable.value[(size_t) id].get());
                return;
            }
    }

    if (id == idSplitKey && zoneStrip != nullptr)
    {
        zoneStrip->setSplitKey (processor->model.parameterTable.value[(size_t) id].get());
        return;
    }

    if (id == idLastStep)
    {
        // The step pattern draws as many steps as the last step says.
        if (auto* steps = getControlFor (ParameterTable::idSteps))
            steps->repaint();

        return;
    }

    // The type decides which controls show and what their captions say; the
    // captions are drawn by the section itself, in a row its controls do not
    // cover, so the section repaints with them.
    if (std::find (ParameterTable::oscTypeIds.begin(), ParameterTable::oscTypeIds.end(), id) != ParameterTable::oscTypeIds.end())
        repaintWithControls();
}

void GroupClass::refreshAllControls()
{
    // The envelope display takes the four envelope values and the zone strip
    // the split key here.
    refreshEnvelopeDisplay();

    if (zoneStrip != nullptr)
        zoneStrip->setSplitKey (processor->model.parameterTable.value[(size_t) idSplitKey].get());

    // Labels, captions and brackets change only with what shows; while that
    // stays, the section's cached picture stays too, and only the controls
    // that would draw something else are drawn again.
    if (! drawnLook.matches (SectionLook::of (processor->model.parameterTable, controls)))
    {
        repaintWithControls();
        return;
    }

    for (auto* control : controls)
        if (control->looksStale())
            control->repaint();

    for (auto* other : { volumeControl.get(), panControl.get() })
        if (other != nullptr)
            other->repaint();
}

void GroupClass::repaintAllControls()
{
    for (auto* control : controls)
        control->repaint();
}

void GroupClass::repaintWithControls()
{
    repaint();
    repaintAllControls();
}

juce::Point<int> GroupClass::ownerPosition() const
{
    if (owner != nullptr)
        return owner->getPosition();

    if (auto* parent = getParentComponent())
        return parent->getPosition();

    return {};
}

juce::Point<int> GroupClass::placeInWindow() const
{
    return ownerPosition() + getPosition();
}

//==============================================================================
void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (sectionId == 0)
        return;

    // The envelope display's magnify request (its code 100) comes in here too.
    if (envelopeDisplay != nullptr && source == envelopeDisplay.get())
    {
        if (envelopeDisplay->changeCode == magnifyRequest)
            sendChangeMessage();
        else if (envelopeDisplay->changeCode == envelopeValuesChanged)
            envelopeChanged (*envelopeDisplay);

        return;
    }

    for (auto* control : controls)
        if (control == source)
        {
            if (control->changeCode == magnifyRequest)
                sendChangeMessage();

            return;
        }
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    if (sectionId == 0)
        return;

    if (e.mods.isRightButtonDown() || processor->model.minEditScale > sectionScale)
        sendChangeMessage();
}

//==============================================================================
// Envelope display.
void GroupClass::refreshEnvelopeDisplay()
{
    const auto* envelope = envelopeIdsOf (sectionId);

    if (envelope == nullptr || envelopeDisplay == nullptr)
        return;

    const auto& table = processor->model.parameterTable;
    const auto v = [&] (int stage) { return table.value[(size_t) envelope[stage]].get(); };
    envelopeDisplay->setEnvelope (v (0) / 2, v (1) / 2, v (2), v (3) / 2);
}

void GroupClass::envelopeChanged (Envel& display)
{
    const auto* envelope = envelopeIdsOf (sectionId);

    if (envelope == nullptr)
        return;

    const auto& table = processor->model.parameterTable;

    for (int stage = 0; stage < 4; ++stage)
    {
        const int id = envelope[stage];
        auto* control = getControlFor (id);

        if (control == nullptr)
            continue;

        const bool halved = stage != Envel::sustainStage;
        const int current = table.value[(size_t) id].get();
        const float displayed = display.getStage (stage);

        // A stage the drag did not move keeps its value: writing an odd value
        // back from its halved display would change it.
        if (displayed == (float) (halved ? current / 2 : current))
            continue;

        int v = (int) (halved ? 2.0f * displayed : displayed);
        const float maximum = table.maximum[(size_t) id].get();
        v = (float) v > maximum ? (int) maximum : juce::jmax (v, table.minimum[(size_t) id].get());

        // Shown by the control, and sent (once) when it differs from the model.
        control->dragToValue (v);
    }
}

//==============================================================================
std::unique_ptr<GroupClass> GroupClass::buildAlone (KarvexAudioProcessor* p, int section, float scale)
{
    auto& model = p->model;
    auto& skin = model.getSkin();

    if (skin.knobStrip.isNull())
        skin.loadEditorImages();

    if (skin.getMainBackground().isNull())
        model.buildMainBackground (1280, 800);

    if (skin.panelBackground.isNull())
        model.buildPanelBackground (1280, 700);

    auto group = std::make_unique<GroupClass> (p, section);
    const auto place = sectionPlace (section);
    group->setScale (scale);
    group->placeAt (0, 0, place.getWidth(), place.getHeight());
    return group;
}

} // namespace karvex

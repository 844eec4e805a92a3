/*
 * Opens the plug-in's editor in a host window from saved settings, takes it through width and zoom
 * steps, and reads its pixels back from the screen. The constructor writes a WindowOpening into
 * the model before the editor is made, and openingNow() turns a live window back into such an
 * opening, so a second window can be opened where the first one ended. Applying a step ends in
 * settle(), and picture() settles again before it reads. The functions at the end work on the
 * pictures or components they are handed and keep no state.
 */
#include "support/ShownPluginWindow.h"

#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace Geo = EditorGeometry;

juce::String describeSteps (const std::vector<WindowStep>& steps)
{
    juce::StringArray parts;

    for (const auto& s : steps)
        parts.add (s.kind == WindowStep::Kind::width ? juce::String (s.value) + " wide" : juce::String (s.value) + "%");

    return parts.joinIntoString (", ");
}

// The result is a panel height, not a factor: 150 gives 1.5 times basePanelHeight. The constructor
// and the zoom steps both go through here, so the same percent asks for the same height in either.
float zoomRequestFor (int percent) noexcept
{
    // As the zoom menu computes it.
    return (float) percent / 100.0f * (float) Geo::basePanelHeight;
}

ShownPluginWindow::ShownPluginWindow (const WindowOpening& opening, BuildVariant variant)
    : bed (variant)
{
    bed.synth.setFaults ({ true });

    auto& model = bed.model();
    const auto zoom = Geo::zoomForHeight (zoomRequestFor (opening.zoomPercent), model.maxEditorScale);
    // An explicit panel height also feeds the content height below, so the window's height then
    // follows the saved panel and not the one zoomPercent would give.
    const int panelHeight = opening.panelHeight > 0 ? opening.panelHeight : zoom.panelHeight;
    const int height = opening.height > 0 ? opening.height
                                          : Geo::contentHeight (panelHeight, opening.keyboardShown);

    // What a window left at that size and zoom wrote, and the keyboard it left.
    model.setSettingInt (SettingsBlock::editorWidth, opening.width);
    model.setSettingInt (SettingsBlock::editorHeight, height);
    model.setSettingInt (SettingsBlock::editPageHeight, panelHeight);
    // The scale is kept in thousandths and cut to a whole number: 1.5 is saved as 1500.
    model.setSettingInt (SettingsBlock::editPageZoom, opening.savedZoom > 0 ? opening.savedZoom : (int) (zoom.scale * 1000.0f));
    model.keyboardShown = opening.keyboardShown;
    model.editorOpenedOnce = true;

    // The settings must be in the model by now, because the editor opens from them.
    window = showInHostWindow (bed.openEditor(), { 0, 0 }, false);
    settle();
}

ShownPluginWindow::~ShownPluginWindow()
{
    // The window lets go of the editor first and is destroyed next; only then does the bed close
    // the editor, so the window never holds a component that is gone.
    if (window != nullptr)
        window->clearContentComponent();

    window.reset();
    bed.closeEditor();
}

// A width step reads the height at that moment, so a height changed by an earlier zoom is carried
// on.
void ShownPluginWindow::apply (const WindowStep& step)
{
    if (step.kind == WindowStep::Kind::width)
        editor().setSize (step.value, editor().getHeight());
    else
        main().applyEditorScale (MainComp::zoomChosen, zoomRequestFor (step.value));

    settle();
}

void ShownPluginWindow::apply (const std::vector<WindowStep>& steps)
{
    for (const auto& s : steps)
        apply (s);
}

bool ShownPluginWindow::settle()
{
    // Each check delivers the waiting messages first, so the three flags are read after whatever
    // those messages started or ended.
    auto still = [this]
    {
        bed.drain();
        auto& page = *main().editorPanel;
        return ! page.animator.isAnimating() && ! page.isSettlingAfterScroll() && ! page.targetShade.isShown();
    };

    // Kept aside because the steps below run even when the page did not come to rest; the
    // background has no part in the result.
    const bool settled = runMessageLoopUntil (still);

    // A background still being built aside is waited for here.
    bed.model().getSkin().getMainBackground();
    bed.drain();
    return settled;
}

juce::Image ShownPluginWindow::picture()
{
    settle();
    auto& e = editor();

    // The window system's answers to the resize (its exposures of the new
    // area) are delivered first, and a repaint the peer held back while an
    // earlier picture was still on its way is painted once that one is put.
    if (auto* peer = e.getPeer())
    {
        for (int round = 0; round < 2; ++round)
        {
            waitUntilPutOnScreen (*peer);
            deliverWindowSystemEvents();
            dispatchPendingMessages();
            waitUntilPutOnScreen (*peer);
            peer->performAnyPendingRepaintsNow();
        }
    }

    // A window larger than its display is cut to the visible part, given in the editor's own
    // coordinates: 1500 wide at the left edge of a 1280 wide display gives a picture 1280 wide.
    auto area = e.getLocalBounds();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (e.getScreenBounds()))
        area = area.getIntersection (e.getLocalArea (nullptr, display->totalArea));

    return pixelsOnScreen (e, area);
}

WindowOpening ShownPluginWindow::openingNow()
{
    WindowOpening o;
    o.width = editor().getWidth();

    // Taller than its content only when made so: what a panel shown over
    // the page added to the content is the content's again in the new window.
    o.height = editor().getHeight() > main().getHeight() ? editor().getHeight() : 0;
    o.zoomPercent = main().editorPanel->zoomGrip.zoomPercent;
    // When above 0, these two replace what the constructor would work out from zoomPercent, so the
    // new window gets the saved pair itself.
    o.panelHeight = main().editorPanel->getHeight();
    o.savedZoom = bed.model().getSettingInt (SettingsBlock::editPageZoom);
    o.keyboardShown = bed.model().keyboardShown;
    return o;
}

// Searches the square around p, p included, so reach 1 looks at up to nine pixels and skips those
// beyond the edge. Each channel may differ by 40 at most: 100 matches 140 but not 141. Alpha is
// not compared.
bool colourNearIn (juce::Colour c, const juce::Image& other, juce::Point<int> p, int reach)
{
    constexpr int tolerance = 40;

    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const int x = p.x + dx, y = p.y + dy;

            if (x < 0 || y < 0 || x >= other.getWidth() || y >= other.getHeight())
                continue;

            const auto o = other.getPixelAt (x, y);

            if (std::abs (o.getRed() - c.getRed()) <= tolerance && std::abs (o.getGreen() - c.getGreen()) <= tolerance
                && std::abs (o.getBlue() - c.getBlue()) <= tolerance)
                return true;
        }

    return false;
}

// The neighbour test must hold both ways. For a single dark dot on white in b, the white pixel of
// a finds white beside the dot, but the dot finds nothing dark in a, so it is counted.
PictureDifference comparePictures (const juce::Image& a, const juce::Image& b)
{
    PictureDifference d;

    // The count is at least 1 here, so a test on pixels fails even when one picture is empty.
    if (a.getBounds() != b.getBounds())
    {
        d.pixels = juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight(), 1);
        d.largest = 255;
        d.area = a.getBounds().getUnion (b.getBounds());
        return d;
    }

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            const int most = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()));

            // Two windows opened alike may place a text's letters a pixel
            // apart: such a pixel has its colour next to it in the other.
            if (most > 0 && ! (colourNearIn (p, b, { x, y }, 1) && colourNearIn (q, a, { x, y }, 1)))
            {
                ++d.pixels;
                d.largest = juce::jmax (d.largest, most);
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({ x, y, 1, 1 });
            }
        }

    return d;
}

PictureDifference pureBlackIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    PictureDifference d;
    // Clipping first keeps the reads inside the picture; an area wholly outside it gives a count
    // of 0.
    area = area.getIntersection (picture.getBounds());
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if ((data.getPixelColour (x, y).getARGB() & 0xffffffu) == 0)
            {
                ++d.pixels;
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({ x, y, 1, 1 });
            }

    return d;
}

juce::StringArray childrenOutside (juce::Component& parent, juce::Component& window, bool descend,
                                   std::function<bool (juce::Component&)> skip)
{
    juce::StringArray outside;
    const auto inside = window.getLocalBounds();

    for (auto* child : parent.getChildren())
    {
        // A child passed over here takes its whole subtree with it, even when descend is set.
        if (! child->isVisible() || child->getBounds().isEmpty() || (skip && skip (*child)))
            continue;

        const auto place = window.getLocalArea (child, child->getLocalBounds());

        if (! inside.contains (place))
            outside.add ((child->getName().isNotEmpty() ? child->getName() : juce::String (typeid (*child).name()))
                         + " at " + place.toString());

        // A child already reported is still entered, so it and its own children can each have a
        // line.
        if (descend)
            outside.addArray (childrenOutside (*child, window, true, skip));
    }

    return outside;
}

} // namespace karvex

#include "ui/editor/KarvexAudioProcessorEditor.h"

#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MainComp.h"
#include "ui/panels/EditorPanel.h"

#include <utility>

namespace karvex
{

namespace Geo = EditorGeometry;

KarvexAudioProcessorEditor::KarvexAudioProcessorEditor (KarvexAudioProcessor& p)
    : juce::AudioProcessorEditor (p), owner (p)
{
    auto& model = p.model;

    // The layout this window finds is what the settings keep unless the user
    // changes it here (MidiCntrState::settingsToStore).
    model.layoutBeforeWindow = model.settings.getPart (SettingsBlock::windowLayout);
    model.layoutAsShown.reset();

    // Read before the main component is made: a reopened one writes its own
    // opening size over these bytes.
    const int savedWidth = model.getSettingInt (SettingsBlock::editorWidth);
    const int savedHeight = model.getSettingInt (SettingsBlock::editorHeight);
    const bool sizeSaved = savedWidth >= smallestSavedSide && savedHeight >= smallestSavedSide;

    mainComponent = std::make_unique<MainComp> (p);
    addAndMakeVisible (*mainComponent);
    mainComponent->addChangeListener (this);

    resizerCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizerCorner);

    sizeLimits.setSizeLimits (Geo::minWidth, Geo::minHeight, Geo::maxWidth,
                              juce::jmax (Geo::minHeight, Geo::largestContentHeight (model.maxEditorScale) + Geo::extraHeight));

    // A saved size is bounded by the display the window opens on and by the
    // largest the window can be made: a size left on a larger screen, or
    // damaged bytes, never open a window beyond either.
    const auto boundedBy = [] (int side, int largest, int displaySide)
    {
        return juce::jmin (side, largest, displaySide > 0 ? displaySide : largest);
    };
    const int openingWidth = sizeSaved ? boundedBy (savedWidth, Geo::maxWidth, model.displayArea.getWidth())
                                       : model.getEditorWidth();

    mainContentHeight = model.getEditorHeight();
    setBounds (getX(), getY(), openingWidth, model.getEditorHeight());

    mainComponent->applyEditorScale (MainComp::zoomResizing, (float) mainComponent->editorPanel->getHeight());

    // The zoom just settled the main component's height; the window opens at
    // the size it was left at, or else at the main component's.
    mainContentHeight = mainComponent->getHeight();
    const int openingHeight = sizeSaved ? boundedBy (savedHeight, mainContentHeight + Geo::extraHeight, model.displayArea.getHeight())
                                        : mainContentHeight;
    heightBelowContent = juce::jlimit (0, Geo::extraHeight, openingHeight - mainContentHeight);
    setBounds (getX(), getY(), getWidth(), openingHeight);
    resized();
    opening = false;
    sizeAsked = getLocalBounds();
    mainComponent->openingSizeSettled();

    // The host and the window manager size the window too, within the limits
    // the corner keeps.
    setConstrainer (&sizeLimits);
    setResizable (true, false);

    // Told, and ignored: the processor's own messages are for the host side.
    owner.addChangeListener (this);
}

KarvexAudioProcessorEditor::~KarvexAudioProcessorEditor()
{
    stopTimer();
    owner.removeChangeListener (this);

    if (mainComponent != nullptr)
        mainComponent->removeChangeListener (this);

    resizerCorner.reset();
    mainComponent.reset();

    // Nothing of the layout is written as the window goes: a host destroys
    // editors when it chooses (Ardour at quit, one plug-in after another),
    // long after the user's last change, and another instance's user may
    // have chosen since. The settings keep the layout as last stored, so
    // that the instance's shut-down writes none of it either.
    auto& model = owner.model;

    if (model.layoutBeforeWindow.has_value())
        model.settings.setPart (SettingsBlock::windowLayout, *model.layoutBeforeWindow);

    model.layoutBeforeWindow.reset();
    model.layoutAsShown.reset();
}

void KarvexAudioProcessorEditor::noteShown()
{
    auto& model = owner.model;

    if (! model.layoutAsShown.has_value() && getPeer() != nullptr)
    {
        model.layoutAsShown = model.settings.getPart (SettingsBlock::userLayout);

        // A host settling a new window sizes it as it likes (Ardour first to
        // its own window's size, then to the size asked for): until the size
        // first settles, no size is anybody's choice.
        settlingAsShown = true;
        startTimer (layoutSettleMs);
    }
}

void KarvexAudioProcessorEditor::timerCallback()
{
    stopTimer();

    // The size the host settled the new window at is the one the user was
    // shown, not a change of the user's. A host is taken to settle it at the
    // size it asked for; at any other size it is given longer, as a host may
    // pass through a size of its own first.
    if (settlingAsShown && getLocalBounds() != sizeAsked && ! std::exchange (waitedForTheSizeAsked, true))
    {
        startTimer (openingSettleMs - layoutSettleMs);
        return;
    }

    if (std::exchange (settlingAsShown, false))
    {
        owner.model.layoutAsShown = owner.model.settings.getPart (SettingsBlock::userLayout);
        return;
    }

    owner.model.storeUserWindowLayout();
}

void KarvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    // Below the main component, when the window was made taller than it: the
    // panels' textured background, darkened as theirs is, so the window has no
    // empty band and nothing there looks like a control.
    const auto below = getLocalBounds().withTrimmedTop (mainContentHeight);

    if (below.isEmpty())
        return;

    auto& model = owner.model;
    const auto& tile = model.getBackgroundTile();

    if (tile.isValid())
    {
        g.setTiledImageFill (tile, 0, 0, 1.0f);
        g.fillRect (below);
    }

    g.setColour (juce::Colour (0xB8000000));
    g.fillRect (below);
}

void KarvexAudioProcessorEditor::resized()
{
    const int lowest = juce::jmax (0, mainContentHeight);
    sizeLimits.setSizeLimits (Geo::minWidth, lowest, Geo::maxWidth, juce::jmax (lowest, mainContentHeight + Geo::extraHeight));

    // A size from outside the limits (a host that did not ask first) is
    // brought inside them; the window it sits in shows the rest black. The
    // opening size is the one the window was left at, as it is.
    if (! opening && ! takingContentSize)
    {
        const int w = juce::jlimit (sizeLimits.getMinimumWidth(), sizeLimits.getMaximumWidth(), getWidth());
        const int h = juce::jlimit (sizeLimits.getMinimumHeight(), sizeLimits.getMaximumHeight(), getHeight());

        if (w != getWidth() || h != getHeight())
        {
            setSize (w, h);
            return;
        }

        heightBelowContent = juce::jlimit (0, Geo::extraHeight, getHeight() - mainContentHeight);
    }

    if (resizerCorner != nullptr)
        resizerCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    if (mainComponent != nullptr)
        mainComponent->setBounds (0, 0, getWidth(), mainContentHeight);

    keepSize();
    repaint();

    // Stored once the size has settled: a grip's drag, a host answering a
    // zoom or the user's own resize, and the window manager after it, pass
    // through sizes nobody stops at.
    if (owner.model.layoutAsShown.has_value())
    {
        waitedForTheSizeAsked = false;
        startTimer (layoutSettleMs);
    }
}

void KarvexAudioProcessorEditor::keepSize()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    owner.model.setSettingInt (SettingsBlock::editorWidth, getWidth());
    owner.model.setSettingInt (SettingsBlock::editorHeight, getHeight());
}

void KarvexAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (mainComponent == nullptr || source != static_cast<juce::ChangeBroadcaster*> (mainComponent.get()))
        return;

    if (juce::Thread::getCurrentThreadId() != windowThread && getPeer() == nullptr)
    {
        contentSizeWaiting = true;
        return;
    }

    takeContentSize();

    // A zoom the user chose goes to the shared file as soon as the window
    // has its size. The size the host then sets (Ardour stretches a window
    // back to the size it opened at) belongs to the zoom, and is stored
    // with it once it has settled.
    if (std::exchange (mainComponent->zoomChosenByUser, false))
    {
        settlingAsShown = false;
        owner.model.storeUserWindowLayout();
    }
}

void KarvexAudioProcessorEditor::parentHierarchyChanged()
{
    if (getPeer() != nullptr && contentSizeWaiting.exchange (false))
        takeContentSize();

    // On screen now, at the size the opening settled.
    noteShown();
}

void KarvexAudioProcessorEditor::takeContentSize()
{
    const juce::ScopedValueSetter<bool> taking (takingContentSize, true);
    mainContentHeight = mainComponent->getHeight();
    setBounds (getX(), getY(), mainComponent->getWidth(), mainContentHeight + heightBelowContent);
    resized();
}

} // namespace karvex

#include "ui/editor/KarvexAudioProcessorEditor.h"

#include "model/EditorGeometry.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MainComp.h"
#include "ui/panels/EditorPanel.h"

namespace karvex
{

namespace Geo = EditorGeometry;

KarvexAudioProcessorEditor::KarvexAudioProcessorEditor (KarvexAudioProcessor& p)
    : juce::AudioProcessorEditor (p), owner (p)
{
    mainComponent = std::make_unique<MainComp> (p);
    addAndMakeVisible (*mainComponent);
    mainComponent->addChangeListener (this);

    resizerCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizerCorner);

    auto& model = p.model;
    sizeLimits.setSizeLimits (Geo::minWidth, Geo::minHeight, Geo::maxWidth,
                              juce::jmax (Geo::minHeight, Geo::largestContentHeight (model.maxEditorScale) + Geo::extraHeight));

    mainContentHeight = model.getEditorHeight();
    setBounds (getX(), getY(), model.getEditorWidth(), model.getEditorHeight());

    mainComponent->applyEditorScale (MainComp::zoomResizing, (float) mainComponent->editorPanel->getHeight());

    // Told, and ignored: the processor's own messages are for the host side.
    owner.addChangeListener (this);
}

KarvexAudioProcessorEditor::~KarvexAudioProcessorEditor()
{
    owner.removeChangeListener (this);

    if (mainComponent != nullptr)
        mainComponent->removeChangeListener (this);

    resizerCorner.reset();
    mainComponent.reset();
}

void KarvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void KarvexAudioProcessorEditor::resized()
{
    if (resizerCorner != nullptr)
        resizerCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    const int lowest = juce::jmax (0, mainContentHeight);
    sizeLimits.setSizeLimits (Geo::minWidth, lowest, Geo::maxWidth, juce::jmax (lowest, mainContentHeight + Geo::extraHeight));

    if (mainComponent != nullptr)
        mainComponent->setBounds (0, 0, getWidth(), mainContentHeight);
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
}

void KarvexAudioProcessorEditor::parentHierarchyChanged()
{
    if (getPeer() != nullptr && contentSizeWaiting.exchange (false))
        takeContentSize();
}

void KarvexAudioProcessorEditor::takeContentSize()
{
    mainContentHeight = mainComponent->getHeight();
    setBounds (getX(), getY(), mainComponent->getWidth(), mainContentHeight);
}

} // namespace karvex

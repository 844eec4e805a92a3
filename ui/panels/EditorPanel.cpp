#include "ui/panels/EditorPanel.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

EditorPanel::EditorPanel (KarvexAudioProcessor* owner)
    : processor (owner)
{
    for (int id = firstSection; id <= lastSection; ++id)
        sections.add (new GroupClass (processor, id));

    addChildComponent (scrollBar);
    addAndMakeVisible (zoomGrip);
    setOpaque (true);
}

EditorPanel::~EditorPanel() = default;

GroupClass* EditorPanel::getSection (int id) const noexcept
{
    return (id >= firstSection && id <= lastSection) ? sections[id - firstSection] : nullptr;
}

void EditorPanel::setScale (float newScale)
{
    closeMagnifiedSection();
    scale = newScale;
    processor->model.setSettingInt (SettingsBlock::editPageZoom, (int) (newScale * 1000.0f));
    calls.add ("setScale " + juce::String (newScale, 3));
}

void EditorPanel::setViewSize (int width, int height)
{
    calls.add ("setViewSize " + juce::String (width) + " " + juce::String (height));
    setSize (width, height);
}

void EditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (auto& skin = processor->model.skin; skin != nullptr)
        g.drawImageAt (skin->panelBackground, 0, 0);
}

void EditorPanel::resized()
{
    auto& model = processor->model;
    auto& skin = model.getSkin();

    if (skin.panelBackground.getWidth() != getWidth() || skin.panelBackground.getHeight() != getHeight())
        model.buildPanelBackground (getWidth(), getHeight());

    zoomGrip.toFront (false);
    zoomGrip.setBounds (getWidth() - CorButton::fieldWidth, getHeight() - CorButton::fieldHeight,
                        CorButton::fieldWidth, CorButton::fieldHeight);
    zoomGrip.baseWidth = getWidth();
    zoomGrip.baseHeight = getHeight();

    // Read back as the panel's height when the window opens again.
    if (getWidth() >= 100)
    {
        model.setSettingInt (SettingsBlock::editPageWidth, getWidth());
        model.setSettingInt (SettingsBlock::editPageHeight, getHeight());
    }
}

} // namespace karvex

// Scenes of the keyboard panel: a key held on the piano and a letter played
// from the computer keyboard, with the strip showing what it played.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"
#include "ui/keyboard/KeyBrd.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void keyboardKeyHeld (WindowHarness& h)
{
    h.bed.synth.setFaults ({ true });   // no answer: the panel stays "OFF-LINE"
    auto& model = h.bed.model();
    model.setSettingByte (SettingsBlock::computerKeysByte, 1);
    model.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
    model.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    // The keyboard shown under the program page at 100%.
    model.keyboardShown = true;
    h.bed.main().applyEditorScale (MainComp::zoomChosen, 630.0f);
    h.settle();

    auto& panel = *h.bed.main().keyboardPanel;
    panel.setVelocity (100);
    panel.setBaseNote (48);
    auto& key = *panel.piano.keys[12];

    // The strip takes the focus when the window gets it from the display,
    // and that focus change releases the keys held; when it comes is up to
    // the display, so the key goes down again until it stays down.
    for (int tries = 0; tries < 10; ++tries)
    {
        if (! key.isDown())
            key.press (60);

        panel.keyPlayStrip.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z'));
        h.settle();

        if (key.isDown())
            break;
    }
}

const SceneList::Add keyboardScenes { { "keyboard-key-held", keyboardKeyHeld } };
} // namespace

/*
 * Builds and takes down a processor with its editor over a settings folder that is emptied before
 * and after. The editor is made on demand and has to go before the processor; messages are
 * dispatched by hand, as no host runs the loop.
 */
#include "support/EditorTestBed.h"

#include "midi/PortSettings.h"
#include "model/SettingsBlock.h"
#include "support/DisplayAtoms.h"
#include "support/MessageLoop.h"
#include "support/SimulatedSynthPorts.h"

namespace karvex
{

EditorTestBed::EditorTestBed (BuildVariant variant, std::function<void()> prepare)
{
    getSettingsFolder().deleteRecursively();
    replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth());

    if (prepare)
        prepare();

    processor = std::make_unique<KarvexAudioProcessor> (variant);
}

EditorTestBed::~EditorTestBed()
{
    // The editor's destructor still reaches the processor, so it goes first. Waiting messages run
    // before the folder is deleted.
    closeEditor();
    processor.reset();
    dispatchPendingMessages();
    getSettingsFolder().deleteRecursively();
}

KarvexAudioProcessorEditor& EditorTestBed::openEditor()
{
    if (editor == nullptr)
        editor.reset (dynamic_cast<KarvexAudioProcessorEditor*> (processor->createEditorIfNeeded()));

    return *editor;
}

KarvexAudioProcessorEditor* EditorTestBed::showEditor()
{
    // The editor is made even without a display, so a null result does not mean that none is open.
    auto& shown = openEditor();

    if (! prepareDisplayAtoms())
        return nullptr;

    if (! shown.isOnDesktop())
    {
        shown.setVisible (true);
        shown.addToDesktop (0);
        dispatchPendingMessages();
    }

    return &shown;
}

void EditorTestBed::closeEditor()
{
    if (editor == nullptr)
        return;

    // The editor's own destructor tells the processor, as in a host.
    editor.reset();
}

void EditorTestBed::drain()
{
    if (editor != nullptr)
        main().handleUpdateNowIfNeeded();

    dispatchPendingMessages();
}

} // namespace karvex

#pragma once

// A plug-in window to test or to picture: a processor over a fresh settings
// folder, talking to the simulated synthesizer through in-memory MIDI
// devices, its editor and main component, and scripted menus. No test
// framework here: the window harness builds it as well.

#include "support/VirtualMidiBackend.h"
#include "plugin/KarvexAudioProcessor.h"
#include "support/SimulatedSynth.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/editor/MainComp.h"
#include "ui/editor/MenuRunner.h"

#include <functional>
#include <memory>

namespace karvex
{

class EditorTestBed
{
public:
    /** Empties the settings folder, saves the port file that opens the
        simulated synthesizer, then makes the processor. prepare runs on the
        fresh settings folder before the processor reads it. */
    explicit EditorTestBed (BuildVariant variant = BuildVariant::instrument,
                            std::function<void()> prepare = {});
    ~EditorTestBed();

    /** Opens the window as a host does (createEditorIfNeeded) unless one is open. */
    KarvexAudioProcessorEditor& openEditor();

    /** Opens the window and puts it on the screen, as a host shows it to
        the user: only a window the user has seen keeps its layout in the
        settings. Null where there is no display. */
    KarvexAudioProcessorEditor* showEditor();

    /** Closes it as a host does: the editor is deleted. */
    void closeEditor();

    /** Delivers what waits: the main component's pending event update first,
        then the messages (change messages, calls posted from other threads). */
    void drain();

    bool isOpen() const noexcept           { return editor != nullptr; }
    KarvexAudioProcessorEditor& getEditor()  { return *editor; }
    MainComp& main()                       { return editor->getMainComp(); }
    MidiCntrState& model()                 { return processor->model; }

    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installedBackend { backend };
    SimulatedSynth synth { *backend };
    std::shared_ptr<ScriptedMenuRunner> menus = std::make_shared<ScriptedMenuRunner>();
    ScopedMenuRunner installedMenus { menus };
    std::unique_ptr<KarvexAudioProcessor> processor;

private:
    std::unique_ptr<KarvexAudioProcessorEditor> editor;
};

} // namespace karvex

// Scenes of the window's layout at its narrowest and widest: the write
// dialog, the MIDI setup page and the bank view, and the program page after
// the keyboard panel was dragged up over it.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/keyboard/KeyBrd.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window open at width w, the about panel gone, the keyboard shown. */
void openAtWidth (WindowHarness& h, int w)
{
    h.bed.synth.setFaults ({ true });   // no answer: nothing changes while the picture is taken
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    auto& main = h.bed.main();
    main.runAppBarCommand (AppBar::keysId, main.appBar.get());
    h.settle();

    auto& editor = h.bed.getEditor();
    editor.setSize (w, editor.getHeight());
    h.settle();
}

void writeDialogNarrow (WindowHarness& h)  { openAtWidth (h, 454);  h.bed.main().toggleWriteDialog(); h.settle(); }
void writeDialogWide (WindowHarness& h)    { openAtWidth (h, 2760); h.bed.main().toggleWriteDialog(); h.settle(); }
void midiSetupNarrow (WindowHarness& h)    { openAtWidth (h, 454);  h.bed.main().toggleMidiSetup();   h.settle(); }
void midiSetupWide (WindowHarness& h)      { openAtWidth (h, 2760); h.bed.main().toggleMidiSetup();   h.settle(); }
void bankViewNarrow (WindowHarness& h)     { openAtWidth (h, 454);  h.bed.main().toggleBankList();    h.settle(); }
void bankViewWide (WindowHarness& h)       { openAtWidth (h, 2760); h.bed.main().toggleBankList();    h.settle(); }

/** The keyboard dragged 300 up by its top strip: it stays over the page and
    the window's background shows where it was. */
void keyboardDraggedUp (WindowHarness& h)
{
    openAtWidth (h, 1000);
    auto& keys = *h.bed.main().keyboardPanel;
    h.drag (200, keys.getY() + 8, 200, keys.getY() + 8 - 300);
}

const SceneList::Add layoutScenes {
    { "layout-write-dialog-454",    writeDialogNarrow },
    { "layout-write-dialog-2760",   writeDialogWide },
    { "layout-midi-setup-454",      midiSetupNarrow },
    { "layout-midi-setup-2760",     midiSetupWide },
    { "layout-bank-view-454",       bankViewNarrow },
    { "layout-bank-view-2760",      bankViewWide },
    { "layout-keyboard-dragged-up", keyboardDraggedUp },
};
} // namespace

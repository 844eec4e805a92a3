// Scenes of the bank view, a bank transfer's progress box and the message box.
#include "WindowHarness.h"

#include "librarian/BankComp.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/ProgBar.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void openWithoutAbout (WindowHarness& h)
{
    h.open();

    // As the about panel's own timer does, 2500 ms after the first opening.
    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
}

void showBankView (WindowHarness& h)
{
    openWithoutAbout (h);

    if (! h.bed.model().bankListShown)
        h.bed.main().toggleBankList();

    h.settle();
}

// The bank view over the fresh working bank, BASS lit and the grid filtered.
void bankView (WindowHarness& h)
{
    showBankView (h);
    auto& view = *h.bed.main().bankListView;
    view.buttonClicked (view.categoryButtons[2], 0);
    h.settle();
}

// "Receive All Banks" at program 137 of 300.
void receiveAllProgress (WindowHarness& h)
{
    h.bed.synth.setFaults ({ true });   // the answers are the scene's to give
    showBankView (h);

    auto& main = h.bed.main();
    main.startBankTransfer (1003);
    main.showReceivedProgram (137);
    h.settle();
}

void restartMessage (WindowHarness& h)
{
    openWithoutAbout (h);
    h.bed.main().showMessage ("Please restart the Karvex");
    h.settle();
}

// A bank file refused through the bank view's FILE menu: the file and why.
void refusedFileMessage (WindowHarness& h)
{
    showBankView (h);
    h.bed.main().showMessage ("\"Strings and Pads 2.qzubn\" was not loaded: its pieces are not program dumps.");
    h.settle();
}

const SceneList::Add transferScenes {
    { "bank-view", bankView },
    { "transfer-receive-all", receiveAllProgress },
    { "message-restart", restartMessage },
    { "message-file-refused", refusedFileMessage },
};
} // namespace

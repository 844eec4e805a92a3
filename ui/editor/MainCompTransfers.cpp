// Programs and banks between the synthesizer and the model: the current
// program both ways, bank receives and transmissions with their progress box,
// the factory restore, and the message box.
#include "ui/editor/MainComp.h"

#include "librarian/BankComp.h"
#include "midi/SysExMessages.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/ProgBar.h"

namespace karvex
{

namespace
{
    enum TransferCodes
    {
        transmitBankFirst = 100,
        transmitAll = 103,
        receiveBankFirst = 1000,
        receiveAll = 1003
    };

    constexpr int bankPrograms = Bank_Program::subBankPrograms;
    constexpr int allPrograms = Bank_Program::programCount;
    constexpr int firstTickMs = 10, tickMs = 100;

    bool isTransmit (int code) noexcept   { return code >= transmitBankFirst && code <= transmitAll; }
    bool isReceive (int code) noexcept    { return code >= receiveBankFirst && code <= receiveAll; }

    juce::MemoryBlock wholeRecord (const std::vector<juce::uint8>& bytes)
    {
        // A program cut short by a short bank goes out with zeros past its end.
        juce::MemoryBlock record ((size_t) Bank_Program::programSize, true);
        record.copyFrom (bytes.data(), 0, juce::jmin (bytes.size(), record.getSize()));
        return record;
    }

    juce::String stepText (const Bank_Program& bank, int program)
    {
        return formatThreeDigits (program) + " " + bank.getProgramName (program);
    }
}

void MainComp::transmitCurrentProgram()
{
    auto& table = model.parameterTable;
    const auto encoded = table.encodeProgram();
    table.decodeProgram (encoded.data(), encoded.size());

    // What goes out is the edit buffer as the screen now shows it.
    const auto shown = table.encodeProgram();

    if (model.ports != nullptr)
        model.ports->sendSysEx (model.makeCurrentProgramDump (juce::MemoryBlock (shown.data(), shown.size())));

    model.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
}

void MainComp::startBankTransfer (int code)
{
    if (! isTransmit (code) && ! isReceive (code))
        return;

    // One transfer at a time: the modal box keeps the menus away, but a
    // caller could still ask twice.
    if (progressBox != nullptr)
        return;

    const int steps = (code == transmitAll || code == receiveAll) ? allPrograms : bankPrograms;

    progressBox = std::make_unique<ProgBar> (getWidth(), steps, getWidth(), getHeight());
    addAndMakeVisible (*progressBox);
    model.bankTransferRunning = true;
    model.transferCode = code;
    progressBox->setAlwaysOnTop (true);
    progressBox->cancelButton->addListener (this);
    progressBox->enterModalState (true, nullptr, false);

    if (isTransmit (code))
    {
        startTransmitTimer (code);
        return;
    }

    const int first = code == receiveAll ? 0 : (code - receiveBankFirst) * bankPrograms;
    const int last = code == receiveAll ? allPrograms - 1 : first + bankPrograms - 1;
    receiveFirstProgram = first;
    model.startBankReceive (first, last);
}

void MainComp::startTransmitTimer (int code)
{
    model.transmitCode = code;
    model.transmitStep = 0;
    model.bankTransmitRunning = true;
    startTimer (firstTickMs);
}

void MainComp::timerCallback()
{
    stopTimer();

    // A tick that was already due when the transmission ended sends nothing.
    if (! model.bankTransmitRunning)
        return;

    const int s = model.transmitStep;
    const int c = model.transmitCode;
    int program = 0, limit = 0;

    if (c >= transmitBankFirst && c < transmitAll)
    {
        program = (c - transmitBankFirst) * bankPrograms + s;
        limit = bankPrograms;
    }
    else if (c == transmitAll)
    {
        program = s;
        limit = allPrograms;
    }
    else
    {
        return;
    }

    const auto& bank = *model.workingBank;

    if (model.ports != nullptr)
        model.ports->sendSysEx (model.makeProgramDump (wholeRecord (bank.getProgram (program)), program));

    if (progressBox != nullptr)
        progressBox->setProgress (s, stepText (bank, program));

    model.transmitStep = s + 1;

    if (s + 1 >= limit)
        stopBankTransfer();
    else
        startTimer (tickMs);
}

void MainComp::showReceivedProgram (int number)
{
    // A receive of an earlier window finds no box here.
    if (progressBox == nullptr || ! isReceive (model.transferCode))
        return;

    progressBox->setProgress (number - receiveFirstProgram, stepText (*model.workingBank, number));
}

void MainComp::stopBankTransfer()
{
    model.endBankReceive();

    if (progressBox != nullptr)
    {
        progressBox->setVisible (false);
        progressBox->exitModalState (0);
    }

    model.transferCode = -1;
    progressBox.reset();
    activePanelId = noPanel;

    // The box had the keys.
    giveKeysBack();

    if (model.bankTransmitRunning)
    {
        model.bankTransmitRunning = false;
        stopTimer();
    }
}

void MainComp::restoreFactoryBank (int k)
{
    if (k < 0 || k >= Bank_Program::subBankCount)
        return;

    // The image of the model that runs, not of one chosen for the next start.
    Bank_Program factory ("Program Bank", model.modelVariant);
    factory.restoreFactoryBank();

    for (int p = k * bankPrograms; p < (k + 1) * bankPrograms; ++p)
    {
        auto bytes = factory.getProgram (p);

        if (bytes.empty())
            break;

        model.workingBank->setProgram (p, bytes);
    }

    bankListView->grid.repaint();
}

//==============================================================================
void MainComp::showMessage (const juce::String& text)
{
    if (messageBox != nullptr && messageBox->isCurrentlyModal (false))
        messageBox->exitModalState (0);

    messageBox.reset();
    messageBox = std::make_unique<MsgCont> (text, getWidth(), getHeight());
    addAndMakeVisible (*messageBox);
    messageBox->addListener (this);
}

void MainComp::msgButtonClicked (int, int)
{
    if (messageBox == nullptr)
        return;

    if (messageBox->isModal)
        messageBox->exitModalState (0);

    // The release is the box's last step, so it may go from here.
    messageBox.reset();

    // The box had the keys.
    giveKeysBack();
}

void MainComp::keepBoxesInFront()
{
    for (juce::Component* box : { static_cast<juce::Component*> (progressBox.get()),
                                  static_cast<juce::Component*> (messageBox.get()) })
        if (box != nullptr)
            box->toFront (false);
}

bool MainComp::transferButtonClicked (ZysBut* button)
{
    if (progressBox != nullptr && button == progressBox->cancelButton)
    {
        stopBankTransfer();
        return true;
    }

    if (bankListView != nullptr && button == &bankListView->okButton)
    {
        if (model.bankListShown)
            toggleBankList();

        return true;
    }

    return false;
}

bool MainComp::bankViewChanged (juce::ChangeBroadcaster* source)
{
    if (bankListView == nullptr || source != bankListView.get())
        return false;

    if (! model.bankListShown)
        return true;

    switch (bankListView->changeCode)
    {
        case BankComp::factoryRestoreRequested:   showFactoryRestoreMenu(); break;
        case BankComp::useLoadedDataToggled:      model.useLoadedData = ! model.useLoadedData; break;
        case BankComp::bankFileMenuRequested:     showBankFileMenu(); break;
        case BankComp::transferMenuRequested:     showTransferMenu(); break;
        default: break;
    }

    return true;
}

} // namespace karvex

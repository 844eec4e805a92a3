// Programs and banks between the window and the simulated synthesizer: bank
// receives and transmissions with their progress box, CANCEL, late answers,
// the factory restore and the current program both ways. Requests, dumps and
// slots are checked as bytes.
#include "support/EditorTestBed.h"
#include "support/MidiTestBed.h"
#include "support/MessageLoop.h"
#include "support/ProgressWait.h"

#include "WidgetTestSupport.h"
#include "librarian/BankComp.h"
#include "midi/SysExMessages.h"
#include "ui/editor/ProgBar.h"

#include <gtest/gtest.h>

#include <thread>

using namespace karvex;

namespace
{

using Bytes = std::vector<juce::uint8>;

Bytes recordBytes (const SimulatedSynth::Record& r)   { return { r.begin(), r.end() }; }

/** A record of the synthesizer's with a readable name and a category. */
SimulatedSynth::Record namedRecord (int n, int seed)
{
    auto r = SimulatedSynth::makeTestRecord (n + seed);
    const auto name = ("Synth " + formatThreeDigits (n)).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
        r[(size_t) i] = (juce::uint8) name[i];

    r[12] = (juce::uint8) (n % 8);
    return r;
}

class BankTransfers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bed.synth.setFaults ({ true });   // answers only when a test sends
        bed.openEditor();
        bed.main().setSize (1000, 750);
        bed.drain();
        bed.main().closeAboutPanel();   // the first opening's, modal in front
        bed.drain();

        for (int n = 0; n < SimulatedSynth::programCount; ++n)
            bed.synth.setProgram (n, namedRecord (n, 7));

        // The working bank starts different from the synthesizer everywhere.
        auto& bank = *model().workingBank;
        bank.data.assign ((size_t) Bank_Program::bankSize, 0x11);
        bankBefore = bank.data;
        editBefore = model().parameterTable.encodeProgram();

        // The current program sits at 7, so a stray dump would land there.
        model().parameterTable.value[ParameterTable::idProgramNumber] = 7;

        // What opening the window sent (the identity request) may still be on
        // its way to the synthesizer: a marker sent after it arrives last.
        ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));
        bed.drain();
        everythingHeard();
        bed.synth.clearHeard();
        heardCount = 0;
        markers = 0;
    }

    MidiCntrState& model()  { return bed.model(); }
    MainComp& main()        { return bed.main(); }

    /** The synthesizer's requests and dumps heard so far, as they came. */
    std::vector<juce::MemoryBlock> heardSysEx()   { return bed.synth.getHeard().sysEx; }

    /** Waits until the synthesizer has heard one more message and returns it. */
    juce::MemoryBlock nextHeard()
    {
        ++heardCount;
        EXPECT_TRUE (bed.synth.waitForHeard (heardCount, midiWaitMs));
        const auto all = heardSysEx();
        return all.size() >= heardCount ? all[heardCount - 1] : juce::MemoryBlock();
    }

    static int requestedNumber (const juce::MemoryBlock& m)
    {
        const auto* b = static_cast<const juce::uint8*> (m.getData());
        return m.getSize() == 10 && b[6] == SysExFunction::ProgramDumpRequest ? b[7] + b[8] * 128 : -1;
    }

    /** The synthesizer answers the request for n; the window takes what came. */
    void answer (int n)
    {
        bed.synth.sendProgramDump (n);
        ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));
        bed.drain();
    }

    /** Answers each request of a receive from first to last and checks the
        box at every step; the last request stays unanswered when stopBefore
        lies inside the range. */
    void receive (int first, int last, int stopBefore = -1)
    {
        for (int n = first; n <= last; ++n)
        {
            SCOPED_TRACE ("program " + juce::String (n));
            ASSERT_EQ (requestedNumber (nextHeard()), n);

            if (n == stopBefore)
                return;

            answer (n);

            if (n < last)
            {
                ASSERT_NE (main().progressBox, nullptr);
                EXPECT_EQ (main().progressBox->stepLabel->getText(), formatThreeDigits (n) + " Synth " + formatThreeDigits (n));
                EXPECT_EQ (main().progressBox->currentStep, n - first);
            }
        }
    }

    int slotsEqualToSynth (int from, int to)
    {
        int equal = 0;
        for (int n = from; n < to; ++n)
            equal += model().workingBank->getProgram (n) == recordBytes (bed.synth.getProgram (n)) ? 1 : 0;
        return equal;
    }

    bool slotsUnchanged (int from, int to)
    {
        const auto& d = model().workingBank->data;
        return std::equal (d.begin() + from * 316, d.begin() + to * 316, bankBefore.begin() + from * 316);
    }

    bool noTransferState()
    {
        return main().progressBox == nullptr && ! model().bankTransferRunning && ! model().dumpsToBank
            && ! model().bankTransmitRunning && model().transferCode.get() == -1 && main().activePanelId == 0
            && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
    }

    void pressCancel()
    {
        ASSERT_NE (main().progressBox, nullptr);
        widget_test::click (*main().progressBox->cancelButton, 5, 5, 6, 6);
    }

    /** Sends a marker and waits for it, so that everything sent before it has
        been heard; returns the SysEx heard so far. */
    std::vector<juce::MemoryBlock> everythingHeard()
    {
        model().ports->sendControlChange (1, 119, 0);
        ++markers;

        for (;;)
        {
            const auto h = bed.synth.getHeard();

            if (h.channelMessages.size() >= markers)
                return h.sysEx;

            if (! bed.synth.waitForHeard (h.sysEx.size() + h.channelMessages.size() + 1, midiWaitMs))
            {
                ADD_FAILURE() << "the marker never arrived";
                return h.sysEx;
            }
        }
    }

    EditorTestBed bed;
    std::vector<juce::uint8> bankBefore, editBefore;
    size_t heardCount = 0;
    size_t markers = 0;
};
} // namespace

TEST_F (BankTransfers, ReceiveAllBanksAsksForEveryProgramInTurn)
{
    main().toggleBankList();
    main().activePanelId = 103;
    auto& grid = main().bankListView->grid;
    grid.setRowFilter (1, 3);
    const int rowsBefore = grid.rowCount;

    main().startBankTransfer (1003);
    ASSERT_NE (main().progressBox, nullptr);
    EXPECT_EQ (main().progressBox->stepCount, 300);
    EXPECT_TRUE (main().progressBox->isCurrentlyModal (false));

    // A layout during the transfer (the host resizing the window) brings the
    // bank view forward; the box stays in front of it.
    main().layoutChildren();
    const auto& children = main().getChildren();
    EXPECT_GT (children.indexOf (main().progressBox.get()), children.indexOf (main().bankListView.get()));

    receive (0, 299);

    EXPECT_TRUE (noTransferState());
    EXPECT_EQ (slotsEqualToSynth (0, 300), 300);
    EXPECT_EQ (model().parameterTable.encodeProgram(), editBefore);

    // The grid's rows follow the new bank: programs n with n % 8 == 3.
    EXPECT_NE (grid.rowCount, rowsBefore);
    EXPECT_EQ (grid.rowCount, 300 / 8 + 1);

    // Nothing more was asked for.
    EXPECT_EQ (everythingHeard().size(), 300u);
}

TEST_F (BankTransfers, ReceivingOneBankChangesOnlyItsHundredSlots)
{
    main().startBankTransfer (1001);
    ASSERT_NE (main().progressBox, nullptr);
    EXPECT_EQ (main().progressBox->stepCount, 100);

    receive (100, 199);

    EXPECT_TRUE (noTransferState());
    EXPECT_EQ (slotsEqualToSynth (100, 200), 100);
    EXPECT_TRUE (slotsUnchanged (0, 100));
    EXPECT_TRUE (slotsUnchanged (200, 300));
    EXPECT_EQ (everythingHeard().size(), 100u);
}

TEST_F (BankTransfers, CancelStopsAtOnceAndTheLateAnswerChangesNothing)
{
    main().activePanelId = 103;
    main().startBankTransfer (1003);
    receive (0, 51, 51);                 // 0-50 received, 51 asked for

    pressCancel();
    EXPECT_TRUE (noTransferState());
    EXPECT_EQ (slotsEqualToSynth (0, 51), 51);

    const auto bankAfterCancel = model().workingBank->data;
    answer (51);

    EXPECT_EQ (model().workingBank->data, bankAfterCancel);
    EXPECT_EQ (model().parameterTable.encodeProgram(), editBefore);
    EXPECT_EQ (everythingHeard().size(), 52u);

    // A dump the synthesizer sends of its own accord afterwards keeps the
    // single-program rule: the current slot and the edit buffer take it.
    answer (60);
    EXPECT_EQ (model().workingBank->getProgram (7), recordBytes (bed.synth.getProgram (60)));
}

TEST_F (BankTransfers, AReopenedWindowDropsTheAnswerOfTheClosedOnesReceive)
{
    main().startBankTransfer (1003);
    receive (0, 3, 3);                   // 0-2 received, 3 asked for

    bed.closeEditor();
    EXPECT_TRUE (model().bankTransferRunning.load());

    bed.openEditor();
    bed.drain();
    EXPECT_EQ (bed.main().progressBox, nullptr);
    EXPECT_FALSE (model().bankTransferRunning.load());
    EXPECT_FALSE (model().dumpsToBank.load());

    const auto bank = model().workingBank->data;
    const auto edit = model().parameterTable.encodeProgram();
    answer (3);

    EXPECT_EQ (model().workingBank->data, bank);
    EXPECT_EQ (model().parameterTable.encodeProgram(), edit);
    EXPECT_EQ (bed.main().progressBox, nullptr);
}

TEST_F (BankTransfers, TransmittingABankSendsItsHundredProgramsInOrder)
{
    for (int n = 0; n < 300; ++n)
        model().workingBank->setProgram (n, recordBytes (namedRecord (n, 99)));

    main().activePanelId = 103;
    main().startBankTransfer (101);
    ASSERT_NE (main().progressBox, nullptr);
    EXPECT_TRUE (main().isTimerRunning());

    for (int s = 0; s < 100; ++s)
    {
        SCOPED_TRACE ("step " + juce::String (s));
        main().timerCallback();

        if (s < 99)
        {
            ASSERT_NE (main().progressBox, nullptr);
            EXPECT_EQ (main().progressBox->currentStep, s);
            EXPECT_EQ (main().progressBox->stepLabel->getText(), formatThreeDigits (100 + s) + " Synth " + formatThreeDigits (100 + s));
            EXPECT_EQ (main().getTimerInterval(), 100);
        }
    }

    EXPECT_TRUE (noTransferState());
    EXPECT_FALSE (main().isTimerRunning());

    const auto heard = everythingHeard();
    ASSERT_EQ (heard.size(), 100u);

    for (int s = 0; s < 100; ++s)
    {
        const auto& dump = heard[(size_t) s];
        const auto* b = static_cast<const juce::uint8*> (dump.getData());
        ASSERT_EQ (dump.getSize(), 376u);
        EXPECT_EQ (b[6], 0x4C);
        EXPECT_EQ (b[7] + b[8] * 128, 100 + s);
        EXPECT_EQ (recordBytes (bed.synth.getProgram (100 + s)), model().workingBank->getProgram (100 + s));
    }

    EXPECT_EQ (recordBytes (bed.synth.getProgram (99)), recordBytes (namedRecord (99, 7)));
}

TEST_F (BankTransfers, TransmittingAllEndsAfterThreeHundredStepsAndCancelStopsIt)
{
    main().startBankTransfer (103);
    EXPECT_EQ (main().progressBox->stepCount, 300);

    for (int s = 0; s < 300; ++s)
        main().timerCallback();

    EXPECT_TRUE (noTransferState());
    EXPECT_EQ (everythingHeard().size(), 300u);
    bed.synth.clearHeard();
    markers = 0;

    main().startBankTransfer (103);

    for (int s = 0; s <= 50; ++s)
        main().timerCallback();

    pressCancel();
    EXPECT_TRUE (noTransferState());
    EXPECT_FALSE (main().isTimerRunning());
    EXPECT_EQ (model().transmitStep.get(), 51);

    // A tick already on its way does nothing either.
    main().timerCallback();
    EXPECT_EQ (model().transmitStep.get(), 51);
    EXPECT_EQ (everythingHeard().size(), 51u);
}

TEST_F (BankTransfers, OtherCodesStartNothing)
{
    for (int code : { 104, 999, 99, 1004, -1 })
    {
        SCOPED_TRACE (code);
        main().startBankTransfer (code);
        EXPECT_TRUE (noTransferState());
        EXPECT_FALSE (main().isTimerRunning());
    }

    EXPECT_TRUE (everythingHeard().empty());
}

TEST_F (BankTransfers, FactoryRestoreOfTheUserBankTakesTheRunningModelsPrograms)
{
    Bank_Program factory ("oracle", model().modelVariant);
    factory.restoreFactoryBank();

    for (int switched = 0; switched < 2; ++switched)
    {
        SCOPED_TRACE (switched ? "after the model menu switched the table" : "as started");

        if (switched)
            model().parameterTable.modelVariant = (juce::uint8) (1 - model().modelVariant);

        model().workingBank->data = bankBefore;
        bed.drain();
        main().restoreFactoryBank (2);

        {
            const juce::ScopedLock sl (model().lock);
            EXPECT_TRUE (model().eventQueue.isEmpty());
        }

        EXPECT_TRUE (slotsUnchanged (0, 200));

        for (int n = 200; n < 300; ++n)
            ASSERT_EQ (model().workingBank->getProgram (n), factory.getProgram (n)) << n;

        EXPECT_EQ (model().parameterTable.encodeProgram(), editBefore);
    }

    EXPECT_TRUE (everythingHeard().empty());
}

TEST_F (BankTransfers, TheCurrentProgramBothWays)
{
    // A program the model's table takes as it stands.
    Bank_Program factory ("oracle", model().modelVariant);
    factory.restoreFactoryBank();
    const auto program = factory.getProgram (5);
    SimulatedSynth::Record record {};
    std::copy (program.begin(), program.end(), record.begin());
    bed.synth.setEditBuffer (record);

    // RECV: the synthesizer's edit buffer arrives in the model's.
    bed.synth.setFaults ({});
    model().dumpReason = 0;
    model().sendSysExRequest (SysExFunction::CurrentProgramDumpRequest, 0);
    ASSERT_TRUE (bed.synth.waitForHeard (1, midiWaitMs));
    ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));
    {
        const juce::ScopedLock sl (model().lock);
        EXPECT_TRUE (model().eventQueue.contains (EventCode::make (EventCode::ProgramLoaded, 0)));
    }
    EXPECT_EQ (model().parameterTable.encodeProgram(), program);
    bed.drain();

    // Transmit: an edit goes out as the current-program dump.
    bed.synth.setFaults ({ true });
    bed.synth.setEditBuffer (SimulatedSynth::makeTestRecord (3));
    main().transmitCurrentProgram();
    {
        const juce::ScopedLock sl (model().lock);
        EXPECT_TRUE (model().eventQueue.contains (EventCode::make (EventCode::ProgramLoaded, 0)));
    }

    const auto heard = everythingHeard();
    ASSERT_FALSE (heard.empty());
    EXPECT_EQ (heard.back().getSize(), 374u);
    EXPECT_EQ (recordBytes (bed.synth.getEditBuffer()), model().parameterTable.encodeProgram());
}

TEST_F (BankTransfers, TheModelEndsABanksReceiveItselfWithoutAWindow)
{
    bed.closeEditor();
    bed.synth.setFaults ({});
    model().startBankReceive (200, 299);

    ProgressWatch watch (midiWaitMs);
    while (model().bankTransferRunning && ! watch.stalled (bed.synth.getHeard().sysEx.size()))
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    ASSERT_FALSE (model().bankTransferRunning.load());
    EXPECT_FALSE (model().dumpsToBank.load());
    ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));

    const auto heard = bed.synth.getHeard().sysEx;
    ASSERT_EQ (heard.size(), 100u);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ (requestedNumber (heard[(size_t) n]), 200 + n);

    EXPECT_EQ (slotsEqualToSynth (200, 300), 100);
    EXPECT_TRUE (slotsUnchanged (0, 200));

    {
        const juce::ScopedLock sl (model().lock);
        const auto& q = model().eventQueue;
        ASSERT_GE (q.size(), 2);
        EXPECT_EQ (q[q.size() - 2], EventCode::make (EventCode::BankChanged));
        EXPECT_EQ (q.getLast(), EventCode::make (EventCode::BankReceiveDone));
    }

    bed.openEditor();
    bed.drain();
    EXPECT_TRUE (noTransferState());
}

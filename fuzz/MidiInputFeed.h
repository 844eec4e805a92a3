#pragma once

// One fuzz input played into the model's MIDI input callbacks, shared by the
// libFuzzer target (fuzz/midi_input_fuzzer.cpp) and the test that replays the
// committed corpus (tests/ReceiveCorpusTest.cpp).
//
// Layout of an input:
//   byte 0   the state the bytes meet: bit 0 a bank receive's dumps go to the
//            bank (dumpsToBank), bit 1 the editor runs a bank receive
//            (bankTransferRunning), bits 2-4 the current program number (one
//            of programNumbers, sane and insane), bits 5-7 the dump reason.
//   then     pieces, each a control byte and up to (bits 0-6) + 1 bytes; bit 7
//            hands the piece to handlePartialSysexMessage (the input reporting
//            an incomplete SysEx) instead of handleIncomingMidiMessage.
// So one input is an arbitrary byte stream cut into arbitrary pieces.

#include "model/MidiCntrState.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace karvex::fuzzing
{

constexpr int kPieceLengthMask = 0x7F;
constexpr int kPartialPieceFlag = 0x80;

constexpr int kDumpsToBankFlag = 0x01;
constexpr int kTransferRunningFlag = 0x02;
constexpr int kProgramNumberShift = 2;
constexpr int kReasonShift = 5;

/** Values parameter 1000 may hold when a single dump arrives: the bank's
    ends and what no sane path sets. */
constexpr std::array<int, 8> programNumbers { 0, 42, 299, 300, -1, 1000, INT_MAX, INT_MIN };

/** Puts the model into the state byte 0 names, with nothing half-received. */
inline void prepareForInput (MidiCntrState& model, std::uint8_t state)
{
    model.sysexBuffer.reset();
    model.bankNumber = 0;
    model.midiChannel = 1;
    model.setSettingByte (SettingsBlock::midiChannelByte, 1);
    model.connected = false;
    model.dumpsToBank = (state & kDumpsToBankFlag) != 0;
    model.bankTransferRunning = (state & kTransferRunningFlag) != 0;
    model.parameterTable.value[ParameterTable::idProgramNumber] = programNumbers[(size_t) ((state >> kProgramNumberShift) & 7)];
    model.dumpReason = (state >> kReasonShift) & 7;
}

/** Plays the pieces of an input (after its state byte) into the callbacks. */
inline void playPieces (MidiCntrState& model, const std::uint8_t* data, size_t size)
{
    size_t at = 0;

    while (at < size)
    {
        const int control = data[at++];
        const size_t wanted = (size_t) (control & kPieceLengthMask) + 1;
        const size_t length = wanted < size - at ? wanted : size - at;

        if (length == 0)
            break;

        const auto* piece = data + at;
        at += length;

        if ((control & kPartialPieceFlag) != 0)
            model.handlePartialSysexMessage (nullptr, piece, (int) length, 0.0);
        else
            model.handleIncomingMidiMessage (nullptr, juce::MidiMessage (piece, (int) length, 0.0));
    }
}

/** What must hold after any input; empty when it does. */
inline std::string checkInvariants (const MidiCntrState& model)
{
    std::string wrong;

    if (model.workingBank == nullptr || model.workingBank->data.size() != (size_t) Bank_Program::bankSize)
        wrong += "the working bank is not 94,800 bytes; ";

    if (model.programBank == nullptr || model.programBank->data.size() != (size_t) Bank_Program::bankSize)
        wrong += "the Program Bank is not 94,800 bytes; ";

    const int channel = model.midiChannel.get();
    if (channel < 1 || channel > 16)
        wrong += "midiChannel is outside 1-16; ";

    const int savedChannel = model.getSettingByte (SettingsBlock::midiChannelByte);
    if (savedChannel < 1 || savedChannel > 16)
        wrong += "settings byte 6 is outside 1-16; ";

    if (model.sysexBuffer.getSize() > (size_t) MidiCntrState::maxSysExCollected)
        wrong += "the SysEx being collected grew past its cap; ";

    return wrong;
}

/** Forgets what the input left queued, so that the next one starts afresh
    and memory does not grow from input to input. */
inline void drainQueues (MidiCntrState& model)
{
    model.takeEvents();

    juce::Array<int> ids, values;
    model.takePending (ids, values);
    model.resetHostMidi();

    // The reset keeps waiting note offs for the host's next block: hand them over.
    juce::MidiBuffer hostMidi;
    model.writeQueuedMidiToHost (hostMidi, 512);
}

/** One whole input: state, pieces, and the invariants (empty when they hold). */
inline std::string feedMidiInput (MidiCntrState& model, const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return {};

    prepareForInput (model, data[0]);
    playPieces (model, data + 1, size - 1);
    auto wrong = checkInvariants (model);
    drainQueues (model);
    return wrong;
}

} // namespace karvex::fuzzing

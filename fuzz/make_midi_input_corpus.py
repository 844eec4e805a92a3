#!/usr/bin/env python3
"""Writes the seed corpus of the MIDI input fuzzer, tests/corpus/midi_input/:
what the synthesizer sends (identity replies, dumps, parameter changes, notes,
controllers, program changes), the same cut short, numbered past the bank,
split into pieces with real-time bytes between them, and what other devices
or a MIDI loop put on the cable. The fuzzer starts from these; the unit tests
replay every file there (ReceiveCorpusTest).

The layout of an input is told in fuzz/MidiInputFeed.h: a state byte, then
pieces, each a control byte (bits 0-6 length - 1, bit 7 "reported as an
incomplete SysEx") and its bytes. Run from anywhere; it rewrites only the
files it names. Inputs the fuzzer found worth keeping go into the same folder
by hand, under other names.
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "tests" / "corpus" / "midi_input"

RECORD = 316
HEADER = bytes([0xF0, 0x42, 0x30, 0x00, 0x01, 0x18])
MAX_PIECE = 128
PARTIAL = 0x80

# State byte: bit 0 dumps to the bank, bit 1 the editor's bank receive runs,
# bits 2-4 the program number (index into MidiInputFeed.h's programNumbers:
# 0, 42, 299, 300, -1, 1000, INT_MAX, INT_MIN), bits 5-7 the dump reason.
IDLE = 0x00
BANK_RECEIVE = 0x03
REASON_2 = 2 << 5


def program_number(index):
    return index << 2


def record(seed):
    return bytes(((i * 37 + seed * 101 + (i >> 3) * seed) & 0xFF) for i in range(RECORD))


def pack(rec):
    padded = rec + bytes(4)
    out = bytearray()
    for start in range(0, len(padded), 7):
        group = padded[start:start + 7]
        tops = 0
        for k, b in enumerate(group):
            if b & 0x80:
                tops |= 1 << k
        out.append(tops)
        out.extend(b & 0x7F for b in group)
    assert len(out) == 366
    return bytes(out)


def identity_reply(device, manufacturer=0x42, family=0x18):
    return bytes([0xF0, 0x7E, device, 0x06, 0x02, manufacturer, family,
                  0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7])


def current_dump(seed, change=0):
    data = pack(record(seed))
    data = data[:len(data) + change] if change < 0 else data + bytes(change)
    return HEADER + bytes([0x40]) + data + bytes([0xF7])


def program_dump(number, seed, change=0):
    data = pack(record(seed))
    data = data[:len(data) + change] if change < 0 else data + bytes(change)
    return HEADER + bytes([0x4C, number & 0x7F, (number >> 7) & 0x7F]) + data + bytes([0xF7])


def parameter_change(page, index, value):
    w = value & 0x1FFFFF
    return HEADER + bytes([0x41, page & 0x7F, page >> 7, index & 0x7F, index >> 7,
                           w & 0x7F, (w >> 7) & 0x7F, (w >> 14) & 0x7F, 0xF7])


def pieces(message, size=MAX_PIECE, partial=False, between=b""):
    """One message as pieces of at most size bytes, with real-time bytes
    (each its own piece) after every piece."""
    out = bytearray()
    for at in range(0, len(message), size):
        chunk = message[at:at + size]
        out.append((len(chunk) - 1) | (PARTIAL if partial else 0))
        out.extend(chunk)
        for b in between:
            out.extend([0x00, b])
    return bytes(out)


def incomplete_report():
    return bytes([PARTIAL, 0x00])


def seed(state, *parts):
    return bytes([state]) + b"".join(parts)


tempo = parameter_change(8, 1, 300)

SEEDS = {
    "identity_reply": seed(IDLE, pieces(identity_reply(2))),
    "identity_reply_other_maker": seed(IDLE, pieces(identity_reply(2, 0x41))),
    "identity_request_looped_back": seed(IDLE, pieces(bytes([0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7]))),
    "identity_reply_device_7f": seed(IDLE, pieces(identity_reply(0x7F))),
    "identity_reply_in_two_pieces": seed(IDLE, pieces(identity_reply(4), size=6)),
    "current_dump": seed(REASON_2, pieces(current_dump(7))),
    "current_dump_373_bytes": seed(IDLE, pieces(current_dump(7, -1))),
    "current_dump_with_active_sensing": seed(IDLE, pieces(current_dump(8), size=50, between=b"\xfe\xf8")),
    "parameter_change_tempo": seed(IDLE, pieces(tempo)),
    "parameter_change_negative": seed(IDLE, pieces(parameter_change(2, 14, -63))),
    "parameter_change_address_1000": seed(IDLE, pieces(parameter_change(15, 40, 1))),
    "parameter_change_cut_reported": seed(IDLE, pieces(HEADER + bytes([0x41, 0x00])), incomplete_report()),
    "parameter_change_clock_inside": seed(IDLE, pieces(tempo[:8] + b"\xf8\xfe" + tempo[8:])),
    "bank_receive_first": seed(BANK_RECEIVE, pieces(program_dump(0, 11))),
    "bank_receive_last": seed(BANK_RECEIVE, pieces(program_dump(299, 13))),
    "bank_receive_number_300": seed(BANK_RECEIVE, pieces(program_dump(300, 14))),
    "bank_receive_number_16383": seed(BANK_RECEIVE, pieces(program_dump(16383, 14))),
    "bank_receive_375_bytes": seed(BANK_RECEIVE, pieces(program_dump(5, 14, -1))),
    "single_dump_program_42": seed(program_number(1), pieces(program_dump(17, 16))),
    "single_dump_program_300": seed(program_number(3), pieces(program_dump(1, 18))),
    "single_dump_program_int_max": seed(program_number(6), pieces(program_dump(1, 18))),
    "single_dump_program_int_min": seed(program_number(7), pieces(program_dump(1, 18))),
    "dump_reported_incomplete_halfway": seed(BANK_RECEIVE, pieces(program_dump(2, 19)[:200]),
                                             incomplete_report(), pieces(program_dump(2, 19)[200:])),
    "notes_controllers_bend": seed(IDLE, pieces(b"\x90\x3c\x64"), pieces(b"\x80\x3c\x40"), pieces(b"\x90\x3c\x00"),
                                   pieces(b"\xb0\x07\x50"), pieces(b"\xb5\x0a\x40"), pieces(b"\xb0\x01\x64"),
                                   pieces(b"\xe2\x00\x40"), pieces(b"\xd0\x40"), pieces(b"\xa0\x3c\x40")),
    "messages_cut_short": seed(IDLE, pieces(b"\x90\x3c"), pieces(b"\xb0"), pieces(b"\xc0"), pieces(b"\xe0\x00")),
    "program_changes_with_bank_select": seed(IDLE, pieces(b"\xb0\x20\x02"), pieces(b"\xc0\x05"),
                                             pieces(b"\xb0\x20\x01"), pieces(b"\xc0\x00"),
                                             pieces(b"\xb0\x20\x7f"), pieces(b"\xc0\x7f")),
    "sysex_never_ends": seed(IDLE, pieces(HEADER + bytes([0x41]) + bytes(5000))),
    "channel_pressure_inside_sysex": seed(IDLE, pieces(identity_reply(4)[:6]), pieces(b"\xd0\x40"),
                                          pieces(identity_reply(4)[6:])),
    "everything_at_once": seed(BANK_RECEIVE, pieces(identity_reply(3)), pieces(b"\xf8"), pieces(tempo, size=5),
                               pieces(program_dump(298, 20), size=90, between=b"\xfe"),
                               pieces(program_dump(299, 21)), pieces(b"\x92\x40\x7f"), pieces(current_dump(22))),
}


def main():
    CORPUS.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (CORPUS / name).write_bytes(data)
    print(f"{len(SEEDS)} seeds in {CORPUS}")


if __name__ == "__main__":
    main()

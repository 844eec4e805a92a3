#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora, tests/corpus/<fuzzer>/: valid files of
each kind, the edge cases of their sizes and fields, and damaged ones. The
fuzzers start from these; the unit tests replay them (CorpusReplayTest).

Run from anywhere; it rewrites only the files it names. Inputs the fuzzers
found worth keeping are added to the same folders by hand, under other names.
"""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "tests" / "corpus"

RECORD = 316
PROGRAMS = 300
BANK = RECORD * PROGRAMS                    # 94,800
FACTORY_TAG = 13

BANK_HEADER = b"ZEB3KarvexBank" + b"Version100"          # 24 bytes
PROGRAM_HEADER = b"ZEB3KarvexSettings" + b"Version100"   # 28 bytes

SETTINGS_SIZE = 400


def factory_programs(model):
    name = "factory_vespiral_talvi.bin" if model == 1 else "factory_vespiral.bin"
    image = (ROOT / "resources" / "factory" / name).read_bytes()
    return image[FACTORY_TAG:FACTORY_TAG + BANK]


def program(bank, n):
    return bank[n * RECORD:(n + 1) * RECORD]


def write(folder, name, data):
    path = CORPUS / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(bytes(data))


def state_chunks():
    talvi = factory_programs(1)
    vespiral = factory_programs(0)

    def bank_chunk(programs, edit, current):
        return BANK_HEADER + programs + edit + bytes([current & 0xFF])

    write("state_chunk", "bank_fresh", bank_chunk(talvi, program(talvi, 0), 0))
    write("state_chunk", "bank_current_150", bank_chunk(talvi, program(talvi, 150), 150))
    # Program 260 is stored as 4; the saved edit buffer tells it apart.
    write("state_chunk", "bank_current_260", bank_chunk(talvi, program(talvi, 260), 260))
    write("state_chunk", "bank_first_model", bank_chunk(vespiral, program(vespiral, 7), 7))
    full = bank_chunk(talvi, program(talvi, 0), 0)
    write("state_chunk", "bank_programs_only", full[:24 + BANK])
    write("state_chunk", "bank_one_byte_short", full[:-1])
    write("state_chunk", "bank_one_program_short", full[:24 + BANK - RECORD])
    write("state_chunk", "bank_longer", full + b"\x00" * 17)
    write("state_chunk", "bank_all_ff", b"\xff" * len(full))
    write("state_chunk", "bank_other_header", b"XXXXXXXXXXXXXXXXXXXXXXXX" + full[24:])
    write("state_chunk", "program_chunk", PROGRAM_HEADER + program(talvi, 42))
    write("state_chunk", "program_chunk_short", (PROGRAM_HEADER + program(talvi, 42))[:-1])
    write("state_chunk", "program_all_ff", PROGRAM_HEADER + b"\xff" * RECORD)
    write("state_chunk", "program_all_80", PROGRAM_HEADER + b"\x80" * RECORD)
    write("state_chunk", "program_header_only", PROGRAM_HEADER)
    write("state_chunk", "empty", b"")

    # The host values after the 95,141 bytes: tag, body length, the current
    # host program, the number of values, (id, value) pairs, CRC-32.
    def host_values(current, values):
        body = struct.pack(">HH", current, len(values)) + b"".join(struct.pack(">Hi", i, v) for i, v in values)
        block = b"KXHV" + struct.pack(">I", len(body)) + body
        return block + struct.pack(">I", zlib.crc32(block))

    with_values = bank_chunk(talvi, program(talvi, 4), 260) + host_values(260, [(1000, 260), (1001, 32), (1002, 95)])
    write("state_chunk", "host_values", with_values)
    write("state_chunk", "host_values_cut", with_values[:-1])
    write("state_chunk", "host_values_damaged", with_values[:-5] + bytes([with_values[-5] ^ 1]) + with_values[-4:])
    write("state_chunk", "host_values_out_of_range", bank_chunk(talvi, program(talvi, 0), 0)
          + host_values(0, [(1001, 128)]))
    write("state_chunk", "host_values_long", bank_chunk(talvi, program(talvi, 0), 0)
          + host_values(299, [(1002, 7)] * 2000))


def settings_block(**fields):
    b = bytearray(SETTINGS_SIZE)
    b[0:4] = b"\xff\xff\xff\x64"
    b[11] = 1
    b[28:32] = struct.pack(">i", 1000)
    b[60:64] = struct.pack(">i", 1)
    b[211] = 1
    b[222] = 100
    for position, value in fields.items():
        p = int(position[1:])
        if isinstance(value, bytes):
            b[p:p + len(value)] = value
        else:
            b[p] = value & 0xFF
    return b


def be(v):
    return struct.pack(">i", v)


def settings_files():
    write("settings_file", "defaults", settings_block())
    write("settings_file", "after_first_start",
          settings_block(p6=1, p68=be(333), p196=be(402)))
    write("settings_file", "delays_5_to_11",
          settings_block(p6=1, p68=be(333), p172=be(5) + be(6) + be(7) + be(8) + be(9) + be(10),
                         p196=be(12345), p200=be(11)))
    write("settings_file", "delays_out_of_range",
          settings_block(p6=3, p68=be(333), p172=be(-1) + be(0x7FFFFFFF) + be(-0x80000000) + be(1001) + be(1000) + be(0),
                         p196=be(100), p200=be(99999)))
    write("settings_file", "first_model_clock_on", settings_block(p6=16, p7=1, p11=0, p211=0))
    write("settings_file", "channel_17_velocity_19", settings_block(p6=17, p211=2, p222=19))
    write("settings_file", "velocity_200", settings_block(p6=200, p222=200))
    write("settings_file", "short_399", settings_block()[:399])
    write("settings_file", "long_500", settings_block(p6=5) + bytes(range(100)))
    write("settings_file", "all_ff", b"\xff" * SETTINGS_SIZE)
    write("settings_file", "all_zero", bytes(SETTINGS_SIZE))
    write("settings_file", "empty", b"")


def working_banks():
    talvi = factory_programs(1)
    vespiral = factory_programs(0)
    write("working_bank", "factory_second_model", talvi)
    write("working_bank", "factory_first_model", vespiral)
    write("working_bank", "largest_taken", talvi + b"\x55" * (RECORD - 1))
    write("working_bank", "one_byte_short", talvi[:-1])
    write("working_bank", "one_byte_too_many", talvi + b"\x55" * RECORD)
    write("working_bank", "all_ff", b"\xff" * BANK)
    write("working_bank", "all_80", b"\x80" * BANK)
    write("working_bank", "one_program", program(talvi, 0))
    write("working_bank", "empty", b"")


def pack(record):
    """The 366 wire bytes of a record: groups of seven bytes, each after a
    byte holding their top bits (bit k for the k-th), the record padded with
    four zeros."""
    data = bytes(record) + bytes(4)
    out = bytearray()
    for i in range(0, len(data), 7):
        group = data[i:i + 7]
        out.append(sum(((b >> 7) & 1) << k for k, b in enumerate(group)))
        out.extend(b & 0x7F for b in group)
    assert len(out) == 366
    return bytes(out)


def current_dump(record, channel=1):
    return bytes([0xF0, 0x42, 0x30 + channel - 1, 0x00, 0x01, 0x18, 0x40]) + pack(record) + b"\xf7"


def numbered_dump(record, number, channel=1):
    return (bytes([0xF0, 0x42, 0x30 + channel - 1, 0x00, 0x01, 0x18, 0x4C, number & 0x7F, number >> 7])
            + pack(record) + b"\xf7")


def program_files():
    talvi = factory_programs(1)
    image = (ROOT / "resources" / "factory" / "factory_vespiral.bin").read_bytes()
    lead = program(talvi, 17)
    write("program_file", "current_dump", current_dump(lead))
    write("program_file", "numbered_dump", numbered_dump(lead, 299, channel=16))
    write("program_file", "dump_between_text", b"Vespiral\r\n" + numbered_dump(lead, 3) + current_dump(lead) + b"end")
    write("program_file", "raw_span_316", b"\xf0" + bytes(b % 0x70 for b in lead[1:315]) + b"\xf7")
    write("program_file", "short_sysex_315", (b"\xf0\x42\x30\xf7" + bytes(311)))
    write("program_file", "dump_cut_short", numbered_dump(lead, 3)[:-1])
    write("program_file", "bank_raw", talvi[:100 * RECORD])
    write("program_file", "bank_dumps", b"".join(numbered_dump(program(talvi, n), n) for n in range(100)))
    write("program_file", "data_raw", talvi)
    write("program_file", "data_factory_image", image)
    write("program_file", "data_header_cut_short", image[:FACTORY_TAG + BANK - 1])
    write("program_file", "data_dumps", b"".join(numbered_dump(program(talvi, n), n) for n in range(PROGRAMS)))
    write("program_file", "one_byte", b"\xf0")
    write("program_file", "empty", b"")
    # Library files: as written, with the end marker damaged, and unmarked.
    library = b"PX______Libr>" + talvi[:2 * RECORD] + b"<PX______Libr"
    write("program_file", "library_two", library)
    write("program_file", "library_end_damaged", library[:-5] + b"xx" + library[-3:])
    write("program_file", "library_three_and_a_part", b"PX______Libr>" + talvi[:4 * RECORD - 1])
    write("program_file", "library_unmarked", b"PX______Libr?" + talvi[:2 * RECORD])


def port_files():
    write("port_file", "defaults", b"NONE\x0fNONE\x10NONE\x110\x12")
    write("port_file", "names_option_1", b"Synth In\x0fSynth Out\x10NONE\x111\x12")
    write("port_file", "option_7", b"A in\x0fB out\x10NONE\x117\x12")
    write("port_file", "option_text", b"A in\x0fB out\x10NONE\x11abc\x12")
    write("port_file", "option_signed_spaces", b"A in\x0fB out\x10NONE\x11  -3x\x12")
    write("port_file", "option_huge", b"A in\x0fB out\x10NONE\x1199999999999999999999\x12")
    write("port_file", "two_bytes", b"NO")
    write("port_file", "no_separators", b"just some text")
    write("port_file", "input_only", b"Only In\x0f")
    write("port_file", "first_two", b"In\x0fOut\x10")
    write("port_file", "no_option", b"In\x0fOut\x10Third\x11")
    write("port_file", "starts_with_separator", b"\x0fOut\x10NONE\x110\x12")
    write("port_file", "empty_fields", b"\x0f\x10\x11\x12")
    write("port_file", "out_of_order", b"In\x10Out\x0fThird\x12Opt\x11")
    write("port_file", "separator_twice", b"In\x0fOut\x0f\x10NONE\x110\x12")
    write("port_file", "latin1_names", b"Ger\xe4t\x0fSortie \xe9\x10NONE\x110\x12")
    write("port_file", "utf8_names", "Gerät\x0fSortie é\x10NONE\x110\x12".encode("utf-8"))
    write("port_file", "nul_in_name", b"In\x00put\x0fOut\x10NONE\x110\x12")
    write("port_file", "empty", b"")


if __name__ == "__main__":
    state_chunks()
    settings_files()
    working_banks()
    port_files()
    program_files()

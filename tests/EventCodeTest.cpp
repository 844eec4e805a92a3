/*
 * Pins the numeric values of the event codes and checks that the decoders can take them apart
 * again. The first test builds codes from a kind or a MIDI message and compares them with
 * literals, so a changed bit layout shows at once. The second reads the fields back out.
 */
#include "model/EventCode.h"

#include <gtest/gtest.h>

using namespace karvex;

TEST (EventCode, CodesAreTheAgreedValues)
{
    // A kind fills the top twelve bits and its number sits below: 299 is 0x12B, so ProgramReceived
    // gives 0x4400012B. Controller and note-on data are packed seven bits apart, so controller 1
    // at 100 is 1 * 128 + 100 = 0xE4. A bend puts its low seven bits first: 8192 is 0 and 64,
    // giving 0x40.
    struct { EventCode::Code code; juce::uint32 expected; } cases[] =
    {
        { EventCode::make (EventCode::ParameterChanged, 233),  0x100000E9 },
        { EventCode::make (EventCode::ParameterChanged, 1002), 0x100003EA },
        { EventCode::make (EventCode::ProgramLoaded, 2),       0x40000002 },
        { EventCode::make (EventCode::ProgramLoaded),          0x40000000 },
        { EventCode::make (EventCode::InquirySent),            0x41000000 },
        { EventCode::make (EventCode::InquiryAnswered),        0x41100000 },
        { EventCode::make (EventCode::ToggleBankList),         0x42300000 },
        { EventCode::make (EventCode::ProgramReceived, 299),   0x4400012B },
        { EventCode::make (EventCode::BankChanged),            0x46000000 },
        { EventCode::make (EventCode::BankReceiveDone),        0x43000000 },
        { EventCode::make (EventCode::OpenOscSelect, 108),     0x6000006C },
        { EventCode::controller (1, 1, 100),                   0x0B0000E4 },
        { EventCode::controller (16, 1, 100),                  0x0BF000E4 },
        { EventCode::pitchBend (1, 8192),                      0x0E000040 },
        { EventCode::pitchBend (3, 8192),                      0x0E200040 },
        { EventCode::noteOn (1, 60, 100),                      0x09001E64 },
        { EventCode::noteOff (1, 60),                          0x0800003C },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.code, c.expected) << std::hex << c.expected;
}

TEST (EventCode, DecodingTellsTheFamiliesApart)
{
    EXPECT_TRUE (EventCode::isKindCode (0x0FF00000));    // kind 0x0FF: a kind nobody handles
    EXPECT_EQ (EventCode::kindOf (0x0FF00000), 0x0FFu);
    // One below the first kind code, which fixes the exact boundary between the families.
    EXPECT_FALSE (EventCode::isKindCode (0x0FEFFFFF));

    // Kind 0x411 splits further: the upper eight bits give group 0x410 and the last hex digit
    // gives subcode 1.
    const auto code = EventCode::make (EventCode::InquiryAnswered);
    EXPECT_EQ (EventCode::groupOf (code), 0x410u);
    EXPECT_EQ (EventCode::subCodeOf (code), 1u);
    EXPECT_EQ (EventCode::payloadOf (EventCode::make (EventCode::ProgramReceived, 299)), 299u);

    // Channels go in counted from 1 and come out counted from 0, so 16 reads back as 15.
    const auto cc = EventCode::controller (16, 1, 100);
    EXPECT_EQ (EventCode::midiTypeOf (cc), 0xB);
    EXPECT_EQ (EventCode::midiChannelOf (cc), 15);
    EXPECT_EQ (EventCode::midiData1Of (cc), 1);
    EXPECT_EQ (EventCode::midiData2Of (cc), 100);
}

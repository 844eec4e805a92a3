#pragma once

// The event codes the receive tests wait for and expect, as the model numbers
// them (model/EventCode.h): written out here so that a renumbering shows as a
// failed test rather than passing unseen.

#include "model/EventCode.h"

namespace test_events
{
using Code = karvex::EventCode::Code;

inline constexpr Code programLoaded0  = 0x40000000;
inline constexpr Code inquirySent     = 0x41000000;
inline constexpr Code inquiryAnswered = 0x41100000;
inline constexpr Code bankReceiveDone = 0x43000000;
inline constexpr Code bankChanged     = 0x46000000;
inline constexpr Code channelChanged  = 0x48000000;

/** The code of program n received. */
constexpr Code programReceived (int n)   { return 0x44000000u + (Code) n; }
} // namespace test_events

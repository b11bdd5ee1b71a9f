// The on-screen clock: the time of day in row 1, columns 66 to 73, kept by a handler on the timer
// tick while the Event section runs. The handler keeps its own time from the moment it was
// started and never asks the machine again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/video.h"

namespace vrn {

// The state of the on-screen clock, touched only by the tick handler while the clock runs.
struct ClockState {
  std::uint8_t TickCount = 18;
  std::uint8_t DriftCount = 0;
  std::uint16_t Hours = 0, Minutes = 0, Seconds = 0;
  std::string ClockText = "        ";
};

inline constexpr int kClockColumn = 66;
inline constexpr int kClockRow = 1;
inline constexpr int kClockWidth = 8;

// Resets the clock state to a time of day: the first tick that follows refreshes the text.
void StartClockState(ClockState& clock, int hours, int minutes, int seconds);

// One timer tick. 18 ticks count as a second, and one second in every 71 is dropped, because the
// timer really ticks about 18.2 times a second. Once a second the text is built (" 1:05 pm",
// "12:10 am"); on every tick its 8 characters go into the character bytes of the clock field
// (the attributes stay). Touches nothing but the clock state and those 8 bytes, and allocates
// nothing: it runs on the timer's own thread.
void ClockTick(ClockState& clock, platform::VideoBuffer& video);

// How many of the coming ticks leave the clock field of the video buffer as it is: the text
// changes with the minute, and not at all while the field already shows it. 0 when the next tick
// writes something new (the first tick, or the field overwritten by someone else).
std::int64_t ClockQuietTicks(const ClockState& clock, const platform::VideoBuffer& video);

// How long a wait for a key may last in a display that must show the new date at midnight: until
// just after the next midnight of the machine's clock, and a minute at most (the host's clock may
// be set, or the machine suspended, while it waits).
int MsToDateCheck(const platform::Dos& dos);

}  // namespace vrn

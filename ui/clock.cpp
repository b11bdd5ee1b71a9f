/*
 * Keeps a time of day by counting timer ticks and writes it as text into the clock field.
 * StartClockState must set the state first; each ClockTick then advances it, and ClockQuietTicks
 * runs the same CountSecond and FormatClock steps on copies to foresee the next change.
 * MsToDateCheck stands apart and reads the machine's time instead.
 */
#include "ui/clock.h"

#include <algorithm>

namespace vrn {

namespace {

constexpr int kTicksPerSecond = 18;
// Every 71st counted second is dropped.
constexpr int kDriftSeconds = 71;

// The counted time's second step.
void CountSecond(std::uint16_t& hours, std::uint16_t& minutes, std::uint16_t& seconds,
                 std::uint8_t& drift) {
  ++seconds;
  ++drift;
  // The drop must come before the carry. At 59 the step gives 60 and the drop returns to 59, so
  // the minute waits; after a carry, seconds would be 0 and the decrement would wrap to 65535.
  if (drift >= kDriftSeconds) {
    --seconds;
    drift = 0;
  }
  if (seconds > 59) {
    seconds = 0;
    ++minutes;
  }
  if (minutes > 59) {
    minutes = 0;
    ++hours;
  }
  if (hours > 23) hours = 0;
}

// Writes exactly 8 characters and no terminating zero. Hours 0 and 12 both show as 12, so 0:05
// gives "12:05 am" and 13:05 gives " 1:05 pm".
void FormatClock(int hours, int minutes, char* text) {
  int hour = hours % 12;
  if (hour == 0) hour = 12;
  text[0] = hour >= 10 ? static_cast<char>('0' + hour / 10) : ' ';
  text[1] = static_cast<char>('0' + hour % 10);
  text[2] = ':';
  text[3] = static_cast<char>('0' + minutes / 10 % 10);
  text[4] = static_cast<char>('0' + minutes % 10);
  text[5] = ' ';
  text[6] = hours < 12 ? 'a' : 'p';
  text[7] = 'm';
}

}  // namespace

void StartClockState(ClockState& clock, int hours, int minutes, int seconds) {
  // A full count makes the very first tick build the text; after that it takes 18 ticks each time.
  clock.TickCount = kTicksPerSecond;
  clock.DriftCount = 0;
  clock.Hours = static_cast<std::uint16_t>(hours);
  clock.Minutes = static_cast<std::uint16_t>(minutes);
  clock.Seconds = static_cast<std::uint16_t>(seconds);
  clock.ClockText.assign(kClockWidth, ' ');
}

void ClockTick(ClockState& clock, platform::VideoBuffer& video) {
  ++clock.TickCount;
  if (clock.TickCount > kTicksPerSecond - 1) {
    CountSecond(clock.Hours, clock.Minutes, clock.Seconds, clock.DriftCount);
    // The text is written into the string's own 8 characters, so nothing is allocated here.
    if (clock.ClockText.size() != kClockWidth) clock.ClockText.assign(kClockWidth, ' ');
    FormatClock(clock.Hours, clock.Minutes, clock.ClockText.data());
    clock.TickCount = 0;
  }
  for (int i = 0; i < kClockWidth && i < static_cast<int>(clock.ClockText.size()); ++i) {
    video.PutChar(kClockColumn + i, kClockRow, static_cast<std::uint8_t>(clock.ClockText[i]));
  }
}

std::int64_t ClockQuietTicks(const ClockState& clock, const platform::VideoBuffer& video) {
  if (clock.ClockText.size() != kClockWidth) return 0;
  for (int i = 0; i < kClockWidth; ++i) {
    if (video.Char(kClockColumn + i, kClockRow) != static_cast<std::uint8_t>(clock.ClockText[i])) {
      return 0;
    }
  }
  // The coming ticks on a copy of the count, up to the one that writes a different text.
  int count = clock.TickCount;
  std::uint16_t hours = clock.Hours, minutes = clock.Minutes, seconds = clock.Seconds;
  std::uint8_t drift = clock.DriftCount;
  char text[kClockWidth];
  // With TickCount 0, Seconds 59 and DriftCount below 70, the 18th tick changes the minute and the
  // result is 17. The limit bounds the loop; a minute takes at most 61 steps of 18 ticks, 1098 in
  // all.
  for (std::int64_t quiet = 0; quiet < 4000; ++quiet) {
    ++count;
    if (count > kTicksPerSecond - 1) {
      CountSecond(hours, minutes, seconds, drift);
      FormatClock(hours, minutes, text);
      if (clock.ClockText.compare(0, kClockWidth, text, kClockWidth) != 0) return quiet;
      count = 0;
    }
  }
  return 4000;
}

int MsToDateCheck(const platform::Dos& dos) {
  constexpr int kMsPerDay = 24 * 60 * 60 * 1000;
  constexpr int kPastMidnightMs = 20;
  constexpr int kMaxWaitMs = 60 * 1000;
  const platform::DosTime t = dos.GetTime();
  const int elapsed = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
  // At 23:59:30.00 this gives 30020 ms; at noon the limit cuts it to 60000.
  return std::clamp(kMsPerDay - elapsed + kPastMidnightMs, 1, kMaxWaitMs);
}

}  // namespace vrn

#include "ui/clock.h"

namespace vrn {

namespace {

constexpr int kTicksPerSecond = 18;
// Every 71st counted second is dropped.
constexpr int kDriftSeconds = 71;

}  // namespace

void StartClockState(ClockState& clock, int hours, int minutes, int seconds) {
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
    ++clock.Seconds;
    ++clock.DriftCount;
    if (clock.DriftCount >= kDriftSeconds) {
      --clock.Seconds;
      clock.DriftCount = 0;
    }
    if (clock.Seconds > 59) {
      clock.Seconds = 0;
      ++clock.Minutes;
    }
    if (clock.Minutes > 59) {
      clock.Minutes = 0;
      ++clock.Hours;
    }
    if (clock.Hours > 23) clock.Hours = 0;

    // The text is written into the string's own 8 characters, so nothing is allocated here.
    if (clock.ClockText.size() != kClockWidth) clock.ClockText.assign(kClockWidth, ' ');
    char* text = clock.ClockText.data();
    int hour = clock.Hours % 12;
    if (hour == 0) hour = 12;
    text[0] = hour >= 10 ? static_cast<char>('0' + hour / 10) : ' ';
    text[1] = static_cast<char>('0' + hour % 10);
    text[2] = ':';
    text[3] = static_cast<char>('0' + clock.Minutes / 10 % 10);
    text[4] = static_cast<char>('0' + clock.Minutes % 10);
    text[5] = ' ';
    text[6] = clock.Hours < 12 ? 'a' : 'p';
    text[7] = 'm';
    clock.TickCount = 0;
  }
  for (int i = 0; i < kClockWidth && i < static_cast<int>(clock.ClockText.size()); ++i) {
    video.PutChar(kClockColumn + i, kClockRow, static_cast<std::uint8_t>(clock.ClockText[i]));
  }
}

}  // namespace vrn

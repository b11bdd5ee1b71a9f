// Calendar date and time of day as the host's local clock gives them.
#pragma once

#include <cstdint>

namespace vrn::platform {

struct LocalDateTime {
  int year = 1990;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int hundredths = 0;
};

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int* year, int* month, int* day);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(int year, int month, int day);

// The host's local date and time now.
LocalDateTime HostLocalNow();
// Seconds since 1970 (UTC) of a date and time in the host's time zone (a time that the change to
// summer time skips counts as the one it became), and the local date and time of such seconds.
std::int64_t UtcSecondsOfLocal(const LocalDateTime& local);
LocalDateTime LocalOfUtcSeconds(std::int64_t seconds);

// The timer tick rate of the PC: 1193182 / 65536 ticks a second, about 18.2.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

}  // namespace vrn::platform

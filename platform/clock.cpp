/*
 * Converts calendar dates to a day count from 1 January 1970 and back, both ways through years
 * that begin in March, and takes the weekday from that count.
 */
#include "platform/clock.h"

namespace vrn::platform {

// Days from civil date, after Howard Hinnant's well-known algorithm (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // (153 * mp + 2) / 5 gives the days before month mp, counted from March: 0, 31, 61, 92 for March
  // to June.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(y + (m <= 2 ? 1 : 0));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

int DayOfWeek(int year, int month, int day) {
  // 1 January 1970 was a Thursday (4).
  const std::int64_t d = DaysFromCivil(year, month, day);
  // d % 7 can be negative before 1970, so 7 is added: 31 December 1969 has d = -1 and gives (-1 +
  // 7 + 4) % 7 = 3, Wednesday.
  return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

}  // namespace vrn::platform

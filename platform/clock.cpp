/*
 * Converts between calendar dates, day numbers counted from 1 January 1970 and the host's clock.
 * The date arithmetic is plain integer work that knows no time zone, and DayOfWeek builds on it.
 * The conversions to and from UTC seconds leave zone and summer-time rules to the C library, and
 * nothing is kept here between calls.
 */
#include "platform/clock.h"

#include <ctime>

namespace vrn::platform {

namespace {

LocalDateTime FromTm(const std::tm& tm) {
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second can arrive as 60; it is held at 59 to stay in the range LocalDateTime promises.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  return t;
}

}  // namespace

// Days from civil date, after Howard Hinnant's well-known algorithm (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count with the year before, so a leap day falls at the end of its
  // counting year. For 1 January 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 gives 0.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round the era down; doe
  // then stays within 0..146096.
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
  // The remainder is negative before 1970, hence the + 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday.
  return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

LocalDateTime HostLocalNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  LocalDateTime t = FromTm(tm);
  t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return t;
}

std::int64_t UtcSecondsOfLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative value makes mktime work out for itself whether summer time applies on that date.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(::mktime(&tm));
}

LocalDateTime LocalOfUtcSeconds(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return FromTm(tm);
}

}  // namespace vrn::platform

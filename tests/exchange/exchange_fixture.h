// What the tests of the exchange with other calendars share: a time zone for the test (the
// conversions of UTC and zoned times use the host's), iCalendar text built from VEVENT lines, and
// the reading and writing of single events.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/side_records.h"
#include "exchange/mapping.h"
#include "testkit/host.h"

namespace vrn::exchange_test {

// The host's time zone for the time of a test.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) {
    env_.Set("TZ", zone);
    ::tzset();
  }

 private:
  // Declared before the environment, so that it goes after it: the old TZ is read again.
  struct TzSetAtEnd {
    ~TzSetAtEnd() { ::tzset(); }
  } tzset_at_end_;
  testkit::ScopedEnv env_;
};

// A VCALENDAR around the lines (each without its line end), with CR LF line ends.
inline std::string Calendar(const std::vector<std::string>& lines) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "END:VCALENDAR\r\n";
}

// One VEVENT of the lines, with a UID when uid is not empty.
inline std::vector<std::string> Vevent(const std::vector<std::string>& lines,
                                       std::string_view uid = "test-1") {
  std::vector<std::string> out = {"BEGIN:VEVENT"};
  if (!uid.empty()) out.push_back("UID:" + std::string(uid));
  out.insert(out.end(), lines.begin(), lines.end());
  out.push_back("END:VEVENT");
  return out;
}

// The lines of several VEVENTs, one after the other.
inline std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& vevents) {
  std::vector<std::string> out;
  for (const auto& lines : vevents) out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

// The lines of each VEVENT of a text that start with one of the prefixes, line ends removed and
// folded lines joined.
std::vector<std::vector<std::string>> VeventLines(std::string_view text,
                                                  const std::vector<std::string>& prefixes);

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() { FillYearTypeTable(year_types_); }

  ReadingContext Context() const { return {year_types_, today_, categories_, "MSC"}; }
  CalendarRead Read(std::string_view text) const { return ReadCalendar(text, Context()); }
  // The one event of a calendar of the VEVENT lines.
  IncomingEvent ReadOne(const std::vector<std::string>& lines) const;

  // The VCALENDAR of one event whose series starts on start.
  std::string Export(const EventRecord& event, PackedDate start, std::string_view uid = "u1") const;

  YearTypeTable year_types_;
  PackedDate today_ = 20300101;
  CategoryTable categories_ = DefaultCategoryTable();
  TimeZoneScope zone_{"Europe/Berlin"};
};

}  // namespace vrn::exchange_test

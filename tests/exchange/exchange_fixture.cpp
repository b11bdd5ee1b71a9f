/*
 * Turns event records into iCalendar text, and text into events or lines that tests can compare.
 * Export writes one record, VeventLines cuts such text into the wanted lines of each event, and
 * ReadOne wraps bare lines in a calendar before reading them. When a check fails, the failure is
 * recorded and an empty value returned.
 */
#include "exchange_fixture.h"

namespace vrn::exchange_test {

std::vector<std::vector<std::string>> VeventLines(std::string_view text,
                                                  const std::vector<std::string>& prefixes) {
  // Unfold: a line end followed by a blank continues the line.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A first line that starts with a blank has nothing to join and stays a line of its own.
    if (!line.empty() && line[0] == ' ' && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
    at = end + 1;
  }
  std::vector<std::vector<std::string>> events;
  bool in_event = false;
  for (const std::string& line : lines) {
    if (line == "BEGIN:VEVENT") {
      events.emplace_back();
      in_event = true;
    } else if (line == "END:VEVENT") {
      in_event = false;
    } else if (in_event) {
      for (const std::string& prefix : prefixes) {
        if (line.rfind(prefix, 0) == 0) {
          events.back().push_back(line);
          // A line that fits two prefixes is listed once.
          break;
        }
      }
    }
  }
  return events;
}

IncomingEvent ExchangeTest::ReadOne(const std::vector<std::string>& lines) const {
  const CalendarRead read = Read(Calendar(Vevent(lines)));
  EXPECT_TRUE(read.IsCalendar);
  EXPECT_EQ(read.Events.size(), 1u);
  // EXPECT_EQ does not stop here, and front() of an empty vector is undefined.
  return read.Events.empty() ? IncomingEvent{} : read.Events.front();
}

std::string ExchangeTest::Export(const EventRecord& event, PackedDate start,
                                 std::string_view uid) const {
  const std::optional<std::string> text =
      EventCalendarText(year_types_, {event, std::string(uid), start, 1893456000});
  EXPECT_TRUE(text.has_value());
  return text.value_or("");
}

}  // namespace vrn::exchange_test

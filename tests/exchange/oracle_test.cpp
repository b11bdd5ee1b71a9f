// The written rules against the calendar's own stepper: every repeating code from every day of a
// 28-year cycle (every kind of year and every weekday of every date) is written, the text is
// expanded with libical's recurrence iterator, and the dates must be the stepper's.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <vector>

#include "core/occurrence.h"
#include "exchange/ical.h"
#include "exchange_fixture.h"
#include "testkit/event_builder.h"

namespace vrn::exchange_test {
namespace {

// Dates compared from each start: more than three years of a monthly event, so that a fifth
// weekday that became the fourth is followed for long enough.
constexpr std::size_t kDates = 40;

// The dates that the VEVENTs of a text make, as libical expands them, up to the calendar's end.
std::vector<PackedDate> ExpandedByLibical(const std::string& text) {
  std::vector<PackedDate> dates;
  ical::Component root(icalparser_parse_string(text.c_str()));
  for (icalcomponent* event : ical::Children(root.get(), ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const auto packed = [](const icaltimetype& t) {
      return JoinDate(static_cast<std::uint16_t>(t.year), static_cast<std::uint16_t>(t.month),
                      static_cast<std::uint16_t>(t.day));
    };
    icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (rrule == nullptr) {
      dates.push_back(packed(start));
      continue;
    }
    ical::RecurIterator it(icalrecur_iterator_new(icalproperty_get_rrule(rrule), start));
    for (std::size_t n = 0; n < kDates; ++n) {
      const icaltimetype next = icalrecur_iterator_next(it.get());
      if (icaltime_is_null_time(next) || packed(next) > kLastDate) break;
      dates.push_back(packed(next));
    }
  }
  std::sort(dates.begin(), dates.end());
  if (dates.size() > kDates) dates.resize(kDates);
  return dates;
}

// The dates the calendar shows for the event: its steps that are real dates.
std::vector<PackedDate> SteppedByTheCalendar(const YearTypeTable& year_types, RepetitionCode code,
                                             PackedDate start) {
  std::vector<PackedDate> dates;
  for (PackedDate d = start; dates.size() < kDates && d <= kLastDate;
       d = StepOccurrence(year_types, code, d)) {
    if (IsRealDate(d)) dates.push_back(d);
  }
  return dates;
}

class OracleTest : public ExchangeTest, public ::testing::WithParamInterface<char> {};

TEST_P(OracleTest, EveryStartOfA28YearCycle) {
  const auto code = static_cast<RepetitionCode>(GetParam());
  int compared = 0;
  for (PackedDate start = 19900101; start <= 20171231; start = StepDaily(start)) {
    const std::string text = Export(testkit::EventOn(start, "Event").Repeats(GetParam()), start);
    ASSERT_EQ(ExpandedByLibical(text), SteppedByTheCalendar(year_types_, code, start))
        << "from " << start << "\n"
        << text;
    ++compared;
  }
  EXPECT_EQ(compared, 10227);
}

INSTANTIATE_TEST_SUITE_P(Codes, OracleTest, ::testing::Values('D', '5', 'W', 'B', 'M', 'A'),
                         [](const ::testing::TestParamInfo<char>& test) {
                           return std::string(1, test.param == '5' ? 'F' : test.param);
                         });

}  // namespace
}  // namespace vrn::exchange_test

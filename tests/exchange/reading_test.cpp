// VEVENTs read as events of the calendar, or refused with their reason. Today is 1 January 2030,
// the host's time zone Europe/Berlin (UTC+1 in winter).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/mapping.h"
#include "exchange_fixture.h"
#include "testkit/event_builder.h"

namespace vrn::exchange_test {
namespace {

using testkit::EventOn;

// One VEVENT and its expected result. An empty refusal marks a case that must map, and only then
// do record, start and changes count. Maps and Refused keep the two kinds apart.
struct FragmentCase {
  const char* name;
  std::vector<std::string> lines;  // of the VEVENT, besides its UID
  // Either the reason it is refused, or what it becomes.
  std::string refusal;
  EventRecord record = {};
  PackedDate start = 0;  // 0: the record's date
  // The whole list in order, so a note too many fails the case as much as a missing one.
  std::vector<std::string> changes = {};
};

// Leaves the refusal empty, which makes the test go on to the record. A start is needed only when
// the series began before the date its record lands on.
FragmentCase Maps(const char* name, std::vector<std::string> lines, EventRecord record,
                  PackedDate start = 0, std::vector<std::string> changes = {}) {
  return {name, std::move(lines), "", record, start, std::move(changes)};
}

// Record, start and changes keep their defaults, since the test returns before it looks at them.
// The reason is compared as a whole string, so new wording in the reading needs the same change
// here.
FragmentCase Refused(const char* name, std::vector<std::string> lines, std::string reason) {
  return {name, std::move(lines), std::move(reason)};
}

class FragmentTest : public ExchangeTest, public ::testing::WithParamInterface<FragmentCase> {};

// ReadOne adds the UID and the calendar around the lines, so a case holds only what it is about.
// The refusal is compared for both kinds of case: one that should map but is refused fails with
// the reason shown.
TEST_P(FragmentTest, BecomesTheEventOrIsRefused) {
  const FragmentCase& c = GetParam();
  const IncomingEvent in = ReadOne(c.lines);
  EXPECT_EQ(in.Refusal, c.refusal);
  if (!c.refusal.empty()) return;
  EXPECT_EQ(in.Record, c.record) << in.Record.Description.Text() << " " << in.Record.Date << " "
                                 << in.Record.Time << " '"
                                 << static_cast<char>(in.Record.Repetition) << "' "
                                 << int{in.Record.NotifyDays};
  // Start is the first date of the series, which need not be DTSTART. StartOffItsRule has DTSTART
  // on Saturday 20300105, but its rule asks for the second Thursday; the case passes no start, so
  // both Start and the record's date must be 20300110.
  EXPECT_EQ(in.Start, c.start != 0 ? c.start : c.record.Date);
  EXPECT_EQ(in.Changes, c.changes);
}

// The text does not begin with a time, so a timed event must get one: 09:30 gives "0930 Dentist",
// while an all-day event keeps "Dentist".
const std::string kSummary = "SUMMARY:Dentist";

// The expected values follow from the fixture's date and zone. 09:00 in New York is 14:00 UTC and
// so 1500 here; 23:30 UTC is 00:30 on the next day, which moves the date too. The weekly series
// from Wednesday 20291205 reaches 20300102 after four weeks, its first date not before today. A
// DTEND date is exclusive, so 20300113 means that the last day is 12 January. 10 January 2030 is
// the second Thursday of its month, which the weekly and monthly rules rely on.
INSTANTIATE_TEST_SUITE_P(
    Reading, FragmentTest,
    ::testing::Values(
        // The time of day.
        Maps("AllDay", {"DTSTART;VALUE=DATE:20300110", kSummary}, EventOn(20300110, "Dentist")),
        Maps("TimedGetsItsTimeInFront", {"DTSTART:20300110T093000", kSummary},
             EventOn(20300110, "0930 Dentist").At(930)),
        Maps("TimeOfTheSummaryKept", {"DTSTART:20300110T143000", "SUMMARY:2:30 PM Call"},
             EventOn(20300110, "2:30 PM Call").At(1430)),
        Maps("OtherTimeOfTheSummary", {"DTSTART:20300110T100000", "SUMMARY:9:30 Call"},
             EventOn(20300110, "1000 9:30 Call").At(1000)),
        Maps("AllDayWhoseSummaryLooksTimed", {"DTSTART;VALUE=DATE:20300110", "SUMMARY:2023 taxes"},
             EventOn(20300110, "2023 taxes")),
        Maps("UtcInLocalTime", {"DTSTART:20300110T083000Z", kSummary},
             EventOn(20300110, "0930 Dentist").At(930)),
        Maps("UtcAcrossMidnight", {"DTSTART:20300110T233000Z", kSummary},
             EventOn(20300111, "0030 Dentist").At(30)),
        Maps("ZoneLibicalKnows", {"DTSTART;TZID=America/New_York:20300110T090000", kSummary},
             EventOn(20300110, "1500 Dentist").At(1500)),
        Maps("UnknownZoneTakenAsLocal", {"DTSTART;TZID=Nowhere/Land:20300110T090000", kSummary},
             EventOn(20300110, "0900 Dentist").At(900), 0,
             {"time zone \"Nowhere/Land\" is not known, its time taken as local time"}),
        Maps("SecondsLeftOut", {"DTSTART:20300110T093045", kSummary},
             EventOn(20300110, "0930 Dentist").At(930)),
        // What reading does not look at, folded lines and all, does not disturb it.
        Maps("OtherPropertiesLeftAlone",
             {"DTSTART;VALUE=DATE:20300110", "DESCRIPTION:Line one\\nand", " SUMMARY:not this",
              kSummary, "LOCATION:Room 1", "X-CUSTOM;X-P=1:DTSTART:20300111",
              "ATTENDEE;CN=\"A: B\":mailto:a@b"},
             EventOn(20300110, "Dentist")),
        // The rules.
        Maps("WeeklyWithItsDay",
             {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY;BYDAY=TH", kSummary},
             EventOn(20300110, "Dentist").Repeats('W')),
        Maps("DailyOnWorkdays",
             {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", kSummary},
             EventOn(20300110, "Dentist").Repeats('5')),
        Maps("MonthlyOnTheSecondThursday",
             {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=MONTHLY;BYDAY=+2TH", kSummary},
             EventOn(20300110, "Dentist").Repeats('M')),
        Maps("YearlyWithItsMonthAndDay",
             {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=10", kSummary},
             EventOn(20300110, "Dentist").Repeats('A')),
        Maps("UntilTheEndOf2050",
             {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY;UNTIL=20501231", kSummary},
             EventOn(20300110, "Dentist").Repeats('W')),
        // Started long ago: moved on to its first date from today, as the start-up moves it.
        Maps("BirthdaySince1970",
             {"DTSTART;VALUE=DATE:19700305", "RRULE:FREQ=YEARLY", "SUMMARY:Birthday"},
             EventOn(20300305, "Birthday").Repeats('A'), 19700305),
        Maps("WeeklySinceLastYear", {"DTSTART;VALUE=DATE:20291205", "RRULE:FREQ=WEEKLY", kSummary},
             EventOn(20300102, "Dentist").Repeats('W'), 20291205),
        // A first date off the rule: the calendars leave it out, and so does the reading.
        Maps("StartOffItsRule",
             {"DTSTART;VALUE=DATE:20300105", "RRULE:FREQ=MONTHLY;BYDAY=2TH", kSummary},
             EventOn(20300110, "Dentist").Repeats('M'), 0,
             {"its start 1-5-2030 does not fit its rule and is left out"}),
        Maps("PastExdate",
             {"DTSTART;VALUE=DATE:20291201", "RRULE:FREQ=DAILY", "EXDATE;VALUE=DATE:20291205",
              kSummary},
             EventOn(20300101, "Dentist").Repeats('D'), 20291201),
        // Other details.
        Maps("OneDayLong", {"DTSTART;VALUE=DATE:20300110", "DTEND;VALUE=DATE:20300111", kSummary},
             EventOn(20300110, "Dentist")),
        Maps("EndsAtMidnight", {"DTSTART:20300110T230000", "DTEND:20300111T000000", kSummary},
             EventOn(20300110, "2300 Dentist").At(2300)),
        Maps("SeveralDays", {"DTSTART;VALUE=DATE:20300110", "DTEND;VALUE=DATE:20300113", kSummary},
             EventOn(20300110, "Dentist"), 0,
             {"it lasts until 1-12-2030, only its first day is kept"}),
        Maps("LongSummaryCut",
             {"DTSTART;VALUE=DATE:20300110", "SUMMARY:" + std::string(49, 'x') + "yz"},
             EventOn(20300110, std::string(49, 'x') + "y"), 0, {"cut to 50 characters"}),
        Maps("OutsideCodePage437",
             {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Caf\xC3\xA9 \xE2\x82\xAC"},
             EventOn(20300110, "Caf\x82 ?"), 0, {"characters outside code page 437 became \"?\""}),
        Maps("LeadingBlanksAndALineBreak", {"DTSTART;VALUE=DATE:20300110", "SUMMARY:  Two\\nlines"},
             EventOn(20300110, "Two lines")),
        Maps("TentativeIsAnEvent", {"DTSTART;VALUE=DATE:20300110", "STATUS:TENTATIVE", kSummary},
             EventOn(20300110, "Dentist")),
        // Refused.
        Refused("Count", {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY;COUNT=10", kSummary},
                "COUNT is not supported"),
        Refused("Until",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY;UNTIL=20351231", kSummary},
                "UNTIL is not supported"),
        Refused("OtherInterval",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY;INTERVAL=3", kSummary},
                "INTERVAL=3 is not supported"),
        Refused("DailyInterval",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY;INTERVAL=2", kSummary},
                "INTERVAL=2 is not supported"),
        Refused("ByMonthDay",
                {"DTSTART;VALUE=DATE:20300115", "RRULE:FREQ=MONTHLY;BYMONTHDAY=15", kSummary},
                "BYMONTHDAY is not supported"),
        Refused("MonthlyOnADayOfTheMonth",
                {"DTSTART;VALUE=DATE:20300115", "RRULE:FREQ=MONTHLY", kSummary},
                "FREQ=MONTHLY on a day of the month is not supported"),
        Refused("LastFriday",
                {"DTSTART;VALUE=DATE:20300125", "RRULE:FREQ=MONTHLY;BYDAY=-1FR", kSummary},
                "BYDAY=-1FR is not supported"),
        Refused("FifthThursday",
                {"DTSTART;VALUE=DATE:20300131", "RRULE:FREQ=MONTHLY;BYDAY=5TH", kSummary},
                "BYDAY=5TH is not supported"),
        Refused("BySetPos",
                {"DTSTART;VALUE=DATE:20300107", "RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1", kSummary},
                "BYSETPOS is not supported"),
        Refused("OtherDays",
                {"DTSTART;VALUE=DATE:20300107", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE", kSummary},
                "BYDAY=MO,WE is not supported"),
        Refused("Hourly", {"DTSTART:20300110T090000", "RRULE:FREQ=HOURLY", kSummary},
                "FREQ=HOURLY is not supported"),
        Refused("ByHour", {"DTSTART:20300110T090000", "RRULE:FREQ=DAILY;BYHOUR=9,17", kSummary},
                "BYHOUR is not supported"),
        Refused("TwoRules",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY", "RRULE:FREQ=WEEKLY", kSummary},
                "more than one RRULE is not supported"),
        Refused("FutureExdate",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY", "EXDATE;VALUE=DATE:20300115",
                 kSummary},
                "EXDATE (on 1-15-2030) is not supported"),
        Refused("FutureRdate",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY", "RDATE;VALUE=DATE:20300112",
                 kSummary},
                "RDATE is not supported"),
        Refused("Cancelled", {"DTSTART;VALUE=DATE:20300110", "STATUS:CANCELLED", kSummary},
                "it is cancelled"),
        Refused("Past", {"DTSTART;VALUE=DATE:20291231", kSummary}, "it is past (12-31-2029)"),
        Refused("After2050", {"DTSTART;VALUE=DATE:20510101", kSummary},
                "its date 1-1-2051 lies outside 1989-2050"),
        Refused("SeriesAfter2050", {"DTSTART;VALUE=DATE:20510101", "RRULE:FREQ=YEARLY", kSummary},
                "its rule gives no date up to 2050"),
        Refused("Before1901", {"DTSTART;VALUE=DATE:18900101", "RRULE:FREQ=YEARLY", kSummary},
                "it starts before 1901"),
        Refused("AnnualOnFebruary29",
                {"DTSTART;VALUE=DATE:20320229", "RRULE:FREQ=YEARLY", kSummary},
                "an annual event on February 29 is not possible"),
        // 18:30 in New York is 00:30 the next day here, but 23:30 the same day in the weeks of
        // March when New York has summer time and Europe not yet.
        Refused("DatesShiftWithAnotherZonesSummerTime",
                {"DTSTART;TZID=America/New_York:20300110T183000", "RRULE:FREQ=WEEKLY", kSummary},
                "its rule gives dates the calendar cannot repeat"),
        Refused("TwoMonths",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=YEARLY;BYMONTH=1,3", kSummary},
                "BYMONTH with more than one month is not supported"),
        Refused("YearlyEveryMonth",
                {"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=YEARLY;BYMONTHDAY=10,11", kSummary},
                "BYMONTHDAY with more than one day is not supported"),
        Refused("NoStart", {kSummary}, "it has no start (DTSTART)"),
        Refused("NoSummary", {"DTSTART;VALUE=DATE:20300110", "SUMMARY:   "}, "it has no summary")),
    [](const ::testing::TestParamInfo<FragmentCase>& test) {
      // gtest takes only letters, digits and underscores here and wants each name once, so a new
      // case needs such a name that no other case has.
      return std::string(test.param.name);
    });

// The notice counts calendar days between the alarm's day and the event's, not spans of 24 hours.
// Fifteen hours before an all-day event on the 10th is 09:00 on the 9th, so 1; 15 minutes before
// 09:30 is the same day, so 0; 300 seconds before midnight is 23:55 on the day before, so 1. An
// alarm after the start gives 0, and 40 days are held to 28 with a note.
TEST_F(ExchangeTest, NoticeDaysFromTheEarliestAlarm) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> alarms;  // TRIGGER lines, one VALARM each
    int days;
    bool cut = false;
  };
  const Case cases[] = {
      {"NoAlarm", "DTSTART;VALUE=DATE:20300110", {}, 0},
      {"Days", "DTSTART;VALUE=DATE:20300110", {"TRIGGER:-P3D"}, 3},
      {"Week", "DTSTART;VALUE=DATE:20300110", {"TRIGGER:-P1W"}, 7},
      {"HoursIntoTheDayBefore", "DTSTART;VALUE=DATE:20300110", {"TRIGGER:-PT15H"}, 1},
      {"MinutesOnTheDay", "DTSTART:20300110T093000", {"TRIGGER:-PT15M"}, 0},
      // calcurse writes seconds without the T a duration needs before them.
      {"CalcurseSeconds", "DTSTART:20300110T093000", {"TRIGGER:-P300S"}, 0},
      {"CalcurseSecondsBeforeMidnight", "DTSTART:20300110T000000", {"TRIGGER:-P300S"}, 1},
      {"EarliestOfTwo", "DTSTART;VALUE=DATE:20300110", {"TRIGGER:-P1D", "TRIGGER:-P5D"}, 5},
      {"AfterTheStart", "DTSTART;VALUE=DATE:20300110", {"TRIGGER:PT1H"}, 0},
      {"AtAMoment", "DTSTART;VALUE=DATE:20300110", {"TRIGGER;VALUE=DATE-TIME:20300107T090000Z"}, 3},
      {"BeforeTheEnd", "DTSTART;VALUE=DATE:20300110", {"TRIGGER;RELATED=END:-P2D"}, 1},
      {"MoreThan28Days", "DTSTART;VALUE=DATE:20300210", {"TRIGGER:-P40D"}, 28, true},
  };
  for (const Case& c : cases) {
    // The end stands at index 1 because the erase below removes it by position. BeforeTheEnd needs
    // it: two days before the end on 20300111 is 9 January, one day before the start.
    std::vector<std::string> lines = {c.start, "DTEND;VALUE=DATE:20300111", kSummary};
    // The fixed end suits only the all-day events of 10 January. A timed start must not have an
    // end that is a bare date, and for the start on 20300210 the end would lie before it.
    if (c.start.find("VALUE=DATE") == std::string::npos ||
        c.start.find("0210") != std::string::npos) {
      lines.erase(lines.begin() + 1);
    }
    // Alarms go behind the event's own properties; ReadOne then adds END:VEVENT after them, so
    // that each VALARM is nested in the event.
    for (const std::string& trigger : c.alarms) {
      lines.insert(lines.end(),
                   {"BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:x", trigger, "END:VALARM"});
    }
    const IncomingEvent in = ReadOne(lines);
    EXPECT_EQ(in.Refusal, "") << c.name;
    EXPECT_EQ(in.Record.NotifyDays, c.days) << c.name;
    const bool cut = std::find(in.Changes.begin(), in.Changes.end(), "its notice cut to 28 days") !=
                     in.Changes.end();
    EXPECT_EQ(cut, c.cut) << c.name;
  }
}

// The first category that the list holds is taken, from one property or several, and the unknown
// ones before it leave no note. Only when none is known does the event fall to MSC, the code
// Context passes, with a note naming the category.
TEST_F(ExchangeTest, CategoriesTheListHolds) {
  // Slots count from 1, and Count must reach 3 for this one to belong to the list. The code is
  // filled to three characters with a leading blank, so "ab" has to be put in capitals and padded
  // before it matches.
  categories_.Slot(3).CategoryCode.Assign(" AB");
  categories_.Count = 3;
  struct Case {
    const char* name;
    std::vector<std::string> categories;
    const char* code;
    std::string change;
  };
  const Case cases[] = {
      {"None", {}, "MSC", ""},
      {"Known", {"CATEGORIES:HOL"}, "HOL", ""},
      {"InLowerCaseAndShort", {"CATEGORIES:ab"}, " AB", ""},
      {"FirstKnownOfAList", {"CATEGORIES:Work,HOL"}, "HOL", ""},
      {"FromASecondProperty", {"CATEGORIES:Work", "CATEGORIES:ab"}, " AB", ""},
      {"Unknown",
       {"CATEGORIES:Work"},
       "MSC",
       "category \"Work\" is not in the category list, filed under MSC"},
      {"ANumberIsNoCode",
       {"CATEGORIES:12"},
       "MSC",
       "category \"12\" is not in the category list, filed under MSC"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"DTSTART;VALUE=DATE:20300110", kSummary};
    lines.insert(lines.end(), c.categories.begin(), c.categories.end());
    const IncomingEvent in = ReadOne(lines);
    EXPECT_EQ(in.Record.CategoryCode.Text(), c.code) << c.name;
    // An empty change stands for no notes at all; a list holding one empty string would not equal
    // an empty list.
    EXPECT_EQ(in.Changes,
              c.change.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.change})
        << c.name;
  }
}

// Exactly as calcurse -xical writes its appointments: bare line feeds, no UID, an alarm of 300
// seconds without the T.
TEST_F(ExchangeTest, WhatCalcurseWrites) {
  // Written out by hand because Calendar would end the lines with CR LF and Vevent would add a UID
  // by default. The first event also ends at the moment it starts, which must not get it refused.
  const std::string text =
      "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//calcurse//NONSGML v4.7.1//EN\n"
      "BEGIN:VEVENT\nDTSTART:20300110T093000\nDTEND:20300110T093000\nSUMMARY:Timed with alarm\n"
      "BEGIN:VALARM\nTRIGGER:-P300S\nACTION:DISPLAY\nDESCRIPTION:Timed with alarm\nEND:VALARM\n"
      "END:VEVENT\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20300113\nRRULE:FREQ=MONTHLY;BYDAY=+2SU\n"
      "SUMMARY:Second Sunday\nEND:VEVENT\nEND:VCALENDAR\n";
  const CalendarRead read = Read(text);
  ASSERT_TRUE(read.IsCalendar);
  ASSERT_EQ(read.Events.size(), 2u);
  EXPECT_EQ(read.Events[0].Refusal, "");
  // A missing UID is left empty by the reading, not replaced by a new one.
  EXPECT_EQ(read.Events[0].Uid, "");
  EXPECT_EQ(read.Events[0].Record, EventOn(20300110, "0930 Timed with alarm").At(930).Record());
  EXPECT_EQ(read.Events[1].Record, EventOn(20300113, "Second Sunday").Repeats('M').Record());
  EXPECT_EQ(read.Events[1].Line, 14);
}

// A start that its repetition would not give is exported as a single event plus a series. Saturday
// 20300112 with code '5' goes on from Monday the 14th; Thursday 20300131, a fifth Thursday, goes
// on with the fourth one, 20300228. Reading must join the halves into one record on the first
// date, or on the next date once the first is past.
TEST_F(ExchangeTest, TheTwoHalvesOfAnOffRuleStartAreOneEvent) {
  const EventRecord five = EventOn(20300112, "Five days").Repeats('5').Notice(2);
  const EventRecord monthly = EventOn(20300131, "Monthly").Repeats('M');
  struct Case {
    const char* name;
    EventRecord event;
    PackedDate today;
    PackedDate date;  // where the event lands
    bool without_related_to = false;
  };
  const Case cases[] = {
      {"FiveDayFromSaturday", five, 20300101, 20300112},
      {"MonthlyFrom31st", monthly, 20300101, 20300131},
      // calcurse leaves RELATED-TO out: the two halves make the event's dates all the same.
      {"WithoutRelatedTo", five, 20300101, 20300112, true},
      // The first half past: the event is on its next date.
      {"FirstHalfPast", five, 20300113, 20300114},
      {"MonthlyFirstHalfPast", monthly, 20300201, 20300228},
  };
  for (const Case& c : cases) {
    // Read builds its context anew for each call, so setting the fixture's date here is enough.
    today_ = c.today;
    std::string text = Export(c.event, c.event.Date);
    if (c.without_related_to) {
      // Removes the whole line, the 2 being its CR LF. If the export wrote no RELATED-TO, at would
      // be npos and erase would throw, so the case cannot pass without having removed one.
      const std::size_t at = text.find("RELATED-TO:");
      text.erase(at, text.find("\r\n", at) + 2 - at);
    }
    const CalendarRead read = Read(text);
    ASSERT_EQ(read.Events.size(), 1u) << c.name;
    EventRecord expected = c.event;
    expected.Date = c.date;
    EXPECT_EQ(read.Events[0].Refusal, "") << c.name;
    EXPECT_EQ(read.Events[0].Record, expected) << c.name;
    // Start stays on the exported first date even when the record has moved on: with today on
    // 20300113 the record stands on the 14th and Start on the 12th.
    EXPECT_EQ(read.Events[0].Start, c.event.Date) << c.name;
    EXPECT_EQ(read.Events[0].Uid, "u1") << c.name;
  }
  // A one-time event of another summary on the Saturday stays an event of its own.
  const CalendarRead apart = Read(Calendar([] {
    // The dates are those of the exported five-day event, Saturday and then the workdays from
    // Monday. The summaries differ and no RELATED-TO links the two, so fitting dates alone must
    // not join them.
    std::vector<std::string> lines = Vevent({"DTSTART;VALUE=DATE:20300112", "SUMMARY:Other"}, "a");
    const std::vector<std::string> series =
        Vevent({"DTSTART;VALUE=DATE:20300114", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
                "SUMMARY:Five days"},
               "b");
    lines.insert(lines.end(), series.begin(), series.end());
    return lines;
  }()));
  EXPECT_EQ(apart.Events.size(), 2u);
}

// Nine components go in and seven entries come out: a changed date whose series is in the file
// gets no entry of its own but counts against the series, and only if it is still to come.
TEST_F(ExchangeTest, WhatIsNoEventOfAFile) {
  std::vector<std::string> lines = {"BEGIN:VTODO",    "UID:t1", "SUMMARY:Buy milk", "END:VTODO",
                                    "BEGIN:VJOURNAL", "UID:j1", "SUMMARY:Diary",    "END:VJOURNAL"};
  // A changed date of a series the file does not hold; a second event with the first one's UID.
  const auto add = [&](std::vector<std::string> more) {
    // The lines are put together flat and in order, so adding one anywhere moves the line numbers
    // expected below.
    lines.insert(lines.end(), more.begin(), more.end());
  };
  add(Vevent({"RECURRENCE-ID;VALUE=DATE:20300117", "DTSTART;VALUE=DATE:20300118", kSummary},
             "lonely"));
  add(Vevent({"DTSTART;VALUE=DATE:20300110", kSummary}, "twice"));
  // The first event with a UID is kept and the later one refused, even though their dates differ.
  add(Vevent({"DTSTART;VALUE=DATE:20300111", kSummary}, "twice"));
  // A series whose coming date is changed.
  add(Vevent({"DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY", kSummary}, "changed"));
  add(Vevent({"RECURRENCE-ID;VALUE=DATE:20300117", "DTSTART;VALUE=DATE:20300118", kSummary},
             "changed"));
  // One whose changed date is past: nothing the calendar would show.
  add(Vevent({"DTSTART;VALUE=DATE:20291203", "RRULE:FREQ=WEEKLY", kSummary}, "changed before"));
  add(Vevent({"RECURRENCE-ID;VALUE=DATE:20291210", "DTSTART;VALUE=DATE:20291211", kSummary},
             "changed before"));
  const CalendarRead read = Read(Calendar(lines));
  std::vector<std::pair<int, std::string>> refusals;
  for (const IncomingEvent& in : read.Events) refusals.emplace_back(in.Line, in.Refusal);
  EXPECT_EQ(refusals, (std::vector<std::pair<int, std::string>>{
                          {4, "VTODO is not supported"},
                          {8, "VJOURNAL is not supported"},
                          {12, "it changes one date of a series the file does not hold"},
                          {18, ""},
                          {23, "an earlier event of the file has the same UID"},
                          {28, "a changed date (RECURRENCE-ID on 1-17-2030) is not supported"},
                          {40, ""}}));
}

// A zone the file defines itself, as khal and Thunderbird write one beside their events: 9:00 at
// UTC+3 is 7:00 here.
TEST_F(ExchangeTest, TheFilesOwnTimeZone) {
  // Both offsets are +0300, so the zone has no summer time. In Berlin's summer the event would
  // fall at 8:00, but on the same weekday; the series is therefore accepted with the 7:00 of its
  // first date. Only shifting dates make a rule unusable, as in
  // DatesShiftWithAnotherZonesSummerTime.
  std::vector<std::string> lines = {
      "BEGIN:VTIMEZONE",    "TZID:Custom",      "BEGIN:STANDARD", "DTSTART:19700101T000000",
      "TZOFFSETFROM:+0300", "TZOFFSETTO:+0300", "END:STANDARD",   "END:VTIMEZONE"};
  const std::vector<std::string> event =
      Vevent({"DTSTART;TZID=Custom:20300110T090000", "RRULE:FREQ=WEEKLY", kSummary});
  lines.insert(lines.end(), event.begin(), event.end());
  const CalendarRead read = Read(Calendar(lines));
  ASSERT_EQ(read.Events.size(), 1u);
  EXPECT_EQ(read.Events[0].Refusal, "");
  EXPECT_EQ(read.Events[0].Record, EventOn(20300110, "0700 Dentist").At(700).Repeats('W').Record());
  EXPECT_TRUE(read.Events[0].Changes.empty());
  // The same zone in a second calendar of the file, as in the files of a vdir put together.
  std::string second = Calendar(lines);
  // The second event needs a UID of its own, or it could be refused as a repeat of the first. The
  // 10 is the length of "UID:test-1".
  second.replace(second.find("UID:test-1"), 10, "UID:test-2");
  const CalendarRead two = Read(Calendar(lines) + second);
  ASSERT_EQ(two.Events.size(), 2u);
  EXPECT_EQ(two.Events[1].Refusal, "");
  EXPECT_EQ(two.Events[1].Record.Time, 700);
}

TEST_F(ExchangeTest, EveryCalendarOfAFile) {
  // As the files of a vdir, put one behind the other.
  const std::string text = Calendar(Vevent({"DTSTART;VALUE=DATE:20300110", kSummary}, "a")) +
                           Calendar(Vevent({"DTSTART;VALUE=DATE:20300111", kSummary}, "b"));
  const CalendarRead read = Read(text);
  ASSERT_EQ(read.Events.size(), 2u);
  EXPECT_EQ(read.Events[1].Record.Date, 20300111);
  EXPECT_EQ(read.Events[1].Line, 13);
}

// IsCalendar tells text that holds no calendar from a calendar without events. A VEVENT with no
// VCALENDAR around it does not count as one, while an empty VCALENDAR does.
TEST_F(ExchangeTest, NoCalendarAtAll) {
  EXPECT_FALSE(Read("").IsCalendar);
  EXPECT_FALSE(Read("Dentist on Thursday\n").IsCalendar);
  EXPECT_FALSE(Read("BEGIN:VEVENT\r\nDTSTART:20300110\r\nEND:VEVENT\r\n").IsCalendar);
  EXPECT_TRUE(Read(Calendar({})).IsCalendar);
}

}  // namespace
}  // namespace vrn::exchange_test

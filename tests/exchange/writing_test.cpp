// Events of the calendar written as VEVENTs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/mapping.h"
#include "exchange_fixture.h"
#include "platform/cp437.h"
#include "testkit/case_names.h"
#include "testkit/event_builder.h"

namespace vrn::exchange_test {
namespace {

using testkit::EventOn;

// One row of the table. A single event can give two VEVENTs, so the outer list has one entry per
// VEVENT, in the order they are written. The name becomes part of the test's name, so it must be
// unique and hold no blanks or punctuation.
struct RuleCase {
  const char* name;
  char code;
  PackedDate start;
  // For each VEVENT written: its DTSTART, RRULE, UID and RELATED-TO lines.
  std::vector<std::vector<std::string>> vevents;
};

// ExchangeTest is already a fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class RuleTest : public ExchangeTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, CodeAndKindOfStartGiveTheRule) {
  const RuleCase& c = GetParam();
  // The start goes in twice: as the date in the event and as the first date, from which DTSTART is
  // worked out. The expected lists begin with UID although the filter names DTSTART first: lines
  // compare in the order of the text, not of the filter.
  const std::string text = Export(EventOn(c.start, "Event").Repeats(c.code), c.start, "u1");
  EXPECT_EQ(VeventLines(text, {"DTSTART", "RRULE", "UID", "RELATED-TO"}), c.vevents) << text;
}

// January 10, 2030 is a Thursday. For 'M' the expected ordinal is (day - 1) / 7 + 1: the 3rd gives
// 1TH, the 28th gives 4MO (27 / 7 = 3, plus 1). The 29th is a fifth Tuesday, which February lacks,
// so the series starts on its fourth, February 26, and the first date gets a VEVENT of its own
// that points to the series by RELATED-TO.
INSTANTIATE_TEST_SUITE_P(
    Writing, RuleTest,
    ::testing::Values(
        RuleCase{"NoRepetition", ' ', 20300110, {{"UID:u1", "DTSTART;VALUE=DATE:20300110"}}},
        RuleCase{
            "UnknownCodeIsOneTime", 'X', 20300110, {{"UID:u1", "DTSTART;VALUE=DATE:20300110"}}},
        RuleCase{"Daily",
                 'D',
                 20300110,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=DAILY"}}},
        RuleCase{
            "FiveDayOnMonday",
            '5',
            20300114,
            {{"UID:u1", "DTSTART;VALUE=DATE:20300114", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}}},
        RuleCase{
            "FiveDayOnFriday",
            '5',
            20300111,
            {{"UID:u1", "DTSTART;VALUE=DATE:20300111", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}}},
        // Off the rule: the first date alone, then the series from the Monday after it.
        RuleCase{
            "FiveDayOnSaturday",
            '5',
            20300112,
            {{"UID:u1-first", "DTSTART;VALUE=DATE:20300112", "RELATED-TO:u1"},
             {"UID:u1", "DTSTART;VALUE=DATE:20300114", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}}},
        RuleCase{
            "FiveDayOnSunday",
            '5',
            20300113,
            {{"UID:u1-first", "DTSTART;VALUE=DATE:20300113", "RELATED-TO:u1"},
             {"UID:u1", "DTSTART;VALUE=DATE:20300114", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}}},
        RuleCase{"Weekly",
                 'W',
                 20300110,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY"}}},
        RuleCase{"Biweekly",
                 'B',
                 20300110,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300110", "RRULE:FREQ=WEEKLY;INTERVAL=2"}}},
        RuleCase{"MonthlyFirstWeek",
                 'M',
                 20300103,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300103", "RRULE:FREQ=MONTHLY;BYDAY=1TH"}}},
        RuleCase{"MonthlySecondWeek",
                 'M',
                 20300114,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300114", "RRULE:FREQ=MONTHLY;BYDAY=2MO"}}},
        RuleCase{"MonthlyThirdWeek",
                 'M',
                 20300121,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300121", "RRULE:FREQ=MONTHLY;BYDAY=3MO"}}},
        RuleCase{"MonthlyFourthWeekOn28th",
                 'M',
                 20300128,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300128", "RRULE:FREQ=MONTHLY;BYDAY=4MO"}}},
        // A fifth weekday steps to the fourth of the next month, and stays the fourth.
        RuleCase{"MonthlyFifthWeekOn29th",
                 'M',
                 20300129,
                 {{"UID:u1-first", "DTSTART;VALUE=DATE:20300129", "RELATED-TO:u1"},
                  {"UID:u1", "DTSTART;VALUE=DATE:20300226", "RRULE:FREQ=MONTHLY;BYDAY=4TU"}}},
        RuleCase{"MonthlyFifthWeekOn31st",
                 'M',
                 20300131,
                 {{"UID:u1-first", "DTSTART;VALUE=DATE:20300131", "RELATED-TO:u1"},
                  {"UID:u1", "DTSTART;VALUE=DATE:20300228", "RRULE:FREQ=MONTHLY;BYDAY=4TH"}}},
        RuleCase{"Annual",
                 'A',
                 20300305,
                 {{"UID:u1", "DTSTART;VALUE=DATE:20300305", "RRULE:FREQ=YEARLY"}}}),
    [](const ::testing::TestParamInfo<RuleCase>& test) { return std::string(test.param.name); });

// Each case lists all the lines expected of the four properties, so a property missing from the
// list must be missing from the text too: an event without notice has no TRIGGER.
TEST_F(ExchangeTest, FieldsOfAnEvent) {
  struct Case {
    const char* name;
    EventRecord event;
    std::vector<std::string> lines;  // DTSTART, SUMMARY, CATEGORIES, TRIGGER
  };
  // At takes hours times 100 plus minutes, so 930 becomes T093000, and 0 is midnight, not the lack
  // of a time. A four-digit time in front is dropped where it equals the event's own (1430 and
  // 1430) and kept where it differs (1430 and 1000). The mark of a notice given adds 30 to the
  // days: 33 is 3 days with the mark and gives -P3D, while 30 has no days left and gives no
  // TRIGGER.
  const Case cases[] = {
      {"AllDayPaddedDescription",
       EventOn(20300110, "Dentist").Category("HOL"),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Dentist", "CATEGORIES:HOL"}},
      {"TimeFromTheDescription",
       EventOn(20300110, "9:30 Dentist").At(930),
       {"DTSTART:20300110T093000", "SUMMARY:9:30 Dentist", "CATEGORIES:MSC"}},
      // The time that reading puts in front goes again.
      {"TimeInFrontLeftOut",
       EventOn(20300110, "1430 Call").At(1430),
       {"DTSTART:20300110T143000", "SUMMARY:Call", "CATEGORIES:MSC"}},
      {"OtherTimeInFrontKept",
       EventOn(20300110, "1430 Call").At(1000),
       {"DTSTART:20300110T100000", "SUMMARY:1430 Call", "CATEGORIES:MSC"}},
      {"MidnightIsATime",
       EventOn(20300110, "12 midnight").At(0),
       {"DTSTART:20300110T000000", "SUMMARY:12 midnight", "CATEGORIES:MSC"}},
      // Shorter than 50 with blanks behind: kept, so that it reads back as it was.
      {"ShortDescriptionKeepsItsBlanks",
       EventOn(20300110, "April Fools' Day    ").Unpadded(),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:April Fools' Day    ", "CATEGORIES:MSC"}},
      {"CategoryWithoutItsBlanks",
       EventOn(20300110, "Dentist").Category(" AB"),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Dentist", "CATEGORIES:AB"}},
      {"NoticeDays",
       EventOn(20300110, "Dentist").Notice(3),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Dentist", "CATEGORIES:MSC", "TRIGGER:-P3D"}},
      // The mark of a notice given is no part of the event.
      {"NoticeGivenMarkLeftOut",
       EventOn(20300110, "Dentist").Notice(33),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Dentist", "CATEGORIES:MSC", "TRIGGER:-P3D"}},
      {"NoticeMarkAlone",
       EventOn(20300110, "Dentist").Notice(30),
       {"DTSTART;VALUE=DATE:20300110", "SUMMARY:Dentist", "CATEGORIES:MSC"}},
  };
  for (const Case& c : cases) {
    const std::string text = Export(c.event, c.event.Date);
    const auto lines = VeventLines(text, {"DTSTART", "SUMMARY", "CATEGORIES", "TRIGGER"});
    // Ends the test before lines[0] is read from what may be an empty list.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0], c.lines) << c.name << "\n" << text;
  }
}

TEST_F(ExchangeTest, TheHostsTimeZoneWithItsDefinition) {
  // The zone matters to timed events alone: the 9:30 event gets a TZID on its DTSTART, the all-day
  // one stays a plain date.
  CalendarWriter writer(year_types_, "Europe/Berlin");
  ASSERT_TRUE(writer.Ok());
  // The four values are the event, its UID, its first date and the stamp in seconds since 1970
  // that becomes DTSTAMP.
  EXPECT_TRUE(writer.Add({EventOn(20300110, "9:30 Dentist").At(930), "u1", 20300110, 0}));
  EXPECT_TRUE(writer.Add({EventOn(20300111, "Holiday"), "u2", 20300111, 0}));
  const std::string text = writer.Text();
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"), std::string::npos) << text;
  EXPECT_EQ(VeventLines(text, {"DTSTART"}),
            (std::vector<std::vector<std::string>>{{"DTSTART;TZID=Europe/Berlin:20300110T093000"},
                                                   {"DTSTART;VALUE=DATE:20300111"}}));
  // Read back in the same zone, the time is the same.
  const CalendarRead read = Read(text);
  ASSERT_EQ(read.Events.size(), 2u);
  EXPECT_EQ(read.Events[0].Record.Time, 930);
  EXPECT_EQ(read.Events[0].Refusal, "");
  EXPECT_FALSE(CalendarWriter(year_types_, "Nowhere/Land").Ok());
}

TEST_F(ExchangeTest, TheSameEventGivesTheSameText) {
  const EventRecord event = EventOn(20300112, "Five days").Repeats('5').Notice(2);
  const std::string first = Export(event, 20300112);
  EXPECT_EQ(Export(event, 20300112), first);
  // The event moved on by the start-up, with its notice given: the same text.
  EventRecord moved = event;
  // January 12 is a Saturday, so the text holds that date alone and the series from Monday the
  // 14th. The moved record stands on the 21st, and its 32 is 2 days of notice plus the mark of 30.
  // Export still gets the 12th as the first date, and neither change may show in the text.
  moved.Date = 20300121;
  moved.NotifyDays = 32;
  EXPECT_EQ(Export(moved, 20300112), first);
}

// The properties that events of one calendar may share are each event's own.
TEST_F(ExchangeTest, EventsOfOneCalendarKeepTheirOwnStampCategoryAndNotice) {
  CalendarWriter writer(year_types_);
  // The stamps 0 and 86400 are January 1 and 2, 1970. The first and third events agree in all
  // three properties; the fourth shares stamp and category with the second but has no notice, so
  // an alarm carried over from another event would show as an extra ACTION or TRIGGER.
  ASSERT_TRUE(writer.Add({EventOn(20300110, "One").Category("HOL").Notice(3), "u1", 20300110, 0}));
  ASSERT_TRUE(
      writer.Add({EventOn(20300111, "Two").Category("MSC").Notice(5), "u2", 20300111, 86400}));
  ASSERT_TRUE(
      writer.Add({EventOn(20300112, "Three").Category("HOL").Notice(3), "u3", 20300112, 0}));
  ASSERT_TRUE(writer.Add({EventOn(20300113, "Four").Category("MSC"), "u4", 20300113, 86400}));
  EXPECT_EQ(VeventLines(writer.Text(), {"DTSTAMP", "CATEGORIES", "ACTION", "TRIGGER"}),
            (std::vector<std::vector<std::string>>{
                {"DTSTAMP:19700101T000000Z", "CATEGORIES:HOL", "ACTION:DISPLAY", "TRIGGER:-P3D"},
                {"DTSTAMP:19700102T000000Z", "CATEGORIES:MSC", "ACTION:DISPLAY", "TRIGGER:-P5D"},
                {"DTSTAMP:19700101T000000Z", "CATEGORIES:HOL", "ACTION:DISPLAY", "TRIGGER:-P3D"},
                {"DTSTAMP:19700102T000000Z", "CATEGORIES:MSC"}}));
}

TEST_F(ExchangeTest, AStartThatIsNoDateIsNotWritten) {
  CalendarWriter writer(year_types_);
  // Month 13 and day 45 make no date. Add answers false and leaves the calendar without any
  // VEVENT.
  EXPECT_FALSE(writer.Add({EventOn(19891345, "Odd"), "u1", 19891345, 0}));
  EXPECT_TRUE(VeventLines(writer.Text(), {"UID"}).empty());
}

// Every byte of code page 437 but 00h (a blank on the screen) comes back as it went.
TEST_F(ExchangeTest, EveryCodePage437ByteComesBack) {
  for (int b = 1; b < 256; ++b) {
    // The byte stands between two letters, so that a blank (20h) cannot be taken for the padding
    // at the end.
    std::string text = "A";
    text.push_back(static_cast<char>(b));
    text += "Z";
    const std::string ics = Export(EventOn(20300110, text), 20300110);
    const CalendarRead read = Read(ics);
    ASSERT_EQ(read.Events.size(), 1u) << b;
    ASSERT_EQ(read.Events[0].Refusal, "") << b;
    std::string expected = text;
    expected.resize(50, ' ');
    EXPECT_EQ(read.Events[0].Record.Description.Text(), expected) << "byte " << b;
    EXPECT_TRUE(read.Events[0].Changes.empty()) << b;
  }
  // The length is given because the literal alone would end at its zero byte.
  const CalendarRead zero = Read(Export(EventOn(20300110, std::string("A\0Z", 3)), 20300110));
  ASSERT_EQ(zero.Events.size(), 1u);
  EXPECT_EQ(zero.Events[0].Record.Description.Text().substr(0, 3), "A Z");
}

TEST_F(ExchangeTest, EscapedAndFoldedText) {
  // 46 characters of box drawing (three bytes each in UTF-8) and the characters iCalendar escapes.
  std::string description(46, '\xCD');
  // The 46 characters take 138 bytes; with "SUMMARY:" (8) and three escaped characters (6) that
  // makes 152, which needs at least two folds.
  description += ",;\\";
  const std::string text = Export(EventOn(20300110, description), 20300110);
  std::size_t at = 0;
  // Walks the physical lines. Each one, the last included, must end in CRLF and have at most 75
  // bytes before it.
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 75u) << text.substr(at, end - at);
    at = end + 2;
  }
  // The search runs on the folded text, so it succeeds only if no fold falls between the three
  // escapes; a description of another length could move one there.
  EXPECT_NE(text.find("\\,\\;\\\\"), std::string::npos) << text;
  const CalendarRead read = Read(text);
  ASSERT_EQ(read.Events.size(), 1u);
  std::string expected = description;
  expected.resize(50, ' ');
  EXPECT_EQ(read.Events[0].Record.Description.Text(), expected);
}

}  // namespace
}  // namespace vrn::exchange_test

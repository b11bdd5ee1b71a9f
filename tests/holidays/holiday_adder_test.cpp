/*
 * Runs the holiday adder on a simulated PC whose clock, drives and screen belong to the test. A
 * test writes an event file as raw bytes, calls RunAdder with one of two tables of holidays, and
 * then compares the file, the printed lines, the exit code and the time spent in pauses. The
 * fixed-date table gives yearly events placed in the coming twelve months; the 1990 table gives
 * one-time events, and only those still ahead. Other tests cover files that are missing, damaged,
 * locked or read-only, where the event file must stay as it was.
 */
#include "holidays/holiday_adder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "core/store.h"
#include "platform/cp437.h"
#include "testkit/case_names.h"
#include "testkit/event_builder.h"
#include "testkit/faults.h"
#include "testkit/test_pc.h"

namespace vrn {
namespace {

using testkit::PcOptions;
using testkit::TestPc;

// The event file in C:\VRN, which the adder uses when the directory it starts in has none of its
// own.
constexpr std::string_view kDat = "C:\\VRN\\VRN.DAT";

// Sets the clock to nine in the morning of the given day. The date decides the year of each
// holiday and which ones are past.
PcOptions On(int year, int month, int day) {
  PcOptions options;
  options.now = {year, month, day, 9, 0, 0, 0};
  return options;
}

using testkit::EventOn;

std::string Bytes(const std::vector<std::uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

void WriteTable(TestPc& pc, const EventTable& table) {
  pc.WriteFile(kDat, Bytes(table.Encode()));
}

EventTable ReadTable(TestPc& pc) {
  const std::string bytes = pc.ReadFile(kDat);
  // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void. With a
  // wrong size the test has failed already, and the empty table keeps DecodeFrom from bytes that
  // do not fit.
  EXPECT_EQ(bytes.size(), EventTable::kSize);
  EventTable table;
  if (bytes.size() == EventTable::kSize) {
    table.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  return table;
}

// Every line the program printed, those scrolled off the screen first, trailing blanks removed.
std::vector<std::string> Lines(TestPc& pc) {
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::vector<std::string> lines;
  for (const std::string& row : pc.io().scrolled_rows()) {
    std::string chars;
    // A row holds two bytes per screen cell and the character comes first, so every second byte is
    // taken.
    for (std::size_t i = 0; i < row.size(); i += 2) chars.push_back(row[i]);
    lines.push_back(trim(platform::Cp437ToUtf8(chars)));
  }
  // Screen rows count from 1. The empty rows below the last text are dropped afterwards, so the
  // size of the list is the number of lines printed; empty rows between lines would stay.
  for (int r = 1; r <= 25; ++r) lines.push_back(trim(pc.Row(r)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Gives the halt code if the program stopped with a runtime error, such as 150 or 162, and
// otherwise what RunHolidayAdder returned. The start value -1 shows a run that ended without
// either.
int RunAdder(TestPc& pc, const HolidayTable& table) {
  int code = -1;
  const int halt = pc.Run([&] { code = RunHolidayAdder(pc.machine(), table); });
  return halt != 0 ? halt : code;
}

// Fills the name with blanks up to the width, as descriptions are stored; a name longer than the
// width would be cut.
std::string Padded(std::string_view name, std::size_t width = 50) {
  std::string s(name);
  s.resize(width, ' ');
  return s;
}

// Finds the first event whose description begins with the name, so the padding need not be given.
// The pointer leads into the table and is good only as long as the table lives; null means not
// found.
const EventRecord* Find(const EventTable& table, std::string_view name) {
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).Description.Text().starts_with(name)) return &table.Slot(i);
  }
  return nullptr;
}

TEST(HolidayAdder, FixedDateRecordsAreWrittenByteExact) {
  TestPc pc(On(1990, 1, 8));
  // A table whose unused bytes are not zero: the header's reserved bytes and the slots above
  // the new count must come back as they were; the new records are clean.
  EventTable fixture;
  // Values other than the defaults, so that a header written anew instead of kept would differ.
  fixture.FirstShown = 7;
  fixture.RepeatDisplay = 1;
  for (std::size_t i = 0; i < fixture.Reserved.size(); ++i) fixture.Reserved[i] = 0xA0 + i;
  std::vector<std::uint8_t> image = fixture.Encode();
  // Fills all the slots with EEh. The count is still 0, so these bytes belong to no event, and
  // those above the new count must survive.
  for (std::size_t i = EventTable::kHeaderSize; i < image.size(); ++i) image[i] = 0xEE;
  pc.WriteFile(kDat, Bytes(image));

  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);

  const std::string after = pc.ReadFile(kDat);
  ASSERT_EQ(after.size(), EventTable::kSize);
  std::string header = Bytes(image).substr(0, 16);
  // The count stands first in the header, low byte first. It goes from 0 to 24, so a single byte
  // of the header changes.
  header[0] = 24;
  EXPECT_EQ(after.substr(0, 16), header);

  auto le32 = [](std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  // Builds the 63 bytes expected of a slot: the length byte and 50 characters of description (51),
  // the category with its length byte (4), the repetition code (1), the date (4), the days of
  // notice (1) and the time (2). The length byte holds the width, not the length of the bare name:
  // a width of 49 leaves the last of the 50 characters zero.
  auto record = [&](std::string_view name, std::size_t width, std::int32_t date) {
    std::string r;
    r.push_back(static_cast<char>(width));
    r += Padded(name, width);
    r.resize(51, '\0');
    r += std::string("\x03HOL", 4);
    r.push_back('A');
    r += le32(date);
    r.push_back(10);
    r += std::string("\x0F\x27", 2);  // 9999
    return r;
  };
  // Slots count from 1 and follow the 16 bytes of the header, so slot 24 starts at 16 + 23 * 63 =
  // 1465.
  auto slot = [&](int i) { return after.substr(16 + static_cast<std::size_t>(i - 1) * 63, 63); };
  // New Year's Day has passed on January 8 and goes to next year; Dr. King's birthday is ahead.
  EXPECT_EQ(slot(1), record("New Year's Day", 50, 19910101));
  EXPECT_EQ(slot(2), record("Dr. Martin Luther King Jr.'s birthday", 50, 19900115));
  EXPECT_EQ(slot(8), record("April Fools' Day", 49, 19900401));
  EXPECT_EQ(slot(16), record("Hiroshima Day", 50, 19900906));
  EXPECT_EQ(slot(17), record("Labor Day", 50, 19900903));
  EXPECT_EQ(slot(24), record("New Year's Eve", 50, 19901231));
  for (int i = 25; i <= EventTable::kMaxEvents; ++i) {
    ASSERT_EQ(slot(i), std::string(63, '\xEE')) << "slot " << i;
  }
}

TEST(HolidayAdder, PrintsOneLinePerRowWithItsPauseOnAScreen) {
  // Into a pipe or a file nobody reads the lines as they come: they go without the pause.
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain);
    PcOptions options = On(1990, 1, 8);
    options.plain = plain;
    TestPc pc(options);
    WriteTable(pc, EventTable{});
    EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
    const std::vector<std::string> lines = Lines(pc);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], "Adding ... New Year's Day");
    EXPECT_EQ(lines[21], "Adding ... Winter Solstice, shortest day of the year");
    // On a screen each of the 24 rows is followed by 400 ms, 9600 in all.
    EXPECT_EQ(pc.io().Millis(), plain ? 0 : 24 * 400);
  }
}

TEST(HolidayAdder, SecondRunFindsEveryRowAndChangesNothing) {
  TestPc pc(On(1990, 1, 8));
  WriteTable(pc, EventTable{});
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  const std::string first = pc.ReadFile(kDat);

  // The second run is a day later, but no holiday falls on January 9, so nothing moves to another
  // year. The file must stay the same to the byte, and a duplicate has the same pause as an added
  // row.
  TestPc again(On(1990, 1, 9));
  again.WriteFile(kDat, first);
  EXPECT_EQ(RunAdder(again, FixedDateHolidays()), 0);
  EXPECT_EQ(again.ReadFile(kDat), first);
  const std::vector<std::string> lines = Lines(again);
  ASSERT_EQ(lines.size(), 24u);
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("Duplicate, not adding "));
  EXPECT_EQ(lines[14], "Duplicate, not adding Independence Day");
  EXPECT_EQ(again.io().Millis(), 24 * 400);
}

struct YearCase {
  int year, month, day;
  std::string_view name;
  PackedDate expected;
};

class FixedDateYear : public testing::TestWithParam<YearCase> {};

// Adds all 24 rows on the given day and looks at one of them. The table is empty at first, so none
// can be refused as a duplicate.
TEST_P(FixedDateYear, ComingTwelveMonths) {
  const YearCase& c = GetParam();
  TestPc pc(On(c.year, c.month, c.day));
  WriteTable(pc, EventTable{});
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  const EventTable table = ReadTable(pc);
  ASSERT_EQ(table.Count, 24);
  const EventRecord* r = Find(table, c.name);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Date, c.expected);
  EXPECT_EQ(r->Repetition, RepetitionCode::kAnnual);
}

// A date counts as past from the day itself: on July 4 Independence Day goes to 1991, on July 3 it
// is still 1990.
INSTANTIATE_TEST_SUITE_P(
    Rows, FixedDateYear,
    testing::Values(
        // On December 31 every row, New Year's Eve included, lands in the next year.
        YearCase{1990, 12, 31, "New Year's Eve", 19911231},
        YearCase{1990, 12, 31, "Christmas Day", 19911225},
        YearCase{1990, 12, 31, "New Year's Day", 19910101},
        // A holiday that falls today is added for next year; tomorrow's stays in this year.
        YearCase{1990, 7, 4, "Independence Day", 19910704},
        YearCase{1990, 7, 3, "Independence Day", 19900704},
        YearCase{1990, 7, 4, "Hiroshima Day", 19900906}, YearCase{1990, 7, 4, "Flag Day", 19910614},
        // Same month, earlier day: next year.
        YearCase{1996, 2, 13, "Lincoln's birthday", 19970212},
        YearCase{1996, 2, 13, "Valentine's Day", 19960214}),
    [](const auto& test) {
      // Test names must be unique. Independence Day stands in two cases and December 31, 1990 in
      // three, so neither the name nor the date would do alone.
      return std::to_string(test.param.year) + "_" + std::to_string(test.param.month) + "_" +
             std::to_string(test.param.day) + "_" + testkit::CaseName(test.param.name);
    });

TEST(HolidayAdder, NoDateBeyondTheCalendarIsWritten) {
  // On July 4 the fifteenth row, Independence Day, already belongs to the next year. So rows 1 to
  // 15 would need 2051 and are refused, which leaves 24 - 15 = 9. Each refusal still prints its
  // line.
  TestPc pc(On(2050, 7, 4));
  WriteTable(pc, EventTable{});
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  const EventTable table = ReadTable(pc);
  // The nine rows after July 4 fit into 2050; the others would need 2051.
  ASSERT_EQ(table.Count, 9);
  for (int i = 1; i <= table.Count; ++i) {
    EXPECT_FALSE(EventIsInvalid(table.Slot(i)));
    EXPECT_EQ(table.Slot(i).Date / 10000, 2050);
  }
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Date after 2050, not adding New Year's Day");
  EXPECT_EQ(lines[14], "Date after 2050, not adding Independence Day");
  EXPECT_EQ(lines[15], "Adding ... Hiroshima Day");
}

TEST(HolidayAdder, NoDateBeforeTheCalendarIsWritten) {
  // A machine whose clock was never set (DOS starts in 1980).
  TestPc pc(On(1980, 1, 1));
  WriteTable(pc, EventTable{});
  // The rows fall in 1980 or 1981, both before 1989. All are refused, yet the exit code is 0.
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(ReadTable(pc).Count, 0);
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[1], "Date before 1989, not adding Dr. Martin Luther King Jr.'s birthday");
}

TEST(HolidayAdder, UserDescriptionMatchesOnlyWithTheSameLength) {
  TestPc pc(On(1990, 1, 8));
  EventTable fixture;
  // Typed in the main program, descriptions are padded to 50: the user's "April Fools' Day"
  // does not stop the 49-character holiday, the user's "Christmas Day" does.
  fixture.Count = 2;
  fixture.Slot(1) = EventOn(19900401, "April Fools' Day").Notice(5);
  fixture.Slot(2) = EventOn(19901225, "Christmas Day").Notice(5);
  WriteTable(pc, fixture);
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  const EventTable table = ReadTable(pc);
  // Of the 24 rows only Christmas Day is a duplicate, so 23 come behind the two events of the
  // user, which keep their slots and their 5 days of notice.
  EXPECT_EQ(table.Count, 2 + 23);
  EXPECT_EQ(table.Slot(1), fixture.Slot(1));
  EXPECT_EQ(table.Slot(2), fixture.Slot(2));
  const std::vector<std::string> lines = Lines(pc);
  EXPECT_EQ(lines[7], "Adding ... April Fools' Day");
  EXPECT_EQ(lines[22], "Duplicate, not adding Christmas Day");
}

TEST(Holidays1990, AddsOnlyTheRowsStillAhead) {
  // On Good Friday 1990 the first six rows, Good Friday itself among them, are past.
  TestPc pc(On(1990, 4, 13));
  WriteTable(pc, EventTable{});
  // A row that falls today counts as past here too: 20 rows less 6 leaves 14. Past rows print
  // nothing and have no pause, hence 14 lines and 14 * 400 ms.
  ASSERT_EQ(RunAdder(pc, Holidays1990()), 0);
  const EventTable table = ReadTable(pc);
  ASSERT_EQ(table.Count, 14);
  EXPECT_EQ(table.Slot(1).Description.Text(), Padded("Easter Sunday"));
  EXPECT_EQ(table.Slot(1).Date, 19900415);
  EXPECT_EQ(table.Slot(1).Repetition, RepetitionCode::kNone);
  EXPECT_EQ(table.Slot(1).CategoryCode.Text(), "HOL");
  EXPECT_EQ(table.Slot(1).NotifyDays, 10);
  EXPECT_EQ(table.Slot(1).Time, kNoTime);
  // The rows keep their order, Election Day (October 6) behind Columbus Day (October 8).
  EXPECT_EQ(table.Slot(10).Date, 19901008);
  EXPECT_EQ(table.Slot(11).Description.Text(), Padded("Election Day"));
  EXPECT_EQ(table.Slot(11).Date, 19901006);
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Adding ... Easter Sunday");
  EXPECT_EQ(pc.io().Millis(), 14 * 400);
}

TEST(Holidays1990, BeforeTheYearAddsEveryRow) {
  TestPc pc(On(1989, 12, 30));
  WriteTable(pc, EventTable{});
  ASSERT_EQ(RunAdder(pc, Holidays1990()), 0);
  const EventTable table = ReadTable(pc);
  // No row of 1990 is past on this day, so this is the full size of the table.
  ASSERT_EQ(table.Count, 20);
  EXPECT_EQ(table.Slot(3).Date, 19900302);  // the First Day of Spring
  EXPECT_EQ(table.Slot(20).Date, 19901221);
}

TEST(Holidays1990, LaterYearsReportTheDuplicatesAndThatNothingIsLeft) {
  // February 18 lies before the first row's month and day: in 1991 it is still past.
  for (const PcOptions& when : {On(1991, 2, 18), On(1991, 12, 10), On(2024, 1, 1)}) {
    TestPc pc(when);
    EventTable fixture;
    fixture.Count = 1;
    // Good Friday is past on each of the three days and still reported as a duplicate, so the
    // search for duplicates comes before the look at the date. The other 19 rows are skipped in
    // silence, and one closing line speaks for them.
    fixture.Slot(1) = EventOn(19900413, "Good Friday").Notice(5);
    WriteTable(pc, fixture);
    ASSERT_EQ(RunAdder(pc, Holidays1990()), 0);
    EXPECT_EQ(ReadTable(pc).Count, 1);
    EXPECT_EQ(Lines(pc), (std::vector<std::string>{"Duplicate, not adding Good Friday",
                                                   "The holidays of 1990 are past: none added."}));
  }
}

TEST(Holidays1990, OneLineSaysSoWhenEveryRowStillMissingIsPast) {
  struct Case {
    const char* name;
    PcOptions when;
    int present;  // the first rows of the table already in the file
    bool said;
  };
  // The closing line needs two things: at least one row missing from the file, and no missing row
  // still ahead. With all 20 rows present nothing is missing, so it is not printed even in 2027.
  const std::vector<Case> cases = {
      {"a later year, nothing there", On(2027, 1, 1), 0, true},
      {"the last day of 1990", On(1990, 12, 31), 0, true},
      {"one row still ahead", On(1990, 12, 15), 0, false},
      {"every row there already", On(2027, 1, 1), 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPc pc(c.when);
    EventTable fixture;
    for (const HolidayRow& row : Holidays1990().Rows.first(static_cast<std::size_t>(c.present))) {
      // The date 19900101 is not that of the holidays, yet these events must count as present:
      // duplicates go by the description. The count is raised first because slots start at 1.
      fixture.Slot(++fixture.Count) = EventOn(19900101, HolidayDescription(row)).Notice(5);
    }
    WriteTable(pc, fixture);
    ASSERT_EQ(RunAdder(pc, Holidays1990()), 0);
    const std::vector<std::string> lines = Lines(pc);
    const bool said =
        !lines.empty() && lines.back() == "The holidays of 1990 are past: none added.";
    EXPECT_EQ(said, c.said);
    if (c.said) {
      // One duplicate line for each row already there, and the closing line.
      EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.present) + 1);
    }
  }
}

TEST(HolidayAdder, FullTableIsNeverAppendedPast) {
  TestPc pc(On(1990, 1, 8));
  EventTable fixture;
  // Leaves one of the 725 slots free. New Year's Day takes it, and the rows after it find the
  // table full. Groundhog Day is reported as a duplicate all the same, so that check comes before
  // the one for room.
  fixture.Count = 724;
  fixture.Slot(1) = EventOn(19900202, "Groundhog Day").Notice(5);
  for (int i = 2; i <= 724; ++i)
    fixture.Slot(i) = EventOn(19900301, "Meeting").Notice(5).Unpadded();
  WriteTable(pc, fixture);
  ASSERT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  const EventTable table = ReadTable(pc);
  EXPECT_EQ(table.Count, 725);
  EXPECT_EQ(table.Slot(725).Description.Text(), Padded("New Year's Day"));
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Adding ... New Year's Day");
  EXPECT_EQ(lines[1], "Calendar is full, not adding Dr. Martin Luther King Jr.'s birthday");
  EXPECT_EQ(lines[2], "Duplicate, not adding Groundhog Day");
  EXPECT_EQ(lines[23], "Calendar is full, not adding New Year's Eve");
}

TEST(HolidayAdder, MissingFile) {
  TestPc pc(On(1990, 1, 8));
  // A missing file is no error for the exit code, and the adder must not create one.
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(Lines(pc), std::vector<std::string>{"Cannot find file VRN.DAT to add the events to."});
  EXPECT_FALSE(pc.Exists(kDat));
}

TEST(HolidayAdder, FileInMixedCaseIsTheEventFile) {
  TestPc pc(On(1990, 1, 8));
  const std::string image = Bytes(EventTable{}.Encode());
  {
    // Written through the host's file system, so that the name on the disk keeps its mixed case.
    // The block closes the stream, and so flushes it, before the adder opens the file.
    std::ofstream out(pc.Drive('C') / "VRN" / "Vrn.Dat", std::ios::binary);
    out << image;
  }
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(ReadTable(pc).Count, 24);
}

// The image is a function and not a string, so that it is built when its test runs and not while
// the table of cases is set up.
struct DamagedCase {
  std::string_view what;
  std::function<std::string()> image;
};

class DamagedFile : public testing::TestWithParam<DamagedCase> {};

// A damaged file gets one line and exit code 0. The bytes are compared whole, so not even a repair
// of the file would pass.
TEST_P(DamagedFile, IsRefusedAndLeftAlone) {
  TestPc pc(On(1990, 1, 8));
  const std::string bytes = GetParam().image();
  pc.WriteFile(kDat, bytes);
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(Lines(pc), std::vector<std::string>{"Vrn.Dat is incompatible!  Program halting."});
  EXPECT_EQ(pc.ReadFile(kDat), bytes);
}

// Gives a file with this count and valid events in as many slots as exist. For 726 it fills 725
// and for -1 none, so the count is the one thing wrong.
std::string WithCount(std::int16_t count) {
  EventTable t;
  t.Count = count;
  for (int i = 1; i <= std::min<int>(count, 725); ++i)
    t.Slot(i) = EventOn(19900301, "x").Notice(5).Unpadded();
  return Bytes(t.Encode());
}

// Puts the record behind a valid one, so that a check of the first event alone would miss the
// damage.
std::string WithRecord(const EventRecord& r) {
  EventTable t;
  t.Count = 2;
  t.Slot(1) = EventOn(19900301, "fine").Notice(5).Unpadded();
  t.Slot(2) = r;
  return Bytes(t.Encode());
}

// Starts from a valid event and changes it, so that the altered field is the only reason to refuse
// it.
EventRecord Altered(std::function<void(EventRecord&)> change) {
  EventRecord r = EventOn(19900301, "party").Notice(5).Unpadded();
  change(r);
  return r;
}

// The values lie just beyond their limits: a size one byte off either way, a count one above 725
// or one below 0, the day before January 1, 1989, and a time whose minutes are 60.
INSTANTIATE_TEST_SUITE_P(
    Images, DamagedFile,
    testing::Values(
        DamagedCase{"empty", [] { return std::string(); }},
        DamagedCase{"one byte short", [] { return WithCount(0).substr(0, EventTable::kSize - 1); }},
        DamagedCase{"one byte long", [] { return WithCount(0) + "x"; }},
        DamagedCase{"negative count", [] { return WithCount(-1); }},
        DamagedCase{"count 726", [] { return WithCount(726); }},
        DamagedCase{"date before 1989",
                    [] { return WithRecord(Altered([](EventRecord& r) { r.Date = 19881231; })); }},
        DamagedCase{"time 2360",
                    [] { return WithRecord(Altered([](EventRecord& r) { r.Time = 2360; })); }}),
    [](const testing::TestParamInfo<DamagedCase>& test) {
      // Test names may hold only letters, digits and underscores, so blanks are replaced. The cast
      // is needed because isalnum is undefined for negative char values.
      std::string name;
      for (char c : test.param.what)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
      return name;
    });

TEST(HolidayAdder, DirectoryInUseWritesNothing) {
  TestPc pc(On(1990, 1, 8));
  WriteTable(pc, EventTable{});
  const std::string before = pc.ReadFile(kDat);
  // The lock is held by this object and lasts until the reset below.
  platform::Dos::LockResult other = pc.dos().LockDirectory("C:\\VRN");
  ASSERT_TRUE(other.lock);
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), kExitInUse);
  EXPECT_EQ(Lines(pc),
            std::vector<std::string>{"VRN.DAT is in use by another program.  Program halting!"});
  EXPECT_EQ(pc.ReadFile(kDat), before);
  other.lock.reset();
  // Once the other program is done the adder runs.
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(ReadTable(pc).Count, 24);
}

// Without a terminal the line that says why nothing was done goes to standard error too, and a
// script can tell a directory in use from its exit code.
TEST(HolidayAdder, RefusalsReachStandardErrorWithoutATerminal) {
  struct Case {
    const char* name;
    bool file;
    bool locked;
    std::string line;
    int code;
  };
  // Exit code 75 sets a directory in use apart from the other two, which end with 0. The first
  // case has a valid file, so that the lock is the only reason to stop.
  const std::vector<Case> cases = {
      {"in use", true, true, "VRN.DAT is in use by another program.  Program halting!", 75},
      {"missing", false, false, "Cannot find file VRN.DAT to add the events to.", 0},
      {"damaged", true, false, "Vrn.Dat is incompatible!  Program halting.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcOptions options = On(1990, 1, 8);
    options.plain = true;
    TestPc pc(options);
    if (c.file) pc.WriteFile(kDat, c.locked ? Bytes(EventTable{}.Encode()) : "short");
    // Declared outside the condition, so that the lock is still held while the adder runs.
    platform::Dos::LockResult other;
    if (c.locked) other = pc.dos().LockDirectory("C:\\VRN");
    EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), c.code);
    EXPECT_EQ(pc.io().PlainStdout(), c.line + "\n");
    EXPECT_EQ(pc.io().PlainStderr(), c.line + "\n");
  }
}

TEST(HolidayAdder, AddsToTheEventFileOfTheDataDirectory) {
  struct Case {
    const char* start;
    bool start_has_file;
    const char* added_to;
  };
  // A start directory with its own VRN.DAT wins; without one the adder goes to C:\VRN.
  const std::vector<Case> cases = {
      {"D:\\", false, "C:\\VRN\\VRN.DAT"},
      {"D:\\DATA", true, "D:\\DATA\\VRN.DAT"},
      {"C:\\VRN", true, "C:\\VRN\\VRN.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    PcOptions options = On(1990, 1, 8);
    options.start_dir = c.start;
    TestPc pc(options);
    WriteTable(pc, EventTable{});
    if (c.start_has_file)
      pc.WriteFile(std::string(c.start) + "\\VRN.DAT", Bytes(EventTable{}.Encode()));
    EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
    // Looks at both files that may exist: the one that should have been added to must hold 24
    // events, the other still 0. Where the adder starts in C:\VRN both names are the same file,
    // which is then checked twice.
    for (const std::string& file : {std::string(kDat), std::string(c.start) + "\\VRN.DAT"}) {
      if (!pc.Exists(file)) continue;
      EventTable table;
      const std::string bytes = pc.ReadFile(file);
      ASSERT_EQ(bytes.size(), EventTable::kSize) << file;
      table.DecodeFrom(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      EXPECT_EQ(table.Count, file == c.added_to ? 24 : 0) << file;
    }
  }
}

TEST(HolidayAdder, ALockThatCannotBeTakenStopsItBeforeAnythingIsWritten) {
  TestPc pc(On(1990, 1, 8));
  WriteTable(pc, EventTable{});
  const std::string before = pc.ReadFile(kDat);
  {
    // Makes taking the lock fail with error 162. The program must halt with that code before it
    // has opened the event file even once.
    testkit::Faults faults(pc.dos(), {{platform::DosCall::kLock, "VRN", 0, 162}});
    EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 162);
    EXPECT_EQ(faults.Calls(platform::DosCall::kOpen, kDat), 0);
  }
  EXPECT_EQ(pc.ReadFile(kDat), before);
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_FALSE(lines.empty());
  // Compares the 18 characters up to the colon, so the wording behind the number is left open.
  EXPECT_EQ(lines.back().substr(0, 18), "Runtime error 162:");
}

TEST(HolidayAdder, ASaveTheDiskDidNotConfirmIsSaidButNotFailed) {
  TestPc pc(On(1990, 1, 8));
  WriteTable(pc, EventTable{});
  // Makes the directory sync fail after the save. The new events are in the file by then, so the
  // adder warns in its last line and still returns 0.
  testkit::Faults faults(pc.dos(), {{platform::DosCall::kDirSync, std::string(kDat), 0}});
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 0);
  EXPECT_EQ(ReadTable(pc).Count, 24);
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "VRN.DAT was saved, but the disk did not confirm it.");
}

TEST(HolidayAdder, FileThatCannotBeWrittenIsKeptAndReported) {
  TestPc pc(On(1990, 1, 8));
  WriteTable(pc, EventTable{});
  const std::string before = pc.ReadFile(kDat);
  ASSERT_EQ(pc.dos().SetAttr(kDat, platform::attr::kReadOnly), 0);
  // The read-only attribute makes the save fail with error 150. The old content must still be
  // whole, and the error is the last line printed.
  EXPECT_EQ(RunAdder(pc, FixedDateHolidays()), 150);
  EXPECT_EQ(pc.ReadFile(kDat), before);
  const std::vector<std::string> lines = Lines(pc);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Runtime error 150: Disk is write-protected.");
}

}  // namespace
}  // namespace vrn

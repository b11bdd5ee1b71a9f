/*
 * Checks the event table from its bytes up: length-prefixed strings, the fixed image it is stored
 * as, the validity rules, sorting, deleting, the limit of events on one date, and the reading of a
 * time from a description. Events sit in slots counted from 1, and Count tells how many are in
 * use, while the slots above it keep their old bytes. Those leftovers are part of the image, so
 * the layout tests compare whole images and not just the visible fields. Tables are built here by
 * raising Count and filling the slot it then names, which leaves them unsorted until SortEvents is
 * called.
 */
#include "core/event_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "testkit/event_builder.h"

namespace vrn {
namespace {

using testkit::EventOn;

// Count is raised before the slot is taken, because slots start at 1: the first event goes to
// Slot(1) and Count ends as the number of events. The order given is kept, so tests can hand in
// unsorted tables.
std::unique_ptr<EventTable> MakeTable(const std::vector<EventRecord>& events) {
  auto table = std::make_unique<EventTable>();
  for (const auto& e : events) table->Slot(++table->Count) = e;
  return table;
}

// Reads only the slots in use, and only the text up to each length, so leftovers behind a text or
// above Count do not show.
std::vector<std::string> Descriptions(const EventTable& table) {
  std::vector<std::string> out;
  for (int i = 1; i <= table.Count; ++i) out.push_back(table.Slot(i).Description.Text());
  return out;
}

// Writes the low byte first, as the image stores its numbers: 0xFFFE becomes FE FF.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = v & 0xFF;
  bytes[at + 1] = v >> 8;
}

// The lowest byte comes first here too: 19900315 is 0x012FA79B and is stored as 9B A7 2F 01.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (v >> (8 * i)) & 0xFF;
}

// ---- PString ----

TEST(PString, KeepsTheBytesBehindTheLength) {
  PString<5> s;
  EXPECT_EQ(s.length, 0);
  EXPECT_EQ(s.chars, (std::array<char, 5>{}));  // a new string is all zero
  s.Assign("ABCDE");
  // A shorter text overwrites only its own characters. The raw array therefore still shows CDE
  // behind xy, which Text() hides because it stops at the length.
  s.Assign("xy");
  EXPECT_EQ(s.Text(), "xy");
  EXPECT_EQ(std::string(s.chars.data(), 5), "xyCDE");
  s.Assign("1234567");  // cut to the capacity
  EXPECT_EQ(s.Text(), "12345");
  EXPECT_EQ(s.length, 5);
}

TEST(PString, ALengthAboveTheCapacityReadsOnlyTheCapacity) {
  const std::vector<std::uint8_t> image = {200, 'a', 'b', 'c'};
  PString<3> s;
  s.DecodeFrom(image);
  // The length byte is kept as read, although it exceeds the capacity of 3, since correcting it
  // would change the bytes written back. Only reading the text is limited.
  EXPECT_EQ(s.length, 200);
  EXPECT_EQ(s.Text(), "abc");
  std::vector<std::uint8_t> back(4);
  s.EncodeTo(back);
  EXPECT_EQ(back, image);
}

TEST(PString, ComparesTextsByteWiseWithAPrefixFirst) {
  const auto a = MakePString<10>("abc");
  EXPECT_LT(a.CompareText(MakePString<10>("abd")), 0);
  EXPECT_LT(a.CompareText(MakePString<10>("abcd")), 0);
  EXPECT_GT(a.CompareText(MakePString<10>("ab")), 0);
  // Bytes must be compared as unsigned: as a signed char, 0x80 would be -128 and sort before the
  // letters.
  EXPECT_LT(a.CompareText(MakePString<10>("\x80")), 0);  // bytes above 7Fh sort last
  // The longer text is assigned first so that XYZ stays behind abc, where the other string has
  // zeros. The texts are then equal while the objects are not.
  auto b = MakePString<10>("abcXYZ");
  b.Assign("abc");
  EXPECT_EQ(a.CompareText(b), 0);
  EXPECT_TRUE(a.SameText(b));
  EXPECT_FALSE(a == b);  // the bytes behind the text differ
}

// ---- Byte layout ----

TEST(EventTableLayout, AHandBuiltImageDecodesAndEncodesBackByteExact) {
  // The image is a header of 16 bytes followed by 725 slots of 63 bytes, 16 + 725 * 63 = 45691.
  // Within a slot the description takes bytes 0 to 50 with its length first, the category 51 to
  // 54, the repetition 55, the date 56 to 59, the notify days 60 and the time 61 and 62.
  std::vector<std::uint8_t> image(EventTable::kSize, 0);
  ASSERT_EQ(image.size(), 45691u);
  Put16(image, 0, 2);                                                           // Count
  Put16(image, 2, 0xFFFE);                                                      // FirstShown = -2
  for (int i = 4; i < 14; ++i) image[i] = static_cast<std::uint8_t>(0xA0 + i);  // reserved
  Put16(image, 14, 1);                                                          // RepeatDisplay
  // Slot 1: "Dentist" with old bytes behind its length.
  std::size_t s1 = 16;
  // The length of 7 ends the text after Dentist, though ten more characters follow. They must come
  // back when the table is encoded.
  image[s1] = 7;
  std::memcpy(&image[s1 + 1], "Dentist at noonXX", 17);
  image[s1 + 51] = 3;
  std::memcpy(&image[s1 + 52], "MSC", 3);
  image[s1 + 55] = 'W';
  Put32(image, s1 + 56, 19900315);
  image[s1 + 60] = 33;
  Put16(image, s1 + 61, 1430);
  // Slot 2.
  std::size_t s2 = 16 + 63;
  image[s2] = 50;
  std::memset(&image[s2 + 1], 'x', 50);
  // The length covers two of the three characters, so the text reads as a blank and an A, with the
  // Z kept only as a leftover byte.
  image[s2 + 51] = 2;
  std::memcpy(&image[s2 + 52], " AZ", 3);
  image[s2 + 55] = ' ';
  Put32(image, s2 + 56, 20501231);
  Put16(image, s2 + 61, 9999);
  // Slot 3 is above Count, but its bytes must survive; so must the very last byte.
  for (std::size_t i = 16 + 2 * 63; i < 16 + 3 * 63; ++i) image[i] = static_cast<std::uint8_t>(i);
  // Slot 725 starts at 16 + 724 * 63 = 45628, so the last byte of the image, 45690, is byte 62 of
  // that slot, the high half of its time.
  image.back() = 0x5A;

  auto table = std::make_unique<EventTable>();
  table->DecodeFrom(image);
  EXPECT_EQ(table->Count, 2);
  EXPECT_EQ(table->FirstShown, -2);
  EXPECT_EQ(table->Reserved[0], 0xA4);
  EXPECT_EQ(table->Reserved[9], 0xAD);
  EXPECT_EQ(table->RepeatDisplay, 1);
  const EventRecord& e1 = table->Slot(1);
  EXPECT_EQ(e1.Description.Text(), "Dentist");
  EXPECT_EQ(e1.CategoryCode.Text(), "MSC");
  EXPECT_EQ(e1.Repetition, RepetitionCode::kWeekly);
  EXPECT_EQ(e1.Date, 19900315);
  EXPECT_EQ(e1.NotifyDays, 33);
  EXPECT_EQ(e1.Time, 1430);
  const EventRecord& e2 = table->Slot(2);
  EXPECT_EQ(e2.Description.Text(), std::string(50, 'x'));
  EXPECT_EQ(e2.CategoryCode.Text(), " A");
  EXPECT_EQ(e2.Repetition, RepetitionCode::kNone);
  EXPECT_EQ(e2.Date, 20501231);
  EXPECT_EQ(e2.Time, kNoTime);
  EXPECT_EQ(table->Slot(725).Encode()[62], 0x5A);

  // Comparing the whole image also covers the old bytes behind the texts and the unused slot 3,
  // which the field checks above do not look at.
  EXPECT_EQ(table->Encode(), image);
}

TEST(EventTableLayout, AnyImageSurvivesDecodeAndEncode) {
  std::mt19937 rng(1990);
  std::vector<std::uint8_t> image(EventTable::kSize);
  // Random bytes give lengths, dates and codes that no valid event would have, so decoding must
  // neither refuse nor tidy up any field. The fixed seed repeats the same image on each run.
  for (auto& b : image) b = static_cast<std::uint8_t>(rng());
  auto table = std::make_unique<EventTable>();
  table->DecodeFrom(image);
  EXPECT_EQ(table->Encode(), image);
}

// The save leaves VRN.DAT alone when the table encodes as the bytes on disk: a difference in
// any byte of the image, the header's included, must be seen.
TEST(EventTableLayout, EncodesAsSeesEveryByteOfTheImage) {
  std::mt19937 rng(1991);
  std::vector<std::uint8_t> image(EventTable::kSize);
  for (auto& b : image) b = static_cast<std::uint8_t>(rng());
  auto table = std::make_unique<EventTable>();
  table->DecodeFrom(image);
  EXPECT_TRUE(table->EncodesAs(image));
  // The offsets sit at the edges of the fields: both bytes of the header numbers, the two ends of
  // the reserved bytes, the first and last byte of slot 1 (16 and 78), the start of slot 2 (79)
  // and the end of the image.
  const std::vector<std::size_t> offsets = {
      0, 1, 2, 3, 4, 13, 14, 15, 16, 78, 79, 80, EventTable::kSize - 1};
  for (const std::size_t at : offsets) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> other = image;
    // Flipping one bit makes the byte differ whatever random value it had; storing a fixed value
    // could happen to match.
    other[at] ^= 0x01;
    EXPECT_FALSE(table->EncodesAs(other));
  }
  image.pop_back();
  // Here a wrong size is simply a difference and gives false, whereas DecodeFrom throws for it.
  EXPECT_FALSE(table->EncodesAs(image));
  image.resize(EventTable::kSize + 1);
  EXPECT_FALSE(table->EncodesAs(image));
}

TEST(EventTableLayout, AWrongImageSizeIsRefused) {
  auto table = std::make_unique<EventTable>();
  std::vector<std::uint8_t> short_image(EventTable::kSize - 1);
  EXPECT_THROW(table->DecodeFrom(short_image), std::invalid_argument);
  std::vector<std::uint8_t> record(62);
  EXPECT_THROW(EventRecord::Decode(record), std::invalid_argument);
}

TEST(EventTableLayout, SlotsAreOneBased) {
  auto table = std::make_unique<EventTable>();
  table->Slot(1).Date = 19900101;
  EXPECT_EQ(table->Slots[0].Date, 19900101);
  EXPECT_THROW(table->Slot(0), std::out_of_range);
  EXPECT_THROW(table->Slot(726), std::out_of_range);
}

// ---- Validity ----

struct ValidityCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(EventRecord&);
  bool invalid;
};

TEST(EventIsInvalid, Boundaries) {
  // The pairs stand on both sides of each limit: dates from 19890101 to 20501231, times up to 2359
  // or exactly 9999, at most 58 notify days, 1 to 50 characters of description and 1 to 3 of
  // category. Dates and times are compared as whole numbers, which is why month 13 and minute 75
  // pass.
  const std::vector<ValidityCase> cases = {
      {"plain valid record", [](EventRecord&) {}, false},
      {"date 19890101", [](EventRecord& r) { r.Date = 19890101; }, false},
      {"date 20501231", [](EventRecord& r) { r.Date = 20501231; }, false},
      {"date 19881231", [](EventRecord& r) { r.Date = 19881231; }, true},
      {"date 20510101", [](EventRecord& r) { r.Date = 20510101; }, true},
      {"date 19891345 (digits not checked)", [](EventRecord& r) { r.Date = 19891345; }, false},
      {"date negative", [](EventRecord& r) { r.Date = -19900101; }, true},
      {"time 2359", [](EventRecord& r) { r.Time = 2359; }, false},
      {"time 0", [](EventRecord& r) { r.Time = 0; }, false},
      {"time 9999", [](EventRecord& r) { r.Time = 9999; }, false},
      {"time 1075 (minutes not checked)", [](EventRecord& r) { r.Time = 1075; }, false},
      {"time 2360", [](EventRecord& r) { r.Time = 2360; }, true},
      {"time 5000", [](EventRecord& r) { r.Time = 5000; }, true},
      {"time -1", [](EventRecord& r) { r.Time = -1; }, true},
      {"time 10000", [](EventRecord& r) { r.Time = 10000; }, true},
      {"notify 28", [](EventRecord& r) { r.NotifyDays = 28; }, false},
      {"notify 29", [](EventRecord& r) { r.NotifyDays = 29; }, false},
      {"notify 58", [](EventRecord& r) { r.NotifyDays = 58; }, false},
      {"notify 59", [](EventRecord& r) { r.NotifyDays = 59; }, true},
      {"description length 0", [](EventRecord& r) { r.Description.length = 0; }, true},
      {"description length 1", [](EventRecord& r) { r.Description.length = 1; }, false},
      {"description length 50", [](EventRecord& r) { r.Description.length = 50; }, false},
      {"description length 51", [](EventRecord& r) { r.Description.length = 51; }, true},
      {"category length 0", [](EventRecord& r) { r.CategoryCode.length = 0; }, true},
      {"category length 1", [](EventRecord& r) { r.CategoryCode.length = 1; }, false},
      {"category length 4", [](EventRecord& r) { r.CategoryCode.length = 4; }, true},
      {"unknown repetition byte", [](EventRecord& r) { r.Repetition = RepetitionCode{'Q'}; },
       false},
  };
  for (const auto& c : cases) {
    // Each case starts from a new valid record and changes one field, so a refusal can come only
    // from that field.
    EventRecord record = EventOn(19900315, "Lunch").At(1200).Unpadded();
    c.change(record);
    EXPECT_EQ(EventIsInvalid(record), c.invalid) << c.name;
  }
}

// ---- Sorting ----

TEST(SortEvents, OrdersByDateTimeAndDescription) {
  auto table = MakeTable({
      EventOn(19900316, "next day").At(800).Unpadded(),
      EventOn(19900315, "untimed").Unpadded(),
      EventOn(19900315, "nine b").At(900).Unpadded(),
      EventOn(19900315, "nine a").At(900).Unpadded(),
      EventOn(19900315, "nine").At(900).Unpadded(),  // a proper prefix sorts first
      EventOn(19900315, "midnight").At(0).Unpadded(),
      EventOn(19891231, "earlier date").At(2359).Unpadded(),
  });
  // The date decides first, then the time, then the description. An event without a time carries
  // 9999 and so follows the timed ones of its day, but still comes before the next day.
  SortEvents(*table, 1, table->Count);
  EXPECT_EQ(Descriptions(*table),
            (std::vector<std::string>{"earlier date", "midnight", "nine", "nine a", "nine b",
                                      "untimed", "next day"}));
}

TEST(SortEvents, AnEmptyOrOneSlotRangeIsLeftAlone) {
  auto table = std::make_unique<EventTable>();
  // The two slots are out of order on purpose, so a sort that reached beyond the empty range 1 to
  // 0 or the single slot 2 would change the image.
  table->Slot(1) = EventOn(19900102, "b").At(0).Unpadded();
  table->Slot(2) = EventOn(19900101, "a").At(0).Unpadded();
  const auto before = table->Encode();
  SortEvents(*table, 1, table->Count);  // Count 0
  SortEvents(*table, 2, 2);
  EXPECT_EQ(table->Encode(), before);
}

TEST(SortEvents, SortsOnlyTheGivenRange) {
  auto table =
      MakeTable({EventOn(19900105, "e").At(0).Unpadded(), EventOn(19900104, "d").At(0).Unpadded(),
                 EventOn(19900103, "c").At(0).Unpadded(), EventOn(19900102, "b").At(0).Unpadded(),
                 EventOn(19900101, "a").At(0).Unpadded()});
  // Slots 1 and 5 hold the latest and the earliest date, so either would move if the sort touched
  // a slot outside 2 to 4.
  SortEvents(*table, 2, 4);
  EXPECT_EQ(Descriptions(*table), (std::vector<std::string>{"e", "b", "c", "d", "a"}));
}

TEST(SortEvents, EqualKeysComeOutInTheQuicksortsOrder) {
  // The same date, time and description; only the category tells them apart. The partition
  // around the middle slot exchanges equal records, so the order is not kept.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"AAA", "BBB", "CCC"}, {"CCC", "BBB", "AAA"}},
      {{"AAA", "BBB", "CCC", "DDD"}, {"CCC", "DDD", "AAA", "BBB"}},
  };
  // With three records, slots 1 and 3 change places around the middle one. With four, the first
  // pass exchanges 1 with 4 and 2 with 3, giving DDD CCC BBB AAA, and sorting each half exchanges
  // its pair, which gives CCC DDD AAA BBB.
  for (const auto& [input, expected] : cases) {
    auto table = std::make_unique<EventTable>();
    for (const auto& code : input)
      table->Slot(++table->Count) = EventOn(19900101, "x").Category(code).At(0).Unpadded();
    SortEvents(*table, 1, table->Count);
    std::vector<std::string> codes;
    for (int i = 1; i <= table->Count; ++i) codes.push_back(table->Slot(i).CategoryCode.Text());
    EXPECT_EQ(codes, expected);
  }
}

TEST(SortEvents, AFullTableOfManyDuplicatesEndsSortedWithNothingLost) {
  std::mt19937 rng(7);
  auto table = std::make_unique<EventTable>();
  std::vector<std::array<std::uint8_t, 63>> before;
  // Five dates, three different times and nine descriptions allow at most 135 keys for 725 events,
  // so many must be equal. The category holds the slot number, which is not part of the key, so
  // each record stays distinct and a lost or doubled one is noticed.
  for (int i = 1; i <= EventTable::kMaxEvents; ++i) {
    const std::int16_t times[] = {0, 900, 900, kNoTime};
    EventRecord e = EventOn(19900101 + static_cast<int>(rng() % 5),
                            std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 3)))
                        .Category(std::to_string(i % 1000))
                        .At(times[rng() % 4])
                        .Unpadded();
    table->Slot(i) = e;
    before.push_back(e.Encode());
  }
  table->Count = EventTable::kMaxEvents;
  SortEvents(*table, 1, table->Count);
  std::vector<std::array<std::uint8_t, 63>> after;
  for (int i = 1; i <= table->Count; ++i) {
    if (i > 1) {
      // Asks that no event sorts before its predecessor rather than that each sorts after it,
      // since equal neighbours are allowed.
      ASSERT_FALSE(SortsBefore(table->Slot(i), table->Slot(i - 1))) << "slot " << i;
    }
    after.push_back(table->Slot(i).Encode());
  }
  // Both lists are put into byte order, because the order of equal events is not fixed by their
  // keys; what remains to compare is whether the same records are there.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

// ---- Deleting ----

TEST(DeleteEvent, AWalkUpTheTableExaminesTheMovedSlotAgain) {
  auto table = MakeTable(
      {EventOn(19900101, "keep 1").At(0).Unpadded(), EventOn(19900102, "drop 1").At(0).Unpadded(),
       EventOn(19900103, "drop 2").At(0).Unpadded(), EventOn(19900104, "keep 2").At(0).Unpadded(),
       EventOn(19900105, "drop 3").At(0).Unpadded()});
  // DeleteEvent takes the index by reference and steps it back, so the loop's increment returns to
  // the slot that was just refilled. Deleting slot 2 moves drop 2 into it and sets i to 1, and the
  // next round looks at slot 2 again. The loop must read Count anew each time, as it shrinks.
  for (int i = 1; i <= table->Count; ++i) {
    if (table->Slot(i).Description.View().starts_with("drop")) DeleteEvent(*table, i);
  }
  EXPECT_EQ(Descriptions(*table), (std::vector<std::string>{"keep 1", "keep 2"}));
  // The slots above the new Count keep what lay there.
  EXPECT_EQ(table->Slot(3).Description.Text(), "drop 3");
  // The first deletion moves drop 3 from slot 5 to slot 4 without clearing slot 5, and the later
  // ones do not reach that high.
  EXPECT_EQ(table->Slot(5).Description.Text(), "drop 3");
}

TEST(DeleteEvent, StepsTheIndexBackAndRefusesSlotsNotInUse) {
  auto table =
      MakeTable({EventOn(19900101, "a").At(0).Unpadded(), EventOn(19900102, "b").At(0).Unpadded()});
  int index = 1;
  DeleteEvent(*table, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Descriptions(*table), (std::vector<std::string>{"b"}));
  // Count is now 1, so slot 2 still exists in the table but is not in use, and deleting it must
  // throw without changing Count.
  index = 2;
  EXPECT_THROW(DeleteEvent(*table, index), std::out_of_range);
  index = 0;
  EXPECT_THROW(DeleteEvent(*table, index), std::out_of_range);
  EXPECT_EQ(table->Count, 1);
}

// ---- The per-date limit ----

TEST(DateIsFull, SixteenEventsFillADate) {
  auto table = std::make_unique<EventTable>();
  table->Slot(++table->Count) = EventOn(19900314, "other day").At(0).Unpadded();
  for (int i = 0; i < 15; ++i)
    table->Slot(++table->Count) = EventOn(19900315, "e").At(0).Unpadded();
  table->Slot(++table->Count) = EventOn(19900316, "other day").At(0).Unpadded();
  EXPECT_FALSE(DateIsFull(*table, 1990, 3, 15));
  // The sixteenth event lies behind one of 16 March, so the count must not depend on a date's
  // events standing together.
  table->Slot(++table->Count) = EventOn(19900315, "sixteenth").At(0).Unpadded();
  EXPECT_TRUE(DateIsFull(*table, 1990, 3, 15));
  EXPECT_FALSE(DateIsFull(*table, 1990, 3, 14));
  // Events above Count do not count.
  table->Count = 16;
  EXPECT_FALSE(DateIsFull(*table, 1990, 3, 15));
}

TEST(DayCounts, BuildLookUpAddAndRemove) {
  auto table = std::make_unique<EventTable>();
  for (int i = 0; i < 2; ++i) table->Slot(++table->Count) = EventOn(19900301, "a").At(0).Unpadded();
  for (int i = 0; i < 16; ++i)
    table->Slot(++table->Count) = EventOn(19900302, "b").At(0).Unpadded();
  table->Slot(++table->Count) = EventOn(19900303, "c").At(0).Unpadded();
  auto counts = std::make_unique<DayCountTable>();
  // Makes one pair per date with its number of events, in the order of the table.
  BuildDayCounts(*table, *counts);
  ASSERT_EQ(counts->PairCount, 3);
  EXPECT_EQ(counts->Pairs[0].Date, 19900301);
  EXPECT_EQ(counts->Pairs[0].Events, 2);
  EXPECT_EQ(counts->Pairs[1].Events, 16);
  EXPECT_EQ(counts->Pairs[2].Date, 19900303);
  EXPECT_TRUE(DayCountIsFull(*counts, 1990, 3, 2));
  EXPECT_FALSE(DayCountIsFull(*counts, 1990, 3, 1));
  // A date without a pair has no events and so is not full.
  EXPECT_FALSE(DayCountIsFull(*counts, 1990, 3, 9));  // not present

  // Taking one of the 16 events away opens the date and adding it back closes it, so the limit
  // follows the count both ways.
  AdjustDayCount(*counts, DayCountChange::kEventRemoved, 1990, 3, 2);
  EXPECT_FALSE(DayCountIsFull(*counts, 1990, 3, 2));
  AdjustDayCount(*counts, DayCountChange::kEventAdded, 1990, 3, 2);
  EXPECT_TRUE(DayCountIsFull(*counts, 1990, 3, 2));

  // A new date is appended behind the last pair, out of date order.
  AdjustDayCount(*counts, DayCountChange::kEventAdded, 1990, 2, 1);
  ASSERT_EQ(counts->PairCount, 4);
  EXPECT_EQ(counts->Pairs[3].Date, 19900201);
  EXPECT_EQ(counts->Pairs[3].Events, 1);

  // A pair that reaches 0 goes; the later ones move up.
  AdjustDayCount(*counts, DayCountChange::kEventRemoved, 1990, 3, 1);
  // 1 March began with two events, so this second removal brings its pair to 0.
  AdjustDayCount(*counts, DayCountChange::kEventRemoved, 1990, 3, 1);
  ASSERT_EQ(counts->PairCount, 3);
  EXPECT_EQ(counts->Pairs[0].Date, 19900302);
  EXPECT_EQ(counts->Pairs[1].Date, 19900303);
  EXPECT_EQ(counts->Pairs[2].Date, 19900201);

  AdjustDayCount(*counts, DayCountChange::kEventRemoved, 1995, 1, 1);  // not present: nothing
  EXPECT_EQ(counts->PairCount, 3);
}

TEST(DayCounts, AnEmptyTableHasNoPairs) {
  auto table = std::make_unique<EventTable>();
  auto counts = std::make_unique<DayCountTable>();
  // A count left from earlier use must be reset by the build even when the table gives it nothing
  // to count.
  counts->PairCount = 9;
  BuildDayCounts(*table, *counts);
  EXPECT_EQ(counts->PairCount, 0);
}

// ---- Description texts ----

TEST(DescriptionTexts, MoveLeadingBlanksToEndAndBlankTextToEmpty) {
  struct Case {
    std::string text, left_justified, blank_to_empty;
  };
  const std::vector<Case> cases = {
      {"  Lunch", "Lunch  ", "  Lunch"},
      {"Lunch", "Lunch", "Lunch"},
      {" a b ", "a b  ", " a b "},
      {"", "", ""},
      {"   ", "   ", ""},  // blanks only: unchanged (and no endless loop)
      {" ", " ", ""},
  };
  for (const auto& c : cases) {
    std::string a = c.text;
    // The blanks are moved, not dropped, so the length stays the same: two leading blanks become
    // two trailing ones.
    MoveLeadingBlanksToEnd(a);
    EXPECT_EQ(a, c.left_justified) << '"' << c.text << '"';
    std::string b = c.text;
    // Only a text made wholly of blanks is emptied; leading blanks before other characters stay.
    BlankTextToEmpty(b);
    EXPECT_EQ(b, c.blank_to_empty) << '"' << c.text << '"';
  }
}

TEST(DescriptionTexts, PadDescriptionFillsTo50) {
  std::string short_text = "Dentist";
  PadDescription(short_text);
  // Dentist has 7 characters, so 43 blanks bring it to 50. A text that is already longer is left
  // as it is, not cut.
  EXPECT_EQ(short_text, "Dentist" + std::string(43, ' '));
  std::string long_text(55, 'x');
  PadDescription(long_text);
  EXPECT_EQ(long_text.size(), 55u);
}

struct TimeCase {
  // Becomes part of the test's name, so it must be unique and consist of letters and digits,
  // without blanks.
  const char* name;
  const char* description;
  int time;
};
class TimeFromDescriptionTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeFromDescriptionTest, Time) {
  EventRecord e = EventOn(19900108, GetParam().description);
  // None of the cases expects 1234, so a call that left the time alone would fail even where 9999
  // is expected.
  e.Time = 1234;
  TimeFromDescription(e);
  EXPECT_EQ(e.Time, GetParam().time);
}

// One or two digits are an hour, and three or four end in the minutes, so 700 and 7 both give 700.
// PM adds 12 hours except to 12 itself: 2:15 PM is 1415, but 12:05 PM stays 1205. A PM that starts
// at the tenth character is not seen. Unusable numbers give 9999, and minutes are checked here,
// unlike in EventIsInvalid, so 1075 is refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, TimeFromDescriptionTest,
    ::testing::Values(
        TimeCase{"HourAndMinutes", "9:30 Dentist", 930},
        TimeCase{"Afternoon", "2:15 PM Meeting", 1415}, TimeCase{"Evening", "10:30 PM Party", 2230},
        TimeCase{"LowerCasePm", "10:30pm Party", 2230},
        TimeCase{"FiveMinutesPastNoon", "12:05 PM Lunch", 1205},
        TimeCase{"Noon", "12 PM Lunch", 1200}, TimeCase{"Midnight", "12 midnight", 0},
        TimeCase{"TwentyFourHour", "1430 Call", 1430},
        TimeCase{"ThreeDigits", "700 Breakfast", 700}, TimeCase{"HourOnly", "7 Breakfast", 700},
        TimeCase{"FiveDigits", "12345 Numbers", 9999}, TimeCase{"HourZero", "0:30 Call", 9999},
        TimeCase{"ThirteenPm", "13:30 PM", 9999},
        TimeCase{"TwentyFourHourMinutesTooLarge", "1075 Call", 9999},
        TimeCase{"HourTooLarge", "2430 Call", 9999}, TimeCase{"DotSeparator", "8.45 Train", 845},
        TimeCase{"PmBeyondEightCharacters", "1:00     PM", 100}, TimeCase{"NoTime", "Lunch", 9999},
        TimeCase{"Empty", "", 9999}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrn

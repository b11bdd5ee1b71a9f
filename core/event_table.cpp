/*
 * Converts events between a fixed byte layout and records, keeps them in sorted order and counts
 * them per date. Decoding accepts whatever the bytes hold, so EventIsInvalid is a separate step
 * for the caller. Sorting puts the events of one date side by side, and BuildDayCounts needs that,
 * so it has to run on a sorted table. Slot numbers passed in start at 1, while the array behind
 * them starts at 0. The day counts are a separate summary: adding or deleting an event does not
 * touch them, and the caller reports the change through AdjustDayCount.
 */
#include "core/event_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/numbers.h"

namespace vrn {

bool Repeats(RepetitionCode code) {
  switch (code) {
    case RepetitionCode::kDaily:
    case RepetitionCode::kFiveDay:
    case RepetitionCode::kWeekly:
    case RepetitionCode::kBiweekly:
    case RepetitionCode::kMonthly:
    case RepetitionCode::kAnnual:
      return true;
    default:
      return false;
  }
}

char RepetitionLetter(RepetitionCode code) {
  return Repeats(code) ? static_cast<char>(code) : ' ';
}

namespace {

// Offsets in an event record.
constexpr std::size_t kDescriptionAt = 0;
// A string field takes one length byte plus its full capacity: 50 characters fill bytes 0 to 50,
// so the category code starts at 51 and, with its own 4 bytes, ends just before 55.
constexpr std::size_t kCategoryAt = 51;
constexpr std::size_t kRepetitionAt = 55;
constexpr std::size_t kDateAt = 56;
constexpr std::size_t kNotifyAt = 60;
constexpr std::size_t kTimeAt = 61;

// Offsets in the table header.
constexpr std::size_t kCountAt = 0;
constexpr std::size_t kFirstShownAt = 2;
constexpr std::size_t kReservedAt = 4;
constexpr std::size_t kRepeatDisplayAt = 14;

// Takes zero-based bounds with first below last. Each pass moves records that sort before the
// pivot to the left and those after it to the right, then recurses into both parts. The two inner
// scans need no bounds check, because the pivot, or a record already swapped, stops them.
void SortRange(std::array<EventRecord, EventTable::kMaxEvents>& slots, int first, int last) {
  int i = first;
  int j = last;
  // A copy, not a reference: the swaps below may move the middle record while the scans still
  // compare against it.
  const EventRecord pivot = slots[(first + last) / 2];
  do {
    while (SortsBefore(slots[i], pivot)) ++i;
    while (SortsBefore(pivot, slots[j])) --j;
    // Equality counts too. When both indexes meet on one slot the swap changes nothing, but the
    // steps after it move them past each other and so end the loop.
    if (i <= j) {
      std::swap(slots[i], slots[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (first < j) SortRange(slots, first, j);
  if (i < last) SortRange(slots, i, last);
}

}  // namespace

void EventRecord::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "EventRecord");
  Description.EncodeTo(out.subspan(kDescriptionAt, PString<50>::kSize));
  CategoryCode.EncodeTo(out.subspan(kCategoryAt, PString<3>::kSize));
  out[kRepetitionAt] = static_cast<std::uint8_t>(static_cast<char>(Repetition));
  PutLe32(out, kDateAt, static_cast<std::uint32_t>(Date));
  out[kNotifyAt] = NotifyDays;
  PutLe16(out, kTimeAt, static_cast<std::uint16_t>(Time));
}

void EventRecord::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "EventRecord");
  Description.DecodeFrom(in.subspan(kDescriptionAt, PString<50>::kSize));
  CategoryCode.DecodeFrom(in.subspan(kCategoryAt, PString<3>::kSize));
  Repetition = static_cast<RepetitionCode>(static_cast<char>(in[kRepetitionAt]));
  Date = GetLeInt32(in, kDateAt);
  NotifyDays = in[kNotifyAt];
  Time = GetLeInt16(in, kTimeAt);
}

// Date limits are compared as whole numbers. The highest NotifyDays accepted is 28 + 30 = 58, the
// longest notice with the given mark added.
bool EventIsInvalid(const EventRecord& record) {
  return record.Date < kFirstDate || record.Date > kLastDate || record.Description.length == 0 ||
         record.Description.length > kMaxDescription || record.CategoryCode.length == 0 ||
         record.CategoryCode.length > kMaxCategoryCode ||
         record.NotifyDays > kMaxNotifyDays + kNoticeGivenMark || record.Time < 0 ||
         (record.Time > 2359 && record.Time != kNoTime);
}

namespace {

// A time is read from the first eight characters of a description.
constexpr std::size_t kTimeTextLength = 8;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An empty text gives 0. The callers pass at most four digits, so the value cannot overflow.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::size_t DigitRunEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && IsDigit(text[from])) ++from;
  return from;
}

}  // namespace

// Splits the text into a digit run, an optional separator with a second digit run, and the rest.
// "2:15 PM" gives hour 2, minutes 15 and rest " PM", so the hour becomes 14 and the result 1415. A
// text that does not start with a digit gives 9999.
std::int16_t TimeOfDescription(std::string_view description) {
  const std::string_view text =
      description.substr(0, std::min(description.size(), kTimeTextLength));
  const std::size_t hour_end = DigitRunEnd(text, 0);
  const std::string_view hour = text.substr(0, hour_end);
  // One separator (":" or ".", say) between the hour and the minutes.
  std::size_t minute_start = hour_end;
  // The separator may be any character that is not a digit, but it is skipped only if a digit
  // follows. Otherwise the minutes stay empty and count as 0, so "9 PM" gives 2100.
  if (hour_end + 1 < text.size() && IsDigit(text[hour_end + 1])) minute_start = hour_end + 1;
  const std::size_t minute_end = DigitRunEnd(text, minute_start);
  const std::string_view minutes = text.substr(minute_start, minute_end - minute_start);
  std::string rest(text.substr(minute_end));
  for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  int time = kNoTime;
  if (hour.size() == 1 || hour.size() == 2) {
    // The 12-hour form: 12 without PM is 0 o'clock, 12 PM noon, and an hour 0 is no time.
    int h = DigitsValue(hour);
    const int m = minutes.size() == 1 || minutes.size() == 2 ? DigitsValue(minutes) : 0;
    // PM counts only within four characters after the minutes, and within the eight read at all:
    // "10:30 PM" just fits.
    if (std::string_view(rest).substr(0, 4).find("PM") != std::string_view::npos) h += 12;
    time = h * 100 + m;
    // Takes the twelve hours off again for hour 12: "12:15" gives 1215 - 1200 = 15, and "12:15 PM"
    // gives 2415 - 1200 = 1215. A plain "0:30" becomes -1170, which the range check below turns
    // into no time.
    if (h % 12 == 0) time -= 1200;
  } else if (hour.size() == 3 || hour.size() == 4) {
    time = DigitsValue(hour);  // hhmm
  }
  // The value 9999 also fails this test and is simply set to itself.
  if (time % 100 < 0 || time % 100 > 59 || time / 100 < 0 || time / 100 > 23) time = kNoTime;
  return static_cast<std::int16_t>(time);
}

void TimeFromDescription(EventRecord& record) {
  record.Time = TimeOfDescription(record.Description.View());
}

// The annual step adds 10000 to the packed date, which would turn 20240229 into 20250229.
bool IsAnnualOnFebruary29(const EventRecord& record) {
  const DateParts d = SplitDate(record.Date);
  return d.Month == 2 && d.Day == 29 && IsLeapYear(d.Year) &&
         record.Repetition == RepetitionCode::kAnnual;
}

// The limit is the table's capacity, not Count, so slots above Count can be reached as well.
EventRecord& EventTable::Slot(int index) {
  if (index < 1 || index > kMaxEvents) throw std::out_of_range("EventTable: no such slot");
  return Slots[index - 1];
}

const EventRecord& EventTable::Slot(int index) const {
  if (index < 1 || index > kMaxEvents) throw std::out_of_range("EventTable: no such slot");
  return Slots[index - 1];
}

int EventTable::UsedSlots() const {
  return std::clamp<int>(Count, 0, kMaxEvents);
}

// Count is written as it stands, not confined, and all 725 slots are written whether in use or
// not. Slot 2, for example, starts at byte 16 + 63 = 79.
void EventTable::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "EventTable");
  PutLe16(out, kCountAt, static_cast<std::uint16_t>(Count));
  PutLe16(out, kFirstShownAt, static_cast<std::uint16_t>(FirstShown));
  std::copy(Reserved.begin(), Reserved.end(), out.begin() + kReservedAt);
  PutLe16(out, kRepeatDisplayAt, static_cast<std::uint16_t>(RepeatDisplay));
  for (int i = 0; i < kMaxEvents; ++i) {
    Slots[i].EncodeTo(out.subspan(kHeaderSize + i * EventRecord::kSize, EventRecord::kSize));
  }
}

// Repeats the header layout of EncodeTo, so a change to one must be made in the other. One
// record-sized buffer serves all slots, and the first difference ends the comparison.
bool EventTable::EncodesAs(std::span<const std::uint8_t> image) const {
  if (image.size() != kSize) return false;
  std::array<std::uint8_t, kHeaderSize> header{};
  PutLe16(header, kCountAt, static_cast<std::uint16_t>(Count));
  PutLe16(header, kFirstShownAt, static_cast<std::uint16_t>(FirstShown));
  std::copy(Reserved.begin(), Reserved.end(), header.begin() + kReservedAt);
  PutLe16(header, kRepeatDisplayAt, static_cast<std::uint16_t>(RepeatDisplay));
  if (!std::equal(header.begin(), header.end(), image.begin())) return false;
  std::array<std::uint8_t, EventRecord::kSize> slot{};
  for (int i = 0; i < kMaxEvents; ++i) {
    Slots[i].EncodeTo(slot);
    if (!std::equal(
            slot.begin(), slot.end(),
            image.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + i * EventRecord::kSize))) {
      return false;
    }
  }
  return true;
}

// Count is not checked here; a caller has to test it before or after decoding.
void EventTable::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "EventTable");
  Count = GetLeInt16(in, kCountAt);
  FirstShown = GetLeInt16(in, kFirstShownAt);
  std::copy_n(in.begin() + kReservedAt, kReservedSize, Reserved.begin());
  RepeatDisplay = GetLeInt16(in, kRepeatDisplayAt);
  for (int i = 0; i < kMaxEvents; ++i) {
    Slots[i].DecodeFrom(in.subspan(kHeaderSize + i * EventRecord::kSize, EventRecord::kSize));
  }
}

// Two events alike in all three keys give false both ways. SortRange depends on this, as its scans
// must stop at a record equal to the pivot.
bool SortsBefore(const EventRecord& a, const EventRecord& b) {
  if (a.Date != b.Date) return a.Date < b.Date;
  if (a.Time != b.Time) return a.Time < b.Time;
  return a.Description.CompareText(b.Description) < 0;
}

void SortEvents(EventTable& table, int first, int last) {
  // Comes before the range check, so sorting an empty table as 1..0 returns quietly instead of
  // throwing.
  if (first >= last) return;
  if (first < 1 || last > EventTable::kMaxEvents) {
    throw std::out_of_range("SortEvents: range outside the table");
  }
  // A range in strict order (no two events alike in date, time and description) is what the
  // sort would give back: the start-up's sort of a table saved sorted costs one pass. Equal
  // events go through the sort, which may exchange them.
  bool strict = true;
  for (int k = first - 1; strict && k < last - 1; ++k) {
    strict = SortsBefore(table.Slots[k], table.Slots[k + 1]);
  }
  if (strict) return;
  SortRange(table.Slots, first - 1, last - 1);
}

// With Count 5 and index 2, slots 3 to 5 move to 2 to 4, Count becomes 4 and index 1, so the
// caller's next increment lands on 2 again. Deleting slot 1 leaves index at 0, which is not a
// valid slot until it is raised.
void DeleteEvent(EventTable& table, int& index) {
  const int count = table.UsedSlots();
  if (index < 1 || index > count) throw std::out_of_range("DeleteEvent: no such event");
  std::copy(table.Slots.begin() + index, table.Slots.begin() + count,
            table.Slots.begin() + (index - 1));
  table.Count = static_cast<std::int16_t>(count - 1);
  --index;
}

bool DateIsFull(const EventTable& table, std::uint16_t year, std::uint16_t month,
                std::uint16_t day) {
  const PackedDate date = JoinDate(year, month, day);
  int found = 0;
  for (int i = 0; i < table.UsedSlots() && found < kEventsPerDate; ++i) {
    if (table.Slots[i].Date == date) ++found;
  }
  return found >= kEventsPerDate;
}

// Looks only at the last pair, so a date whose events were not adjacent would get two pairs, and
// FindDayCount would see just the first. There is at most one pair per used slot, so the array
// cannot overflow.
void BuildDayCounts(const EventTable& table, DayCountTable& counts) {
  counts.PairCount = 0;
  for (int i = 0; i < table.UsedSlots(); ++i) {
    const PackedDate date = table.Slots[i].Date;
    if (counts.PairCount > 0 && counts.Pairs[counts.PairCount - 1].Date == date) {
      DayCount& pair = counts.Pairs[counts.PairCount - 1];
      if (pair.Events < 255) ++pair.Events;
    } else {
      counts.Pairs[counts.PairCount] = DayCount{date, 1};
      ++counts.PairCount;
    }
  }
}

namespace {

// Searches from front to back without relying on date order, because AdjustDayCount appends new
// dates at the end. Returns -1 for a date without a pair.
int FindDayCount(const DayCountTable& counts, PackedDate date) {
  const int used = std::clamp<int>(counts.PairCount, 0, EventTable::kMaxEvents);
  for (int i = 0; i < used; ++i) {
    if (counts.Pairs[i].Date == date) return i;
  }
  return -1;
}

}  // namespace

bool DayCountIsFull(const DayCountTable& counts, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day) {
  const int at = FindDayCount(counts, JoinDate(year, month, day));
  return at >= 0 && counts.Pairs[at].Events >= kEventsPerDate;
}

void AdjustDayCount(DayCountTable& counts, DayCountChange change, std::uint16_t year,
                    std::uint16_t month, std::uint16_t day) {
  const PackedDate date = JoinDate(year, month, day);
  const int at = FindDayCount(counts, date);
  if (change == DayCountChange::kEventAdded) {
    if (at >= 0) {
      // The count is one byte; without this limit it would wrap from 255 to 0.
      if (counts.Pairs[at].Events < 255) ++counts.Pairs[at].Events;
    } else if (counts.PairCount >= 0 && counts.PairCount < EventTable::kMaxEvents) {
      counts.Pairs[counts.PairCount] = DayCount{date, 1};
      ++counts.PairCount;
    }
    return;
  }
  if (at < 0) return;
  if (--counts.Pairs[at].Events == 0) {
    const int used = std::clamp<int>(counts.PairCount, 0, EventTable::kMaxEvents);
    // Closes the gap so that the used pairs stay contiguous: removing pair 1 of 4 (counted from 0)
    // moves pairs 2 and 3 to 1 and 2.
    std::copy(counts.Pairs.begin() + at + 1, counts.Pairs.begin() + used,
              counts.Pairs.begin() + at);
    counts.PairCount = static_cast<std::int16_t>(used - 1);
  }
}

// "  ab" becomes "ab  ".
void MoveLeadingBlanksToEnd(std::string& text) {
  const std::size_t blanks = text.find_first_not_of(' ');
  if (blanks == std::string::npos || blanks == 0) return;  // blanks only, or none leading
  text.erase(0, blanks);
  text.append(blanks, ' ');
}

void BlankTextToEmpty(std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) text.clear();
}

// A longer text is left uncut.
void PadDescription(std::string& text) {
  if (text.size() < static_cast<std::size_t>(kMaxDescription)) {
    text.append(static_cast<std::size_t>(kMaxDescription) - text.size(), ' ');
  }
}

}  // namespace vrn

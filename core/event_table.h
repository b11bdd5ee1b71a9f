// The event record, the event table and the operations on the table. The table is the exact
// byte image of the event file VRN.DAT: a 16-byte header and 725 slots of 63-byte records,
// 45,691 bytes, all integers little-endian. Decoding and encoding keep every byte, also the
// reserved header bytes, the slots above Count and the bytes behind each string's length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/pstring.h"
#include "core/record_codec.h"

namespace vrn {

// How an event repeats. The byte is kept as it was stored, also when it is none of these.
enum class RepetitionCode : char {
  kNone = ' ',
  kDaily = 'D',
  kFiveDay = '5',  // Monday to Friday
  kWeekly = 'W',
  kBiweekly = 'B',
  kMonthly = 'M',  // the same weekday in the same week of the month
  kAnnual = 'A',
};

// True for the six codes that repeat ("D", "5", "W", "B", "M", "A").
bool Repeats(RepetitionCode code);
// The code as lists and printouts show it: one of the six codes, a blank for anything else.
char RepetitionLetter(RepetitionCode code);

inline constexpr int kMaxDescription = 50;
inline constexpr int kMaxCategoryCode = 3;
inline constexpr int kMaxNotifyDays = 28;
// NotifyDays + kNoticeGivenMark marks that today's notice was given.
inline constexpr int kNoticeGivenMark = 30;
inline constexpr std::int16_t kNoTime = 9999;

struct EventRecord : RecordCodec<EventRecord> {
  static constexpr std::size_t kSize = 63;

  PString<50> Description;  // offset 0
  PString<3> CategoryCode;  // offset 51; upper case, right-aligned in three characters
  RepetitionCode Repetition = RepetitionCode{0};  // offset 55
  PackedDate Date = 0;                            // offset 56
  std::uint8_t NotifyDays = 0;  // offset 60; 0..28, or 30..58 once today's notice was given
  std::int16_t Time = 0;        // offset 61; hours x 100 + minutes, or 9999 for none

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const EventRecord&) const = default;
};

// True when the record breaks a rule every stored event keeps: a date in 1989..2050 (compared
// as a number; the month and day digits are not checked), a description of 1..50 and a category
// code of 1..3 characters, NotifyDays at most 58, and a time 0..2359 or 9999.
bool EventIsInvalid(const EventRecord& record);

// The time a description's first eight characters give (9999 for none): "9:30", "2:15 PM",
// "1430"; and the record's Time set from its description.
std::int16_t TimeOfDescription(std::string_view description);
void TimeFromDescription(EventRecord& record);

// True for an annual event on 29 February of a leap year, which the calendar cannot repeat (its
// annual step would make a date that does not exist).
bool IsAnnualOnFebruary29(const EventRecord& record);

struct EventTable : RecordCodec<EventTable> {
  static constexpr int kMaxEvents = 725;
  static constexpr std::size_t kHeaderSize = 16;
  static constexpr std::size_t kReservedSize = 10;
  static constexpr std::size_t kSize = kHeaderSize + kMaxEvents * EventRecord::kSize;  // 45,691

  std::int16_t Count = 0;       // records in use, slots 1..Count
  std::int16_t FirstShown = 0;  // working index of the event section
  std::array<std::uint8_t, kReservedSize> Reserved = {};
  std::int16_t RepeatDisplay = 0;  // 1 = repetitions shown on the calendar
  std::array<EventRecord, kMaxEvents> Slots = {};

  // Slot 1..725; std::out_of_range for any other index.
  EventRecord& Slot(int index);
  const EventRecord& Slot(int index) const;
  // Count, confined to 0..725 (a damaged image may carry anything).
  int UsedSlots() const;

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);
  // True when image is exactly what EncodeTo would write (compared slot by slot, without
  // building a second image).
  bool EncodesAs(std::span<const std::uint8_t> image) const;

  bool operator==(const EventTable&) const = default;
};

// Records sort by date, then time, then description (byte-wise, a proper prefix first); an
// event without a time (9999) follows the timed ones of its date.
bool SortsBefore(const EventRecord& a, const EventRecord& b);

// Sorts slots first..last in place: a recursive quicksort around the middle slot, not stable.
// Ranges of fewer than two slots are left alone.
void SortEvents(EventTable& table, int first, int last);

// Removes slot index (1..Count), moving the later slots down one place (the last one stays
// behind, above the new Count), and steps the caller's index back by one so that a walk up the
// table examines the same slot again.
void DeleteEvent(EventTable& table, int& index);

// A date carries at most 16 events added in the event section.
inline constexpr int kEventsPerDate = 16;
bool DateIsFull(const EventTable& table, std::uint16_t year, std::uint16_t month,
                std::uint16_t day);

// The number of events on each date, taken before the display by category leaves only one
// category in the table.
struct DayCount {
  PackedDate Date = 0;
  std::uint8_t Events = 0;  // saturates at 255
};
struct DayCountTable {
  std::array<DayCount, EventTable::kMaxEvents> Pairs = {};
  std::int16_t PairCount = 0;
};

// One pair per distinct date of the sorted table, in table order.
void BuildDayCounts(const EventTable& table, DayCountTable& counts);
bool DayCountIsFull(const DayCountTable& counts, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day);
// What happened on a date: an event was added there or removed from it.
enum class DayCountChange { kEventAdded, kEventRemoved };
// An added event counts one more on the date (a new pair is appended behind the last); a removed
// one one fewer (a pair that reaches 0 is removed, the later pairs moving up).
void AdjustDayCount(DayCountTable& counts, DayCountChange change, std::uint16_t year,
                    std::uint16_t month, std::uint16_t day);

// Left-justifies the text: each leading blank is removed and a blank appended, so the length
// stays. A text of blanks only stays as it is.
void MoveLeadingBlanksToEnd(std::string& text);
// A text of blanks only becomes empty.
void BlankTextToEmpty(std::string& text);
// Fills a description with blanks to 50 characters, as the event section stores one.
void PadDescription(std::string& text);

}  // namespace vrn

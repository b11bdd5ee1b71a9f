// The small records beside the event table: the screen colours (VRN_COL.DAT, 8 bytes), the
// category table (VRN_CAT.DAT, 482 bytes) and the count record that opens every file of 63-byte
// event records (VRN_TMP.DAT, VRN_OLD.DAT). All are exact byte images; decoding and encoding
// keep every byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/event_table.h"
#include "core/pstring.h"
#include "core/record_codec.h"

namespace vrn {

// The painted-background value that makes the next screen repaint.
inline constexpr std::uint8_t kRepaintBackground = 99;

struct ColourSet : RecordCodec<ColourSet> {
  static constexpr std::size_t kSize = 8;

  std::uint8_t NonscheduledDay = 0;    // text colour of days without events, 0..15
  std::uint8_t CurrentDay = 0;         // 0..15
  std::uint8_t ScheduledDay = 0;       // days with events, 0..15
  std::uint8_t Background = 0;         // 0..7
  std::uint8_t WindowBackground = 0;   // 0..7
  std::uint8_t PaintedBackground = 0;  // the background last painted; kRepaintBackground
  std::uint8_t HelpBackground = 0;     // 0..7
  std::uint8_t IsColour = 0;           // 1 on a colour adapter, 0 on a monochrome one

  // Set the six colours (not the painted background nor the adapter flag).
  void UseColourDefaults();
  void UseMonochromeDefaults();

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const ColourSet&) const = default;
};

// The colour defaults, with the painted background and the adapter flag 0.
ColourSet DefaultColourSet();

// The three text colours at most 15 and the three backgrounds at most 7; the painted background
// and the adapter flag are not looked at.
bool ColourSetIsValid(const ColourSet& colours);

struct CategoryRecord : RecordCodec<CategoryRecord> {
  static constexpr std::size_t kSize = 32;

  PString<3> CategoryCode;   // upper case, right-aligned in three characters
  PString<27> CategoryText;  // " = " and the description, padded with blanks to 27

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const CategoryRecord&) const = default;
};

struct CategoryTable : RecordCodec<CategoryTable> {
  static constexpr int kMaxCategories = 15;
  static constexpr std::size_t kCountOffset = kMaxCategories * CategoryRecord::kSize;  // 480
  static constexpr std::size_t kSize = kCountOffset + 2;                               // 482

  std::array<CategoryRecord, kMaxCategories> Slots = {};
  std::int16_t Count = 0;  // categories in use, slots 1..Count

  // Slot 1..15; std::out_of_range for any other index.
  CategoryRecord& Slot(int index);
  const CategoryRecord& Slot(int index) const;

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const CategoryTable&) const = default;
};

// The table of a new VRN_CAT.DAT: "MSC" (Miscellaneous) and "HOL" (Holidays).
CategoryTable DefaultCategoryTable();

// Upper case, right-aligned in three characters. A trailing blank is kept ("a " becomes " A ").
void NormaliseCategoryCode(std::string& text);

// True when a category of the table has exactly this (normalised) code.
bool CategoryExists(std::string_view code, const CategoryTable& categories);

// Record 0 of a file of event records: a length byte, then the number of records as decimal
// digits; the bytes behind them are zero in a new record.
inline constexpr std::size_t kCountRecordSize = EventRecord::kSize;
// std::invalid_argument for a negative count.
std::array<std::uint8_t, kCountRecordSize> MakeCountRecord(std::int32_t count);
// The count as the program's integer conversion reads the text (it may be negative: the caller
// checks the range); nullopt when it is not a number.
std::optional<std::int32_t> ParseCountRecord(std::span<const std::uint8_t> record);

}  // namespace vrn

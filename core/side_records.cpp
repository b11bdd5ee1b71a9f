/*
 * Converts the screen colours, the category table and the count record between memory and their
 * fixed byte layouts, and supplies the defaults for new ones. Decoding copies values without
 * judging them, so range checks are separate steps: ColourSetIsValid for colours, the callers' own
 * checks for the two counts. Category codes are compared character by character, so typed text has
 * to go through NormaliseCategoryCode before CategoryExists can find it.
 */
#include "core/side_records.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"

namespace vrn {

namespace {

CategoryRecord MakeCategory(std::string_view code, std::string_view text) {
  CategoryRecord record;
  record.CategoryCode.Assign(code);
  record.CategoryText.Assign(text);
  return record;
}

}  // namespace

void ColourSet::UseColourDefaults() {
  NonscheduledDay = 7;
  CurrentDay = 15;
  ScheduledDay = 13;
  Background = 1;
  WindowBackground = 4;
  HelpBackground = 5;
}

void ColourSet::UseMonochromeDefaults() {
  NonscheduledDay = 3;
  CurrentDay = 15;
  ScheduledDay = 14;
  Background = 0;
  WindowBackground = 4;
  HelpBackground = 5;
}

// The byte order is the file layout and must match DecodeFrom; the painted background sits at 5,
// between the window and help backgrounds.
void ColourSet::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "ColourSet");
  out[0] = NonscheduledDay;
  out[1] = CurrentDay;
  out[2] = ScheduledDay;
  out[3] = Background;
  out[4] = WindowBackground;
  out[5] = PaintedBackground;
  out[6] = HelpBackground;
  out[7] = IsColour;
}

void ColourSet::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "ColourSet");
  NonscheduledDay = in[0];
  CurrentDay = in[1];
  ScheduledDay = in[2];
  Background = in[3];
  WindowBackground = in[4];
  PaintedBackground = in[5];
  HelpBackground = in[6];
  IsColour = in[7];
}

ColourSet DefaultColourSet() {
  ColourSet colours;
  colours.UseColourDefaults();
  return colours;
}

// The fields are unsigned, so upper limits suffice. The painted background has to stay out of the
// test because it may hold kRepaintBackground (99).
bool ColourSetIsValid(const ColourSet& colours) {
  return colours.NonscheduledDay <= 15 && colours.CurrentDay <= 15 && colours.ScheduledDay <= 15 &&
         colours.Background <= 7 && colours.WindowBackground <= 7 && colours.HelpBackground <= 7;
}

void CategoryRecord::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "CategoryRecord");
  CategoryCode.EncodeTo(out.subspan(0, PString<3>::kSize));
  CategoryText.EncodeTo(out.subspan(PString<3>::kSize, PString<27>::kSize));
}

void CategoryRecord::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "CategoryRecord");
  CategoryCode.DecodeFrom(in.subspan(0, PString<3>::kSize));
  CategoryText.DecodeFrom(in.subspan(PString<3>::kSize, PString<27>::kSize));
}

// Slot numbers start at 1 while the array starts at 0, so slot 15 is Slots[14].
CategoryRecord& CategoryTable::Slot(int index) {
  if (index < 1 || index > kMaxCategories) throw std::out_of_range("CategoryTable: no such slot");
  return Slots[index - 1];
}

const CategoryRecord& CategoryTable::Slot(int index) const {
  if (index < 1 || index > kMaxCategories) throw std::out_of_range("CategoryTable: no such slot");
  return Slots[index - 1];
}

void CategoryTable::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "CategoryTable");
  // All 15 slots are written, not just the first Count, so bytes in unused slots survive a load
  // and save. Index 2, for example, fills bytes 64..95.
  for (int i = 0; i < kMaxCategories; ++i) {
    Slots[i].EncodeTo(out.subspan(i * CategoryRecord::kSize, CategoryRecord::kSize));
  }
  PutLe16(out, kCountOffset, static_cast<std::uint16_t>(Count));
}

void CategoryTable::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "CategoryTable");
  for (int i = 0; i < kMaxCategories; ++i) {
    Slots[i].DecodeFrom(in.subspan(i * CategoryRecord::kSize, CategoryRecord::kSize));
  }
  // Count is taken as stored, even when negative or above 15.
  Count = GetLeInt16(in, kCountOffset);
}

CategoryTable DefaultCategoryTable() {
  CategoryTable table;
  table.Slots[0] = MakeCategory("MSC", " = Miscellaneous           ");
  table.Slots[1] = MakeCategory("HOL", " = Holidays                ");
  table.Count = 2;
  return table;
}

void NormaliseCategoryCode(std::string& text) {
  for (char& c : text) c = UpperChar(c);
  // Only short codes are padded: "a" becomes "  A". Empty text stays empty, and longer text is not
  // cut.
  if (!text.empty() && text.size() < static_cast<std::size_t>(kMaxCategoryCode)) {
    text.insert(0, static_cast<std::size_t>(kMaxCategoryCode) - text.size(), ' ');
  }
}

bool CategoryExists(std::string_view code, const CategoryTable& categories) {
  // A decoded Count may be out of range; clamping it keeps Slot from throwing.
  const int count = std::clamp<int>(categories.Count, 0, CategoryTable::kMaxCategories);
  for (int i = 1; i <= count; ++i) {
    if (categories.Slot(i).CategoryCode.View() == code) return true;
  }
  return false;
}

std::array<std::uint8_t, kCountRecordSize> MakeCountRecord(std::int32_t count) {
  if (count < 0) throw std::invalid_argument("MakeCountRecord: negative count");
  const std::string digits = DecimalText(count);
  // The array starts zeroed, which leaves zeros behind the digits: 725 gives the bytes 3, '7',
  // '2', '5', then zeros.
  std::array<std::uint8_t, kCountRecordSize> record{};
  record[0] = static_cast<std::uint8_t>(digits.size());
  std::copy(digits.begin(), digits.end(), record.begin() + 1);
  return record;
}

std::optional<std::int32_t> ParseCountRecord(std::span<const std::uint8_t> record) {
  if (record.empty()) return std::nullopt;
  // A length byte larger than the record is cut to the bytes present: 200 in a 63-byte record
  // reads 62 characters. The empty check above keeps size() - 1 from wrapping round.
  const std::size_t length = std::min<std::size_t>(record[0], record.size() - 1);
  const std::string text(record.begin() + 1, record.begin() + 1 + length);
  return ReadInteger(text);
}

}  // namespace vrn

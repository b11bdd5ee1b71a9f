/*
 * Checks the conversion between small fixed-size records and their bytes: the colour set, the
 * category table and the count record. Expected images are mostly written out byte by byte and
 * compared whole, so a moved field or a stray byte fails even where the decoded values look right.
 * Input of a wrong size or with damaged content is covered too, some of it refused by an exception
 * and some by an empty optional. The tests share no state and can run in any order.
 */
#include "core/side_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vrn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns an encoded array of any size into a vector, so that it can be compared with a byte list
// and a difference in length counts as well.
template <std::size_t N>
Bytes ToVector(const std::array<std::uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}

// ---- Colours ----

TEST(ColourSet, DefaultsAndLayout) {
  EXPECT_EQ(ToVector(DefaultColourSet().Encode()), (Bytes{7, 15, 13, 1, 4, 0, 5, 0}));
  // Nearly every byte has its own value, so two fields read from swapped offsets would show. The
  // last 1 repeats the first byte.
  ColourSet colours = ColourSet::Decode(Bytes{1, 2, 3, 4, 5, 99, 6, 1});
  EXPECT_EQ(colours.NonscheduledDay, 1);
  EXPECT_EQ(colours.CurrentDay, 2);
  EXPECT_EQ(colours.ScheduledDay, 3);
  EXPECT_EQ(colours.Background, 4);
  EXPECT_EQ(colours.WindowBackground, 5);
  EXPECT_EQ(colours.PaintedBackground, kRepaintBackground);
  EXPECT_EQ(colours.HelpBackground, 6);
  EXPECT_EQ(colours.IsColour, 1);
  // The defaults replace the six colours only.
  colours.UseMonochromeDefaults();
  EXPECT_EQ(ToVector(colours.Encode()), (Bytes{3, 15, 14, 0, 4, 99, 5, 1}));
  colours.UseColourDefaults();
  EXPECT_EQ(ToVector(colours.Encode()), (Bytes{7, 15, 13, 1, 4, 99, 5, 1}));
  // Round brackets make seven zero bytes, one short of the eight of a record; braces would make a
  // single byte of value 7.
  EXPECT_THROW(ColourSet::Decode(Bytes(7)), std::invalid_argument);
}

// The limits differ by position: the three day colours go up to 15, the backgrounds at bytes 3, 4
// and 6 up to 7, and bytes 5 and 7 are accepted even at 255.
TEST(ColourSet, Validity) {
  struct Case {
    int byte, value;
    bool valid;
  };
  const std::vector<Case> cases = {
      {0, 15, true},  {0, 16, false}, {1, 15, true}, {1, 16, false}, {2, 15, true},
      {2, 16, false}, {3, 7, true},   {3, 8, false}, {3, 9, false},  {4, 7, true},
      {4, 8, false},  {6, 7, true},   {6, 8, false}, {5, 255, true}, {7, 255, true},
  };
  for (const auto& c : cases) {
    // Each case starts again from the valid defaults, so only the changed byte can decide the
    // result.
    auto bytes = DefaultColourSet().Encode();
    bytes[c.byte] = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(ColourSetIsValid(ColourSet::Decode(bytes)), c.valid)
        << "byte " << c.byte << " = " << c.value;
  }
  ColourSet mono;
  mono.UseMonochromeDefaults();
  EXPECT_TRUE(ColourSetIsValid(mono));
}

// ---- Categories ----

TEST(CategoryTable, TheDefaultTableAtItsOffsets) {
  // 15 slots of 32 bytes take 480, and the count adds two. Within a slot the code starts at 0 and
  // the text at 4, each behind a length byte, so slot 2 has them at 32 and 36.
  const auto bytes = DefaultCategoryTable().Encode();
  ASSERT_EQ(bytes.size(), 482u);
  Bytes expected(482, 0);
  auto put = [&](std::size_t at, std::string_view text) {
    expected[at] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&expected[at + 1], text.data(), text.size());
  };
  put(0, "MSC");
  put(4, " = Miscellaneous           ");
  put(32, "HOL");
  put(36, " = Holidays                ");
  expected[480] = 2;
  EXPECT_EQ(ToVector(bytes), expected);
  EXPECT_EQ(DefaultCategoryTable().Slot(1).CategoryText.Text().size(), 27u);
  EXPECT_EQ(DefaultCategoryTable().Slot(2).CategoryText.Text().size(), 27u);
}

// Random bytes also give text lengths larger than their fields. Encoding must return them
// unchanged, together with the bytes behind the end of a text.
TEST(CategoryTable, AnyImageSurvivesDecodeAndEncode) {
  std::mt19937 rng(15);
  Bytes image(CategoryTable::kSize);
  for (auto& b : image) b = static_cast<std::uint8_t>(rng());
  image[480] = 0xFF;  // count -1
  image[481] = 0xFF;
  const CategoryTable table = CategoryTable::Decode(image);
  EXPECT_EQ(table.Count, -1);
  EXPECT_EQ(ToVector(table.Encode()), image);
}

// The code holds three characters but has length 2, so the Z must not appear in the text. Slot 15
// is the last one and starts at 14 * 32 = 448.
TEST(CategoryTable, FieldsDecodeFromTheirOffsets) {
  Bytes image(CategoryTable::kSize, 0);
  const std::size_t slot15 = 14 * 32;
  image[slot15] = 2;
  std::memcpy(&image[slot15 + 1], " AZ", 3);
  image[slot15 + 4] = 6;
  std::memcpy(&image[slot15 + 5], " = Car", 6);
  image[480] = 15;
  const CategoryTable table = CategoryTable::Decode(image);
  EXPECT_EQ(table.Count, 15);
  EXPECT_EQ(table.Slot(15).CategoryCode.Text(), " A");
  EXPECT_EQ(table.Slot(15).CategoryText.Text(), " = Car");
  EXPECT_THROW(table.Slot(16), std::out_of_range);
}

// ---- The count record ----

TEST(CountRecord, Make) {
  // A record is a length byte, the decimal digits and zeros up to 63 bytes. Zero is written as the
  // digit 0 with length 1, not as an empty text.
  Bytes zero(63, 0);
  zero[0] = 1;
  zero[1] = '0';
  EXPECT_EQ(ToVector(MakeCountRecord(0)), zero);
  Bytes n725(63, 0);
  n725[0] = 3;
  std::memcpy(&n725[1], "725", 3);
  EXPECT_EQ(ToVector(MakeCountRecord(725)), n725);
  EXPECT_EQ(ParseCountRecord(MakeCountRecord(123456)), 123456);
  EXPECT_THROW(MakeCountRecord(-1), std::invalid_argument);
}

TEST(CountRecord, Parse) {
  struct Case {
    int length;
    std::string bytes;  // from offset 1
    std::optional<std::int32_t> count;
  };
  const std::vector<Case> cases = {
      {1, "0", 0},
      {2, "64", 64},
      {2, "64999", 64},  // the bytes behind the length do not count
      {3, " 12", 12},    // the integer conversion allows leading blanks
      {2, "-3", -3},     // a number, out of range for the caller to refuse
      {2, "1x", std::nullopt},
      {0, "5", std::nullopt},
      {3, "12 ", std::nullopt},
      {200, "7", std::nullopt},  // a length beyond the record reads the zeros behind
  };
  for (const auto& c : cases) {
    Bytes record(63, 0);
    // The length is set apart from the text, which allows cases where the two disagree.
    record[0] = static_cast<std::uint8_t>(c.length);
    std::memcpy(&record[1], c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ParseCountRecord(record), c.count) << c.length << " \"" << c.bytes << '"';
  }
  // With no length byte to read, the result is the same empty optional as for text that is not a
  // number.
  EXPECT_EQ(ParseCountRecord(Bytes{}), std::nullopt);
}

}  // namespace
}  // namespace vrn

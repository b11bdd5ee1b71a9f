/*
 * Checks how text is read as a 32-bit integer, with an empty optional for whatever is not a whole
 * number in range, and how a number is written in decimal.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vrn {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> value;
};

TEST(ReadInteger, AcceptsWholeNumbersOnly) {
  // A dollar sign marks hexadecimal digits and follows the sign: -$10 is -16. Hexadecimal values
  // may fill all 32 bits, so $FFFFFFFF is -1, while decimal ones end at 2147483647. The smallest
  // value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  const std::vector<IntegerCase> cases = {
      {"0", 0},
      {"725", 725},
      {"007", 7},
      {"   42", 42},
      {"+5", 5},
      {"-5", -5},
      {"  -12", -12},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"+$A", 10},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"12 ", std::nullopt},  // nothing may follow the digits
      {"1A", std::nullopt},
      {"A1", std::nullopt},
      {"$1G", std::nullopt},
      {"1 2", std::nullopt},
      {"--1", std::nullopt},
      {"- 1", std::nullopt},
      {"\t1", std::nullopt},  // only blanks may lead
      {"1.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"$0000000000FF", 255},  // leading zeros do not overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalText, HasNoLeadingZeros) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(725), "725");
  EXPECT_EQ(DecimalText(-3), "-3");
}

}  // namespace
}  // namespace vrn

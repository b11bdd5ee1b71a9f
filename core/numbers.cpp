/*
 * Converts text to a 32-bit integer and integers to decimal text. ReadInteger moves one position
 * left to right past blanks, sign and digits, and gives up at the first character that does not
 * fit.
 */
#include "core/numbers.h"

namespace vrn {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos < text.size() && text[pos] == '$') {
    ++pos;
    if (pos == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
      const int digit = HexDigitValue(text[pos]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      // Testing after each digit keeps value below 2^36, so however long the text is, the 64-bit
      // sum cannot wrap.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Unsigned subtraction wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (pos == text.size()) return std::nullopt;
  // The magnitude may reach 2^31 for the most negative value.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  // Negated while still 64 bits wide, so 2147483648 becomes -2147483648 without overflow.
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string DecimalText(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace vrn

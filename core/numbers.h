// Numbers as the program reads and writes them: the integer conversion applied to typed and
// stored texts, decimal text, and the little-endian byte order of the data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vrn {

// The program's integer conversion. Accepted in full: optional leading blanks, an optional "+" or
// "-", then either decimal digits or "$" followed by hexadecimal digits (either case), with
// nothing after them. A decimal value must fit a signed 32-bit integer; a hexadecimal one may use
// all 32 bits and is taken as their two's-complement value ("$FFFFFFFF" is -1). Anything else,
// the empty text included, is not a number (nullopt).
std::optional<std::int32_t> ReadInteger(std::string_view text);

// True when ReadInteger accepts the text: what the category codes call a "whole number".
inline bool IsWholeNumber(std::string_view text) {
  return ReadInteger(text).has_value();
}

// Decimal text without leading zeros ("0" for zero, a "-" before negative values).
std::string DecimalText(std::int64_t value);

// Little-endian integers at an offset of a byte image. The caller guarantees that the bytes
// lie inside the span (every record codec checks its span's size first).
inline std::uint16_t GetLe16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline std::int16_t GetLeInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(GetLe16(bytes, offset));
}
inline std::uint32_t GetLe32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}
inline std::int32_t GetLeInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int32_t>(GetLe32(bytes, offset));
}
inline std::int64_t GetLeInt64(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(GetLe32(bytes, offset)) |
                                   (static_cast<std::uint64_t>(GetLe32(bytes, offset + 4)) << 32));
}
inline void PutLe16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutLe32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }
}
inline void PutLe64(std::span<std::uint8_t> bytes, std::size_t offset, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  PutLe32(bytes, offset, static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
  PutLe32(bytes, offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

// The 64-bit FNV-1a hash of the bytes: a fingerprint of a file's contents or of a record that
// stays the same from one build and one machine to the next (not proof against a forger).
inline std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}
inline std::uint64_t Fnv1a64(std::string_view text) {
  return Fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A 64-bit key of a large image for telling whether it is the one of before, 8 bytes at a time
// (the words in the host's order: a key made on another machine may differ, and then only costs
// a closer look).
inline std::uint64_t WordKey64(std::span<const std::uint8_t> bytes) {
  std::uint64_t key = 14695981039346656037ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    key = (key ^ word) * 1099511628211ull;
    key ^= key >> 29;
  }
  for (; i < bytes.size(); ++i) key = (key ^ bytes[i]) * 1099511628211ull;
  return key;
}

}  // namespace vrn

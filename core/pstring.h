// The length-prefixed string of the data files: one length byte, then a fixed capacity of N
// character bytes (code page 437). Only the first min(length, N) characters are the text; the
// bytes behind them are kept exactly as they lie (assigning a shorter text leaves the old bytes
// behind it), so that a record read and written back keeps every byte. A value-initialised
// string is all zero.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vrn {

template <std::size_t N>
struct PString {
  static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kSize = N + 1;  // bytes in a record

  std::uint8_t length = 0;         // as stored; may exceed N in a damaged record
  std::array<char, N> chars = {};  // all N bytes, also those behind the length

  // The number of characters of the text: the length, at most N.
  std::size_t Size() const { return std::min<std::size_t>(length, N); }
  bool Empty() const { return length == 0; }
  std::string_view View() const { return std::string_view(chars.data(), Size()); }
  std::string Text() const { return std::string(View()); }

  // The text, cut to N characters; the bytes behind it stay as they were.
  void Assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    if (n > 0) std::memcpy(chars.data(), text.data(), n);
    length = static_cast<std::uint8_t>(n);
  }
  PString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  // Raw image: exactly kSize bytes.
  void EncodeTo(std::span<std::uint8_t> out) const {
    if (out.size() != kSize) throw std::invalid_argument("PString: wrong image size");
    out[0] = length;
    std::memcpy(out.data() + 1, chars.data(), N);
  }
  void DecodeFrom(std::span<const std::uint8_t> in) {
    if (in.size() != kSize) throw std::invalid_argument("PString: wrong image size");
    length = in[0];
    std::memcpy(chars.data(), in.data() + 1, N);
  }

  // Equal texts (the bytes behind the length do not count).
  bool SameText(const PString& other) const { return View() == other.View(); }
  // Byte-wise comparison of the texts as unsigned characters, a proper prefix first: <0, 0, >0.
  int CompareText(const PString& other) const {
    const std::size_t a = Size();
    const std::size_t b = other.Size();
    const int c = std::memcmp(chars.data(), other.chars.data(), std::min(a, b));
    if (c != 0) return c;
    return a < b ? -1 : (a > b ? 1 : 0);
  }

  // Every byte equal, also those behind the length.
  bool operator==(const PString&) const = default;
};

// A string holding the text (the bytes behind it zero).
template <std::size_t N>
PString<N> MakePString(std::string_view text) {
  PString<N> s;
  s.Assign(text);
  return s;
}

}  // namespace vrn

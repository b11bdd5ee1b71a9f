// The whole-image forms every record of the data files shares. A record is a plain struct that
// writes itself into exactly its kSize bytes (EncodeTo) and reads itself from them (DecodeFrom);
// deriving from RecordCodec gives it Encode and Decode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrn {

inline constexpr std::size_t kLargestArrayImage = 4096;

template <typename Record>
struct RecordCodec {
  // The image: a std::array for the small records, a std::vector for the 45,691 bytes of the
  // event table.
  auto Encode() const {
    if constexpr (Record::kSize <= kLargestArrayImage) {
      std::array<std::uint8_t, Record::kSize> bytes{};
      static_cast<const Record&>(*this).EncodeTo(bytes);
      return bytes;
    } else {
      std::vector<std::uint8_t> bytes(Record::kSize);
      static_cast<const Record&>(*this).EncodeTo(bytes);
      return bytes;
    }
  }
  static Record Decode(std::span<const std::uint8_t> in) {
    Record record;
    record.DecodeFrom(in);
    return record;
  }
  bool operator==(const RecordCodec&) const = default;
};

// An image of another size than the record's is a fault of the caller.
inline void CheckImageSize(std::size_t actual, std::size_t expected, const char* what) {
  if (actual != expected) throw std::invalid_argument(std::string(what) + ": wrong image size");
}

}  // namespace vrn

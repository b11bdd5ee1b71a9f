// VRN_UID.DAT: the identity of events in the exchange with other calendars. VRN.DAT has no room for
// a UID, so each event that was exported or imported keeps its UID here, beside the event as it
// was when it got it (the anchor). The anchor finds its event again after the roll-forward: the
// event is the anchor moved along its own repetition (see exchange/identity.h), and the anchor's
// date is where the series starts in the calendars the event went to.
//
// The file: a 16-byte header, then Count records of 327 bytes, all integers little-endian.
//
//   header  offset 0   8  tag "VRN_UID" and 1Ah
//                  8   2  version, 1
//                  10  2  Count, signed, 0..725
//                  12  4  reserved, zero
//   record  offset 0   256  Uid: length byte and 255 characters (the UID's bytes as they came)
//                  256 63   Anchor: an event record; no notice mark, a real date 1901..2050
//                  319 8    Stamp: when the event got the UID, seconds since 1970 (UTC), signed
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "core/pstring.h"
#include "core/record_codec.h"
#include "core/store.h"
#include "platform/dos.h"

namespace vrn {

inline constexpr std::string_view kIdentityFileName = "VRN_UID.DAT";

// The earliest date an anchor may carry: a series that another calendar started long ago keeps
// its start. (Before 1901 the calendar's leap rule, every fourth year, is not the real one.)
inline constexpr PackedDate kFirstAnchorDate = 19010101;

struct IdentityRecord : RecordCodec<IdentityRecord> {
  static constexpr std::size_t kSize = 327;
  static constexpr std::size_t kMaxUid = 255;

  PString<kMaxUid> Uid;    // offset 0
  EventRecord Anchor;      // offset 256
  std::int64_t Stamp = 0;  // offset 319

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const IdentityRecord&) const = default;
};

struct IdentityFileHeader : RecordCodec<IdentityFileHeader> {
  static constexpr std::size_t kSize = 16;
  static constexpr std::array<std::uint8_t, 8> kTag = {'V', 'R', 'N', '_', 'U', 'I', 'D', 0x1A};
  static constexpr std::uint16_t kVersion = 1;

  std::array<std::uint8_t, 8> Tag = kTag;
  std::uint16_t Version = kVersion;
  std::int16_t Count = 0;
  std::array<std::uint8_t, 4> Reserved = {};

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const IdentityFileHeader&) const = default;
};

// True for a UID the file can keep: 1..255 bytes, none of them a control character.
bool IsStorableUid(std::string_view uid);

// True when the record breaks a rule of the file: a UID IsStorableUid refuses, or an anchor that
// is no event record (EventIsInvalid), carries the notice mark, or whose date is no real date from
// 1901 to 2050.
bool IdentityIsInvalid(const IdentityRecord& record);

// The file's bytes: the header and the records, in the order given.
std::vector<std::uint8_t> EncodeIdentityFile(std::span<const IdentityRecord> records);

// Reads VRN_UID.DAT whole. kMissing when there is none; kIncompatible for a wrong tag or version,
// a Count outside 0..725, a size that is not the header and Count records, an invalid record, or
// a UID that two records share. The records are only changed when the file is sound.
StoreResult ReadIdentityFile(platform::Dos& dos, std::vector<IdentityRecord>& records);

// Writes the records as VRN_UID.DAT through a safe replace (mode kCreate or kCreateFlushedLater).
StoreResult WriteIdentityFile(platform::Dos& dos, std::span<const IdentityRecord> records,
                              OpenMode mode = OpenMode::kCreate);

}  // namespace vrn

// VRN_SYN.DAT: what the calendar and a vdir (a directory of iCalendar files, one event to a file,
// as vdirsyncer and khal keep them) agreed on at the end of the last sync between them. For each
// file of the vdir it keeps the UID of its event, the event as the calendar then held it (the
// record image), and what the file was: its size, modification time and inode, which tell
// without reading it that a file is as it was, and the hash of its bytes, which tells it once it
// is read. A file the calendar cannot hold (a rule it has no repetition for, a to-do) is kept as
// one left alone, so that it is told of once and never taken for an event the calendar deleted.
//
// Beside the entries it keeps two keys of the sides as the sync left them: while neither changed,
// the next sync has nothing to decide and reads nothing but this file's header.
//
// The file: a 48-byte header, then Count entries of 608 bytes, all integers little-endian.
//
//   header  offset 0   8  tag "VRN_SYN" and 1Ah
//                  8   2  version, 1
//                  10  2  reserved, zero
//                  12  4  Count, signed, 0..16384
//                  16  8  VdirKey: the hash of the vdir's path, so that another vdir is not
//                         taken for the one the entries describe
//                  24  8  CalendarKey: the hash of VRN.DAT and VRN_UID.DAT as the sync left them
//                  32  8  ListingKey: the hash of the names, sizes, modification times and inodes
//                         of the vdir's files as the sync left them
//                  40  8  reserved, zero
//   entry   offset 0   256  Uid: length byte and 255 characters (may be empty for a file left
//                           alone)
//                  256 256  FileName: length byte and 255 characters, a plain name
//                  512 63   Image: an event record with no notice mark on a real date (a held
//                           file); zero for a file left alone
//                  575 1    Kind: 1 held, 2 left alone
//                  576 8    Size of the file in bytes, signed
//                  584 8    ModifiedNs: its modification time, nanoseconds since 1970, signed
//                  592 8    Inode: its inode number
//                  600 8    Hash: the FNV-1a hash of its bytes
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

inline constexpr std::string_view kSyncStateFileName = "VRN_SYN.DAT";

// Far more files than a calendar of 725 events and the files beside them that it leaves alone.
inline constexpr int kMaxSyncEntries = 16384;

enum class SyncEntryKind : std::uint8_t {
  kHeld = 1,       // the file's event is an event of the calendar
  kLeftAlone = 2,  // the calendar cannot hold the file (or its event has passed)
};

struct SyncEntry : RecordCodec<SyncEntry> {
  static constexpr std::size_t kSize = 608;
  static constexpr std::size_t kMaxText = 255;

  PString<kMaxText> Uid;                      // offset 0
  PString<kMaxText> FileName;                 // offset 256
  EventRecord Image;                          // offset 512
  SyncEntryKind Kind = SyncEntryKind::kHeld;  // offset 575
  std::int64_t Size = 0;                      // offset 576
  std::int64_t ModifiedNs = 0;                // offset 584
  std::uint64_t Inode = 0;                    // offset 592
  std::uint64_t Hash = 0;                     // offset 600

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const SyncEntry&) const = default;
};

struct SyncStateHeader : RecordCodec<SyncStateHeader> {
  static constexpr std::size_t kSize = 48;
  static constexpr std::array<std::uint8_t, 8> kTag = {'V', 'R', 'N', '_', 'S', 'Y', 'N', 0x1A};
  static constexpr std::uint16_t kVersion = 1;

  std::array<std::uint8_t, 8> Tag = kTag;
  std::uint16_t Version = kVersion;
  std::uint16_t Reserved1 = 0;
  std::int32_t Count = 0;
  std::uint64_t VdirKey = 0;
  std::uint64_t CalendarKey = 0;
  std::uint64_t ListingKey = 0;
  std::array<std::uint8_t, 8> Reserved2 = {};

  void EncodeTo(std::span<std::uint8_t> out) const;  // exactly kSize bytes
  void DecodeFrom(std::span<const std::uint8_t> in);

  bool operator==(const SyncStateHeader&) const = default;
};

struct SyncState {
  std::uint64_t VdirKey = 0;
  std::uint64_t CalendarKey = 0;
  std::uint64_t ListingKey = 0;
  std::vector<SyncEntry> Entries;

  bool operator==(const SyncState&) const = default;
};

// True for a name a vdir's file can have here: 1..255 bytes, no "/" and no NUL, not "." or "..".
bool IsPlainFileName(std::string_view name);

// True when the entry breaks a rule of the file: an unknown kind, a file name IsPlainFileName
// refuses, a UID with a control character; for a held file also a UID that is empty, or an image
// that is no event record, carries the notice mark or lies on no real date.
bool SyncEntryIsInvalid(const SyncEntry& entry);

// The file's bytes: the header and the entries, in the order given.
std::vector<std::uint8_t> EncodeSyncStateFile(const SyncState& state);

// Reads VRN_SYN.DAT whole. kMissing when there is none; kIncompatible for a wrong tag or version,
// a Count outside 0..16384, a size that is not the header and Count entries, an invalid entry,
// two entries of one file name, or two held entries of one UID. The state is only changed when
// the file is sound.
StoreResult ReadSyncStateFile(platform::Dos& dos, SyncState& state);

// Reads the header of VRN_SYN.DAT alone: kMissing, kIncompatible for a short file or a wrong tag
// or version.
StoreResult ReadSyncStateHeader(platform::Dos& dos, SyncStateHeader& header);

// Writes the state as VRN_SYN.DAT through a safe replace.
StoreResult WriteSyncStateFile(platform::Dos& dos, const SyncState& state);

}  // namespace vrn

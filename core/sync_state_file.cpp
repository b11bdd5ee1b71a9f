/*
 * Turns the state of a calendar sync into the bytes of its file and back, each field at a fixed
 * offset. A full read checks the header, then the file size against its Count, then the entries
 * one by one, then duplicates among them, and hands the state to the caller only after the last
 * check. The header can also be read alone, without the checks that need the entries. Decoding
 * itself copies whatever the bytes hold, so validity rests on the checks that come after it.
 */
#include "core/sync_state_file.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/calendar.h"
#include "core/identity_file.h"
#include "core/numbers.h"
#include "core/text.h"

namespace vrn {

namespace {

// Each offset is the one before it plus the size of the field there, so a field that changes size
// moves all those behind it, and the assertion below fails until SyncEntry::kSize agrees.
constexpr std::size_t kUidAt = 0;
constexpr std::size_t kNameAt = kUidAt + PString<SyncEntry::kMaxText>::kSize;    // 256
constexpr std::size_t kImageAt = kNameAt + PString<SyncEntry::kMaxText>::kSize;  // 512
constexpr std::size_t kKindAt = kImageAt + EventRecord::kSize;                   // 575
constexpr std::size_t kSizeAt = kKindAt + 1;                                     // 576
constexpr std::size_t kModifiedAt = kSizeAt + 8;                                 // 584
constexpr std::size_t kInodeAt = kModifiedAt + 8;                                // 592
constexpr std::size_t kHashAt = kInodeAt + 8;                                    // 600
static_assert(kHashAt + 8 == SyncEntry::kSize);

constexpr std::size_t kTagAt = 0;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kReserved1At = 10;
constexpr std::size_t kCountAt = 12;
constexpr std::size_t kVdirKeyAt = 16;
constexpr std::size_t kCalendarKeyAt = 24;
constexpr std::size_t kListingKeyAt = 32;
constexpr std::size_t kReserved2At = 40;

// 48 + 16384 * 608 = 9,961,520 bytes; ReadWholeFile gives kIncompatible for a larger file.
constexpr std::size_t kLargestFile =
    SyncStateHeader::kSize + static_cast<std::size_t>(kMaxSyncEntries) * SyncEntry::kSize;

// The cast from signed keeps all 64 bits, so a hash or key with its top bit set comes back as it
// was before the opposite cast in the encoders.
std::uint64_t GetLe64(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint64_t>(GetLeInt64(bytes, offset));
}

}  // namespace

void SyncEntry::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "SyncEntry");
  Uid.EncodeTo(out.subspan(kUidAt, PString<kMaxText>::kSize));
  FileName.EncodeTo(out.subspan(kNameAt, PString<kMaxText>::kSize));
  Image.EncodeTo(out.subspan(kImageAt, EventRecord::kSize));
  out[kKindAt] = static_cast<std::uint8_t>(Kind);
  PutLe64(out, kSizeAt, Size);
  PutLe64(out, kModifiedAt, ModifiedNs);
  PutLe64(out, kInodeAt, static_cast<std::int64_t>(Inode));
  PutLe64(out, kHashAt, static_cast<std::int64_t>(Hash));
}

void SyncEntry::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "SyncEntry");
  Uid.DecodeFrom(in.subspan(kUidAt, PString<kMaxText>::kSize));
  FileName.DecodeFrom(in.subspan(kNameAt, PString<kMaxText>::kSize));
  Image.DecodeFrom(in.subspan(kImageAt, EventRecord::kSize));
  // Any byte is taken over as the kind, even one that has no enumerator; SyncEntryIsInvalid
  // refuses those afterwards.
  Kind = static_cast<SyncEntryKind>(in[kKindAt]);
  Size = GetLeInt64(in, kSizeAt);
  ModifiedNs = GetLeInt64(in, kModifiedAt);
  Inode = GetLe64(in, kInodeAt);
  Hash = GetLe64(in, kHashAt);
}

void SyncStateHeader::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "SyncStateHeader");
  std::copy(Tag.begin(), Tag.end(), out.begin() + kTagAt);
  PutLe16(out, kVersionAt, Version);
  PutLe16(out, kReserved1At, Reserved1);
  PutLe32(out, kCountAt, static_cast<std::uint32_t>(Count));
  PutLe64(out, kVdirKeyAt, static_cast<std::int64_t>(VdirKey));
  PutLe64(out, kCalendarKeyAt, static_cast<std::int64_t>(CalendarKey));
  PutLe64(out, kListingKeyAt, static_cast<std::int64_t>(ListingKey));
  std::copy(Reserved2.begin(), Reserved2.end(), out.begin() + kReserved2At);
}

void SyncStateHeader::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "SyncStateHeader");
  std::copy_n(in.begin() + kTagAt, Tag.size(), Tag.begin());
  Version = GetLe16(in, kVersionAt);
  Reserved1 = GetLe16(in, kReserved1At);
  Count = GetLeInt32(in, kCountAt);
  VdirKey = GetLe64(in, kVdirKeyAt);
  CalendarKey = GetLe64(in, kCalendarKeyAt);
  ListingKey = GetLe64(in, kListingKeyAt);
  std::copy_n(in.begin() + kReserved2At, Reserved2.size(), Reserved2.begin());
}

// The explicit length 2 keeps the NUL among the refused characters; a string_view made from the
// literal alone would end behind the slash.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.size() <= SyncEntry::kMaxText && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool SyncEntryIsInvalid(const SyncEntry& entry) {
  const std::string_view uid = entry.Uid.View();
  if (entry.Uid.length > SyncEntry::kMaxText || entry.FileName.length > SyncEntry::kMaxText ||
      !IsPlainFileName(entry.FileName.View()) ||
      std::any_of(uid.begin(), uid.end(), IsControlChar)) {
    return true;
  }
  // There is no default case: a kind byte that matches neither enumerator, such as 0 or 3, leaves
  // the switch and is refused by the last return.
  switch (entry.Kind) {
    // The image is not looked at here and the UID may be empty, since no calendar event stands
    // behind the entry.
    case SyncEntryKind::kLeftAlone:
      return false;
    case SyncEntryKind::kHeld:
      return !IsStorableUid(entry.Uid.View()) || EventIsInvalid(entry.Image) ||
             entry.Image.NotifyDays > kMaxNotifyDays || !IsRealDate(entry.Image.Date);
  }
  return true;
}

std::vector<std::uint8_t> EncodeSyncStateFile(const SyncState& state) {
  std::vector<std::uint8_t> bytes(SyncStateHeader::kSize + state.Entries.size() * SyncEntry::kSize);
  SyncStateHeader header;
  // Count follows from the entries, while the tag, the version and the reserved fields keep the
  // defaults of a new header.
  header.Count = static_cast<std::int32_t>(state.Entries.size());
  header.VdirKey = state.VdirKey;
  header.CalendarKey = state.CalendarKey;
  header.ListingKey = state.ListingKey;
  header.EncodeTo(std::span(bytes).subspan(0, SyncStateHeader::kSize));
  for (std::size_t i = 0; i < state.Entries.size(); ++i) {
    state.Entries[i].EncodeTo(
        std::span(bytes).subspan(SyncStateHeader::kSize + i * SyncEntry::kSize, SyncEntry::kSize));
  }
  return bytes;
}

StoreResult ReadSyncStateFile(platform::Dos& dos, SyncState& state) {
  const FileImage file = ReadWholeFile(dos, kSyncStateFileName, kLargestFile);
  if (!file.Read.Ok()) return file.Read;
  const std::span<const std::uint8_t> bytes = file.Bytes;
  const StoreResult incompatible = StoreResult::Failed(StoreStatus::kIncompatible);
  // This must come before the decode, whose subspan needs all 48 bytes to be there.
  if (bytes.size() < SyncStateHeader::kSize) return incompatible;
  const SyncStateHeader header = SyncStateHeader::Decode(bytes.subspan(0, SyncStateHeader::kSize));
  // The range of Count is tested before Count enters the size sum, where a negative one would
  // become a huge unsigned number. The size must match exactly: a Count of 2 calls for 48 + 2 *
  // 608 = 1264 bytes.
  if (header.Tag != SyncStateHeader::kTag || header.Version != SyncStateHeader::kVersion ||
      header.Count < 0 || header.Count > kMaxSyncEntries ||
      bytes.size() !=
          SyncStateHeader::kSize + static_cast<std::size_t>(header.Count) * SyncEntry::kSize) {
    return incompatible;
  }
  SyncState out;
  out.VdirKey = header.VdirKey;
  out.CalendarKey = header.CalendarKey;
  out.ListingKey = header.ListingKey;
  out.Entries.reserve(static_cast<std::size_t>(header.Count));
  // Both sets hold views of the texts in out.Entries, so they are filled in a second loop, when no
  // entry is added any more, and out is moved only after the last lookup.
  std::unordered_set<std::string_view> names;
  std::unordered_set<std::string_view> uids;
  for (std::size_t i = 0; i < static_cast<std::size_t>(header.Count); ++i) {
    out.Entries.push_back(SyncEntry::Decode(
        bytes.subspan(SyncStateHeader::kSize + i * SyncEntry::kSize, SyncEntry::kSize)));
    if (SyncEntryIsInvalid(out.Entries.back())) return incompatible;
  }
  for (const SyncEntry& entry : out.Entries) {
    if (!names.insert(entry.FileName.View()).second) return incompatible;
    // Files left alone may share a UID or have none, so only held entries take part in this test.
    if (entry.Kind == SyncEntryKind::kHeld && !uids.insert(entry.Uid.View()).second) {
      return incompatible;
    }
  }
  state = std::move(out);
  return StoreResult{};
}

// Count and the file size are not checked here, so kOk does not promise that ReadSyncStateFile
// accepts the file. The caller's header changes only on success.
StoreResult ReadSyncStateHeader(platform::Dos& dos, SyncStateHeader& header) {
  const FileImage file = ReadFileImage(dos, kSyncStateFileName, SyncStateHeader::kSize);
  if (!file.Read.Ok()) return file.Read;
  const SyncStateHeader read = SyncStateHeader::Decode(file.Bytes);
  if (read.Tag != SyncStateHeader::kTag || read.Version != SyncStateHeader::kVersion) {
    return StoreResult::Failed(StoreStatus::kIncompatible);
  }
  header = read;
  return StoreResult{};
}

StoreResult WriteSyncStateFile(platform::Dos& dos, const SyncState& state) {
  return WriteWholeFile(dos, kSyncStateFileName, EncodeSyncStateFile(state));
}

}  // namespace vrn

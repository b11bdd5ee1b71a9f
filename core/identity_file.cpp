/*
 * Turns identity records into the byte image of VRN_UID.DAT and back. Writing lays a header and
 * the records into one buffer and hands it to the whole-file writer. Reading runs the other way
 * and tests everything before the caller's list is touched: first the header against the file's
 * size, then each record by itself, then the UIDs against one another. One bad record refuses the
 * whole file. The writing side runs none of these tests, so its callers must pass records that
 * would meet them.
 */
#include "core/identity_file.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/calendar.h"
#include "core/numbers.h"
#include "core/text.h"

namespace vrn {

namespace {

constexpr std::size_t kUidAt = 0;
constexpr std::size_t kAnchorAt = kUidAt + PString<IdentityRecord::kMaxUid>::kSize;  // 256
constexpr std::size_t kStampAt = kAnchorAt + EventRecord::kSize;                     // 319
// Each offset is the one before plus that field's size, so a field that changes size moves those
// behind it; 319 + 8 = 327 must still match the declared size.
static_assert(kStampAt + 8 == IdentityRecord::kSize);

constexpr std::size_t kTagAt = 0;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kCountAt = 10;
constexpr std::size_t kReservedAt = 12;

// Far more than any sound file: 725 records.
constexpr std::size_t kLargestFile =
    IdentityFileHeader::kSize + EventTable::kMaxEvents * IdentityRecord::kSize;

}  // namespace

void IdentityRecord::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "IdentityRecord");
  Uid.EncodeTo(out.subspan(kUidAt, PString<kMaxUid>::kSize));
  Anchor.EncodeTo(out.subspan(kAnchorAt, EventRecord::kSize));
  PutLe64(out, kStampAt, Stamp);
}

void IdentityRecord::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "IdentityRecord");
  Uid.DecodeFrom(in.subspan(kUidAt, PString<kMaxUid>::kSize));
  Anchor.DecodeFrom(in.subspan(kAnchorAt, EventRecord::kSize));
  Stamp = GetLeInt64(in, kStampAt);
}

void IdentityFileHeader::EncodeTo(std::span<std::uint8_t> out) const {
  CheckImageSize(out.size(), kSize, "IdentityFileHeader");
  std::copy(Tag.begin(), Tag.end(), out.begin() + kTagAt);
  PutLe16(out, kVersionAt, Version);
  PutLe16(out, kCountAt, static_cast<std::uint16_t>(Count));
  std::copy(Reserved.begin(), Reserved.end(), out.begin() + kReservedAt);
}

void IdentityFileHeader::DecodeFrom(std::span<const std::uint8_t> in) {
  CheckImageSize(in.size(), kSize, "IdentityFileHeader");
  std::copy_n(in.begin() + kTagAt, Tag.size(), Tag.begin());
  Version = GetLe16(in, kVersionAt);
  Count = GetLeInt16(in, kCountAt);
  std::copy_n(in.begin() + kReservedAt, Reserved.size(), Reserved.begin());
}

bool IsStorableUid(std::string_view uid) {
  // The upper limit matters because PString::Assign silently cuts longer text, and two long UIDs
  // could then become the same one.
  if (uid.empty() || uid.size() > IdentityRecord::kMaxUid) return false;
  return std::none_of(uid.begin(), uid.end(), IsControlChar);
}

bool IdentityIsInvalid(const IdentityRecord& record) {
  if (record.Uid.length > IdentityRecord::kMaxUid || !IsStorableUid(record.Uid.View())) {
    return true;
  }
  EventRecord anchor = record.Anchor;
  const PackedDate date = anchor.Date;
  // EventIsInvalid sees kFirstDate on a copy, so its verdict doesn't depend on the anchor's real
  // date, which is tested below. There 19010229 lies within the range but is refused, since 1901
  // has no 29 February.
  anchor.Date = kFirstDate;  // the date has a rule of its own
  return EventIsInvalid(anchor) || anchor.NotifyDays > kMaxNotifyDays || date < kFirstAnchorDate ||
         date > kLastDate || !IsRealDate(date);
}

std::vector<std::uint8_t> EncodeIdentityFile(std::span<const IdentityRecord> records) {
  std::vector<std::uint8_t> bytes(IdentityFileHeader::kSize +
                                  records.size() * IdentityRecord::kSize);
  IdentityFileHeader header;
  // The reader accepts at most EventTable::kMaxEvents records, so callers must not pass more.
  header.Count = static_cast<std::int16_t>(records.size());
  header.EncodeTo(std::span(bytes).subspan(0, IdentityFileHeader::kSize));
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].EncodeTo(std::span(bytes).subspan(
        IdentityFileHeader::kSize + i * IdentityRecord::kSize, IdentityRecord::kSize));
  }
  return bytes;
}

StoreResult ReadIdentityFile(platform::Dos& dos, std::vector<IdentityRecord>& records) {
  const FileImage file = ReadWholeFile(dos, kIdentityFileName, kLargestFile);
  if (!file.Read.Ok()) return file.Read;
  const std::span<const std::uint8_t> bytes = file.Bytes;
  const StoreResult incompatible = StoreResult::Failed(StoreStatus::kIncompatible);
  if (bytes.size() < IdentityFileHeader::kSize) return incompatible;
  const IdentityFileHeader header =
      IdentityFileHeader::Decode(bytes.subspan(0, IdentityFileHeader::kSize));
  // The sign of Count is tested before it is cast to an unsigned size: stored bytes FF FF mean -1.
  // The size must match exactly, so a Count of 2 needs 16 + 2 * 327 = 670 bytes. Reserved bytes
  // are not tested.
  if (header.Tag != IdentityFileHeader::kTag || header.Version != IdentityFileHeader::kVersion ||
      header.Count < 0 || header.Count > EventTable::kMaxEvents ||
      bytes.size() != IdentityFileHeader::kSize +
                          static_cast<std::size_t>(header.Count) * IdentityRecord::kSize) {
    return incompatible;
  }
  std::vector<IdentityRecord> out;
  out.reserve(static_cast<std::size_t>(header.Count));
  std::unordered_set<std::string_view> uids;
  uids.reserve(static_cast<std::size_t>(header.Count));
  for (std::size_t i = 0; i < static_cast<std::size_t>(header.Count); ++i) {
    out.push_back(IdentityRecord::Decode(bytes.subspan(
        IdentityFileHeader::kSize + i * IdentityRecord::kSize, IdentityRecord::kSize)));
    if (IdentityIsInvalid(out.back())) return incompatible;
  }
  // The set holds views into the characters stored inside the records of out, so it is filled only
  // once out has stopped growing.
  for (const IdentityRecord& record : out) {
    if (!uids.insert(record.Uid.View()).second) return incompatible;
  }
  records = std::move(out);
  return StoreResult{};
}

StoreResult WriteIdentityFile(platform::Dos& dos, std::span<const IdentityRecord> records,
                              OpenMode mode) {
  return WriteWholeFile(dos, kIdentityFileName, EncodeIdentityFile(records), mode);
}

}  // namespace vrn

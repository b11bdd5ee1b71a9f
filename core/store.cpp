#include "core/store.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/numbers.h"
#include "platform/doserror.h"

namespace vrn {

namespace {

constexpr std::size_t kRecordSize = EventRecord::kSize;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

StoreResult IoError(int code) {
  return StoreResult::Failed(StoreStatus::kIoError, code);
}

StoreResult Incompatible() {
  return StoreResult::Failed(StoreStatus::kIncompatible);
}

// Runs the steps in order until one fails; the first failure is the result.
template <typename... Steps>
StoreResult FirstFailure(Steps&&... steps) {
  StoreResult result;
  ((result.Ok() ? (void)(result = steps()) : (void)0), ...);
  return result;
}

bool CountInRange(std::int16_t count) {
  return count >= 0 && count <= EventTable::kMaxEvents;
}

// The records a file of event records holds behind its count record.
std::int64_t RecordsHeld(platform::DosFile& file) {
  return std::max<std::int64_t>(0, file.Size() / static_cast<std::int64_t>(kRecordSize) - 1);
}

// True when VRN.DAT is a file that may be written.
bool MayRewrite(platform::Dos& dos) {
  std::uint8_t attributes = 0;
  if (dos.GetAttr(kEventFileName, &attributes) != 0) return false;
  return (attributes & (platform::attr::kReadOnly | platform::attr::kDirectory)) == 0;
}

// True when VRN.DAT already holds exactly the image and may be written.
bool FileHolds(platform::Dos& dos, std::span<const std::uint8_t> image) {
  if (!MayRewrite(dos)) return false;
  const FileImage on_disk = ReadFileImage(dos, kEventFileName, image.size());
  return on_disk.WholeFile && std::equal(image.begin(), image.end(), on_disk.Bytes.begin());
}

// The count record and the records behind it, as far as the file holds them.
struct RecordFileImage {
  std::optional<std::int32_t> Count;  // nothing when the count record is missing or no number
  std::int64_t Held = 0;              // records the file holds behind its count record
  std::vector<std::uint8_t> Records;  // min(Count, Held) records, when Count is a number >= 0
};

StoreResult ReadRecordFileImage(platform::Dos& dos, std::string_view name, RecordFileImage& image) {
  OpenedFile opened = OpenStoreFile(dos, name, OpenMode::kRead);
  if (!opened.Result.Ok()) return opened.Result;
  platform::DosFile& file = *opened.File;
  RecordBytes count{};
  StoreResult read = ReadExact(file, count);
  if (read.Ok()) {
    image.Count = ParseCountRecord(count);
    image.Held = RecordsHeld(file);
    if (image.Count && *image.Count > 0) {
      image.Records.resize(
          static_cast<std::size_t>(std::min<std::int64_t>(*image.Count, image.Held)) * kRecordSize);
      read = ReadExact(file, image.Records);
    }
  }
  const StoreResult closed = CloseStoreFile(file);
  if (read.Status == StoreStatus::kIoError) return read;
  if (!closed.Ok()) return closed;
  // A file too short for its count record has no count.
  if (!read.Ok()) image.Count.reset();
  return StoreResult{};
}

EventRecord RecordAt(const std::vector<std::uint8_t>& records, std::size_t k) {
  return EventRecord::Decode(std::span(records).subspan(k * kRecordSize, kRecordSize));
}

}  // namespace

bool FileExists(platform::Dos& dos, std::string_view name) {
  platform::Dos::OpenResult opened = dos.Open(name, platform::FileMode::kRead);
  if (opened.error != 0 || !opened.file) return false;
  opened.file->Close();
  return true;
}

OpenedFile OpenStoreFile(platform::Dos& dos, std::string_view name, OpenMode mode) {
  platform::FileMode file_mode = platform::FileMode::kRead;
  const bool creating = mode == OpenMode::kCreate || mode == OpenMode::kCreateFlushedLater;
  if (mode == OpenMode::kCreate) {
    file_mode = platform::FileMode::kReplace;
  } else if (mode == OpenMode::kCreateFlushedLater) {
    file_mode = platform::FileMode::kReplaceFlushedLater;
  } else if (mode == OpenMode::kUpdate) {
    file_mode = platform::FileMode::kReadWrite;
  }
  platform::Dos::OpenResult opened = dos.Open(name, file_mode);
  if (opened.error == 0 && opened.file) return {std::move(opened.file), StoreResult{}};
  if (!creating && platform::doserr::IsMissing(opened.error)) {
    return {nullptr, StoreResult::Failed(StoreStatus::kMissing, opened.error)};
  }
  return {nullptr, StoreResult::Failed(
                       StoreStatus::kOpenFailed,
                       opened.error != 0 ? opened.error : platform::doserr::kGeneralFailure)};
}

StoreResult ReadExact(platform::DosFile& file, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t got = 0;
    if (file.Read(bytes.subspan(done), &got) != 0) return IoError(platform::doserr::kDiskReadError);
    if (got == 0) return Incompatible();
    done += got;
  }
  return StoreResult{};
}

StoreResult WriteAll(platform::DosFile& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (file.Write(bytes.subspan(done), &put) != 0 || put == 0) {
      return IoError(platform::doserr::kDiskWriteError);
    }
    done += put;
  }
  return StoreResult{};
}

StoreResult SeekTo(platform::DosFile& file, std::int64_t position) {
  if (const int error = file.Seek(position); error != 0) return IoError(error);
  return StoreResult{};
}

StoreResult CloseStoreFile(platform::DosFile& file) {
  if (file.Close() != 0) return IoError(platform::doserr::kDiskWriteError);
  StoreResult closed;
  closed.Unconfirmed = file.Unconfirmed();
  closed.LinksSplit = file.LinksSplit();
  return closed;
}

StoreResult WriteWholeFile(platform::Dos& dos, std::string_view name,
                           std::span<const std::uint8_t> bytes, OpenMode mode) {
  OpenedFile opened = OpenStoreFile(dos, name, mode);
  if (!opened.Result.Ok()) return opened.Result;
  return FirstFailure([&] { return WriteAll(*opened.File, bytes); },
                      [&] { return CloseStoreFile(*opened.File); });
}

namespace {

// A data file read in one go: size_of gives, from the file's size, how many bytes to read from its
// start (nothing: the file is incompatible).
template <typename SizeOf>
FileImage ReadImage(platform::Dos& dos, std::string_view name, SizeOf size_of) {
  FileImage image;
  OpenedFile opened = OpenStoreFile(dos, name, OpenMode::kRead);
  if (!opened.Result.Ok()) {
    image.Read = opened.Result;
    return image;
  }
  const std::int64_t file_size = opened.File->Size();
  StoreResult read = Incompatible();
  if (const std::optional<std::size_t> size = size_of(file_size)) {
    image.Bytes.resize(*size);
    read = ReadExact(*opened.File, image.Bytes);
  }
  image.WholeFile = read.Ok() && file_size == static_cast<std::int64_t>(image.Bytes.size());
  const StoreResult closed = CloseStoreFile(*opened.File);
  if (read.Status == StoreStatus::kIoError) {
    image.Read = read;
  } else if (!closed.Ok()) {
    image.Read = closed;
  } else {
    image.Read = read;
  }
  if (!image.Read.Ok()) {
    image.Bytes.clear();
    image.WholeFile = false;
  }
  return image;
}

}  // namespace

FileImage ReadFileImage(platform::Dos& dos, std::string_view name, std::size_t size) {
  return ReadImage(dos, name, [size](std::int64_t) { return std::optional<std::size_t>(size); });
}

FileImage ReadWholeFile(platform::Dos& dos, std::string_view name, std::size_t max_size) {
  return ReadImage(dos, name, [max_size](std::int64_t size) -> std::optional<std::size_t> {
    if (size < 0 || static_cast<std::uint64_t>(size) > max_size) return std::nullopt;
    return static_cast<std::size_t>(size);
  });
}

std::vector<std::uint8_t> KnownOnDisk(FileImage& file) {
  if (!file.WholeFile) return {};
  return std::move(file.Bytes);
}

StoreResult ReadEventFile(platform::Dos& dos, EventTable& table) {
  return EventTableFromImage(ReadFileImage(dos, kEventFileName, EventTable::kSize), table);
}

StoreResult EventTableFromImage(const FileImage& file, EventTable& table) {
  if (!file.Read.Ok()) return file.Read;
  // A longer file is no table either: a rewrite would cut off what lies behind the image.
  if (!file.WholeFile) return Incompatible();
  const std::span<const std::uint8_t> image = file.Bytes;
  // Every record is checked on the image, so that a file refused leaves the table untouched.
  const std::int16_t count = GetLeInt16(image, 0);
  if (!CountInRange(count)) return Incompatible();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const auto slot = image.subspan(EventTable::kHeaderSize + i * kRecordSize, kRecordSize);
    if (EventIsInvalid(EventRecord::Decode(slot))) return Incompatible();
  }
  table.DecodeFrom(image);
  return StoreResult{};
}

StoreResult RestoreEventTableFromImage(const FileImage& file, EventTable& table) {
  if (!file.Read.Ok()) return file.Read;
  if (!file.WholeFile) return Incompatible();
  // A Count outside 0..725 could only come from a file changed behind the program's back; the
  // table must never carry one.
  if (!CountInRange(GetLeInt16(file.Bytes, 0))) return Incompatible();
  table.DecodeFrom(file.Bytes);
  return StoreResult{};
}

StoreResult WriteEventFile(platform::Dos& dos, const EventTable& table) {
  std::vector<std::uint8_t> unknown;
  return WriteEventFile(dos, table, unknown);
}

StoreResult WriteEventFile(platform::Dos& dos, const EventTable& table,
                           std::vector<std::uint8_t>& known_on_disk) {
  if (!known_on_disk.empty()) {
    if (table.EncodesAs(known_on_disk) && MayRewrite(dos)) return StoreResult{};
  }
  std::vector<std::uint8_t> image = table.Encode();
  StoreResult written;
  if (!known_on_disk.empty() || !FileHolds(dos, image)) {
    written = WriteWholeFile(dos, kEventFileName, image);
  }
  if (written.Ok()) known_on_disk = std::move(image);
  return written;
}

StoreResult ReadColourFile(platform::Dos& dos, ColourSet& loaded) {
  return ColoursFromImage(ReadFileImage(dos, kColourFileName, ColourSet::kSize), loaded);
}

StoreResult ColoursFromImage(const FileImage& file, ColourSet& loaded) {
  if (!file.Read.Ok()) return file.Read;
  const ColourSet colours = ColourSet::Decode(file.Bytes);
  if (!ColourSetIsValid(colours)) return Incompatible();
  loaded = colours;
  return StoreResult{};
}

StoreResult WriteColourFile(platform::Dos& dos, const ColourSet& colours) {
  return WriteWholeFile(dos, kColourFileName, colours.Encode());
}

StoreResult ReadCategoryFile(platform::Dos& dos, CategoryTable& categories) {
  return CategoriesFromImage(ReadFileImage(dos, kCategoryFileName, CategoryTable::kSize),
                             categories);
}

StoreResult CategoriesFromImage(const FileImage& file, CategoryTable& categories) {
  if (!file.Read.Ok()) return file.Read;
  const CategoryTable loaded = CategoryTable::Decode(file.Bytes);
  if (loaded.Count < 0 || loaded.Count > CategoryTable::kMaxCategories) return Incompatible();
  categories = loaded;
  return StoreResult{};
}

StoreResult WriteCategoryFile(platform::Dos& dos, const CategoryTable& categories) {
  return WriteWholeFile(dos, kCategoryFileName, categories.Encode());
}

std::vector<std::uint8_t> EncodeRecordFile(std::span<const EventRecord> records) {
  std::vector<std::uint8_t> bytes((records.size() + 1) * kRecordSize);
  const RecordBytes count = MakeCountRecord(static_cast<std::int32_t>(records.size()));
  std::copy(count.begin(), count.end(), bytes.begin());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].EncodeTo(std::span(bytes).subspan((i + 1) * kRecordSize, kRecordSize));
  }
  return bytes;
}

StoreResult ReadRecordFile(platform::Dos& dos, std::string_view name,
                           std::vector<EventRecord>& records) {
  RecordFileImage image;
  const StoreResult read = ReadRecordFileImage(dos, name, image);
  if (!read.Ok()) return read;
  if (!image.Count || *image.Count < 0 || *image.Count > image.Held) return Incompatible();
  std::vector<EventRecord> out;
  out.reserve(static_cast<std::size_t>(*image.Count));
  for (std::int32_t k = 0; k < *image.Count; ++k) {
    out.push_back(RecordAt(image.Records, static_cast<std::size_t>(k)));
    // An invalid event would make VRN.DAT unloadable once it joins the table.
    if (EventIsInvalid(out.back())) return Incompatible();
  }
  records = std::move(out);
  return StoreResult{};
}

namespace {

// How many records at the start of batch the archive (records, oldest first) already ends with.
// A run that archived batch[0..k) wrote the archive with those records last, or, when the trim
// to the newest 725 cut into them, the archive is the last 725 of them.
std::size_t AlreadyArchived(std::span<const std::uint8_t> archive,
                            std::span<const std::uint8_t> batch) {
  const std::size_t held = archive.size() / kRecordSize;
  const std::size_t limit = static_cast<std::size_t>(kMaxArchivedEvents);
  for (std::size_t k = batch.size() / kRecordSize; k > 0; --k) {
    const std::size_t m = std::min(k, held);
    if (m < k && held < limit) continue;  // only a full archive can have lost the start
    const auto tail = archive.subspan((held - m) * kRecordSize, m * kRecordSize);
    const auto part = batch.subspan((k - m) * kRecordSize, m * kRecordSize);
    if (std::equal(tail.begin(), tail.end(), part.begin())) return k;
  }
  return 0;
}

StoreResult AppendRecords(platform::Dos& dos, std::span<const EventRecord> records,
                          bool skip_archived_start) {
  RecordFileImage image;
  const StoreResult read = ReadRecordFileImage(dos, kArchiveFileName, image);
  // Only an archive that does not exist is started anew here: one that exists but cannot be
  // opened is left as it is, and the caller keeps its records.
  if (read.Status != StoreStatus::kMissing && !read.Ok()) return read;
  std::vector<std::uint8_t> bytes;
  // A count record that cannot be read or is no count starts a new archive; a count larger than
  // the records the file holds keeps those it holds.
  if (read.Ok() && image.Count && *image.Count > 0) bytes = std::move(image.Records);
  std::vector<std::uint8_t> added(records.size() * kRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].EncodeTo(std::span(added).subspan(i * kRecordSize, kRecordSize));
  }
  std::size_t skip = 0;
  if (skip_archived_start) {
    skip = AlreadyArchived(bytes, added);
    // Everything is there already, in a sound archive: nothing to write.
    if (skip == records.size() && read.Ok() && image.Count &&
        *image.Count == static_cast<std::int32_t>(bytes.size() / kRecordSize)) {
      return StoreResult{};
    }
  }
  bytes.insert(bytes.end(), added.begin() + static_cast<std::ptrdiff_t>(skip * kRecordSize),
               added.end());
  const std::size_t limit = static_cast<std::size_t>(kMaxArchivedEvents) * kRecordSize;
  if (bytes.size() > limit) {
    bytes.erase(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(limit));
  }
  const RecordBytes count = MakeCountRecord(static_cast<std::int32_t>(bytes.size() / kRecordSize));
  bytes.insert(bytes.begin(), count.begin(), count.end());
  // The start-up's batch leaves the flush of its new name to the save of VRN.DAT that follows
  // (the roll-forward changed the table): one flush of the directory brings both to the disk,
  // the archive no later than the table. Should neither reach it, the next start-up finds the
  // same past events in VRN.DAT and archives them again; should the archive reach it alone, the
  // batch is recognised as archived already.
  return WriteWholeFile(dos, kArchiveFileName, bytes,
                        skip_archived_start ? OpenMode::kCreateFlushedLater : OpenMode::kCreate);
}

}  // namespace

StoreResult AppendToArchiveFile(platform::Dos& dos, std::span<const EventRecord> records) {
  return AppendRecords(dos, records, false);
}

StoreResult ArchiveStartUpBatch(platform::Dos& dos, std::span<const EventRecord> batch) {
  return AppendRecords(dos, batch, true);
}

StoreResult ReadArchiveNewestFirst(platform::Dos& dos, std::vector<EventRecord>& records) {
  RecordFileImage image;
  const StoreResult read = ReadRecordFileImage(dos, kArchiveFileName, image);
  if (!read.Ok()) return read;
  if (!image.Count || *image.Count < 0 || *image.Count > kMaxArchivedEvents ||
      *image.Count > image.Held) {
    return Incompatible();
  }
  // All are checked before the caller's records are touched; the first is the newest.
  std::vector<EventRecord> out(static_cast<std::size_t>(*image.Count));
  for (std::size_t k = 0; k < out.size(); ++k) {
    EventRecord& event = out[out.size() - 1 - k];
    event = RecordAt(image.Records, k);
    if (EventIsInvalid(event)) return Incompatible();
  }
  records = std::move(out);
  return StoreResult{};
}

StoreResult WriteArchiveNewestFirst(platform::Dos& dos, std::span<const EventRecord> records) {
  std::vector<EventRecord> oldest_first(records.rbegin(), records.rend());
  return WriteWholeFile(dos, kArchiveFileName, EncodeRecordFile(oldest_first));
}

StoreResult AppendParkedEvent(platform::Dos& dos, const EventRecord& record) {
  if (!FileExists(dos, kParkFileName)) {
    const EventRecord one[] = {record};
    return WriteWholeFile(dos, kParkFileName, EncodeRecordFile(one));
  }
  OpenedFile opened = OpenStoreFile(dos, kParkFileName, OpenMode::kUpdate);
  if (!opened.Result.Ok()) return opened.Result;
  platform::DosFile& file = *opened.File;
  const std::int64_t held = RecordsHeld(file);
  RecordBytes count_record{};
  std::optional<std::int32_t> count;
  const StoreResult read = ReadExact(file, count_record);
  if (read.Status == StoreStatus::kIoError) return read;
  if (read.Ok()) count = ParseCountRecord(count_record);
  const std::int64_t n = count && *count >= 0 && *count <= held ? *count : held;
  return FirstFailure(
      [&] { return SeekTo(file, (n + 1) * static_cast<std::int64_t>(kRecordSize)); },
      [&] { return WriteAll(file, record.Encode()); }, [&] { return SeekTo(file, 0); },
      [&] { return WriteAll(file, MakeCountRecord(static_cast<std::int32_t>(n + 1))); },
      [&] { return CloseStoreFile(file); });
}

}  // namespace vrn

// The data files on the DOS services: VRN.DAT (the event table), VRN_COL.DAT (the colours),
// VRN_CAT.DAT (the categories) and the files of 63-byte event records, VRN_OLD.DAT (the archive
// of past events) and VRN_TMP.DAT (events parked while a list view is shown). Every operation
// gives a result and leaves the messages and halts to its caller, which knows what each failure
// means to the user.
//
// A file of event records starts with a count record: a length byte and the number of records
// as decimal text (the rest zero in a new file), followed by that many 63-byte events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "core/side_records.h"
#include "platform/dos.h"

namespace vrn {

inline constexpr std::string_view kEventFileName = "VRN.DAT";
inline constexpr std::string_view kColourFileName = "VRN_COL.DAT";
inline constexpr std::string_view kCategoryFileName = "VRN_CAT.DAT";
inline constexpr std::string_view kArchiveFileName = "VRN_OLD.DAT";
inline constexpr std::string_view kParkFileName = "VRN_TMP.DAT";
// Today's agenda, written by the Reminder section.
inline constexpr std::string_view kAgendaFileName = "TODAY.PRT";
// Every file the programs write in the data directory.
inline constexpr std::array<std::string_view, 6> kDataFileNames = {
    kEventFileName,   kColourFileName, kCategoryFileName,
    kArchiveFileName, kParkFileName,   kAgendaFileName};
// The data directory when the current directory does not hold the data files.
inline constexpr std::string_view kDefaultDataDirectory = "C:\\VRN";

// Another program of the system holds the data directory: what each program says then, and the
// exit code it ends with (the other program will be done some time: a script may try again).
inline constexpr std::string_view kInUseMessage =
    "VRN.DAT is in use by another program.  Program halting!";
inline constexpr int kExitInUse = 75;

// The archive keeps the newest this many events, so that the past-events view can always show it.
inline constexpr int kMaxArchivedEvents = EventTable::kMaxEvents;

enum class StoreStatus {
  kOk,
  kMissing,       // the file (or its path) does not exist
  kOpenFailed,    // it could not be opened: DosError says why
  kIncompatible,  // it was read, but it is too short or breaks the rules of its content
  kIoError,       // a read, write, seek or close failed after the open: DosError says which
};

struct StoreResult {
  StoreStatus Status = StoreStatus::kOk;
  int DosError = 0;
  // A rewrite that took effect, but the disk did not confirm that it is stored for good (see
  // DosFile::Unconfirmed). Status stays kOk: the new file is in place.
  bool Unconfirmed = false;
  // A rewrite that took effect, of a file that had other names (hard links): those still name
  // the old contents (see DosFile::LinksSplit). Status stays kOk.
  bool LinksSplit = false;

  bool Ok() const { return Status == StoreStatus::kOk; }
  static StoreResult Failed(StoreStatus status, int dos_error = 0) { return {status, dos_error}; }
};

// How a data file is opened: an existing file for reading, a new file (through a safe replace
// that only takes effect when the file is closed, so that an unfinished rewrite leaves the old
// file as it was), or an existing file for updating in place.
enum class OpenMode {
  kRead,
  kCreate,  // a new file, put in place of the old one whole when it is closed
  // As kCreate, with the new name left for the next file created to bring to the disk (see
  // platform::FileMode::kReplaceFlushedLater).
  kCreateFlushedLater,
  kUpdate,
};

// True when the file can be opened for reading (any error counts as absent).
bool FileExists(platform::Dos& dos, std::string_view name);

struct OpenedFile {
  std::unique_ptr<platform::DosFile> File;
  StoreResult Result;
};
// A file that does not exist gives kMissing when it is to be read or updated; every failure to
// create one is kOpenFailed.
OpenedFile OpenStoreFile(platform::Dos& dos, std::string_view name, OpenMode mode);

// Exactly bytes.size() bytes at the file position: kIncompatible when the file ends first.
StoreResult ReadExact(platform::DosFile& file, std::span<std::uint8_t> bytes);
// All the bytes; a short write (a full disk) is a write error.
StoreResult WriteAll(platform::DosFile& file, std::span<const std::uint8_t> bytes);
StoreResult SeekTo(platform::DosFile& file, std::int64_t position);
// Closing commits a rewrite; a failure leaves the old file as it was. A commit the disk did not
// confirm is kOk with Unconfirmed set.
StoreResult CloseStoreFile(platform::DosFile& file);
// Creates the file anew with the bytes (mode kCreate or kCreateFlushedLater).
StoreResult WriteWholeFile(platform::Dos& dos, std::string_view name,
                           std::span<const std::uint8_t> bytes, OpenMode mode = OpenMode::kCreate);

// A data file of one fixed-size image, read in one go: the result of the read, and the image
// when it succeeded. A file longer than its image gives the image from its first bytes.
struct FileImage {
  StoreResult Read;
  std::vector<std::uint8_t> Bytes;
  bool WholeFile = false;  // the file holds exactly Bytes, nothing behind them
};
FileImage ReadFileImage(platform::Dos& dos, std::string_view name, std::size_t size);
// A data file read whole, whatever its size: kIncompatible for one larger than max_size.
FileImage ReadWholeFile(platform::Dos& dos, std::string_view name, std::size_t max_size);
// What the file is known to hold after the read, for WriteEventFile: its bytes when the read
// gave the whole file, else nothing (not known). Takes the bytes out of the image.
std::vector<std::uint8_t> KnownOnDisk(FileImage& file);

// VRN.DAT. The read checks the size (exactly 45,691 bytes: a shorter or a longer file is
// incompatible), the Count (0..725) and every record in use; the table is only changed when the
// file is compatible. The restore only checks the size and the Count.
StoreResult ReadEventFile(platform::Dos& dos, EventTable& table);
StoreResult EventTableFromImage(const FileImage& file, EventTable& table);
StoreResult RestoreEventTableFromImage(const FileImage& file, EventTable& table);
// Writes the image, unless the file already holds exactly it (a rewrite would change nothing on
// disk but cost a flush at every end of a run that changed nothing). A read-only file is always
// refused, so that the user learns that changes cannot be kept.
StoreResult WriteEventFile(platform::Dos& dos, const EventTable& table);
// The same, with known_on_disk the bytes that VRN.DAT is known to hold (because this run read or
// wrote them while it held the data directory): the table is compared with them instead of the
// file. Empty: not known, and the file is read for the comparison. After a write, or a
// comparison that found the file holding the table, it is the table's image.
StoreResult WriteEventFile(platform::Dos& dos, const EventTable& table,
                           std::vector<std::uint8_t>& known_on_disk);

// VRN_COL.DAT: kIncompatible for a short file or a colour out of range; `loaded` gets the colours
// of a compatible file only.
StoreResult ReadColourFile(platform::Dos& dos, ColourSet& loaded);
StoreResult ColoursFromImage(const FileImage& file, ColourSet& loaded);
StoreResult WriteColourFile(platform::Dos& dos, const ColourSet& colours);

// VRN_CAT.DAT: kIncompatible for a short file or a count outside 0..15.
StoreResult ReadCategoryFile(platform::Dos& dos, CategoryTable& categories);
StoreResult CategoriesFromImage(const FileImage& file, CategoryTable& categories);
StoreResult WriteCategoryFile(platform::Dos& dos, const CategoryTable& categories);

// A file of event records as bytes: the count record and the records.
std::vector<std::uint8_t> EncodeRecordFile(std::span<const EventRecord> records);

// Reads a file of event records whole: kIncompatible when the count is not a number or negative,
// promises more records than the file holds, or when a record is invalid.
StoreResult ReadRecordFile(platform::Dos& dos, std::string_view name,
                           std::vector<EventRecord>& records);

// The archive. The append puts the records behind those of VRN_OLD.DAT, keeping the newest 725;
// an archive that does not exist is started anew, and so is one whose count record cannot be
// read or is no number (a count larger than the records the file holds keeps those it holds).
// Any other failure (an archive that exists but cannot be opened or read) is the result, and
// VRN_OLD.DAT stays as it was.
StoreResult AppendToArchiveFile(platform::Dos& dos, std::span<const EventRecord> records);

// The archive's part of a start-up: the past events of VRN.DAT, in slot order, appended as
// above, in one rewrite of VRN_OLD.DAT.
//
// A start-up archives before VRN.DAT is written back at the end of the run, so a run that ends
// in between (a kill, a closed terminal, Ctrl-C at a prompt, a VRN.DAT that cannot be replaced)
// leaves its batch in both files, and the next start-up finds the same events again: the past
// events of the same VRN.DAT in the same slot order, so the earlier batch is the start of the
// new one (a later date only adds events behind it, the table being sorted by date). The longest
// start of the batch that the archive already ends with is therefore taken as archived, and only
// the rest is appended; when the trim to the newest 725 cut into that start, a full archive that
// is the end of it counts too. Nothing to append leaves the file untouched. A false match needs
// the archive to end with records byte for byte equal to the first past events of VRN.DAT (old
// date, description, notice mark and all): a past occurrence that was archived and then left
// VRN.DAT only comes back if the user adds the very same event on a past date again.
StoreResult ArchiveStartUpBatch(platform::Dos& dos, std::span<const EventRecord> batch);
// The archive for the past-events view, newest first. kIncompatible also for more than 725.
StoreResult ReadArchiveNewestFirst(platform::Dos& dos, std::vector<EventRecord>& records);
// Writes the records back as the archive, oldest first: records are given newest first.
StoreResult WriteArchiveNewestFirst(platform::Dos& dos, std::span<const EventRecord> records);

// VRN_TMP.DAT: one more event behind those parked (the file is created when it is missing). The
// event is written before the count, so that the count on disk never names a record that is not
// there; a damaged count is replaced by the number of records the file holds, so that the new
// event never overwrites one parked before it.
StoreResult AppendParkedEvent(platform::Dos& dos, const EventRecord& record);

}  // namespace vrn

/*
 * Holds what the commands of vrn-ics share: opening and locking the data directory, loading the
 * events and their identities, saving both, and wording the errors. Open comes first; it fills the
 * table, the year types and the clock values the other methods read. It also keeps the image of
 * VRN.DAT and the identities as they were stored. The save methods use these later to see whether
 * anything changed and to undo the identity file when the events cannot be saved.
 */
#include "exchange/ics_run.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/numbers.h"
#include "core/sync_state_file.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/doserror.h"
#include "platform/host.h"
#include "platform/host_path.h"
#include "platform/runtime.h"

namespace vrn {

namespace {

// Every file vrn-ics writes in the data directory, besides those every program of the system
// writes: the lock covers them, and removes the replacements a killed run left of them.
constexpr auto kIcsDataFileNames = [] {
  // The size has to grow with each name added below, and a place left unfilled would be an empty
  // name in the list to be locked.
  std::array<std::string_view, kDataFileNames.size() + 2> names{};
  std::copy(kDataFileNames.begin(), kDataFileNames.end(), names.begin());
  names[kDataFileNames.size()] = kIdentityFileName;
  names[kDataFileNames.size() + 1] = kSyncStateFileName;
  return names;
}();

// A category code as the table stores it, or nothing when it is no code (empty, blanks only, a
// number, longer than three characters).
std::optional<std::string> CategoryCode(std::string_view text) {
  std::string code(text);
  // Tested before normalising: "", "  ", "12" and "ABCD" are all refused.
  if (code.empty() || code.size() > static_cast<std::size_t>(kMaxCategoryCode) ||
      code.find_first_not_of(' ') == std::string::npos || IsWholeNumber(code)) {
    return std::nullopt;
  }
  NormaliseCategoryCode(code);
  return code;
}

}  // namespace

std::string ErrorText(int code) {
  // This code is worded as the size limit of kLargestIcsInput, so the text has to follow if that
  // limit changes.
  if (code == platform::doserr::kInsufficientMemory) return "larger than 64 MiB";
  std::string text = platform::RunTimeErrorText(code);
  // Lowered because the text is put in brackets inside a sentence; the cast is needed because
  // tolower is undefined for negative char values.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::string StoreErrorText(const StoreResult& result) {
  switch (result.Status) {
    case StoreStatus::kMissing:
      return "it is missing";
    case StoreStatus::kIncompatible:
      return "it is incompatible";
    default:
      // A failure without a DOS code falls back to the general failure, so that the message still
      // names a reason.
      return ErrorText(result.DosError != 0 ? result.DosError : platform::doserr::kGeneralFailure);
  }
}

std::string Quoted(std::string_view summary) {
  return "\"" + std::string(summary) + "\"";
}

// Tests both ways, because either side may have moved on along the series. With a file start of 1
// March and a stored date of 15 March the first test can match; with a file start of 29 March only
// the second can.
bool SameEvent(const YearTypeTable& year_types, const EventRecord& event,
               const IncomingEvent& incoming) {
  return ReachesDate(year_types, incoming.Record.Repetition, incoming.Start, event.Date) ||
         ReachesDate(year_types, event, incoming.Start);
}

void IcsRun::Error(std::string_view text) const {
  io_.WriteError(std::string(kIcsProgram) + std::string(text) + "\n");
}

bool IcsRun::Open(bool match_identities) {
  std::uint8_t attributes = 0;
  // The result of the directory change is not needed: if VRN.DAT is not there either, the read
  // below reports it missing.
  if (dos_.GetAttr(kEventFileName, &attributes) != 0) dos_.ChDir(kDefaultDataDirectory);
  // Locked before the read, so that no other program of the system can change VRN.DAT between this
  // read and the save.
  platform::Dos::LockResult lock = dos_.LockDirectory(dos_.CurrentDir(), kIcsDataFileNames);
  if (!lock.lock) {
    if (lock.error == platform::doserr::kAccessDenied) {
      Error("VRN.DAT is in use by another program; nothing was written.");
    } else {
      Error("the data directory " + dos_.CurrentDir() + " cannot be locked (" +
            ErrorText(lock.error) + "); nothing was written.");
    }
    return false;
  }
  // Kept in the run object, so the lock outlives this method and covers the later saves.
  lock_ = std::move(lock.lock);

  // The bytes are kept because SaveEvents passes them on as the known content of the file on disk.
  file_ = ReadFileImage(dos_, kEventFileName, EventTable::kSize);
  const StoreResult read = EventTableFromImage(file_, *table_);
  if (read.Status == StoreStatus::kMissing) {
    Error("cannot find VRN.DAT in " + dos_.CurrentDir() +
          " (vrn makes it at its first run); nothing was written.");
    return false;
  }
  if (!read.Ok()) {
    Error("VRN.DAT cannot be read (" + StoreErrorText(read) + "); nothing was written.");
    return false;
  }
  // Has to come before the matching at the end, which uses the year types.
  FillYearTypeTable(year_types_);
  const platform::DosDate date = dos_.GetDate();
  today_ = JoinDate(static_cast<std::uint16_t>(date.year), static_cast<std::uint16_t>(date.month),
                    static_cast<std::uint16_t>(date.day));
  const platform::DosTime time = dos_.GetTime();
  now_ = platform::UtcSecondsOfLocal(platform::LocalDateTime{
      date.year, date.month, date.day, time.hour, time.minute, time.second, 0});
  return !match_identities || MatchStoredIdentities();
}

bool IcsRun::MatchStoredIdentities() {
  const StoreResult read = ReadIdentityFile(dos_, stored_);
  // Remembered for SaveEvents, which has to choose between restoring the old identity file and
  // deleting a new one.
  identity_file_existed_ = read.Ok();
  if (!read.Ok() && read.Status != StoreStatus::kMissing) {
    Error(std::string(kIdentityFileName) + " cannot be read (" + StoreErrorText(read) +
          "); nothing was written. (Without it, events get new UIDs.)");
    return false;
  }
  // Works into a separate member and leaves stored_ as read: it is the yardstick of SaveIdentities
  // and the content to go back to.
  identities_ = MatchIdentities(year_types_, *table_, stored_);
  return true;
}

bool IcsRun::SaveIdentities(OpenMode mode, std::string_view nothing_done) {
  // Unchanged identities are not written again, so an export or import that gave no new UID leaves
  // the file alone.
  if (identities_.Records == stored_) return true;
  const StoreResult written = WriteIdentityFile(dos_, identities_.Records, mode);
  if (!written.Ok()) {
    Error(std::string(kIdentityFileName) + " cannot be written (" + StoreErrorText(written) +
          "); " + std::string(nothing_done));
    return false;
  }
  return true;
}

bool IcsRun::SaveEvents(const EventTable& table, std::string_view what_then) {
  std::vector<std::uint8_t> on_disk = KnownOnDisk(file_);
  const StoreResult written = WriteEventFile(dos_, table, on_disk);
  if (!written.Ok()) {
    // The new identities would only be dropped at the next run, but a run that wrote nothing
    // leaves nothing changed.
    if (identity_file_existed_) {
      // Puts back the identities read at the start; if there was no file then, the one just made
      // is deleted instead.
      WriteIdentityFile(dos_, stored_);
    } else {
      dos_.Delete(kIdentityFileName);
    }
    Error("VRN.DAT cannot be written (" + StoreErrorText(written) + "); it is as it was, " +
          std::string(what_then));
    return false;
  }
  // An unconfirmed save still counts as done: the user is told, but the identities are not rolled
  // back, as the new events may well be on the disk.
  if (written.Unconfirmed) Error("VRN.DAT was saved, but the disk did not confirm it.");
  return true;
}

bool IcsRun::IsDataFile(std::string_view host_path) const {
  const std::optional<std::string> dir = dos_.HostPath(dos_.CurrentDir());
  const std::optional<std::string> data = dir ? platform::CanonicalPath(*dir) : std::nullopt;
  const std::optional<std::string> file = platform::CanonicalPath(host_path);
  // Both paths are made canonical first, so that a relative path or a link to the data directory
  // is recognised; only files directly in it count.
  if (!data || !file || platform::ParentPath(*file) != *data) return false;
  // DOS names ignore case, so "vrn.dat" has to match VRN.DAT.
  const std::string name = UpperText(platform::FileName(*file));
  for (const std::string_view data_file : kIcsDataFileNames) {
    if (name == data_file) return true;
  }
  return false;
}

bool IcsRun::ReadCategories(CategoryTable& categories) const {
  const StoreResult read = ReadCategoryFile(dos_, categories);
  if (read.Status == StoreStatus::kMissing) {
    // Without a category file the built-in list applies; a file that is there but cannot be read
    // stops the command.
    categories = DefaultCategoryTable();
  } else if (!read.Ok()) {
    Error(std::string(kCategoryFileName) + " cannot be read (" + StoreErrorText(read) +
          "); nothing was written.");
    return false;
  }
  return true;
}

std::optional<std::string> IcsRun::WritingZone(bool in_host_zone) const {
  // The empty string means that no zone was asked for and is not an error, unlike the missing
  // value returned below.
  if (!in_host_zone) return std::string();
  const std::optional<std::string> name = platform::HostTimeZoneName();
  if (!name) {
    Error("the host's time zone has no name (set TZ, e.g. TZ=Europe/Berlin); nothing was written.");
    return std::nullopt;
  }
  std::string zone = *name;
  // TZ=UTC and TZ=GMT name zones the database keeps as Etc/UTC and Etc/GMT.
  if (!CalendarWriter(year_types_, zone).Ok() && CalendarWriter(year_types_, "Etc/" + zone).Ok()) {
    zone = "Etc/" + zone;
  }
  // Tests the name finally chosen, with or without the Etc/ prefix, so that Export can build its
  // writer on it.
  if (!CalendarWriter(year_types_, zone).Ok()) {
    Error("the time zone \"" + zone + "\" is not known to libical; nothing was written.");
    return std::nullopt;
  }
  return zone;
}

std::optional<std::string> IcsRun::FallbackCategory(const IcsOptions& options,
                                                    const CategoryTable& categories) const {
  if (options.Category) {
    const std::optional<std::string> code = CategoryCode(*options.Category);
    // A code given by the user has to be in the list; it is not replaced by another, and Import
    // ends with the exit code for a wrong command line.
    if (!code || !CategoryExists(*code, categories)) {
      Error("the category \"" + *options.Category + "\" is not in the category list.");
      return std::nullopt;
    }
    return code;
  }
  std::string code = "MSC";
  // If the list has no MSC, its first category is used; with an empty list MSC stays, as there is
  // no slot 1 to take.
  if (!CategoryExists(code, categories) && categories.Count > 0) {
    code = categories.Slot(1).CategoryCode.Text();
  }
  return code;
}

}  // namespace vrn

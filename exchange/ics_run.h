// What the commands of vrn-ics share: the command line as read, and one run on the data
// directory (its lock, the files as read, today), on which each command works.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/identity_file.h"
#include "core/side_records.h"
#include "core/store.h"
#include "exchange/ics_command.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "platform/dos.h"

namespace vrn {

inline constexpr std::string_view kIcsProgram = "vrn-ics: ";

enum class IcsCommand { kNone, kExport, kImport, kSync };
// How sync settles an event changed on both sides.
enum class ConflictRule {
  kKeepBoth,  // the calendar's event under a new UID and the file's event, both on both sides
  kOurs,      // the calendar's event
  kTheirs,    // the file's event
};

struct IcsOptions {
  IcsCommand Command = IcsCommand::kNone;
  std::optional<std::string> File;  // the file of export and import, the vdir of sync
  bool Archive = false;
  bool TimeZone = false;
  bool DryRun = false;
  bool Strict = false;
  bool Partial = false;
  std::optional<std::string> Category;
  ConflictRule Conflict = ConflictRule::kKeepBoth;
};

// The error of a DOS code in words, in lower case ("file not found").
std::string ErrorText(int code);
// What went wrong with a data file, in words ("it is incompatible").
std::string StoreErrorText(const StoreResult& result);
// A summary in double quotes.
std::string Quoted(std::string_view summary);

// True when the event in the calendar and the incoming one, of the same details, are one event:
// one of them is the other moved along its repetition.
bool SameEvent(const YearTypeTable& year_types, const EventRecord& event,
               const IncomingEvent& incoming);

// One run on the data directory.
class IcsRun {
 public:
  IcsRun(platform::Dos& dos, const CommandIo& io) : dos_(dos), io_(io) {}

  void Error(std::string_view text) const;

  // Chooses and locks the data directory and reads VRN.DAT and (with match_identities)
  // VRN_UID.DAT, giving the events their identities; false (the reason told) when the run cannot
  // go on.
  bool Open(bool match_identities = true);

  // Reads VRN_UID.DAT and gives the events their identities; false (told) when it cannot be read.
  bool MatchStoredIdentities();

  // Writes VRN_UID.DAT when the identities changed; false (told) when it could not be written.
  bool SaveIdentities(OpenMode mode, std::string_view nothing_done);

  // The time zone of the times written: the host's (told when it has none or libical does not
  // know it: nothing then) or, without in_host_zone, none (floating local times).
  std::optional<std::string> WritingZone(bool in_host_zone) const;

  // Writes the table as VRN.DAT (after SaveIdentities); when that fails, VRN_UID.DAT is put back
  // as it was, so that a run that wrote nothing leaves nothing changed, and the failure is told:
  // "VRN.DAT cannot be written (why); it is as it was, " and what_then.
  bool SaveEvents(const EventTable& table, std::string_view what_then);

  int Export(const IcsOptions& options);
  int Import(const IcsOptions& options, std::string_view input, std::string_view source);
  int Sync(const IcsOptions& options);

 private:
  // True when a host path names a data file of the data directory (links followed).
  bool IsDataFile(std::string_view host_path) const;
  // The category list (the standard one when VRN_CAT.DAT is missing); false (told) when it
  // cannot be read.
  bool ReadCategories(CategoryTable& categories) const;
  // The category of imported events whose own is not in the table: the one of --category, else
  // MSC or the table's first; nothing (told) when --category names no category of the table.
  std::optional<std::string> FallbackCategory(const IcsOptions& options,
                                              const CategoryTable& categories) const;
  // The reading context of the run, with the table and the fallback category.
  ReadingContext Context(const CategoryTable& categories, const std::string& fallback) const {
    return {year_types_, today_, categories, fallback};
  }

  platform::Dos& dos_;
  const CommandIo& io_;
  std::unique_ptr<platform::DirLock> lock_;
  FileImage file_;
  std::unique_ptr<EventTable> table_ = std::make_unique<EventTable>();
  std::vector<IdentityRecord> stored_;
  bool identity_file_existed_ = false;
  EventIdentities identities_;
  YearTypeTable year_types_;
  PackedDate today_ = 0;
  std::int64_t now_ = 0;
};

}  // namespace vrn

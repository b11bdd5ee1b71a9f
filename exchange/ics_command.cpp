/*
 * Parses the vrn-ics command line, opens a run on the data directory and carries out export or
 * import; sync is handed on to the run. Both commands work on the table and identities that
 * IcsRun::Open loads, so Open must have succeeded before either is called. They change these in
 * memory first and write only after their checks have passed. The identity file is written before
 * the calendar text or VRN.DAT, and a failure at any of these steps ends the command with
 * kIcsNothingWritten.
 */
#include "exchange/ics_command.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/identity_file.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "core/store.h"
#include "core/text.h"
#include "exchange/ics_run.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "platform/clock.h"
#include "platform/doserror.h"
#include "platform/host.h"
#include "platform/host_path.h"
#include "platform/runtime.h"

namespace vrn {

namespace {

// Reads the command line; an error message when it is wrong.
std::optional<std::string> ParseArguments(std::span<const std::string> args, IcsOptions& options) {
  using Command = IcsCommand;
  if (args.empty()) return "no command: export, import or sync";
  if (args[0] == "export") {
    options.Command = Command::kExport;
  } else if (args[0] == "import") {
    options.Command = Command::kImport;
  } else if (args[0] == "sync") {
    options.Command = Command::kSync;
  } else {
    return "unknown command \"" + args[0] + "\": export, import or sync";
  }
  // Fixed before the options are read, because each option is accepted only for certain commands;
  // --strict after export, for example, ends as an unknown option.
  const IcsCommand command = options.Command;
  // Shared by the two spellings, "--conflict ours" and "--conflict=ours"; gives a message for a
  // wrong rule and nothing for a good one. When the option is repeated, the last rule stands.
  const auto conflict = [&](std::string_view rule) -> std::optional<std::string> {
    if (rule == "ours") {
      options.Conflict = ConflictRule::kOurs;
    } else if (rule == "theirs") {
      options.Conflict = ConflictRule::kTheirs;
    } else if (rule == "both") {
      options.Conflict = ConflictRule::kKeepBoth;
    } else {
      return "--conflict is ours, theirs or both, not \"" + std::string(rule) + "\"";
    }
    return std::nullopt;
  };
  // Set by "--": from then on an argument that begins with a dash is taken as the file or
  // directory name.
  bool files_only = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!files_only && arg == "--") {
      files_only = true;
    } else if (!files_only && arg.size() > 1 && arg[0] == '-') {
      if (command == Command::kExport && arg == "--archive") {
        options.Archive = true;
      } else if (command != Command::kImport && arg == "--timezone") {
        options.TimeZone = true;
      } else if (command != Command::kExport && arg == "--dry-run") {
        options.DryRun = true;
      } else if (command == Command::kImport && arg == "--strict") {
        options.Strict = true;
      } else if (command == Command::kImport && arg == "--partial") {
        options.Partial = true;
      } else if (command != Command::kExport && arg == "--category") {
        // The next argument is taken as the code whatever it looks like, and ++i keeps the loop
        // from reading it again as an option or a file.
        if (i + 1 >= args.size()) return "--category needs a category code";
        options.Category = args[++i];
      } else if (command != Command::kExport && arg.starts_with("--category=")) {
        // 11 is the length of "--category="; "--conflict=" below has the same length.
        options.Category = arg.substr(11);
      } else if (command == Command::kSync && arg == "--conflict") {
        if (i + 1 >= args.size()) return "--conflict needs ours, theirs or both";
        if (auto wrong = conflict(args[++i])) return wrong;
      } else if (command == Command::kSync && arg.starts_with("--conflict=")) {
        if (auto wrong = conflict(std::string_view(arg).substr(11))) return wrong;
      } else {
        return "unknown option " + arg + " for " + args[0];
      }
    } else if (options.File) {
      return (command == Command::kSync ? "one directory only, not \"" : "one file only, not \"") +
             arg + "\" too";
    } else {
      // A lone "-" also arrives here, since the option branch asks for more than one character; it
      // stands for standard input or output.
      options.File = arg;
    }
  }
  // Export has no such check: without a file it writes to standard output.
  if (command == Command::kImport && !options.File) {
    return "import needs a file (or - for standard input)";
  }
  if (command == Command::kSync && !options.File) return "sync needs a directory (the vdir)";
  return std::nullopt;
}

}  // namespace

// Writes every event that has a real date, then with --archive the past dates no exported series
// covers, into one calendar text built in memory. The output is touched only after the identities
// are saved.
int IcsRun::Export(const IcsOptions& options) {
  // Checked first, because the replace further down would otherwise put calendar text in the place
  // of VRN.DAT or another file the programs depend on.
  if (options.File && *options.File != "-" && IsDataFile(*options.File)) {
    Error(*options.File + " is a data file of the calendar; nothing was written.");
    return kIcsNothingWritten;
  }
  // An empty zone is a valid answer (no --timezone); only a missing value means failure, and
  // WritingZone has reported that already.
  const std::optional<std::string> zone = WritingZone(options.TimeZone);
  if (!zone) return kIcsNothingWritten;
  CalendarWriter writer(year_types_, *zone);

  const int count = table_->UsedSlots();
  int exported = 0;
  for (int s = 1; s <= count; ++s) {
    const EventRecord& event = table_->Slot(s);
    // A stored date whose day the month does not have (the validity rule of VRN.DAT does not
    // look at the month and the day) is on no calendar.
    if (!IsRealDate(event.Date)) {
      Error("\"" + SummaryOfEvent(event) + "\" is left out: its date " +
            NumericDateText(event.Date) + " is no date of the calendar.");
      continue;
    }
    // An event without an identity gets one now, which the dereference on the next line relies on.
    // It is saved below, so that the next export can use the same UID.
    if (identities_.Of(s) == nullptr) GiveNewIdentity(identities_, *table_, s, now_);
    const IdentityRecord& identity = *identities_.Of(s);
    // The writer gets the date of the anchor besides the record, because the date in the slot can
    // be later than the one the series began on.
    writer.Add({event, identity.Uid.Text(), identity.Anchor.Date, identity.Stamp});
    ++exported;
  }

  if (options.Archive) {
    std::vector<EventRecord> archive;
    const StoreResult read = ReadRecordFile(dos_, kArchiveFileName, archive);
    // A missing archive counts as an empty one; any other read error refuses the whole export
    // instead of leaving past events out unnoticed.
    if (!read.Ok() && read.Status != StoreStatus::kMissing) {
      Error(std::string(kArchiveFileName) + " cannot be read (" + StoreErrorText(read) +
            "); nothing was written.");
      return kIcsNothingWritten;
    }
    // The series, by their details: a past date of one that is exported from its anchor is in
    // that series already.
    std::map<std::string, std::vector<int>> series_of_details;
    for (int s = 1; s <= count; ++s) {
      const IdentityRecord* identity = identities_.Of(s);
      if (identity != nullptr && Repeats(identity->Anchor.Repetition)) {
        // Keyed by the details of the anchor, not of the slot. Several series can share one key,
        // so all their slots are kept and tried in turn.
        series_of_details[DetailsKey(identity->Anchor)].push_back(s);
      }
    }
    std::map<std::string, int> equal_before;
    for (const EventRecord& record : archive) {
      const auto bytes = record.Encode();
      // Numbers byte-identical records 0, 1, 2 and so on, so that each gets a UID of its own. The
      // count goes up before the test for coverage, so a covered record uses up its number too.
      const int equal = equal_before[std::string(bytes.begin(), bytes.end())]++;
      bool covered = false;
      if (const auto series = series_of_details.find(DetailsKey(record));
          series != series_of_details.end()) {
        for (const int s : series->second) {
          // Covered means before the slot's current date and reached from the anchor. With an
          // anchor on 1 March and the slot now on 22 March, an archived 8 March is left out if the
          // repetition reaches that day; an archived date on or after 22 March is not covered.
          covered = covered || (record.Date < table_->Slot(s).Date &&
                                ReachesDate(year_types_, identities_.Of(s)->Anchor, record.Date));
        }
      }
      if (covered) continue;
      EventRecord once = record;
      // An archive record stands for one past date; with its repetition left in, it would be
      // exported as a further series. The UID below is still made from the unchanged record.
      once.Repetition = RepetitionCode::kNone;
      const DateParts d = SplitDate(record.Date);
      // Days times the 86400 seconds of a day: the stamp depends on the record's date alone, not
      // on the time of the run, so a repeated export gives the same stamp.
      const std::int64_t stamp =
          platform::DaysFromCivil(d.Year, d.Month, d.Day) * std::int64_t{86400};
      if (writer.Add({once, ArchivedEventUid(record, equal), record.Date, stamp})) ++exported;
    }
  }

  // Saved before any output: a calendar handed out with UIDs that were not stored would get
  // different ones at the next export.
  if (!SaveIdentities(OpenMode::kCreate, "nothing was exported.")) return kIcsNothingWritten;
  const std::string text = writer.Text();
  if (!options.File || *options.File == "-") {
    // Nothing but the calendar goes to standard output here; the line with the count is kept for
    // export to a file, where it cannot mix with the data.
    if (!io_.WriteOutput(text)) {
      Error("the calendar could not be written to standard output.");
      return kIcsNothingWritten;
    }
    return kIcsDone;
  }
  // A replace that is not closed is abandoned: the file stays as it was.
  platform::Dos::OpenResult out = dos_.ReplaceHostFile(*options.File);
  StoreResult written =
      out.file ? WriteAll(*out.file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               text.size()))
               : StoreResult::Failed(StoreStatus::kOpenFailed, out.error);
  // The close is what puts the new file in place, so its result counts as much as that of the
  // write.
  if (written.Ok()) written = CloseStoreFile(*out.file);
  if (!written.Ok()) {
    Error(*options.File + " cannot be written (" + StoreErrorText(written) + "); it is as it was.");
    return kIcsNothingWritten;
  }
  io_.WriteOutput(std::to_string(exported) + (exported == 1 ? " event" : " events") +
                  " exported to " + *options.File + "\n");
  return kIcsDone;
}

namespace {

// The lines of an import report: a refusal shows only the skipped events.
struct ReportLines {
  std::vector<std::pair<std::string, bool>> Lines;  // the text, and whether it tells of a skip

  std::string Text(bool skips_only) const {
    std::string text;
    for (const auto& [line, skip] : Lines) {
      // After a refusal nothing was imported, so the lines that begin with "imported" would be
      // untrue and are left out.
      if (skip || !skips_only) text += line + "\n";
    }
    return text;
  }
};

}  // namespace

// Sorts each incoming event into skipped, already present, over the limit or to be added, without
// touching the table. Only when the refusals are past are the new events appended, checked and
// sorted, and then the files are written. An event already in the calendar is never altered,
// though it may gain a UID.
int IcsRun::Import(const IcsOptions& options, std::string_view input, std::string_view source) {
  CategoryTable categories;
  if (!ReadCategories(categories)) return kIcsNothingWritten;
  const std::optional<std::string> fallback = FallbackCategory(options, categories);
  if (!fallback) return kIcsUsage;

  const CalendarRead read = ReadCalendar(input, Context(categories, *fallback));
  if (!read.IsCalendar) {
    Error(std::string(source) + " is not an iCalendar file; nothing was written.");
    return kIcsNothingWritten;
  }

  // The events of the calendar by their UIDs and by their details, each found at most once.
  const int count = table_->UsedSlots();
  std::map<std::string, int, std::less<>> slot_of_uid;
  std::map<std::string, std::vector<int>> slots_of_details;
  for (int s = 1; s <= count; ++s) {
    if (const IdentityRecord* identity = identities_.Of(s)) slot_of_uid[identity->Uid.Text()] = s;
    slots_of_details[DetailsKey(table_->Slot(s))].push_back(s);
  }
  // Marks the slots an incoming event has been matched with, so that one slot cannot answer for
  // two of them. The extra element is there because slots count from 1.
  std::vector<bool> claimed(static_cast<std::size_t>(count) + 1, false);

  const int room = EventTable::kMaxEvents - count;
  ReportLines report;
  // Points into read.Events, which stays unchanged until the end of the function.
  std::vector<const IncomingEvent*> added;
  added.reserve(read.Events.size());
  int skipped = 0;
  int present = 0;
  int over = 0;
  const auto skip = [&](const IncomingEvent& in, std::string_view reason) {
    ++skipped;
    std::string line = "skipped " + Quoted(in.Summary);
    if (in.Line > 0) line += " (line " + std::to_string(in.Line) + ")";
    report.Lines.push_back({line + ": " + std::string(reason), true});
  };
  for (const IncomingEvent& in : read.Events) {
    // Refusals come first, so a refused event neither claims a slot nor uses up room.
    if (!in.Refusal.empty()) {
      skip(in, in.Refusal);
      continue;
    }
    const std::string details = DetailsKey(in.Record);
    if (const auto known = slot_of_uid.find(in.Uid);
        !in.Uid.empty() && known != slot_of_uid.end()) {
      const int slot = known->second;
      // A known UID with other details, or the same UID a second time in the file, is skipped:
      // import does not update events.
      if (claimed[static_cast<std::size_t>(slot)] || details != DetailsKey(table_->Slot(slot)) ||
          !SameEvent(year_types_, table_->Slot(slot), in)) {
        skip(in, "its UID is that of an event of the calendar with other details");
      } else {
        claimed[static_cast<std::size_t>(slot)] = true;
        ++present;
      }
      continue;
    }
    int slot = 0;
    if (const auto same = slots_of_details.find(details); same != slots_of_details.end()) {
      // Takes the first unclaimed slot that fits. If the table has two equal events and the file
      // three, the first two claim the two slots and the third goes on to be added.
      for (const int s : same->second) {
        if (!claimed[static_cast<std::size_t>(s)] && SameEvent(year_types_, table_->Slot(s), in)) {
          slot = s;
          break;
        }
      }
    }
    if (slot != 0) {
      claimed[static_cast<std::size_t>(slot)] = true;
      ++present;
      // The event found by its details takes the file's UID when it has none of its own.
      if (identities_.Of(slot) == nullptr && IsStorableUid(in.Uid) && !identities_.HasUid(in.Uid) &&
          IsRealDate(table_->Slot(slot).Date)) {
        const EventRecord& event = table_->Slot(slot);
        // The anchor is the earlier of the two dates, so it is never after the event itself: for
        // an event on 15 March, a file start of 1 March gives 1 March, and one of 29 March gives
        // 15 March.
        AddIdentity(identities_, slot,
                    MakeIdentity(in.Uid, event, std::min(event.Date, in.Start), now_));
      }
      continue;
    }
    // With room for 3 and 5 new events, added ends with 3 and over with 2. The loop goes on after
    // the limit, so that the message can give the full number and later events can still be found
    // present.
    if (static_cast<int>(added.size()) >= room) {
      ++over;
      // Counted as skipped only with --partial; without it, a single event over the limit refuses
      // the whole import below.
      if (options.Partial) skip(in, "the calendar is full");
      continue;
    }
    added.push_back(&in);
    if (!in.Changes.empty()) {
      std::string line = "imported " + Quoted(in.Summary) + ": ";
      for (std::size_t c = 0; c < in.Changes.size(); ++c) {
        line += (c > 0 ? "; " : "") + in.Changes[c];
      }
      report.Lines.push_back({line, false});
    }
  }

  const int imported = static_cast<int>(added.size());
  if (over > 0 && !options.Partial) {
    io_.WriteOutput(report.Text(true));
    Error("the calendar holds at most 725 events: it has " + std::to_string(count) + ", and " +
          std::to_string(imported + over) +
          " would be added; nothing was written (--partial adds those that fit).");
    return kIcsNothingWritten;
  }
  // Events left out by --partial were counted as skipped, so --strict together with --partial
  // still refuses a file that does not fit.
  if (options.Strict && skipped > 0) {
    io_.WriteOutput(report.Text(true));
    Error(std::to_string(skipped) + (skipped == 1 ? " event was" : " events were") +
          " skipped; nothing was written (--strict).");
    return kIcsNothingWritten;
  }

  for (const IncomingEvent* in : added) {
    // The count goes up first, because the last used slot has the number Count.
    ++table_->Count;
    table_->Slot(table_->Count) = in->Record;
    // A UID that cannot be stored or is already taken is replaced, and the replacement is tested
    // too. Of two new events with the same UID, the second therefore gets a fresh one.
    std::string uid = in->Uid;
    while (!IsStorableUid(uid) || identities_.HasUid(uid)) uid = NewUid();
    // Passes 0, which is no slot number, where a matched event passes its slot: the sort below
    // moves the events, so a number given now would not last.
    AddIdentity(identities_, 0, MakeIdentity(uid, in->Record, in->Start, now_));
  }
  // Goes over the whole table, not just the new events; up to here all changes are in memory, so
  // returning leaves the files as they were.
  for (int s = 1; s <= table_->Count; ++s) {
    if (EventIsInvalid(table_->Slot(s))) {
      io_.WriteOutput(report.Text(true));
      Error("an event would be invalid; nothing was written.");
      return kIcsNothingWritten;
    }
  }
  SortEvents(*table_, 1, table_->Count);

  if (!options.DryRun) {
    // The identities go first: should the run end before VRN.DAT follows, the new ones find no
    // event and are dropped at the next run.
    const OpenMode mode = imported > 0 ? OpenMode::kCreateFlushedLater : OpenMode::kCreate;
    // Needed even when nothing was imported, since an event found by its details may have taken
    // its UID from the file.
    if (!SaveIdentities(mode, "nothing was written.")) {
      io_.WriteOutput(report.Text(true));
      return kIcsNothingWritten;
    }
    if (imported > 0) {
      // When this fails, SaveEvents itself puts the identity file back as it was before the run.
      if (!SaveEvents(*table_, "nothing was imported.")) {
        io_.WriteOutput(report.Text(true));
        return kIcsNothingWritten;
      }
    }
  }
  io_.WriteOutput(report.Text(false) + std::to_string(imported) + " imported, " +
                  std::to_string(skipped) + " skipped, " + std::to_string(present) +
                  " already present" + (options.DryRun ? " (dry run: nothing was written)" : "") +
                  "\n");
  return kIcsDone;
}

// The text is kept by hand: a change to the options in ParseArguments or to the default code in
// FallbackCategory has to be made here too.
std::string IcsUsage() {
  return "Usage: vrn-ics export [FILE|-] [--archive] [--timezone]\n"
         "       vrn-ics import FILE|- [--dry-run] [--category CODE] [--strict] [--partial]\n"
         "       vrn-ics sync DIR [--conflict=ours|theirs|both] [--dry-run] [--category CODE]\n"
         "                        [--timezone]\n"
         "Exchanges the events of VRN.DAT in the data directory with other calendars as\n"
         "iCalendar (RFC 5545) files.\n"
         "\n"
         "export     writes the events as one calendar to FILE, or to standard output\n"
         "  --archive    the past events of the archive VRN_OLD.DAT too\n"
         "  --timezone   times in the host's time zone (from TZ or /etc/localtime), with its\n"
         "               VTIMEZONE, instead of floating local times\n"
         "import     adds the events of FILE (- for standard input) that the calendar can\n"
         "           hold, and tells of each event it skips or changes; an event that is\n"
         "           there already (the same UID, or the same details) is not added again\n"
         "  --dry-run    tells what would happen, and writes nothing\n"
         "  --category CODE  the category of events whose own is not in the category list\n"
         "               (default MSC)\n"
         "  --strict     writes nothing when an event would be skipped\n"
         "  --partial    adds as many events as the calendar has room for (without it, a\n"
         "               file with more than there is room for adds nothing)\n"
         "sync       keeps the calendar and the vdir DIR (one .ics file per event, as\n"
         "           vdirsyncer and khal keep it) in step both ways: what was added, changed\n"
         "           or deleted on one side since the last sync is done on the other, one\n"
         "           line for each; files the calendar cannot hold are left alone\n"
         "  --conflict=both    an event changed on both sides is kept in both versions\n"
         "                     (the default)\n"
         "  --conflict=ours    the calendar's version wins\n"
         "  --conflict=theirs  the vdir's version wins\n"
         "  --dry-run, --category CODE, --timezone  as above\n"
         "  -h, --help   this text\n"
         "  --version    the version\n"
         "\n"
         "Exit codes:\n"
         "  0  done, also when there was nothing to do\n"
         "  1  nothing written: the data directory in use by another program, the calendar\n"
         "     full, a damaged file, --strict with events skipped, a file that could not be\n"
         "     read or written; for sync: not every change could be made (those made are\n"
         "     kept, and the next sync makes the others)\n"
         "  2  the command line is wrong\n";
}

int RunIcsCommand(platform::Dos& dos, std::span<const std::string> args, const CommandIo& io) {
  IcsOptions options;
  // Looked for before parsing and at any position, so the usage is shown even when the rest of the
  // command line is wrong.
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    io.WriteOutput(IcsUsage());
    return kIcsDone;
  }
  if (const std::optional<std::string> wrong = ParseArguments(args, options)) {
    io.WriteError(std::string(kIcsProgram) + *wrong + "\nTry 'vrn-ics --help'.\n");
    return kIcsUsage;
  }

  IcsRun run(dos, io);
  if (options.Command == IcsCommand::kExport) {
    if (!run.Open()) return kIcsNothingWritten;
    return run.Export(options);
  }
  if (options.Command == IcsCommand::kSync) {
    // Passing false leaves out the matching of the stored identities, which export and import need
    // done by Open.
    if (!run.Open(false)) return kIcsNothingWritten;
    return run.Sync(options);
  }
  // The file is read before the data directory is locked: standard input may keep the run
  // waiting.
  std::string input;
  // The file is certain to be set here: ParseArguments refuses an import without one.
  const std::string source = *options.File == "-" ? "standard input" : *options.File;
  if (*options.File == "-") {
    std::optional<std::string> read = io.ReadInput();
    if (!read) {
      // Error needs only the output functions, so it works before Open.
      run.Error("standard input cannot be read; nothing was written.");
      return kIcsNothingWritten;
    }
    input = std::move(*read);
  } else {
    platform::Dos::HostFileRead read = dos.ReadHostFile(*options.File, kLargestIcsInput);
    if (read.error != 0) {
      run.Error("cannot read " + *options.File + " (" + ErrorText(read.error) +
                "); nothing was written.");
      return kIcsNothingWritten;
    }
    input = std::move(read.bytes);
  }
  if (!run.Open()) return kIcsNothingWritten;
  return run.Import(options, input, source);
}

}  // namespace vrn

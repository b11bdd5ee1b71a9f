#include "holidays/holiday_adder.h"

#include <memory>
#include <vector>

#include "core/calendar.h"
#include "core/store.h"
#include "platform/doserror.h"
#include "platform/host.h"
#include "platform/runtime.h"

namespace vrn {

namespace {

constexpr std::string_view kMissing = "Cannot find file VRN.DAT to add the events to.";
constexpr std::string_view kIncompatible = "Vrn.Dat is incompatible!  Program halting.";
constexpr std::string_view kDuplicate = "Duplicate, not adding ";
constexpr std::string_view kAdding = "Adding ... ";
constexpr std::string_view kFull = "Calendar is full, not adding ";
constexpr std::string_view kTooLate = "Date after 2050, not adding ";
constexpr std::string_view kTooEarly = "Date before 1989, not adding ";
constexpr std::string_view kUnconfirmed = "VRN.DAT was saved, but the disk did not confirm it.";
constexpr std::string_view kLinksSplit =
    "VRN.DAT was saved, but its other hard links keep the old contents.";
constexpr std::string_view kAllPast = "The holidays of 1990 are past: none added.";

// A row's line, and the pause to read it on a screen (a pipe or a file takes the lines at once).
void PrintRowLine(platform::Console& con, std::string_view text, std::string_view description) {
  con.Write(text);
  con.WriteLn(description);
  if (!con.PlainOutput()) con.Delay(kHolidayLinePauseMs);
}

// A line that says why nothing was done: on the screen, or as a message line, on standard error
// too, where output is plain lines.
void PrintRefusal(platform::Machine& pc, std::string_view text) {
  if (pc.con().PlainOutput()) {
    pc.backend().Announce(text, true);
  } else {
    pc.con().WriteLn(text);
  }
}

bool AlreadyPresent(const EventTable& table, std::string_view description) {
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).Description.View() == description) return true;
  }
  return false;
}

// True when (month, day) comes after today's month and day within a year.
bool StillAhead(const platform::DosDate& today, const HolidayRow& row) {
  return row.Month > today.month || (row.Month == today.month && row.Day > today.day);
}

}  // namespace

std::string HolidayDescription(const HolidayRow& row) {
  std::string text(row.Name);
  if (text.size() < row.Width) text.append(row.Width - text.size(), ' ');
  return text;
}

int RunHolidayAdder(platform::Machine& pc, const HolidayTable& holidays) {
  platform::Console& con = pc.con();
  platform::Dos& dos = pc.dos();

  // The data directory: the current one when it holds the event file, else C:\VRN. (Only
  // looked at: the file is opened once the directory is locked.)
  std::uint8_t attributes = 0;
  if (dos.GetAttr(kEventFileName, &attributes) != 0) dos.ChDir(kDefaultDataDirectory);

  // No other program of the system may change the event file while this one does. A lock that
  // cannot be taken for any other reason is no licence to go on unlocked: the run-time error
  // report says why, and nothing is written.
  platform::Dos::LockResult lock = dos.LockDirectory(dos.CurrentDir(), kDataFileNames);
  if (!lock.lock) {
    if (lock.error == platform::doserr::kAccessDenied) {
      PrintRefusal(pc, kInUseMessage);
      return kExitInUse;
    }
    platform::RunError(lock.error != 0 ? lock.error : platform::doserr::kGeneralFailure);
  }

  auto table = std::make_unique<EventTable>();
  // What VRN.DAT holds, for the save to compare the table with instead of reading it again (the
  // directory is held).
  FileImage file = ReadFileImage(dos, kEventFileName, EventTable::kSize);
  const StoreResult read = EventTableFromImage(file, *table);
  if (read.Status == StoreStatus::kMissing || read.Status == StoreStatus::kOpenFailed) {
    PrintRefusal(pc, kMissing);
    return 0;
  }
  if (!read.Ok()) {
    PrintRefusal(pc, kIncompatible);
    return 0;
  }

  const platform::DosDate today = dos.GetDate();
  int added = 0, past = 0;
  for (const HolidayRow& row : holidays.Rows) {
    const std::string description = HolidayDescription(row);
    if (AlreadyPresent(*table, description)) {
      PrintRowLine(con, kDuplicate, description);
      continue;
    }
    int year = 1990;
    if (holidays.Year == HolidayYear::k1990) {
      const bool ahead = today.year < 1990 || (today.year == 1990 && StillAhead(today, row));
      if (!ahead) {
        ++past;
        continue;
      }
    } else {
      year = StillAhead(today, row) ? today.year : today.year + 1;
    }
    // A date outside the calendar's years would make the whole file unloadable.
    if (year > kLastYear) {
      PrintRowLine(con, kTooLate, description);
      continue;
    }
    if (year < kFirstYear) {
      PrintRowLine(con, kTooEarly, description);
      continue;
    }
    if (table->Count >= EventTable::kMaxEvents) {
      PrintRowLine(con, kFull, description);
      continue;
    }
    EventRecord record;  // a new record: the bytes behind the strings are zero
    record.Description = description;
    record.CategoryCode = kHolidayCategory;
    record.Repetition = holidays.Repetition;
    record.Date = JoinDate(static_cast<std::uint16_t>(year), row.Month, row.Day);
    record.NotifyDays = kHolidayNotifyDays;
    record.Time = kNoTime;
    ++table->Count;
    table->Slot(table->Count) = record;
    PrintRowLine(con, kAdding, description);
    ++added;
  }
  // Rows are passed over without a word once their day is gone: when that left nothing to add,
  // one line says so.
  if (past > 0 && added == 0) con.WriteLn(kAllPast);

  // The new file only takes the old one's place once it is completely on disk.
  std::vector<std::uint8_t> on_disk = KnownOnDisk(file);
  const StoreResult written = WriteEventFile(dos, *table, on_disk);
  if (!written.Ok()) platform::RunError(written.DosError);
  if (written.Unconfirmed) con.WriteLn(kUnconfirmed);
  if (written.LinksSplit) con.WriteLn(kLinksSplit);
  return 0;
}

int HolidayAdderMain(int argc, char** argv, const char* program, const char* version,
                     std::string_view what_it_adds, const HolidayTable& table) {
  const std::string usage =
      "Usage: " + std::string(program) + "\n" + std::string(what_it_adds) +
      "\n"
      "  -h, --help      this text\n"
      "  --version       the version\n"
      "\n"
      "Exit codes:\n"
      "  0    the holidays were added, or nothing changed (VRN.DAT missing or incompatible:\n"
      "       the line says which, on standard error too)\n"
      "  75   the data directory is in use by another program: nothing changed, try again\n"
      "       later\n"
      "  255  Ctrl-C (Ctrl-Break)\n"
      "  other  VRN.DAT could not be written: a run-time error of that number\n";
  if (const auto answered = platform::AnswerInfoOption(argc, argv, program, version, usage)) {
    return *answered;
  }
  std::unique_ptr<platform::Machine> pc = platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt = pc->runtime().Run(pc->con(), [&] { code = RunHolidayAdder(*pc, table); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}

}  // namespace vrn

/*
 * Carries one run of the program from start-up to its end, and keeps events that a list view hides
 * in a scratch file. RunVrn builds the ProgramState and calls Main, which runs StartUp, one
 * section and then ShutDown. StartUp registers ExitProcedure first and settles files, colours and
 * date before it loads the events; when Continue is cleared on the way, Main returns without the
 * save in ShutDown. ParkOtherCategories and ParkEvent fill the scratch file, and MergeParkedEvents
 * must bring its events back before ExitProcedure deletes it.
 */
#include "core/startup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/archive.h"
#include "core/calendar.h"
#include "core/event_file.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/program_state.h"
#include "core/side_files.h"
#include "core/side_records.h"
#include "events/event_section.h"
#include "platform/doserror.h"
#include "platform/runtime.h"
#include "quickadd/command_menu.h"
#include "quickadd/quick_add.h"
#include "reminder/reminder.h"
#include "ui/clock.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::size_t kRecordSize = EventRecord::kSize;

bool IsEventSwitch(std::string_view argument) {
  return argument == "-E" || argument == "-e";
}
bool IsReminderSwitch(std::string_view argument) {
  return argument == "-R" || argument == "-r";
}

// After Quick Add: the section it asked for, if any.
void RunRequestedSection(ProgramState& state) {
  // A reminder request wins when both flags are set. RunSection is entered with 'R' or 'E' only,
  // never 'A', so the two functions cannot keep calling each other.
  if (state.ReminderRequested) {
    RunSection(state, 'R');
  } else if (state.EventSectionRequested) {
    RunSection(state, 'E');
  }
}

// Leaves Date.Packed alone: StartUp joins it from these fields once the date is final.
void ReadDosDate(ProgramState& state) {
  const platform::DosDate today = state.pc.dos().GetDate();
  state.Date.Month = static_cast<std::uint16_t>(today.month);
  state.Date.Day = static_cast<std::uint16_t>(today.day);
  state.Date.Year = static_cast<std::uint16_t>(today.year);
  state.Date.DayOfWeek = static_cast<std::uint16_t>(today.day_of_week);
}

// The calendar covers 1989..2050; a machine date outside the years the program can work with
// is asked for.
bool DateNeedsSetting(const DateRec& date) {
  // 1989 is asked for although the calendar covers it; 1990 and kLastYear themselves pass.
  return date.Year < 1990 || date.Year > kLastYear;
}

// A date typed as "mm-dd-ccyy" (or with a two-digit year), checked; the year comes back widened.
bool TypedDate(std::string_view text, int& month, int& day, int& year) {
  ParsedDate date;
  // The three results are written only after both checks pass, so a rejected entry leaves the
  // caller's variables as they were.
  if (!ParseDate(text, date) || date.Escaped) return false;
  std::int32_t widened = date.Year;
  if (!IsValidDate(date.Month, date.Day, widened)) return false;
  month = date.Month;
  day = date.Day;
  year = widened;
  return true;
}

// Builds the whole scratch file in memory, so that one write puts count and events on disk
// together. Two events give 3 * 63 = 189 bytes: the count record at 0, the events at 63 and 126.
// An empty list still gives a count record, holding 0.
std::vector<std::uint8_t> ParkImage(const std::vector<EventRecord>& records) {
  std::vector<std::uint8_t> image((records.size() + 1) * kRecordSize);
  const auto count = MakeCountRecord(static_cast<std::int32_t>(records.size()));
  std::copy(count.begin(), count.end(), image.begin());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].EncodeTo(std::span(image).subspan((i + 1) * kRecordSize, kRecordSize));
  }
  return image;
}

// The parked events cannot be trusted: the program ends without saving, so VRN.DAT keeps the
// events as they were before the view.
[[noreturn]] void TerminatingError(ProgramState& state) {
  OpenWindow(state.ui, 17, 7, 63, 11, state.Colours.WindowBackground, true, true,
             " Terminating Error ");
  platform::Console& con = state.ui.con();
  con.WriteLn("                 Program halted!");
  con.Write("        Unable to restore programs data!");
  platform::Halt(0);
}

// VRN_TMP.DAT is missing: asks for the disk that holds it. Returns when the user wants another
// try; Esc ends the program.
void CriticalError(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 17, 7, 63, 12, state.Colours.WindowBackground, true, true, " Critical Error ");
  con.WriteLn("       Can't find file " + std::string(kParkFileName) + "!");
  con.WriteLn("    Insert disk which contains the file.");
  con.Write(" Press ");
  WriteKeyHint(ui, "any key to continue, or ", ui.KeyColour(), 15, 7);
  WriteKeyHint(ui, "ESC to exit.", ui.KeyColour(), 15, 3);
  // One character from the full range 0..255 lets any character answer, Esc among them; Esc is
  // told apart only after the window is closed.
  const std::string answer = InputField(ui, con.WhereX(), con.WhereY(), 1, 26, CharRange(0, 255));
  CloseWindow(ui, true);
  if (answer == std::string(1, kEscChar)) platform::Halt(1);
}

// Reads the parked events of an open VRN_TMP.DAT; nothing when the file is damaged.
std::optional<std::vector<EventRecord>> ReadParked(platform::DosFile& file) {
  // One buffer serves the count record and then each event in turn, so the count must be parsed
  // before the next read overwrites it.
  std::array<std::uint8_t, kRecordSize> record{};
  if (!ReadRecord(file, record)) return std::nullopt;
  const std::optional<std::int32_t> count = ParseCountRecord(record);
  if (!count || *count < 0) return std::nullopt;
  // The count cannot promise more records than the file holds.
  const std::int64_t present = file.Size() / static_cast<std::int64_t>(kRecordSize) - 1;
  // The division drops an incomplete last record and the 1 stands for the count record: 189 bytes
  // hold 2 events, so a count of 3 is refused. Checking before the reserve below also keeps a
  // damaged count from asking for a huge block of memory.
  if (*count > present) return std::nullopt;
  std::vector<EventRecord> parked;
  parked.reserve(static_cast<std::size_t>(*count));
  for (std::int32_t i = 0; i < *count; ++i) {
    if (!ReadRecord(file, record)) return std::nullopt;
    EventRecord event = EventRecord::Decode(record);
    // An invalid event would make VRN.DAT unloadable once saved.
    if (EventIsInvalid(event)) return std::nullopt;
    parked.push_back(event);
  }
  return parked;
}

// Parked events that did not fit into a full table go to the archive, so the past-events view
// shows them and they can be copied back once there is room.
void ArchiveLeftOver(ProgramState& state, const std::vector<EventRecord>& left_over) {
  // The flag is kept here and put back after the appends, so the view the user is in does not
  // depend on what appending does to it.
  const bool archive_view = state.ArchiveView;
  ArchiveBuffer buffer;
  for (const EventRecord& event : left_over) {
    buffer.Records[buffer.Count++] = event;
    // The next event is stored at index Count, so a full buffer must be written out before the
    // loop goes on; this relies on AppendToArchive leaving the buffer empty.
    if (buffer.Count == kArchiveBufferSize) AppendToArchive(state, buffer);
  }
  if (buffer.Count > 0) AppendToArchive(state, buffer);
  state.ArchiveView = archive_view;
  MessageWindow(
      state.ui,
      "The calendar is full: " + DecimalText(static_cast<std::int64_t>(left_over.size())) +
          " events went to the past events list.",
      true);
}

}  // namespace

int RunVrn(platform::Machine& pc, std::vector<std::string> args) {
  // The state is created outside Run because the exit procedure that StartUp registers holds a
  // reference to it and must still find it alive when the run ends.
  auto state = std::make_unique<ProgramState>(pc, std::move(args));
  return pc.runtime().Run(pc.con(), [&state] { Main(*state); });
}

char SectionOfArguments(const std::vector<std::string>& args) {
  const std::string_view first = args.empty() ? std::string_view() : std::string_view(args[0]);
  if (IsEventSwitch(first)) return 'E';
  if (IsReminderSwitch(first)) return 'R';
  return args.size() > 2 ? 'A' : 'M';
}

void Main(ProgramState& state) {
  StartUp(state, state.Args.empty() ? std::string_view() : std::string_view(state.Args[0]));
  if (!state.Continue) return;
  switch (SectionOfArguments(state.Args)) {
    case 'E':
      EventSection(state);
      break;
    case 'R':
      RunReminderSection(state);
      break;
    case 'A':
      QuickAdd(state);
      RunRequestedSection(state);
      break;
    default:
      CommandMenu(state);  // it runs the chosen section itself
      break;
  }
  ShutDown(state);
}

void StartUp(ProgramState& state, std::string_view first_argument) {
  platform::Machine& pc = state.pc;
  platform::Console& con = pc.con();
  // Registered before anything can fail, so later ends are covered too. ExitProcedure therefore
  // has to cope with a state that is only partly set up: it tests ClockRunning and an empty
  // StartDirectory before using them.
  pc.runtime().PushExitProc([&state] { ExitProcedure(state); });

  state.ClockRunning = false;
  // Must be noted before CheckDataFiles, which may move to the data directory; ExitProcedure
  // changes back to this one.
  state.StartDirectory = pc.dos().CurrentDir();
  state.StartTextAttr = con.TextAttr();

  state.Colours = DefaultColourSet();
  InitWindowStack(state.ui);

  state.Continue = true;
  con.SetTextAttr(0x1F);
  con.TextColor(15);

  CheckDataFiles(state);
  if (state.Continue) {
    LoadColours(state);
    // Set after LoadColours so that the machine, not the colour file, decides the flag. On a
    // monochrome machine the six loaded colours are replaced as well, while the painted background
    // stays as loaded.
    state.Colours.IsColour = pc.IsMonochrome() ? 0 : 1;
    if (pc.IsMonochrome()) state.Colours.UseMonochromeDefaults();
    LoadCategories(state);
    state.CategoryView = false;
    state.ArchiveView = false;
    state.TextView = false;
    ReadDosDate(state);
    if (DateNeedsSetting(state.Date)) AskForDate(state);
  }
  if (!state.Continue) return;

  FillYearTypeTable(state.YearTypes);
  // Joined only now, because AskForDate may have changed the date since it was first read.
  state.Date.Packed = JoinDate(state.Date.Year, state.Date.Month, state.Date.Day);
  if (IsEventSwitch(first_argument)) con.ClrScr();
  // Cleared before the load and tested after the sort: when it has been set in between, start-up
  // waits for a key so that the lines on the screen can be read.
  state.Missed = false;
  if (!LoadEventTable(state)) {
    // VRN.DAT is there but could not be opened (the DOS error window has told why): the run
    // ends here, so the table is never saved over it.
    state.Continue = false;
    return;
  }
  // Rolling past events forward changes their dates, which can leave the table out of order.
  SortEvents(*state.Events, 1, state.Events->Count);
  if (state.Missed) {
    con.ClrEol();
    PressAnyKey(state.ui, 0, 0);
    con.WriteLn();
  }
}

void AskForDate(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  // Drops keys typed earlier, so they are not taken as the answer.
  FlushKeyboard(ui);
  con.WriteLn();
  con.ClrEol();
  con.Write("Date is not set.  Please enter date (mm-dd-ccyy, ");
  WriteKeyHint(ui, "F1-Help ", ui.KeyColour(), 15, 2);
  WriteKeyHint(ui, "Esc-Exits) ", ui.KeyColour(), 15, 3);
  // The position behind the prompt is kept so that each new try starts in the same place.
  const int column = con.WhereX();
  const int row = con.WhereY();
  const CharSet allowed = Chars(" -/") | CharRange('0', '9');
  for (;;) {
    const std::string answer = InputField(ui, column, row, 10, -2, allowed);
    if (answer == std::string(1, kEscChar)) {
      con.WriteLn();
      state.Continue = false;
      return;
    }
    int month = 0, day = 0, year = 0;
    // A function key or an invalid date asks again without a message, and so does a date that DOS
    // refuses on the next line.
    if (IsFunctionKeyResult(answer) || !TypedDate(answer, month, day, year)) continue;
    if (!state.pc.dos().SetDate(year, month, day)) continue;
    break;
  }
  con.WriteLn();
  ReadDosDate(state);
}

void RunSection(ProgramState& state, char letter) {
  switch (letter) {
    case 'R':
    case 'r':
      CloseAllWindows(state.ui, state.TextView || state.CategoryView || state.ArchiveView);
      state.ui.con().ClrScr();
      state.ui.con().GotoXY(1, 2);
      RunReminderSection(state);
      break;
    case 'E':
    case 'e':
      EventSection(state);
      break;
    case 'A':
    case 'a':
      QuickAdd(state);
      RunRequestedSection(state);
      break;
    default:
      break;
  }
}

void ShutDown(ProgramState& state) {
  state.ui.con().TextColor(15);
  SaveEventTable(state);
  ShowCursor(state.ui);
}

void ExitProcedure(ProgramState& state) {
  platform::Machine& pc = state.pc;
  platform::Console& con = pc.con();
  // The name has no directory part, so the file must be deleted before the ChDir below leaves the
  // data directory.
  if (FileExists(state.ui, kParkFileName)) pc.dos().Delete(kParkFileName);
  if (state.ClockRunning) {
    // The tick handler is taken out first, so that no tick draws the time again over the blanks.
    // The full-screen window then makes the clock's column and row count from the corner of the
    // screen.
    ClockSwitch(state, "END");
    con.Window(1, 1, platform::kColumns, platform::kRows);
    con.SetTextAttr(state.StartTextAttr);
    con.GotoXY(kClockColumn, kClockRow);
    con.Write(std::string(kClockWidth, ' '));
  }
  if (!state.StartDirectory.empty()) pc.dos().ChDir(state.StartDirectory);
  // Every write of the run is done: another program may have the data directory now.
  state.DataLock.reset();
}

bool ConfirmExit(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 28, 7, 50, 9, state.Colours.WindowBackground + 8, true, false, "");
  con.Write(" Exit VRN ");
  YesNoHint(ui, ui.KeyColour(), 15);
  const std::string answer = InputField(ui, con.WhereX() + 1, con.WhereY(), 1, 4, Chars("YyNn"));
  // Any result other than Y or y counts as no.
  const bool yes = answer == "Y" || answer == "y";
  con.Write(yes ? "Yes" : "No");  // over the answer
  AnswerPause(ui);
  CloseWindow(ui, true);
  return yes;
}

void ClockSwitch(ProgramState& state, std::string_view word) {
  platform::Machine& pc = state.pc;
  if (word == "START") {
    // A second start must do nothing: it would save the clock's own handler as the previous one,
    // and the real one could never be put back.
    if (state.ClockRunning) return;
    const platform::DosTime now = pc.dos().GetTime();
    StartClockState(state.Clock, now.hour, now.minute, now.second);
    state.SavedTickHandler = pc.GetTickHandler();
    ClockState& clock = state.Clock;
    platform::VideoBuffer& video = pc.video();
    // The handler holds references into the state and the machine, so it has to be removed before
    // either goes away; ExitProcedure does so when the clock still runs.
    pc.SetTickHandler([&clock, &video] { ClockTick(clock, video); });
    state.ClockRunning = true;
    return;
  }
  if (!state.ClockRunning) return;
  pc.SetTickHandler(std::move(state.SavedTickHandler));
  state.SavedTickHandler = nullptr;
  state.ClockRunning = false;
}

bool DosVersionOk(const platform::Dos& dos) {
  const int major = dos.VersionMajor();
  // The minor version matters only for major version 2: 2.10 fails, 2.11 and 3.0 pass.
  return major > 2 || (major == 2 && dos.VersionMinor() >= 11);
}

bool ParkOtherCategories(ProgramState& state, std::string_view code) {
  EventTable& table = *state.Events;
  BuildDayCounts(table, state.DayCounts);
  // Opened before any event leaves the table, so a failure can return with nothing to undo.
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 1);
  if (!file) return false;
  std::vector<EventRecord> parked;
  for (int i = 1; i <= table.Count; ++i) {
    if (table.Slot(i).CategoryCode.View() != code) {
      parked.push_back(table.Slot(i));
      DeleteEvent(table, i);
    }
  }
  WriteRecord(*file, ParkImage(parked));
  CloseFile(*file);
  return true;
}

bool ParkEvent(ProgramState& state, const EventRecord& record) {
  if (!FileExists(state.ui, kParkFileName)) {
    std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 1);
    if (!file) return false;
    WriteRecord(*file, ParkImage({record}));
    CloseFile(*file);
    return true;
  }
  std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 2);
  if (!file) return false;
  // The records really present limit the stored count. With 189 bytes and a count of 7, present is
  // 2, so n becomes 2, the event goes to byte 189 and the new count is 3. An unreadable count also
  // falls back to present, and an empty file, where present is -1, to 0.
  const std::int64_t present = file->Size() / static_cast<std::int64_t>(kRecordSize) - 1;
  std::array<std::uint8_t, kRecordSize> count_record{};
  std::optional<std::int32_t> count;
  if (ReadRecord(*file, count_record)) count = ParseCountRecord(count_record);
  // A damaged count must not make the new event overwrite one parked before it: the records
  // the file holds are counted instead.
  std::int64_t n =
      count && *count >= 0 && *count <= present ? *count : std::max<std::int64_t>(0, present);
  // The event goes in first and the count after it, so a count on disk never names a record
  // that is not there.
  SeekRecord(*file, (n + 1) * static_cast<std::int64_t>(kRecordSize));
  WriteRecord(*file, record.Encode());
  SeekRecord(*file, 0);
  WriteRecord(*file, MakeCountRecord(static_cast<std::int32_t>(n + 1)));
  CloseFile(*file);
  return true;
}

void MergeParkedEvents(ProgramState& state) {
  std::vector<EventRecord> parked;
  for (;;) {
    std::unique_ptr<platform::DosFile> file = OpenDataFile(state.ui, kParkFileName, 0);
    if (!file) {
      CriticalError(state);
      continue;
    }
    // The whole file is read and checked before the table is touched, so a damaged one never
    // leaves it half merged. It is closed first, whatever the result, since it is deleted further
    // down.
    std::optional<std::vector<EventRecord>> read = ReadParked(*file);
    CloseFile(*file);
    if (!read) TerminatingError(state);
    parked = std::move(*read);
    break;
  }

  EventTable& table = *state.Events;
  std::vector<EventRecord> left_over;
  for (const EventRecord& event : parked) {
    // With 720 events in the table and 10 parked, the first 5 take slots 721..725 and the other 5
    // go to left_over. Slots count from 1, so Count is raised first and then names the new slot.
    if (table.Count < EventTable::kMaxEvents) {
      ++table.Count;
      table.Slot(table.Count) = event;
    } else {
      left_over.push_back(event);
    }
  }
  state.pc.dos().Delete(kParkFileName);
  // The parked events were added at the end, whatever their dates, so the table is out of order
  // until this sort.
  SortEvents(table, 1, table.Count);
  if (!left_over.empty()) ArchiveLeftOver(state, left_over);
}

}  // namespace vrn

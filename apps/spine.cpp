#include "apps/spine.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/command_menu.h"
#include "core/calendar.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "events/event_section.h"
#include "events/repetition_menu.h"
#include "platform/doserror.h"
#include "platform/runtime.h"
#include "program/archive.h"
#include "program/clock_switch.h"
#include "program/event_file.h"
#include "program/park.h"
#include "program/program_state.h"
#include "program/side_files.h"
#include "quickadd/quick_add.h"
#include "reminder/reminder.h"
#include "ui/clock.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

bool IsEventSwitch(std::string_view argument) {
  return argument == "-E" || argument == "-e";
}
bool IsReminderSwitch(std::string_view argument) {
  return argument == "-R" || argument == "-r";
}

// After Quick Add: the section it asked for, if any.
void RunRequestedSection(ProgramState& state) {
  if (state.SectionAfterQuickAdd) RunSection(state, *state.SectionAfterQuickAdd);
}

void ReadDosDate(ProgramState& state) {
  state.Today = TodayOf(state.pc.dos().GetDate());
}

// The calendar covers 1989..2050; a machine date outside the years the program can work with
// is asked for.
bool DateNeedsSetting(const DateRec& date) {
  // The lower bound lies one year inside the calendar: 1989 is asked about, 1990 passes.
  return date.Year < 1990 || date.Year > kLastYear;
}

}  // namespace

int RunVrn(platform::Machine& pc, std::vector<std::string> args) {
  auto state = std::make_unique<ProgramState>(pc, std::move(args));
  const int code = pc.runtime().Run(pc.con(), [&state] { Main(*state); });
  if (code != 0) return code;
  if (state->SaveFailed) return kExitNotSaved;
  return state->EventNotAdded ? kExitNotAdded : 0;
}

Section SectionOfArguments(const std::vector<std::string>& args) {
  const std::string_view first = args.empty() ? std::string_view() : std::string_view(args[0]);
  if (IsEventSwitch(first)) return Section::kEvents;
  if (IsReminderSwitch(first)) return Section::kReminder;
  return args.size() > 2 ? Section::kQuickAdd : Section::kCommandMenu;
}

void Main(ProgramState& state) {
  StartUp(state, state.Args.empty() ? std::string_view() : std::string_view(state.Args[0]));
  if (!state.Continue) return;
  switch (SectionOfArguments(state.Args)) {
    case Section::kEvents:
      EventSection(state);
      break;
    case Section::kReminder:
      RunReminderSection(state);
      break;
    case Section::kQuickAdd:
      RunSection(state, Section::kQuickAdd);
      break;
    case Section::kCommandMenu:
      if (const std::optional<Section> chosen = CommandMenu(state.ui, state.Today)) {
        RunSection(state, *chosen);
      }
      break;
  }
  ShutDown(state);
  // A run told to end that wound down to its normal end ends with the signal's exit code.
  if (const std::optional<int> code = state.pc.keyboard().WindingDown()) platform::Halt(*code);
}

void StartUp(ProgramState& state, std::string_view first_argument) {
  platform::Machine& pc = state.pc;
  platform::Console& con = pc.con();
  pc.runtime().PushExitProc([&state] { ExitProcedure(state); });

  state.ClockRunning = false;
  state.StartDirectory = pc.dos().CurrentDir();
  state.StartTextAttr = con.TextAttr();

  state.Colours = DefaultColourSet();
  InitWindowStack(state.ui);
  InstallRepetitionMenu(state.ui);

  state.Continue = true;
  con.SetTextAttr(0x1F);
  con.TextColor(15);

  // A Quick Add from a script may start while another program of the system is about to end.
  DataFileImages files = CheckDataFiles(
      state, SectionOfArguments(state.Args) == Section::kQuickAdd ? kQuickAddLockWaitMs : 0);
  if (state.Continue) {
    LoadColours(state, files.Colours);
    state.Colours.IsColour = pc.IsMonochrome() ? 0 : 1;
    if (pc.IsMonochrome()) state.Colours.UseMonochromeDefaults();
    LoadCategories(state, files.Categories);
    state.View = SectionView::kCalendar;
    ReadDosDate(state);
    if (DateNeedsSetting(state.Today)) AskForDate(state);
  }
  if (!state.Continue) return;

  FillYearTypeTable(state.YearTypes);
  if (IsEventSwitch(first_argument)) con.ClrScr();
  state.Missed = false;
  if (!LoadEventTable(state, std::move(files.Events))) {
    // VRN.DAT is there but could not be opened (the DOS error window has told why): the run
    // ends here, so the table is never saved over it.
    state.Continue = false;
    return;
  }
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
  FlushKeyboard(ui);
  con.WriteLn();
  con.ClrEol();
  con.Write("Date is not set.  Please enter date (mm-dd-ccyy, ");
  WriteHint(ui, "F1-Help ", 2);
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  for (;;) {
    const std::optional<DateParts> typed =
        ReadDate(ui, column, row, {HelpTopic::kDate, AskedFrom::kFullScreen});
    if (!typed) {
      con.WriteLn();
      state.Continue = false;
      return;
    }
    if (state.pc.dos().SetDate(typed->Year, typed->Month, typed->Day)) break;
  }
  con.WriteLn();
  ReadDosDate(state);
}

void RunSection(ProgramState& state, Section section) {
  switch (section) {
    case Section::kReminder:
      CloseAllWindows(state.ui, ListDisplayActive(state));
      state.ui.con().ClrScr();
      state.ui.con().GotoXY(1, 2);
      RunReminderSection(state);
      break;
    case Section::kEvents:
      EventSection(state);
      break;
    case Section::kQuickAdd:
      QuickAdd(state);
      RunRequestedSection(state);
      break;
    case Section::kCommandMenu:
      break;
  }
}

void ShutDown(ProgramState& state) {
  state.ui.con().TextColor(15);
  SaveEventTable(state, SavePoint::kAtTheEnd);
  ShowCursor(state.ui);
}

void ExitProcedure(ProgramState& state) {
  platform::Machine& pc = state.pc;
  platform::Console& con = pc.con();
  // The run's own VRN_TMP.DAT goes; one an earlier run left stays while VRN.DAT may lack its
  // events, for the next start-up to bring back.
  if (state.ParkFile == ParkFileState::kOwn) pc.dos().Delete(kParkFileName);
  if (state.ClockRunning) {
    ClockSwitch(state, ClockCommand::kEnd);
    con.Window(1, 1, platform::kColumns, platform::kRows);
    con.SetTextAttr(state.StartTextAttr);
    con.GotoXY(kClockColumn, kClockRow);
    con.Write(std::string(kClockWidth, ' '));
  }
  if (!state.StartDirectory.empty()) pc.dos().ChDir(state.StartDirectory);
  // Every write of the run is done: another program may have the data directory now.
  state.DataLock.reset();
}

}  // namespace vrn

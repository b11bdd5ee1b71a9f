#include "events/event_section.h"

#include <cctype>
#include <memory>
#include <optional>
#include <span>

#include "core/calendar.h"
#include "core/event_table.h"
#include "events/calendar_display.h"
#include "events/event_add.h"
#include "events/event_changes.h"
#include "events/options_menu.h"
#include "events/section_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "program/clock_switch.h"
#include "program/confirm_exit.h"
#include "program/program_state.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/primitives.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr int kCalendarHelpTopic = -10;
// Row 1 from the date line's column to the last one before the month title's area.
constexpr int kDateLineColumn = 6;
constexpr int kDateLineLastColumn = 32;

std::uint8_t WhiteOnBackground(const ProgramState& state) {
  return static_cast<std::uint8_t>(state.Colours.Background * 16 + 15);
}

// The pop-ups of the calendar lie below row 1, but the screen each keeps to put back when it
// closes holds row 1 too: the date line is renewed there as well, so that closing them leaves
// the new date.
void RenewDateLineUnderPopUps(Ui& ui) {
  const std::size_t first = platform::CellOffset(kDateLineColumn, 1);
  const std::size_t end = platform::CellOffset(kDateLineLastColumn + 1, 1);
  WindowStack& stack = ui.Stack;
  for (int n = 1; n <= stack.Depth && n <= WindowStack::kSlots; ++n) {
    WindowSlot& slot = stack.Slot(n);
    if (slot.Empty) continue;
    ui.video().CopyOut(first, std::span(*slot.ScreenImage).subspan(first, end - first));
  }
}

// Today's date has moved on from former: the date line and the hint line are renewed, and the
// number of the former day stops blinking. The text window and attribute stay as they were.
void ShowNewToday(ProgramState& state, EventSectionState& section, PackedDate former) {
  platform::Console& con = state.ui.con();
  const platform::TextWindow window = con.GetWindow();
  const std::uint8_t attr = con.TextAttr();
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.SetTextAttr(WhiteOnBackground(state));
  StopDayBlinking(state, section, former);
  ShowDateLine(con, state.Today.Packed);
  RenewDateLineUnderPopUps(state.ui);
  DrawHintLine(state, section);
  con.Window(window.x1, window.y1, window.x2, window.y2);
  con.SetTextAttr(attr);
}

void MoveMonth(EventSectionState& section, bool forward) {
  DateParts& date = section.Selected;
  if (forward) {
    if (date.Month >= 12) {
      date.Month = 1;
      ++date.Year;
    } else {
      ++date.Month;
    }
  } else if (date.Month <= 1) {
    date.Month = 12;
    --date.Year;
  } else {
    --date.Month;
  }
}

void ClampMonth(EventSectionState& section) {
  DateParts& date = section.Selected;
  if (date.Year < kFirstYear) {
    date.Year = kFirstYear;
    date.Month = 1;
  } else if (date.Year > kLastYear) {
    date.Year = kLastYear;
    date.Month = 12;
  }
  if (date.Month < 1 || date.Month > 12) date.Month = 1;
}

// Returns true when the key asks for the days to be painted again (with the events window at
// its first line).
bool HandleExtendedKey(ProgramState& state, EventSectionState& section, std::uint8_t scan_code) {
  Ui& ui = state.ui;
  const EventTable& table = *state.Events;
  switch (scan_code) {
    case platform::scan::kF1:
      ShowHelp(ui, kCalendarHelpTopic);
      return true;
    case platform::scan::kF2:
      OptionsFromCalendar(state, section);
      return !section.RebuildMonth;
    case platform::scan::kUp:
      return MoveWeekUp(state, section);
    case platform::scan::kDown:
      return MoveWeekDown(state, section);
    case platform::scan::kRight:
      MoveDayRight(state, section);
      return true;
    case platform::scan::kLeft:
      MoveDayLeft(state, section);
      return true;
    case platform::scan::kHome:
      if (SelectedIsToday(state, section)) {
        ErrorBeep(ui);
        return false;
      }
      GoToday(state, section);
      return !section.RebuildMonth;
    case platform::scan::kEnd:
      if (table.UsedSlots() == 0 || SelectedDate(section) == table.Slot(table.UsedSlots()).Date) {
        ErrorBeep(ui);
        return false;
      }
      GoLastEvent(state, section);
      return !section.RebuildMonth;
    case platform::scan::kPgUp:
      if (section.Selected.Year >= kLastYear && section.Selected.Month >= 12) {
        ErrorBeep(ui);
      } else {
        StepMonthForward(state, section);
      }
      return false;
    case platform::scan::kPgDn:
      if (section.Selected.Year <= kFirstYear && section.Selected.Month <= 1) {
        ErrorBeep(ui);
      } else {
        StepMonthBackward(state, section);
      }
      return false;
    default:
      break;
  }
  const char letter = AltKeyLetter(scan_code);
  if (letter == 0) {
    ErrorBeep(ui);
    return false;
  }
  // Colours cannot be adjusted on a monochrome screen, and the calendar is already shown on a
  // colour one (on a monochrome screen C runs and leaves the calendar as it is).
  const bool colour = state.Colours.IsColour != 0;
  if ((letter == 'A' && !colour) || (letter == 'C' && colour)) {
    ErrorBeep(ui);
    return false;
  }
  section.PendingCommand = true;
  section.PendingLetter = letter;
  OptionsFromCalendar(state, section);
  return !section.RebuildMonth;
}

void HandleLetterKey(ProgramState& state, EventSectionState& section, char letter) {
  Ui& ui = state.ui;
  const bool table_full = state.Events->Count >= EventTable::kMaxEvents;
  switch (letter) {
    case 'A':
      if (section.DayIsFull || SelectedDate(section) < state.Today.Packed || table_full) break;
      AddOnSelectedDay(state, section);
      return;
    case 'D':
      if (!section.DayHasOwnEvents) break;
      DeleteFromDay(state, section);
      return;
    case 'E':
      if (!section.DayHasOwnEvents) break;
      EditFromDay(state, section);
      return;
    case 'C':
      if (!section.DayHasOwnEvents || table_full) break;
      CopyOrMoveFromDay(state, section, "Copy");
      return;
    case 'M':
      if (!section.DayHasOwnEvents) break;
      CopyOrMoveFromDay(state, section, "Move");
      return;
    case '+':
    case '-':
      if (state.Windows.Depth == 0 || section.DayEntryCount <= kEventsWindowMaxLines) break;
      ScrollEventsWindow(state, section, letter);
      return;
    default:
      break;
  }
  ErrorBeep(ui);
}

}  // namespace

void EventSection(ProgramState& state) {
  auto section = std::make_unique<EventSectionState>();
  StartEventSection(state, *section);
  RunMonthLoop(state, *section);
  platform::Console& con = state.ui.con();
  con.TextMode(section->SavedTextMode);
  con.ClrScr();
}

void StartEventSection(ProgramState& state, EventSectionState& section) {
  platform::Console& con = state.ui.con();
  // What is done in the section is saved when it ends: a run told to end (SIGTERM, a terminal
  // that closed) ends it as the exit question's Yes does, from whatever it was asking.
  state.pc.keyboard().SetTermination(platform::Termination::kWindsDown);
  // Nor is that work dropped for a disk that fails: the user may try the save again.
  state.OnSaveFailure = SaveFailure::kAskToRetry;
  // The clock runs on the timer tick from here on; the exit procedure stops it.
  if (DosVersionOk(state.pc.dos())) ClockSwitch(state, ClockCommand::kStart);
  section.SavedTextMode = con.LastMode();
  con.TextMode(state.Colours.IsColour ? 3 : 7);
  HideCursor(state.ui);
  section.Selected = SplitDate(state.Today.Packed);
  state.Events->FirstShown = 1;
  section.TextTop = 1;
  section.CategoryTop = 1;
  section.PastTop = 1;
  section.MonthBackward = false;
  section.MonthForward = true;
  section.LeaveSection = false;
  section.GoToToday = true;
  section.GoToLastEvent = false;
  section.DayIsFull = false;
  section.PendingCommand = false;
  con.SetTextAttr(WhiteOnBackground(state));
  InitWindowStack(state.ui);
  state.Colours.PaintedBackground = kRepaintBackground;
}

void RunMonthLoop(ProgramState& state, EventSectionState& section) {
  while (!section.LeaveSection) {
    DrawGrid(state, section);
    bool chosen = false;
    if (section.GoToToday) {
      section.Selected = SplitDate(state.Today.Packed);
      chosen = true;
    } else if (section.GoToLastEvent) {
      const EventTable& table = *state.Events;
      if (table.UsedSlots() > 0) {
        section.Selected = SplitDate(table.Slot(table.UsedSlots()).Date);
        chosen = true;
      }
    } else {
      chosen = FirstEventOfMonth(state, section);
    }
    ClampMonth(section);
    DrawMonthCells(state, section);
    if (!section.GoToToday && !chosen) section.Selected.Day = 1;
    // A stored date with a day its month does not have selects the month's first day.
    if (section.Selected.Day < 1 || section.Selected.Day > section.MonthLength) {
      section.Selected.Day = 1;
    }
    PaintDays(state, section, true);
    section.GoToLastEvent = false;
    section.RebuildMonth = false;
    section.GoToToday = false;
    CalendarKeyLoop(state, section);
    MoveMonth(section, section.MonthForward);
  }
}

bool CheckDateChange(ProgramState& state, EventSectionState& section) {
  const std::optional<PackedDate> former = RenewToday(state);
  if (!former) return false;
  ShowNewToday(state, section, *former);
  return true;
}

void CalendarKeyLoop(ProgramState& state, EventSectionState& section) {
  platform::Console& con = state.ui.con();
  while (!section.RebuildMonth) {
    CheckDateChange(state, section);
    // Waiting costs no processor time; the date is looked at again when no key came.
    if (!con.WaitForKey(MsToDateCheck(state.pc.dos()))) continue;
    const std::uint8_t key = con.ReadKey();
    if (key == platform::key::kExtended) {
      const std::uint8_t scan_code = con.ReadKey();
      if (HandleExtendedKey(state, section, scan_code)) PaintDays(state, section, true);
    } else if (key == platform::key::kEsc) {
      if (ConfirmExit(state)) {
        section.LeaveSection = true;
        section.RebuildMonth = true;
      }
    } else {
      HandleLetterKey(state, section, static_cast<char>(std::toupper(key)));
    }
  }
}

void OptionsFromCalendar(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  SaveScreenExceptClock(ui, section.SavedScreen);
  const PackedDate today_when_saved = state.Today.Packed;
  section.DisplayedCategory = {"   ", "   "};
  section.ListNeedsDrawing = true;
  section.MonthForward = false;
  section.MonthBackward = false;
  if (section.PendingCommand && state.Windows.Depth == 0) MarkBaseEmpty(ui);
  SpecialOptionsMenu(state, section);
  state.View = SectionView::kCalendar;
  ui.con().Window(1, 1, platform::kColumns, platform::kRows);
  if (state.Colours.PaintedBackground != state.Colours.Background) {
    // The same month is built again: raised by one here (without carrying into the year), the
    // month loop moves it back.
    section.RebuildMonth = true;
    ++section.Selected.Month;
    section.MonthForward = false;
    section.MonthBackward = true;
  } else if (section.MonthForward || section.MonthBackward) {
    section.RebuildMonth = true;
  } else {
    RestoreScreenExceptClock(ui, section.SavedScreen);
  }
  SetDepth(ui, section.RebuildMonth ? 0 : 1);
  // A list display renews today's date at midnight on its own screen; the calendar put back
  // from the copy still shows the day before.
  if (!section.RebuildMonth && state.Today.Packed != today_when_saved) {
    ShowNewToday(state, section, today_when_saved);
  }
  ui.con().TextBackground(state.Colours.Background);
}

void StepMonthForward(ProgramState& state, EventSectionState& section) {
  CloseAllWindows(state.ui, ListDisplayActive(state));
  section.MonthForward = true;
  section.RebuildMonth = true;
}

void StepMonthBackward(ProgramState& state, EventSectionState& section) {
  CloseAllWindows(state.ui, ListDisplayActive(state));
  section.MonthBackward = true;
  section.MonthForward = false;
  section.RebuildMonth = true;
}

}  // namespace vrn

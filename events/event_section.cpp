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

// The calendar takes the whole screen.
constexpr HelpRef kCalendarHelp{HelpTopic::kCalendar, AskedFrom::kFullScreen};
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

// The month after the selected day's; December is followed by January of the next year.
void SelectNextMonth(DateParts& selected) {
  if (selected.Month >= 12) {
    selected.Month = 1;
    ++selected.Year;
  } else {
    ++selected.Month;
  }
}

// The month before the selected day's; January follows December of the year before.
void SelectPreviousMonth(DateParts& selected) {
  if (selected.Month <= 1) {
    selected.Month = 12;
    --selected.Year;
  } else {
    --selected.Month;
  }
}

// The calendar shows January 1989 to December 2050.
void ClampMonth(DateParts& date) {
  if (date.Year < kFirstYear) {
    date.Year = kFirstYear;
    date.Month = 1;
  } else if (date.Year > kLastYear) {
    date.Year = kLastYear;
    date.Month = 12;
  }
  if (date.Month < 1 || date.Month > 12) date.Month = 1;
}

// Moves the selection to the month the request asks for and chooses its day: today, the date of
// the table's last event, or the day of the month's first own event. False when nothing was
// chosen (the month has no event of its own, or the table none at all).
bool ChooseMonthAndDay(ProgramState& state, EventSectionState& section, MonthRequest request) {
  const EventTable& table = *state.Events;
  switch (request) {
    case MonthRequest::kToday:
      section.Selected = SplitDate(state.Today.Packed);
      return true;
    case MonthRequest::kLastEvent:
      if (table.UsedSlots() == 0) return false;
      section.Selected = SplitDate(table.Slot(table.UsedSlots()).Date);
      return true;
    case MonthRequest::kNextMonth:
      SelectNextMonth(section.Selected);
      break;
    case MonthRequest::kPreviousMonth:
      SelectPreviousMonth(section.Selected);
      break;
    default:  // a redraw: the selected day's month as it is
      break;
  }
  return FirstEventOfMonth(state, section);
}

// A key refused with the error beep: nothing changes.
MonthRequest Refused(Ui& ui) {
  ErrorBeep(ui);
  return MonthRequest::kStay;
}

// After a key that leaves the month shown, the days are painted again with the events window at
// its first line.
MonthRequest StayRepainted(ProgramState& state, EventSectionState& section) {
  PaintDays(state, section);
  return MonthRequest::kStay;
}

// A request of the menu, Home or End: the days are painted again when the month stays; another
// month is the month loop's to build.
MonthRequest RepaintedIfStaying(ProgramState& state, EventSectionState& section,
                                MonthRequest request) {
  return request == MonthRequest::kStay ? StayRepainted(state, section) : request;
}

MonthRequest HandleExtendedKey(ProgramState& state, EventSectionState& section,
                               std::uint8_t scan_code) {
  Ui& ui = state.ui;
  const EventTable& table = *state.Events;
  const DateParts& selected = section.Selected;
  switch (scan_code) {
    case platform::scan::kF1:
      ShowHelp(ui, kCalendarHelp);
      return StayRepainted(state, section);
    case platform::scan::kF2:
      return RepaintedIfStaying(state, section, OptionsFromCalendar(state, section));
    case platform::scan::kUp:
      if (!MoveWeekUp(state, section)) return MonthRequest::kStay;
      return StayRepainted(state, section);
    case platform::scan::kDown:
      if (!MoveWeekDown(state, section)) return MonthRequest::kStay;
      return StayRepainted(state, section);
    case platform::scan::kRight:
      MoveDayRight(state, section);
      return StayRepainted(state, section);
    case platform::scan::kLeft:
      MoveDayLeft(state, section);
      return StayRepainted(state, section);
    case platform::scan::kHome:
      if (SelectedIsToday(state, section)) return Refused(ui);
      return RepaintedIfStaying(state, section, GoToday(state, section));
    case platform::scan::kEnd:
      if (table.UsedSlots() == 0 || SelectedDate(section) == table.Slot(table.UsedSlots()).Date) {
        return Refused(ui);
      }
      return RepaintedIfStaying(state, section, GoLastEvent(state, section));
    case platform::scan::kPgUp:
      if (selected.Year >= kLastYear && selected.Month >= 12) return Refused(ui);
      return StepMonthForward(state);
    case platform::scan::kPgDn:
      if (selected.Year <= kFirstYear && selected.Month <= 1) return Refused(ui);
      return StepMonthBackward(state);
    default:
      break;
  }
  const char letter = AltKeyLetter(scan_code);
  if (letter == 0) return Refused(ui);
  // Colours cannot be adjusted on a monochrome screen, and the calendar is already shown on a
  // colour one (on a monochrome screen C runs and leaves the calendar as it is).
  const bool colour = state.Colours.IsColour != 0;
  if ((letter == 'A' && !colour) || (letter == 'C' && colour)) return Refused(ui);
  section.PendingLetter = letter;
  return RepaintedIfStaying(state, section, OptionsFromCalendar(state, section));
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
      CopyOrMoveFromDay(state, section, Transfer::kCopy);
      return;
    case 'M':
      if (!section.DayHasOwnEvents) break;
      CopyOrMoveFromDay(state, section, Transfer::kMove);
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

// One key of the month calendar (an extended key's scan code is read after its 0).
MonthRequest HandleCalendarKey(ProgramState& state, EventSectionState& section, std::uint8_t key) {
  if (key == platform::key::kExtended) {
    return HandleExtendedKey(state, section, state.ui.con().ReadKey());
  }
  if (key == platform::key::kEsc) {
    return ConfirmExit(state) ? MonthRequest::kLeave : MonthRequest::kStay;
  }
  HandleLetterKey(state, section, static_cast<char>(std::toupper(key)));
  return MonthRequest::kStay;
}

}  // namespace

void EventSection(ProgramState& state) {
  auto section = std::make_unique<EventSectionState>();
  StartEventSection(state, *section);
  RunMonthLoop(state, *section, MonthRequest::kToday);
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
  section.DayIsFull = false;
  section.PendingLetter.reset();
  con.SetTextAttr(WhiteOnBackground(state));
  InitWindowStack(state.ui);
  state.Colours.PaintedBackground = kRepaintBackground;
}

void RunMonthLoop(ProgramState& state, EventSectionState& section, MonthRequest first) {
  for (MonthRequest request = first; request != MonthRequest::kLeave;
       request = CalendarKeyLoop(state, section)) {
    ShowRequestedMonth(state, section, request);
  }
}

void ShowRequestedMonth(ProgramState& state, EventSectionState& section, MonthRequest request) {
  DrawGrid(state, section);
  const bool chosen = ChooseMonthAndDay(state, section, request);
  ClampMonth(section.Selected);
  DrawMonthCells(state, section);
  // A month without an event of its own, and a stored date with a day its month does not have,
  // select the month's first day.
  if (!chosen || section.Selected.Day < 1 || section.Selected.Day > section.MonthLength) {
    section.Selected.Day = 1;
  }
  PaintDays(state, section);
}

bool CheckDateChange(ProgramState& state, EventSectionState& section) {
  const std::optional<PackedDate> former = RenewToday(state);
  if (!former) return false;
  ShowNewToday(state, section, *former);
  return true;
}

MonthRequest CalendarKeyLoop(ProgramState& state, EventSectionState& section) {
  platform::Console& con = state.ui.con();
  for (;;) {
    CheckDateChange(state, section);
    // Waiting costs no processor time; the date is looked at again when no key came.
    if (!con.WaitForKey(MsToDateCheck(state.pc.dos()))) continue;
    const MonthRequest request = HandleCalendarKey(state, section, con.ReadKey());
    if (request != MonthRequest::kStay) return request;
  }
}

MonthRequest OptionsFromCalendar(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  SaveScreenExceptClock(ui, section.SavedScreen);
  const PackedDate today_when_saved = state.Today.Packed;
  section.DisplayedCategory = {};
  section.ListNeedsDrawing = true;
  if (section.PendingLetter && state.Windows.Depth == 0) MarkBaseEmpty(ui);
  MonthRequest request = SpecialOptionsMenu(state, section);
  state.View = SectionView::kCalendar;
  ui.con().Window(1, 1, platform::kColumns, platform::kRows);
  // Colours changed, the repetition display toggled, events changed from a list display: the
  // same month is built again in full. Otherwise the calendar is put back as it was saved,
  // unless another month is to be built.
  const bool repaint = state.Colours.PaintedBackground != state.Colours.Background;
  if (repaint && request == MonthRequest::kStay) request = MonthRequest::kRedraw;
  if (!repaint && (request == MonthRequest::kStay || request == MonthRequest::kLeave)) {
    RestoreScreenExceptClock(ui, section.SavedScreen);
  }
  SetDepth(ui, request == MonthRequest::kStay ? 1 : 0);
  // A list display renews today's date at midnight on its own screen; the calendar put back
  // from the copy still shows the day before.
  if (request == MonthRequest::kStay && state.Today.Packed != today_when_saved) {
    ShowNewToday(state, section, today_when_saved);
  }
  ui.con().TextBackground(state.Colours.Background);
  return request;
}

MonthRequest StepMonthForward(ProgramState& state) {
  CloseAllWindows(state.ui, ListDisplayActive(state));
  return MonthRequest::kNextMonth;
}

MonthRequest StepMonthBackward(ProgramState& state) {
  CloseAllWindows(state.ui, ListDisplayActive(state));
  return MonthRequest::kPreviousMonth;
}

}  // namespace vrn

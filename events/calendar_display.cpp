/*
 * Draws the month view of the calendar and moves the selected day within it. DrawGrid puts up the
 * empty grid, DrawMonthCells then gives each day its cell and collects the month's items, and
 * PaintDays colours the days, gathers the selected day's entries and opens their window and the
 * hint line. The cells and items kept in the section state tie these steps together, so they must
 * run in that order. The moves repaint only the old and the new cell; the entry list, the window
 * and the hints follow with the next PaintDays. A date outside the month shown is not drawn here
 * but returned as a request for another month.
 */
#include "events/calendar_display.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/repetition.h"
#include "events/key_bar.h"
#include "events/options_menu.h"
#include "events/section_state.h"
#include "platform/console.h"
#include "platform/video.h"
#include "program/program_state.h"
#include "ui/month_grid.h"
#include "ui/month_title.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The top bit of a text attribute; below it lie three bits of background and four of foreground.
constexpr std::uint8_t kBlink = 0x80;
constexpr int kHintRow = 23;
constexpr int kHintColumn = 5;
constexpr int kHintEnd = 77;
// From column 63 the long form "F2-Opt " and "Esc-Exit" take 7 + 8 = 15 columns and end at 77;
// from column 64 they would pass kHintEnd, so the short form starts there.
constexpr int kShortF2Column = 64;

constexpr int kEventsWindowLeft = 12;
constexpr int kEventsWindowRight = 69;
constexpr int kDividerColumn = 16;
constexpr int kPlusMarkColumn = 38;
constexpr int kMinusMarkColumn = 41;

// The rows of the byte ranges copied back from GridImage: row 1 from the character of column 41
// to the attribute of column 65 (blank in the image), and from the attribute of row 2, column 1
// to the character of row 21, column 78.
constexpr std::size_t kTitleImageStart = 80;
constexpr std::size_t kTitleImageBytes = 50;
// A row is 80 cells of 2 bytes, 160 in all. The last byte copied is 161 + 3194 - 1 = 3354, which
// is 20 * 160 + 154: row 21, column 78.
constexpr std::size_t kGridImageStart = 161;
constexpr std::size_t kGridImageBytes = 3194;

// A background of 8..15 reaches the blink bit: Attr(1, 15) is 1Fh, Attr(9, 15) is 9Fh.
std::uint8_t Attr(int background, int foreground) {
  return static_cast<std::uint8_t>((background & 0x0F) * 16 + (foreground & 0x0F));
}

void CloseAll(ProgramState& state) {
  CloseAllWindows(state.ui, ListDisplayActive(state));
}

// The attributes a day's digits have when DrawHintLine may make them blink: the three day colours
// on the background, and the shadow of a pop-up over them.
bool DayDigitAttr(const ColourSet& colours, std::uint8_t attr) {
  const int bg = colours.Background;
  return attr == Attr(bg, colours.NonscheduledDay) || attr == 0x08 ||
         attr == Attr(bg, colours.ScheduledDay) || attr == Attr(bg, colours.CurrentDay);
}

// The cell of a date when it lies in the month shown, else column 0.
CellPos ShownDayCell(const EventSectionState& section, PackedDate date) {
  const DateParts day = SplitDate(date);
  if (day.Year != section.Selected.Year || day.Month != section.Selected.Month || day.Day < 1 ||
      day.Day > section.MonthLength) {
    return CellPos{};
  }
  return section.DayCells[day.Day];
}

// Relies on packed dates comparing in calendar order.
bool SelectedBeforeToday(const ProgramState& state, const EventSectionState& section) {
  return SelectedDate(section) < state.Today.Packed;
}

CellPos FirstDayCell(const ProgramState& state, const EventSectionState& section) {
  // Weekday: 0 = Saturday, 1 = Sunday .. 6 = Friday.
  const int weekday = Weekday(state.YearTypes, section.Selected.Month, 1, section.Selected.Year);
  // Turns the week that starts on Saturday into columns that start on Sunday: Saturday 0 gives 6,
  // Sunday 1 gives 0, Wednesday 4 gives 3.
  const int column_index = (weekday + 6) % 7;  // Sunday 0 .. Saturday 6
  return CellPos{static_cast<std::uint8_t>(kFirstCellColumn + kCellStep * column_index),
                 static_cast<std::uint8_t>(kFirstWeekRow)};
}

// Paints the cell a selection leaves as a day without events; PaintDays repaints it as
// scheduled when it carries entries.
void UnpaintSelection(ProgramState& state, const EventSectionState& section) {
  // Column 0 means that the selection has no cell yet, so there is nothing to take back.
  if (section.CursorCell.Column == 0) return;
  PaintCell(state.pc.video(), section.CursorCell, kLightShade,
            Attr(state.Colours.Background, state.Colours.NonscheduledDay), section.Selected.Day,
            false);
}

void PaintSelection(ProgramState& state, const EventSectionState& section) {
  PaintCell(state.pc.video(), section.CursorCell, kFullBlock,
            Attr(state.Colours.Background, state.Colours.CurrentDay), section.Selected.Day,
            SelectedIsToday(state, section));
}

// Moves the selection to a day of the month shown.
void SelectDay(ProgramState& state, EventSectionState& section, int day) {
  // The order matters. Closing the pop-ups puts back the screen under them, which would undo cells
  // painted earlier, and the old cell must be unpainted while Selected.Day and CursorCell still
  // name it. The day must be one of the month, 1..MonthLength, because other days have no cell.
  CloseAll(state);
  UnpaintSelection(state, section);
  section.Selected.Day = static_cast<std::uint16_t>(day);
  section.CursorCell = section.DayCells[static_cast<std::size_t>(day)];
  PaintSelection(state, section);
}

// The top frame row of the events window.
int EventsWindowTop(const EventSectionState& section) {
  // The window goes to the half of the screen away from the selected cell, so that the cell stays
  // visible: a cell in row 10 or above gives 13, a lower one gives 3.
  return section.CursorCell.Row > 10 ? 3 : 13;
}

}  // namespace

PackedDate SelectedDate(const EventSectionState& section) {
  return JoinDate(section.Selected.Year, section.Selected.Month, section.Selected.Day);
}

bool SelectedIsToday(const ProgramState& state, const EventSectionState& section) {
  return SelectedDate(section) == state.Today.Packed;
}

// Only the day of the month is compared, which the step past midnight always changes. The former
// date is returned because state.Today no longer holds it, and StopDayBlinking needs a date to
// find the cell whose number still blinks.
std::optional<PackedDate> RenewToday(ProgramState& state) {
  const platform::DosDate now = state.pc.dos().GetDate();
  if (now.day == SplitDate(state.Today.Packed).Day) return std::nullopt;
  const PackedDate former = state.Today.Packed;
  state.Today = TodayOf(now);
  return former;
}

bool CanMoveWeekUp(const EventSectionState& section) {
  const CellPos cursor = section.CursorCell;
  if (cursor.Row == kFirstWeekRow) return false;
  // In the second week the cell above may lie before the 1st. In a month that starts on a
  // Wednesday, the Sunday of the second row is the 5th, and 5 - 7 is no day.
  return !(cursor.Row == kFirstWeekRow + kWeekRowStep && cursor.Column < section.FirstCell.Column);
}

bool CanMoveWeekDown(const EventSectionState& section) {
  const CellPos cursor = section.CursorCell;
  if (cursor.Row == section.LastCell.Row) return false;
  // The mirror case in the last row but one: when the 30th is the last day and a Tuesday, the
  // Wednesday above that row is the 24th, and 24 + 7 = 31 does not exist.
  return !(cursor.Row + kWeekRowStep == section.LastCell.Row &&
           cursor.Column > section.LastCell.Column);
}

void DrawGrid(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  platform::VideoBuffer& video = state.pc.video();
  ColourSet& colours = state.Colours;
  // These blanks clear columns 33 to 46 of the title row; the image copied below clears on from
  // column 41 to 65, so that no part of a longer title stays behind.
  WriteAt(ui, std::string(14, ' '), 1, 33);
  con.TextColor(15);
  // GridImage is only good for the background it was painted with, which PaintedBackground
  // records. While that is unchanged, two copies replace the whole redraw.
  if (colours.PaintedBackground == colours.Background) {
    video.CopyIn(kTitleImageStart,
                 std::span(section.GridImage).subspan(kTitleImageStart, kTitleImageBytes));
    video.CopyIn(kGridImageStart,
                 std::span(section.GridImage).subspan(kGridImageStart, kGridImageBytes));
  } else {
    // The screen is about to be cleared along with any pop-up on it, so the count of open windows
    // goes back to zero.
    SetDepth(ui, 0);
    con.Window(1, 1, platform::kColumns, platform::kRows);
    con.TextBackground(colours.Background);
    con.ClrScr();
    con.SetTextAttr(Attr(colours.Background, 15));
    WriteAt(ui, kWeekdayHeader, 2, 5);
    KeyBarBox(ui);
    KeyBar(ui, KeyBarView::kCalendar);
    colours.PaintedBackground = colours.Background;
    DrawMonthGrid(video, kBoxGrid, Attr(colours.Background, colours.NonscheduledDay));
    // The image is taken before a title or a day is drawn, so copying it back later gives an empty
    // grid.
    video.CopyOut(0, section.GridImage);
  }
  con.TextColor(colours.NonscheduledDay);
}

// Needs DayCells filled for the month, since the expansion is given them along with Items. The
// notice is put up only when repetitions are shown, and it is not closed here: the CloseAll at the
// start of PaintDays takes it away.
void ExpandMonth(ProgramState& state, EventSectionState& section) {
  if (state.RepeatDisplay) {
    Ui& ui = state.ui;
    platform::Console& con = ui.con();
    OpenWindow(ui, 25, 8, 56, 11, state.Colours.WindowBackground, WindowStyle::kFramed, "");
    con.TextColor(15);
    con.Write("    Performing repetitions");
    con.WriteLn();
    con.Write("         Please Wait");
    con.Window(1, 1, platform::kColumns, platform::kRows);
  }
  const MonthShown shown{state.YearTypes, section.Selected.Year, section.Selected.Month,
                         state.Today.Packed};
  ExpandMonth(*state.Events, shown, state.RepeatDisplay, section.DayCells, section.Items);
}

void DrawMonthCells(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  platform::VideoBuffer& video = state.pc.video();
  const ColourSet& colours = state.Colours;
  const int month = section.Selected.Month;
  const int year = section.Selected.Year;
  // Every fourth year counts as a leap year, which agrees with the Gregorian calendar from 1901 to
  // 2099.
  section.MonthLength = static_cast<std::uint8_t>(DaysInMonth(month, year % 4 == 0));

  WriteMonthTitle(ui, month, year);
  ShowDateLine(con, state.Today.Packed);

  section.FirstCell = FirstDayCell(state, section);

  // The template of an empty cell: a cell painted with the day number 0, whose units digit is
  // then blanked.
  constexpr CellPos kTemplateCell{kLastCellColumn, kFirstWeekRow};
  // The Saturday of the first week serves as the workspace. Each month has a day in that cell, so
  // the loop below always draws over what is left of the template.
  PaintCell(state.pc.video(), kTemplateCell, kLightShade,
            Attr(colours.Background, colours.NonscheduledDay), 0, false);
  // Each of the two lines of a cell is 10 columns wide, a character and an attribute for each, so
  // 20 bytes a line and 40 for the template.
  std::span<std::uint8_t> first_line(section.CellTemplate.data(), 20);
  std::span<std::uint8_t> second_line(section.CellTemplate.data() + 20, 20);
  video.CopyOut(platform::CellOffset(kTemplateCell.Column, kTemplateCell.Row), first_line);
  video.CopyOut(platform::CellOffset(kTemplateCell.Column, kTemplateCell.Row + 1), second_line);
  first_line[10] = ' ';  // the units digit's character (column 69 + 5)

  // Days the month does not have keep no cell, so that nothing is ever drawn for them.
  section.DayCells.fill(CellPos{});
  CellPos cell = section.FirstCell;
  for (int d = 1; d <= section.MonthLength; ++d) {
    // The copy brings the attributes and PutChar then changes characters only. Day 7 gets a blank
    // and "7", day 23 gets "2" and "3".
    video.CopyIn(platform::CellOffset(cell.Column, cell.Row), first_line);
    video.CopyIn(platform::CellOffset(cell.Column, cell.Row + 1), second_line);
    video.PutChar(cell.Column + 4, cell.Row,
                  d >= 10 ? static_cast<std::uint8_t>('0' + d / 10) : ' ');
    video.PutChar(cell.Column + 5, cell.Row, static_cast<std::uint8_t>('0' + d % 10));
    section.DayCells[static_cast<std::size_t>(d)] = cell;
    // After Saturday the next day starts a new week at the Sunday column, kWeekRowStep rows
    // further down.
    if (cell.Column >= kLastCellColumn) {
      cell = CellPos{kFirstCellColumn, static_cast<std::uint8_t>(cell.Row + kWeekRowStep)};
    } else {
      cell.Column = static_cast<std::uint8_t>(cell.Column + kCellStep);
    }
  }
  section.LastCell = section.DayCells[section.MonthLength];

  // The items of the month before are dropped only now that the new cells stand, because the
  // expansion that follows works with DayCells.
  section.Items.ItemCount = 0;
  section.DayHasOwnEvents = false;
  ExpandMonth(state, section);
}

// A binary search over the used slots, which must be sorted by date. It can hit any event of the
// month, so it then walks back to the first: with months 1, 3, 3, 3, 4 and month 3 wanted, it hits
// slot 3 and steps back to slot 2. Selected.Day changes only when an event is found.
bool FirstEventOfMonth(ProgramState& state, EventSectionState& section) {
  EventTable& table = *state.Events;
  const int count = table.UsedSlots();
  // One past the last used slot, set whether or not the month has an event.
  table.FirstShown = static_cast<std::int16_t>(count + 1);
  const int year = section.Selected.Year;
  const int month = section.Selected.Month;
  int low = 1;
  int high = count;
  int found = 0;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const DateParts d = SplitDate(table.Slot(mid).Date);
    if (d.Year == year && d.Month == month) {
      found = mid;
      break;
    }
    if (year < d.Year || (year == d.Year && month < d.Month)) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  if (found == 0) return false;
  auto same_month = [&](int slot) {
    const DateParts d = SplitDate(table.Slot(slot).Date);
    return d.Year == year && d.Month == month;
  };
  while (found > 1 && same_month(found - 1)) --found;
  section.Selected.Day = SplitDate(table.Slot(found).Date).Day;
  return true;
}

// Rebuilds all that depends on the selected day: its cell, DayList with its count, the events
// window and the hint line. It starts by closing the pop-ups, so that their saved screens cannot
// later cover the fresh cells.
void PaintDays(ProgramState& state, EventSectionState& section) {
  CloseAll(state);
  section.DayHasOwnEvents = false;
  section.DayEntryCount = 0;
  section.DayList.clear();
  // The day painted last, so that a run of items on one day paints its cell once.
  int last_painted = 0;
  const ColourSet& colours = state.Colours;
  const std::uint8_t current = Attr(colours.Background, colours.CurrentDay);
  const std::uint8_t scheduled = Attr(colours.Background, colours.ScheduledDay);
  const int selected = section.Selected.Day;
  if (selected >= 1 && selected < static_cast<int>(section.DayCells.size())) {
    section.CursorCell = section.DayCells[static_cast<std::size_t>(selected)];
  }
  PaintSelection(state, section);
  // Without colour a scheduled day could hardly be told from an empty one, so it gets a denser
  // shade than the light one of empty days.
  const std::uint8_t scheduled_fill = colours.IsColour ? kLightShade : kDarkShade;
  const EventTable& table = *state.Events;
  for (int i = 1; i <= section.Items.ItemCount; ++i) {
    const DisplayItem& item = section.Items.Item(i);
    const CellPos cell{item.CellColumn, item.CellRow};
    if (item.Day == selected) {
      if (item.Day != last_painted) {
        last_painted = item.Day;
        // Painted with false even when the day is today; DrawHintLine at the end puts the blink on
        // today's number.
        PaintCell(state.pc.video(), cell, kFullBlock, current, item.Day, false);
      }
      // Entries beyond kMaxDayEntries are neither listed nor counted. Only an event stored on this
      // very day, not a repetition that falls on it, sets DayHasOwnEvents, which decides whether
      // Delete, Edit and Move are offered.
      if (section.DayEntryCount < EventSectionState::kMaxDayEntries) {
        const EventRecord& event = table.Slot(item.Slot);
        if (item.IsRepetition == 0) section.DayHasOwnEvents = true;
        ++section.DayEntryCount;
        section.DayList.push_back(DayListEntry{
            event.Description.Text(), static_cast<char>(event.Repetition), item.IsRepetition != 0});
      }
    } else if (item.Day != last_painted) {
      last_painted = item.Day;
      PaintCell(state.pc.video(), cell, scheduled_fill, scheduled, item.Day, false);
    }
  }
  state.ui.con().SetTextAttr(Attr(colours.Background, 15));
  // ItemCount covers the whole month, so the selected day may still have no entry; WindowLast is
  // then 0 and DrawEventsWindow returns at once.
  if (section.Items.ItemCount > 0) {
    section.WindowFirst = 1;
    section.WindowLast = std::min<std::int16_t>(section.DayEntryCount, kEventsWindowMaxLines);
    DrawEventsWindow(state, section, section.WindowFirst, section.WindowLast,
                     EventsWindowPart::kOpened);
  }
  // From the 16th entry on, DrawHintLine no longer offers Add for a day with events of its own.
  section.DayIsFull = section.DayEntryCount > 15;
  DrawHintLine(state, section);
}

void DrawEventsWindow(ProgramState& state, EventSectionState& section, int first, int last,
                      EventsWindowPart part) {
  if (section.DayEntryCount <= 0) return;
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const ColourSet& colours = state.Colours;
  const bool today = SelectedIsToday(state, section);
  const int top = EventsWindowTop(section);
  const int bottom = top + (last - first) + 2;
  // With kLines the frame stays and only the text is rewritten. This works for scrolling because
  // first and last move together and the height stays the same.
  if (part == EventsWindowPart::kOpened) {
    CloseAll(state);
    // A background of 8..15 makes the frame blink: today's events window.
    OpenWindow(ui, kEventsWindowLeft, top, kEventsWindowRight, bottom,
               colours.WindowBackground + (today ? 8 : 0), WindowStyle::kShadowed, "");
    con.Window(1, 1, platform::kColumns, platform::kRows);
    std::uint8_t attr = Attr(colours.WindowBackground, 15);
    if (today) attr |= kBlink;
    con.SetTextAttr(attr);
    con.GotoXY(kDividerColumn, top);
    // In code page 437 this character and CFh below join the single vertical divider, B3h, to the
    // double lines of the frame.
    con.Write('\xD1');
    for (int row = top + 1; row < bottom; ++row) {
      con.GotoXY(kDividerColumn, row);
      con.Write('\xB3');
    }
    con.GotoXY(kDividerColumn, bottom);
    con.Write('\xCF');
  }
  con.Window(13, top + 1, 71, bottom + 2);
  con.SetTextAttr(Attr(colours.WindowBackground, 15));
  for (int k = first; k <= last; ++k) {
    if (k < 1 || k > static_cast<int>(section.DayList.size())) continue;
    const DayListEntry& entry = section.DayList[static_cast<std::size_t>(k - 1)];
    // Written straight into the cells of the line, so that a stored description is shown as
    // its characters whatever bytes it holds (a control byte never moves the output).
    const int row = top + (k - first + 1);
    WriteAt(ui, std::string(1, RepetitionLetter(static_cast<RepetitionCode>(entry.RepetitionCode))),
            row, 14);
    // The cut to kMaxDescription keeps the subtraction below from going under zero. The padding
    // sets the text to the right and gives it a fixed width, so a short description wipes a longer
    // one that stood in the line before a scroll.
    std::string text = entry.Description.substr(0, kMaxDescription);
    text.insert(0, static_cast<std::size_t>(kMaxDescription) - text.size(), ' ');
    WriteAt(ui, text, row, 18);
    if (entry.IsRepetition) WriteAt(ui, "REP", row, 65);
  }
  con.TextBackground(colours.Background);
  con.Window(1, 1, platform::kColumns, platform::kRows);
}

void DrawScrollMarks(ProgramState& state, EventSectionState& section) {
  // No marks when the entries all fit, or when no pop-up is open whose frame could carry them.
  if (section.DayEntryCount <= kEventsWindowMaxLines || state.Windows.Depth == 0) return;
  platform::Console& con = state.ui.con();
  const ColourSet& colours = state.Colours;
  // The same rule as EventsWindowTop, since the marks sit in the top frame row; the two must
  // change together.
  const int row = section.CursorCell.Row < 11 ? 13 : 3;
  // Marks normally blink in a steady frame. Today's frame itself blinks, so the XOR swaps the two.
  // With window background 1 the mark is 10h + 8Fh = 9Fh and the frame 1Fh; for today the mark is
  // 1Fh and the frame 9Fh.
  const std::uint8_t invert = SelectedIsToday(state, section) ? kBlink : 0;
  const std::uint8_t mark =
      static_cast<std::uint8_t>((colours.WindowBackground * 16 + 0x8F) ^ invert);
  const std::uint8_t line = static_cast<std::uint8_t>(Attr(colours.WindowBackground, 15) ^ invert);
  con.Window(1, 1, platform::kColumns, platform::kRows);
  const bool more_below = section.WindowLast < section.DayEntryCount;
  con.SetTextAttr(more_below ? mark : line);
  con.GotoXY(kPlusMarkColumn, row);
  // Both texts are three characters wide, so that the double line of the frame, CDh, wipes a mark
  // that no longer applies.
  con.Write(more_below ? " + " : "\xCD\xCD\xCD");
  const bool more_above = section.WindowFirst >= 2;
  con.SetTextAttr(more_above ? mark : line);
  con.GotoXY(kMinusMarkColumn, row);
  con.Write(more_above ? " - " : "\xCD\xCD\xCD");
  con.SetTextAttr(Attr(colours.Background, 15));
}

// Moves both ends of the visible range by one line. At either end of the list, or for another
// character, nothing is redrawn.
void ScrollEventsWindow(ProgramState& state, EventSectionState& section, char direction) {
  if (direction == '+' && section.WindowLast < section.DayEntryCount) {
    ++section.WindowFirst;
    ++section.WindowLast;
  } else if (direction == '-' && section.WindowFirst > 1) {
    --section.WindowFirst;
    --section.WindowLast;
  } else {
    return;
  }
  DrawEventsWindow(state, section, section.WindowFirst, section.WindowLast,
                   EventsWindowPart::kLines);
  DrawScrollMarks(state, section);
}

void DrawHintLine(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const ColourSet& colours = state.Colours;
  const EventTable& table = *state.Events;
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.GotoXY(kHintColumn, kHintRow);
  con.SetTextAttr(Attr(colours.Background, 15));
  const int key = ui.KeyColour();
  // The number counts the leading characters that name the key: 1 in "Add ", 4 in "PgUp ", 2 in
  // "F1-Help ".
  auto item = [&](std::string_view text, int n) { WriteKeyHintDirect(ui, text, key, 14, n); };

  const bool own = section.DayHasOwnEvents;
  const bool room = table.Count < EventTable::kMaxEvents;
  const bool not_past = !SelectedBeforeToday(state, section);
  // Add and Copy need a free place in the table, while Delete, Edit and Move do not. A day that
  // shows only repetitions has no events of its own and gets the shorter offer below.
  if (own) {
    if (room && !section.DayIsFull && not_past) item("Add ", 1);
    item("Delete ", 1);
    item("Edit ", 1);
    if (room) item("Copy ", 1);
    item("Move ", 1);
  } else if (room && not_past) {
    item("Add an event or  ", 1);
  }
  // The codes 18h to 1Bh are the arrows up, down, right and left of code page 437. Right and left
  // are always offered, because those moves wrap within the month.
  if (CanMoveWeekUp(section)) item("\x18 ", 1);
  if (CanMoveWeekDown(section)) item("\x19 ", 1);
  item("\x1A ", 1);
  item("\x1B ", 1);
  const int year = section.Selected.Year;
  const int month = section.Selected.Month;
  // PgUp leads to later months and PgDn to earlier ones, so PgUp is left out in the last December
  // and PgDn in the first January.
  if (!(year == kLastYear && month == 12)) item("PgUp ", 4);
  if (!(year == kFirstYear && month == 1)) item("PgDn ", 4);
  if (!SelectedIsToday(state, section)) item("Home ", 4);
  // The last used slot holds the latest date, as the table is sorted; the count is tested first
  // because an empty table has no such slot.
  if (table.Count > 0 && SelectedDate(section) != table.Slot(table.UsedSlots()).Date) {
    item("End ", 3);
  }
  item("F1-Help ", 2);
  // The short form keeps the line inside the key bar box: with every item shown it ends at
  // column 77 at the latest.
  if (con.CursorCol() >= kShortF2Column) {
    item("F2 ", 2);
  } else {
    item("F2-Opt ", 2);
  }
  item("Esc-Exit", 3);
  // Blanks up to column 77 wipe the rest of a longer line drawn earlier: an end at column 70 gives
  // 8 blanks, columns 70 to 77.
  const int end = con.CursorCol();
  if (end <= kHintEnd)
    WriteAt(ui, std::string(static_cast<std::size_t>(kHintEnd - end + 1), ' '), kHintRow, end);

  if (section.DayEntryCount > kEventsWindowMaxLines) DrawScrollMarks(state, section);

  // Today's number blinks when today's month is shown, unless a pop-up covers it.
  const CellPos cell = ShownDayCell(section, state.Today.Packed);
  if (cell.Column != 0) {
    platform::VideoBuffer& video = state.pc.video();
    // The attribute of the tens digit tells what covers the cell. Unless it is one that
    // DayDigitAttr knows, a pop-up lies there and its text must not be made to blink. The units
    // digit lies beside it and follows the same decision.
    const std::uint8_t attr = video.Attr(cell.Column + 4, cell.Row);
    if ((attr & kBlink) == 0 && DayDigitAttr(colours, attr)) {
      video.PutAttr(cell.Column + 4, cell.Row, attr | kBlink);
      video.PutAttr(cell.Column + 5, cell.Row,
                    static_cast<std::uint8_t>(video.Attr(cell.Column + 5, cell.Row) | kBlink));
    }
  }
  con.TextColor(15);
}

// Takes the date as a parameter because state.Today may already have moved on. A date outside the
// month shown has no cell and nothing is done.
void StopDayBlinking(ProgramState& state, EventSectionState& section, PackedDate date) {
  const CellPos cell = ShownDayCell(section, date);
  if (cell.Column == 0) return;
  // The attribute follows the character in each cell, hence the 1. Plain offsets let the same code
  // work on the video memory and on saved screens.
  const std::size_t tens = platform::CellOffset(cell.Column + 4, cell.Row) + 1;
  const std::size_t units = platform::CellOffset(cell.Column + 5, cell.Row) + 1;
  const ColourSet& colours = state.Colours;
  // The attribute bytes of both digits, wherever the tens digit blinks in a day colour.
  auto stop = [&](auto get, auto put) {
    const std::uint8_t attr = get(tens);
    // DayDigitAttr compares with steady attributes, so the blink bit is taken off before the
    // question is asked.
    if ((attr & kBlink) == 0 || !DayDigitAttr(colours, static_cast<std::uint8_t>(attr & ~kBlink))) {
      return;
    }
    put(tens, static_cast<std::uint8_t>(attr & ~kBlink));
    put(units, static_cast<std::uint8_t>(get(units) & ~kBlink));
  };
  platform::VideoBuffer& video = state.pc.video();
  stop([&](std::size_t at) { return video.Get(at); },
       [&](std::size_t at, std::uint8_t value) { video.Set(at, value); });
  // A pop-up over the cell puts back what lay under it when it closes.
  WindowStack& stack = state.ui.Stack;
  // Slots count from 1, and Depth may exceed the number of slots that exist, so both limits are
  // tested.
  for (int n = 1; n <= stack.Depth && n <= WindowStack::kSlots; ++n) {
    WindowSlot& slot = stack.Slot(n);
    if (slot.Empty) continue;
    SavedScreen& image = *slot.ScreenImage;
    stop([&](std::size_t at) { return image[at]; },
         [&](std::size_t at, std::uint8_t value) { image[at] = value; });
  }
}

bool MoveWeekUp(ProgramState& state, EventSectionState& section) {
  if (!CanMoveWeekUp(section)) {
    ErrorBeep(state.ui);
    return false;
  }
  // CanMoveWeekUp has made sure that a day of this month lies seven days earlier, as SelectDay
  // requires.
  SelectDay(state, section, section.Selected.Day - 7);
  return true;
}

bool MoveWeekDown(ProgramState& state, EventSectionState& section) {
  if (!CanMoveWeekDown(section)) {
    ErrorBeep(state.ui);
    return false;
  }
  SelectDay(state, section, section.Selected.Day + 7);
  return true;
}

// Stays in the month: from the last day the selection wraps to the 1st. Elsewhere day + 1 is
// enough even on a Saturday, because SelectDay looks the new cell up in DayCells.
void MoveDayRight(ProgramState& state, EventSectionState& section) {
  const int day = section.Selected.Day;
  const int column = section.CursorCell.Column + kCellStep;
  if (column > section.LastCell.Column && section.CursorCell.Row == section.LastCell.Row) {
    SelectDay(state, section, 1);
  } else {
    SelectDay(state, section, day + 1);
  }
}

// The mirror of MoveDayRight: from the 1st the selection wraps to the last day of the month.
void MoveDayLeft(ProgramState& state, EventSectionState& section) {
  const int day = section.Selected.Day;
  const int column = section.CursorCell.Column - kCellStep;
  if (column < section.FirstCell.Column && section.CursorCell.Row == kFirstWeekRow) {
    SelectDay(state, section, section.MonthLength);
  } else {
    SelectDay(state, section, day - 1);
  }
}

namespace {

// Selects a date: in the month shown the cursor moves; otherwise the pop-ups close and the month
// loop is asked to build the date's month.
MonthRequest GoToDate(ProgramState& state, EventSectionState& section, PackedDate date,
                      MonthRequest other_month) {
  const DateParts d = SplitDate(date);
  if (d.Year == section.Selected.Year && d.Month == section.Selected.Month && d.Day >= 1 &&
      d.Day <= section.MonthLength) {
    SelectDay(state, section, d.Day);
    return MonthRequest::kStay;
  }
  // Selected stays as it is; the returned request tells the month loop which month to build.
  CloseAll(state);
  return other_month;
}

}  // namespace

MonthRequest GoToday(ProgramState& state, EventSectionState& section) {
  return GoToDate(state, section, state.Today.Packed, MonthRequest::kToday);
}

MonthRequest GoLastEvent(ProgramState& state, EventSectionState& section) {
  const EventTable& table = *state.Events;
  // Slots are numbered from 1, so an empty table has no last event to go to.
  if (table.UsedSlots() == 0) return MonthRequest::kStay;
  return GoToDate(state, section, table.Slot(table.UsedSlots()).Date, MonthRequest::kLastEvent);
}

// Makes the whole selected cell blink and shows the cursor. UnmarkSelectedCell undoes both.
void MarkSelectedCell(ProgramState& state, EventSectionState& section) {
  CloseAll(state);
  const std::uint8_t attr =
      static_cast<std::uint8_t>(Attr(state.Colours.Background, state.Colours.CurrentDay) | kBlink);
  PaintCell(state.pc.video(), section.CursorCell, kFullBlock, attr, section.Selected.Day, false);
  state.ui.con().TextColor(15);
  ShowCursor(state.ui);
}

void UnmarkSelectedCell(ProgramState& state, EventSectionState& section) {
  CloseAll(state);
  // Repaints the cell without the blink first; PaintDays then closes and rebuilds the window, the
  // entry list and the hints, so changes to the month's items show up only if they were expanded
  // again beforehand.
  PaintCell(state.pc.video(), section.CursorCell, kFullBlock,
            Attr(state.Colours.Background, state.Colours.CurrentDay), section.Selected.Day, false);
  PaintDays(state, section);
  HideCursor(state.ui);
}

}  // namespace vrn

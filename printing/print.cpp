/*
 * Builds two printouts, each as one string that goes to the printer in a single call. The
 * date-range listing asks for its limits, collects the matching table slots, and turns to the
 * printer only when something was found. The calendar printout checks the printer first, then
 * paints its marks into the video buffer and reads the characters back from there, so the painting
 * must be finished before the copy starts. Both take their event lines and column heading from the
 * same helpers and end with a form feed.
 */
#include "printing/print.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "core/text.h"
#include "platform/dos.h"
#include "program/clock_switch.h"
#include "program/printer.h"
#include "program/program_state.h"
#include "ui/clock.h"
#include "ui/colour_names.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/month_grid.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// Laid out over the columns of EventLine: ten characters of date, eleven of day name, then the
// repetition code at offset 21, under the "e" of "Rep".
constexpr std::string_view kHeaderLine = "    Date      Day   Rep          Description of Event";
constexpr std::size_t kRuleLength = 79;
constexpr std::string_view kNoEventsInRange = "There are no events in the specified range.";
constexpr std::string_view kNoEventsInMonth = " There Are No Events For This Month";
constexpr std::string_view kPageEnd = "\f\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// Room for mm-dd-ccyy, as in 01-05-1990.
constexpr int kDateFieldLength = 10;

// The rows and columns of the screen that the printed calendar copies.
constexpr int kLastPrintedRow = 21;
// Columns 2 to 80 make 79 characters a row, the same width as the rule under the heading.
constexpr int kFirstPrintedColumn = 2;

// By Weekday: 0 = Saturday .. 6 = Friday.
constexpr std::array<std::string_view, 7> kPrintedDayNames = {
    " Saturday  ", " Sunday    ", " Monday    ", " Tuesday   ",
    " Wednesday ", " Thursday  ", " Friday    "};

// Packs the background into the high four bits and the foreground into the low four: background 1
// with foreground 14 gives 1 * 16 + 14 = 30 (1Eh).
std::uint8_t Attr(int background, int foreground) {
  return static_cast<std::uint8_t>((background & 0x0F) * 16 + (foreground & 0x0F));
}

std::string EventLine(const YearTypeTable& year_types, PackedDate date, const EventRecord& event) {
  const DateParts d = SplitDate(date);
  // The clamp keeps the index inside the seven day names whatever Weekday returns.
  const int weekday = std::clamp(Weekday(year_types, d.Month, d.Day, d.Year), 0, 6);
  std::string line = PaddedDateText(date);
  line += kPrintedDayNames[static_cast<std::size_t>(weekday)];
  line += RepetitionLetter(event.Repetition);
  line += "  ";
  line += PrintableText(event.Description.View());
  line += kLineEnd;
  return line;
}

std::string HeaderLines(char rule) {
  return std::string(kHeaderLine) + std::string(kLineEnd) + std::string(kRuleLength, rule) +
         std::string(kLineEnd);
}

// The answer of one range prompt.
struct RangeAnswer {
  enum Kind { kDate, kAll, kEscape } Kind = kEscape;
  // Meaningful only with kDate; for kAll the caller fills in both limits itself.
  PackedDate Date = 0;
};

// Asks on a line of the window until the answer is "ALL", Esc, or a valid date on or after
// not_before.
RangeAnswer AskRangeDate(Ui& ui, int line, std::string_view which, PackedDate not_before) {
  platform::Console& con = ui.con();
  // Both cases of A and L are let in because the answer is put in upper case before it is compared
  // with "ALL".
  static const CharSet kAllowed = Chars(" -/0123456789ALal");
  for (;;) {
    // Each pass starts again at column 1 and clears the line, so a refused answer is wiped and the
    // prompt is written afresh.
    con.GotoXY(1, line);
    con.ClrEol();
    con.TextColor(kWhite);
    con.Write(" Enter the ");
    con.Write(which);
    con.Write(" date (mm-dd-ccyy, ");
    WriteHint(ui, "Esc-Exits) ", 3);
    const FieldAnswer answer =
        InputField(ui, con.WhereX(), con.WhereY(), kDateFieldLength, HelpTopic::kDate, kAllowed);
    if (answer.Escaped()) return {RangeAnswer::kEscape};
    if (!answer.Entered()) continue;
    const std::string text = UpperText(answer.Text);
    if (text == "ALL") return {RangeAnswer::kAll};
    ParsedDate parsed;
    if (!ParseDate(text, parsed)) continue;
    std::int32_t year = parsed.Year;
    if (!IsValidDate(parsed.Month, parsed.Day, year)) continue;
    const PackedDate date =
        JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(parsed.Month),
                 static_cast<std::uint16_t>(parsed.Day));
    // The ending date is asked with the beginning date as its lower limit, so the range can't be
    // reversed; the same day twice is accepted and selects that one day.
    if (date < not_before) continue;
    return {RangeAnswer::kDate, date};
  }
}

}  // namespace

void PrintText(ProgramState& state, std::string_view displayed_category) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  CloseAllWindows(ui, ListDisplayActive(state));
  OpenWindow(ui, 5, 9, 75, 14, state.Colours.WindowBackground, WindowStyle::kShadowed,
             " Print Text ");
  ShowCursor(ui);

  PackedDate first = kFirstDate;
  PackedDate last = kLastDate;
  RangeAnswer answer = AskRangeDate(ui, 1, "beginning", kFirstDate);
  if (answer.Kind == RangeAnswer::kDate) {
    first = answer.Date;
    // The second answer replaces the first, so the tests below see how the last prompt ended: Esc
    // here cancels the printout even though a beginning date was given.
    answer = AskRangeDate(ui, 2, "ending", first);
    if (answer.Kind == RangeAnswer::kDate) last = answer.Date;
  }
  // "ALL" at the second prompt also discards the beginning date: 01-05-1990 followed by ALL prints
  // the whole span, not just the events from that day on.
  if (answer.Kind == RangeAnswer::kAll) {
    first = kFirstDate;
    last = kLastDate;
  }
  con.WriteLn();

  if (answer.Kind != RangeAnswer::kEscape) {
    const EventTable& table = *state.Events;
    std::string lines;
    for (int i = 1; i <= table.UsedSlots(); ++i) {
      const EventRecord& event = table.Slot(i);
      if (state.View == SectionView::kCategory && event.CategoryCode.View() != displayed_category)
        continue;
      if (event.Date < first || event.Date > last) continue;
      lines += EventLine(state.YearTypes, event.Date, event);
    }
    // The printer is checked only when there are lines to print, so an empty range gives the
    // message alone.
    if (lines.empty()) {
      MessageWindow(ui, kNoEventsInRange, AfterClose::kPopUpBelow);
    } else if (PrinterReady(ui, AskedFrom::kPopUp)) {
      SendToPrinter(ui, HeaderLines('-') + lines + std::string(kPageEnd));
    }
  }
  HideCursor(ui);
  CloseAllWindows(ui, ListDisplayActive(state));
}

void PrintCalendar(ProgramState& state, const ShownMonth& month) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  platform::VideoBuffer& video = ui.video();
  ColourSet& colours = state.Colours;
  CloseAllWindows(ui, ListDisplayActive(state));
  ShowCursor(ui);
  OpenWindow(ui, 16, 5, 64, 9, colours.WindowBackground, WindowStyle::kShadowed,
             " Print Calendar ");
  const int key = ui.KeyColour();
  con.TextColor(kWhite);
  con.Write("   Are you using a printer that supports");
  con.WriteLn();
  con.Write("   the IBM character set (");
  WriteKeyHint(ui, "Y/", key, kWhite, 1);
  WriteKeyHint(ui, "N, ", key, kWhite, 1);
  WriteKeyHint(ui, "Esc-Exits) ", key, kWhite, 3);
  const FieldAnswer answer =
      InputField(ui, con.WhereX(), con.WhereY(), 1, HelpTopic::kPrinterCharacterSet, Chars("YNyn"));
  EchoYesNo(ui, answer);
  con.GotoXY(3, 3);
  AnswerPause(ui);
  // Esc skips the printer check. Both ways out come before any cell is painted, so the calendar's
  // cells carry no print marks.
  if (answer.Escaped() || !PrinterReady(ui, AskedFrom::kPopUp)) {
    HideCursor(ui);
    return;
  }
  HideCursor(ui);

  const bool ibm = AnsweredYes(answer);
  const std::uint8_t plain = Attr(colours.Background, colours.NonscheduledDay);
  const std::uint8_t marked = Attr(colours.Background, colours.CurrentDay);
  const MonthItems& items = month.Items;
  if (ibm) {
    // The pop-up must be gone before the copy below, which takes whatever characters the video
    // buffer holds.
    CloseWindow(ui, AfterClose::kWholeScreen);
    PaintCell(video, month.CursorCell, kLightShade, plain, month.Selected.Day, false);
  } else {
    CloseAllWindows(ui, ListDisplayActive(state));
    DrawMonthGrid(video, kAsciiGrid, plain);
    // Every day gets the same dots, so the selected day does not stand out in the ASCII form.
    for (int d = 1; d <= month.MonthLength; ++d) {
      PaintCell(video, month.DayCells[static_cast<std::size_t>(d)], '.', plain, d, false);
    }
    // The calendar is drawn again in full when the section comes back to it.
    colours.PaintedBackground = kRepaintBackground;
  }
  // Painted after the day cells, so the event mark wins: where the selected day has an event, its
  // block replaces the shade.
  for (int i = 1; i <= items.ItemCount; ++i) {
    const DisplayItem& item = items.Item(i);
    PaintCell(video, CellPos{item.CellColumn, item.CellRow}, ibm ? kFullBlock : '#', marked,
              item.Day, false);
  }

  std::string text;
  for (int row = 1; row <= kLastPrintedRow; ++row) {
    for (int col = kFirstPrintedColumn; col <= platform::kColumns; ++col) {
      text += static_cast<char>(video.Char(col, row));
    }
    text += kLineEnd;
  }
  // The clock's field in row 1 as the screen shows it: the clock writes its text there at every
  // tick, also over what a closed pop-up has just put back.
  if (std::optional<std::string> clock = ShownClockText(state)) {
    // Padded or cut to exactly the field's width, so the replacement leaves the length of row 1,
    // and the place of every later row, unchanged. Row 1 starts at index 0 with column 2, hence
    // column c is at index c - 2.
    clock->resize(kClockWidth, ' ');
    text.replace(kClockColumn - kFirstPrintedColumn, kClockWidth, *clock);
  }
  text += kLineEnd;
  if (items.ItemCount > 0) {
    text += HeaderLines(ibm ? '\xC4' : '-');
    const EventTable& table = *state.Events;
    for (int i = 1; i <= items.ItemCount; ++i) {
      const DisplayItem& item = items.Item(i);
      // The date comes from the month shown and the item's day, not from the record's own date,
      // which PrintText prints instead.
      const PackedDate date = JoinDate(month.Selected.Year, month.Selected.Month, item.Day);
      text += EventLine(state.YearTypes, date, table.Slot(item.Slot));
    }
  } else {
    text += kNoEventsInMonth;
    text += kLineEnd;
  }
  text += kPageEnd;
  SendToPrinter(ui, text);
  HideCursor(ui);
}

}  // namespace vrn

// The Event section's printouts on the printer device PRN: the month calendar as the screen shows
// it with the month's events below it, and the events of the table between two dates.
//
// An event line: the date as " 1- 5-1990", the day name in 11 characters (" Monday    "), the
// repetition code (a blank for none), two blanks and the description.
#pragma once

#include <string_view>

#include "core/calendar.h"
#include "core/repetition.h"

namespace vrn {

struct ProgramState;

// What the month calendar shows, for its printout: the cells of the month's days, the month's
// display items, the selected day's cell, the month's length and the selected day, whose month is
// the one shown.
struct ShownMonth {
  const DayCellTable& DayCells;  // [1..MonthLength]
  const MonthItems& Items;
  CellPos CursorCell;
  int MonthLength = 0;
  DateParts Selected;
};

// Asks whether the printer has the IBM character set, prepares the calendar on the screen for
// printing and prints rows 1 to 21 and the month's events. Answer Y shades the selected day and
// blocks the days with events on the calendar as it is; answer N redraws the grid in plain ASCII
// and marks the calendar for a full repaint (the painted-background marker). Esc, or a printer
// that is not ready and not retried, prints nothing and leaves the screen as it was.
void PrintCalendar(ProgramState& state, const ShownMonth& month);

// Asks for a beginning and an ending date ("ALL" at either: every date from 1989 to 2050) and
// prints the events of the table dated in that range, both ends included, in table order. While
// the display by category is shown only the events of displayed_category are printed.
void PrintText(ProgramState& state, std::string_view displayed_category);

}  // namespace vrn

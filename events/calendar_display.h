// The month calendar of the Event section: the grid of seven day columns and six week rows, the
// day cells in the three day colours, the events window of the selected day with its scroll
// marks, the hint line, and the selection moves of the calendar keys. Everything is written
// straight into the video buffer.
//
// Screen layout: row 1 the date line (column 6), the month title and the clock (columns 66 to
// 73); row 2 the weekday header; rows 3 to 21 the grid; rows 22 to 25 the key bar box with the
// hint line in row 23 and the Alt-key line in row 24. Day cells are 10 columns wide and two rows
// high; their columns start at 3, 14, 25, 36, 47, 58 and 69 (Sunday to Saturday), their rows at
// 4, 7, 10, 13, 16 and 19.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calendar.h"
#include "core/repetition.h"
#include "events/month_request.h"
#include "ui/month_grid.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

inline constexpr int kEventsWindowMaxLines = 7;

inline constexpr std::string_view kWeekdayHeader =
    "Sunday     Monday    Tuesday    Wednesday  Thursday    Friday    Saturday";

// The first half of building a month: blanks the title and puts the grid back from GridImage
// when it was drawn on the current background, otherwise clears the screen and draws the
// weekday header, the key bar box, the Alt-key line and the grid in full, and takes GridImage.
void DrawGrid(ProgramState& state, EventSectionState& section);
// The second half: the month title, the date line, the day cells of the selected day's month with
// DayCells, FirstCell, LastCell and MonthLength, and the month's display items. With the
// repetition display on the "Performing repetitions" pop-up stays open until PaintDays closes it.
void DrawMonthCells(ProgramState& state, EventSectionState& section);
// Builds the display items of the month shown into Items. With the repetition display on, the
// "    Performing repetitions" pop-up opens first and stays on the window stack until PaintDays
// closes it: a weekly event dated long before the month is stepped up to it, and the pop-up tells
// the user why the month takes a moment.
void ExpandMonth(ProgramState& state, EventSectionState& section);
// Selects the day of the first event of the table dated in the selected month; false (nothing
// chosen) when the month has no event of its own.
bool FirstEventOfMonth(ProgramState& state, EventSectionState& section);

// Closes all pop-ups, paints the selected day and the scheduled days, fills DayList, opens the
// events window of the selected day at its first line, sets DayIsFull and DayHasOwnEvents, and
// draws the hint line.
void PaintDays(ProgramState& state, EventSectionState& section);
// What DrawEventsWindow draws: the window opened with its frame, or only its lines again.
enum class EventsWindowPart { kOpened, kLines };
// Shows DayList entries first..last in the events window. The window lies below the middle of
// the grid when the selected day is in one of the first three week rows, otherwise at the top.
void DrawEventsWindow(ProgramState& state, EventSectionState& section, int first, int last,
                      EventsWindowPart part);
// The " + " and " - " marks on the events window's top frame line (more entries than shown).
void DrawScrollMarks(ProgramState& state, EventSectionState& section);
// "+" or "-": moves the events window one entry on or back; nothing when it cannot move.
void ScrollEventsWindow(ProgramState& state, EventSectionState& section, char direction);
// The hint line of row 23, then today's number set blinking when today's month is shown.
void DrawHintLine(ProgramState& state, EventSectionState& section);
// The digits of a date's cell stop blinking when the date lies in the month shown (the day that
// was today, after midnight): on the screen and in the screens the open pop-ups keep of what lies
// under them. Only digits in the colours that DrawHintLine makes blink are changed.
void StopDayBlinking(ProgramState& state, EventSectionState& section, PackedDate date);

// The selected day as a PackedDate.
PackedDate SelectedDate(const EventSectionState& section);
bool SelectedIsToday(const ProgramState& state, const EventSectionState& section);
// Looks at the machine's date: when its day is not today's, Today becomes that date and the
// former today is given back.
std::optional<PackedDate> RenewToday(ProgramState& state);
// Whether Up and Down can move the selection within the month.
bool CanMoveWeekUp(const EventSectionState& section);
bool CanMoveWeekDown(const EventSectionState& section);

// The selection moves. MoveWeekUp and MoveWeekDown refuse with the error beep (and return
// false) when the day a week away is outside the month. Right after the last day selects day 1,
// Left before day 1 the last day. The caller repaints with PaintDays afterwards.
bool MoveWeekUp(ProgramState& state, EventSectionState& section);
bool MoveWeekDown(ProgramState& state, EventSectionState& section);
void MoveDayRight(ProgramState& state, EventSectionState& section);
void MoveDayLeft(ProgramState& state, EventSectionState& section);
// Home: today, in the month shown (kStay: the cursor moved) or by asking for today's month. End:
// likewise the date of the table's last event. The caller has refused them when that date is
// already selected.
MonthRequest GoToday(ProgramState& state, EventSectionState& section);
MonthRequest GoLastEvent(ProgramState& state, EventSectionState& section);

// The selected cell blinks while an operation on the selected day runs (with the cursor shown);
// Unmark stops it and repaints the days.
void MarkSelectedCell(ProgramState& state, EventSectionState& section);
void UnmarkSelectedCell(ProgramState& state, EventSectionState& section);

}  // namespace vrn

// The Event section: the full-screen month calendar, its key loop, and the hand-over to the
// " Special Options Menu " and the list displays.
#pragma once

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Runs the section until the user confirms the exit: starts the clock, shows today's month with
// today selected and runs the month loop. The text mode is restored and the screen cleared on
// return. From its start on, SIGTERM and SIGHUP wind the run down (platform::Termination): the
// section backs out of what it was asking and ends as with Yes to the exit question.
void EventSection(ProgramState& state);

// The parts of the section, for the menu and the tests.

// Prepares the section state as the section starts: today selected, the first month to be drawn
// in full, every list display at its first event.
void StartEventSection(ProgramState& state, EventSectionState& section);
// The month loop: shows the month the first request asks for, runs its key loop and shows the
// month the key loop asks for next, until it asks to leave.
void RunMonthLoop(ProgramState& state, EventSectionState& section, MonthRequest first);
// Builds the month a request asks for (the grid, the title, the cells and the display items),
// selects its day (today, the last event's date, otherwise the month's first own event or day
// 1) and paints the days.
void ShowRequestedMonth(ProgramState& state, EventSectionState& section, MonthRequest request);
// The key loop of the month calendar, until a key asks for another month or to leave. Waits for
// a key without using the processor and looks at the machine's date at least once a second: at
// midnight today's date, the date line and the hint line are renewed (the selected day stays).
MonthRequest CalendarKeyLoop(ProgramState& state, EventSectionState& section);
// The date check of the key loop; true when today's date changed.
bool CheckDateChange(ProgramState& state, EventSectionState& section);

// F2 and the accepted Alt-keys of the calendar: saves the screen, runs the menu (or the pending
// letter without it) and then either asks for the month to be built again or puts the saved
// screen back.
MonthRequest OptionsFromCalendar(ProgramState& state, EventSectionState& section);
// Close all pop-ups and ask for the next (previous) month. PgUp, PgDn and the menu letters F and
// B.
MonthRequest StepMonthForward(ProgramState& state);
MonthRequest StepMonthBackward(ProgramState& state);

}  // namespace vrn

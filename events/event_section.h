// The Event section: the full-screen month calendar, its key loop, and the hand-over to the
// " Special Options Menu " and the list displays.
#pragma once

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
// The month loop: builds a month, runs its key loop, moves the month, until LeaveSection.
void RunMonthLoop(ProgramState& state, EventSectionState& section);
// The key loop of the month calendar, until RebuildMonth. Waits for a key without using the
// processor and looks at the machine's date at least once a second: at midnight today's date,
// the date line and the hint line are renewed (the selected date stays).
void CalendarKeyLoop(ProgramState& state, EventSectionState& section);
// The date check of the key loop; true when today's date changed.
bool CheckDateChange(ProgramState& state, EventSectionState& section);

// F2 and the accepted Alt-keys of the calendar: saves the screen, runs the menu (or the pending
// letter without it) and then either asks for the month to be built again or puts the saved
// screen back.
void OptionsFromCalendar(ProgramState& state, EventSectionState& section);
// Close all pop-ups and ask for the next (previous) month to be built. PgUp, PgDn and the menu
// letters F and B.
void StepMonthForward(ProgramState& state, EventSectionState& section);
void StepMonthBackward(ProgramState& state, EventSectionState& section);

}  // namespace vrn

// The spine of VRN: start-up, the choice of the section from the command line, the chaining from
// one section to another, the shutdown and the exit procedure that runs after every end; the
// " Exit VRN " question, the switch of the on-screen clock, and the scratch file VRN_TMP.DAT,
// which parks events outside the table while a list view of the Event section is shown.
//
// VRN_TMP.DAT is a file of 63-byte records: record 0 holds the number n of parked events as
// decimal text (a length byte and the digits, the rest zero), records 1..n the events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace vrn {

struct ProgramState;

inline constexpr std::string_view kParkFileName = "VRN_TMP.DAT";
// The directory the program moves to when the data files are not in the current one.
inline constexpr std::string_view kDefaultDataDirectory = "C:\\VRN";

// The whole program: builds the program state for the arguments (without the program name, in
// code page 437), runs Main under the run time and gives the exit code (0 after a normal end or
// an orderly halt, 1 after Esc at " Critical Error ", 255 after Ctrl-Break, the error code after
// a run-time error).
int RunVrn(platform::Machine& pc, std::vector<std::string> args);

// The section the arguments choose: 'E' for "-E" or "-e" first, 'R' for "-R" or "-r" first (any
// further arguments are ignored), otherwise 'A' (Quick Add) for three or more arguments and 'M'
// (the command menu) for fewer.
char SectionOfArguments(const std::vector<std::string>& args);

// Start-up, dispatch on the first argument ("-E"/"-e" the Event section, "-R"/"-r" the Reminder
// section, otherwise three or more arguments Quick Add and fewer the command menu), shutdown.
void Main(ProgramState& state);

// Installs the exit procedure, settles the data directory and its files, loads the colours, the
// categories and the event table (rolling past events forward) and reads today's date. Clears
// Continue when the program must end quietly: a data file missing and not created, Esc at the
// date question, VRN.DAT that cannot be opened.
void StartUp(ProgramState& state, std::string_view first_argument);

// The date question of a machine whose date lies before 1990 or after 2050: reads a date until it
// is valid and sets it as the machine's date (DateRec then holds it, with DOS's day of week).
// Esc clears Continue.
void AskForDate(ProgramState& state);

// Runs a section chosen by its letter, in either case: 'R' the Reminder section on a cleared
// screen, 'E' the Event section, 'A' Quick Add (then the section it asked for, if any); any other
// letter runs nothing.
void RunSection(ProgramState& state, char letter);

// The normal end: writes the event table back to VRN.DAT (not while the archive is shown, and
// never a table that was not loaded) and gives the cursor its normal shape.
void ShutDown(ProgramState& state);

// Runs at every end, also after halts and run-time errors: deletes VRN_TMP.DAT, stops the clock
// and blanks its field, changes back to the start directory and lets go of the data directory.
void ExitProcedure(ProgramState& state);

// " Exit VRN (Y/N) " in a pop-up; true for yes.
bool ConfirmExit(ProgramState& state);

// "START" starts the on-screen clock on the timer tick from the machine's time of day, keeping
// the handler that was there; any other word puts that handler back.
void ClockSwitch(ProgramState& state, std::string_view word);

// True for DOS 2.11 and later.
bool DosVersionOk(const platform::Dos& dos);

// Moves every event of another category than code from the table into a new VRN_TMP.DAT, after
// building the day-count table from the full table. The table keeps the events of that
// category, still sorted. Returns false, with the table unchanged, when VRN_TMP.DAT cannot be
// created (the DOS error window has been shown): the display by category must not start.
bool ParkOtherCategories(ProgramState& state, std::string_view code);

// Adds one event behind those parked in VRN_TMP.DAT (creating the file when it is missing).
// Returns false when the file cannot be opened (the DOS error window has been shown): the event
// was not parked and must stay where it is.
bool ParkEvent(ProgramState& state, const EventRecord& record);

// Brings the parked events back into the table, deletes VRN_TMP.DAT and sorts the table. A
// missing file asks for it in a " Critical Error " window (any key tries again, Esc ends the
// program with exit code 1); a damaged one (a count that is not a number, a short file, an
// invalid event) ends the program in a " Terminating Error " window (exit code 0). The table
// takes at most 725 events: parked events that do not fit are added to the archive of past
// events, where the past-events view shows them, and a message says how many.
void MergeParkedEvents(ProgramState& state);

}  // namespace vrn

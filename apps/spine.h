// The spine of VRN: start-up, the choice of the section from the command line, the chaining from
// one section to another, the shutdown and the exit procedure that runs after every end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "program/section.h"

namespace vrn {

struct ProgramState;

// The whole program: builds the program state for the arguments (without the program name, in
// code page 437), runs Main under the run time and gives the exit code (0 after a normal end or
// an orderly halt, kExitNotSaved after Esc at " Critical Error " or when a data file could not
// be written, kExitNotAdded after a Quick Add that did not add its event, kExitInUse when another
// program holds the data directory, 255 after Ctrl-Break, the error code after a run-time
// error).
int RunVrn(platform::Machine& pc, std::vector<std::string> args);

// The section the arguments choose: the Event section for "-E" or "-e" first, the Reminder
// section for "-R" or "-r" first (any further arguments are ignored), otherwise Quick Add for
// three or more arguments and the command menu for fewer.
Section SectionOfArguments(const std::vector<std::string>& args);

// Start-up, dispatch on the first argument ("-E"/"-e" the Event section, "-R"/"-r" the Reminder
// section, otherwise three or more arguments Quick Add and fewer the command menu), shutdown.
void Main(ProgramState& state);

// Installs the exit procedure, settles the data directory and its files, loads the colours, the
// categories and the event table (rolling past events forward) and reads today's date. Clears
// Continue when the program must end quietly: a data file missing and not created, Esc at the
// date question, VRN.DAT that cannot be opened.
void StartUp(ProgramState& state, std::string_view first_argument);

// The date question of a machine whose date lies before 1990 or after 2050: reads a date until it
// is valid and sets it as the machine's date (Today then holds it, with DOS's day of week).
// Esc clears Continue.
void AskForDate(ProgramState& state);

// Runs a section chosen in the command menu or by Quick Add: the Reminder section on a cleared
// screen, the Event section, or Quick Add (then the section it asked for, if any). The command
// menu is never chosen so.
void RunSection(ProgramState& state, Section section);

// The normal end: writes the event table back to VRN.DAT (not while the archive is shown, and
// never a table that was not loaded) and gives the cursor its normal shape.
void ShutDown(ProgramState& state);

// Runs at every end, also after halts and run-time errors: deletes VRN_TMP.DAT, stops the clock
// and blanks its field, changes back to the start directory and lets go of the data directory.
void ExitProcedure(ProgramState& state);

}  // namespace vrn

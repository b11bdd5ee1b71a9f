// Starting and stopping the on-screen clock on the timer tick.
#pragma once

#include <optional>
#include <string>

#include "platform/dos.h"

namespace vrn {

struct ProgramState;

enum class ClockCommand { kStart, kEnd };
// kStart starts the on-screen clock on the timer tick from the machine's time of day, keeping the
// handler that was there; kEnd puts that handler back.
void ClockSwitch(ProgramState& state, ClockCommand command);

// The text of the running clock, which its field shows (at the latest from the next tick on, after
// a pop-up put back what the field held when it opened); nothing while the clock does not run.
std::optional<std::string> ShownClockText(const ProgramState& state);

// True for DOS 2.11 and later.
bool DosVersionOk(const platform::Dos& dos);

}  // namespace vrn

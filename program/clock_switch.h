// Starting and stopping the on-screen clock on the timer tick.
#pragma once

#include <string_view>

#include "platform/dos.h"

namespace vrn {

struct ProgramState;

// "START" starts the on-screen clock on the timer tick from the machine's time of day, keeping
// the handler that was there; any other word puts that handler back.
void ClockSwitch(ProgramState& state, std::string_view word);

// True for DOS 2.11 and later.
bool DosVersionOk(const platform::Dos& dos);

}  // namespace vrn

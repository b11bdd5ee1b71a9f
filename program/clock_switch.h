// Starting and stopping the on-screen clock on the timer tick.
#pragma once

#include "platform/dos.h"

namespace vrn {

struct ProgramState;

enum class ClockCommand { kStart, kEnd };
// kStart starts the on-screen clock on the timer tick from the machine's time of day, keeping the
// handler that was there; kEnd puts that handler back.
void ClockSwitch(ProgramState& state, ClockCommand command);

// True for DOS 2.11 and later.
bool DosVersionOk(const platform::Dos& dos);

}  // namespace vrn

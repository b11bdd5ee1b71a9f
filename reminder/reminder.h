// The Reminder section: the report of today's events and of the coming events whose notice has
// begun, written as scrolling lines at the cursor, with a tone each; today's agenda in
// TODAY.PRT, offered for printing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"
#include "ui/ui.h"

namespace vrn {

struct ProgramState;

// Lists today's and the coming events, marks today's notices as given (NotifyDays + 30), writes
// TODAY.PRT when there are events today and waits for a key.
void RunReminderSection(ProgramState& state);

// Writes TODAY.PRT with the descriptions of today's events (a DOS error is reported and the
// section goes on), then asks whether to print the agenda and prints it once the printer is
// ready.
void WriteAgenda(ProgramState& state, const std::vector<std::string>& agenda);

}  // namespace vrn

// The scratch file VRN_TMP.DAT, which parks events outside the table while a list view of the
// Event section is shown.
#pragma once

#include <string_view>

#include "core/event_table.h"
#include "core/store.h"

namespace vrn {

struct ProgramState;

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

// The scratch file VRN_TMP.DAT, which parks events outside the table while a list view of the
// Event section is shown.
#pragma once

#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "core/store.h"

namespace vrn {

struct ProgramState;

// Moves every event of another category than code from the table into a new VRN_TMP.DAT, after
// building the day-count table from the full table and writing the full table to VRN.DAT (once
// VRN.DAT was loaded), so that every event parked is in VRN.DAT too, should the run end without
// bringing them back. The table keeps the events of that category, still sorted. Returns false,
// with the table unchanged, when VRN.DAT cannot be written or VRN_TMP.DAT cannot be created (the
// DOS error window has been shown): the display by category must not start.
bool ParkOtherCategories(ProgramState& state, std::string_view code);

// Adds one event behind those parked in VRN_TMP.DAT (creating the file when it is missing).
// Returns false when the file cannot be opened (the DOS error window has been shown): the event
// was not parked and must stay where it is.
bool ParkEvent(ProgramState& state, const EventRecord& record);

// Writes VRN.DAT with the table and the parked events together (sorted), as the calendar will be
// once the view ends. Called after an edit parked an event that left the displayed category:
// VRN.DAT then holds the event's new form, as VRN_TMP.DAT does, and no longer its old one, so a
// run that ends before the view (killed, the power gone) brings neither form back twice. False
// when VRN_TMP.DAT cannot be read or VRN.DAT not written (the DOS error window has said why).
bool SaveTableWithParked(ProgramState& state);

// Brings the parked events back into the table, deletes VRN_TMP.DAT and sorts the table. A
// missing file asks for it in a " Critical Error " window (any key tries again, Esc ends the
// program with exit code 1); a damaged one (a count that is not a number, a short file, an
// invalid event) ends the program in a " Terminating Error " window (exit code 0). The table
// takes at most 725 events: parked events that do not fit are added to the archive of past
// events, where the past-events view shows them, and a message says how many.
void MergeParkedEvents(ProgramState& state);

// A VRN_TMP.DAT that an earlier run left behind (it ended while events were parked, killed or
// with the power gone) is brought back at start-up, into the table as read from VRN.DAT: a
// parked event that the table holds (byte for byte; each of the table's events matches one
// parked event at most) is there already and dropped, any other one is added behind the table's
// (those that do not fit go to the archive, as for MergeParkedEvents). Returns the events added.
// The file stays until VRN.DAT holds them (DropMergedLeftOver). A damaged file is reported
// ("VRN_TMP.DAT is incompatible: its events cannot be brought back.") and deleted at the end as
// the run's own would be; one that cannot be opened is reported and kept.
std::vector<EventRecord> BringBackLeftOver(ProgramState& state);

// After VRN.DAT was written with the table: the left-over VRN_TMP.DAT whose events were brought
// back is deleted.
void DropMergedLeftOver(ProgramState& state);

// Adds events behind the table's; gives back those that do not fit into its 725 slots.
std::vector<EventRecord> AddBehindTable(EventTable& table, const std::vector<EventRecord>& events);

}  // namespace vrn

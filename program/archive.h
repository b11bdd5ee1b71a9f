// The roll-forward of past events and the archive of past events, VRN_OLD.DAT.
//
// VRN_OLD.DAT is a file of 63-byte records: record 0 holds the number n of archived events as
// decimal text (a length byte and the digits, the rest zero), records 1..n the events, oldest
// first. It keeps at most the newest 725 events, so that the past-events view can always show it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_table.h"
#include "core/store.h"

namespace vrn {

struct ProgramState;

// What the start-up load collects while it rolls past events forward. The archived events wait
// here until the load is done and go to VRN_OLD.DAT in one rewrite.
struct ArchiveBuffer {
  std::vector<EventRecord> Records;
  std::uint8_t MissedLines = 0;  // paging counter of the " You missed," lines
};

// One slot of the start-up load (index 1..Count). An event dated before today is archived and
// then removed or moved on to its first occurrence on or after today; when its notice was never
// given (NotifyDays 29 or less) the " You missed," line is written first and the Missed flag set,
// otherwise the notice mark (+30) is taken off silently. A removed slot steps the index back.
void RollForward(ProgramState& state, ArchiveBuffer& buffer, int& slot);

// Copies the slot into the buffer, then removes a one-time event or
// advances a repeating one (AdvanceToToday).
void ArchiveAndAdvance(ProgramState& state, ArchiveBuffer& buffer, int& slot);

// Steps the slot's date by its repetition until it is on or after today. An event whose next
// occurrence would pass 31 December 2050 is removed (the index steps back), and so is one that
// cannot be moved on to today (an unknown repetition code, or a date no step moves forward):
// it has just been archived, and left in the past it would be archived again at every start.
void AdvanceToToday(ProgramState& state, int& slot);

// Writes the start-up's buffered records behind those of VRN_OLD.DAT (ArchiveStartUpBatch: those
// a run that ended early has archived already are recognised; a missing archive, or one whose
// count record is damaged, is started anew), keeping the newest 725, through one safe replace.
// Empties the buffer. Returns false when the archive could not be written
// (the DOS error window has been shown, VRN_OLD.DAT is as it was): the caller must keep the
// events in VRN.DAT.
bool AppendToArchive(ProgramState& state, ArchiveBuffer& buffer);

// Appends events to VRN_OLD.DAT as they are (no recognition), in one rewrite. False as above.
bool AppendEventsToArchive(ProgramState& state, std::span<const EventRecord> events);

// Saves the live table (SaveEventTable), then replaces it by the archive, newest first. Returns
// false, with the table unchanged, when the live table could not be saved or VRN_OLD.DAT cannot
// be opened (a DOS error window has been shown, or the file is missing). An unreadable archive,
// a count outside 0..725 or an invalid record shows "VRN_OLD.DAT is incompatible.  Program
// halting!" and ends the program (exit code 0). The caller shows the list of past
// events (SectionView::kArchive).
bool LoadArchiveView(ProgramState& state);

// Writes the table back as the archive, oldest first (events deleted in the view are gone from
// it for good).
void StoreArchiveView(ProgramState& state);

}  // namespace vrn

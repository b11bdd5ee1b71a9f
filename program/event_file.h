// The event file VRN.DAT: the whole EventTable image as one record of 45,691 bytes. It is read
// once at start-up (validated, and past events rolled into the archive), written back once at a
// normal end, and read again when the past-events view gives the table back.
#pragma once

#include <functional>
#include <string_view>

#include "core/store.h"

namespace vrn {

struct ProgramState;

// Reads VRN.DAT into the table, checks every record, brings back the events an earlier run left
// parked (BringBackLeftOver) and rolls past events forward into the archive (RollForward), then
// takes the repetition display flag from the file. The caller sorts.
// A file that is too short, has a Count outside 0..725 or holds an invalid record shows
// "VRN.DAT is incompatible.  Program halting!" and ends the program (exit code 0) before
// anything is written. Returns false, with nothing changed, when the file cannot be opened (the
// DOS error window was shown) or is missing: the run must then end without saving.
// EventTableLoaded is set only after a successful load.
bool LoadEventTable(ProgramState& state);
// The same for VRN.DAT as the start-up has read it.
bool LoadEventTable(ProgramState& state, FileImage file);

// Where in the run a save stands: during it, a file that cannot be opened is reported and the
// work goes on; the save at the end is the last chance to keep what was done.
enum class SavePoint { kDuringTheRun, kAtTheEnd };

// Writes the table (with RepeatDisplay from the flag) over VRN.DAT through a safe replace.
// Writes nothing while the list of past events is shown (the table holds the archive) or before the
// table was loaded. Returns true when the file was written; false when nothing was written (also
// when the open was refused, e.g. a read-only VRN.DAT: "Disk is write protected!" has been shown
// and the file is left as it is). A write that fails after the open ends the program with the
// run-time error report and keeps the old file. In the Event section such a failure first asks
// whether to try again (SaveDataFile). Once VRN.DAT holds the table, a left-over VRN_TMP.DAT
// whose events were brought back is deleted (DropMergedLeftOver).
bool SaveEventTable(ProgramState& state, SavePoint point = SavePoint::kDuringTheRun);
// The same whatever the view shows, for a caller that has the live events in table: the
// program's own, or the whole calendar put together while some of its events are parked.
bool SaveLiveTable(ProgramState& state, EventTable& table,
                   SavePoint point = SavePoint::kDuringTheRun);

// Tells the user about a save's result (ReportStoreResult) and remembers a failed save, so that
// the run ends with the exit code of a run that could not keep its changes. True when saved.
bool ReportSave(ProgramState& state, const StoreResult& result);

// Writes the data file called name with write, and reports the result (ReportSave). While the
// Event section's work waits in memory (SaveFailure::kAskToRetry) a failure that would lose it (a
// write that fails, such as on a full disk, which ends the run; at the end, also a file that
// cannot be opened) first asks in the " Critical Error " window: any key tries again, Esc ends
// the run at once without saving (exit code kExitNotSaved); the file stays as it was.
bool SaveDataFile(ProgramState& state, std::string_view name,
                  const std::function<StoreResult()>& write,
                  SavePoint point = SavePoint::kDuringTheRun);

// Reads VRN.DAT back into the table as it is, without checks or roll-forward (the end of the
// past-events view). When it cannot be read (or its Count lies outside 0..725) shows "Unable to
// restore data!  Program halting." and ends the program (exit code 0).
void RestoreEventTable(ProgramState& state);

}  // namespace vrn

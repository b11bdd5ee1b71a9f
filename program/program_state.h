// The program state of VRN: the globals of the main program, owned by main for the whole run and
// passed by reference to every part of the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "program/section.h"
#include "ui/clock.h"
#include "ui/ui.h"
#include "ui/window_stack.h"

namespace vrn {

// The exit code of a run that could not save what it changed (also that of Esc at
// " Critical Error ", which ends without saving).
inline constexpr int kExitNotSaved = 1;
// The exit code of a Quick Add that did not add its event (refused, declined, given up, or the
// table full).
inline constexpr int kExitNotAdded = 65;

// Today as the machine's date gives it.
inline DateRec TodayOf(const platform::DosDate& date) {
  DateRec today;
  today.Year = static_cast<std::uint16_t>(date.year);
  today.Month = static_cast<std::uint16_t>(date.month);
  today.Day = static_cast<std::uint16_t>(date.day);
  today.DayOfWeek = static_cast<std::uint16_t>(date.day_of_week);
  today.Packed = JoinDate(today.Year, today.Month, today.Day);
  return today;
}

// What a data file that cannot be written does to the run.
enum class SaveFailure {
  kReport,      // it is reported (an I/O error ends the run with the run-time error report)
  kAskToRetry,  // while the Event section's work waits in memory: " Critical Error " asks first
                // when the failure would lose that work (see SaveDataFile)
};

enum class SectionView {
  kCalendar,  // the month calendar (also whenever no section shows anything)
  kText,      // the text display of all events
  kCategory,  // the display by category: the other categories wait in VRN_TMP.DAT
  kArchive,   // the list of past events: the table holds the archive
};

// What VRN_TMP.DAT is to the run. The exit procedure deletes it only as the run's own.
enum class ParkFileState {
  // Not the run's: not looked at (the run ended before VRN.DAT was loaded, perhaps without
  // holding the data directory), or one that an earlier run left and that could not be read.
  kNotOurs,
  kNone,  // there is none
  kOwn,   // the run made it
  // One that an earlier run left, its events brought back into the table: it goes once VRN.DAT
  // holds them (until then a run that ends finds them again at its next start).
  kLeftOverMerged,
};

struct ProgramState {
  explicit ProgramState(platform::Machine& machine, std::vector<std::string> arguments = {})
      : pc(machine), Args(std::move(arguments)), ui{machine, Windows, Colours} {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  platform::Machine& pc;
  std::vector<std::string> Args;  // the command line without the program name

  std::string StartDirectory;  // the current directory when the program started
  bool Continue = true;        // start-up may go on
  bool Missed = false;         // the roll-forward wrote a " You missed," line
  bool ClockRunning = false;
  bool RepeatDisplay = false;  // the repetition display of the calendar
  // What the Event section shows: its month calendar or one of its three list displays (while
  // the list of past events is shown the table holds the archive and is never saved).
  SectionView View = SectionView::kCalendar;
  // The section the Quick Add correction menu asked for instead of adding (F7 the Reminder
  // section, F8 the Event section).
  std::optional<Section> SectionAfterQuickAdd;
  // VRN.DAT was read at start-up, so the shutdown may write it back. It stays false when the
  // file could not be opened, so an empty table never replaces it.
  bool EventTableLoaded = false;
  // A data file (or TODAY.PRT) could not be written: the run ends with kExitNotSaved.
  bool SaveFailed = false;
  // Quick Add ended without its event: the run ends with kExitNotAdded (unless it failed worse).
  bool EventNotAdded = false;
  SaveFailure OnSaveFailure = SaveFailure::kReport;
  ParkFileState ParkFile = ParkFileState::kNotOurs;
  std::uint8_t StartTextAttr = 0x07;  // the text attribute the program found at start

  std::unique_ptr<EventTable> Events = std::make_unique<EventTable>();
  // The bytes VRN.DAT holds as this run last read or wrote them (empty: not known). No other
  // program writes it while the run holds the data directory.
  std::vector<std::uint8_t> EventFileOnDisk;
  CategoryTable Categories;
  ColourSet Colours;
  // Today: the machine's date at start-up, moved on at midnight while the Event section runs.
  DateRec Today;
  YearTypeTable YearTypes{};
  WindowStack Windows;
  DayCountTable DayCounts;  // built when the display by category starts
  ClockState Clock;
  // The timer-tick handler that was installed before the clock took the tick over.
  platform::Machine::TickHandler SavedTickHandler;
  std::unique_ptr<platform::DirLock> DataLock;  // held for the whole run once the data directory
                                                // is settled
  Ui ui;
};

// True while one of the Event section's list displays is shown.
inline bool ListDisplayActive(const ProgramState& state) {
  return state.View != SectionView::kCalendar;
}

}  // namespace vrn

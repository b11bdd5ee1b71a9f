// The holiday adders VRNDAT-- and VRNDAT90: one program with two tables. Each appends the
// holidays of its table to the event file in the data directory (the current one when it
// holds VRN.DAT, else C:\VRN) as events of the category "HOL", skipping those already there,
// and prints a line for every holiday it adds or finds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/event_table.h"
#include "platform/machine.h"

namespace vrn {

struct HolidayRow {
  std::string_view Name;
  // The stored description is the name padded with blanks to this many characters.
  std::uint8_t Width = kMaxDescription;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
};

// The description of a row as it is stored and compared: the name padded to the row's width.
std::string HolidayDescription(const HolidayRow& row);

enum class HolidayYear {
  // This year when the row's month and day are still ahead of today, otherwise next year (a
  // holiday that falls today is added for next year).
  kComingTwelveMonths,
  // Always 1990; a row on or before today, or any row once the year is past 1990, is skipped
  // without a word of its own (when that leaves nothing to add, one line says so).
  k1990,
};

struct HolidayTable {
  std::span<const HolidayRow> Rows;
  RepetitionCode Repetition = RepetitionCode::kNone;
  HolidayYear Year = HolidayYear::kComingTwelveMonths;
};

// VRNDAT--: 24 holidays on the same date every year, added as annual events.
const HolidayTable& FixedDateHolidays();
// VRNDAT90: 20 holidays of 1990 whose dates move from year to year, added as one-time events.
const HolidayTable& Holidays1990();

inline constexpr std::string_view kHolidayCategory = "HOL";
inline constexpr std::uint8_t kHolidayNotifyDays = 10;
// On a screen every line of a row is followed by this pause, so that the lines can be read
// (into a pipe or a file they go at once).
inline constexpr int kHolidayLinePauseMs = 400;

// Runs one adder on the event file "Vrn.Dat" of the data directory and gives the exit code: 0,
// also when VRN.DAT is missing or incompatible; kExitInUse when another program holds the data
// directory. A line says why nothing was done (on standard error too, where output is plain
// lines). The file is rewritten through a safe replace; a failure to open or write it ends the
// program with the run-time error report and leaves the old file as it was.
int RunHolidayAdder(platform::Machine& pc, const HolidayTable& table);

// The whole program of an adder: --help (the usage: its name, what it adds, the options and the
// exit codes) and --version answered without touching a file, otherwise RunHolidayAdder on the
// host's machine. Other arguments are ignored.
int HolidayAdderMain(int argc, char** argv, const char* program, const char* version,
                     std::string_view what_it_adds, const HolidayTable& table);

}  // namespace vrn

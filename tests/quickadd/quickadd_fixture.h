// Quick Add and the command menu on the test PC: whole runs of VRN (the startup fixture), the
// correction menu on its own over a program state as start-up leaves it, and readers for the
// saved table and the menu's old values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/side_records.h"
#include "program/program_state.h"
#include "quickadd/quick_add.h"
#include "quickadd/quick_add_menu.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
#include "tests/apps/startup_fixture.h"

namespace vrn::quickadd_test {

using startup_test::On;
using startup_test::Pc;
using startup_test::WriteDataFiles;
using testkit::EventOn;

// A date record for today with DOS's day of week.
inline DateRec Today(int year, int month, int day) {
  YearTypeTable year_types;
  FillYearTypeTable(year_types);
  const int weekday = Weekday(year_types, month, day, year);  // 0 = Saturday
  DateRec today;
  today.Year = static_cast<std::uint16_t>(year);
  today.Month = static_cast<std::uint16_t>(month);
  today.Day = static_cast<std::uint16_t>(day);
  today.DayOfWeek = static_cast<std::uint16_t>((weekday + 6) % 7);
  today.Packed = JoinDate(today.Year, today.Month, today.Day);
  return today;
}

// The table VRN.DAT holds after a run.
inline EventTable SavedTable(const testkit::TestPc& pc) {
  const std::string image = pc.ReadFile("C:\\VRN\\VRN.DAT");
  EventTable table;
  table.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  return table;
}

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline bool Blank(std::string_view screen) {
  return screen.find_first_not_of(" \n") == std::string_view::npos;
}

// The correction menu alone, on the fields of some arguments, with the standard categories and a
// colour screen. Today is the test PC's date (Monday 8 January 1990 unless told otherwise).
struct MenuRun {
  explicit MenuRun(testkit::PcOptions options = On(1990, 1, 8))
      : p(options), state(p.pc.machine()) {
    testkit::PrepareState(state, {.categories = true});
  }

  // Runs the menu on the fields of the arguments with the keys; gives the fields as it left them.
  QuickAddFields Run(const std::vector<std::string>& args, std::string_view keys) {
    return RunFields(ReadQuickAddArguments(args, state.Today), keys);
  }
  QuickAddFields RunFields(QuickAddFields fields, std::string_view keys) {
    p.pc.Type(keys);
    p.pc.Run([&] { QuickAddMenu(state, fields); });
    return fields;
  }

  // The old value of a field as the screen shows it (the menu leaves its window open), and its
  // colour.
  std::string OldValue(int row) const { return Trimmed(p.pc.Text(43, row, 14)); }
  int OldColour(int row) const { return p.pc.Attr(43, row) & 0x0F; }

  Pc p;
  ProgramState state;
};

// Rows of the old values.
inline constexpr int kDateRow = 14, kCategoryRow = 16, kNotifyRow = 18, kDescriptionRow = 21;
inline constexpr int kYellowText = 14, kWhiteText = 15;

}  // namespace vrn::quickadd_test

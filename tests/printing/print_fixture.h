// The printouts on a headless PC: the Event section's state of the list tests, a month built and
// painted as the month loop does it, and what the captured printer received, as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "events/calendar_display.h"
#include "platform/cp437.h"
#include "printing/print.h"
#include "tests/events/lists_fixture.h"

namespace vrn::printtest {

using liststest::On;
using testkit::EventOn;

// What every printout starts with: the empty line of the printer check.
inline constexpr std::string_view kCheckLine = "\r\n";

inline std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// An event line: the date, day name, repetition code and blanks as given, then the description
// as the fixture stores it (padded to 50).
inline std::string Line(std::string_view front, std::string_view description) {
  std::string text(description);
  text.resize(50, ' ');
  return std::string(front) + text + "\r\n";
}

inline std::string Header(std::string_view rule_character) {
  return "    Date      Day   Rep          Description of Event\r\n" + Repeat(rule_character, 79) +
         "\r\n";
}

class PrintTest : public liststest::ListsTest {
 protected:
  explicit PrintTest(testkit::PcOptions options = On(1990, 1, 8)) : ListsTest(options) {}

  // Builds and paints a month with the given day selected, as the month loop does.
  void ShowMonth(int year, int month, int day) {
    state.Colours.PaintedBackground = kRepaintBackground;
    section.Selected =
        DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                  static_cast<std::uint16_t>(day)};
    DrawGrid(state, section);
    DrawMonthCells(state, section);
    PaintDays(state, section);
  }
  void PrintShownMonth() {
    PrintCalendar(state, ShownMonth{section.DayCells, section.Items, section.CursorCell,
                                    section.MonthLength, section.Selected});
  }

  std::string Printed() { return platform::Cp437TextToUtf8(pc.printer().output); }
  bool Seen(std::string_view text) const {
    for (const liststest::Shot& s : shots) {
      if (s.Shows(text)) return true;
    }
    return false;
  }
};

}  // namespace vrn::printtest

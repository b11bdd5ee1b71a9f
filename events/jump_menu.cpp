/*
 * Asks for a month in a pop-up until a valid one is typed or Esc ends it, and passes it to the
 * month loop through section.Selected and the returned request.
 */
#include "events/jump_menu.h"

#include <cstdint>

#include "core/calendar.h"
#include "events/section_state.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

MonthRequest JumpMenu(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  CloseAllWindows(ui, ListDisplayActive(state));
  OpenWindow(ui, 12, 11, 69, 13, state.Colours.WindowBackground, WindowStyle::kShadowed,
             " Jump Menu ");
  ShowCursor(ui);
  con.TextColor(kWhite);
  con.Write(" Enter new month and year (mm-ccyy, ");
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  ParsedDate typed;
  std::int32_t year = 0;
  MonthRequest request = MonthRequest::kStay;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, column, row, 7, HelpTopic::kMonth, CharRange('0', '9') | Chars(" -/"));
    if (answer.Escaped()) break;
    if (!answer.Entered()) continue;
    // Cleared for each try, so nothing of a rejected entry remains.
    typed = ParsedDate{};
    if (!ParseMonthYear(answer.Text, typed)) continue;
    year = typed.Year;
    // The year stays 32 bits wide until this check; only then is it narrowed. 02-1995 gives {1995,
    // 2, 1}, and ShowRequestedMonth keeps day 1 only if the month has no event of its own.
    if (!IsValidDate(typed.Month, 1, year)) continue;
    section.Selected =
        DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(typed.Month), 1};
    request = MonthRequest::kRedraw;
    break;
  }
  HideCursor(ui);
  return request;
}

}  // namespace vrn

/*
 * Builds the title and writes it to row 1 through WriteAt.
 */
#include "ui/month_title.h"

#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/side_records.h"
#include "ui/colour_names.h"
#include "ui/primitives.h"

namespace vrn {

void WriteMonthTitle(Ui& ui, int month, int year) {
  const std::string_view name = MonthName(month);
  // A name of 3 letters gives x = 38, so the title starts in column 36.
  const int x = (80 - static_cast<int>(name.size())) / 2;
  ui.con().SetTextAttr(static_cast<std::uint8_t>((ui.Colours.Background & 0x0F) * 16 + kWhite));
  WriteAt(ui, std::string(name) + " " + std::to_string(year), 1, x - 2);
}

}  // namespace vrn

// Stand-ins until the conflict checks and the pick list arrive; removed with their merge.
#include <string>

#include "core/conflicts.h"
#include "core/side_records.h"
#include "platform/console.h"
#include "ui/conflict_check.h"
#include "ui/pick_list.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

// Gives the record kNoTime whatever its description says. AddEventDialogue and EditDialogue call
// this after the description is stored, so a Time left from before is overwritten.
void TimeFromDescription(EventRecord& record) {
  record.Time = kNoTime;
}

void NoAnnualFeb29(Ui& ui, EventRecord& record) {
  // The packed date reads as ccyymmdd: 20240229 % 10000 leaves 229, February 29, and 20240229 /
  // 10000 leaves 2024, which divides by 4.
  const int md = record.Date % 10000;
  if (md == 229 && (record.Date / 10000) % 4 == 0 && record.Repetition == RepetitionCode::kAnnual) {
    MessageWindow(ui, "February 29 cannot be an annual event, repetition is removed.", true);
    record.Repetition = RepetitionCode::kNone;
  }
}

bool CheckConflicts(Ui& ui, const EventTable&, const DateRec&, const YearTypeTable&, bool same_day,
                    int) {
  if (!same_day) CloseWindow(ui, true);
  return true;
}

void OpenPickList(Ui& ui, int total) {
  // The bottom row grows with the list up to 16 entries and then stays: 3 entries end at row 8, 16
  // at row 21, and 40 also at row 21.
  const int h = total <= 16 ? total + 5 : 21;
  OpenWindow(ui, 4, 3, 76, h, ui.Colours.WindowBackground, true, true, "");
  ui.con().Window(5, 3, 74, h);
}

void DrawPickLines(Ui& ui, int first, int last, const EventTable& table,
                   std::span<const std::int16_t> index) {
  platform::Console& con = ui.con();
  con.GotoXY(1, 2);
  // first and last count from 1 while the span counts from 0, hence i - 1. The size test ends the
  // loop early when last lies beyond the list.
  for (int i = first; i <= last && i <= static_cast<int>(index.size()); ++i) {
    const EventRecord& e = table.Slot(index[static_cast<std::size_t>(i - 1)]);
    std::string n = std::to_string(index[static_cast<std::size_t>(i - 1)]);
    // Right-aligns the slot number in five places, so 42 gets three blanks. A number of more than
    // five characters would make the unsigned subtraction wrap.
    n.insert(0, 5 - n.size(), ' ');
    con.Write(n + " = " + e.CategoryCode.Text());
    con.WriteLn(" " + e.Description.Text());
  }
}

void DrawScrollMarks(Ui&, int, int, int) {}

void ScrollPickList(Ui& ui, char key, int& last, int& first, int total, const EventTable& table,
                    std::span<const std::int16_t> index) {
  // Both ends move together, which keeps the number of lines shown the same. At either end of the
  // list nothing changes and nothing is redrawn.
  if (key == '+' && last < total) {
    ++first;
    ++last;
  } else if (key == '-' && first > 1) {
    --first;
    --last;
  } else {
    return;
  }
  ui.con().Window(5, 3, 74, 25);
  DrawPickLines(ui, first, last, table, index);
}

}  // namespace vrn

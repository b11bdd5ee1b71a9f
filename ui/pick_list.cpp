/*
 * Draws a scrolling list of events in a pop-up whose text window includes the top border, so list
 * lines and border marks share one origin. OpenPickList sets that window; DrawPickLines and
 * DrawScrollMarks read its corner from the console, so it must be current when they run.
 * ScrollPickList shifts the range shown, which the caller keeps, then has both redraw.
 */
#include "ui/pick_list.h"

#include <algorithm>
#include <string>

#include "core/side_records.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The pop-up spans columns 4..76 from row 3; its text window starts on the top border, so that
// the border is line 1 and the list starts on line 2.
constexpr int kLeft = 4;
constexpr int kRight = 76;
constexpr int kTop = 3;
constexpr int kTextLeft = 5;
constexpr int kTextRight = 74;
constexpr int kFullBottom = 21;  // the pop-up's last row with 16 lines or more
// Columns (of the text window) of the separators between number and category, notification
// days and repetition, repetition and description; and of the scroll marks.
constexpr int kJointColumns[] = {12, 15, 17};
constexpr int kMoreBelowColumn = 33;
constexpr int kMoreAboveColumn = 36;

constexpr char kVertical = '\xB3';
constexpr char kJoint = '\xD1';
constexpr char kBorder = '\xCD';

// Pads on the left only; longer text is kept whole and would push the separators after it to the
// right.
std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

char RepetitionMark(RepetitionCode code) {
  switch (code) {
    case RepetitionCode::kFiveDay:
    case RepetitionCode::kAnnual:
    case RepetitionCode::kBiweekly:
    case RepetitionCode::kDaily:
    case RepetitionCode::kMonthly:
    case RepetitionCode::kWeekly:
      return static_cast<char>(code);
    default:
      return ' ';
  }
}

}  // namespace

// The widths must agree with kJointColumns: 5 for the slot, 3 for " = " and 3 for the category put
// the first separator in column 12; the others follow in 15 and 17.
std::string PickLineText(int slot, const EventRecord& event) {
  int notify = event.NotifyDays;
  // The mark is added on top of the days, so it comes off before they are shown.
  if (notify >= kNoticeGivenMark) notify -= kNoticeGivenMark;
  std::string line = RightAligned(std::to_string(slot), 5);
  line += " = ";
  line += RightAligned(event.CategoryCode.Text(), 3);
  line += kVertical;
  line += RightAligned(std::to_string(notify), 2);
  line += kVertical;
  line += RepetitionMark(event.Repetition);
  line += kVertical;
  line += ' ';
  line += event.Description.View();
  return line;
}

namespace {

std::uint8_t FrameAttr(int background) {
  return static_cast<std::uint8_t>(background * 16 + 15);
}

}  // namespace

void OpenPickList(Ui& ui, int total) {
  // With 3 entries the bottom is row 8: lines on rows 4 to 6, and row 7 takes the cursor after the
  // last line break.
  const int bottom = total <= kPickLinesShown ? std::max(total, 0) + 5 : kFullBottom;
  OpenWindow(ui, kLeft, kTop, kRight, bottom, ui.Colours.WindowBackground, WindowStyle::kShadowed,
             "");
  ui.con().Window(kTextLeft, kTop, kTextRight, bottom);
}

void DrawPickLines(Ui& ui, int first, int last, const EventTable& table,
                   std::span<const std::int16_t> index) {
  platform::Console& con = ui.con();
  const platform::TextWindow window = con.GetWindow();
  const std::uint8_t attr = con.TextAttr();
  con.SetTextAttr(FrameAttr(ui.Stack.Background));
  // WriteAt wants screen positions: with the window at column 5, joint 12 lands in column 16.
  for (int column : kJointColumns) {
    WriteAt(ui, std::string(1, kJoint), window.y1, window.x1 + column - 1);
  }
  con.SetTextAttr(attr);
  // Never more lines than the pop-up shows, nor entries the index does not have.
  const int entries = std::min<int>(static_cast<int>(index.size()), kPickListCapacity);
  first = std::max(first, 1);
  last = std::min({last, entries, first + kPickLinesShown - 1});
  con.GotoXY(1, 2);
  for (int entry = first; entry <= last; ++entry) {
    const int slot = index[static_cast<std::size_t>(entry - 1)];
    // A slot outside the table still uses up its row, so later entries keep their places.
    if (slot < 1 || slot > EventTable::kMaxEvents) {
      con.WriteLn();
      continue;
    }
    con.WriteGlyphs(PickLineText(slot, table.Slot(slot)));
    con.WriteLn();
  }
}

void DrawScrollMarks(Ui& ui, int total, int last, int first) {
  if (ui.Stack.Depth == 0) return;
  platform::Console& con = ui.con();
  const platform::TextWindow window = con.GetWindow();
  const std::uint8_t plain = FrameAttr(ui.Colours.WindowBackground);
  const std::uint8_t blinking = static_cast<std::uint8_t>(plain | 0x80);
  const std::string border(3, kBorder);
  // With 20 entries and 1..16 shown, " + " appears and " - " does not. Writing border in the other
  // case removes a mark left by an earlier call.
  if (last < total) {
    con.SetTextAttr(blinking);
    WriteAt(ui, " + ", window.y1, window.x1 + kMoreBelowColumn - 1);
  } else {
    con.SetTextAttr(plain);
    WriteAt(ui, border, window.y1, window.x1 + kMoreBelowColumn - 1);
  }
  if (first > 1) {
    con.SetTextAttr(blinking);
    WriteAt(ui, " - ", window.y1, window.x1 + kMoreAboveColumn - 1);
  } else {
    con.SetTextAttr(plain);
    WriteAt(ui, border, window.y1, window.x1 + kMoreAboveColumn - 1);
  }
  con.SetTextAttr(plain);
}

void ScrollPickList(Ui& ui, char key, int& last, int& first, int total, const EventTable& table,
                    std::span<const std::int16_t> index) {
  // The list holds at most 64 entries, however many the caller counts.
  const int entries = std::min({total, static_cast<int>(index.size()), kPickListCapacity});
  // Both ends move together, so the number of lines stays the same: of 20 entries, 1..16 can move
  // down to 5..20, where "+" is ignored.
  if (key == '+' && last < entries) {
    ++first;
    ++last;
  } else if (key == '-' && first > 1) {
    --first;
    --last;
  } else {
    return;
  }
  // The drawing functions start from the current window's corner, so it is put back on the pop-up
  // first.
  ui.con().Window(kTextLeft, kTop, kTextRight, platform::kRows);
  DrawPickLines(ui, first, last, table, index);
  DrawScrollMarks(ui, total, last, first);
}

}  // namespace vrn

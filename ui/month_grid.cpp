/*
 * Paints a month calendar straight into video memory, first the frame and then single days over
 * it. DrawMonthGrid picks the characters for each row and DrawGridRow lays them out; PaintCell
 * fills one day. The grid has to come first, because it writes every column from 2 to 79 and would
 * wipe days already painted.
 */
#include "ui/month_grid.h"

namespace vrn {

namespace {

constexpr std::uint8_t kBlink = 0x80;

void DrawGridRow(platform::VideoBuffer& video, int row, const GridRowChars& chars,
                 std::uint8_t attr) {
  video.PutChar(1, row, ' ');
  video.PutCell(2, row, chars.Left, attr);
  for (int col = 3; col <= 78; ++col) {
    // Column 13 gives (13 - 2) % 11 = 0 and is a line; column 14 gives 1 and is filled.
    const bool line = (col - 2) % kCellStep == 0;
    video.PutCell(col, row, line ? chars.Inner : chars.Fill, attr);
  }
  video.PutCell(79, row, chars.Right, attr);
}

}  // namespace

void DrawMonthGrid(platform::VideoBuffer& video, const GridChars& chars, std::uint8_t attr) {
  for (int row = kGridTopRow; row <= kGridBottomRow; ++row) {
    if (row == kGridTopRow) {
      DrawGridRow(video, row, chars.Top, attr);
    } else if (row == kGridBottomRow) {
      DrawGridRow(video, row, chars.Bottom, attr);
    } else if ((row - kGridTopRow) % kWeekRowStep == 0) {
      DrawGridRow(video, row, chars.Separator, attr);
    } else {
      DrawGridRow(video, row, chars.Cells, attr);
    }
  }
}

void PaintCell(platform::VideoBuffer& video, CellPos cell, std::uint8_t fill, std::uint8_t attr,
               int day, bool blinking_digits) {
  if (cell.Column < 1 || cell.Row < 1) return;
  for (int row = cell.Row; row <= cell.Row + 1; ++row) {
    for (int col = cell.Column; col <= cell.Column + 9; ++col) video.PutCell(col, row, fill, attr);
  }
  const std::uint8_t digits = blinking_digits ? static_cast<std::uint8_t>(attr | kBlink) : attr;
  // Day 7 becomes a blank and 7, day 31 becomes 3 and 1.
  const std::uint8_t tens = day >= 10 ? static_cast<std::uint8_t>('0' + day / 10 % 10) : ' ';
  video.PutCell(cell.Column + 4, cell.Row, tens, digits);
  video.PutCell(cell.Column + 5, cell.Row, static_cast<std::uint8_t>('0' + day % 10), digits);
}

}  // namespace vrn

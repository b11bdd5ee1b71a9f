// The month grid and its day cells as they are written straight into the video buffer: the
// calendar of the Event section draws them in box characters and shades, the printed calendar
// in plain ASCII. Both use the one geometry here.
//
// Day cells are 10 columns wide and two rows high; their columns start at 3, 14, 25, 36, 47, 58
// and 69 (Sunday to Saturday), their rows at 4, 7, 10, 13, 16 and 19. The grid lies on rows 3
// (top) to 21 (bottom), with separators on rows 6, 9, 12, 15 and 18 and vertical lines on
// columns 2, 13, 24, 35, 46, 57, 68 and 79.
#pragma once

#include <cstdint>

#include "core/repetition.h"
#include "platform/video.h"

namespace vrn {

inline constexpr int kFirstCellColumn = 3;
inline constexpr int kLastCellColumn = 69;
inline constexpr int kCellStep = 11;  // columns from one day to the next
inline constexpr int kFirstWeekRow = 4;
inline constexpr int kWeekRowStep = 3;
inline constexpr int kGridTopRow = 3;
inline constexpr int kGridBottomRow = 21;

inline constexpr std::uint8_t kLightShade = 0xB0;
inline constexpr std::uint8_t kDarkShade = 0xB2;
inline constexpr std::uint8_t kFullBlock = 0xDB;

// The characters of one kind of grid row: column 2, the cells' columns, the six inner lines,
// column 79.
struct GridRowChars {
  std::uint8_t Left, Fill, Inner, Right;
};
struct GridChars {
  GridRowChars Top, Cells, Separator, Bottom;
};
inline constexpr GridChars kBoxGrid = {{0xDA, 0xC4, 0xC2, 0xBF},
                                       {0xB3, ' ', 0xB3, 0xB3},
                                       {0xC3, 0xC4, 0xC5, 0xB4},
                                       {0xC0, 0xC4, 0xC1, 0xD9}};
inline constexpr GridChars kAsciiGrid = {
    {'-', '-', '-', '-'}, {'|', ' ', '|', '|'}, {'|', '-', '+', '|'}, {'-', '-', '-', '-'}};

// Rows 3 to 21 in attr. Column 1 of each row gets a blank character (its attribute stays);
// column 80 is not touched.
void DrawMonthGrid(platform::VideoBuffer& video, const GridChars& chars, std::uint8_t attr);

// Paints the 10 x 2 cell at `cell` with the fill character in attr and the day number in the two
// middle cells of its first row (a blank for the tens of days 1 to 9). With blinking_digits the
// digits get attr with the blink bit, the fill the plain attr. A cell at column or row 0 (a day
// the month does not have) is left alone.
void PaintCell(platform::VideoBuffer& video, CellPos cell, std::uint8_t fill, std::uint8_t attr,
               int day, bool blinking_digits);

}  // namespace vrn

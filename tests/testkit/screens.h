// Copies of the screen for looking at it after a run: the video memory as it was at one moment
// (a timer tick while the program waited for a key, say), with the readers of TestPc, and the
// screens a run showed as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace vrn::testkit {

struct ScreenShot {
  platform::VideoImage bytes{};

  std::uint8_t Char(int col, int row) const { return bytes[platform::CellOffset(col, row)]; }
  std::uint8_t Attr(int col, int row) const { return bytes[platform::CellOffset(col, row) + 1]; }
  // The characters of a row from a column (up to column 80), as code page 437 bytes.
  std::string Bytes(int col, int row, int length) const;
  // The same as UTF-8 text; a row (80 characters); all rows with trailing blanks removed,
  // joined by newlines.
  std::string Text(int col, int row, int length) const;
  std::string Row(int row) const;
  std::string Screen() const;
  // The column (1-based) where text first appears in a row, or 0.
  int Find(int row, std::string_view utf8_text) const;
  // True when a row holds the text.
  bool Shows(std::string_view utf8_text) const;
};

// Adds a screen (as Screen() gives it) to the ones kept, unless it is the same as the last one.
void KeepScreen(std::vector<std::string>& screens, std::string screen);
// True when one of the screens holds the text.
bool AnyShows(const std::vector<std::string>& screens, std::string_view text);

}  // namespace vrn::testkit

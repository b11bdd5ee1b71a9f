// Reading what a program sent to a terminal.
#pragma once

#include <string>
#include <vector>

#include "platform/render.h"

namespace vrn::testkit {

// The text of terminal output without its control sequences (ESC [ ... final byte, ESC and one
// byte) and control characters.
std::string WithoutEscapes(const std::string& out);

// Whether a cell drawn in style `shown` looks as one in style `want`: the same style, or for a
// blank that is neither underlined nor in reverse video (whose foreground shows, and may blink)
// the same background.
bool LooksAlike(const platform::CellStyle& shown, const platform::CellStyle& want, bool blank);

// A terminal that takes output as xterm does and shows what it would show: the text and the
// colours of each cell, the cursor, the tab stops. It knows the sequences the screen renderer
// may send and counts anything else as an error, and so are moves that depend on where a
// terminal puts the cursor after it wrote the last column (terminals differ there), sequences
// its terminal type does not offer (features), and a repeat of a character that is not printable
// ASCII (which tmux and many emulators do not repeat).
class TerminalScreen {
 public:
  struct Cell {
    std::string glyph = " ";
    platform::CellStyle style;
  };

  TerminalScreen(int cols, int rows,
                 platform::TerminalFeatures features = {.repeat = true, .move_to_column = true});

  void Feed(const std::string& bytes);

  const Cell& At(int col, int row) const;  // 1-based
  int CursorCol() const { return x_ + 1; }
  int CursorRow() const { return y_ + 1; }
  bool CursorVisible() const { return cursor_visible_; }
  bool TabStopAt(int col) const { return tabs_[static_cast<std::size_t>(col - 1)]; }
  // What went wrong, one line each (empty: nothing).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  void Graphic(const std::string& glyph);
  void Csi(const std::string& params, char final);
  void Sgr(const std::vector<int>& params);
  void LineFeed();
  void ColumnKnown() { column_unknown_ = false; }
  void NeedsColumn(const char* what);

  int cols_, rows_;
  platform::TerminalFeatures features_;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  bool column_unknown_ = false;  // the last column was written and nothing set the column since
  bool cursor_visible_ = true;
  std::vector<bool> tabs_;
  platform::CellStyle style_;
  std::string last_graphic_;  // the character written last, for the repeat sequence
  std::vector<std::string> errors_;
};

}  // namespace vrn::testkit

// Draws the 80 x 25 text screen of the emulated PC on an ANSI terminal.
//
// The renderer is pure: it keeps a copy of what the terminal shows (cells, cursor, the current
// SGR state) and, given the video image, the cursor and the terminal's size, returns the bytes
// that bring the terminal up to date, to be written in one go. Only changed cells are sent; the
// cursor is moved only when it does not already stand where the next cell goes, by the shortest
// of the moves that xterm, tmux, screen, the Linux console and a VT100 take alike (absolute and
// relative moves, carriage return, line feed, backspace, tabs to stops the renderer set itself, or
// the unchanged cells on the way written again) and those the terminal type offers besides
// (TerminalFeatures), and SGR parameters are sent only for what changes; a blank, which shows no
// foreground, takes the one set.
//
// Tab stops: where text starts in one column on several rows (the columns of a table, of a form),
// the renderer sets a stop as the cursor passes, after it cleared the terminal's own stops, which
// it cannot know. Whoever hands the terminal back gives it the usual stops again (UsualTabStops).
//
// Characters are drawn as the Unicode glyphs of code page 437 (box drawing, shades, the glyphs
// of the control range; 00h as a blank), never as control bytes.
//
// Colour adapter: the sixteen text colours in the BIOS order (1 blue, 4 red: the reverse of the
// ANSI order for those two), foreground 0..7 as SGR 30..37 and 8..15 as 90..97, background as
// 40..47, attribute bit 7 as blink (SGR 5), never as a bright background.
// Monochrome adapter: what a monochrome screen shows: background 7 with foreground 0 or 8 is
// reverse video; foreground 0 or 8 on background 0 shows nothing (a blank cell); foreground 1
// or 9 on background 0 is underlined; foreground bit 3 is bright (bold); bit 7 blinks; the rest
// is normal text.
//
// A terminal of 80 x 24 (the default size of most terminal emulators, and what a multiplexer's
// status line leaves of 80 x 25) shows 24 of the 25 rows, chosen from what is on the screen
// (FirstShownRow). A smaller terminal shows a centred notice instead, until it grows; a larger
// one shows the screen at its top left.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/video.h"

namespace vrn::platform {

enum class Adapter { kColour, kMonochrome };

// How one attribute looks on the terminal.
struct CellStyle {
  int fg = -1;  // SGR colour index 0..15 (ANSI order), -1 the terminal's default
  int bg = -1;  // 0..7, -1 the terminal's default
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // the cell shows as a blank
  bool operator==(const CellStyle&) const = default;
};

CellStyle StyleOf(std::uint8_t attribute, Adapter adapter);
// The SGR sequence that sets a style from the terminal's defaults ("\x1b[0;...m").
std::string SgrOf(const CellStyle& style);
// The UTF-8 text a character cell shows.
std::string_view GlyphOf(std::uint8_t ch);

struct CursorState {
  int col = 1;  // 1..80
  int row = 1;  // 1..25
  bool visible = true;
  bool operator==(const CursorState&) const = default;
};

// The smallest terminal that shows the screen: 80 x 24.
inline constexpr int kMinTerminalCols = 80;
inline constexpr int kMinTerminalRows = 24;
bool TerminalTooSmall(int cols, int rows);
// The notice shown on a terminal that is too small.
std::string SmallTerminalNotice(int cols, int rows);

// The first screen row a terminal of term_rows rows shows (it shows the rows from there down as
// far as they fit). With 25 rows or more, 1. With 24 one row is left out: the first when the last
// is needed, because the cursor stands on it, or because it holds text (a line that scrolls at the
// bottom, a prompt) and the cursor is not on the first; otherwise the last, which then holds no
// more than blanks and lines (such as the bottom edge of a box).
int FirstShownRow(std::span<const std::uint8_t> cells, const CursorState& cursor, int term_rows);

// What a terminal type offers beyond what the renderer sends to every terminal (absolute and
// relative moves by a count, carriage return, line feed, backspace, tabs and tab stops, SGR).
struct TerminalFeatures {
  // CSI n b repeats the character before it n times, so that a run of one character may be sent
  // as the character and a count. Only a printable ASCII character is repeated so: tmux and many
  // emulators repeat nothing else (a box-drawing line or a shade would stand once).
  bool repeat = false;
  // CSI n G moves to column n of the row (a VT100 has no such move).
  bool move_to_column = true;
  bool operator==(const TerminalFeatures&) const = default;
};

class Renderer {
 public:
  explicit Renderer(TerminalFeatures features = {});

  // Forgets what the terminal shows: the next frame clears it and draws everything.
  void Invalidate();

  // The renderer has cleared the terminal's tab stops and set its own (since it was made or
  // last invalidated): whoever hands the terminal back sets the usual ones again.
  bool OwnsTabStops() const { return tab_stops_known_; }

  // The bytes that make the terminal show cells (the first 4000 bytes of a video image) and the
  // cursor on a terminal of term_cols x term_rows.
  std::string Frame(std::span<const std::uint8_t> cells, const CursorState& cursor, Adapter adapter,
                    int term_cols, int term_rows);

 private:
  void MoveTo(std::string& out, int col, int row);
  // The shortest bytes that take the cursor from where it stands to (col, row).
  std::string MoveSequence(int col, int row) const;
  // The shortest bytes from column `from` to `to` on the terminal's row `row`, where the cursor
  // stands or goes by moves that keep the column.
  std::string Along(int from, int to, int row) const;
  // The cells from..to-1 of the terminal's row `row` as text in the style set, when all have that
  // style and the text is shorter than limit. While a frame is made, every cell before the one
  // drawn next (row by row) shows what it should, so such text changes nothing on the terminal.
  std::optional<std::string> Rewrite(int row, int from, int to, std::size_t limit) const;
  int NextTabStop(int col) const;  // 0: none known
  bool HasTabStop(int col) const {
    return tab_stops_known_ && tab_stops_[static_cast<std::size_t>(col)];
  }
  // A tab stop where the cursor stands.
  void SetTabStop(std::string& out);
  void SetStyle(std::string& out, const CellStyle& style);
  void SetCursorVisible(std::string& out, bool visible);
  std::string Notice(int cols, int rows);

  static constexpr int kCells = kColumns * kRows;
  TerminalFeatures features_;
  // What the terminal shows: character and attribute of each cell.
  std::array<std::uint16_t, kCells> shown_{};
  bool shown_valid_ = false;
  Adapter shown_adapter_ = Adapter::kColour;
  // The terminal's cursor and SGR state, when known.
  int cur_col_ = 0, cur_row_ = 0;  // 0: unknown
  bool style_known_ = false;
  CellStyle style_;
  int cursor_visible_ = -1;  // -1 unknown, 0 hidden, 1 visible
  int term_cols_ = 0, term_rows_ = 0;
  int first_row_ = 1;  // the screen row on the terminal's first row
  bool notice_shown_ = false;
  // The terminal's tab stops, once the renderer has cleared them and set its own.
  bool tab_stops_known_ = false;
  std::bitset<kColumns + 1> tab_stops_;  // by column
  // The frame being made: what the cursor may pass over by writing its cells again.
  std::span<const std::uint8_t> frame_cells_;
  Adapter frame_adapter_ = Adapter::kColour;
};

// Writes to out the bytes that give a terminal of cols columns the usual tab stops again (every
// eighth column from the first), as far as they fit, and returns their number. It allocates
// nothing, so that it may be used in a signal handler.
std::size_t UsualTabStops(int cols, std::span<char> out);

// Rows of cells (160 bytes each) as text lines ending in '\n', trailing blanks trimmed: with
// SGR colours (reset at each line end) for a terminal, or plain UTF-8 without escapes.
std::string RowsAsAnsiLines(std::span<const std::uint8_t> rows, Adapter adapter);
std::string RowsAsPlainLines(std::span<const std::uint8_t> rows, Adapter adapter);
// The number of rows, from the first, up to the last one holding a visible character (0 when
// every row is blank).
int LastNonBlankRow(std::span<const std::uint8_t> rows, Adapter adapter);

}  // namespace vrn::platform

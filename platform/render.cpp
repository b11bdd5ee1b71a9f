#include "platform/render.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/cp437.h"

namespace vrn::platform {

namespace {

constexpr int kCols = kColumns;
constexpr int kRowsOnScreen = kRows;
constexpr std::size_t kRowBytes = static_cast<std::size_t>(kColumns) * 2;

// BIOS colour numbers have blue and red (bits 0 and 2) the other way round from ANSI.
int AnsiColour(int bios) {
  return (bios & 0x0A) | ((bios & 0x01) << 2) | ((bios & 0x04) >> 2);
}

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

// SGR parameters of a style, each preceded by ';'.
void AppendStyleParams(std::string& out, const CellStyle& s) {
  if (s.bold) out += ";1";
  if (s.underline) out += ";4";
  if (s.blink) out += ";5";
  if (s.reverse) out += ";7";
  if (s.fg >= 0) {
    out += ';';
    AppendNumber(out, s.fg < 8 ? 30 + s.fg : 90 + s.fg - 8);
  }
  if (s.bg >= 0) {
    out += ';';
    AppendNumber(out, 40 + s.bg);
  }
}

bool IsPrintableAscii(std::string_view glyph) {
  return glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] <= 0x7E;
}

// A character shows nothing: a blank, NUL, or the no-break space FFh.
bool IsBlankChar(std::uint8_t ch) {
  return ch == 0x20 || ch == 0x00 || ch == 0xFF;
}

bool CellShowsSomething(std::uint8_t ch, std::uint8_t attr, Adapter adapter) {
  return !IsBlankChar(ch) && !StyleOf(attr, adapter).invisible;
}

// A cell that shows text: something visible that is not a shade, a block or a box-drawing
// line (B0h..DFh).
bool ShowsText(std::uint8_t ch, std::uint8_t attr, Adapter adapter) {
  return (ch < 0xB0 || ch > 0xDF) && CellShowsSomething(ch, attr, adapter);
}

// A tab stop goes where text starts (after a blank or a line) on this many rows or more: the
// columns of a table, or of a form, where later changes begin too.
constexpr int kTabStopRows = 3;

std::bitset<kCols + 1> WantedTabStops(std::span<const std::uint8_t> cells, Adapter adapter,
                                      int first_row, int last_row) {
  std::array<int, kCols + 1> starts{};
  for (int row = first_row; row <= last_row; ++row) {
    bool text_before = true;  // column 1 is reached without a tab
    for (int col = 1; col <= kCols; ++col) {
      const std::size_t at = CellOffset(col, row);
      const bool text = ShowsText(cells[at], cells[at + 1], adapter);
      if (text && !text_before) ++starts[static_cast<std::size_t>(col)];
      text_before = text;
    }
  }
  std::bitset<kCols + 1> wanted;
  for (int col = 2; col <= kCols; ++col) {
    wanted[static_cast<std::size_t>(col)] = starts[static_cast<std::size_t>(col)] >= kTabStopRows;
  }
  return wanted;
}

// The style a cell is drawn with (an invisible cell as a default blank).
CellStyle DrawStyle(std::uint8_t attr, Adapter adapter) {
  CellStyle s = StyleOf(attr, adapter);
  if (s.invisible) return CellStyle{};
  return s;
}

// A blank drawn in style `drawn` looks as one in style `wanted`: it shows only its background,
// unless it is underlined or in reverse video (then its foreground shows, and may blink).
bool BlankLooksAlike(const CellStyle& drawn, const CellStyle& wanted) {
  if (drawn.reverse || wanted.reverse || drawn.underline || wanted.underline) {
    return drawn == wanted;
  }
  return drawn.bg == wanted.bg;
}

// A cell as the renderer keeps it (character | attribute << 8). Cells that look alike are kept
// alike, so that a change between them costs nothing: a NUL as a blank, and on a monochrome
// screen a cell that shows nothing as a plain blank.
std::uint16_t CellValue(std::span<const std::uint8_t> cells, int row, int col, Adapter adapter) {
  const std::size_t at = CellOffset(col, row);
  std::uint8_t ch = cells[at];
  std::uint8_t attr = cells[at + 1];
  if (ch == 0x00) ch = 0x20;
  if (adapter == Adapter::kMonochrome && StyleOf(attr, adapter).invisible) {
    ch = 0x20;
    attr = 0x07;
  }
  return static_cast<std::uint16_t>(ch | (attr << 8));
}

// Lines left on the terminal's normal screen take the terminal's own background where the PC
// screen is black, and its own text colour for the PC's light grey on black, so that they read
// well in any colour scheme.
CellStyle LineStyle(std::uint8_t attr, Adapter adapter) {
  CellStyle s = DrawStyle(attr, adapter);
  if (adapter == Adapter::kColour && s.bg == 0) {
    s.bg = -1;
    if (s.fg == 7) s.fg = -1;
  }
  return s;
}

}  // namespace

CellStyle StyleOf(std::uint8_t attribute, Adapter adapter) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  CellStyle s;
  if (adapter == Adapter::kColour) {
    s.fg = (fg & 0x08) | AnsiColour(fg & 0x07);
    s.bg = AnsiColour(bg);
    s.blink = blink;
    return s;
  }
  if (bg == 7 && (fg & 0x07) == 0) {
    s.reverse = true;
    s.blink = blink;
  } else if (bg == 0 && (fg & 0x07) == 0) {
    s.invisible = true;
  } else {
    s.bold = (fg & 0x08) != 0;
    s.underline = bg == 0 && (fg & 0x07) == 1;
    s.blink = blink;
  }
  return s;
}

std::string SgrOf(const CellStyle& style) {
  std::string out = "\x1b[0";
  AppendStyleParams(out, style);
  out += 'm';
  return out;
}

std::string_view GlyphOf(std::uint8_t ch) {
  const char32_t cp = Cp437ToUnicode(ch);
  // Never send a control character to the terminal.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return " ";
  return Cp437GlyphUtf8(ch);
}

bool TerminalTooSmall(int cols, int rows) {
  return cols < kMinTerminalCols || rows < kMinTerminalRows;
}

int FirstShownRow(std::span<const std::uint8_t> cells, const CursorState& cursor, int term_rows) {
  if (term_rows >= kRowsOnScreen) return 1;
  const bool cursor_shown = cursor.visible && cursor.col >= 1 && cursor.col <= kCols;
  if (cursor_shown && cursor.row == kRowsOnScreen) return 2;
  if (cursor_shown && cursor.row == 1) return 1;
  // Blanks, shades, blocks and box-drawing lines are no text.
  const std::size_t last = static_cast<std::size_t>(kRowsOnScreen - 1) * kRowBytes;
  for (std::size_t at = last; at < last + kRowBytes; at += 2) {
    const std::uint8_t ch = cells[at];
    if (ShowsText(ch, cells[at + 1], Adapter::kColour)) return 2;
  }
  return 1;
}

std::string SmallTerminalNotice(int cols, int rows) {
  return "Varnel needs a terminal of at least " + std::to_string(kMinTerminalCols) + " x " +
         std::to_string(kMinTerminalRows) + "; this one is " + std::to_string(cols) + " x " +
         std::to_string(rows) + ".";
}

Renderer::Renderer(TerminalFeatures features) : features_(features) {}

void Renderer::Invalidate() {
  shown_valid_ = false;
  style_known_ = false;
  cur_col_ = cur_row_ = 0;
  cursor_visible_ = -1;
  tab_stops_known_ = false;
}

void Renderer::MoveTo(std::string& out, int col, int row) {
  if (cur_col_ == col && cur_row_ == row) return;
  out += MoveSequence(col, row);
  cur_col_ = col;
  cur_row_ = row;
}

namespace {

// CSI n final, the count left out where it is 1 (what every such sequence takes when it is
// missing).
std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

constexpr std::string_view kClearTabStops = "\x1b[3g";
constexpr std::string_view kSetTabStop = "\x1bH";  // where the cursor stands

// Back n columns: backspaces, or CUB where that is shorter.
std::string Back(int n) {
  return n <= 4 ? std::string(static_cast<std::size_t>(n), '\b') : Csi(n, 'D');
}

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string Renderer::MoveSequence(int col, int row) const {
  std::string best = "\x1b[";
  if (row != 1 || col != 1) AppendNumber(best, row);
  if (col != 1) {
    best += ';';
    AppendNumber(best, col);
  }
  best += 'H';
  if (cur_row_ == 0) return best;
  // Up or down first (none of these moves changes the column, nor does a line feed scroll: the
  // row it goes to is on the terminal), then along the row.
  std::string vertical;
  if (row > cur_row_) {
    vertical.assign(static_cast<std::size_t>(row - cur_row_), '\n');
    KeepShorter(vertical, Csi(row - cur_row_, 'B'));
  } else if (row < cur_row_) {
    vertical = Csi(cur_row_ - row, 'A');
  }
  if (vertical.size() >= best.size()) return best;
  // From column 1, or to the column by its number where the terminal has that move.
  std::string along = "\r" + Along(1, col, row);
  if (features_.move_to_column && Csi(col, 'G').size() <= along.size()) along = Csi(col, 'G');
  if (cur_col_ > 0) KeepShorter(along, Along(cur_col_, col, row));
  // A carriage return goes first, as in CR LF.
  if (!along.empty() && along[0] == '\r') {
    KeepShorter(best, "\r" + vertical + along.substr(1));
  } else {
    KeepShorter(best, vertical + along);
  }
  return best;
}

std::string Renderer::Along(int from, int to, int row) const {
  if (from == to) return "";
  std::string best = to > from ? Csi(to - from, 'C') : Back(from - to);
  // From a column on the way, the rest: forward, or the cells written again.
  auto rest = [&](const std::string& before, int at) {
    KeepShorter(best, before + Csi(to - at, 'C'));
    if (best.size() <= before.size()) return;
    if (const auto text = Rewrite(row, at, to, best.size() - before.size())) {
      KeepShorter(best, before + *text);
    }
  };
  if (to > from) rest("", from);
  std::string tabs;
  for (int at = NextTabStop(from); at > 0 && tabs.size() + 1 < best.size(); at = NextTabStop(at)) {
    tabs += '\t';
    if (at == to) {
      KeepShorter(best, tabs);
    } else if (at < to) {
      rest(tabs, at);
    } else {
      KeepShorter(best, tabs + Back(at - to));
      break;
    }
  }
  return best;
}

std::optional<std::string> Renderer::Rewrite(int row, int from, int to, std::size_t limit) const {
  if (frame_cells_.empty() || !style_known_) return std::nullopt;
  std::string text;
  const int screen_row = row + first_row_ - 1;
  for (int c = from; c < to; ++c) {
    const std::uint16_t value = CellValue(frame_cells_, screen_row, c, frame_adapter_);
    const CellStyle style = DrawStyle(value >> 8, frame_adapter_);
    if (!(style == style_ || ((value & 0xFF) == 0x20 && BlankLooksAlike(style_, style)))) {
      return std::nullopt;
    }
    text += GlyphOf(value & 0xFF);
    if (text.size() >= limit) return std::nullopt;
  }
  return text;
}

int Renderer::NextTabStop(int col) const {
  if (!tab_stops_known_) return 0;
  for (int c = col + 1; c <= kCols; ++c) {
    if (tab_stops_[static_cast<std::size_t>(c)]) return c;
  }
  return 0;
}

void Renderer::SetTabStop(std::string& out) {
  if (!tab_stops_known_) {
    // The terminal's own stops are not known: all of them go first.
    out += kClearTabStops;
    tab_stops_.reset();
    tab_stops_known_ = true;
  }
  out += kSetTabStop;
  tab_stops_.set(static_cast<std::size_t>(cur_col_));
}

void Renderer::SetStyle(std::string& out, const CellStyle& s) {
  if (style_known_ && style_ == s) return;
  std::string full = SgrOf(s);
  if (style_known_) {
    // Only what changes, when that is shorter than starting from the defaults.
    std::string diff;
    const CellStyle& o = style_;
    if (o.bold != s.bold) diff += s.bold ? ";1" : ";22";
    if (o.underline != s.underline) diff += s.underline ? ";4" : ";24";
    if (o.blink != s.blink) diff += s.blink ? ";5" : ";25";
    if (o.reverse != s.reverse) diff += s.reverse ? ";7" : ";27";
    if (o.fg != s.fg) {
      diff += ';';
      AppendNumber(diff, s.fg < 0 ? 39 : s.fg < 8 ? 30 + s.fg : 90 + s.fg - 8);
    }
    if (o.bg != s.bg) {
      diff += ';';
      AppendNumber(diff, s.bg < 0 ? 49 : 40 + s.bg);
    }
    diff = "\x1b[" + diff.substr(1) + "m";
    if (diff.size() < full.size()) full = diff;
  }
  out += full;
  style_ = s;
  style_known_ = true;
}

void Renderer::SetCursorVisible(std::string& out, bool visible) {
  const int want = visible ? 1 : 0;
  if (cursor_visible_ == want) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_visible_ = want;
}

std::string Renderer::Notice(int cols, int rows) {
  std::string out = "\x1b[0m\x1b[2J";
  style_ = CellStyle{};
  style_known_ = true;
  cur_col_ = cur_row_ = 0;
  SetCursorVisible(out, false);
  // The notice in lines that fit the width: on one line when it fits, otherwise each clause on
  // lines of its own, broken between words only where a clause is wider than the terminal.
  const std::string notice = SmallTerminalNotice(cols, rows);
  const int width = cols < 1 ? 1 : cols;
  std::vector<std::string> clauses;
  if (static_cast<int>(notice.size()) <= width) {
    clauses.push_back(notice);
  } else {
    std::size_t from = 0;
    for (std::size_t at; (at = notice.find("; ", from)) != std::string::npos; from = at + 2) {
      clauses.push_back(notice.substr(from, at + 1 - from));
    }
    clauses.push_back(notice.substr(from));
  }
  std::vector<std::string> lines;
  for (const std::string& text : clauses) {
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(i, end - i);
      i = end + 1;
      while (static_cast<int>(word.size()) > width) {
        if (!line.empty()) lines.push_back(line), line.clear();
        lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
        word.erase(0, static_cast<std::size_t>(width));
      }
      if (line.empty()) {
        line = word;
      } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
        line += ' ' + word;
      } else {
        lines.push_back(line);
        line = word;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  const int shown = rows < static_cast<int>(lines.size()) ? (rows < 1 ? 1 : rows)
                                                          : static_cast<int>(lines.size());
  const int top = (rows - shown) / 2 + 1;
  for (int k = 0; k < shown; ++k) {
    const int len = static_cast<int>(lines[k].size());
    MoveTo(out, (width - len) / 2 + 1, top + k);
    out += lines[k];
    cur_col_ = 0;
  }
  return out;
}

std::string Renderer::Frame(std::span<const std::uint8_t> cells, const CursorState& cursor,
                            Adapter adapter, int term_cols, int term_rows) {
  std::string out;
  if (term_cols != term_cols_ || term_rows != term_rows_) {
    // A terminal may move the cursor, and set its tab stops anew, when it changes size.
    cur_col_ = cur_row_ = 0;
    tab_stops_known_ = false;
  }
  if (TerminalTooSmall(term_cols, term_rows)) {
    if (notice_shown_ && term_cols == term_cols_ && term_rows == term_rows_) return out;
    notice_shown_ = true;
    shown_valid_ = false;
    term_cols_ = term_cols;
    term_rows_ = term_rows;
    return Notice(term_cols, term_rows);
  }
  // The terminal's row t shows the screen's row t + offset.
  const int first_row = FirstShownRow(cells, cursor, term_rows);
  const int last_row = std::min(kRowsOnScreen, first_row + term_rows - 1);
  const int offset = first_row - 1;
  const bool full = !shown_valid_ || notice_shown_ || term_cols != term_cols_ ||
                    term_rows != term_rows_ || adapter != shown_adapter_ || first_row != first_row_;
  if (full) {
    out += "\x1b[0m\x1b[2J";
    style_ = CellStyle{};
    style_known_ = true;
    notice_shown_ = false;
    term_cols_ = term_cols;
    term_rows_ = term_rows;
    shown_adapter_ = adapter;
    first_row_ = first_row;
  }
  frame_cells_ = cells;
  frame_adapter_ = adapter;
  const std::bitset<kCols + 1> wanted = WantedTabStops(cells, adapter, first_row, last_row);
  for (int row = first_row; row <= last_row; ++row) {
    const int trow = row - offset;
    for (int col = 1; col <= kCols; ++col) {
      const std::uint16_t value = CellValue(cells, row, col, adapter);
      const auto ch = static_cast<std::uint8_t>(value & 0xFF);
      const CellStyle style = DrawStyle(value >> 8, adapter);
      const int index = (row - 1) * kCols + (col - 1);
      if (!full && shown_[index] == value) continue;
      if (full && ch == 0x20 && BlankLooksAlike(CellStyle{}, style)) {
        // The clear left a blank that looks so here already.
        shown_[index] = value;
        continue;
      }
      MoveTo(out, col, trow);
      if (wanted[static_cast<std::size_t>(col)] && !HasTabStop(col)) SetTabStop(out);
      // A blank goes in the style set when it looks the same there.
      if (!(ch == 0x20 && style_known_ && BlankLooksAlike(style_, style))) SetStyle(out, style);
      const std::string_view glyph = GlyphOf(ch);
      out += glyph;
      shown_[index] = value;
      if (features_.repeat && IsPrintableAscii(glyph)) {
        // The same cell further on, up to the last one of the run that needs drawing (those
        // between that already show it are drawn again, at no cost).
        int last = col;
        for (int next = col + 1; next <= kCols && CellValue(cells, row, next, adapter) == value;
             ++next) {
          if (full || shown_[index + (next - col)] != value) last = next;
        }
        const int count = last - col;
        if (count > 0) {
          const std::string rep = Csi(count, 'b');
          if (rep.size() < static_cast<std::size_t>(count) * glyph.size()) {
            out += rep;
            for (int k = 1; k <= count; ++k) shown_[index + k] = value;
            col = last;
          }
        }
      }
      // Past the last column the terminal's cursor position is not to be relied on.
      cur_col_ = col == kCols ? 0 : col + 1;
    }
  }
  shown_valid_ = true;
  const bool visible = cursor.visible && cursor.col >= 1 && cursor.col <= kCols &&
                       cursor.row >= first_row && cursor.row <= last_row;
  if (visible) MoveTo(out, cursor.col, cursor.row - offset);
  SetCursorVisible(out, visible);
  frame_cells_ = {};
  return out;
}

std::size_t UsualTabStops(int cols, std::span<char> out) {
  std::size_t size = 0;
  auto put = [&](std::string_view part) {
    if (size + part.size() > out.size()) return false;
    std::memcpy(out.data() + size, part.data(), part.size());
    size += part.size();
    return true;
  };
  // From column 1, where the first goes, eight columns on each time.
  if (!put("\r") || !put(kClearTabStops) || !put(kSetTabStop)) return 0;
  for (int col = 9; col <= cols && put("\x1b[8C") && put(kSetTabStop); col += 8) {
  }
  return size;
}

std::string RowsAsAnsiLines(std::span<const std::uint8_t> rows, Adapter adapter) {
  std::string out;
  for (std::size_t r = 0; r + kRowBytes <= rows.size(); r += kRowBytes) {
    int last = 0;
    for (int c = 1; c <= kCols; ++c) {
      const std::size_t at = r + static_cast<std::size_t>((c - 1) * 2);
      if (CellShowsSomething(rows[at], rows[at + 1], adapter)) last = c;
    }
    CellStyle current;
    bool styled = false;
    for (int c = 1; c <= last; ++c) {
      const std::size_t at = r + static_cast<std::size_t>((c - 1) * 2);
      const CellStyle s = LineStyle(rows[at + 1], adapter);
      const bool blank = StyleOf(rows[at + 1], adapter).invisible;
      if (!(s == current)) {
        out += SgrOf(s);
        current = s;
        styled = true;
      }
      out += blank ? std::string_view(" ") : GlyphOf(rows[at]);
    }
    if (styled) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

std::string RowsAsPlainLines(std::span<const std::uint8_t> rows, Adapter adapter) {
  std::string out;
  out.reserve(rows.size() / 2 + rows.size() / kRowBytes);
  for (std::size_t r = 0; r + kRowBytes <= rows.size(); r += kRowBytes) {
    std::size_t keep = out.size();  // the line ends after its last cell that shows something
    for (int c = 1; c <= kCols; ++c) {
      const std::size_t at = r + static_cast<std::size_t>((c - 1) * 2);
      if (CellShowsSomething(rows[at], rows[at + 1], adapter)) {
        out += GlyphOf(rows[at]);
        keep = out.size();
      } else {
        out += ' ';
      }
    }
    out.resize(keep);
    out += '\n';
  }
  return out;
}

int LastNonBlankRow(std::span<const std::uint8_t> rows, Adapter adapter) {
  int last = 0;
  int row = 0;
  for (std::size_t r = 0; r + kRowBytes <= rows.size(); r += kRowBytes) {
    ++row;
    for (std::size_t at = r; at < r + kRowBytes; at += 2) {
      if (CellShowsSomething(rows[at], rows[at + 1], adapter)) {
        last = row;
        break;
      }
    }
  }
  return last;
}

}  // namespace vrn::platform

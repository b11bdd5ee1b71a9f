#include "platform/render.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace vrn::platform {

namespace {

constexpr int kCols = 80;
constexpr int kRowsOnScreen = 25;
constexpr std::size_t kRowBytes = 160;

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

// A character shows nothing: a blank, NUL, or the no-break space FFh.
bool IsBlankChar(std::uint8_t ch) {
  return ch == 0x20 || ch == 0x00 || ch == 0xFF;
}

bool CellShowsSomething(std::uint8_t ch, std::uint8_t attr, Adapter adapter) {
  return !IsBlankChar(ch) && !StyleOf(attr, adapter).invisible;
}

// The style a cell is drawn with (an invisible cell as a default blank).
CellStyle DrawStyle(std::uint8_t attr, Adapter adapter) {
  CellStyle s = StyleOf(attr, adapter);
  if (s.invisible) return CellStyle{};
  return s;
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
  static const std::array<std::string, 256> kTable = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(b));
      // Never send a control character to the terminal.
      if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
        t[b] = " ";
      } else {
        AppendUtf8(t[b], cp);
      }
    }
    return t;
  }();
  return kTable[ch];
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
    const bool line = ch >= 0xB0 && ch <= 0xDF;
    if (!line && CellShowsSomething(ch, cells[at + 1], Adapter::kColour)) return 2;
  }
  return 1;
}

std::string SmallTerminalNotice(int cols, int rows) {
  return "Varnel needs a terminal of at least " + std::to_string(kMinTerminalCols) + " x " +
         std::to_string(kMinTerminalRows) + "; this one is " + std::to_string(cols) + " x " +
         std::to_string(rows) + ".";
}

Renderer::Renderer(bool repeat) : repeat_(repeat) {}

void Renderer::Invalidate() {
  shown_valid_ = false;
  style_known_ = false;
  cur_col_ = cur_row_ = 0;
  cursor_visible_ = -1;
}

void Renderer::MoveTo(std::string& out, int col, int row) {
  if (cur_col_ == col && cur_row_ == row) return;
  out += MoveSequence(col, row);
  cur_col_ = col;
  cur_row_ = row;
}

std::string Renderer::MoveSequence(int col, int row) const {
  std::string cup = "\x1b[";
  if (row != 1 || col != 1) {
    AppendNumber(cup, row);
    cup += ';';
    AppendNumber(cup, col);
  }
  cup += 'H';
  if (cur_row_ == row && cur_col_ > 0 && col > cur_col_) {
    std::string cuf = "\x1b[";
    if (col - cur_col_ > 1) AppendNumber(cuf, col - cur_col_);
    cuf += 'C';
    if (cuf.size() < cup.size()) cup = cuf;
  }
  if (repeat_ && cur_row_ > 0 && row >= cur_row_ && row - cur_row_ <= 4) {
    // Carriage return and line feeds need no known column (nor does the line feed scroll: the
    // row it goes to is on the terminal).
    const std::string down(static_cast<std::size_t>(row - cur_row_), '\n');
    std::string rest;
    if (col > 1) {
      rest = "\x1b[";
      if (col > 2) AppendNumber(rest, col - 1);
      rest += 'C';
    }
    if (1 + down.size() + rest.size() < cup.size()) cup = "\r" + down + rest;
    if (cur_col_ == col && down.size() < cup.size()) cup = down;
  }
  return cup;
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
  for (int row = first_row; row <= last_row; ++row) {
    const int trow = row - offset;
    for (int col = 1; col <= kCols; ++col) {
      const std::size_t at = static_cast<std::size_t>((row - 1) * kRowBytes + (col - 1) * 2);
      std::uint8_t ch = cells[at];
      std::uint8_t attr = cells[at + 1];
      // Cells that look alike are kept alike, so that a change between them costs nothing.
      if (ch == 0x00) ch = 0x20;
      if (adapter == Adapter::kMonochrome && StyleOf(attr, adapter).invisible) {
        ch = 0x20;
        attr = 0x07;
      }
      const auto value = static_cast<std::uint16_t>(ch | (attr << 8));
      const int index = (row - 1) * kCols + (col - 1);
      if (!full && shown_[index] == value) continue;
      if (full && ch == 0x20 && DrawStyle(attr, adapter) == CellStyle{}) {
        // The clear left a default blank here already.
        shown_[index] = value;
        continue;
      }
      if (repeat_ && style_known_ && cur_row_ == trow && cur_col_ > 0 && col > cur_col_) {
        std::string fill;
        bool same_style = true;
        for (int c = cur_col_; c < col && same_style; ++c) {
          const std::size_t gap = static_cast<std::size_t>((row - 1) * kRowBytes + (c - 1) * 2);
          std::uint8_t gap_ch = cells[gap];
          const std::uint8_t gap_attr = cells[gap + 1];
          if (gap_ch == 0x00 || StyleOf(gap_attr, adapter).invisible) gap_ch = 0x20;
          same_style = DrawStyle(gap_attr, adapter) == style_;
          fill += GlyphOf(gap_ch);
        }
        if (same_style && fill.size() < MoveSequence(col, trow).size()) {
          out += fill;
          cur_col_ = col;
        }
      }
      MoveTo(out, col, trow);
      SetStyle(out, DrawStyle(attr, adapter));
      const std::string_view glyph = GlyphOf(ch);
      out += glyph;
      shown_[index] = value;
      if (repeat_) {
        // The same cell further on, up to the last one of the run that needs drawing (those
        // between that already show it are drawn again, at no cost).
        auto same = [&](int c) {
          const std::size_t other = static_cast<std::size_t>((row - 1) * kRowBytes + (c - 1) * 2);
          return cells[other] == cells[at] && cells[other + 1] == cells[at + 1];
        };
        int last = col;
        for (int next = col + 1; next <= kCols && same(next); ++next) {
          if (full || shown_[index + (next - col)] != value) last = next;
        }
        const int count = last - col;
        if (count > 0) {
          std::string rep = "\x1b[";
          AppendNumber(rep, count);
          rep += 'b';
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
  return out;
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
  for (std::size_t r = 0; r + kRowBytes <= rows.size(); r += kRowBytes) {
    std::string line;
    std::size_t keep = 0;
    for (int c = 1; c <= kCols; ++c) {
      const std::size_t at = r + static_cast<std::size_t>((c - 1) * 2);
      if (CellShowsSomething(rows[at], rows[at + 1], adapter)) {
        line += GlyphOf(rows[at]);
        keep = line.size();
      } else {
        line += ' ';
      }
    }
    line.resize(keep);
    out += line;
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

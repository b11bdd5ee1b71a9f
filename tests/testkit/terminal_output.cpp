/*
 * Plays a terminal for tests: Feed takes output bytes and turns them into a grid of styled cells,
 * a cursor and tab stops. It splits the bytes into characters for Graphic, control bytes, and CSI
 * sequences, which go to Csi and, for styles, on to Sgr. Sequences it does not know and steps that
 * terminals may treat differently are noted in errors_ instead of stopping the feed, so a test can
 * look at both the picture and the complaints. x_ and y_ count from 0, while At and the rows in
 * error texts count from 1.
 */
#include "testkit/terminal_output.h"

#include <algorithm>

namespace vrn::testkit {

// Drops CSI sequences up to their final byte (0x40 to 0x7E), other escapes as two bytes, and the
// remaining control bytes, line ends included, so rows run together: ESC [1;31m followed by AB, CR
// and LF gives "AB". An unfinished CSI swallows the rest.
std::string WithoutEscapes(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    if (out[i] == '\x1b') {
      ++i;
      continue;
    }
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be dropped here.
    if (static_cast<unsigned char>(out[i]) < 0x20) continue;
    text += out[i];
  }
  return text;
}

// On a blank cell the text colour, bold and blink cannot be seen, so only the background has to
// agree. Reverse would show the text colour as background and underline would draw a line in it,
// so with either one the styles must be equal.
bool LooksAlike(const platform::CellStyle& shown, const platform::CellStyle& want, bool blank) {
  if (shown == want) return true;
  if (!blank || shown.reverse || want.reverse || shown.underline || want.underline) return false;
  return shown.bg == want.bg;
}

TerminalScreen::TerminalScreen(int cols, int rows, platform::TerminalFeatures features)
    : cols_(cols),
      rows_(rows),
      features_(features),
      cells_(static_cast<std::size_t>(cols * rows)),
      tabs_(static_cast<std::size_t>(cols)) {
  // A terminal's usual stops: every eighth column from the first.
  for (int c = 0; c < cols; c += 8) tabs_[static_cast<std::size_t>(c)] = true;
}

const TerminalScreen::Cell& TerminalScreen::At(int col, int row) const {
  return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

// Once the last column has been written, terminals differ on where the cursor stands, so a step
// that depends on the column is noted as an error but still carried out. A carriage return or an
// absolute column makes the position known again.
void TerminalScreen::NeedsColumn(const char* what) {
  if (column_unknown_) {
    errors_.push_back(std::string(what) + " after the last column, at row " +
                      std::to_string(y_ + 1));
  }
}

void TerminalScreen::Graphic(const std::string& glyph) {
  NeedsColumn("a character");
  cells_[static_cast<std::size_t>(y_ * cols_ + x_)] = Cell{glyph, style_};
  last_graphic_ = glyph;
  // As with automatic wrap off (as the program runs): the last column is written over again.
  if (x_ == cols_ - 1) {
    column_unknown_ = true;
  } else {
    ++x_;
  }
}

// Keeps the column. On the last row the scroll is an error, yet it is done, so that later output
// lands where a terminal would show it.
void TerminalScreen::LineFeed() {
  if (y_ < rows_ - 1) {
    ++y_;
    return;
  }
  errors_.push_back("a line feed on the last row scrolled the screen");
  std::rotate(cells_.begin(), cells_.begin() + cols_, cells_.end());
  std::fill(cells_.end() - cols_, cells_.end(), Cell{});
}

void TerminalScreen::Feed(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool after_graphic = !last_graphic_.empty();
    // A repeat needs the character directly before it, so everything but a CSI forgets it here.
    // For a CSI the final byte decides later: b still uses the character, any other forgets it.
    if (b != 0x1b || i + 1 >= bytes.size() || bytes[i + 1] != '[') last_graphic_.clear();
    if (b == 0x1b) {
      if (i + 1 >= bytes.size()) {
        errors_.push_back("ESC at the end");
        break;
      }
      if (bytes[i + 1] == 'H') {
        tabs_[static_cast<std::size_t>(x_)] = true;
        NeedsColumn("a tab stop");
        i += 2;
        continue;
      }
      if (bytes[i + 1] != '[') {
        errors_.push_back("unknown ESC " + bytes.substr(i + 1, 1));
        i += 2;
        continue;
      }
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end >= bytes.size()) {
        errors_.push_back("unfinished CSI");
        break;
      }
      // For ESC [1;31m starting at i = 0, end is 6 and the parameters are the 4 bytes "1;31".
      const std::string params = bytes.substr(i + 2, end - i - 2);
      const char final = bytes[end];
      i = end + 1;
      if (final == 'b') {
        if (!features_.repeat) errors_.push_back("a repeat on a terminal without it");
        if (!after_graphic) errors_.push_back("a repeat after no character");
        const std::string glyph = last_graphic_;
        if (glyph.size() != 1 || glyph[0] < 0x20 || glyph[0] > 0x7E) {
          errors_.push_back("a repeat of '" + glyph + "', not printable ASCII");
        }
        const int n = params.empty() ? 1 : std::stoi(params);
        for (int k = 0; k < n && !glyph.empty(); ++k) Graphic(glyph);
        continue;
      }
      last_graphic_.clear();
      Csi(params, final);
      continue;
    }
    if (b < 0x20) {
      switch (b) {
        case '\r':
          x_ = 0;
          ColumnKnown();
          break;
        case '\n':
          LineFeed();
          break;
        case '\b':
          NeedsColumn("a backspace");
          if (x_ > 0) --x_;
          break;
        case '\t':
          NeedsColumn("a tab");
          // Moves at least one column, then on to the next stop, or to the last column if there is
          // none: with the usual stops, x_ 3 goes to 8 and 8 to 16.
          while (x_ < cols_ - 1) {
            ++x_;
            if (tabs_[static_cast<std::size_t>(x_)]) break;
          }
          break;
        default:
          errors_.push_back("control byte " + std::to_string(b));
      }
      ++i;
      continue;
    }
    // The lead byte gives the length of the UTF-8 character, so é (C3 A9) fills one cell, not two;
    // the limit keeps a character cut off at the end within the bytes.
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    len = std::min(len, bytes.size() - i);
    Graphic(bytes.substr(i, len));
    i += len;
  }
}

void TerminalScreen::Csi(const std::string& params, char final) {
  // Private modes are handled before the split, since std::stoi would throw on the "?".
  if (!params.empty() && params[0] == '?') {
    if (params == "?25" && (final == 'h' || final == 'l')) {
      cursor_visible_ = final == 'h';
    } else if ((params == "?1049" || params == "?7") && (final == 'h' || final == 'l')) {
      // The alternate screen and automatic wrap, as the terminal backend sets them: this
      // terminal has one screen and never wraps.
    } else {
      errors_.push_back("unknown CSI " + params + final);
    }
    return;
  }
  // Empty parameters give a single 0, so p[0] is there for the cases below. "12;40" gives 12 and
  // 40, which H turns into y_ 11 and x_ 39.
  std::vector<int> p;
  std::size_t from = 0;
  for (;;) {
    const std::size_t semi = params.find(';', from);
    const std::string part = params.substr(from, semi - from);
    p.push_back(part.empty() ? 0 : std::stoi(part));
    if (semi == std::string::npos) break;
    from = semi + 1;
  }
  const int n = std::max(1, p[0]);  // a count left out or 0 is 1
  switch (final) {
    case 'H':
      y_ = std::clamp(n, 1, rows_) - 1;
      x_ = std::clamp(p.size() > 1 ? std::max(1, p[1]) : 1, 1, cols_) - 1;
      ColumnKnown();
      break;
    case 'A':
      y_ = std::max(0, y_ - n);
      break;
    case 'B':
      y_ = std::min(rows_ - 1, y_ + n);
      break;
    case 'C':
      NeedsColumn("CUF");
      x_ = std::min(cols_ - 1, x_ + n);
      break;
    case 'D':
      NeedsColumn("CUB");
      x_ = std::max(0, x_ - n);
      break;
    case 'G':
      if (!features_.move_to_column) errors_.push_back("CHA on a terminal without it");
      x_ = std::clamp(n, 1, cols_) - 1;
      ColumnKnown();
      break;
    case 'J':
      if (p[0] != 2) errors_.push_back("ED other than 2");
      // Erased cells take the current background but the default text colour; the cursor stays
      // where it is.
      std::fill(cells_.begin(), cells_.end(), Cell{" ", platform::CellStyle{-1, style_.bg}});
      break;
    case 'g':
      if (p[0] == 3) {
        std::fill(tabs_.begin(), tabs_.end(), false);
      } else {
        errors_.push_back("TBC other than 3");
      }
      break;
    case 'm':
      Sgr(p);
      break;
    default:
      errors_.push_back(std::string("unknown CSI ") + params + final);
  }
}

// Takes the numbers one by one on top of the current style: 1;33;44 gives bold, colour 3 on 4. The
// bright range lands on 8 to 15, so 94 is 12, and -1 stands for the terminal's default colour.
void TerminalScreen::Sgr(const std::vector<int>& params) {
  for (int v : params) {
    if (v == 0) {
      style_ = platform::CellStyle{};
    } else if (v == 1) {
      style_.bold = true;
    } else if (v == 4) {
      style_.underline = true;
    } else if (v == 5) {
      style_.blink = true;
    } else if (v == 7) {
      style_.reverse = true;
    } else if (v == 22) {
      style_.bold = false;
    } else if (v == 24) {
      style_.underline = false;
    } else if (v == 25) {
      style_.blink = false;
    } else if (v == 27) {
      style_.reverse = false;
    } else if (v >= 30 && v <= 37) {
      style_.fg = v - 30;
    } else if (v == 39) {
      style_.fg = -1;
    } else if (v >= 40 && v <= 47) {
      style_.bg = v - 40;
    } else if (v == 49) {
      style_.bg = -1;
    } else if (v >= 90 && v <= 97) {
      style_.fg = v - 90 + 8;
    } else {
      errors_.push_back("unknown SGR " + std::to_string(v));
    }
  }
}

}  // namespace vrn::testkit

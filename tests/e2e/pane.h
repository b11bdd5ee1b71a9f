// A pane captured with the escape sequences of its colours, read back as cells: the glyph, the
// foreground and background colours and the attributes of each.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace vrn::e2e {

// One cell of a pane captured with its escape sequences.
struct Cell {
  std::string glyph;  // UTF-8
  int fg = 39;        // SGR 30..37, 90..97, 39 the default
  int bg = 49;        // SGR 40..47, 49 the default
  bool blink = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

// Where a text stands in a pane (col 0: nowhere).
struct PanePosition {
  int col = 0;
  int row = 0;
};

// The pane as rows of cells (from 1), following the SGR sequences of the capture.
class Pane {
 public:
  explicit Pane(const std::string& coloured) {
    Cell style;
    std::vector<Cell> row;
    for (std::size_t i = 0; i < coloured.size();) {
      const unsigned char c = static_cast<unsigned char>(coloured[i]);
      if (c == '\n') {
        rows_.push_back(row);
        row.clear();
        ++i;
      } else if (c == 0x1B && i + 1 < coloured.size() && coloured[i + 1] == '[') {
        const std::size_t end = coloured.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
        if (end == std::string::npos) break;
        if (coloured[end] == 'm') Apply(coloured.substr(i + 2, end - i - 2), style);
        i = end + 1;
      } else {
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        Cell cell = style;
        cell.glyph = coloured.substr(i, len);
        row.push_back(cell);
        i += len;
      }
    }
    if (!row.empty()) rows_.push_back(row);
  }

  int Rows() const { return static_cast<int>(rows_.size()); }

  // The first place where the glyphs of a row spell the text.
  PanePosition Find(const std::string& text) const {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      std::string line;
      std::vector<std::size_t> starts;  // the byte of line where each cell starts
      for (const Cell& cell : rows_[r]) {
        starts.push_back(line.size());
        line += cell.glyph;
      }
      const std::size_t at = line.find(text);
      if (at == std::string::npos) continue;
      for (std::size_t c = 0; c < starts.size(); ++c) {
        if (starts[c] == at) return {static_cast<int>(c) + 1, static_cast<int>(r) + 1};
      }
    }
    return {};
  }

  Cell At(int col, int row) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) return Cell{};
    const std::vector<Cell>& r = rows_[static_cast<std::size_t>(row - 1)];
    if (col < 1 || col > static_cast<int>(r.size())) return Cell{};
    return r[static_cast<std::size_t>(col - 1)];
  }

 private:
  static void Apply(const std::string& params, Cell& style) {
    std::stringstream in(params);
    std::vector<int> numbers;
    for (std::string p; std::getline(in, p, ';');) numbers.push_back(p.empty() ? 0 : std::stoi(p));
    if (numbers.empty()) numbers.push_back(0);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      const int n = numbers[k];
      if (n == 0) style = Cell{};
      if (n == 1) style.bold = true;
      if (n == 22) style.bold = false;
      if (n == 4) style.underline = true;
      if (n == 24) style.underline = false;
      if (n == 5) style.blink = true;
      if (n == 25) style.blink = false;
      if (n == 7) style.reverse = true;
      if (n == 27) style.reverse = false;
      if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97) || n == 39) style.fg = n;
      if ((n >= 40 && n <= 47) || n == 49) style.bg = n;
      if (n == 38 || n == 48) k += 2;  // 256-colour forms: skip their arguments
    }
  }

  std::vector<std::vector<Cell>> rows_;
};

}  // namespace vrn::e2e

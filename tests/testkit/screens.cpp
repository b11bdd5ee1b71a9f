/*
 * Reads text out of a copied screen image. Text, Row and Screen build on Bytes, which gathers the
 * code page 437 characters of one row, and convert the result to UTF-8. Find converts the wanted
 * text the other way instead, so that one byte is one column and the index found plus 1 is the
 * column.
 */
#include "testkit/screens.h"

#include <utility>

#include "platform/cp437.h"

namespace vrn::testkit {

std::string ScreenShot::Bytes(int col, int row, int length) const {
  std::string out;
  // A length beyond the right edge is cut there: 10 characters from column 75 give 6.
  for (int c = col; c < col + length && c <= platform::kColumns; ++c) {
    out.push_back(static_cast<char>(Char(c, row)));
  }
  return out;
}

std::string ScreenShot::Text(int col, int row, int length) const {
  return platform::Cp437ToUtf8(Bytes(col, row, length));
}

std::string ScreenShot::Row(int row) const {
  return Text(1, row, platform::kColumns);
}

std::string ScreenShot::Screen() const {
  std::string out;
  for (int r = 1; r <= platform::kRows; ++r) {
    std::string row = Row(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row;
    if (r < platform::kRows) out += '\n';
  }
  return out;
}

int ScreenShot::Find(int row, std::string_view utf8_text) const {
  const std::size_t at = Bytes(1, row, platform::kColumns).find(platform::Utf8ToCp437(utf8_text));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool ScreenShot::Shows(std::string_view utf8_text) const {
  for (int r = 1; r <= platform::kRows; ++r) {
    if (Row(r).find(utf8_text) != std::string::npos) return true;
  }
  return false;
}

void KeepScreen(std::vector<std::string>& screens, std::string screen) {
  // Compared with the last one alone, so A, A, B, A is kept as A, B, A.
  if (screens.empty() || screens.back() != screen) screens.push_back(std::move(screen));
}

bool AnyShows(const std::vector<std::string>& screens, std::string_view text) {
  for (const std::string& s : screens) {
    if (s.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace vrn::testkit

#include "platform/render.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "testkit/terminal_output.h"

namespace vrn::platform {
namespace {

// An 80 x 25 screen of blanks in light grey on black.
struct Screen {
  std::array<std::uint8_t, 4000> bytes{};
  Screen() {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
  }
  void Put(int col, int row, std::uint8_t ch, std::uint8_t attr = 0x07) {
    const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2);
    bytes[at] = ch;
    bytes[at + 1] = attr;
  }
  std::span<const std::uint8_t> cells() const { return bytes; }
};

const CursorState kHidden{1, 1, false};

using testkit::LooksAlike;
using testkit::WithoutEscapes;

// What the terminal shows, cell by cell, against the screen the renderer was given: each cell's
// glyph in the style it is drawn with (a blank as it looks), the cursor where it is, no sequence
// out of place.
void ExpectShows(const testkit::TerminalScreen& term, const Screen& screen, Adapter adapter,
                 const CursorState& cursor, int term_rows) {
  ASSERT_TRUE(term.Errors().empty()) << term.Errors().front();
  const int first = FirstShownRow(screen.cells(), cursor, term_rows);
  int wrong = 0;
  for (int row = first; row <= 25 && row - first < term_rows; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2);
      const std::uint8_t attr = screen.bytes[at + 1];
      const CellStyle style = StyleOf(attr, adapter);
      const std::string glyph(GlyphOf(style.invisible ? ' ' : screen.bytes[at]));
      const testkit::TerminalScreen::Cell& shown = term.At(col, row - first + 1);
      const CellStyle want = style.invisible ? CellStyle{} : style;
      if ((shown.glyph != glyph || !LooksAlike(shown.style, want, glyph == " ")) && ++wrong <= 3) {
        ADD_FAILURE() << "column " << col << ", row " << row << ": shows '" << shown.glyph
                      << "' for '" << glyph << "'"
                      << (shown.glyph == glyph ? ", in another style" : "");
      }
    }
  }
  if (cursor.visible && cursor.col >= 1 && cursor.col <= 80 && cursor.row >= first &&
      cursor.row - first < term_rows) {
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.CursorCol(), cursor.col);
    EXPECT_EQ(term.CursorRow(), cursor.row - first + 1);
  } else {
    EXPECT_FALSE(term.CursorVisible());
  }
}

// Terminals with the repeat sequence (xterm), without it (tmux, screen), and without the move to
// a column by its number either (a VT100).
constexpr TerminalFeatures kRepeats{.repeat = true, .move_to_column = true};
constexpr TerminalFeatures kNoRepeats{.repeat = false, .move_to_column = true};
constexpr TerminalFeatures kVt100{.repeat = false, .move_to_column = false};

// A renderer and the terminal it draws on.
struct Drawn {
  explicit Drawn(TerminalFeatures features, int row_count = 25)
      : renderer(features), term(80, row_count, features), rows(row_count) {}
  std::string Frame(const Screen& screen, const CursorState& cursor = kHidden,
                    Adapter adapter = Adapter::kColour) {
    std::string out = renderer.Frame(screen.cells(), cursor, adapter, 80, rows);
    term.Feed(out);
    ExpectShows(term, screen, adapter, cursor, rows);
    return out;
  }
  Renderer renderer;
  testkit::TerminalScreen term;
  int rows;
};

class RendererTest : public ::testing::Test {
 protected:
  // Draws the screen once in full, as at the start.
  void SetUp() override { Frame(); }
  // A frame on a terminal of 80 x 25 (checked against what it shows), or of another size.
  std::string Frame(CursorState cursor = kHidden, int cols = 80, int rows = 25) {
    if (cols == 80 && rows == 25) return drawn.Frame(screen, cursor);
    return drawn.renderer.Frame(screen.cells(), cursor, Adapter::kColour, cols, rows);
  }
  Screen screen;
  Drawn drawn{kNoRepeats};
};

TEST_F(RendererTest, OneChangedCellSendsOnlyThatCell) {
  EXPECT_EQ(Frame(), "");
  screen.Put(10, 5, 'X', 0x1F);
  EXPECT_EQ(Frame(), "\x1b[5;10H\x1b[97;44mX");
  // The next cell to the right in the same colours: neither a move nor an SGR.
  screen.Put(11, 5, 'Y', 0x1F);
  EXPECT_EQ(Frame(), "Y");
  // Back in the first colours, further along the row: a short move right.
  screen.Put(20, 5, 'Z', 0x07);
  EXPECT_EQ(Frame(), "\x1b[8C\x1b[37;40mZ");
  EXPECT_EQ(Frame(), "");
}

TEST_F(RendererTest, TypingAtTheCursorNeedsNoMove) {
  EXPECT_EQ(Frame({5, 3, true}), "\x1b[3;5H\x1b[?25h");
  screen.Put(5, 3, 'a');
  // The terminal's cursor ends right after the character, where the PC's cursor now is.
  EXPECT_EQ(Frame({6, 3, true}), "a");
}

TEST_F(RendererTest, CursorHidingAndShowing) {
  EXPECT_EQ(Frame({1, 25, true}), "\r\x1b[?25h");
  EXPECT_EQ(Frame({1, 25, true}), "");
  EXPECT_EQ(Frame({1, 25, false}), "\x1b[?25l");
  EXPECT_EQ(Frame({1, 24, false}), "");  // a hidden cursor is not followed
  EXPECT_EQ(Frame({1, 24, true}), "\x1b[A\x1b[?25h");
  // A cursor outside the screen cannot be shown.
  EXPECT_EQ(Frame({81, 24, true}), "\x1b[?25l");
}

TEST_F(RendererTest, CodePage437CellsAreDrawnAsTheirGlyphs) {
  struct Case {
    std::uint8_t ch;
    const char* glyph;
  };
  const Case cases[] = {{0xC9, "╔"}, {0xCD, "═"}, {0xB3, "│"}, {0xB0, "░"},
                        {0xB2, "▓"}, {0xDB, "█"}, {0x01, "☺"}, {0x0D, "♪"},
                        {0x1B, "←"}, {0x7F, "⌂"}, {0x00, " "}, {0x82, "é"}};
  for (const Case& c : cases) {
    screen.Put(1, 1, 'A');
    Frame();
    screen.Put(1, 1, c.ch);
    EXPECT_EQ(Frame(), std::string("\r") + c.glyph) << int(c.ch);
  }
}

TEST_F(RendererTest, NoControlByteReachesTheTerminal) {
  for (int b = 0; b < 256; ++b) screen.Put(b % 80 + 1, b / 80 + 1, static_cast<std::uint8_t>(b));
  drawn.renderer.Invalidate();
  const std::string text = WithoutEscapes(Frame());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_FALSE(u < 0x20 || u == 0x7F) << int(u);
  }
}

TEST_F(RendererTest, FullRedrawOnDemand) {
  screen.Put(80, 25, '#', 0x4E);
  Frame();
  drawn.renderer.Invalidate();
  const std::string out = Frame();
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(WithoutEscapes(out).size(), 2000u);  // every cell again
  EXPECT_NE(out.find("\x1b[93;41m#"), std::string::npos);
}

TEST_F(RendererTest, SmallTerminalGetsANoticeUntilItGrows) {
  const std::string notice = Frame(kHidden, 79, 25);
  EXPECT_NE(notice.find("Varnel needs a terminal of at least 80 x 24; this one is 79 x 25."),
            std::string::npos);
  EXPECT_NE(notice.find("\x1b[2J"), std::string::npos);
  // Nothing new to say while the size stays, whatever the program draws meanwhile.
  screen.Put(1, 1, 'Q');
  EXPECT_EQ(Frame(kHidden, 79, 25), "");
  // Narrow: the notice is broken into centred lines that fit.
  testkit::TerminalScreen narrow(30, 10);
  narrow.Feed(Frame(kHidden, 30, 10));
  EXPECT_TRUE(narrow.Errors().empty());
  std::string joined;
  for (int row = 1; row <= 10; ++row) {
    std::string line;
    for (int col = 1; col <= 30; ++col) line += narrow.At(col, row).glyph;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(' ');
    EXPECT_EQ(first, (30 - (last + 1 - first)) / 2) << line;
    joined += (joined.empty() ? "" : " ") + line.substr(first, last + 1 - first);
  }
  EXPECT_EQ(joined, SmallTerminalNotice(30, 10));
  // Too narrow for one line: each clause on a line of its own, not broken in mid-sentence.
  const std::string sixty = WithoutEscapes(Frame(kHidden, 60, 20));
  EXPECT_EQ(sixty, "Varnel needs a terminal of at least 80 x 24;this one is 60 x 20.");
  EXPECT_EQ(Frame(kHidden, 80, 23).find("80 x 23") != std::string::npos, true);
  // Grown large enough: the screen again, in full, at the top left.
  const std::string back = Frame(kHidden, 100, 30);
  EXPECT_EQ(back.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(back.find("\x1b[H"), back.find("\x1b[2J") + 4);
  EXPECT_EQ(WithoutEscapes(back)[0], 'Q');
}

TEST(FirstShownRow, TwentyFourRowsLeaveOutTheRowThatIsNotNeeded) {
  // The bottom edge of a box, as under the Event section's key bar.
  const std::string box_edge = "\xC8" + std::string(78, '\xCD') + "\xBC";
  struct Case {
    const char* name;
    std::string last_row;  // what row 25 holds
    CursorState cursor;
    int rows;
    int first;
  };
  const std::vector<Case> cases = {
      {"a blank last row", "", kHidden, 24, 1},
      {"the bottom edge of a box", box_edge, kHidden, 24, 1},
      {"text on the last row", " Press any key to continue ...", kHidden, 24, 2},
      {"the cursor on the last row", "", CursorState{1, 25, true}, 24, 2},
      {"the cursor on the first row", "Text", CursorState{5, 1, true}, 24, 1},
      {"a hidden cursor on the last row", box_edge, CursorState{1, 25, false}, 24, 1},
      {"text and the cursor in the middle", "Text", CursorState{5, 12, true}, 24, 2},
      {"a full-size terminal", "Text", CursorState{1, 25, true}, 25, 1},
      {"a taller terminal", "Text", kHidden, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.Put(1, 1, 'T');
    for (std::size_t i = 0; i < c.last_row.size(); ++i) {
      screen.Put(static_cast<int>(i) + 1, 25, static_cast<std::uint8_t>(c.last_row[i]));
    }
    EXPECT_EQ(FirstShownRow(screen.cells(), c.cursor, c.rows), c.first);
  }
}

TEST(Renderer, TwentyFourRowsShowTheScreenFromItsFirstShownRow) {
  Screen screen;
  screen.Put(1, 1, 'T');
  screen.Put(1, 24, 'Y');
  Drawn drawn(kNoRepeats, 24);
  // The last row blank: rows 1..24 on the terminal's rows 1..24.
  drawn.Frame(screen, CursorState{3, 24, true});
  EXPECT_EQ(drawn.term.At(1, 24).glyph, "Y");
  // A line on row 25 and the cursor after it: rows 2..25, one up; the whole screen again.
  screen.Put(1, 25, 'Z');
  const std::string out = drawn.Frame(screen, CursorState{2, 25, true});
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(drawn.term.At(1, 23).glyph, "Y");
  EXPECT_EQ(drawn.term.At(1, 24).glyph, "Z");
}

TEST(CellStyle, ColourAttributes) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x00, "\x1b[0;30;40m"},   {0x01, "\x1b[0;34;40m"},
      {0x02, "\x1b[0;32;40m"},   {0x03, "\x1b[0;36;40m"},   {0x04, "\x1b[0;31;40m"},
      {0x05, "\x1b[0;35;40m"},   {0x06, "\x1b[0;33;40m"},   {0x08, "\x1b[0;90;40m"},
      {0x09, "\x1b[0;94;40m"},   {0x0C, "\x1b[0;91;40m"},   {0x0E, "\x1b[0;93;40m"},
      {0x0F, "\x1b[0;97;40m"},   {0x1F, "\x1b[0;97;44m"},   {0x4E, "\x1b[0;93;41m"},
      {0x30, "\x1b[0;30;46m"},   {0x60, "\x1b[0;30;43m"},   {0x70, "\x1b[0;30;47m"},
      {0x8F, "\x1b[0;5;97;40m"}, {0xF0, "\x1b[0;5;30;47m"}, {0x9E, "\x1b[0;5;93;44m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrOf(StyleOf(c.attr, Adapter::kColour)), c.sgr) << int(c.attr);
  }
}

TEST(CellStyle, MonochromeAttributes) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;  // nullptr: the cell shows nothing
  };
  const Case cases[] = {
      {0x07, "\x1b[0m"},     {0x0F, "\x1b[0;1m"}, {0x70, "\x1b[0;7m"},   {0x78, "\x1b[0;7m"},
      {0xF0, "\x1b[0;5;7m"}, {0x01, "\x1b[0;4m"}, {0x09, "\x1b[0;1;4m"}, {0x87, "\x1b[0;5m"},
      {0x8F, "\x1b[0;1;5m"}, {0x1F, "\x1b[0;1m"}, {0x11, "\x1b[0m"},     {0x71, "\x1b[0m"},
      {0x00, nullptr},       {0x08, nullptr},     {0x80, nullptr},       {0x88, nullptr},
  };
  for (const Case& c : cases) {
    const CellStyle s = StyleOf(c.attr, Adapter::kMonochrome);
    if (c.sgr == nullptr) {
      EXPECT_TRUE(s.invisible) << int(c.attr);
    } else {
      EXPECT_FALSE(s.invisible) << int(c.attr);
      EXPECT_EQ(SgrOf(s), c.sgr) << int(c.attr);
    }
  }
}

TEST(Renderer, MonochromeInvisibleCellIsDrawnBlank) {
  Screen screen;
  Renderer renderer;
  renderer.Frame(screen.cells(), kHidden, Adapter::kMonochrome, 80, 25);
  screen.Put(3, 2, 'S', 0x70);
  EXPECT_EQ(renderer.Frame(screen.cells(), kHidden, Adapter::kMonochrome, 80, 25),
            "\x1b[2;3H\x1b[7mS");
  screen.Put(3, 2, 'S', 0x00);  // hidden text: the cell turns blank
  EXPECT_EQ(renderer.Frame(screen.cells(), kHidden, Adapter::kMonochrome, 80, 25), "\b\x1b[0m ");
}

TEST(Lines, RowsAsTextLines) {
  Screen screen;
  const char* text = "Hi \xC4\xC4";
  for (int i = 0; text[i]; ++i) screen.Put(i + 1, 1, static_cast<std::uint8_t>(text[i]), 0x0E);
  screen.Put(1, 3, 'x', 0x1F);
  screen.Put(2, 3, 'y', 0x07);
  screen.Put(40, 4, 'q', 0x00);  // black on black: shows nothing on a monochrome screen
  const auto rows = screen.cells().first(4 * 160);
  EXPECT_EQ(RowsAsPlainLines(rows, Adapter::kColour),
            "Hi ──\n\nxy\n" + std::string(39, ' ') + "q\n");
  EXPECT_EQ(RowsAsPlainLines(rows, Adapter::kMonochrome), "Hi ──\n\nxy\n\n");
  // Black stays the terminal's own background; light grey on black its own text colour.
  EXPECT_EQ(RowsAsAnsiLines(rows.first(3 * 160), Adapter::kColour),
            "\x1b[0;93mHi ──\x1b[0m\n\n\x1b[0;97;44mx\x1b[0my\x1b[0m\n");
  EXPECT_EQ(LastNonBlankRow(rows, Adapter::kColour), 4);
  EXPECT_EQ(LastNonBlankRow(rows, Adapter::kMonochrome), 3);
  EXPECT_EQ(LastNonBlankRow(Screen().cells(), Adapter::kColour), 0);
}

}  // namespace
}  // namespace vrn::platform

namespace vrn::platform {
namespace {

std::string Times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The cursor goes by the shortest of the moves every terminal takes alike: the absolute ones,
// carriage return, line feed and backspace, moves by a count, tabs to the stops the renderer set
// itself; and unchanged cells between changed ones are written again where that is shorter.
// On a terminal with the repeat capability a run of one printable ASCII character is sent once
// with its count (a box-drawing line is not: tmux would show it once). A VT100 has no move to a
// column by its number.
// Each case draws `before` and then `change`; the bytes of the second frame are compared.
TEST(RendererMoves, ShortestWayToEachChange) {
  struct Put {
    int col, row;
    std::string text;
    std::uint8_t attr = 0x07;
  };
  struct Case {
    const char* name;
    std::vector<Put> before;
    std::vector<Put> change;
    std::string with_repeat;
    std::string without = {};  // "": as with_repeat
    CursorState cursor = kHidden;
    int rows = 25;
    std::string vt100 = {};  // "": as without
  };
  const std::string line20(20, '\xC4');
  // Text that starts in column 12 on three rows: a tab stop goes there.
  const std::vector<Put> x_column = {{12, 3, "x"}, {12, 4, "x"}, {12, 5, "x"}};
  const Case cases[] = {
      {"a line of 20", {{1, 4, "a"}}, {{10, 5, line20}}, "\n\x1b[8C" + Times("─", 20)},
      {"three narrow", {{1, 4, "a"}}, {{10, 5, "xxx"}}, "\n\x1b[8Cxxx"},
      {"three wide", {{1, 4, "a"}}, {{10, 5, "\xC4\xC4\xC4"}}, "\n\x1b[8C───"},
      {"a blank line in colour",
       {{1, 4, "a"}},
       {{10, 5, std::string(20, ' '), 0x1F}},
       "\n\x1b[8C\x1b[97;44m \x1b[19b",
       "\n\x1b[8C\x1b[97;44m" + std::string(20, ' ')},
      {"one unchanged inside",
       {{5, 3, "#"}},
       {{1, 3, std::string(10, '#')}},
       "\r#\x1b[9b",
       "\r##########"},
      {"two unchanged between", {{1, 4, "abcd"}}, {{1, 4, "A"}, {4, 4, "D"}}, "\rAbcD"},
      {"unchanged cells in another style are moved over",
       {{1, 4, "a"}, {2, 4, "bc", 0x1F}, {4, 4, "d"}},
       {{1, 4, "A"}, {4, 4, "D"}},
       "\rA\x1b[4GD",
       "",
       kHidden,
       25,
       "\rA\x1b[2CD"},
      {"column 1 by carriage return", {{10, 5, "a"}}, {{1, 5, "b"}}, "\rb"},
      {"column 1 of the next row", {{10, 5, "a"}}, {{1, 6, "b"}}, "\r\nb"},
      {"line feeds keep the column", {{10, 5, "a"}}, {{11, 7, "b"}}, "\n\nb"},
      {"a line feed and a move right", {{10, 5, "a"}}, {{20, 6, "b"}}, "\n\x1b[9Cb"},
      {"far down by the absolute move", {{10, 5, "a"}}, {{40, 20, "b"}}, "\x1b[20;40Hb"},
      {"column 80, then the next row",
       {{10, 5, "a"}},
       {{80, 5, "b"}, {1, 6, "c"}},
       "\x1b[80Gb\r\nc",
       "",
       kHidden,
       25,
       "\x1b[69Cb\r\nc"},
      {"after column 80 the column is set again",
       {{80, 5, "a"}},
       {{40, 6, "b"}},
       "\n\x1b[40Gb",
       "",
       kHidden,
       25,
       "\x1b[6;40Hb"},
      {"the last row",
       {{10, 24, "a"}},
       {{5, 25, "b"}},
       "\n\x1b[5Gb",
       "",
       kHidden,
       25,
       "\n\x1b[6Db"},
      {"back by backspaces",
       {{10, 5, "a"}},
       {{8, 5, ""}},
       "\b\b\b\x1b[?25h",
       "",
       CursorState{8, 5, true}},
      {"back by a count",
       {{20, 5, "a"}},
       {{15, 5, ""}},
       "\x1b[6D\x1b[?25h",
       "",
       CursorState{15, 5, true}},
      {"up by a count",
       {{10, 20, "a"}},
       {{10, 3, ""}},
       "\x1b[17A\b\x1b[?25h",
       "",
       CursorState{10, 3, true}},
      {"a style change after a move", {{10, 5, "a"}}, {{20, 5, "b", 0x1F}}, "\x1b[9C\x1b[97;44mb"},
      {"a blank in another foreground goes in the style set",
       {{1, 4, "a"}},
       {{10, 5, "a", 0x1F}, {11, 5, " ", 0x17}, {12, 5, "b", 0x1F}},
       "\n\x1b[8C\x1b[97;44ma b"},
      {"a style change before a move",
       {{10, 5, "a"}},
       {{11, 5, "b", 0x1F}, {20, 5, "c"}},
       "\x1b[97;44mb\x1b[8C\x1b[37;40mc"},
      {"a tab to a stop", x_column, {{3, 9, "y"}, {12, 9, "z"}}, "\x1b[9;3Hy\tz"},
      {"a tab and a backspace", x_column, {{3, 9, "y"}, {11, 9, "z"}}, "\x1b[9;3Hy\t\bz"},
      {"a tab and a cell written again", x_column, {{3, 9, "y"}, {13, 9, "z"}}, "\x1b[9;3Hy\t z"},
      {"tabs past a stop",
       {{12, 3, "x  x"}, {12, 4, "x  x"}, {12, 5, "x  x"}},
       {{3, 9, "y"}, {15, 9, "z"}},
       "\x1b[9;3Hy\t\tz"},
      {"a carriage return and a tab after column 80",
       x_column,
       {{80, 8, "y"}, {12, 9, "z"}},
       "\x1b[8;80Hy\r\n\tz"},
      {"a stop at column 80",
       {{80, 3, "x"}, {80, 4, "x"}, {80, 5, "x"}},
       {{3, 9, "y"}, {80, 9, "z"}},
       "\x1b[9;3Hy\tz"},
      {"a tab in another style than the text around",
       x_column,
       {{3, 9, "y", 0x1F}, {12, 9, "z"}},
       "\x1b[9;3H\x1b[97;44my\t\x1b[37;40mz"},
      {"24 rows, the first left out: a tab and a cell written again from the row shown",
       {{1, 25, "Press a key"},
        {12, 3, "x"},
        {12, 4, "x"},
        {12, 5, "x"},
        {3, 10, "abcdefghijk"},
        {3, 9, "ABCDEFGHIJK"}},
       {{4, 10, "B"}, {13, 10, "K"}},
       "\x1b[9;4HB\tjK",
       "",
       kHidden,
       24},
      {"24 rows, the first left out: cells written again from the row shown",
       {{1, 25, "Press a key"}, {1, 10, "abcdefgh"}, {1, 9, "ABCDEFGH"}},
       {{2, 10, "B"}, {5, 10, "E"}},
       "\x1b[9;2HBcdE",
       "",
       kHidden,
       24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    Drawn with(kRepeats, c.rows), without(kNoRepeats, c.rows), vt100(kVt100, c.rows);
    auto apply = [&](const std::vector<Put>& puts) {
      for (const Put& p : puts) {
        for (std::size_t i = 0; i < p.text.size(); ++i) {
          screen.Put(p.col + static_cast<int>(i), p.row, static_cast<std::uint8_t>(p.text[i]),
                     p.attr);
        }
      }
    };
    for (Drawn* d : {&with, &without, &vt100}) d->Frame(screen);
    apply(c.before);
    for (Drawn* d : {&with, &without, &vt100}) d->Frame(screen);
    apply(c.change);
    const std::string& without_repeat = c.without.empty() ? c.with_repeat : c.without;
    EXPECT_EQ(with.Frame(screen, c.cursor), c.with_repeat);
    EXPECT_EQ(without.Frame(screen, c.cursor), without_repeat);
    EXPECT_EQ(vt100.Frame(screen, c.cursor), c.vt100.empty() ? without_repeat : c.vt100);
  }
}

// The terminal's own tab stops are not known: the first stop the renderer sets clears them all,
// once, and again after it forgot what the terminal shows or the terminal changed size.
TEST(RendererMoves, TabStopsAreClearedBeforeTheFirstIsSet) {
  Screen screen;
  Drawn drawn(kRepeats);
  drawn.Frame(screen);
  EXPECT_FALSE(drawn.renderer.OwnsTabStops());
  for (int row = 3; row <= 5; ++row) screen.Put(12, row, 'x');
  EXPECT_EQ(drawn.Frame(screen), "\x1b[3;12H\x1b[3g\x1bHx\n\bx\n\bx");
  EXPECT_TRUE(drawn.renderer.OwnsTabStops());
  EXPECT_TRUE(drawn.term.TabStopAt(12));
  EXPECT_FALSE(drawn.term.TabStopAt(9));  // the usual ones are gone
  for (int row = 3; row <= 5; ++row) screen.Put(20, row, 'y');
  EXPECT_EQ(drawn.Frame(screen), "\x1b[3;20H\x1bHy\n\by\n\by");
  drawn.renderer.Invalidate();
  EXPECT_FALSE(drawn.renderer.OwnsTabStops());
  EXPECT_NE(drawn.Frame(screen).find("\x1b[3g\x1bHx"), std::string::npos);
  // A terminal of another size: drawn in full, the stops set anew.
  const std::string wider = drawn.renderer.Frame(screen.cells(), kHidden, Adapter::kColour, 90, 25);
  EXPECT_NE(wider.find("\x1b[3g\x1bHx"), std::string::npos);
}

// Many frames of random changes, on terminals with and without the repeat capability and the
// move to a column, of 25 and of 24 rows, in colour and monochrome: after each, the terminal
// shows the screen.
TEST(RendererMoves, RandomChangesAlwaysShowTheScreen) {
  const std::uint8_t chars[] = {'a', 'Z', '7', ' ', 0x00, 0xFF, 0xC4, 0xB3, 0xB0, 0xDB, 0x10};
  const std::uint8_t attrs[] = {0x07, 0x1F, 0x1E, 0x70, 0x0F, 0x8F,
                                0x00, 0x08, 0x01, 0x78, 0xF0, 0x81};
  std::uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  for (const TerminalFeatures& features : {kRepeats, kNoRepeats, kVt100}) {
    for (int rows : {25, 24}) {
      for (Adapter adapter : {Adapter::kColour, Adapter::kMonochrome}) {
        SCOPED_TRACE(std::string(features.repeat ? "repeat, " : "") +
                     (features.move_to_column ? "" : "no column address, ") + std::to_string(rows) +
                     " rows" + (adapter == Adapter::kColour ? ", colour" : ", monochrome"));
        Screen screen;
        Drawn drawn(features, rows);
        for (int frame = 0; frame < 150 && !testing::Test::HasFailure(); ++frame) {
          for (int k = next(4); k >= 0; --k) {
            const int row = 1 + next(25);
            const std::uint8_t ch = chars[next(sizeof chars)];
            const std::uint8_t attr = attrs[next(sizeof attrs)];
            if (next(3) == 0) {
              // A column of a table: the same columns on every seventh row or so.
              for (int col = 7; col <= 80; col += 11) screen.Put(col, row, ch, attr);
            } else {
              const int col = 1 + next(80);
              for (int c = col, end = std::min(80, col + next(30)); c <= end; ++c) {
                screen.Put(c, row, next(4) == 0 ? chars[next(sizeof chars)] : ch, attr);
              }
            }
          }
          const CursorState cursor{1 + next(81), 1 + next(25), next(2) == 0};
          if (next(40) == 0) drawn.renderer.Invalidate();
          drawn.Frame(screen, cursor, adapter);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vrn::platform

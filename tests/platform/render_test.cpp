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

using testkit::WithoutEscapes;

class RendererTest : public ::testing::Test {
 protected:
  // Draws the screen once in full, as at the start.
  void SetUp() override { renderer.Frame(screen.cells(), kHidden, Adapter::kColour, 80, 25); }
  std::string Frame(CursorState cursor = kHidden, int cols = 80, int rows = 25) {
    return renderer.Frame(screen.cells(), cursor, Adapter::kColour, cols, rows);
  }
  Screen screen;
  Renderer renderer;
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
  EXPECT_EQ(Frame({1, 25, true}), "\x1b[25;1H\x1b[?25h");
  EXPECT_EQ(Frame({1, 25, true}), "");
  EXPECT_EQ(Frame({1, 25, false}), "\x1b[?25l");
  EXPECT_EQ(Frame({1, 24, false}), "");  // a hidden cursor is not followed
  EXPECT_EQ(Frame({1, 24, true}), "\x1b[24;1H\x1b[?25h");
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
    EXPECT_EQ(Frame(), std::string("\x1b[H") + c.glyph) << int(c.ch);
  }
}

TEST_F(RendererTest, NoControlByteReachesTheTerminal) {
  for (int b = 0; b < 256; ++b) screen.Put(b % 80 + 1, b / 80 + 1, static_cast<std::uint8_t>(b));
  renderer.Invalidate();
  const std::string text = WithoutEscapes(Frame());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_FALSE(u < 0x20 || u == 0x7F) << int(u);
  }
}

TEST_F(RendererTest, FullRedrawOnDemand) {
  screen.Put(80, 25, '#', 0x4E);
  Frame();
  renderer.Invalidate();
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
  const std::string narrow = Frame(kHidden, 30, 10);
  std::string joined;
  for (std::size_t p = narrow.find("\x1b[2J"); p != std::string::npos;) {
    const std::size_t end = narrow.find_first_of("HJlmh", p + 2);
    const std::size_t next = narrow.find('\x1b', end);
    if (narrow[end] == 'H') {
      const std::string line = narrow.substr(end + 1, next - end - 1);
      EXPECT_LE(line.size(), 30u) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    p = next;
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
  auto text = [](const std::string& out) {
    std::string shown = WithoutEscapes(out);
    std::erase(shown, ' ');
    return shown;
  };
  Screen screen;
  screen.Put(1, 1, 'T');
  screen.Put(1, 24, 'Y');
  Renderer renderer;
  // The last row blank: rows 1..24 on the terminal's rows 1..24.
  std::string out =
      renderer.Frame(screen.cells(), CursorState{3, 24, true}, Adapter::kColour, 80, 24);
  EXPECT_EQ(text(out), "TY");
  EXPECT_NE(out.find("\x1b[24;1HY"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[24;3H"), std::string::npos) << out;
  // A line on row 25 and the cursor after it: rows 2..25, one up; the whole screen again.
  screen.Put(1, 25, 'Z');
  out = renderer.Frame(screen.cells(), CursorState{2, 25, true}, Adapter::kColour, 80, 24);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(text(out), "YZ");
  EXPECT_NE(out.find("\x1b[23;1HY"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 7), "\x1b[24;2H") << out;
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
  EXPECT_EQ(renderer.Frame(screen.cells(), kHidden, Adapter::kMonochrome, 80, 25),
            "\x1b[2;3H\x1b[0m ");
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

// On a terminal with the repeat capability a run of one character is sent once with its count,
// where that is shorter; unchanged cells between changed ones are written again where that is
// shorter than moving over them, and the cursor goes down by line feeds. Without the capability
// the same changes give the bytes of cell-by-cell drawing.
std::string Times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(RepeatRenderer, RunsOfOneCharacterAndShortMoves) {
  struct Put {
    int col, row, count;
    std::uint8_t ch;
  };
  struct Case {
    const char* name;
    std::vector<Put> before;  // drawn first
    std::vector<Put> change;
    std::string with_repeat;
    std::string without;
  };
  const Case cases[] = {
      {"a line of 20",
       {},
       {{10, 5, 20, 0xC4}},
       "\x1b[5;10H─\x1b[19b",
       "\x1b[5;10H" + Times("─", 20)},
      {"three narrow", {}, {{10, 5, 3, 'x'}}, "\x1b[5;10Hxxx", "\x1b[5;10Hxxx"},
      {"three wide", {}, {{10, 5, 3, 0xC4}}, "\x1b[5;10H─\x1b[2b", "\x1b[5;10H───"},
      {"one unchanged inside",
       {{5, 3, 1, '#'}},
       {{1, 3, 10, '#'}},
       "\r#\x1b[9b",
       "\x1b[3;1H####\x1b[C#####"},
      {"two unchanged between",
       {{1, 4, 1, 'a'}, {2, 4, 1, 'b'}, {3, 4, 1, 'c'}, {4, 4, 1, 'd'}},
       {{1, 4, 1, 'A'}, {4, 4, 1, 'D'}},
       "\rAbcD",
       "\x1b[4;1HA\x1b[2CD"},
      {"next rows",
       {},
       {{1, 6, 1, 'x'}, {1, 7, 1, 'y'}, {5, 8, 1, 'z'}},
       "\x1b[6;1Hx\r\ny\x1b[8;5Hz",
       "\x1b[6;1Hx\x1b[7;1Hy\x1b[8;5Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    Renderer with(true), without;
    for (Renderer* r : {&with, &without})
      r->Frame(screen.cells(), kHidden, Adapter::kColour, 80, 25);
    auto apply = [&](const std::vector<Put>& puts) {
      for (const Put& p : puts) {
        for (int i = 0; i < p.count; ++i) screen.Put(p.col + i, p.row, p.ch);
      }
    };
    apply(c.before);
    for (Renderer* r : {&with, &without})
      r->Frame(screen.cells(), kHidden, Adapter::kColour, 80, 25);
    apply(c.change);
    const std::string a = with.Frame(screen.cells(), kHidden, Adapter::kColour, 80, 25);
    const std::string b = without.Frame(screen.cells(), kHidden, Adapter::kColour, 80, 25);
    EXPECT_EQ(a, c.with_repeat);
    EXPECT_EQ(b, c.without);
  }
}

}  // namespace
}  // namespace vrn::platform

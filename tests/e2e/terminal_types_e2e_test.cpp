// `vrn -e` in tmux on the terminal types users have (xterm-256color, tmux-256color, screen, linux,
// vt100), against the program's own screen: the same keys typed to the program on the headless
// PC give the screen it means to show, and every cell the pane shows (its glyph, colours and
// attributes) and the cursor must be what the terminal draws of it there: code page 437 as its
// Unicode glyphs, the attributes in the terminal's colours, or as a monochrome adapter shows them
// where the type has no colours, the rows a terminal of the pane's size shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "data_dir.h"
#include "pane.h"
#include "platform/headless.h"
#include "platform/render.h"
#include "testkit/event_builder.h"
#include "testkit/harness.h"
#include "testkit/host.h"
#include "testkit/terminal_output.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Adapter;
using platform::CellStyle;

struct TerminalType {
  const char* term;
  Adapter adapter;  // how the program draws on it: in colour, or as a monochrome adapter
};

const TerminalType kTypes[] = {
    {"xterm-256color", Adapter::kColour}, {"tmux-256color", Adapter::kColour},
    {"screen", Adapter::kColour},         {"linux", Adapter::kColour},
    {"vt100", Adapter::kMonochrome},
};

// One step of the run: keys typed (tmux key names, and the same in the headless script's
// notation), or the pane resized.
struct Step {
  const char* name;
  const char* tmux_keys;     // "": none
  const char* script_keys;   // the same keys for the headless PC
  int cols = 80, rows = 25;  // the pane's size from this step on
};

const Step kSteps[] = {
    {"the calendar", "", ""},
    {"a month change", "PPage", "<PgUp>"},
    {"a pop-up menu", "F2", "<F2>"},
    {"a list", "t", "t"},
    {"a resize to 80 x 24", "", "", 80, 24},
    {"a resize to 100 x 30", "", "", 100, 30},
    {"back to 80 x 25", "", "", 80, 25},
    {"the exit question", "Escape", "<Esc>"},
};

// Monday 8 January 1990: two events today, one on the 15th, choir practice every Wednesday, and
// one in February.
std::vector<EventRecord> Events() {
  return {testkit::EventOn(19900108, "Dentist"), testkit::EventOn(19900108, "Staff meeting"),
          testkit::EventOn(19900110, "Choir practice").Repeats('W'),
          testkit::EventOn(19900115, "Car service"), testkit::EventOn(19900214, "Valentine")};
}

// What the program means to show: the screen and the cursor as it left them for the wait after
// the keys of the steps up to `last`, run on the headless PC on the same day and files.
platform::ScriptExhausted ProgramScreen(Adapter adapter, std::size_t last) {
  testkit::PcOptions options = testkit::On(1990, 1, 8, 9, 30);
  options.monochrome = adapter == Adapter::kMonochrome;
  testkit::TestPc pc(options);
  pc.WriteFile("C:\\VRN\\VRN.DAT", testkit::EventFile(Events()));
  testkit::WriteSideFiles(pc, "C:\\VRN\\");
  for (std::size_t k = 0; k <= last; ++k) pc.Type(kSteps[k].script_keys);
  // A few ticks, as on the terminal while the test looks: the clock shows.
  pc.Type("<Tick:3>");
  try {
    RunVrn(pc.machine(), {"-e"});
  } catch (const platform::ScriptExhausted& waiting) {
    return waiting;
  }
  ADD_FAILURE() << "the program ended after " << kSteps[last].name;
  return platform::ScriptExhausted("", {}, {});
}

// A cell's colours and attributes as the pane reports them.
CellStyle PaneStyle(const Cell& cell) {
  CellStyle s;
  s.fg = cell.fg == 39 ? -1 : cell.fg >= 90 ? cell.fg - 90 + 8 : cell.fg - 30;
  s.bg = cell.bg == 49 ? -1 : cell.bg - 40;
  s.bold = cell.bold;
  s.underline = cell.underline;
  s.blink = cell.blink;
  s.reverse = cell.reverse;
  return s;
}

std::string Describe(const std::string& glyph, const CellStyle& s) {
  std::ostringstream out;
  out << "'" << glyph << "' fg " << s.fg << " bg " << s.bg << (s.bold ? " bold" : "")
      << (s.underline ? " underline" : "") << (s.blink ? " blink" : "")
      << (s.reverse ? " reverse" : "");
  return out.str();
}

// The cells and the cursor where the pane differs from what a terminal of its size shows of the
// program's screen (empty: none).
std::vector<std::string> Differences(TmuxSession& tmux, const platform::ScriptExhausted& program,
                                     Adapter adapter, int cols, int rows) {
  std::vector<std::string> wrong;
  const Pane pane(tmux.Run("capture-pane -p -e -N -t 0"));
  const std::span<const std::uint8_t> cells(program.screen.data(),
                                            platform::kColumns * platform::kRows * 2);
  const int first = platform::FirstShownRow(cells, program.cursor, rows);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const int screen_row = row + first - 1;
      std::string glyph = " ";
      CellStyle want;
      if (col <= platform::kColumns && screen_row <= platform::kRows) {
        const std::size_t at = platform::CellOffset(col, screen_row);
        const CellStyle style = platform::StyleOf(cells[at + 1], adapter);
        if (!style.invisible) {
          glyph = platform::GlyphOf(cells[at]);
          want = style;
        }
      }
      Cell shown = pane.At(col, row);
      if (shown.glyph.empty()) shown.glyph = " ";  // past the last cell the pane reports
      if (shown.glyph != glyph || !testkit::LooksAlike(PaneStyle(shown), want, glyph == " ")) {
        wrong.push_back("column " + std::to_string(col) + ", row " + std::to_string(row) +
                        ": shows " + Describe(shown.glyph, PaneStyle(shown)) + " for " +
                        Describe(glyph, want));
      }
    }
  }
  const platform::CursorState& cursor = program.cursor;
  const bool visible = cursor.visible && cursor.col >= 1 && cursor.col <= platform::kColumns &&
                       cursor.row >= first && cursor.row - first < rows;
  const std::string want_cursor =
      visible ? std::to_string(cursor.col - 1) + " " + std::to_string(cursor.row - first) + " 1\n"
              : "0\n";
  const std::string shown_cursor =
      tmux.Run(visible ? "display-message -p -t 0 '#{cursor_x} #{cursor_y} #{cursor_flag}'"
                       : "display-message -p -t 0 '#{cursor_flag}'");
  if (shown_cursor != want_cursor) {
    wrong.push_back("the cursor (x y shown, from 0): " + shown_cursor + " for " + want_cursor);
  }
  return wrong;
}

void PrintTo(const TerminalType& type, std::ostream* out) {
  *out << type.term;
}

class TerminalTypesE2e : public DataDirE2e, public ::testing::WithParamInterface<TerminalType> {
 protected:
  TerminalTypesE2e() : DataDirE2e("vrn-e2e-types") {}
};

class RepeatE2e : public DataDirE2e {
 protected:
  RepeatE2e() : DataDirE2e("vrn-e2e-repeat") {}
};

TEST_P(TerminalTypesE2e, ThePaneShowsTheProgramsScreenCellByCell) {
  const TerminalType& type = GetParam();
  WriteDataFiles(Events());
  PaneOptions options = Options();
  options.term = type.term;
  TmuxSession tmux("vrn-e2e-types", VrnCommand("-e", "1990-01-08 09:30:00"), options);
  for (std::size_t k = 0; k < std::size(kSteps); ++k) {
    const Step& step = kSteps[k];
    SCOPED_TRACE(std::string(type.term) + ", " + step.name);
    if (*step.tmux_keys) tmux.Keys(step.tmux_keys);
    tmux.Run("resize-window -t 0 -x " + std::to_string(step.cols) + " -y " +
             std::to_string(step.rows));
    const platform::ScriptExhausted program = ProgramScreen(type.adapter, k);
    std::vector<std::string> wrong;
    // The program draws when it is ready; what it shows then must stay.
    tmux.WaitUntil([&] {
      wrong = Differences(tmux, program, type.adapter, step.cols, step.rows);
      return wrong.empty();
    });
    if (!wrong.empty()) {
      std::string list;
      for (std::size_t i = 0; i < wrong.size() && i < 12; ++i) list += "  " + wrong[i] + "\n";
      FAIL() << wrong.size() << " differences, the first:\n"
             << list << "the pane:\n"
             << tmux.Screen() << "the program's screen:\n"
             << program.what();
    }
  }
}

// The bytes the program sends on xterm-256color, whose terminfo entry has the repeat sequence:
// repeats only after a printable ASCII character, and none with VRN_NO_REPEAT set.
TEST_F(RepeatE2e, OnlyAsciiIsRepeatedAndNothingWithVrnNoRepeat) {
  WriteDataFiles(Events());
  for (const std::string environment : {"", "VRN_NO_REPEAT=1"}) {
    SCOPED_TRACE(environment.empty() ? "repeats allowed" : environment);
    const fs::path output = root_ / "output";
    // The program starts on Enter, once the pane's output goes to the file.
    TmuxSession tmux("vrn-e2e-repeat",
                     "read -r start; " + VrnCommand("-e", "1990-01-08 09:30:00", environment),
                     Options());
    tmux.Run("pipe-pane -o -t 0 " + Quote("cat > " + Quote(output.string())));
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Esc-Exit")) << tmux.Screen();
    tmux.Keys("PPage");
    ASSERT_TRUE(tmux.WaitFor("February 1990")) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(Leave(tmux));
    tmux.Run("pipe-pane -t 0");
    const std::string bytes = testkit::ReadHost(output);
    int repeats = 0, after_other = 0;
    std::size_t first_other = 0;
    const std::regex repeat("\x1b\\[[0-9]*b");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), repeat), end; it != end; ++it) {
      ++repeats;
      const auto at = static_cast<std::size_t>(it->position());
      const unsigned char before = at > 0 ? static_cast<unsigned char>(bytes[at - 1]) : 0;
      if ((before < 0x20 || before > 0x7E) && after_other++ == 0) first_other = at;
    }
    EXPECT_EQ(after_other, 0) << "repeats after a byte that is not printable ASCII, the first at "
                              << first_other << " of " << bytes.size();
    if (environment.empty()) {
      EXPECT_GT(repeats, 0) << "the blanks of the calendar are runs of one character";
    } else {
      EXPECT_EQ(repeats, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalTypesE2e, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TerminalType>& test) {
                           std::string name = test.param.term;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vrn::e2e

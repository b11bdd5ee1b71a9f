#include "ui/help.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ui/windows.h"
#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

// A help file whose line i of page p reads "page p line i", built byte by byte: 21 pages of 15
// lines of 56 bytes (a length byte and 55 characters).
std::string HelpFile(std::size_t size) {
  std::string bytes(std::max<std::size_t>(size, 17640), '\0');
  for (int page = 1; page <= 21; ++page) {
    for (int line = 1; line <= 15; ++line) {
      const std::string text = "page " + std::to_string(page) + " line " + std::to_string(line);
      const std::size_t at = static_cast<std::size_t>((page - 1) * 840 + (line - 1) * 56);
      bytes[at] = static_cast<char>(text.size());
      bytes.replace(at + 1, text.size(), text);
      bytes[at + 1 + text.size()] = 'X';  // behind the length: never shown
    }
  }
  bytes.resize(size);
  return bytes;
}

// The help of a topic by its number in the help file's table, asked from the full screen when the
// number is negative.
HelpRef Numbered(int topic) {
  return {static_cast<HelpTopic>(topic < 0 ? -topic : topic),
          topic < 0 ? AskedFrom::kFullScreen : AskedFrom::kPopUp};
}

// The inside of the help pop-up is columns 12 to 68, rows 4 to 19.
std::string InsideRow(const Shot& s, int row) {
  std::string text = s.Bytes(12, 3 + row, 57);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct HelpCase {
  const char* name;
  int topic;
  std::size_t file_size;          // 0: no file
  std::vector<std::string> rows;  // inside rows 1, 2, ...
};
class ShowHelpTest : public UiTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ShowHelpTest, Shows) {
  const HelpCase& c = GetParam();
  if (c.file_size > 0) pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", HelpFile(c.file_size));
  FillPattern();
  const platform::VideoImage before = pc.machine().video().Snapshot();
  pc.Type(std::string(Look) + "x");
  ShowHelp(ui, Numbered(c.topic));
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Bytes(38, 3, 6), " Help ");
  EXPECT_EQ(s.Attr(11, 3), 0x5F);  // the help background
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(InsideRow(s, static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
  }
  for (int row = static_cast<int>(c.rows.size()) + 1; row <= 15; ++row) {
    EXPECT_EQ(InsideRow(s, row), "") << "row " << row;
  }
  EXPECT_EQ(s.Bytes(26, 19, 31), " Press any key to continue ... ");
  EXPECT_EQ(pc.machine().video().Get(platform::CellOffset(30, 10)),
            before[platform::CellOffset(30, 10)]);  // closed again
  EXPECT_EQ(stack.Depth, 0);
}

std::vector<std::string> Lines(int page, int first, int last) {
  std::vector<std::string> rows;
  for (int line = first; line <= last; ++line) {
    rows.push_back(" page " + std::to_string(page) + " line " + std::to_string(line));
  }
  return rows;
}

const std::string kSorry = "               Sorry no help available.";

INSTANTIATE_TEST_SUITE_P(
    Topics, ShowHelpTest,
    ::testing::Values(
        HelpCase{"SecondHalf", 14, 17640, Lines(4, 8, 15)},
        HelpCase{"FirstHalf", 23, 17640, Lines(18, 1, 7)},
        HelpCase{"WholePage", -1, 17640, Lines(1, 1, 15)},
        HelpCase{"Topic20ShowsPage16", 20, 17640, Lines(16, 1, 15)},
        HelpCase{"Topic29ShowsPage21", 29, 17640, Lines(21, 1, 15)},
        HelpCase{"LongerFileIsReadTheSameWay", 22, 17641, Lines(15, 8, 15)},
        HelpCase{
            "NoSuchTopic", 30, 17640, {"", "", "          Sorry no help available on this topic."}},
        HelpCase{
            "TopicZero", 0, 17640, {"", "", "          Sorry no help available on this topic."}},
        HelpCase{
            "ShortFile", 5, 17639, {"", "", "            VRN_HLP.MSG is incompatible!", kSorry}},
        HelpCase{"EmptyFile", 5, 1, {"", "", "            VRN_HLP.MSG is incompatible!", kSorry}},
        HelpCase{"NoFile", 5, 0, {"", "", "             Cannot find file VRN_HLP.MSG!", kSorry}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, HelpForAFieldOnTheFullScreenLeavesTheWholeScreen) {
  pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", HelpFile(17640));
  OpenWindow(ui, 5, 5, 70, 20, 2, WindowStyle::kFramed, "");
  pc.Type("x");
  ShowHelp(ui, Numbered(-1));
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
  EXPECT_EQ((pc.con().TextAttr() >> 4) & 7, colours.WindowBackground);
  pc.Type("x");
  ShowHelp(ui, Numbered(-2));  // not among the topics that set the window background
  EXPECT_EQ((pc.con().TextAttr() >> 4) & 7, colours.Background);
  EXPECT_EQ(stack.Depth, 1);
}

TEST_F(UiTest, HelpInAPopUpReturnsToThePopUp) {
  pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", HelpFile(17640));
  OpenWindow(ui, 5, 5, 70, 20, 2, WindowStyle::kFramed, "");
  pc.con().GotoXY(4, 6);
  pc.con().TextColor(14);
  pc.Type(std::string(Look) + "x");
  ShowHelp(ui, Numbered(14));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Attr(13, 4), 0x5E);  // the text in the foreground the caller had
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{6, 6, 69, 19}));
  EXPECT_EQ(pc.con().WhereX(), 4);
  EXPECT_EQ(pc.con().WhereY(), 6);
  // The window background; the foreground is the white of the " Press any key" prompt.
  EXPECT_EQ(pc.con().TextAttr(), 0x4F);
}

TEST_F(UiTest, HelpShippedWithTheProgramServesWhenTheDataDirectoryHasNone) {
  {
    const std::string file = HelpFile(17640);
    std::ofstream out(pc.ProgramData() / "vrn_hlp.msg", std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  pc.Type(std::string(Look) + "x");
  ShowHelp(ui, Numbered(14));
  // The one in the data directory wins, even when it is damaged.
  pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", HelpFile(100));
  pc.Type(std::string(Look) + "x");
  ShowHelp(ui, Numbered(14));
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(InsideRow(shots[0], 1), " page 4 line 8");
  EXPECT_EQ(InsideRow(shots[1], 3), "            VRN_HLP.MSG is incompatible!");
}

TEST_F(UiTest, DamagedLineLengthIsCutToTheLine) {
  std::string file = HelpFile(17640);
  file[0] = static_cast<char>(200);  // page 1 line 1
  pc.WriteFile("C:\\VRN\\VRN_HLP.MSG", file);
  pc.Type(std::string(Look) + "x");
  ShowHelp(ui, Numbered(1));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(12, 4, 15), " page 1 line 1X");
  EXPECT_EQ(shots[0].Char(67, 4), 0);                      // the 55th character of the line
  EXPECT_EQ(shots[0].Char(68, 4), ' ');                    // nothing of the next line
  EXPECT_EQ(shots[0].Bytes(12, 5, 14), " page 1 line 2");  // the next line is where it belongs
}

}  // namespace
}  // namespace vrn::uitest

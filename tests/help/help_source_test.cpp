/*
 * Checks how the text source of the help pages becomes the fixed-size binary help file.
 * ParseHelpSource sorts source lines into pages and collects faults with their line numbers,
 * TopicsWithoutText finds topics with nothing to show, and EncodeHelpFile lays the pages out as
 * bytes. GenerateHelpFile goes from source to image and gives an empty image when a topic lacks
 * text; the last test puts the repository's own page source through it. Page arrays count from 0,
 * while page, line and topic numbers count from 1.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrn {
namespace {

// ---------------------------------------------------------------------------------------------
// The image of the pages
//
// A HelpPages is default-initialised (every line an empty string): clang 14 crashes on the value
// initialisation `HelpPages pages{};` of this nested array of strings.

TEST(HelpFileLayout, EncodesLengthByteTextAndZeroes) {
  HelpPages pages;
  pages[3][7] = "AB";                    // page 4, line 8
  pages[20][14] = std::string(55, 'x');  // page 21, line 15: a full line
  pages[0][0] = "Esc-Exits \x7E";        // page 1, line 1
  const std::vector<std::uint8_t> image = EncodeHelpFile(pages);
  // 21 pages of 15 lines, each line a length byte and room for 55 characters: 21 * 15 * 56 =
  // 17640.
  ASSERT_EQ(image.size(), 17640u);

  // Starting from zeroes, the comparison of the whole image also proves that unset lines and the
  // bytes behind each text are zero.
  std::vector<std::uint8_t> expected(17640, 0);
  auto put = [&expected](std::size_t at, const std::string& text) {
    expected[at] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) expected[at + 1 + i] = text[i];
  };
  put(3 * 840 + 7 * 56, "AB");
  // 20 * 840 + 14 * 56 = 17584, so the 56 bytes of this line end exactly at the end of the image.
  put(20 * 840 + 14 * 56, std::string(55, 'x'));
  put(0, "Esc-Exits \x7E");
  EXPECT_EQ(image, expected);

  EXPECT_EQ(HelpLineText(image, 4, 8), "AB");
  EXPECT_EQ(HelpLineText(image, 21, 15), std::string(55, 'x'));
  EXPECT_EQ(HelpLineText(image, 4, 7), "");
}

TEST(HelpFileLayout, EncodeRefusesALineTooLong) {
  HelpPages pages;
  pages[5][2] = std::string(56, 'y');
  EXPECT_THROW(EncodeHelpFile(pages), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------------
// The page source

TEST(HelpSource, PlacesWholePagesAndHalves) {
  const HelpSourceResult r = ParseHelpSource(
      "# comment\n"
      "\n"
      "== page 2\r\n"
      "  indented stays indented   \r\n"
      "\n"
      "third line\n" +
      std::string(55, 'w') +
      "    \n"
      "\n\n"
      "== page 4\n"
      "yes or no\n"
      "== second half\n"
      "new category\n"
      "# not a help line\n"
      "A adds it\n");
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(r.Ok()) << r.errors.front().message;
  EXPECT_EQ(r.pages[1][0], "  indented stays indented");
  EXPECT_EQ(r.pages[1][1], "");
  EXPECT_EQ(r.pages[1][2], "third line");
  EXPECT_EQ(r.pages[1][3], std::string(55, 'w'));  // trailing blanks are not counted
  EXPECT_EQ(r.pages[3][0], "yes or no");
  EXPECT_EQ(r.pages[3][1], "");
  EXPECT_EQ(r.pages[3][7], "new category");
  EXPECT_EQ(r.pages[3][8], "A adds it");
  EXPECT_EQ(r.pages[0][0], "");  // a page not given stays empty
}

TEST(HelpSource, FullPagesAndHalvesFit) {
  std::string source = "== page 6\n";
  // The letter changes with each line, so a shifted line shows: the fifteenth is filled with 'a' +
  // 14, which is 'o'.
  for (int i = 0; i < 15; ++i) source += std::string(55, 'a' + i) + "\n";
  source += "\n\n\n";  // empty lines at the end do not count
  source += "== page 8\n";
  for (int i = 0; i < 7; ++i) source += "first\n";
  source += "== second half\n";
  for (int i = 0; i < 8; ++i) source += "second\n";
  const HelpSourceResult r = ParseHelpSource(source);
  ASSERT_TRUE(r.Ok()) << r.errors.front().message;
  EXPECT_EQ(r.pages[5][14], std::string(55, 'o'));
  EXPECT_EQ(r.pages[7][6], "first");
  EXPECT_EQ(r.pages[7][7], "second");
  EXPECT_EQ(r.pages[7][14], "second");
}

struct SourceFault {
  const char* name;
  std::string source;
  int line;             // where the fault is reported
  const char* message;  // a part of the message
};

class HelpSourceFaultTest : public testing::TestWithParam<SourceFault> {};

// One fault must give exactly one error, without others following from it. The failure message
// lists all the errors found.
TEST_P(HelpSourceFaultTest, IsReportedAtItsLine) {
  const SourceFault& f = GetParam();
  const HelpSourceResult r = ParseHelpSource(f.source);
  std::string all;
  for (const HelpSourceError& e : r.errors) all += std::to_string(e.line) + ": " + e.message + "\n";
  ASSERT_EQ(r.errors.size(), 1u) << all;
  EXPECT_EQ(r.errors[0].line, f.line);
  EXPECT_NE(r.errors[0].message.find(f.message), std::string::npos) << r.errors[0].message;
}

std::string Lines(int n, const std::string& text = "text") {
  std::string s;
  for (int i = 0; i < n; ++i) s += text + "\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpSourceFaultTest,
    testing::Values(
        SourceFault{"LineOf56", "== page 1\nok\n" + std::string(56, 'z') + "\n", 3,
                    "56 characters long; a help line holds at most 55"},
        SourceFault{"InnerBlanksCount", "== page 1\n" + std::string(54, 'z') + "  x\n", 2,
                    "57 characters"},
        SourceFault{"Tab", "== page 1\nF1\tHelp\n", 2, "0x09 (a tab) in column 3"},
        SourceFault{"NonAscii", "== page 1\ncaf\xC3\xA9\n", 2, "0xC3 in column 4"},
        SourceFault{"WholePageOf16", "== page 1\n" + Lines(16), 17,
                    "page 1 has 16 lines; it holds at most 15"},
        SourceFault{"FirstHalfOf8", "== page 4\n" + Lines(8) + "== second half\nx\n", 9,
                    "first half of page 4 (lines 1 to 7) has 8 lines; it holds at most 7"},
        SourceFault{"SecondHalfOf9", "== page 20\nx\n== second half\n" + Lines(9), 12,
                    "second half of page 20 (lines 8 to 15) has 9 lines; it holds at most 8"},
        SourceFault{"HalfPageWithoutMarker", "# c\n== page 14\n" + Lines(3), 2,
                    "page 14 is shown in halves (topics 17 and 18)"},
        SourceFault{"MarkerOnAWholePage", "== page 10\nx\n== second half\ny\n", 3,
                    "page 10 is shown whole (topic 10)"},
        SourceFault{"MarkerTwice", "== page 5\nx\n== second half\ny\n== second half\n", 5,
                    "already marked at line 3"},
        SourceFault{"MarkerOutsideAPage", "== second half\n", 1, "outside a page"},
        SourceFault{"PageTwice", "== page 3\nx\n== page 3\ny\n", 3,
                    "page 3 is given twice (first at line 1)"},
        SourceFault{"PageNumberTooHigh", "== page 22\nx\n", 1, "\"22\" is no page number"},
        SourceFault{"PageNumberNotANumber", "== page 2a\n", 1, "\"2a\" is no page number"},
        SourceFault{"UnknownDirective", "== pgae 2\n", 1, "unknown line \"== pgae 2\""},
        SourceFault{"TextBeforeFirstPage", "\nstray text\n== page 1\nx\n", 2,
                    "text before the first"}),
    [](const testing::TestParamInfo<SourceFault>& test) { return std::string(test.param.name); });

TEST(HelpSource, ReportsEveryFaultNotOnlyTheFirst) {
  const HelpSourceResult r = ParseHelpSource("== page 1\n" + std::string(60, 'a') + "\n" +
                                             "== page 2\n" + std::string(70, 'b') + "\n");
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].line, 2);
  EXPECT_EQ(r.errors[1].line, 4);
}

TEST(HelpSource, LinesOfARefusedPageAreNotReadIntoAnother) {
  // The second header is refused and the twenty lines under it are dropped: they neither overwrite
  // "kept" nor count as too many for a page.
  const HelpSourceResult r = ParseHelpSource("== page 1\nkept\n== page 1\n" + Lines(20));
  ASSERT_EQ(r.errors.size(), 1u);  // only the second header, not 20 stray lines
  EXPECT_EQ(r.pages[0][0], "kept");
  EXPECT_EQ(r.pages[0][1], "");
}

TEST(HelpSource, TopicsWithoutTextNamesEachEmptyPageOrHalf) {
  HelpPages pages;
  for (auto& page : pages) page.fill("text");
  // The first half of page 4 keeps its text, so only the topic of its second half is missing.
  // Lines of blanks count as no text.
  pages[3][7] = pages[3][8] = "";  // nothing in lines 8..15 of page 4 but blanks
  for (int i = 9; i < 15; ++i) pages[3][i] = "   ";
  pages[11].fill("");  // page 12
  EXPECT_EQ(TopicsWithoutText(pages), (std::vector<int>{12, 14}));
}

TEST(HelpSource, GenerateRefusesAMissingTopic) {
  const HelpFileResult r = GenerateHelpFile("== page 1\nonly page 1\n");
  EXPECT_TRUE(r.image.empty());
  // One missing topic is enough to get no image. There are 29 topics, and each one without text
  // has its own error, in the order of the topics.
  ASSERT_EQ(r.errors.size(), 28u);  // every topic but 1
  EXPECT_EQ(r.errors[0].message, "topic 2 (page 2, lines 1 to 15) has no text");
}

// ---------------------------------------------------------------------------------------------
// The real page source of the help file

std::string ReadRepositoryFile(const std::string& relative) {
  // Going up three times strips the file name, help and tests, which leaves the root of the
  // repository. Moving this test to another depth means changing the count, and the sources must
  // be there when the test runs.
  const std::filesystem::path root =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  std::ifstream in(root / relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (root / relative).string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HelpPagesSource, GivesAValidHelpFileWithTextForEveryTopic) {
  const HelpFileResult r = GenerateHelpFile(ReadRepositoryFile("help/pages.txt"));
  // Reports each fault as a failure without stopping, so one run shows them all; the size check
  // below then stops before the image is indexed.
  for (const HelpSourceError& e : r.errors) ADD_FAILURE() << e.line << ": " << e.message;
  ASSERT_EQ(r.image.size(), kHelpFileSize);

  for (int topic = 1; topic <= kHelpTopicCount; ++topic) {
    const HelpLines lines = *HelpTopicLines(topic);
    // Each topic starts with its heading on its first line.
    EXPECT_FALSE(HelpLineText(r.image, lines.page, lines.first).empty()) << "topic " << topic;
  }
  for (int page = 1; page <= kHelpPageCount; ++page) {
    for (int line = 1; line <= kHelpLinesPerPage; ++line) {
      const std::size_t at = HelpLineOffset(page, line);
      // The limit also bounds the loop below: with 55 characters it starts at at + 56, the end of
      // the line, and has nothing to check.
      ASSERT_LE(r.image[at], 55);
      for (std::size_t i = at + 1 + r.image[at]; i < at + kHelpLineSize; ++i) {
        ASSERT_EQ(r.image[i], 0) << "page " << page << " line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace vrn

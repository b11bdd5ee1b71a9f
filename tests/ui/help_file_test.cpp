/*
 * Checks which page and lines of the help file belong to a topic number, and where those lines lie
 * in the file's bytes. The topic table runs as parameterised cases; the layout tests check offsets
 * first and then read text from an image built in memory.
 */
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrn {
namespace {

// ---------------------------------------------------------------------------------------------
// Which topic shows which lines

struct TopicCase {
  int topic;
  // Page, first line and last line, counted from 1; empty for a number that has no help.
  std::optional<HelpLines> lines;
};

class HelpTopicLinesTest : public testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopicLinesTest, ShowsItsPageOrHalf) {
  EXPECT_EQ(HelpTopicLines(GetParam().topic), GetParam().lines);
}

// The sign makes no difference to the lines, as 1 and -1 show. -32768 is the edge case: its
// magnitude does not fit in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpTopicLinesTest,
    testing::Values(TopicCase{1, HelpLines{1, 1, 15}}, TopicCase{-1, HelpLines{1, 1, 15}},
                    TopicCase{13, HelpLines{13, 1, 15}}, TopicCase{4, HelpLines{4, 1, 7}},
                    TopicCase{14, HelpLines{4, 8, 15}}, TopicCase{-15, HelpLines{5, 8, 15}},
                    TopicCase{16, HelpLines{8, 8, 15}}, TopicCase{-18, HelpLines{14, 8, 15}},
                    TopicCase{-19, HelpLines{15, 1, 7}}, TopicCase{20, HelpLines{16, 1, 15}},
                    TopicCase{-21, HelpLines{17, 1, 15}}, TopicCase{22, HelpLines{15, 8, 15}},
                    TopicCase{-28, HelpLines{20, 8, 15}}, TopicCase{29, HelpLines{21, 1, 15}},
                    TopicCase{0, std::nullopt}, TopicCase{30, std::nullopt},
                    TopicCase{-30, std::nullopt}, TopicCase{-32768, std::nullopt}),
    [](const auto& test) {
      const int topic = test.param.topic;
      // A minus sign is not allowed in a test name, so -30 becomes TopicMinus30 and stays distinct
      // from Topic30.
      return (topic < 0 ? "TopicMinus" : "Topic") + std::to_string(topic < 0 ? -topic : topic);
    });

// ---------------------------------------------------------------------------------------------
// Byte layout

TEST(HelpFileLayout, LinesAndPagesSitAtTheirOffsets) {
  EXPECT_EQ(kHelpFileSize, 17640u);
  EXPECT_EQ(HelpLineOffset(1, 1), 0u);
  EXPECT_EQ(HelpLineOffset(1, 2), 56u);
  EXPECT_EQ(HelpLineOffset(2, 1), 840u);
  EXPECT_EQ(HelpLineOffset(4, 8), 3u * 840 + 7 * 56);
  EXPECT_EQ(HelpLineOffset(21, 15), 17640u - 56);
  EXPECT_THROW(HelpLineOffset(22, 1), std::out_of_range);
  EXPECT_THROW(HelpLineOffset(1, 16), std::out_of_range);
  EXPECT_THROW(HelpLineOffset(0, 1), std::out_of_range);
}

TEST(HelpFileLayout, DamagedLengthByteNeverReadsIntoTheNextLine) {
  std::vector<std::uint8_t> image(17640, 0);
  const std::size_t at = HelpLineOffset(2, 3);
  image[at] = 200;
  for (int i = 1; i <= 55; ++i) image[at + i] = 'a';
  image[at + 56] = 5;  // the next line's length byte
  EXPECT_EQ(HelpLineText(image, 2, 3), std::string(55, 'a'));
  // One byte short is refused, even though the line asked for lies at the very start.
  EXPECT_THROW(HelpLineText(std::vector<std::uint8_t>(17639, 0), 1, 1), std::out_of_range);
}

}  // namespace
}  // namespace vrn

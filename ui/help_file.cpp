#include "ui/help_file.h"

#include <array>
#include <stdexcept>

namespace vrn {
namespace {

// Entries must stand in topic order without gaps: HelpTopicLines takes topic t from index t - 1
// and does not compare the number. The loops over the table use the number only to name topics.
struct TopicEntry {
  int topic;
  HelpLines lines;
};

constexpr int kFirstHalfLast = kHelpFirstHalfLines;        // 7
constexpr int kSecondHalfFirst = kHelpFirstHalfLines + 1;  // 8

constexpr HelpLines Whole(int page) {
  return {page, 1, kHelpLinesPerPage};
}
constexpr HelpLines FirstHalf(int page) {
  return {page, 1, kFirstHalfLast};
}
constexpr HelpLines SecondHalf(int page) {
  return {page, kSecondHalfFirst, kHelpLinesPerPage};
}

// Which topic shows which page or half page.
constexpr std::array<TopicEntry, kHelpTopicCount> kTopics = {{
    {1, Whole(1)},       {2, Whole(2)},        {3, Whole(3)},       {4, FirstHalf(4)},
    {5, FirstHalf(5)},   {6, Whole(6)},        {7, Whole(7)},       {8, FirstHalf(8)},
    {9, Whole(9)},       {10, Whole(10)},      {11, Whole(11)},     {12, Whole(12)},
    {13, Whole(13)},     {14, SecondHalf(4)},  {15, SecondHalf(5)}, {16, SecondHalf(8)},
    {17, FirstHalf(14)}, {18, SecondHalf(14)}, {19, FirstHalf(15)}, {20, Whole(16)},
    {21, Whole(17)},     {22, SecondHalf(15)}, {23, FirstHalf(18)}, {24, SecondHalf(18)},
    {25, FirstHalf(19)}, {26, SecondHalf(19)}, {27, FirstHalf(20)}, {28, SecondHalf(20)},
    {29, Whole(21)},
}};

}  // namespace

std::optional<HelpLines> HelpTopicLines(int topic) {
  // Widened before the sign is changed: negating the smallest int would overflow.
  const long long t = topic < 0 ? -static_cast<long long>(topic) : topic;
  if (t < 1 || t > kHelpTopicCount) return std::nullopt;
  return kTopics[static_cast<std::size_t>(t - 1)].lines;
}

bool HelpPageIsSplit(int page) {
  for (const TopicEntry& e : kTopics) {
    if (e.lines.page == page && e.lines.first != 1) return true;
  }
  return false;
}

std::size_t HelpLineOffset(int page, int line) {
  if (page < 1 || page > kHelpPageCount || line < 1 || line > kHelpLinesPerPage) {
    throw std::out_of_range("HelpLineOffset: no such page or line");
  }
  return static_cast<std::size_t>(page - 1) * kHelpPageSize +
         static_cast<std::size_t>(line - 1) * kHelpLineSize;
}

std::string HelpLineText(std::span<const std::uint8_t> file, int page, int line) {
  if (file.size() < kHelpFileSize) throw std::out_of_range("HelpLineText: short help file");
  const std::size_t at = HelpLineOffset(page, line);
  // The size check above and the range check in HelpLineOffset keep this byte and the 55 after it
  // inside the file. The characters are returned as stored, with no conversion.
  std::size_t length = file[at];
  if (length > static_cast<std::size_t>(kHelpLineChars)) length = kHelpLineChars;
  return std::string(reinterpret_cast<const char*>(file.data() + at + 1), length);
}

}  // namespace vrn
